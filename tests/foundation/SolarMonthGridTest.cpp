#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include <QStringList>

#include "foundation/SolarMonthGrid.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr TDateKind SOLAR = TDateKind::dkSolar;
constexpr TDateKind GREGORIAN = TDateKind::dkGregorian;

// The grid as rows of numbers, column 0 first; greyed days in brackets.
QStringList rowsOf(const SolarMonthLayout &layout)
{
    QStringList rows;
    for (int row = 0; row < SolarMonthLayout::ROW_COUNT; ++row)
    {
        QStringList cells;
        for (int col = 0; col < SolarMonthLayout::COL_COUNT; ++col)
        {
            const SolarMonthCell &c = layout.cell(col, row);
            cells << (c.day == 0     ? QStringLiteral("-")
                      : c.otherMonth ? QStringLiteral("[%1]").arg(c.day)
                                     : QString::number(c.day));
        }
        rows << cells.join(u' ');
    }
    return rows;
}
} // namespace

TEST(SolarMonthGrid, SolarMonthStartsInItsWeekdayColumnAfterTheLastDaysOfEsfand)
{
    // 1403/01/01 was a Wednesday: the fifth column of a week that begins on Saturday.
    const SolarMonthLayout layout = LayoutSolarMonth(SOLAR, 1403, 1, 15, true);
    EXPECT_EQ(layout.firstCell, 4);
    const QStringList expected = {
        u"[26] [27] [28] [29] 1 2 3"_s, u"4 5 6 7 8 9 10"_s,       u"11 12 13 14 15 16 17"_s,
        u"18 19 20 21 22 23 24"_s,      u"25 26 27 28 29 30 31"_s, u"[1] [2] [3] [4] [5] [6] [7]"_s,
    };
    EXPECT_EQ(rowsOf(layout), expected);
    EXPECT_EQ(layout.lastCol, 6);
    EXPECT_EQ(layout.lastRow, 4);
    EXPECT_EQ(layout.selectedCol, 4);
    EXPECT_EQ(layout.selectedRow, 2);
}

TEST(SolarMonthGrid, GregorianFebruaryFromSundayFillsFourRowsThenMarch)
{
    // 1 February 2015 was a Sunday, and 2015 no leap year.
    const SolarMonthLayout layout = LayoutSolarMonth(GREGORIAN, 2015, 2, 1, true);
    EXPECT_EQ(layout.firstCell, 0);
    const QStringList rows = rowsOf(layout);
    EXPECT_EQ(rows.at(0), u"1 2 3 4 5 6 7"_s);
    EXPECT_EQ(rows.at(3), u"22 23 24 25 26 27 28"_s);
    EXPECT_EQ(rows.at(4), u"[1] [2] [3] [4] [5] [6] [7]"_s);
    EXPECT_EQ(rows.at(5), u"[8] [9] [10] [11] [12] [13] [14]"_s);
    EXPECT_EQ(layout.lastCol, 6);
    EXPECT_EQ(layout.lastRow, 3);
}

TEST(SolarMonthGrid, GreyedDaysBeforeALeapMonthEndWithItsRealLastDay)
{
    // Esfand 1399 had 30 days and 1400/01/01 was a Sunday (column 1); March 2024 follows a
    // February of 29 days and began on a Friday (column 5).
    EXPECT_EQ(rowsOf(LayoutSolarMonth(SOLAR, 1400, 1, 1, true)).at(0), u"[30] 1 2 3 4 5 6"_s);
    EXPECT_EQ(rowsOf(LayoutSolarMonth(GREGORIAN, 2024, 3, 1, true)).at(0), u"[25] [26] [27] [28] [29] 1 2"_s);
}

TEST(SolarMonthGrid, WithoutOtherMonthsTheNeighbouringCellsStayEmpty)
{
    const SolarMonthLayout layout = LayoutSolarMonth(SOLAR, 1403, 1, 1, false);
    EXPECT_EQ(rowsOf(layout).at(0), u"- - - - 1 2 3"_s);
    EXPECT_EQ(rowsOf(layout).at(5), u"- - - - - - -"_s);
    EXPECT_EQ(ClassifySolarCell(layout, 0, 0, ALL_WEEK_DAYS), SolarCellPick::Nothing);
    EXPECT_EQ(ClassifySolarCell(layout, 0, 5, ALL_WEEK_DAYS), SolarCellPick::Nothing);
}

TEST(SolarMonthGrid, ImpossibleShownDaySelectsNoCellAndImpossibleMonthIsEmpty)
{
    // Day 31 of a 30-day month, as a month step can leave it.
    const SolarMonthLayout layout = LayoutSolarMonth(SOLAR, 1402, 7, 31, true);
    EXPECT_EQ(layout.selectedCol, -1);
    EXPECT_EQ(layout.cellOfDay(30).has_value(), true);
    EXPECT_FALSE(layout.cellOfDay(31).has_value());
    EXPECT_EQ(rowsOf(LayoutSolarMonth(SOLAR, 1402, 13, 1, true)).at(0), u"- - - - - - -"_s);
}

