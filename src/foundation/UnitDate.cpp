/*
 * Parses and builds "yyyy/mm/dd" texts and does day arithmetic on them by turning a text into a
 * day number through SolarCalendar's functions and back. Input is read by fixed positions in
 * readParts and checked with IsValidDateText before it is converted. Results of both calendars are
 * written by GregorianPartsToText. Solar leap years come from JalCal, which the solar validity,
 * month-length and year-length checks reach through IsLeapYearOf. Invalid input or a result out of
 * range gives the empty text, while a part that is not a number throws from partOf.
 */
#include "foundation/UnitDate.h"

#include <array>
#include <cstdlib>

#include "foundation/SolarCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Days before each solar month: six months of 31 days, then five of 30, so month 7 starts after
// 186 days and month 12 after 336.
constexpr std::array<int, 12> DAYS_BEFORE_SOLAR_MONTH = {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336};

struct Parts
{
    int year = 0;
    int month = 0;
    int day = 0;
};

// Spaces around the part are ignored, so " 7" reads as 7. A part that is empty (the text is too
// short) or not an integer throws, and IsValidDateText passes that on rather than returning false.
int partOf(const QString &text, qsizetype from, qsizetype length)
{
    bool ok = false;
    const QString part = text.mid(from, length);
    const int value = part.trimmed().toInt(&ok);
    if (!ok)
        throw DateConversionError(u"'%1' is not a valid integer value"_s.arg(part));
    return value;
}

Parts readParts(const QString &text)
{
    // Reads characters 0-3, 5-6 and 8-9; those at 4 and 7 are never checked, so "1400-01-05" reads
    // the same as "1400/01/05".
    return {partOf(text, 0, 4), partOf(text, 5, 2), partOf(text, 8, 2)};
}

QString solarPartsToText(const CalendarDate &date)
{
    return GregorianPartsToText(date.year, date.month, date.day);
}

std::optional<qint64> solarDayNumberOfText(const QString &text)
{
    // Checking first turns a text that is no solar date into nullopt, so the converters give the
    // empty text instead of passing impossible parts to solarToDayNumber.
    if (text.size() != 10 || !IsValidDateText(text, false))
        return std::nullopt;
    const Parts p = readParts(text);
    return solarToDayNumber(p.year, p.month, p.day);
}

std::optional<qint64> gregorianDayNumberOfText(const QString &text)
{
    if (text.size() != 10 || !IsValidDateText(text, true))
        return std::nullopt;
    const Parts p = readParts(text);
    return gregorianToDayNumber(p.year, p.month, p.day);
}

QString solarTextOfDayNumber(qint64 dayNumber)
{
    const std::optional<CalendarDate> date = solarFromDayNumber(dayNumber);
    // Years above 9999 are refused because GregorianPartsToText would then write five year digits
    // and break the ten-character form.
    if (!date || date->year > 9999)
        return {};
    return solarPartsToText(*date);
}

QString gregorianTextOfDayNumber(qint64 dayNumber)
{
    const CalendarDate date = gregorianFromDayNumber(dayNumber);
    if (date.year < 1 || date.year > 9999)
        return {};
    return GregorianPartsToText(date.year, date.month, date.day);
}
} // namespace

bool JalCal(int jy, int &gy, int &marchDay)
{
    // A year for which solarYearStart gives no start throws, so every solar leap-year question
    // outside its range throws.
    const std::optional<SolarYearStart> start = solarYearStart(jy);
    if (!start)
        throw DateConversionError(u"Invalid Jalaali year %1"_s.arg(jy));
    gy = start->gregorianYear;
    marchDay = start->marchDay;
    return start->leap;
}

bool IsLeapYearOf(int Year, bool Gregorian)
{
    if (Gregorian)
        return isGregorianLeapYear(Year);
    int gy = 0, marchDay = 0;
    return JalCal(Year, gy, marchDay);
}

int DaysInYearOf(int Year, bool Gregorian)
{
    return IsLeapYearOf(Year, Gregorian) ? 366 : 365;
}

int DaysInMonthOf(int Year, int Month, bool Gregorian)
{
    if (Month < 1 || Month > 12)
        return 0;
    if (Gregorian)
        return gregorianMonthLength(Year, Month);
    // Solar months 1-6 have 31 days and 7-11 have 30; month 12 has 30 in a leap year, else 29.
    if (Month <= 6)
        return 31;
    if (Month <= 11)
        return 30;
    return IsLeapYearOf(Year, false) ? 30 : 29;
}

bool IsValidDateText(const QString &Text, bool Gregorian)
{
    if (Text.size() != 10)
        return false;
    const Parts p = readParts(Text);
    if (Gregorian)
        return isValidGregorianDate(p.year, p.month, p.day) && p.year <= 9999;
    // Any year is accepted for months 1-11. Only month 12 asks for the leap year, so "1400/12/30"
    // is valid only if 1400 is a leap year, and an out-of-range year throws only in month 12.
    if (p.month >= 1 && p.month <= 6)
        return p.day >= 1 && p.day <= 31;
    if (p.month >= 7 && p.month <= 11)
        return p.day >= 1 && p.day <= 30;
    if (p.month == 12)
        return p.day >= 1 && p.day <= (IsLeapYearOf(p.year, false) ? 30 : 29);
    return false;
}

bool IsZeroDateText(const QString &Text, bool Gregorian)
{
    // Any zero day, month or year counts as long as the other parts are in range, for example
    // "1400/05/00" or "0000/00/00". Gregorian texts are never zero dates.
    if (Gregorian || Text.size() != 10)
        return false;
    const Parts p = readParts(Text);
    return (p.day == 0 && p.month >= 0 && p.month <= 12) || (p.month == 0 && p.day >= 0 && p.day <= 31)
           || (p.year == 0 && p.day >= 0 && p.day <= 31 && p.month >= 0 && p.month <= 12);
}

