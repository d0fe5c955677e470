#pragma once

#include <QString>

// The tips of a number editor refusing a plain number more decimals than the invoice shows;
// "%1" takes the decimals.
namespace Durvan::SheetTexts
{
using namespace Qt::Literals::StringLiterals;

inline const QString NumberCellDecimals =
    u"در این خانه بیش از %1 رقم اعشار نوشته نمی‌شود"_s;
inline const QString NumberCellNoDecimals = u"در این خانه عدد اعشاری نوشته نمی‌شود"_s;

// The tip for the decimals.
inline QString NumberCellDecimalsTip(int decimals)
{
    return decimals <= 0 ? NumberCellNoDecimals : NumberCellDecimals.arg(decimals);
}
} // namespace Durvan::SheetTexts
