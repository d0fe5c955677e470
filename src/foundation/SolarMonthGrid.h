#pragma once

#include <array>
#include <optional>

#include <QPoint>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/SolarCalendarPackage.h"
#include "foundation/SolarCalendarTypes.h"

namespace Durvan
{
// One cell of the 7 x 6 day grid: its day number (0 for an empty cell) and whether the day
// belongs to the month before or after the shown one.
struct SolarMonthCell
{
    int day = 0;
    bool otherMonth = false;

    bool operator==(const SolarMonthCell &) const = default;
};

// The days of one month laid out on the grid. Columns count from the week's first day
// (Saturday in a solar month, Sunday in a Gregorian one); the control decides on which side
// column 0 stands.
struct SolarMonthLayout
{
    static constexpr int COL_COUNT = 7;
    static constexpr int ROW_COUNT = 6;

    std::array<std::array<SolarMonthCell, ROW_COUNT>, COL_COUNT> cells{};
    // Column of day 1 in the first row.
    int firstCell = 0;
    // Cell of the month's last day.
    int lastCol = 0;
    int lastRow = 0;
    // Cell of the shown day; -1 when the shown day is no day of the month.
    int selectedCol = -1;
    int selectedRow = -1;
    bool otherMonthsShown = true;

    const SolarMonthCell &cell(int col, int row) const;
    // The cell of the month's own day, if the month has it.
    std::optional<QPoint> cellOfDay(int day) const;
};

// Lays out the month `month` of `year`; `day` marks the selected cell. Neighbouring days fill
// the cells before day 1 and after the last day unless showOtherMonths is false. An impossible
// month gives an empty grid.
SolarMonthLayout LayoutSolarMonth(TDateKind kind, int year, int month, int day, bool showOtherMonths);

// What a click on a cell means.
enum class SolarCellPick
{
    Refused,       // the weekday column is not enabled
    Nothing,       // an empty cell
    PreviousMonth, // a greyed day of the month before
    NextMonth,     // a greyed day of the month after
    ThisMonth
};
SolarCellPick ClassifySolarCell(const SolarMonthLayout &layout, int col, int row, TMonthCaptionSet enabledDays);

// The column whose days are drawn as holidays: Friday in a solar grid, Sunday in a Gregorian one.
int HolidayColumn(TDateKind kind);
// Position of the selected date's weekday, 0..6, in the week as the grid runs.
int GridColumnOfWeekday(TDateKind kind, int qtDayOfWeek);

// The calendar's colours, as one preset sets them.
struct SolarCalendarColors
{
    TColor bodyStart = 0xFFFFFF;
    TColor bodyStop = 0xFFFFFF;
    TColor todayLine = 0x000000;
    TColor selectBrush = 0xDCDCDC;
    TColor disableMonth = 0x808080;
    TColor vacationDay = 0x0000FF;
    TColor normalDay = 0x000000;
    // The year label's colour.
    TColor yearLabel = 0x000000;

    bool operator==(const SolarCalendarColors &) const = default;
    // The seven colours in the order the controls keep them: body start, body stop, today line,
    // select brush, other months, holidays, normal days.
    std::array<TColor, 7> roles() const
    {
        return {bodyStart, bodyStop, todayLine, selectBrush, disableMonth, vacationDay, normalDay};
    }
};
// Empty for csCustom, which keeps the colours as they are. The presets are light grounds; in
// the dark theme every preset gives the one dark set, so a calendar dropped from a dark window
// is dark whichever preset its field keeps.
std::optional<SolarCalendarColors> CalendarColorPreset(TColorStyle style, TQVTheme theme = TQVTheme::mtWhite);

// The colours of the calendar's own parts, which no preset names: its ground, the header with
// its buttons, the weekday names, the today link and the month label.
struct SolarCalendarChrome
{
    TColor ground = 0;
    TColor text = 0;
    TColor header = 0;
    TColor headerHover = 0;
    TColor buttonPen = 0;
    TColor yearArrow = 0;
    TColor monthArrow = 0;
    TColor disabled = 0;
    TColor weekDay = 0;
    TColor link = 0;
    TColor linkHover = 0;
    TColor linkAfter = 0;
};
SolarCalendarChrome CalendarChrome(TQVTheme theme);
} // namespace Durvan
