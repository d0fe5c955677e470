#pragma once

#include <QDateTime>
#include <QString>

// Dates held as ten-character texts "yyyy/mm/dd", solar or Gregorian, and day arithmetic on
// them. Reading takes the year from characters 1-4, the month from 6-7 and the day from 9-10,
// whatever stands between; writing always gives zero-padded "yyyy/mm/dd".
// A conversion of a text that is no date of its calendar, or whose date lies outside the
// calendar's range, gives the empty text. A part that is not a number, and a solar year outside
// -61..3177 where its leap year is needed, throw Durvan::DateConversionError.
namespace Durvan
{
// Whether the solar year is a leap year; gy := solar year + 621 and marchDay := the day of March
// of gy on which the solar year begins.
bool JalCal(int jy, int &gy, int &marchDay);
bool IsLeapYearOf(int Year, bool Gregorian);
int DaysInYearOf(int Year, bool Gregorian);
int DaysInMonthOf(int Year, int Month, bool Gregorian);
bool IsValidDateText(const QString &Text, bool Gregorian);
bool IsZeroDateText(const QString &Text, bool Gregorian);
int DayOfYearOfDateText(const QString &Text, bool Gregorian);
QString JalaliToGregorianText(const QString &Text, bool KeepZeroDate = false);
QString GregorianToJalaliText(const QString &Text);
QString GregorianPartsToText(int Year, int Month, int Day);
QString GregorianPartsToSolarText(int Year, int Month, int Day);
QString AddDaysToSolarText(const QString &Text, int Days);
QString AddDaysToDateText(const QString &Text, int Days, bool Gregorian);
int DaysBetweenDateTexts(const QString &A, const QString &B, bool Gregorian);
QString DateTimeToDateText(bool Gregorian, const QDateTime &Value);
QString SystemDateToText(const QDateTime &SystemTime, bool AsGregorian);
QString SystemTimeToText(const QDateTime &SystemTime, bool AsGregorian);
QString DateDigits(int Year, int Month, int Day);
QString DateTimeDigits(int Year, int Month, int Day, int Hour, int Minute);
} // namespace Durvan
