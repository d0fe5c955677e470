/*
 * Tests TQVECCheckOpr, a control split into an operator part that opens a menu of eight operators
 * and a percent part that toggles a check. clickAt clicks at height 13 at the given x. On the
 * 75-pixel control, x 20 lands on the operator part and x 40 on the percent part. A QSignalSpy on
 * OnChange shows which clicks change the state.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include "sheet/widgets/QVECCheckOpr.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
void clickAt(TQVECCheckOpr &selector, int x)
{
    QTest::mouseClick(&selector, Qt::LeftButton, Qt::NoModifier, QPoint(x, 13));
}
} // namespace

TEST(QVECCheckOpr, SplitsIntoOperatorAndPercentParts)
{
    TQVECCheckOpr selector;
    selector.show();
    // Fixed width and middle part; the click positions in these tests depend on this layout.
    EXPECT_EQ(selector.width(), 75);
    EXPECT_EQ(selector.MiddleWidth(), 28);
    QSignalSpy changes(&selector, &TQVECCheckOpr::OnChange);

    clickAt(selector, 40);
    EXPECT_TRUE(selector.Checked());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(selector.OprMenu()->isVisible());

    clickAt(selector, 20);
    EXPECT_TRUE(selector.OprMenu()->isVisible());
    selector.OprMenu()->close();
    // Opening the menu changes nothing, so the count stays at 1.
    EXPECT_EQ(changes.count(), 1);
}

TEST(QVECCheckOpr, EqualOperatorLocksThePercentToggleButNotTheMenu)
{
    TQVECCheckOpr selector;
    // With the equal operator the percent part cannot be toggled, but the menu still opens.
    // setDisableOpr then stops the menu, and setDisableCheck stops the toggle even after a
    // non-equal operator is chosen.
    selector.setSelectedOpr(TOpratorType::otEqual);
    selector.show();
    QSignalSpy changes(&selector, &TQVECCheckOpr::OnChange);
    clickAt(selector, 40);
    EXPECT_FALSE(selector.Checked());
    EXPECT_EQ(changes.count(), 0);
    clickAt(selector, 20);
    EXPECT_TRUE(selector.OprMenu()->isVisible());
    selector.OprMenu()->close();

    selector.setDisableOpr(true);
    clickAt(selector, 20);
    EXPECT_FALSE(selector.OprMenu()->isVisible());
    selector.setSelectedOpr(TOpratorType::otPlus);
    selector.setDisableCheck(true);
    clickAt(selector, 40);
    EXPECT_FALSE(selector.Checked());
}

TEST(QVECCheckOpr, MenuListsTheEightOperatorsAndPicksOne)
{
    TQVECCheckOpr selector;
    QSignalSpy changes(&selector, &TQVECCheckOpr::OnChange);
    const QList<QAction *> actions = selector.OprMenu()->actions();
    // Each action carries its operator's number as data. The one whose text ends with the given
    // name has data 3, selects otMul and shows "x". Action 6 is a symbol, a space and its name.
    ASSERT_EQ(actions.size(), 8);
    QAction *mul = nullptr;
    for (QAction *action : actions)
    {
        if (action->text().endsWith(u"ضرب"_s))
            mul = action;
    }
    ASSERT_NE(mul, nullptr);
    EXPECT_EQ(mul->data().toInt(), 3);
    mul->trigger();
    EXPECT_EQ(selector.SelectedOpr(), TOpratorType::otMul);
    EXPECT_EQ(selector.SelectedOprChar(), u"x"_s);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(actions.at(6)->text(), QString(QChar(0x01A6)) + u' ' + u"باقیمانده"_s);
}

// A click that only opens the menu chooses nothing: at the screen's bottom the menu opens above
// the control, clear of the pointer, and a line of the menu is chosen only by a click begun on
// it, not by the release of the click that opened the menu.
TEST(QVECCheckOpr, TheClickThatOpensTheMenuChoosesNothing)
{
    QWidget bottom;
    auto *selector = new TQVECCheckOpr(&bottom);
    selector->setSelectedOpr(TOpratorType::otEqual);
    const QRect room = bottom.screen()->availableGeometry();
    // Puts the window 40 pixels above the bottom of the screen's free area, so the menu has no
    // room below and must open above.
    bottom.setGeometry(room.left() + 100, room.bottom() - 40, 200, 30);
    bottom.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bottom));
    QSignalSpy changes(selector, &TQVECCheckOpr::OnChange);
    const QPoint onSymbol(14, 13);
    QTest::mousePress(selector, Qt::LeftButton, {}, onSymbol);
    QTest::mouseRelease(selector, Qt::LeftButton, {}, onSymbol);
    QMenu *menu = selector->OprMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_FALSE(menu->geometry().contains(selector->mapToGlobal(onSymbol)));
    // The menu ends at or above the control's top, so the pointer left on the symbol is outside
    // it.
    EXPECT_LE(menu->geometry().bottom(), selector->mapToGlobal(QPoint(0, 0)).y());

    // A release over a line that saw no press, as when the menu opened under the pointer.
    QWidget *line = qobject_cast<QWidgetAction *>(menu->actions().at(4))->defaultWidget();
    // A release alone leaves the menu open and the operator unchanged. A full click on the same
    // line (action 4) selects otDiv and closes the menu.
    QTest::mouseRelease(line, Qt::LeftButton, {}, line->rect().center());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(selector->SelectedOpr(), TOpratorType::otEqual);
    EXPECT_EQ(changes.count(), 0);

    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(selector->SelectedOpr(), TOpratorType::otDiv);
    EXPECT_EQ(changes.count(), 1);
}

TEST(QVECCheckOpr, EverySymbolHasAGlyphInTheSymbolFont)
{
    // Each of the eight symbols, the space included, must be in at least one family of the symbol
    // font.
    const QFont font = TQVECCheckOpr::symbolFont(18);
    for (const char16_t code : {u' ', u'+', u'-', u'x', char16_t(0x00F7), u'=', char16_t(0x01A6), char16_t(0x0609)})
    {
        bool found = false;
        for (const QString &family : font.families())
        {
            QFont single(family);
            // QFontInfo reports the family actually used, so a family that the system replaces
            // with another font does not count.
            if (QFontInfo(single).family().compare(family, Qt::CaseInsensitive) == 0
                && QFontMetrics(single).inFontUcs4(code))
                found = true;
        }
        EXPECT_TRUE(found) << "U+" << std::hex << int(code);
    }
}
