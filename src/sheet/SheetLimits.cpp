/*
 * Turns the bounds of SheetLimits into errors and Persian messages for the user. CheckSheetBound
 * throws SheetLimitError for one value out of range. The other functions build the texts for a
 * sheet over its whole budget or refused, and SheetRefusedMessage puts the sheet's name in front
 * of such a reason.
 */
#include "sheet/SheetLimits.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
void CheckSheetBound(qint64 value, qint64 low, qint64 high, const QString &what)
{
    // Both ends are inclusive: with low 0 and high 256, the value 256 passes and 257 throws.
    if (value >= low && value <= high)
        return;
    throw SheetLimitError(u"%1 برابر %2 است و باید از %3 تا %4 باشد."_s.arg(what).arg(value).arg(low).arg(high));
}

QString SheetRefusedMessage(const QString &sheetName, const QString &why)
{
    return u"برگه «%1» باز نمی‌شود: %2"_s.arg(sheetName, why);
}

QString SheetCellsOverBudget(qint64 cells, qint64 budget, qint64 tableCells)
{
    return u"جدول‌های برگه روی هم %1 خانه به شمار می‌آیند (هر جدول جدا از خانه‌هایش %2 خانه) و بیش از %3 خانه پذیرفته نیست."_s
        .arg(cells)
        .arg(tableCells)
        .arg(budget);
}

QString LayoutObjectsOverBudget(qint64 budget)
{
    return u"طرح چاپ برگه بیش از %1 بخش (صفحه، نوار، شیء و رنگ‌آمیزی شرطی) دارد و بیش از این پذیرفته نیست."_s
        .arg(budget);
}

QString LayoutPicturesOverBudget(qint64 budget)
{
    return u"تصویرهای طرح چاپ برگه روی هم بیش از %1 مگابایت حافظه می‌گیرند و بیش از این پذیرفته نیست."_s
        .arg(budget / (1024 * 1024));
}

QString SheetBytesOverBudget(qint64 bytes, qint64 budget)
{
    // Integer division truncates, so 1500 bytes show as 1 kilobyte.
    return u"برگه روی هم %1 کیلوبایت است و بیش از %2 کیلوبایت پذیرفته نیست."_s.arg(bytes / 1024).arg(budget / 1024);
}
} // namespace Durvan
