#include "tax/TaxCalendar.h"

#include <QStringList>

#include "foundation/QVDateTimeUtils.h"
#include "foundation/SolarCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Tax
{
namespace
{
// Year, month and day of "yyyy/mm/dd" (single digits accepted).
std::optional<CalendarDate> dateParts(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return CalendarDate{values[0], values[1], values[2]};
}
} // namespace

std::optional<QDate> solarTextToDate(const QString &text)
{
    const std::optional<CalendarDate> solar = dateParts(text);
    if (!solar)
        return std::nullopt;
    const std::optional<CalendarDate> gregorian = solarToGregorian(*solar);
    if (!gregorian)
        return std::nullopt;
    return QDate(gregorian->year, gregorian->month, gregorian->day);
}

QString dateToSolarText(const QDate &date)
{
    const std::optional<CalendarDate> solar = gregorianToSolar({date.year(), date.month(), date.day()});
    if (!solar)
        return QString();
    return u"%1/%2/%3"_s.arg(solar->year, 4, 10, QChar(u'0'))
        .arg(solar->month, 2, 10, QChar(u'0'))
        .arg(solar->day, 2, 10, QChar(u'0'));
}

QString invoiceSolarDate(const QString &dateBox, bool gregorian)
{
    if (!gregorian)
        return dateBox;
    const std::optional<CalendarDate> day = dateParts(dateBox);
    if (!day)
        return QString();
    // The date box tells the calendars apart by the year, as the date records do: a year before
    // 1800 is a solar date typed while Gregorian dates show, and stays as typed. Read as a
    // Gregorian day, 1405/09/26 became 0784/07/04.
    TSolarDateRec record;
    record.Year = day->year;
    if (!UpdateGregorianFlag(record))
        return dateBox.trimmed();
    if (!isValidGregorianDate(day->year, day->month, day->day))
        return QString();
    return dateToSolarText(QDate(day->year, day->month, day->day));
}
} // namespace Durvan::Tax
