/*
 * Converts date and time values between texts, records, day numbers and date-time doubles, and
 * does arithmetic on them. A TSolarDateRec carries an IsGregorian flag that chooses the path.
 * Solar dates go through day numbers counted from solar 1200/1/1 as day 1, and Gregorian dates go
 * through doubles counted in days from 1899-12-30. THourMinuteRec values are handled as signed
 * minute counts. A date that cannot be converted between calendars or encoded throws
 * DateConversionError.
 */
#include "foundation/QVDateTimeUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <QtNumeric>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"
#include "foundation/SolarCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// The first solar year counted. Day number 1 is its first day, and years before it add no days.
constexpr qint32 FIRST_YEAR = 1200;
// Day numbers are read back into dates up to the end of this year only.
constexpr qint32 LAST_READ_YEAR = 2020;

qint64 julianDayOfDateTimeOrigin()
{
    // Day 0 of the date-time doubles.
    return QDate(1899, 12, 30).toJulianDay();
}

qint64 firstSolarDayNumber()
{
    // The optional is dereferenced on the assumption that 1200/1/1 always converts.
    return *solarToDayNumber(FIRST_YEAR, 1, 1);
}

qint32 intOrZero(const QString &text)
{
    return StrToIntDef(text, 0);
}

// A Gregorian date as the date-time value of its midnight.
double gregorianDateTime(const TSolarDateRec &rec)
{
    // Example: 1900/1/1 is two days past the origin, so it gives 2.0.
    const std::optional<qint64> jd = gregorianToDayNumber(rec.Year, rec.Month, rec.Day);
    if (!jd || rec.Year > 9999)
        throw DateConversionError(u"Invalid argument to date encode"_s);
    return static_cast<double>(*jd - julianDayOfDateTimeOrigin());
}

TSolarDateRec solarAsGregorian(const TSolarDateRec &rec)
{
    // Throws when the solar date has no Gregorian counterpart; gregorianAsSolar below does the
    // same in the other direction.
    const std::optional<CalendarDate> g = solarToGregorian({rec.Year, rec.Month, rec.Day});
    if (!g)
        throw DateConversionError(u"%1 is not a date"_s.arg(DateRecToText(rec)));
    return {g->year, g->month, g->day, true};
}

TSolarDateRec gregorianAsSolar(const TSolarDateRec &rec)
{
    const std::optional<CalendarDate> s = gregorianToSolar({rec.Year, rec.Month, rec.Day});
    if (!s)
        throw DateConversionError(u"%1 is not a date"_s.arg(DateRecToText(rec)));
    return {s->year, s->month, s->day, false};
}

QString twoDigitsSigned(qint64 value)
{
    // The sign goes before the zero padding. Example: -5 gives "-05", and 123 gives "123".
    return (value < 0 ? u"-"_s : QString()) + QStringLiteral("%1").arg(std::llabs(value), 2, 10, QChar(u'0'));
}
} // namespace

bool IsDateText(const QVariant &value, bool CheckValues)
{
    // Null becomes "0", which is too short to pass the shape check, so it is never a date text.
    return IsDateText(value.isNull() ? u"0"_s : value.toString(), CheckValues);
}