int DayOfYearOfDateText(const QString &Text, bool Gregorian)
{
    const Parts p = readParts(Text);
    if (Gregorian)
    {
        if (!isValidGregorianDate(p.year, p.month, p.day))
            throw DateConversionError(u"'%1' is not a valid date"_s.arg(Text));
        return QDate(p.year, p.month, p.day).dayOfYear();
    }
    // The solar day is not checked against its month, so "1400/01/40" gives 40. "1400/07/10" gives
    // 10 + 186 = 196, and a month outside 1-12 gives 0.
    if (p.month < 1 || p.month > 12)
        return 0;
    return p.day + DAYS_BEFORE_SOLAR_MONTH[static_cast<std::size_t>(p.month - 1)];
}

QString JalaliToGregorianText(const QString &Text, bool KeepZeroDate)
{
    if (KeepZeroDate && IsZeroDateText(Text, false))
        return u"0000/00/00"_s;
    const std::optional<qint64> dayNumber = solarDayNumberOfText(Text);
    return dayNumber ? gregorianTextOfDayNumber(*dayNumber) : QString();
}

QString GregorianToJalaliText(const QString &Text)
{
    const std::optional<qint64> dayNumber = gregorianDayNumberOfText(Text);
    return dayNumber ? solarTextOfDayNumber(*dayNumber) : QString();
}

QString GregorianPartsToText(int Year, int Month, int Day)
{
    return QStringLiteral("%1/%2/%3")
        .arg(Year, 4, 10, QChar(u'0'))
        .arg(Month, 2, 10, QChar(u'0'))
        .arg(Day, 2, 10, QChar(u'0'));
}

QString GregorianPartsToSolarText(int Year, int Month, int Day)
{
    return GregorianToJalaliText(GregorianPartsToText(Year, Month, Day));
}

QString AddDaysToSolarText(const QString &Text, int Days)
{
    const std::optional<qint64> dayNumber = solarDayNumberOfText(Text);
    return dayNumber ? solarTextOfDayNumber(*dayNumber + Days) : QString();
}

QString AddDaysToDateText(const QString &Text, int Days, bool Gregorian)
{
    if (!Gregorian)
        return AddDaysToSolarText(Text, Days);
    const std::optional<qint64> dayNumber = gregorianDayNumberOfText(Text);
    return dayNumber ? gregorianTextOfDayNumber(*dayNumber + Days) : QString();
}

int DaysBetweenDateTexts(const QString &A, const QString &B, bool Gregorian)
{
    if (Gregorian)
    {
        const std::optional<qint64> a = gregorianDayNumberOfText(A);
        const std::optional<qint64> b = gregorianDayNumberOfText(B);
        if (!a || !b)
            throw DateConversionError(u"'%1' or '%2' is not a valid date"_s.arg(A, B));
        // The Gregorian difference has no sign, while the solar count below is B minus A and may
        // be negative.
        return static_cast<int>(std::llabs(*b - *a));
    }
    // Counted on the texts' own parts, so a typed day past its month's end still counts.
    const int yearA = readParts(A).year;
    const int yearB = readParts(B).year;
    if (yearA == yearB)
        return DayOfYearOfDateText(B, false) - DayOfYearOfDateText(A, false);
    if (yearB < yearA)
        return -DaysBetweenDateTexts(B, A, false);
    // Counts the days left in A's year, each full year between, then B's day of year. With A
    // "1400/12/20" (day 356) and B "1401/01/05", a 365-day 1400 gives 365 - 356 + 5 = 14.
    int days = DaysInYearOf(yearA, false) - DayOfYearOfDateText(A, false);
    for (int y = yearA + 1; y < yearB; ++y)
        days += DaysInYearOf(y, false);
    return days + DayOfYearOfDateText(B, false);
}

QString DateTimeToDateText(bool Gregorian, const QDateTime &Value)
{
    const QDate d = Value.date();
    // The solar text is made through a Gregorian text, so a date outside the converters' range
    // gives the empty text.
    return Gregorian ? GregorianPartsToText(d.year(), d.month(), d.day())
                     : GregorianPartsToSolarText(d.year(), d.month(), d.day());
}

QString SystemDateToText(const QDateTime &SystemTime, bool AsGregorian)
{
    return DateTimeToDateText(AsGregorian, SystemTime);
}

QString SystemTimeToText(const QDateTime &SystemTime, bool AsGregorian)
{
    const QTime t = SystemTime.time();
    return SystemDateToText(SystemTime, AsGregorian) + u"  "_s
           + QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QChar(u'0')).arg(t.minute(), 2, 10, QChar(u'0'));
}

QString DateDigits(int Year, int Month, int Day)
{
    // Uses the same zero padding as GregorianPartsToText but no separators: 7, 3, 5 gives
    // "00070305".
    return QStringLiteral("%1%2%3")
        .arg(Year, 4, 10, QChar(u'0'))
        .arg(Month, 2, 10, QChar(u'0'))
        .arg(Day, 2, 10, QChar(u'0'));
}

QString DateTimeDigits(int Year, int Month, int Day, int Hour, int Minute)
{
    return DateDigits(Year, Month, Day)
           + QStringLiteral("%1%2").arg(Hour, 2, 10, QChar(u'0')).arg(Minute, 2, 10, QChar(u'0'));
}
} // namespace Durvan
