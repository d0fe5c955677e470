#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "foundation/ColorUtils.h"
#include "foundation/SolarCalendar.h"

namespace SolarCalendarPackage
{
Q_NAMESPACE
// The calendar of a date, a date text or a control.
enum class TDateKind : quint8
{
    dkSolar,
    dkGregorian
};
Q_ENUM_NS(TDateKind)
} // namespace SolarCalendarPackage

using SolarCalendarPackage::TDateKind;

// The calendar controls' date library: class functions only, no state. Year, month and day travel
// as 16-bit values, and arithmetic on them wraps at 16 bits, as the stored forms expect.
// Solar texts are "Y/MM/DD" with "/" always; Gregorian texts "YYYY/MM/DD".
// An invalid date never passes as a date of the other calendar: the text functions then give
// the empty text (or false), and the functions that cannot answer so throw
// Durvan::DateConversionError.
class TPublicUtils
{
public:
    using Word = quint16;

    TPublicUtils() = delete;

    // Conversion.
    static bool SolarToGregorian(Word &Year, Word &Month, Word &Day);
    static bool GregorianToSolar(Word &Year, Word &Month, Word &Day);
    static QString SolarToGregorian(const QString &ASolarDate);
    static QString GregorianToSolar(const QString &AMiladiDate);
    static QString GregorianToSolar(const QDate &ADate);
    static QString MiladiDate(const QDate &ADate);
    static QString MiladiFormat();
    static QString FillDate(TDateKind ADateKind);
    static QString ConvertDate(const QString &ADate, TDateKind DateKind);
    static qint32 ConvertYear(const QString &ADate, TDateKind DateKind);
    static qint32 ConvertMonth(const QString &ADate, TDateKind DateKind);

    // Validation and day numbers.
    static bool IsLeapYear(TDateKind DateKind, Word Year);
    static Word DaysOfMonth(TDateKind DateKind, Word Year, Word Month);
    static bool IsDateValid(TDateKind DateKind, Word Year, Word Month, Word Day);
    static bool IsDateValid(TDateKind DateKind, const QString &ADate);
    static Word DaysToDate(TDateKind DateKind, Word Year, Word Month, Word Day);
    static bool DateOfDay(TDateKind DateKind, Word Days, Word Year, Word &Month, Word &Day);
    // Throws DateConversionError for a text that is not digits.
    static bool MonthValidityCheck(const QString &Month);

    // Splitting and joining texts.
    static void SeparateYMD(const QString &ADate, Word &Year, Word &Month, Word &Day, TDateKind ADateKind);
    static void ResetYMD(const QString &Date, Word &Year, Word &Month, Word &Day, TDateKind ADateKind);
    // Throws DateConversionError for a Gregorian text that cannot be read as a date.
    static void SeparateParts(const QString &ADate, QString &YPart, QString &MPart, QString &DPart,
                              TDateKind ADateKind);
    // Throws DateConversionError when Gregorian parts do not form a date.
    static QString ConcatenateDate(Word AYear, Word AMonth, Word ADay, TDateKind ADateKind);
    static qint32 YearPartOf(const QString &ADate, TDateKind DateKind);
    static qint32 MonthPartOf(const QString &ADate, TDateKind DateKind);
    static qint32 DayPartOf(const QString &ADate, TDateKind DateKind);
    static QString IntGetRawDate(const QString &Date);
    static QString IntGetDateWithDiv(const QString &Date, const QString &Divider);
    static qint32 CountsSeparator(const QString &MainString);
    static bool CheckPrevChar(const QString &MainString, qint32 Index, const QString &Char);

    // Arithmetic. Each splits the date in its calendar and joins the result in the same one.
    static QString IncYear(const QString &ADate, TDateKind DateKind, qint32 ANumberOfYear);
    static QString DecYear(const QString &ADate, TDateKind DateKind, qint32 ANumberOfYear);
    static QString IncMonth(const QString &ADate, TDateKind DateKind, qint32 ANumberOfMonth);
    static QString DecMonth(const QString &ADate, TDateKind DateKind, qint32 ANumberOfMonth);
    // Throw DateConversionError for a Gregorian text that is no date.
    static QString IncDay(const QString &ADate, TDateKind DateKind, qint32 ANumberOfDay);
    static QString DecDay(const QString &ADate, TDateKind DateKind, qint32 ANumberOfDay);
    static QString GotoYear(const QString &ADate, qint32 AYear, TDateKind DateKind);
    static QString GotoMonth(const QString &ADate, quint8 AMonth, TDateKind DateKind);
    static QString GotoDay(const QString &ADate, quint8 ADay, TDateKind DateKind);
    // Throws DateConversionError when either date is not a date of its calendar.
    static qint32 DaysBetween(const QString &ANow, const QString &AThen, TDateKind DateKind);

    // Weekday, week and remaining days; 0 for an invalid date where a weekday is asked.
    static qint32 IntDayOfWeek(const QString &Date, TDateKind DateKind);
    static qint32 IntGetWeekRemainDays(const QString &Date, TDateKind DateKind);
    static Word GetWeekOfTheYear(const QString &ADate, TDateKind DateKind);
    static qint32 IntGetMonthRemainDay(const QString &Date, TDateKind DateKind);
    static qint32 IntGetYearRemainDays(const QString &Date, TDateKind DateKind);

    // Words and colours.
    static QString ConvertToPersianAlpha(quint32 Number);
    static QString FullDigitConvert(const QString &Alpha);
    static void ChangeColor(TColor &Color1, TColor &Color2);

    // The constant name tables the controls show; index 0..6 for weekdays (solar from Friday,
    // Gregorian from Sunday), 1..12 for months.
    static QString CalendarSwitchLetter(TDateKind DateKind);
    static QString WeekDayName(TDateKind DateKind, int Index);
    static QString ShortWeekDayName(TDateKind DateKind, int Index);
    static QString MonthName(TDateKind DateKind, int Month);
    static QString ShortMonthName(TDateKind DateKind, int Month);
    // The month that gains a day in a leap year.
    static Word LeapMonth(TDateKind DateKind);
    // The month's length in a common year.
    static Word CommonMonthLength(TDateKind DateKind, Word Month);
};

namespace Durvan
{
// The calendar a true/false text names ("MiladiDate" as invoices keep it): true is Gregorian.
TDateKind DateKindOf(bool gregorian);

// The date text written in the other calendar, when it is a date of `from` whose year lies on
// that calendar's side of 1800 (the side the date records tell the two calendars apart by); any
// other text, an empty one too, comes back as it is. Written this way, a solar text is never
// read as Gregorian nor the reverse: 1405/09/25 taken for a Gregorian day would become 784/07/03.
QString DateInOtherCalendar(const QString &text, TDateKind from);
} // namespace Durvan
