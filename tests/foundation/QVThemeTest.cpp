/*
 * Checks the pure rules behind themed widgets: colour tables by role and theme, status and alert
 * colours, dialog button sets and geometry, hit tests on a colour button, picture placement,
 * packing of check states into a mask, list filtering, and an alert queue. The current theme is
 * process-wide state, so the first test expects light at the start and sets it back to light
 * before it ends. The alert queue's timers are never run for real. A local fake clock calls
 * MoveStep at each move interval while the move timer is active, and it calls CloseTimerElapsed
 * once the shown message's Delay has passed since the close timer started. Callbacks such as
 * onShow and onHidden record what the queue reported.
 */
#include <gtest/gtest.h>

#include <QMargins>

#include "foundation/QVAlertQueue.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVTheme.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

TEST(ThemeColor, StartsLightAndFollowsTheTheme)
{
    // The theme starts light, and the test restores light at its end so that later tests see it
    // too.
    EXPECT_EQ(CurrentTheme(), TQVTheme::mtWhite);
    EXPECT_EQ(ThemeColor(trInput), 0xF5F5F5);
    setCurrentTheme(TQVTheme::mtDark);
    EXPECT_EQ(ThemeColor(trInput), 0x444444);
    EXPECT_EQ(ThemeColor(trText), 0xE0E0E0);
    setCurrentTheme(TQVTheme::mtWhite);
    EXPECT_EQ(ThemeColor(trText), 0x000000);
}

TEST(ThemeColor, TableHoldsBothValuesOfEveryRole)
{
    struct Row
    {
        int role;
        TColor light;
        TColor dark;
    };
    const Row rows[] = {
        {0, 0xFFFFFF, 0x000000},  {1, 0xF1F1F1, 0x222222}, {2, 0x222222, 0x666666},  {3, 0xAAAAAA, 0x777777},
        {4, 0x000000, 0xE0E0E0},  {5, 0x777777, 0x888888}, {6, 0xF5F5F5, 0x444444},  {7, 0x00FF00, 0x118811},
        {8, 0x0000FF, 0x111188},  {9, 0xDDDDDD, 0x666666}, {10, 0xFCFCFC, 0x222222}, {11, 0xE3E3E3, 0x555555},
        {12, 0xF1EAEA, 0x333333},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(ThemeColorOf(row.role, TQVTheme::mtWhite), row.light) << row.role;
        EXPECT_EQ(ThemeColorOf(row.role, TQVTheme::mtDark), row.dark) << row.role;
    }
    // A role outside 0 to 12 falls back to clBlack in either theme.
    EXPECT_EQ(ThemeColorOf(13, TQVTheme::mtWhite), clBlack);
    EXPECT_EQ(ThemeColorOf(-1, TQVTheme::mtDark), clBlack);
}

TEST(StateStatusColor, NoneHasNoBarAndTheOthersTheirColours)
{
    // ssNone gives an empty optional, meaning no bar is drawn.
    EXPECT_FALSE(StateStatusColor(TQVStateStatus::ssNone).has_value());
    EXPECT_EQ(StateStatusColor(TQVStateStatus::ssError), 0xA1AAED);
    EXPECT_EQ(StateStatusColor(TQVStateStatus::ssWarning), 0x99D2ED);
    EXPECT_EQ(StateStatusColor(TQVStateStatus::ssInfo), 0xEDE6D3);
}

TEST(MessageDialogButtons, EachSetHasItsButtonsAndResultsInOrder)
{
    // Collects the modal results of one button set, in the order the buttons appear.
    const auto results = [](int set) {
        QList<int> out;
        for (const DialogButton &b : MessageDialogButtons(set))
            out.append(b.modalResult);
        return out;
    };
    EXPECT_EQ(results(0), (QList<int>{mrOk}));
    EXPECT_EQ(results(1), (QList<int>{mrOk, mrCancel}));
    EXPECT_EQ(results(2), (QList<int>{mrAbort, mrRetry, mrIgnore}));
    EXPECT_EQ(results(3), (QList<int>{mrYes, mrNo, mrCancel}));
    EXPECT_EQ(results(4), (QList<int>{mrYes, mrNo}));
    EXPECT_EQ(results(5), (QList<int>{mrRetry, mrCancel}));
    // Set 6 has no buttons.
    EXPECT_TRUE(MessageDialogButtons(6).isEmpty());
    EXPECT_EQ(mrOk, 1);
    EXPECT_EQ(mrNo, 7);
    // The same caption means the same answer wherever it appears.
    EXPECT_EQ(MessageDialogButtons(1).at(1).caption, MessageDialogButtons(5).at(1).caption);
    EXPECT_EQ(MessageDialogButtons(2).at(1).caption, MessageDialogButtons(5).at(0).caption);
    EXPECT_EQ(OkCancelButtons().size(), 2);
    EXPECT_EQ(DefaultDialogCaption(), u"Quarvelton Durvan"_s);
}

