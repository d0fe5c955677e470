#pragma once

#include "foundation/Result.h"

class QPrinter;

namespace Durvan::Report
{
struct PreparedReport;

// Prints the pages on a printer the caller has set up (name, copies, dialog). The background of
// a page goes to paper only when the layout marks it printable.
// Only the pages of the range the print dialog chose are printed.
Result<void> printReport(const PreparedReport &report, QPrinter &printer);

// The same through page pictures made at the printer's resolution, for printers that print the
// report badly otherwise (see placeOnCanvas).
Result<void> printOnCanvas(const PreparedReport &report, QPrinter &printer);
} // namespace Durvan::Report