TEST(SolarMonthGrid, ClickedCellsAreClassifiedByPositionAndEnabledDays)
{
    const SolarMonthLayout layout = LayoutSolarMonth(SOLAR, 1403, 1, 1, true);
    struct Case
    {
        int col, row;
        TMonthCaptionSet enabled;
        SolarCellPick expected;
    };
    const TMonthCaptionSet noFriday = ALL_WEEK_DAYS & ~TMonthCaptionSet(TMonthCaption::mcFriday);
    const Case cases[] = {
        {3, 0, ALL_WEEK_DAYS, SolarCellPick::PreviousMonth},
        {4, 0, ALL_WEEK_DAYS, SolarCellPick::ThisMonth},
        {6, 4, ALL_WEEK_DAYS, SolarCellPick::ThisMonth},
        {0, 5, ALL_WEEK_DAYS, SolarCellPick::NextMonth},
        {6, 2, noFriday, SolarCellPick::Refused},
        {5, 2, noFriday, SolarCellPick::ThisMonth},
        {0, 0, TMonthCaptionSet(TMonthCaption::mcSunday), SolarCellPick::Refused},
        {7, 0, ALL_WEEK_DAYS, SolarCellPick::Nothing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifySolarCell(layout, c.col, c.row, c.enabled), c.expected) << c.col << "," << c.row;

    // 1403/02 begins on a Saturday and ends on a Monday (column 2) of row 4: the rest of that
    // row belongs to the month after.
    const SolarMonthLayout second = LayoutSolarMonth(SOLAR, 1403, 2, 1, true);
    ASSERT_EQ(std::pair(second.lastCol, second.lastRow), std::pair(2, 4));
    EXPECT_EQ(ClassifySolarCell(second, 2, 4, ALL_WEEK_DAYS), SolarCellPick::ThisMonth);
    EXPECT_EQ(ClassifySolarCell(second, 3, 4, ALL_WEEK_DAYS), SolarCellPick::NextMonth);
    EXPECT_EQ(ClassifySolarCell(second, 6, 3, ALL_WEEK_DAYS), SolarCellPick::ThisMonth);
}

TEST(SolarMonthGrid, ColourPresetsShareTheirCommonColours)
{
    for (const TColorStyle style :
         {TColorStyle::csPinkPink, TColorStyle::csBlueBlue, TColorStyle::csWhiteGray, TColorStyle::csWhiteOrange,
          TColorStyle::csWhiteRed, TColorStyle::csWhiteWhite, TColorStyle::csWhiteBlack})
    {
        const auto colors = CalendarColorPreset(style);
        ASSERT_TRUE(colors);
        EXPECT_EQ(colors->disableMonth, 0x808080);
        EXPECT_EQ(colors->normalDay, clBlack);
        EXPECT_EQ(colors->bodyStart, clWhite);
    }
    EXPECT_FALSE(CalendarColorPreset(TColorStyle::csCustom));
    EXPECT_EQ(CalendarColorPreset(TColorStyle::csPinkPink)->selectBrush, 0x9B9BFF);
    EXPECT_EQ(CalendarColorPreset(TColorStyle::csBlueBlue)->vacationDay, 0xFF0000);
    // Hue 0, lightness 90 and saturation 240 of 240: a dark red.
    EXPECT_EQ(CalendarColorPreset(TColorStyle::csBlueBlue)->todayLine, makeTColor(191, 0, 0));
    EXPECT_EQ(CalendarColorPreset(TColorStyle::csWhiteBlack)->yearLabel, 0xFFFFF0);
    EXPECT_EQ(CalendarColorPreset(TColorStyle::csWhiteGray)->yearLabel, clBlack);
}

// The contrast ratio of two colours as the web's accessibility guidelines measure it.
double Contrast(TColor one, TColor other)
{
    const auto luminance = [](TColor colour) {
        const auto channel = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(redOf(colour)) + 0.7152 * channel(greenOf(colour)) + 0.0722 * channel(blueOf(colour));
    };
    const double a = luminance(one) + 0.05;
    const double b = luminance(other) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

// A calendar dropped in either theme: its days, names and links read on the grounds they stand on
// (the light presets' pure red, and greyed days of other months, a little less).
TEST(SolarMonthGrid, CalendarColoursReadInBothThemes)
{
    for (const TQVTheme theme : {TQVTheme::mtWhite, TQVTheme::mtDark})
    {
        for (const TColorStyle style : {TColorStyle::csWhiteGray, TColorStyle::csWhiteOrange})
        {
            SCOPED_TRACE(theme == TQVTheme::mtDark ? "dark" : "light");
            const auto colors = CalendarColorPreset(style, theme);
            ASSERT_TRUE(colors);
            const SolarCalendarChrome chrome = CalendarChrome(theme);
            EXPECT_GE(Contrast(colors->normalDay, colors->bodyStart), 4.5);
            EXPECT_GE(Contrast(colors->normalDay, colors->selectBrush), 4.5);
            EXPECT_GE(Contrast(colors->vacationDay, colors->bodyStart), 3.5);
            EXPECT_GE(Contrast(colors->disableMonth, colors->bodyStart), 2.5);
            EXPECT_GE(Contrast(colors->yearLabel, chrome.header), 4.5);
            EXPECT_GE(Contrast(chrome.weekDay, chrome.ground), 4.0);
            EXPECT_GE(Contrast(chrome.link, chrome.ground), 4.5);
            EXPECT_GE(Contrast(chrome.monthArrow, chrome.header), 3.0);
        }
    }
    // The dark theme's calendar stands on the theme's dark panel, not on a light ground.
    EXPECT_EQ(CalendarColorPreset(TColorStyle::csWhiteGray, TQVTheme::mtDark)->bodyStart,
              ThemeColorOf(trPanel, TQVTheme::mtDark));
    EXPECT_EQ(CalendarChrome(TQVTheme::mtDark).ground, ThemeColorOf(trPanel, TQVTheme::mtDark));
}