TEST(LayoutDialog, ShortTextGivesTheNarrowestBoxAndButtonsStandCentred)
{
    // Width 40 is widened to the 400 minimum, giving client width 460. The buttons sit 60 below
    // the 20-high text, and the client height is 45 below them.
    const DialogGeometry one = LayoutDialog(40, 20, 0, 1);
    EXPECT_EQ(one.label.width(), 400);
    EXPECT_EQ(one.clientWidth, 460);
    EXPECT_EQ(one.label.left(), 30);
    EXPECT_EQ(one.label.top(), 58);
    EXPECT_EQ(one.buttonTop, 58 + 20 + 60);
    EXPECT_EQ(one.clientHeight, one.buttonTop + 45);
    EXPECT_EQ(one.buttonLefts, (QList<int>{180}));

    // The lefts fit 100-wide buttons 7 apart, centred in 460. For two buttons, (460-207)/2 rounds
    // to 127. For three, (460-314)/2 is 73.
    EXPECT_EQ(LayoutDialog(40, 20, 0, 2).buttonLefts, (QList<int>{127, 234}));
    EXPECT_EQ(LayoutDialog(40, 20, 0, 3).buttonLefts, (QList<int>{73, 180, 287}));

    const DialogGeometry wide = LayoutDialog(900, 80, 0, 1);
    // The text width of 900 is capped at 500, so the client width is 560.
    EXPECT_EQ(wide.label.width(), 500);
    EXPECT_EQ(wide.clientWidth, 560);
}

TEST(LayoutDialog, InputControlStandsBetweenTextAndButtons)
{
    // Width 450 lies between the 400 and 500 bounds and is kept, giving client width 510. The
    // 24-high control is 410 wide at left 50, 30 below the text, and the buttons stand 30 below
    // the control.
    const DialogGeometry g = LayoutDialog(450, 40, 24, 2);
    EXPECT_EQ(g.clientWidth, 510);
    EXPECT_EQ(g.control, QRect(50, 58 + 40 + 30, 410, 24));
    EXPECT_EQ(g.buttonTop, g.control.top() + 24 + 30);
}

TEST(ColorButtonRules, ReleaseClicksOnlyStrictlyInsideAfterAPress)
{
    const QSize size(100, 30);
    const auto push = ColorButtonStyle::bsPushButton;
    // A click needs the press flag, the other flag false, and a point strictly inside. x 0, x 100
    // and y 30 lie on the edges and fail.
    EXPECT_TRUE(ColorButtonReleaseClicks({50, 15}, size, true, false, push));
    EXPECT_FALSE(ColorButtonReleaseClicks({0, 15}, size, true, false, push));
    EXPECT_FALSE(ColorButtonReleaseClicks({100, 15}, size, true, false, push));
    EXPECT_FALSE(ColorButtonReleaseClicks({50, 30}, size, true, false, push));
    EXPECT_FALSE(ColorButtonReleaseClicks({50, 15}, size, false, false, push));
    EXPECT_FALSE(ColorButtonReleaseClicks({50, 15}, size, true, true, push));

    const auto split = ColorButtonStyle::bsSplitButton;
    // On a split button x 84 still clicks while x 85 does not. A press opens the drop-down only
    // from x 86, so x 85 does neither.
    EXPECT_TRUE(ColorButtonReleaseClicks({84, 15}, size, true, false, split));
    EXPECT_FALSE(ColorButtonReleaseClicks({85, 15}, size, true, false, split));
    // A command link never clicks on release, and a push button never opens a drop-down.
    EXPECT_FALSE(ColorButtonReleaseClicks({50, 15}, size, true, false, ColorButtonStyle::bsCommandLink));

    EXPECT_TRUE(ColorButtonPressOpensDropDown({86, 10}, 100, split));
    EXPECT_FALSE(ColorButtonPressOpensDropDown({85, 10}, 100, split));
    EXPECT_FALSE(ColorButtonPressOpensDropDown({99, 10}, 100, push));
}

