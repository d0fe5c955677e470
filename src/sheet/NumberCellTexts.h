#pragma once

#include <QString>

// The tips of a number editor refusing a key: one it does not take at all, a digit past the
// decimals the invoice shows ("%1" takes the decimals), a sign of arithmetic it does not do, and
// a figure no amount holds.
namespace Durvan::SheetTexts
{
using namespace Qt::Literals::StringLiterals;

inline const QString NumberCellKeys =
    u"در این خانه فقط عدد یا محاسبه‌ای مانند 2x1500 نوشته می‌شود"_s;
inline const QString NumberCellSigns = u"ضرب را با x یا * و تقسیم را با / بنویسید؛ "_s + NumberCellKeys;
inline const QString NumberCellTooLarge =
    u"این عدد از بزرگ‌ترین مبلغی که فاکتور نگه می‌دارد بزرگ‌تر است؛ "_s
    + NumberCellKeys;

inline const QString NumberCellDecimals =
    u"در این خانه بیش از %1 رقم اعشار نوشته نمی‌شود"_s;
inline const QString NumberCellNoDecimals = u"در این خانه عدد اعشاری نوشته نمی‌شود"_s;

// The tip for the decimals.
inline QString NumberCellDecimalsTip(int decimals)
{
    return decimals <= 0 ? NumberCellNoDecimals : NumberCellDecimals.arg(decimals);
}
} // namespace Durvan::SheetTexts
