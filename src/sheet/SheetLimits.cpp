#include "sheet/SheetLimits.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
void CheckSheetBound(qint64 value, qint64 low, qint64 high, const QString &what)
{
    if (value >= low && value <= high)
        return;
    throw SheetLimitError(u"%1 برابر %2 است و باید از %3 تا %4 باشد."_s.arg(what).arg(value).arg(low).arg(high));
}

QString SheetRefusedMessage(const QString &sheetName, const QString &why)
{
    return u"برگه «%1» باز نمی‌شود: %2"_s.arg(sheetName, why);
}
} // namespace Durvan
