/*
 * Builds the sheet environment from the report engine's layouts, then adds the caller's message
 * sink and a lookup that turns an invoice subject code into its text.
 */
#include "app/ProgramEnvironment.h"

#include "report/SheetReportLayout.h"
#include "tax/LevycoreTypes.h"

namespace Durvan
{
SheetEnvironment ProgramSheetEnvironment(std::function<void(const QString &message)> messages)
{
    SheetEnvironment environment = Report::SheetEnvironmentWithLayouts();
    environment.messages = std::move(messages);
    environment.invoiceSubjectText = [](int code) {
        QString text;
        // Only the text written into the out parameter is returned; whatever the call itself
        // returns is dropped.
        GetInvoiceSubjectText(code, text);
        return text;
    };
    return environment;
}
} // namespace Durvan
