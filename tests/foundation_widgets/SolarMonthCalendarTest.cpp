/*
 * Drives the solar and Gregorian month calendars through real mouse clicks and key presses on
 * their grid, then checks the selected date, the cell layout and the emitted signals. The two
 * helpers send every event to grid(), and clickCell uses cellRect() to find where to click. Each
 * test sets a known date with setInDate before acting, because a new calendar starts on today's
 * date and the results would otherwise change from day to day. Dates are compared as
 * year/month/day strings in the calendar's current kind.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "foundation/CalendarControlTexts.h"
#include "foundation/widgets/SolarCalendarParts.h"
#include "foundation/widgets/SolarMonthCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Short names for the two date kinds the calendar switches between.
constexpr TDateKind SOLAR = TDateKind::dkSolar;
constexpr TDateKind GREGORIAN = TDateKind::dkGregorian;

// Clicks the centre of the cell's rectangle so the click lands inside that cell rather than on a
// border it shares with a neighbour.
void clickCell(TCustomSolarCalendar &calendar, int col, int row)
{
    QTest::mouseClick(calendar.grid(), Qt::LeftButton, {}, calendar.cellRect(col, row).center());
}

void press(TCustomSolarCalendar &calendar, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(calendar.grid(), key, modifiers);
}
} // namespace

TEST(TCustomSolarCalendar, StartsOnTodayWithAFixedSize)
{
    TCustomSolarCalendar calendar;
    // The size is fixed: the 400x400 resize below is refused and 219x172 remains.
    EXPECT_EQ(calendar.size(), QSize(219, 172));
    calendar.resize(400, 400);
    EXPECT_EQ(calendar.size(), QSize(219, 172));
    EXPECT_EQ(calendar.OutDate(), calendar.Today());
    EXPECT_EQ(calendar.SolarDate(), calendar.Today());
    // MiladiDate gives today's Gregorian date even while the calendar shows solar dates.
    EXPECT_EQ(calendar.MiladiDate(), TPublicUtils::FillDate(GREGORIAN));
    EXPECT_EQ(calendar.About(), u"Quarvelton"_s);
    // setAbout has no effect here; the fixed text stays.
    calendar.setAbout(u"other"_s);
    EXPECT_EQ(calendar.About(), u"Quarvelton"_s);
}

TEST(TCustomSolarCalendar, SolarColumnsRunFromTheRightAndGregorianFromTheLeft)
{
    TCustomSolarCalendar calendar;
    calendar.setInDate(u"1403/01/15"_s);
    // firstCell is the column of day 1 in row 0, so columns 0 to 3 before it hold lead-in cells
    // from the previous month.
    EXPECT_EQ(calendar.monthLayout().firstCell, 4);
    EXPECT_EQ(calendar.monthLayout().cell(4, 0).day, 1);
    // Saturday, column 0, stands at the right edge of the 217-pixel grid.
    EXPECT_EQ(calendar.cellRect(0, 0), QRect(183, 0, 30, 15));
    // Column 6 sits at x=3, 6 columns of 30 pixels left of column 0 at x=183, and row 5 starts at
    // 5 x 15 = 75.
    EXPECT_EQ(calendar.cellRect(6, 5), QRect(3, 75, 30, 15));
    // 1403/01/15 was a Wednesday.
    EXPECT_EQ(calendar.DayName(), TPublicUtils::WeekDayName(SOLAR, 5));

    calendar.setDateKind(GREGORIAN);
    calendar.setInDate(u"2015/02/10"_s);
    // In Gregorian kind column 0 moves to the left edge.
    EXPECT_EQ(calendar.cellRect(0, 0), QRect(4, 0, 30, 15));
    EXPECT_EQ(calendar.monthLayout().firstCell, 0);
    // February 2015 has 28 days starting at cell 0, so they fill rows 0 to 3 exactly and row 4
    // opens with 1 March, marked otherMonth.
    EXPECT_EQ(calendar.monthLayout().cell(0, 4).day, 1);
    EXPECT_TRUE(calendar.monthLayout().cell(0, 4).otherMonth);
    EXPECT_EQ(calendar.DayName(), u"Tue"_s);
}

TEST(TCustomSolarCalendar, ClickingAGreyedDaySelectsItInTheNeighbouringMonth)
{
    TCustomSolarCalendar calendar;
    calendar.setInDate(u"1403/01/15"_s);
    QSignalSpy clicks(&calendar, &TCustomSolarCalendar::OnDayClick);
    // Row 5 of Farvardin 1403 holds 1..7 of Ordibehesht.
    clickCell(calendar, 2, 5);
    // Farvardin's 31 days fill cells 4 to 34, so row 5 (cells 35 to 41) starts at Ordibehesht 1
    // and column 2 is the 3rd. The shown month follows the click, so the cell is no longer greyed.
    EXPECT_EQ(calendar.OutDate(), u"1403/02/03"_s);
    EXPECT_EQ(calendar.shownMonth(), 2);
    EXPECT_EQ(calendar.monthLayout().cell(calendar.selectedCol(), calendar.selectedRow()).day, 3);
    EXPECT_FALSE(calendar.monthLayout().cell(calendar.selectedCol(), calendar.selectedRow()).otherMonth);
    // A greyed cell still counts as a day click.
    EXPECT_EQ(clicks.count(), 1);

    // Back across the year: the greyed 29 before 1403/01/01 is Esfand 1402.
    calendar.setInDate(u"1403/01/15"_s);
    // Cell (3,0) is the last lead-in cell, one day before Farvardin 1.
    clickCell(calendar, 3, 0);
    EXPECT_EQ(calendar.OutDate(), u"1402/12/29"_s);

    // Without a month chooser the neighbouring cells are empty and nothing moves.
    calendar.setMonthObject(TMonthObject::moNone);
    calendar.setInDate(u"1403/01/15"_s);
    clickCell(calendar, 3, 0);
    EXPECT_EQ(calendar.OutDate(), u"1403/01/15"_s);
}

TEST(TCustomSolarCalendar, EnabledDaysRefuseTheirColumns)
{
    TCustomSolarCalendar calendar;
    // Every weekday except Friday is enabled. Friday is column 6, the leftmost in the solar
    // layout.
    calendar.setEnabledDays(Durvan::ALL_WEEK_DAYS & ~TMonthCaptionSet(TMonthCaption::mcFriday));
    calendar.setInDate(u"1403/01/15"_s);
    bool canSelect = true;
    // SelectCell reports through canSelect. A refused cell leaves the date as it was.
    calendar.SelectCell(6, 1, canSelect);
    EXPECT_FALSE(canSelect);
    EXPECT_EQ(calendar.OutDate(), u"1403/01/15"_s);
    canSelect = true;
    // Row 1, column 5 is cell 7+5=12, and 12 minus firstCell 4 plus one gives day 9.
    calendar.SelectCell(5, 1, canSelect);
    EXPECT_TRUE(canSelect);
    EXPECT_EQ(calendar.OutDate(), u"1403/01/09"_s);
}

TEST(TCustomSolarCalendar, KeysMoveByDayWeekMonthAndYear)
{
    TCustomSolarCalendar calendar;
    calendar.setInDate(u"1402/05/10"_s);
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString expected;
    };
    // Each step starts from the previous step's result. In the right-to-left solar grid Left moves
    // a day forward and Down a week forward (+7). Ctrl+Left moves a month forward, and Shift+Right
    // and Shift+Left move a year back and forward.
    const Step steps[] = {
        {Qt::Key_Left, {}, u"1402/05/11"_s},
        {Qt::Key_Right, {}, u"1402/05/10"_s},
        {Qt::Key_Down, {}, u"1402/05/17"_s},
        {Qt::Key_Up, {}, u"1402/05/10"_s},
        {Qt::Key_Left, Qt::ControlModifier, u"1402/06/10"_s},
        {Qt::Key_Right, Qt::ShiftModifier, u"1401/06/10"_s},
        {Qt::Key_Left, Qt::ShiftModifier, u"1402/06/10"_s},
    };
    for (const Step &s : steps)
    {
        press(calendar, s.key, s.modifiers);
        // The expected date is printed so a failure names its step.
        EXPECT_EQ(calendar.OutDate(), s.expected) << s.expected.toStdString();
    }
    QSignalSpy enter(&calendar, &TCustomSolarCalendar::gridEnterPressed);
    press(calendar, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
}

TEST(TCustomSolarCalendar, HeaderButtonsFollowTheCalendarsDirection)
{
    TCustomSolarCalendar calendar;
    calendar.setInDate(u"1402/05/10"_s);
    // The header panel is found by type, and its buttons are pressed through its own methods
    // rather than by pixel.
    auto *panel = calendar.findChild<TSolarTopPanel *>();
    ASSERT_NE(panel, nullptr);
    QSignalSpy next(&calendar, &TCustomSolarCalendar::OnNextClick);
    QSignalSpy prev(&calendar, &TCustomSolarCalendar::OnPrevClick);
    QSignalSpy nextMonth(&calendar, &TCustomSolarCalendar::OnNextMonthClick);
    panel->ClickNextBtn();
    // In solar kind the next button moves a whole year forward.
    EXPECT_EQ(calendar.OutDate(), u"1403/05/10"_s);
    EXPECT_EQ(next.count(), 1);
    panel->ClickNextMonthBtn();
    EXPECT_EQ(calendar.OutDate(), u"1403/06/10"_s);
    EXPECT_EQ(nextMonth.count(), 1);
    EXPECT_EQ(panel->button(TButtonType::btNextYear)->toolTip(),
              QString::fromUtf16(Durvan::CalendarTexts::HINT_NEXT_YEAR_SOLAR));

    calendar.setDateKind(GREGORIAN);
    const QString before = calendar.OutDate();
    // The left-hand year button goes back in a left-to-right calendar.
    panel->ClickNextBtn();
    EXPECT_EQ(TPublicUtils::YearPartOf(calendar.OutDate(), GREGORIAN), TPublicUtils::YearPartOf(before, GREGORIAN) - 1);
    // Going back is reported as OnPrevClick, not OnNextClick.
    EXPECT_EQ(prev.count(), 1);
    panel->ClickNextMonthBtn();
    // The count is still 1: in the left-to-right layout this button raises no further
    // OnNextMonthClick.
    EXPECT_EQ(nextMonth.count(), 1);
    EXPECT_EQ(panel->button(TButtonType::btNextYear)->toolTip(), u"Next Year"_s);
}

TEST(TCustomSolarCalendar, SwitchingConvertsTheShownDate)
{
    TCustomSolarCalendar calendar;
    calendar.setInDate(u"1402/12/10"_s);
    QSignalSpy layout(&calendar, &TCustomSolarCalendar::OnLayoutClick);
    // ClickLayout switches the kind and converts the date: Esfand 10, 1402 becomes 29 February
    // 2024, and SolarDate is empty while Gregorian dates are shown.
    calendar.ClickLayout();
    EXPECT_EQ(calendar.DateKind(), GREGORIAN);
    EXPECT_EQ(calendar.OutDate(), u"2024/02/29"_s);
    EXPECT_EQ(calendar.MiladiDate(), u"2024/02/29"_s);
    EXPECT_TRUE(calendar.SolarDate().isEmpty());
    EXPECT_EQ(layout.count(), 1);
    // Today stays the solar date whatever the calendar shows.
    EXPECT_EQ(calendar.Today(), TPublicUtils::FillDate(SOLAR));
    // A second switch returns the same solar date, with no drift.
    calendar.ClickLayout();
    EXPECT_EQ(calendar.OutDate(), u"1402/12/10"_s);
    EXPECT_EQ(calendar.SolarDate(), u"1402/12/10"_s);
}

TEST(TCustomSolarCalendar, MonthMenuKeepsTheDayWithinTheChosenMonth)
{
    TCustomSolarCalendar calendar;
    // Day 31 is chosen so that month 7, which has 30 days, has to clamp it to 30.
    calendar.setInDate(u"1402/06/31"_s);
    // Action index is month minus one, so index 5 is month 6.
    const QList<QAction *> months = calendar.monthMenu()->actions();
    ASSERT_EQ(months.size(), 12);
    EXPECT_TRUE(months.at(5)->isChecked());
    months.at(6)->trigger();
    EXPECT_EQ(calendar.OutDate(), u"1402/07/30"_s);
    EXPECT_TRUE(months.at(6)->isChecked());

    calendar.setMonthObject(TMonthObject::moComboBox);
    ASSERT_NE(calendar.monthCombo(), nullptr);
    // The combo box takes over the chosen month at index 6, month 7.
    EXPECT_EQ(calendar.monthCombo()->currentIndex(), 6);
}

TEST(TCustomSolarCalendar, YearCaptionFitsItsRoomInALargeFace)
{
    // The program's own face at its size is wider than the calendar was drawn for.
    for (const TDateKind kind : {SOLAR, GREGORIAN})
    {
        QWidget form;
        QFont wide = form.font();
        // A letter spacing of 130% widens every caption beyond the room the panel was laid out
        // for.
        wide.setLetterSpacing(QFont::PercentageSpacing, 130);
        form.setFont(wide);
        // As a child of the form, the calendar inherits the wide font.
        auto *calendar = new TCustomSolarCalendar(&form);
        calendar->setDateKind(kind);
        calendar->setInDate(kind == SOLAR ? u"1402/05/10"_s : u"2023/08/01"_s);
        const QLabel *year = calendar->findChild<TSolarTopPanel *>()->yearLabel();
        ASSERT_FALSE(year->text().isEmpty());
        // The text is measured with the label's own font metrics, so any font change the panel
        // makes to fit the text is counted.
        EXPECT_LE(year->fontMetrics().horizontalAdvance(year->text()), year->width()) << year->text().toStdString();
    }
}

TEST(TCustomSolarCalendar, YearBoxTakesAYearOnEnterAndGoesBackOnEsc)
{
    TCustomSolarCalendar calendar;
    calendar.setInDate(u"1402/05/10"_s);
    auto *panel = calendar.findChild<TSolarTopPanel *>();
    // Clicking the caption shows the year box.
    panel->CaptionOnClick();
    TYearEdit *box = panel->yearEdit();
    EXPECT_FALSE(box->isHidden());
    box->setText(u"1399"_s);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(calendar.OutDate(), u"1399/05/10"_s);
    EXPECT_TRUE(box->isHidden());

    panel->CaptionOnClick();
    // Up changes the year by one at once, without Return: 1399 becomes 1400.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(calendar.OutDate(), u"1400/05/10"_s);
    box->setText(u"1200"_s);
    QTest::keyClick(box, Qt::Key_Return);
    // A year of 1200 is refused on Return, and the date stays at 1400.
    EXPECT_EQ(calendar.OutDate(), u"1400/05/10"_s);
    QTest::keyClick(box, Qt::Key_Escape);
    // Escape goes back to the year held when the box opened, 1399, which undoes the Up step as
    // well.
    EXPECT_EQ(calendar.OutDate(), u"1399/05/10"_s);
    EXPECT_TRUE(box->isHidden());
}

TEST(TSolarMonthCalendar, PartsFollowTheSelection)
{
    TSolarMonthCalendar calendar;
    calendar.setInDate(u"1402/05/01"_s);
    // cellOfDay gives the day's cell as (column, row), or nothing if the day is not shown.
    const std::optional<QPoint> tenth = calendar.monthLayout().cellOfDay(10);
    ASSERT_TRUE(tenth);
    clickCell(calendar, tenth->x(), tenth->y());
    EXPECT_EQ(calendar.Year(), 1402);
    EXPECT_EQ(calendar.Month(), 5);
    EXPECT_EQ(calendar.Day(), 10);
    // Changing the month keeps the day.
    calendar.setMonth(12);
    EXPECT_EQ(calendar.OutDate(), u"1402/12/10"_s);
    calendar.setDay(30);
    // No Esfand 30 in 1402: shown without a selected cell.
    EXPECT_EQ(calendar.selectedCol(), -1);
    // Day still reports the 30 that was asked for, though no cell shows it.
    EXPECT_EQ(calendar.Day(), 30);
}

TEST(TCustomSolarCalendar, BoundDateFieldShowsInTheCalendarsOwnDates)
{
    TCustomSolarCalendar calendar;
    // A bound QDate is shown in the calendar's own kind: 1 August 2023 appears as 1402/05/10 in
    // solar.
    calendar.setDataValue(QDate(2023, 8, 1));
    EXPECT_EQ(calendar.OutDate(), u"1402/05/10"_s);
    calendar.setDateKind(GREGORIAN);
    calendar.setDataValue(QDate(2023, 8, 1));
    EXPECT_EQ(calendar.OutDate(), u"2023/08/01"_s);
}
