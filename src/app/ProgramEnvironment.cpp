#include "app/ProgramEnvironment.h"

#include "report/SheetReportLayout.h"

namespace Durvan
{
SheetEnvironment ProgramSheetEnvironment(std::function<void(const QString &message)> messages)
{
    SheetEnvironment environment = Report::SheetEnvironmentWithLayouts();
    environment.messages = std::move(messages);
    return environment;
}
} // namespace Durvan
