#pragma once

#include <QString>

#include "sheet/UnitCalculations.h"

struct FormulaContext;

// The date and time side of the formula engine, on the calendar of the foundation. Internal to
// the sheet library.
namespace Durvan::FormulaCalendar
{
bool IsTimePair(const QString &left, const QString &right);
QString ApplyTimeOperator(const QString &left, const QString &right, TOpratorType opr);
bool IsDatePair(const QString &left, const QString &right);
// Raises FormulaCalcError for a Gregorian date the calendar cannot hold.
QString ApplyDateOperator(const QString &left, const QString &right, TOpratorType opr);
// A number or a date in words, in the language of the context's sheet.
QString ToWords(const FormulaContext &context, const QString &text);
} // namespace Durvan::FormulaCalendar

namespace Durvan::FormulaCalendar
{
bool IsTime(const QString &text);
// Time texts and plain minute counts read as one time of day.
qint64 TimeToMinutes(const QString &text);
QString TimeText(const QString &text);
int TimeHours(const QString &text);
int TimeMinutesPart(const QString &text);
// The next full hour unless the minutes are 0; the minutes set to 0.
QString RoundTimeUp(const QString &text);
QString RoundTimeDown(const QString &text);
// <0, 0, >0 as the first time is earlier, equal or later.
int CompareTimes(const QString &left, const QString &right);

// Empty when the text is no valid date of its calendar.
QString GregorianToSolar(const QString &text);
QString SolarToGregorian(const QString &text);
// The day count from a to b, or the calendar's own error text.
QString SolarDaysBetween(const QString &a, const QString &b);
QString GregorianDaysBetween(const QString &a, const QString &b);
} // namespace Durvan::FormulaCalendar