bool IsDateText(const QString &value, bool CheckValues)
{
    const QString text = TrimText(value);
    // Checks the shape: a four-digit year, a slash at index 4, a second slash at 6 or 7, exactly
    // two slashes, and digits everywhere else. Example: 1402/1/5 has its slashes at 4 and 6.
    if (text.size() < 8 || text.size() > 10)
        return false;
    const qsizetype first = text.indexOf(u'/');
    const qsizetype second = text.indexOf(u'/', first + 1);
    if (first != 4 || (second != 6 && second != 7) || text.count(u'/') != 2)
        return false;
    for (const QChar c : text)
    {
        if (c != u'/' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    // Without CheckValues only the shape is checked, so an impossible day such as 1402/1/99
    // passes.
    return !CheckValues || IsValidDateRec(ParseDateRec(text));
}

bool IsValidDateRec(const TSolarDateRec &rec)
{
    if (rec.IsGregorian)
        return isValidGregorianDate(rec.Year, rec.Month, rec.Day) && rec.Year <= 9999;
    // Solar years must lie strictly between 1200 and 3000, so year 1200 itself is not valid.
    return rec.Year > FIRST_YEAR && rec.Year < 3000 && isValidSolarDate(rec.Year, rec.Month, rec.Day);
}

bool IsDateOperandPair(const QString &A, const QString &B)
{
    const bool a = IsDateText(A, true);
    const bool b = IsDateText(B, true);
    // True for two dates, or for a date paired with a number in either order.
    return (a && b) || (a && IsNumberText(B)) || (b && IsNumberText(A));
}

bool IsTimeText(const QVariant &value)
{
    return IsTimeText(value.isNull() ? u"0"_s : value.toString());
}

bool IsTimeText(const QString &value)
{
    const QString text = TrimText(value);
    if (text.size() < 3)
        return false;
    const qsizetype colon = text.indexOf(u':');
    // A colon must have text on both sides. Further colons are allowed, and so are up to two
    // spaces.
    if (colon <= 0 || colon == text.size() - 1)
        return false;
    int spaces = 0;
    for (const QChar c : text)
    {
        if (c == u' ')
            ++spaces;
        else if (c != u':' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return spaces <= 2;
}

bool IsTimeOperandPair(const QString &A, const QString &B)
{
    const bool a = IsTimeText(A);
    const bool b = IsTimeText(B);
    return (a && b) || (a && IsNumberText(B)) || (b && IsNumberText(A));
}

bool IsSolarLeapYear(qint32 year)
{
    return isSolarLeapYear(year);
}

TSolarDateRec ParseDateRec(const QString &text)
{
    if (!IsDateText(text, false))
        return DayNumberToDateRec(StrToIntLoose(text, 0));
    const QString t = TrimText(text);
    const qsizetype second = t.indexOf(u'/', 5);
    TSolarDateRec rec;
    rec.Year = intOrZero(t.mid(0, 4));
    // The month lies between the two slashes and may be one or two digits long.
    rec.Month = intOrZero(t.mid(5, second - 5));
    rec.Day = intOrZero(t.mid(second + 1));
    UpdateGregorianFlag(rec);
    return rec;
}

bool UpdateGregorianFlag(TSolarDateRec &rec)
{
    // Years after 1800 are taken as Gregorian. Example: 1999 is Gregorian and 1402 is solar.
    rec.IsGregorian = rec.Year > 1800;
    return rec.IsGregorian;
}

QString DateRecToText(const TSolarDateRec &rec)
{
    return QString::number(rec.Year) + u'/' + QString::number(rec.Month) + u'/' + QString::number(rec.Day);
}

qint64 DateRecToDayNumber(const TSolarDateRec &rec)
{
    if (rec.IsGregorian)
        return static_cast<qint64>(gregorianDateTime(rec));
    // Example: 1200/1/1 gives 0 + 0 + 1 = 1, and a seventh-month date adds the 186 days of the six
    // 31-day months before it.
    return SolarDaysBeforeYear(rec.Year - 1) + SolarDaysBeforeMonth(rec.Month - 1) + rec.Day;
}

TSolarDateRec DayNumberToDateRec(qint64 dayNumber)
{
    TSolarDateRec rec;
    // Zero and negative numbers give year 1200, month 1, with the number itself as the day.
    // Example: 0 gives 1200/1/0.
    if (dayNumber <= 0)
        return {FIRST_YEAR, 1, static_cast<qint32>(dayNumber), false};
    if (dayNumber > SolarDaysBeforeYear(LAST_READ_YEAR))
    {
        // Beyond the years read back: only the day takes the number.
        rec.Day = static_cast<qint32>(dayNumber);
        return rec;
    }
    // Day 1 maps to the first solar day number, so 1 gives 1200/1/1.
    const CalendarDate date = *solarFromDayNumber(firstSolarDayNumber() + dayNumber - 1);
    return {date.year, date.month, date.day, false};
}

double DateRecToDateTime(const TSolarDateRec &rec)
{
    return gregorianDateTime(rec);
}

TSolarDateRec DateTimeToDateRec(double dateTime)
{
    TSolarDateRec rec;
    rec.IsGregorian = true;
    // Values that are not finite or are far out of range give a record flagged Gregorian with its
    // date fields left at their defaults.
    if (!std::isfinite(dateTime) || std::fabs(dateTime) > 4.0e6)
        return rec;
    // std::trunc discards the time of day, rounding toward zero.
    const QDate date = QDate::fromJulianDay(julianDayOfDateTimeOrigin() + static_cast<qint64>(std::trunc(dateTime)));
    if (date.year() < 1 || date.year() > 9999)
        return rec;
    rec.Year = date.year();
    rec.Month = date.month();
    rec.Day = date.day();
    return rec;
}

qint64 SolarDaysBeforeYear(qint32 n)
{
    if (n < FIRST_YEAR)
        return 0;
    // Years past the calendar's range count as common years.
    const qint32 inRange = std::min(n, SOLAR_LAST_YEAR - 1);
    // Example: n equal to SOLAR_LAST_YEAR + 1 counts the days through SOLAR_LAST_YEAR - 1 by the
    // calendar, then 2 × 365 for the two years beyond.
    return *solarToDayNumber(inRange + 1, 1, 1) - firstSolarDayNumber() + static_cast<qint64>(n - inRange) * 365;
}

qint32 SolarDaysBeforeMonth(qint32 n)
{
    // Only months before a given month are asked for, so Esfand's own length never matters here;
    // a whole year counts as a common one.
    if (n <= 0)
        return 0;
    if (n <= 6)
        return n * 31;
    if (n <= 11)
        return 186 + (n - 6) * 30;
    return 365;
}

THourMinuteRec ParseTimeRec(const QString &text)
{
    if (!IsTimeText(text))
        return MinutesToTimeRec(StrToIntLoose(text, 0));
    const QString t = TrimText(text);
    const qsizetype colon = t.indexOf(u':');
    // The hours come from before the first colon and the minutes from everything after it.
    return {intOrZero(t.left(colon)), intOrZero(t.mid(colon + 1))};
}

THourMinuteRec MinutesToTimeRec(qint64 minutes)
{
    // The hours are a 32-bit number: a longer span is the longest a record holds, not a wrapped
    // (perhaps negative) one.
    const qint64 hours =
        std::clamp<qint64>(minutes / 60, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    // C++ division truncates toward zero, so -90 minutes gives -1 hour and -30 minutes.
    return {static_cast<qint32>(hours), static_cast<qint32>(minutes % 60)};
}

qint64 TimeRecToMinutes(const THourMinuteRec &rec)
{
    return static_cast<qint64>(rec.Hours) * 60 + rec.Minutes;
}

QString TimeRecToText(const THourMinuteRec &rec)
{
    // Example: 90 minutes gives "01:30", and -90 gives "-01:-30".
    return twoDigitsSigned(rec.Hours) + u':' + twoDigitsSigned(rec.Minutes);
}

TSolarDateRec AddDaysToDateRec(const TSolarDateRec &date, qint64 days)
{
    if (date.IsGregorian)
        return DateTimeToDateRec(gregorianDateTime(date) + static_cast<double>(days));
    // Solar dates move through day numbers, while Gregorian dates move through date-time doubles.
    return DayNumberToDateRec(DateRecToDayNumber(date) + days);
}

TSolarDateRec SubtractDaysFromDateRec(const TSolarDateRec &date, qint64 days)
{
    if (date.IsGregorian)
        return DateTimeToDateRec(gregorianDateTime(date) - static_cast<double>(days));
    // The absolute value of the difference is taken. Example: day 10 minus 15 days gives day 5.
    return DayNumberToDateRec(std::llabs(DateRecToDayNumber(date) - days));
}

qint64 DateRecDaysBetween(const TSolarDateRec &A, const TSolarDateRec &B)
{
    // The second date is brought into the first one's calendar before counting.
    if (A.IsGregorian)
    {
        // Converting the solar date may throw DateConversionError.
        const TSolarDateRec b = B.IsGregorian ? B : solarAsGregorian(B);
        return static_cast<qint64>(gregorianDateTime(A) - gregorianDateTime(b));
    }
    const TSolarDateRec b = B.IsGregorian ? gregorianAsSolar(B) : B;
    return DateRecToDayNumber(A) - DateRecToDayNumber(b);
}

TSolarDateRec MultiplyDateRecs(const TSolarDateRec &A, const TSolarDateRec &B)
{
    if (A.IsGregorian)
    {
        const double b = B.IsGregorian ? gregorianDateTime(B) : static_cast<double>(DateRecToDayNumber(B));
        // When B is solar, its day number is multiplied with A's date-time value.
        return DateTimeToDateRec(gregorianDateTime(A) * b);
    }
    return DayNumberToDateRec(DateRecToDayNumber(A) * DateRecToDayNumber(B));
}

THourMinuteRec AddTimeRecs(const THourMinuteRec &A, const THourMinuteRec &B)
{
    return MinutesToTimeRec(TimeRecToMinutes(A) + TimeRecToMinutes(B));
}

THourMinuteRec SubtractTimeRecs(const THourMinuteRec &A, const THourMinuteRec &B)
{
    qint64 minutes = TimeRecToMinutes(A) - TimeRecToMinutes(B);
    // When A is earlier than B, the span wraps over midnight. Example: 01:00 minus 23:00 gives
    // -1320 + 1440 = 120 minutes, so 02:00.
    if (TimeRecLess(A, B))
        minutes += 1440;
    return MinutesToTimeRec(minutes);
}

THourMinuteRec MultiplyTimeRecs(const THourMinuteRec &A, const THourMinuteRec &B)
{
    // Two spans of some 10^11 minutes multiply past 64 bits: the product is held at the longest
    // span instead, with the sign it would have had.
    qint64 product = 0;
    if (qMulOverflow(TimeRecToMinutes(A), TimeRecToMinutes(B), &product))
        product = (TimeRecToMinutes(A) < 0) != (TimeRecToMinutes(B) < 0) ? std::numeric_limits<qint64>::min()
                                                                         : std::numeric_limits<qint64>::max();
    return MinutesToTimeRec(product);
}

bool TimeRecEqual(const THourMinuteRec &A, const THourMinuteRec &B)
{
    return TimeRecToMinutes(A) == TimeRecToMinutes(B);
}

bool TimeRecGreater(const THourMinuteRec &A, const THourMinuteRec &B)
{
    return TimeRecToMinutes(A) > TimeRecToMinutes(B);
}

bool TimeRecGreaterOrEqual(const THourMinuteRec &A, const THourMinuteRec &B)
{
    return TimeRecToMinutes(A) >= TimeRecToMinutes(B);
}

bool TimeRecLess(const THourMinuteRec &A, const THourMinuteRec &B)
{
    return TimeRecToMinutes(A) < TimeRecToMinutes(B);
}

bool TimeRecLessOrEqual(const THourMinuteRec &A, const THourMinuteRec &B)
{
    return TimeRecToMinutes(A) <= TimeRecToMinutes(B);
}

QString DateTimeToYMDDigits(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    return QStringLiteral("%1%2%3")
        .arg(d.year(), 4, 10, QChar(u'0'))
        .arg(d.month(), 2, 10, QChar(u'0'))
        .arg(d.day(), 2, 10, QChar(u'0'));
}

QString DateTimeToHexStamp(const QDateTime &dateTime)
{
    const QDate d = dateTime.date();
    const QTime t = dateTime.time();
    auto hex = [](int value, int width) { return QStringLiteral("%1").arg(value, width, 16, QChar(u'0')).toUpper(); };
    // Uses 4 hex digits for the year, 1 for the month (1 to C), 2 each for day, hour, minute and
    // second, and 4 for milliseconds, 17 characters in all, in upper case.
    return hex(d.year(), 4) + hex(d.month(), 1) + hex(d.day(), 2) + hex(t.hour(), 2) + hex(t.minute(), 2)
           + hex(t.second(), 2) + hex(t.msec(), 4);
}

QString MakeTimestampName(const QString &prefix)
{
    return MakeTimestampName(prefix, QDateTime::currentDateTime());
}

QString MakeTimestampName(const QString &prefix, const QDateTime &now)
{
    // The prefix is trimmed and upper-cased before the stamp is added.
    return TrimText(prefix).toUpper() + DateTimeToHexStamp(now);
}
} // namespace Durvan
