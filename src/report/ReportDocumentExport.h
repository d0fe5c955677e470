#pragma once

#include <QString>

#include "foundation/Result.h"

namespace Durvan::Report
{
struct PreparedReport;

// One HTML file of fixed-width pages, each object placed where it is printed: right-to-left
// memos as right-to-left text, every value escaped, pictures embedded as PNG, no script.
Result<void> exportHtml(const PreparedReport &report, const QString &path);

// One RTF file for word processors: every memo in a frame at its place on the page, letters
// outside ASCII as Unicode escapes, pictures embedded as PNG.
Result<void> exportRtf(const PreparedReport &report, const QString &path);
} // namespace Durvan::Report
