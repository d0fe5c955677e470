#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "foundation/DurvanException.h"

// The one solar (Persian) calendar of the program: the official Iranian calendar, whose years
// begin at the March equinox as Tehran sees it. The leap years follow the break-year rule that
// agrees with the official calendar for every year the program meets. Every date unit, every
// control and every formula reaches the calendar through these functions, so two screens can
// never disagree about a day.
namespace Durvan
{
// Thrown where a date text or date parts must form a date and do not; the caller of a date
// unit catches it at its edge and turns it into a message or a Result.
class DateConversionError : public DurvanException
{
public:
    using DurvanException::DurvanException;
};

// Solar years the break-year rule covers, positive years only. Gregorian dates convert when
// their solar date falls inside.
constexpr int SOLAR_FIRST_YEAR = 1;
constexpr int SOLAR_LAST_YEAR = 3177;

struct CalendarDate
{
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const CalendarDate &) const = default;
};

// The Nowruz of a solar year: its Gregorian year (solar year + 621) and the day of March on
// which the solar year begins; leap tells whether the solar year has 366 days. Empty outside
// the years the break-year rule covers (-61 to 3177).
struct SolarYearStart
{
    int gregorianYear = 0;
    int marchDay = 0;
    bool leap = false;
};
std::optional<SolarYearStart> solarYearStart(int solarYear);

bool isSolarYearInRange(int year);
// False outside the calendar's range.
bool isSolarLeapYear(int year);
// The real length: 31 for months 1 to 6, 30 for 7 to 11, 29 or 30 for month 12; 0 for a month
// outside 1..12 or a year outside the range.
int solarMonthLength(int year, int month);
bool isValidSolarDate(int year, int month, int day);

bool isGregorianLeapYear(int year);
int gregorianMonthLength(int year, int month);
bool isValidGregorianDate(int year, int month, int day);

// Day numbers are Julian day numbers, shared by both calendars, so arithmetic between dates of
// either calendar is plain integer arithmetic.
std::optional<qint64> solarToDayNumber(int year, int month, int day);
std::optional<CalendarDate> solarFromDayNumber(qint64 dayNumber);
std::optional<qint64> gregorianToDayNumber(int year, int month, int day);
CalendarDate gregorianFromDayNumber(qint64 dayNumber);

std::optional<CalendarDate> solarToGregorian(const CalendarDate &solar);
std::optional<CalendarDate> gregorianToSolar(const CalendarDate &gregorian);

// Monday 1 .. Sunday 7, as Qt counts.
int dayOfWeekOfDayNumber(qint64 dayNumber);
// The weekday of a date, Monday 1 .. Sunday 7; 0 when it is no date of its calendar. A month
// view asks it for the first day of its month.
int solarDayOfWeek(const CalendarDate &solar);
int gregorianDayOfWeek(const CalendarDate &gregorian);

CalendarDate todayGregorian();
// Today as the calendar on the wall shows it (the local date).
CalendarDate todaySolar();

// The month names the calendar controls show: solar with the word for month and
// short, Gregorian in English; month 1..12, the empty text otherwise.
QString solarMonthName(int month);
QString solarMonthShortName(int month);
QString gregorianMonthName(int month);
} // namespace Durvan