TEST(PlaceButtonImage, EachAlignmentPlacesThePictureAndLeavesTheRest)
{
    const QRect content(0, 0, 100, 40);
    const QSize image(16, 16);
    // The margins are left 1, top 2, right 3 and bottom 4.
    const QMargins margins(1, 2, 3, 4);
    struct Case
    {
        ImageAlignment alignment;
        QPoint at;
        QRect rest;
    };
    // The rest of the rectangle lies on the side away from the picture. With the picture at x 3 on
    // the left, the rest starts at 22. With the picture at x 78 on the right, the rest ends at 77.
    // A centred picture leaves the content whole.
    const Case cases[] = {
        {ImageAlignment::iaLeft, {3, 10}, QRect(QPoint(22, 0), QPoint(99, 39))},
        {ImageAlignment::iaRight, {78, 10}, QRect(QPoint(0, 0), QPoint(77, 39))},
        {ImageAlignment::iaTop, {40, 4}, QRect(QPoint(0, 24), QPoint(99, 39))},
        {ImageAlignment::iaBottom, {40, 16}, QRect(QPoint(0, 0), QPoint(99, 15))},
        {ImageAlignment::iaCenter, {42, 10}, content},
    };
    for (const Case &c : cases)
    {
        const ImagePlacement place = PlaceButtonImage(content, image, c.alignment, margins);
        EXPECT_EQ(place.image, c.at) << int(c.alignment);
        EXPECT_EQ(place.content, c.rest) << int(c.alignment);
    }
}

TEST(CheckedItemsMask, OnlyTheFirstSixteenItemsAreRepresented)
{
    // Item i sets bit i: items 0 and 3 give 1 + 8 = 9.
    EXPECT_EQ(CheckedItemsMask({true, false, false, true}), 9);
    QList<bool> many(18, false);
    many[17] = true;
    // Item 17 lies past the sixteenth item and is dropped, so the mask is 0. Item 15 gives 0x8000.
    EXPECT_EQ(CheckedItemsMask(many), 0);
    many[15] = true;
    EXPECT_EQ(CheckedItemsMask(many), 0x8000);

    // Mask 0x8001 sets items 0 and 15 and leaves 16 to 31 clear. Item 32 reads bit 0 again and
    // item 33 bit 1.
    const QList<bool> states = CheckedItemsFromMask(0x8001, 34);
    EXPECT_TRUE(states.at(0));
    EXPECT_TRUE(states.at(15));
    EXPECT_FALSE(states.at(16));
    EXPECT_FALSE(states.at(31));
    // Past item 31 the bits repeat.
    EXPECT_TRUE(states.at(32));
    EXPECT_FALSE(states.at(33));
}

