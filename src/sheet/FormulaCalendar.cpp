/*
 * Formula operators and functions on time and date texts, handed on to the foundation's calendar
 * helpers. Each text is parsed into an hour-minute or date record, worked on, and written back as
 * text. The date checks catch the calendar's conversion error, so the conversions give an empty
 * text and the day counts give an error text instead of raising.
 */
#include "sheet/FormulaCalendar.h"

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDateTimeUtils.h"
#include "foundation/SolarCalendar.h"
#include "foundation/UnitDate.h"
#include "foundation/UnitNumberToStr.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaHost.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Given back by SolarDaysBetween in place of a day count when either solar date fails the check.
const QString SOLAR_DATE_ERROR = u"تاریخ اشتباه"_s;
// The Gregorian counterpart, given back by GregorianDaysBetween.
const QString GREGORIAN_DATE_ERROR = u"InvalidDate"_s;

// A date text whose parts are no numbers is simply no valid date here: the check must not end
// the whole formula set.
bool isValidDate(const QString &text, bool gregorian)
{
    // Only DateConversionError is caught; any other exception still leaves the check.
    try
    {
        return Durvan::IsValidDateText(text, gregorian);
    }
    catch (const Durvan::DateConversionError &)
    {
        return false;
    }
}

QString timeText(const THourMinuteRec &rec)
{
    return Durvan::TimeRecToText(rec);
}
} // namespace

namespace Durvan::FormulaCalendar
{
bool IsTimePair(const QString &left, const QString &right)
{
    return IsTimeOperandPair(left, right);
}

// Both sides are parsed as times. An operator other than plus, minus or times gives back the left
// time, written in the normal form of a time text.
QString ApplyTimeOperator(const QString &left, const QString &right, TOpratorType opr)
{
    const THourMinuteRec a = ParseTimeRec(left);
    const THourMinuteRec b = ParseTimeRec(right);
    switch (opr)
    {
    case TOpratorType::otPlus:
        return timeText(AddTimeRecs(a, b));
    case TOpratorType::otMinus:
        return timeText(SubtractTimeRecs(a, b));
    case TOpratorType::otMul:
        return timeText(MultiplyTimeRecs(a, b));
    default:
        return timeText(a);
    }
}

bool IsDatePair(const QString &left, const QString &right)
{
    return IsDateOperandPair(left, right);
}

QString ApplyDateOperator(const QString &left, const QString &right, TOpratorType opr)
{
    // Only the left side is read as a date here; the right side is a day count or a second date,
    // depending on the operator.
    const TSolarDateRec date = ParseDateRec(left);
    switch (opr)
    {
    case TOpratorType::otPlus:
        // Plus a number moves the date by that many days. Plus anything else leaves the date as it
        // was.
        return DateRecToText(IsNumberText(right) ? AddDaysToDateRec(date, StrToIntLoose(right, 0)) : date);
    case TOpratorType::otMinus:
        if (IsNumberText(right))
            return DateRecToText(SubtractDaysFromDateRec(date, StrToIntLoose(right, 0)));
        // Minus a second date gives the count of days between them as a plain number text, not as
        // a date.
        return QString::number(DateRecDaysBetween(date, ParseDateRec(right)));
    case TOpratorType::otMul:
        return DateRecToText(MultiplyDateRecs(date, ParseDateRec(right)));
    default:
        return DateRecToText(date);
    }
}

QString ToWords(const FormulaContext &context, const QString &text)
{
    // With no sheet host the words are Farsi.
    return NumberOrDateToWords(text,
                               WordsLanguage(context.host ? context.host->SheetLanguage() : TQVLanguageType::lnFarsi));
}

bool IsTime(const QString &text)
{
    return IsTimeText(text);
}

qint64 TimeToMinutes(const QString &text)
{
    return TimeRecToMinutes(ParseTimeRec(text));
}

QString TimeText(const QString &text)
{
    return timeText(ParseTimeRec(text));
}

int TimeHours(const QString &text)
{
    return ParseTimeRec(text).Hours;
}

int TimeMinutesPart(const QString &text)
{
    return ParseTimeRec(text).Minutes;
}

QString RoundTimeUp(const QString &text)
{
    THourMinuteRec rec = ParseTimeRec(text);
    // For example, 2:15 becomes 3:00 and 2:00 stays 2:00.
    if (rec.Minutes != 0)
    {
        ++rec.Hours;
        rec.Minutes = 0;
    }
    return timeText(rec);
}

QString RoundTimeDown(const QString &text)
{
    THourMinuteRec rec = ParseTimeRec(text);
    rec.Minutes = 0;
    return timeText(rec);
}

int CompareTimes(const QString &left, const QString &right)
{
    const THourMinuteRec a = ParseTimeRec(left);
    const THourMinuteRec b = ParseTimeRec(right);
    // A time that is neither earlier nor later than the other counts as equal and gives 0.
    if (TimeRecLess(a, b))
        return -1;
    return TimeRecGreater(a, b) ? 1 : 0;
}

QString GregorianToSolar(const QString &text)
{
    // An invalid text gives an empty result without any attempt at conversion.
    return isValidDate(text, true) ? GregorianToJalaliText(text) : QString();
}

QString SolarToGregorian(const QString &text)
{
    return isValidDate(text, false) ? JalaliToGregorianText(text, false) : QString();
}

QString SolarDaysBetween(const QString &a, const QString &b)
{
    // Both dates are checked before counting, so one bad date is enough for the error text.
    if (!isValidDate(a, false) || !isValidDate(b, false))
        return SOLAR_DATE_ERROR;
    return QString::number(DaysBetweenDateTexts(a, b, false));
}

QString GregorianDaysBetween(const QString &a, const QString &b)
{
    if (!isValidDate(a, true) || !isValidDate(b, true))
        return GREGORIAN_DATE_ERROR;
    return QString::number(DaysBetweenDateTexts(a, b, true));
}
} // namespace Durvan::FormulaCalendar
