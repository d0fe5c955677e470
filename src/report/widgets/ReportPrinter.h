#pragma once

#include "foundation/Result.h"

class QPrinter;

namespace Durvan::Report
{
struct PreparedReport;

// Prints the pages on a printer the caller has set up (name, copies, dialog). The background of
// a page goes to paper only when the layout marks it printable.
Result<void> printReport(const PreparedReport &report, QPrinter &printer);
} // namespace Durvan::Report
