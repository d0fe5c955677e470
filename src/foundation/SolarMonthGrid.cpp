/*
 * Lays out a solar or Gregorian month on the 7 x 6 day grid, tells which month a clicked cell
 * belongs to, and picks the calendar's colours by preset and theme. LayoutSolarMonth puts day 1 in
 * the column GridColumnOfWeekday gives and fills on row by row; ClassifySolarCell reads that
 * layout's firstCell, lastCol and lastRow, so both must work on the same layout.
 */
#include "foundation/SolarMonthGrid.h"

#include <QColor>

#include "foundation/SolarCalendar.h"

namespace Durvan
{
namespace
{
constexpr TColor RED = 0x0000FF;
constexpr TColor BLUE = 0xFF0000;
constexpr TColor GREY = 0x808080;

// Hue, saturation and lightness on the 0..240 scale the colour dialogs use.
TColor fromHls240(int hue, int lightness, int saturation)
{
    // The arguments run hue, lightness, saturation while QColor takes hue, saturation, lightness:
    // (0, 90, 240) gives hue 0, saturation 1.0, lightness 0.375.
    return tcolorFromColor(QColor::fromHslF(float(hue) / 240.0f, float(saturation) / 240.0f,
                                            float(lightness) / 240.0f));
}

int monthLength(TDateKind kind, int year, int month)
{
    return kind == TDateKind::dkSolar ? solarMonthLength(year, month) : gregorianMonthLength(year, month);
}
} // namespace

const SolarMonthCell &SolarMonthLayout::cell(int col, int row) const
{
    return cells.at(std::size_t(col)).at(std::size_t(row));
}

std::optional<QPoint> SolarMonthLayout::cellOfDay(int day) const
{
    // Returns the first own-month cell with the day; greyed neighbour days are skipped, and day 0
    // or a day the month lacks gives nullopt.
    for (int row = 0; row < ROW_COUNT; ++row)
    {
        for (int col = 0; col < COL_COUNT; ++col)
        {
            const SolarMonthCell &c = cell(col, row);
            if (!c.otherMonth && c.day == day && day > 0)
                return QPoint(col, row);
        }
    }
    return std::nullopt;
}

int HolidayColumn(TDateKind kind)
{
    return kind == TDateKind::dkSolar ? 6 : 0;
}

// A solar Saturday (Qt 6) gives (6 + 1) % 7 = 0 and Friday (5) gives 6, the HolidayColumn; a
// Gregorian Sunday (7) gives 0, Monday (1) gives 1.
int GridColumnOfWeekday(TDateKind kind, int qtDayOfWeek)
{
    // Qt counts Monday 1 .. Sunday 7; the solar week starts on Saturday, the Gregorian on Sunday.
    return kind == TDateKind::dkSolar ? (qtDayOfWeek + 1) % 7 : qtDayOfWeek % 7;
}

SolarMonthLayout LayoutSolarMonth(TDateKind kind, int year, int month, int day, bool showOtherMonths)
{
    SolarMonthLayout layout;
    layout.otherMonthsShown = showOtherMonths;
    const int length = monthLength(kind, year, month);
    const CalendarDate first{year, month, 1};
    const int weekday = kind == TDateKind::dkSolar ? solarDayOfWeek(first) : gregorianDayOfWeek(first);
    // A zero length or weekday returns the default layout: all cells empty, selection at -1.
    if (length == 0 || weekday == 0)
        return layout;
    layout.firstCell = GridColumnOfWeekday(kind, weekday);
    int index = layout.firstCell;
    // With firstCell 3 and 31 days, day 31 lands at index 33, column 5 of row 4, which becomes
    // lastCol/lastRow; index ends on the first cell after the month.
    for (int d = 1; d <= length; ++d, ++index)
    {
        const int col = index % SolarMonthLayout::COL_COUNT;
        const int row = index / SolarMonthLayout::COL_COUNT;
        layout.cells[std::size_t(col)][std::size_t(row)] = {d, false};
        if (d == day)
        {
            layout.selectedCol = col;
            layout.selectedRow = row;
        }
        layout.lastCol = col;
        layout.lastRow = row;
    }
    if (!showOtherMonths)
        return layout;
    // The greyed days before day 1 end with the real last day of the month before, so a leap
    // Esfand or February shows its thirtieth or twenty-ninth day.
    const int prevYear = month == 1 ? year - 1 : year;
    const int prevMonth = month == 1 ? 12 : month - 1;
    int prevLength = monthLength(kind, prevYear, prevMonth);
    // When monthLength gives 0 for the month before, the common length of that month number stands
    // in.
    if (prevLength == 0)
        prevLength = TPublicUtils::CommonMonthLength(kind, TPublicUtils::Word(prevMonth));
    // Counts down leftwards from the column before day 1: with firstCell 3 and a 31-day month
    // before, columns 2, 1, 0 get 31, 30, 29.
    for (int col = layout.firstCell - 1, d = prevLength; col >= 0; --col, --d)
        layout.cells[std::size_t(col)][0] = {d, true};
    int next = 1;
    // Numbers the next month's days from 1 through cell 41; in the example above, indices 34..41
    // get days 1..8.
    for (; index < SolarMonthLayout::COL_COUNT * SolarMonthLayout::ROW_COUNT; ++index, ++next)
    {
        const int col = index % SolarMonthLayout::COL_COUNT;
        const int row = index / SolarMonthLayout::COL_COUNT;
        layout.cells[std::size_t(col)][std::size_t(row)] = {next, true};
    }
    return layout;
}

SolarCellPick ClassifySolarCell(const SolarMonthLayout &layout, int col, int row, TMonthCaptionSet enabledDays)
{
    // The range check keeps the shift within the seven column flags; a disabled column refuses
    // even its empty cells.
    if (col < 0 || col >= SolarMonthLayout::COL_COUNT || row < 0 || row >= SolarMonthLayout::ROW_COUNT)
        return SolarCellPick::Nothing;
    if (!enabledDays.testFlag(TMonthCaption(1 << col)))
        return SolarCellPick::Refused;
    if (layout.cell(col, row).day == 0)
        return SolarCellPick::Nothing;
    // Row-0 cells left of day 1 can only be previous-month days; cells after lastCol in the last
    // row, or in any later row, belong to the next month.
    if (row == 0 && col < layout.firstCell)
        return SolarCellPick::PreviousMonth;
    if ((row == layout.lastRow && col > layout.lastCol) || row > layout.lastRow)
        return SolarCellPick::NextMonth;
    return SolarCellPick::ThisMonth;
}

std::optional<SolarCalendarColors> CalendarColorPreset(TColorStyle style, TQVTheme theme)
{
    if (style == TColorStyle::csCustom)
        return std::nullopt;
    // Checked before the style, so every style but csCustom, even one missing from the table
    // below, gets this set.
    if (theme == TQVTheme::mtDark)
    {
        // The theme's panel ground with its text, a selection a step lighter than the ground,
        // and a red light enough to read on it.
        SolarCalendarColors colors;
        colors.bodyStart = ThemeColorOf(trPanel, theme);
        colors.bodyStop = ThemeColorOf(trPanel, theme);
        colors.todayLine = ThemeColorOf(trText, theme);
        colors.selectBrush = ThemeColorOf(trSplitter, theme);
        colors.disableMonth = ThemeColorOf(trSecondaryText, theme);
        colors.vacationDay = 0x7070FF;
        colors.normalDay = ThemeColorOf(trText, theme);
        colors.yearLabel = ThemeColorOf(trText, theme);
        return colors;
    }
    struct Preset
    {
        TColorStyle style;
        TColor bodyStop, todayLine, selectBrush, vacationDay;
    };
    // A style with no row here gives nullopt; the rows share the white body start, black normal
    // days and grey other months set below.
    static const Preset PRESETS[] = {
        {TColorStyle::csPinkPink, 0xC1C1FF, clBlack, 0x9B9BFF, RED},
        {TColorStyle::csBlueBlue, 0xFFE8B7, fromHls240(0, 90, 240), fromHls240(140, 200, 140), BLUE},
        {TColorStyle::csWhiteGray, clWhite, clBlack, 0xDCDCDC, RED},
        {TColorStyle::csWhiteOrange, clWhite, clBlack, 0xBBD1FF, RED},
        {TColorStyle::csWhiteRed, clWhite, clBlack, 0xB9B9FF, RED},
        {TColorStyle::csWhiteWhite, clWhite, clBlack, 0xDCDCDC, RED},
        {TColorStyle::csWhiteBlack, clWhite, clBlack, 0xBBD1FF, RED},
    };
    for (const Preset &preset : PRESETS)
    {
        if (preset.style != style)
            continue;
        SolarCalendarColors colors;
        colors.disableMonth = GREY;
        colors.normalDay = clBlack;
        colors.bodyStart = clWhite;
        colors.bodyStop = preset.bodyStop;
        colors.todayLine = preset.todayLine;
        colors.selectBrush = preset.selectBrush;
        colors.vacationDay = preset.vacationDay;
        colors.yearLabel = style == TColorStyle::csWhiteBlack ? 0xFFFFF0 : clBlack;
        return colors;
    }
    return std::nullopt;
}

SolarCalendarChrome CalendarChrome(TQVTheme theme)
{
    if (theme == TQVTheme::mtDark)
        return {.ground = ThemeColorOf(trPanel, theme),
                .text = ThemeColorOf(trText, theme),
                .header = ThemeColorOf(trSelectedItem, theme),
                .headerHover = ThemeColorOf(trSplitter, theme),
                .buttonPen = ThemeColorOf(trText, theme),
                .yearArrow = ThemeColorOf(trText, theme),
                .monthArrow = 0xF4C47C,
                .disabled = 0x666666,
                .weekDay = 0x70C870,
                .link = 0xF4C47C,
                .linkHover = 0xFFE0B0,
                .linkAfter = 0xF0A0B4};
    return {.ground = clWhite,
            .text = clBlack,
            .header = 0xE6E6E6,
            .headerHover = 0xD2D2D2,
            .buttonPen = clBlack,
            .yearArrow = clBlack,
            .monthArrow = BLUE,
            .disabled = GREY,
            .weekDay = 0x008000,
            .link = 0x800000,
            .linkHover = BLUE,
            .linkAfter = 0x4B4B4B};
}
} // namespace Durvan
