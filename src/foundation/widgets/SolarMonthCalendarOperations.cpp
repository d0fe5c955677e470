// The month calendar's date operations: each works on the selected date through the calendar
// library, and the moving ones show their result.
#include "foundation/widgets/SolarMonthCalendar.h"

#include "foundation/SolarDatePickerRules.h"

// Calls op(OutDate, kind, count); a DateConversionError becomes an empty string, which show()
// treats as no move. For example, LIncMonth(2) calls TPublicUtils::IncMonth(FOutDate, FDateKind,
// 2).
QString TCustomSolarCalendar::moved(QString (*op)(const QString &, TDateKind, qint32), int count) const
{
    try
    {
        return op(FOutDate, FDateKind, count);
    }
    catch (const Durvan::DateConversionError &)
    {
        return {};
    }
}

// An empty result means the move failed, so the display is left alone; either way the caller gets
// OutDate as it stands after this call.
QString TCustomSolarCalendar::show(const QString &date)
{
    if (!date.isEmpty())
        setInDate(date);
    return FOutDate;
}

// Each of these six shows its matching L result; if that fails, the old OutDate comes back
// unchanged.
QString TCustomSolarCalendar::IncYear(int count)
{
    return show(LIncYear(count));
}
QString TCustomSolarCalendar::IncMonth(int count)
{
    return show(LIncMonth(count));
}
QString TCustomSolarCalendar::IncDay(int count)
{
    return show(LIncDay(count));
}
QString TCustomSolarCalendar::DecYear(int count)
{
    return show(LDecYear(count));
}
QString TCustomSolarCalendar::DecMonth(int count)
{
    return show(LDecMonth(count));
}
QString TCustomSolarCalendar::DecDay(int count)
{
    return show(LDecDay(count));
}
// The L functions pass only the library function to moved(); the argument order (date, kind,
// count) is fixed by the pointer type.
QString TCustomSolarCalendar::LIncYear(int count) const
{
    return moved(&TPublicUtils::IncYear, count);
}
QString TCustomSolarCalendar::LIncMonth(int count) const
{
    return moved(&TPublicUtils::IncMonth, count);
}
QString TCustomSolarCalendar::LIncDay(int count) const
{
    return moved(&TPublicUtils::IncDay, count);
}
QString TCustomSolarCalendar::LDecYear(int count) const
{
    return moved(&TPublicUtils::DecYear, count);
}
QString TCustomSolarCalendar::LDecMonth(int count) const
{
    return moved(&TPublicUtils::DecMonth, count);
}
QString TCustomSolarCalendar::LDecDay(int count) const
{
    return moved(&TPublicUtils::DecDay, count);
}

// The Goto calls take (date, value, kind), which is a different order from the move functions. On
// an error they return OutDate as it was, without calling show().
QString TCustomSolarCalendar::GotoYear(int value)
{
    try
    {
        return show(TPublicUtils::GotoYear(FOutDate, value, FDateKind));
    }
    catch (const Durvan::DateConversionError &)
    {
        return FOutDate;
    }
}

QString TCustomSolarCalendar::GotoMonth(int value)
{
    try
    {
        // The month is narrowed to quint8, so only 0 to 255 pass through unchanged; 257, for
        // example, arrives as 1.
        return show(TPublicUtils::GotoMonth(FOutDate, quint8(value), FDateKind));
    }
    catch (const Durvan::DateConversionError &)
    {
        return FOutDate;
    }
}

QString TCustomSolarCalendar::GotoDay(int value)
{
    try
    {
        // The day is narrowed to quint8 in the same way as the month.
        return show(TPublicUtils::GotoDay(FOutDate, quint8(value), FDateKind));
    }
    catch (const Durvan::DateConversionError &)
    {
        return FOutDate;
    }
}

// There is no handler here, so any DateConversionError these conversions raise reaches the caller.
QString TCustomSolarCalendar::ConvertDate() const
{
    return TPublicUtils::ConvertDate(FOutDate, FDateKind);
}
int TCustomSolarCalendar::ConvertYear() const
{
    return TPublicUtils::ConvertYear(FOutDate, FDateKind);
}
int TCustomSolarCalendar::ConvertMonth() const
{
    return TPublicUtils::ConvertMonth(FOutDate, FDateKind);
}
// These two take the date text only, without its kind.
QString TCustomSolarCalendar::GetRawDate() const
{
    return TPublicUtils::IntGetRawDate(FOutDate);
}
QString TCustomSolarCalendar::GetDateWithDiv(const QString &divider) const
{
    return TPublicUtils::IntGetDateWithDiv(FOutDate, divider);
}
int TCustomSolarCalendar::DayOfWeek() const
{
    return TPublicUtils::IntDayOfWeek(FOutDate, FDateKind);
}
int TCustomSolarCalendar::DayOfWeek(const QString &date, TDateKind kind) const
{
    return TPublicUtils::IntDayOfWeek(date, kind);
}
// All three count from OutDate in the calendar of the current kind.
int TCustomSolarCalendar::GetWeekRemainDays() const
{
    return TPublicUtils::IntGetWeekRemainDays(FOutDate, FDateKind);
}
int TCustomSolarCalendar::GetMonthRemainDay() const
{
    return TPublicUtils::IntGetMonthRemainDay(FOutDate, FDateKind);
}
int TCustomSolarCalendar::GetYearRemainDays() const
{
    return TPublicUtils::IntGetYearRemainDays(FOutDate, FDateKind);
}
int TCustomSolarCalendar::WeekOfTheYear() const
{
    return TPublicUtils::GetWeekOfTheYear(FOutDate, FDateKind);
}

int TCustomSolarCalendar::DaysBetween(const QString &now, const QString &then) const
{
    // Passes the selected date and its kind along with the two texts.
    return Durvan::DaysBetweenTexts(now, then, FOutDate, FDateKind);
}

QString TCustomSolarCalendar::YearScript(int year, TFormat format) const
{
    // Only the year on view and the two arguments are used; OutDate plays no part.
    return Durvan::YearScriptOf(FCurrYear, year, format);
}

QString TCustomSolarCalendar::MonthScript(int month) const
{
    return Durvan::MonthScriptOf(FCurrMonth, month);
}

QString TCustomSolarCalendar::DayScript(int day) const
{
    return Durvan::DayScriptOf(FCurrDay, day);
}

QString TCustomSolarCalendar::YMDScript(TMonthType monthType, const QString &divider) const
{
    // The kind and all three parts on view decide the text, along with the month type and the
    // divider.
    return Durvan::YMDScriptOf(FDateKind, FCurrYear, FCurrMonth, FCurrDay, monthType, divider);
}
