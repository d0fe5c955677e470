#pragma once

#include <QString>

#include "foundation/Result.h"

// Memo markup is laid out by Qt's rich-text engine, which recurses once per nested element and
// lays nested tables out again for every level around them (twenty levels already take many
// seconds, some thousand overflow the stack). Markup from a layout, or put together from invoice
// values, is checked against these limits before it is laid out.
namespace Durvan::Report
{
inline constexpr int MAX_MARKUP_DEPTH = 100;
inline constexpr int MAX_MARKUP_TABLE_DEPTH = 6;

Result<void> checkMarkupDepth(const QString &html);
} // namespace Durvan::Report
