#pragma once

#include "report/SheetReportLayout.h"
#include "sheet/QVDurvan.h"

namespace DurvanFuzz
{
// Sheets read with their layouts, quietly, and fonts taken without handing them to the process.
inline const SheetEnvironment &quietSheet()
{
    static const SheetEnvironment environment = [] {
        SheetEnvironment made = Durvan::Report::SheetEnvironmentWithLayouts();
        made.messages = [](const QString &) {};
        made.fontRegistrar = [](const QByteArray &) { return true; };
        return made;
    }();
    return environment;
}
} // namespace DurvanFuzz
