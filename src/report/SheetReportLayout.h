#pragma once

#include "sheet/QVDurvan.h"

// The report engine behind a sheet's print layout: every sheet read in this environment loads
// its "report" entry as a layout of this engine, so its pages and memos are known.
namespace Durvan::Report
{
SheetEnvironment SheetEnvironmentWithLayouts();
} // namespace Durvan::Report
