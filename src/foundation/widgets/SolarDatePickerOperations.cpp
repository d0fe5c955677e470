// The date field's date operations: each works on the text in the field's calendar; the moving
// ones replace a non-blank text with their result.
#include "foundation/widgets/SolarDatePicker.h"

#include "foundation/SolarDatePickerRules.h"
#include "foundation/widgets/SolarMonthCalendar.h"

// Replaces the text only when the field is not blank and the operation returned something, then
// returns the field's text either way. A blank field stays blank and returns blank, and an empty
// result leaves the old date in place.
QString TSolarDatePicker::changed(const QString &date)
{
    if (!text().trimmed().isEmpty() && !date.isEmpty())
        setText(date);
    return text();
}

namespace
{
// Turns a DateConversionError into an empty string, which changed() then treats as no change. Any
// other exception still propagates to the caller.
template <typename Op>
QString safely(Op op)
{
    try
    {
        return op();
    }
    catch (const Durvan::DateConversionError &)
    {
        return {};
    }
}
} // namespace

// Each moving operation works on the current text in the field's own calendar and passes its
// result to changed().
QString TSolarDatePicker::IncYear(int count)
{
    return changed(safely([&] { return TPublicUtils::IncYear(text(), FDateKind, count); }));
}
QString TSolarDatePicker::IncMonth(int count)
{
    return changed(safely([&] { return TPublicUtils::IncMonth(text(), FDateKind, count); }));
}
QString TSolarDatePicker::IncDay(int count)
{
    return changed(safely([&] { return TPublicUtils::IncDay(text(), FDateKind, count); }));
}
QString TSolarDatePicker::DecYear(int count)
{
    return changed(safely([&] { return TPublicUtils::DecYear(text(), FDateKind, count); }));
}
QString TSolarDatePicker::DecMonth(int count)
{
    return changed(safely([&] { return TPublicUtils::DecMonth(text(), FDateKind, count); }));
}
QString TSolarDatePicker::DecDay(int count)
{
    return changed(safely([&] { return TPublicUtils::DecDay(text(), FDateKind, count); }));
}
QString TSolarDatePicker::GotoYear(int value)
{
    return changed(safely([&] { return TPublicUtils::GotoYear(text(), value, FDateKind); }));
}
QString TSolarDatePicker::GotoMonth(int value)
{
    // The cast to quint8 wraps values above 255, so 257 arrives as 1. GotoDay does the same.
    return changed(safely([&] { return TPublicUtils::GotoMonth(text(), quint8(value), FDateKind); }));
}
QString TSolarDatePicker::GotoDay(int value)
{
    return changed(safely([&] { return TPublicUtils::GotoDay(text(), quint8(value), FDateKind); }));
}

// A blank text gives an empty result without calling the converter. The queries below pass the
// text through as it is, even when blank.
QString TSolarDatePicker::ConvertDate() const
{
    return text().trimmed().isEmpty() ? QString() : TPublicUtils::ConvertDate(text(), FDateKind);
}
int TSolarDatePicker::ConvertYear() const
{
    return TPublicUtils::ConvertYear(text(), FDateKind);
}
int TSolarDatePicker::ConvertMonth() const
{
    return TPublicUtils::ConvertMonth(text(), FDateKind);
}
QString TSolarDatePicker::GetRawDate() const
{
    return TPublicUtils::IntGetRawDate(text());
}
QString TSolarDatePicker::GetDateWithDiv(const QString &divider) const
{
    return TPublicUtils::IntGetDateWithDiv(text(), divider);
}
int TSolarDatePicker::DayOfWeek() const
{
    return TPublicUtils::IntDayOfWeek(text(), FDateKind);
}
int TSolarDatePicker::GetWeekRemainDays() const
{
    return TPublicUtils::IntGetWeekRemainDays(text(), FDateKind);
}
int TSolarDatePicker::GetMonthRemainDay() const
{
    return TPublicUtils::IntGetMonthRemainDay(text(), FDateKind);
}
int TSolarDatePicker::GetYearRemainDays() const
{
    return TPublicUtils::IntGetYearRemainDays(text(), FDateKind);
}
int TSolarDatePicker::WeekOfTheYear() const
{
    return TPublicUtils::GetWeekOfTheYear(text(), FDateKind);
}

int TSolarDatePicker::DaysBetween(const QString &now, const QString &then) const
{
    return Durvan::DaysBetweenTexts(now, then, text(), FDateKind);
}

QString TSolarDatePicker::YearScript(int year, TFormat format) const
{
    // Reads the cached FCurrYear rather than parsing the text. MonthScript and DayScript read
    // FCurrMonth and FCurrDay the same way.
    return Durvan::YearScriptOf(FCurrYear, year, format);
}

QString TSolarDatePicker::MonthScript(int month) const
{
    return Durvan::MonthScriptOf(FCurrMonth, month);
}

QString TSolarDatePicker::DayScript(int day) const
{
    return Durvan::DayScriptOf(FCurrDay, day);
}

QString TSolarDatePicker::YMDScript(TMonthType monthType, const QString &divider) const
{
    // Only the validity check reads the text. The script itself is built from the cached parts.
    if (!TPublicUtils::IsDateValid(FDateKind, text().trimmed()))
        return {};
    return Durvan::YMDScriptOf(FDateKind, FCurrYear, FCurrMonth, FCurrDay, monthType, divider);
}
