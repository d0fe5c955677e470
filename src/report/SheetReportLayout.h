#pragma once

// The report engine behind a sheet's print layout: install once at start-up, and every sheet
// read afterwards loads its "report" entry as a layout of this engine.
namespace Durvan::Report
{
void installSheetReportLayouts();
} // namespace Durvan::Report
