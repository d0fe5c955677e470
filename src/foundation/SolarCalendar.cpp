/*
 * Converts dates between the solar and Gregorian calendars by way of Julian day numbers.
 * solarYearStart finds the Gregorian March day on which a solar year begins and whether that year
 * is leap, and the solar conversions build on that day. Solar months follow a fixed pattern of six
 * 31-day months, then 30-day months, with month 12 taking 29 or 30 days, so a day within the year
 * maps to month and day by plain division. Gregorian work goes through QDate. Out-of-range years
 * and impossible dates give empty optionals, 0 or the empty text rather than an exception.
 */
#include "foundation/SolarCalendar.h"

#include <array>

#include "foundation/DateWordTexts.h"

namespace Durvan
{
namespace
{
// Solar years at which the 33-year leap pattern shifts.
constexpr std::array<int, 20> BREAK_YEARS = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                             1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};

// The Julian day number of the first day of a solar year, read from its March date in the
// Gregorian calendar.
qint64 dayNumberOfSolarYearStart(const SolarYearStart &start)
{
    return QDate(start.gregorianYear, 3, start.marchDay).toJulianDay();
}

// Days before a solar month inside its year; month 12 starts after 6 × 31 + 5 × 30 days.
int daysBeforeSolarMonth(int month)
{
    // Months 1 to 6 have 31 days and the rest 30, so month 7 starts after 186 days and month 8
    // after 216.
    return month <= 7 ? (month - 1) * 31 : 186 + (month - 7) * 30;
}
} // namespace

std::optional<SolarYearStart> solarYearStart(int solarYear)
{
    // The last break year itself is excluded, so 3177 is the highest year answered and -61 the
    // lowest.
    if (solarYear < BREAK_YEARS.front() || solarYear >= BREAK_YEARS.back())
        return std::nullopt;
    // Integer division and remainder truncate toward zero here, as the rule is written.
    const int gy = solarYear + 621;
    int leapJ = -14;
    int jp = BREAK_YEARS.front();
    int jump = 0;
    // Walks the break years up to the last one at or before solarYear, adding the leap days of
    // each whole span between consecutive break years; jump keeps the length of the span that
    // holds solarYear, which the steps below reuse.
    for (std::size_t i = 1; i < BREAK_YEARS.size(); ++i)
    {
        const int jm = BREAK_YEARS[i];
        jump = jm - jp;
        if (solarYear < jm)
            break;
        leapJ += (jump / 33) * 8 + (jump % 33) / 4;
        jp = jm;
    }
    // n counts the years since that break year; their leap days are added, and one more when the
    // span is 4 more than a multiple of 33 and solarYear sits exactly 4 years before the span's
    // end.
    int n = solarYear - jp;
    leapJ += (n / 33) * 8 + ((n % 33) + 3) / 4;
    if (jump % 33 == 4 && jump - n == 4)
        ++leapJ;
    // leapG is the Gregorian leap-day count set against leapJ, so marchDay moves by the difference
    // of the two counts.
    const int leapG = gy / 4 - ((gy / 100 + 1) * 3) / 4 - 150;
    SolarYearStart start;
    start.gregorianYear = gy;
    start.marchDay = 20 + leapJ - leapG;
    // Within the last 5 years of a span, n is shifted by the span length, rounded to whole 33-year
    // cycles, before the leap test.
    if (jump - n < 6)
        n = n - jump + ((jump + 4) / 33) * 33;
    // The place in the cycle decides the leap year: n = 0, 4 or 8 gives a leap year, n = 1 does
    // not.
    const int leap = ((n + 1) % 33 - 1) % 4;
    start.leap = leap == 0;
    return start;
}

bool isSolarYearInRange(int year)
{
    return year >= SOLAR_FIRST_YEAR && year <= SOLAR_LAST_YEAR;
}

bool isSolarLeapYear(int year)
{
    // Checked first so a year the rule covers but outside 1..3177, such as 0, is never reported
    // leap.
    if (!isSolarYearInRange(year))
        return false;
    const std::optional<SolarYearStart> start = solarYearStart(year);
    return start && start->leap;
}

int solarMonthLength(int year, int month)
{
    if (month < 1 || month > 12 || !isSolarYearInRange(year))
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    // Month 12 is the only month whose length depends on the year.
    return isSolarLeapYear(year) ? 30 : 29;
}

bool isValidSolarDate(int year, int month, int day)
{
    // solarMonthLength gives 0 for a bad month or year, so those dates fail here whatever the day.
    return day >= 1 && day <= solarMonthLength(year, month);
}

bool isGregorianLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int gregorianMonthLength(int year, int month)
{
    static constexpr std::array<int, 12> LENGTHS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // February gains its extra day here: 2024 gives 29, 1900 gives 28.
    return LENGTHS[static_cast<std::size_t>(month - 1)] + (month == 2 && isGregorianLeapYear(year) ? 1 : 0);
}

