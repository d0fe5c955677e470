#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// The formula language's date and time-of-day values. A date is solar or Gregorian; solar day
// numbers count from 1200/01/01 (day 1) on the official calendar, Gregorian date-time values
// count days from 1899-12-30 (day 0) with the time of day as the fraction, as stored sheets
// expect.
struct TSolarDateRec
{
    qint32 Year = 0;
    qint32 Month = 0;
    qint32 Day = 0;
    bool IsGregorian = false;

    bool operator==(const TSolarDateRec &) const = default;
};

struct THourMinuteRec
{
    qint32 Hours = 0;
    qint32 Minutes = 0;

    bool operator==(const THourMinuteRec &) const = default;
};

namespace Durvan
{
// Texts and tests.
bool IsDateText(const QVariant &value, bool CheckValues);
bool IsDateText(const QString &value, bool CheckValues);
bool IsValidDateRec(const TSolarDateRec &rec);
bool IsDateOperandPair(const QString &A, const QString &B);
bool IsTimeText(const QVariant &value);
bool IsTimeText(const QString &value);
bool IsTimeOperandPair(const QString &A, const QString &B);
bool IsSolarLeapYear(qint32 year);

// Conversions.
TSolarDateRec ParseDateRec(const QString &text);
bool UpdateGregorianFlag(TSolarDateRec &rec);
QString DateRecToText(const TSolarDateRec &rec);
qint64 DateRecToDayNumber(const TSolarDateRec &rec);
TSolarDateRec DayNumberToDateRec(qint64 dayNumber);
// Throws DateConversionError when the fields make no Gregorian date.
double DateRecToDateTime(const TSolarDateRec &rec);
// A value outside the years 1 to 9999 gives a Gregorian record of zeros.
TSolarDateRec DateTimeToDateRec(double dateTime);
qint64 SolarDaysBeforeYear(qint32 n);
qint32 SolarDaysBeforeMonth(qint32 n);
THourMinuteRec ParseTimeRec(const QString &text);
THourMinuteRec MinutesToTimeRec(qint64 minutes);
qint64 TimeRecToMinutes(const THourMinuteRec &rec);
QString TimeRecToText(const THourMinuteRec &rec);

// Arithmetic. The date functions throw DateConversionError where a Gregorian date-time must be
// made from fields that are no date, or a solar date must be converted that does not exist.
TSolarDateRec AddDaysToDateRec(const TSolarDateRec &date, qint64 days);
TSolarDateRec SubtractDaysFromDateRec(const TSolarDateRec &date, qint64 days);
qint64 DateRecDaysBetween(const TSolarDateRec &A, const TSolarDateRec &B);
TSolarDateRec MultiplyDateRecs(const TSolarDateRec &A, const TSolarDateRec &B);
THourMinuteRec AddTimeRecs(const THourMinuteRec &A, const THourMinuteRec &B);
THourMinuteRec SubtractTimeRecs(const THourMinuteRec &A, const THourMinuteRec &B);
THourMinuteRec MultiplyTimeRecs(const THourMinuteRec &A, const THourMinuteRec &B);
bool TimeRecEqual(const THourMinuteRec &A, const THourMinuteRec &B);
bool TimeRecGreater(const THourMinuteRec &A, const THourMinuteRec &B);
bool TimeRecGreaterOrEqual(const THourMinuteRec &A, const THourMinuteRec &B);
bool TimeRecLess(const THourMinuteRec &A, const THourMinuteRec &B);
bool TimeRecLessOrEqual(const THourMinuteRec &A, const THourMinuteRec &B);

// Timestamps.
QString DateTimeToYMDDigits(const QDateTime &dateTime);
QString DateTimeToHexStamp(const QDateTime &dateTime);
QString MakeTimestampName(const QString &prefix);
QString MakeTimestampName(const QString &prefix, const QDateTime &now);
} // namespace Durvan