TEST(ListEntryMatches, IgnoresCaseAndLooksInEveryText)
{
    // The filter is a case-insensitive substring of any text. An empty filter matches even when
    // there are no texts.
    EXPECT_TRUE(ListEntryMatches(u"ABC"_s, {u"caption"_s, u"info"_s, u"xabcx"_s, u"7"_s}));
    EXPECT_TRUE(ListEntryMatches(QString(), {}));
    // "42" is found inside "1420".
    EXPECT_TRUE(ListEntryMatches(u"42"_s, {u"a"_s, u"b"_s, u"c"_s, u"1420"_s}));
    EXPECT_FALSE(ListEntryMatches(u"zz"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
}

TEST(AlertColors, BarIsThePanelColourSixteenDarker)
{
    // A bar is its panel with 0x10 taken from each channel, as FE becomes EE for the normal type.
    EXPECT_EQ(AlertPanelColor(TQVAlertType::atNormal), 0xFEFEFE);
    EXPECT_EQ(AlertPanelColor(TQVAlertType::atError), 0xF6F6FF);
    EXPECT_EQ(AlertBarColor(TQVAlertType::atNormal), 0xEEEEEE);
    EXPECT_EQ(AlertBarColor(TQVAlertType::atSuccess), 0xE6EFE6);
    EXPECT_EQ(AlertBarColor(TQVAlertType::atWarning), 0xE6EFEF);
}

namespace
{
// Runs the queue's two timers on a clock of its own.
struct FakeClock
{
    // The time is in milliseconds. A closeDue of -1 means no close is pending.
    QVAlertQueue &queue;
    int now = 0;
    int closeDue = -1;

    // Runs one tick per move interval, ms divided by MoveInterval and rounded up.
    void advance(int ms)
    {
        for (int step = 0; step < ms; step += QVAlertQueue::MoveInterval)
        {
            now += QVAlertQueue::MoveInterval;
            if (queue.moveTimerActive())
            {
                const bool wasActive = queue.closeTimerActive();
                queue.MoveStep();
                // The close deadline is set only at the step where the close timer turns on,
                // counted from the shown message's Delay.
                if (!wasActive && queue.closeTimerActive())
                    closeDue = now + queue.shown().Delay;
            }
            if (queue.closeTimerActive() && closeDue >= 0 && now >= closeDue)
            {
                // The deadline is cleared before the callback, so each started close fires once.
                closeDue = -1;
                queue.CloseTimerElapsed();
            }
        }
    }
};

TQVAlertMessage message(const QString &title, int delay, TQVAlertStayType stay = TQVAlertStayType::asNormal)
{
    TQVAlertMessage m;
    m.Title = title;
    m.Delay = delay;
    m.AlertStayType = stay;
    return m;
}
} // namespace

TEST(QVAlertQueue, SlidesDownBouncesStaysAndSlidesUp)
{
    QVAlertQueue queue;
    // The alert starts hidden, 100 high with its top at -100.
    queue.setHeight(100);
    queue.setTop(-100);
    FakeClock clock{queue};
    int hidden = 0;
    queue.onHidden = [&hidden] { ++hidden; };
    queue.Alert(message(u"a"_s, 1000));
    EXPECT_EQ(queue.state(), TQVAlertState::asShowing);
    clock.advance(240); // eight steps of 20 pixels reach the target
    // -100 + 8 × 20 = 60, and eight steps in 240 ms make the interval 30 ms.
    EXPECT_EQ(queue.top(), 60);
    clock.advance(30);
    EXPECT_EQ(queue.state(), TQVAlertState::asShow);
    // The next step settles 5 pixels higher at 55, the state becomes shown, and the move timer
    // stops.
    EXPECT_EQ(queue.top(), 55);
    EXPECT_FALSE(queue.moveTimerActive());
    clock.advance(960);
    EXPECT_EQ(queue.state(), TQVAlertState::asShow);
    clock.advance(60);
    // The close timer started about 270 ms in, so the 1000 ms delay ends between 1230 and 1290.
    EXPECT_EQ(queue.state(), TQVAlertState::asClosing);
    clock.advance(300);
    EXPECT_EQ(queue.state(), TQVAlertState::asClosed);
    EXPECT_LE(queue.top() + queue.height(), 60);
    EXPECT_FALSE(queue.moveTimerActive());
    // onHidden is called once, after the slide up.
    EXPECT_EQ(hidden, 1);
}

TEST(QVAlertQueue, ADelayOfZeroStaysUntilClosed)
{
    QVAlertQueue queue;
    FakeClock clock{queue};
    queue.Alert(message(u"a"_s, 0));
    clock.advance(60000);
    EXPECT_EQ(queue.state(), TQVAlertState::asShow);
    // A delay of 0 never starts the close timer, so only CloseAlert ends the alert.
    EXPECT_FALSE(queue.closeTimerActive());
    queue.CloseAlert();
    clock.advance(600);
    EXPECT_EQ(queue.state(), TQVAlertState::asClosed);
}

TEST(QVAlertQueue, SecondNormalAlertWaitsForTheFirst)
{
    QVAlertQueue queue;
    FakeClock clock{queue};
    QStringList shown;
    queue.onShow = [&shown](const TQVAlertMessage &m) { shown.append(m.Title); };
    queue.Alert(message(u"first"_s, 500));
    queue.Alert(message(u"second"_s, 500));
    EXPECT_EQ(shown, QStringList{u"first"_s});
    // The second alert waits in the queue while the first is up, and only the first is reported.
    EXPECT_EQ(queue.queued(), 1);
    clock.advance(3000);
    EXPECT_EQ(shown, (QStringList{u"first"_s, u"second"_s}));
    EXPECT_EQ(queue.queued(), 0);
}

TEST(QVAlertQueue, ClosableAlertGivesWayToANewOne)
{
    QVAlertQueue queue;
    FakeClock clock{queue};
    QStringList shown;
    queue.onShow = [&shown](const TQVAlertMessage &m) { shown.append(m.Title); };
    queue.Alert(message(u"closable"_s, 0, TQVAlertStayType::asClosableForNewAlert));
    clock.advance(600);
    ASSERT_EQ(queue.state(), TQVAlertState::asShow);
    queue.Alert(message(u"new"_s, 0));
    // A new alert closes a shown closable one at once, and the new one follows.
    EXPECT_EQ(queue.state(), TQVAlertState::asClosing);
    clock.advance(600);
    EXPECT_EQ(shown, (QStringList{u"closable"_s, u"new"_s}));
    EXPECT_EQ(queue.state(), TQVAlertState::asShow);
}

TEST(QVAlertQueue, QueuedClosableMessagesAreDroppedForANewOne)
{
    QVAlertQueue queue;
    FakeClock clock{queue};
    QStringList shown;
    queue.onShow = [&shown](const TQVAlertMessage &m) { shown.append(m.Title); };
    queue.Alert(message(u"shown"_s, 0));
    queue.Alert(message(u"c1"_s, 0, TQVAlertStayType::asClosableForNewAlert));
    queue.Alert(message(u"c2"_s, 0, TQVAlertStayType::asClosableForNewAlert));
    queue.Alert(message(u"last"_s, 100));
    // Queued closable messages are dropped when "last" arrives, leaving only it. After the shown
    // one closes, "last" is the only one shown next.
    EXPECT_EQ(queue.queued(), 1);
    queue.CloseAlert();
    clock.advance(3000);
    EXPECT_EQ(shown, (QStringList{u"shown"_s, u"last"_s}));
}