bool isValidGregorianDate(int year, int month, int day)
{
    // Year 0 does not exist in the date texts of this program.
    return year >= 1 && day >= 1 && day <= gregorianMonthLength(year, month);
}

std::optional<qint64> solarToDayNumber(int year, int month, int day)
{
    if (!isValidSolarDate(year, month, day))
        return std::nullopt;
    const std::optional<SolarYearStart> start = solarYearStart(year);
    // A valid date has its year in 1..3177, inside the rule's range, so start holds a value; day 1
    // of month 1 gives the Nowruz day number itself.
    return dayNumberOfSolarYearStart(*start) + daysBeforeSolarMonth(month) + day - 1;
}

std::optional<CalendarDate> solarFromDayNumber(qint64 dayNumber)
{
    const QDate gregorian = QDate::fromJulianDay(dayNumber);
    if (!gregorian.isValid())
        return std::nullopt;
    // The solar year is first guessed from the Gregorian year; a date before that solar year's
    // Nowruz, such as any January date, belongs to the year before, so the guess steps back once.
    int year = gregorian.year() - 621;
    std::optional<SolarYearStart> start = solarYearStart(year);
    if (!start)
        return std::nullopt;
    qint64 yearStart = dayNumberOfSolarYearStart(*start);
    if (dayNumber < yearStart)
    {
        --year;
        start = solarYearStart(year);
        if (!start)
            return std::nullopt;
        yearStart = dayNumberOfSolarYearStart(*start);
    }
    // Years the rule covers but outside 1..3177 are refused here, after the step back.
    if (!isSolarYearInRange(year))
        return std::nullopt;
    const int dayOfYear = static_cast<int>(dayNumber - yearStart); // 0-based
    CalendarDate result;
    result.year = year;
    // The first 186 days are six 31-day months; day 200 (0-based) is 14 days into month 7, giving
    // 7/15.
    if (dayOfYear < 186)
    {
        result.month = 1 + dayOfYear / 31;
        result.day = 1 + dayOfYear % 31;
    }
    else
    {
        result.month = 7 + (dayOfYear - 186) / 30;
        result.day = 1 + (dayOfYear - 186) % 30;
    }
    return result;
}

std::optional<qint64> gregorianToDayNumber(int year, int month, int day)
{
    if (!isValidGregorianDate(year, month, day))
        return std::nullopt;
    return QDate(year, month, day).toJulianDay();
}

CalendarDate gregorianFromDayNumber(qint64 dayNumber)
{
    const QDate date = QDate::fromJulianDay(dayNumber);
    // The day number is not checked here; callers test the year of the result.
    return {date.year(), date.month(), date.day()};
}

std::optional<CalendarDate> solarToGregorian(const CalendarDate &solar)
{
    const std::optional<qint64> dayNumber = solarToDayNumber(solar.year, solar.month, solar.day);
    if (!dayNumber)
        return std::nullopt;
    return gregorianFromDayNumber(*dayNumber);
}

std::optional<CalendarDate> gregorianToSolar(const CalendarDate &gregorian)
{
    const std::optional<qint64> dayNumber = gregorianToDayNumber(gregorian.year, gregorian.month, gregorian.day);
    if (!dayNumber)
        return std::nullopt;
    return solarFromDayNumber(*dayNumber);
}

int dayOfWeekOfDayNumber(qint64 dayNumber)
{
    // Julian day 0 was a Monday.
    return static_cast<int>(((dayNumber % 7) + 7) % 7) + 1;
}

int solarDayOfWeek(const CalendarDate &solar)
{
    const std::optional<qint64> dayNumber = solarToDayNumber(solar.year, solar.month, solar.day);
    // 0 marks a date that does not exist in its calendar.
    return dayNumber ? dayOfWeekOfDayNumber(*dayNumber) : 0;
}

int gregorianDayOfWeek(const CalendarDate &gregorian)
{
    const std::optional<qint64> dayNumber = gregorianToDayNumber(gregorian.year, gregorian.month, gregorian.day);
    return dayNumber ? dayOfWeekOfDayNumber(*dayNumber) : 0;
}

CalendarDate todayGregorian()
{
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

CalendarDate todaySolar()
{
    // All parts 0 when today falls outside the solar range.
    return gregorianToSolar(todayGregorian()).value_or(CalendarDate{});
}

QString solarMonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    // The month is checked above, so the table is read only at 0..11.
    return QString::fromUtf16(WordTexts::MONTH_NAMES_SOLAR[month - 1]);
}

QString solarMonthShortName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(WordTexts::SHORT_MONTH_NAMES_SOLAR[month - 1]);
}

QString gregorianMonthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(WordTexts::MONTH_NAMES_GREGORIAN[month - 1]);
}
} // namespace Durvan
