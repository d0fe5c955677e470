/*
 * Tests several small controls. For TQVColorButton it covers clicks, the split drop-down, keys,
 * the link to an action and the face colour. For TQVHelpButton it covers the help page it opens.
 * For TQVCheckBoxGroup it covers the right-aligned layout, focus and press signals, single and
 * multiple choice, and the bit mask of checked items. Fixtures count emitted signals, so each test
 * can check exactly how many fired. The help button test swaps in a recording URL opener and
 * clears it at its end.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <QLineEdit>

#include <QMenu>
#include <QTest>
#include <QUrl>

#include "foundation/DurvanDefines.h"
#include "foundation/widgets/QVCheckBoxGroup.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
struct ButtonFixture
{
    TQVColorButton button;
    int clicks = 0;
    int dropDowns = 0;

    ButtonFixture()
    {
        button.resize(100, 30);
        QObject::connect(&button, &TQVColorButton::OnClick, [this] { ++clicks; });
        QObject::connect(&button, &TQVColorButton::OnDropDownClick, [this] { ++dropDowns; });
        button.show();
    }

    // Press and release are sent as separate events, so the release can land somewhere other than
    // the press.
    void pressRelease(QPoint press, QPoint release)
    {
        QTest::mousePress(&button, Qt::LeftButton, {}, press);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, release);
    }
};
} // namespace

TEST(TQVColorButton, ClickCountsOnlyForAReleaseStrictlyInside)
{
    ButtonFixture f;
    f.pressRelease({50, 15}, {50, 15});
    EXPECT_EQ(f.clicks, 1);
    // On the 100-wide button, none of these releases counts. x 0 is the left edge, 100 is one past
    // the last pixel at 99, and 150 is well outside.
    f.pressRelease({50, 15}, {0, 15});
    f.pressRelease({50, 15}, {100, 15});
    f.pressRelease({50, 15}, {150, 15});
    EXPECT_EQ(f.clicks, 1);
}

TEST(TQVColorButton, SplitPartOpensTheMenuInsteadOfClicking)
{
    ButtonFixture f;
    QMenu menu;
    menu.addAction(u"a"_s);
    f.button.setStyle(ColorButtonStyle::bsSplitButton);
    f.button.setDropDownMenu(&menu);
    // x 95 lies in the split part at the right. The press there opens the menu and emits
    // OnDropDownClick instead of OnClick, while x 40 afterwards is an ordinary click.
    f.pressRelease({95, 15}, {95, 15});
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.dropDowns, 1);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    f.pressRelease({40, 15}, {40, 15});
    EXPECT_EQ(f.clicks, 1);
}

TEST(TQVColorButton, KeysClickOnceAndDownOpensTheDropDown)
{
    ButtonFixture f;
    f.button.setFocus();
    QTest::keyClick(&f.button, Qt::Key_Return);
    EXPECT_EQ(f.clicks, 1);
    QTest::keyClick(&f.button, Qt::Key_Space);
    EXPECT_EQ(f.clicks, 2);
    // Down opens the drop-down and leaves the click count at 2.
    QTest::keyClick(&f.button, Qt::Key_Down);
    EXPECT_EQ(f.dropDowns, 1);
    EXPECT_EQ(f.clicks, 2);
}

TEST(TQVColorButton, ActionRunsOnClickAndLendsItsCaption)
{
    ButtonFixture f;
    QAction action(u"Run"_s);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&triggered] { ++triggered; });
    f.button.setAction(&action);
    EXPECT_EQ(f.button.Caption(), u"Run"_s);
    f.pressRelease({50, 15}, {50, 15});
    EXPECT_EQ(triggered, 1);
    // While the button is linked to the action, its caption follows the action's text.
    action.setText(u"Again"_s);
    EXPECT_EQ(f.button.Caption(), u"Again"_s);
    // A caption of the button's own is no longer linked to the action.
    f.button.setCaption(u"Own"_s);
    action.setText(u"Third"_s);
    EXPECT_EQ(f.button.Caption(), u"Own"_s);
}

TEST(TQVColorButton, FaceShowsTheColourOfItsState)
{
    ButtonFixture f;
    f.button.setBackColor(QColor(10, 20, 30));
    f.button.setDisableColor(QColor(40, 50, 60));
    // Pixel 10,10 lies inside the face. It shows the back colour while the button is enabled and
    // the disable colour once it is disabled.
    EXPECT_EQ(f.button.grab().toImage().pixelColor(10, 10), QColor(10, 20, 30));
    f.button.setEnabled(false);
    EXPECT_EQ(f.button.grab().toImage().pixelColor(10, 10), QColor(40, 50, 60));
}

namespace
{
QList<QUrl> helpOpened;
// Records each address and returns true, so the help counts as opened.
bool recordHelp(const QUrl &url)
{
    helpOpened.append(url);
    return true;
}
} // namespace

TEST(TQVHelpButton, OpensTheHelpPageOfItsKeyword)
{
    setUrlOpener(&recordHelp);
    setIsOnline(true);
    TQVHelpButton button;
    EXPECT_FALSE(button.toolTip().isEmpty());
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    button.setLayout(TQVHelpLayout::hlSmall);
    // The small layout shrinks the icon from 16 to 12 pixels square.
    EXPECT_EQ(button.iconSize(), QSize(12, 12));
    button.setProperty("HelpKeyword", u"backup.restore"_s);
    helpOpened.clear();
    button.click();
    ASSERT_EQ(helpOpened.size(), 1);
    // backup.restore opens backup.html at fragment restore. The first part names the page and the
    // second the place in it.
    EXPECT_TRUE(helpOpened.constFirst().path().endsWith(u"backup.html"_s));
    EXPECT_EQ(helpOpened.constFirst().fragment(), u"restore"_s);
    setUrlOpener(nullptr);
}

namespace
{
// Builds a 600 by 25 group holding unchecked items in caption order. The caller owns it.
std::unique_ptr<TQVCheckBoxGroup> group(const QStringList &captions)
{
    auto g = std::make_unique<TQVCheckBoxGroup>();
    g->resize(600, 25);
    for (const QString &c : captions)
        g->Add(c, false);
    return g;
}
} // namespace

TEST(TQVCheckBoxGroup, ItemsStandFromTheRightEdgeWithoutGaps)
{
    auto g = group({u"one"_s, u"two words"_s, u"3"_s});
    EXPECT_EQ(g->Count(), 3);
    // Items stand right to left. Item 0 ends at x 599, and each next item ends just left of the
    // previous one, so right carries the previous left edge.
    int right = 600;
    for (int i = 0; i < g->Count(); ++i)
    {
        const QRect r = g->item(i)->geometry();
        EXPECT_EQ(r.right() + 1, right) << i;
        EXPECT_EQ(r.height(), 25);
        right = r.left();
    }
    // Resizing keeps them at the right edge.
    g->show();
    g->resize(700, 25);
    EXPECT_EQ(g->item(0)->geometry().right() + 1, 700);
}

TEST(TQVCheckBoxGroup, MouseDownAndExitWhenFocusLeavesTheWholeGroup)
{
    QWidget window;
    auto *g = new TQVCheckBoxGroup(&window);
    g->resize(400, 25);
    g->Add(u"a"_s, false);
    g->Add(u"b"_s, false);
    auto *outside = new QLineEdit(&window);
    outside->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    int exits = 0;
    int presses = 0;
    QObject::connect(g, &TQVCheckBoxGroup::OnExit, [&exits] { ++exits; });
    QObject::connect(g, &TQVCheckBoxGroup::OnMouseDown, [&presses] { ++presses; });

    // A press at 2,2 on the group itself emits OnMouseDown once.
    QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(presses, 1);
    g->item(0)->setFocus();
    g->item(1)->setFocus(); // moving inside the group is no exit
    EXPECT_EQ(exits, 0);
    // Only focus leaving the whole group for the outside field emits OnExit.
    outside->setFocus();
    EXPECT_EQ(exits, 1);
}

TEST(TQVCheckBoxGroup, SingleChoiceKeepsExactlyOneItemChecked)
{
    auto g = group({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    g->setMultiSelect(false);
    int changes = 0;
    QObject::connect(g.get(), &TQVCheckBoxGroup::OnChange, [&changes] { ++changes; });
    g->item(1)->click();
    EXPECT_EQ(g->ItemIndex(), 1);
    // In single choice, clicking the checked item again leaves it checked, and setItemIndex(-1) is
    // refused, so the index stays 1.
    g->item(1)->click();
    EXPECT_TRUE(g->GetItemChecked(1));
    g->setItemIndex(-1);
    EXPECT_EQ(g->ItemIndex(), 1);
    g->setItemIndex(2);
    // Bit i of the mask stands for item i. Item 2 gives 1 << 2 = 4 and item 3 gives 8, with one
    // bit set in single choice.
    EXPECT_EQ(g->SelectedItems(), 4);
    EXPECT_GT(changes, 0);
    g->item(3)->click();
    EXPECT_EQ(g->SelectedItems(), 8);
}

TEST(TQVCheckBoxGroup, MultipleChoiceReadsAndWritesTheMaskAndTexts)
{
    auto g = group({u"a"_s, u"b"_s, u"c"_s, u"d"_s});
    g->item(0)->click();
    g->item(3)->click();
    // Items 0 and 3 give 1 + 8 = 9, and ItemIndex reads 0, the first checked item.
    EXPECT_EQ(g->SelectedItems(), 9);
    EXPECT_EQ(g->ItemIndex(), 0);
    // 6 sets bits 1 and 2, giving b,c. 0 checks nothing, giving empty texts and index -1. 5 sets
    // bits 0 and 2, giving a,c.
    g->setSelectedItems(6);
    EXPECT_EQ(g->SelctedTexts(u","_s), u"b,c"_s);
    g->setSelectedItems(0);
    EXPECT_EQ(g->SelctedTexts(u","_s), QString());
    EXPECT_EQ(g->ItemIndex(), -1);
    g->setSelectedItems(5);
    EXPECT_EQ(g->SelctedTexts(u","_s), u"a,c"_s);
}

TEST(TQVCheckBoxGroup, OutOfRangeIndexesAreRefused)
{
    auto g = group({u"a"_s, u"b"_s});
    // Indexes below 0 or from Count up give an empty caption, false or unchecked, without touching
    // any item.
    EXPECT_EQ(g->GetItemCaption(-1), QString());
    EXPECT_EQ(g->GetItemCaption(1), u"b"_s);
    EXPECT_FALSE(g->SetItemChecked(g->Count(), true));
    EXPECT_FALSE(g->SetItemCaption(-1, u"x"_s));
    EXPECT_TRUE(g->SetItemCaption(0, u"x"_s));
    EXPECT_EQ(g->GetItemCaption(0), u"x"_s);
    EXPECT_FALSE(g->GetItemChecked(5));
    g->Clear();
    EXPECT_EQ(g->Count(), 0);
}

TEST(TQVCheckBoxGroup, EighteenItemsOnlyTheFirstSixteenInTheMask)
{
    QStringList captions;
    for (int i = 0; i < 18; ++i)
        captions.append(QString::number(i));
    auto g = group(captions);
    // The mask covers 16 items. Item 17 checked leaves the mask at 0, and 0xFFFF checks items 0 to
    // 15 but not item 16.
    g->SetItemChecked(17, true);
    EXPECT_EQ(g->SelectedItems(), 0);
    g->setSelectedItems(0xFFFF);
    EXPECT_FALSE(g->GetItemChecked(16));
    EXPECT_TRUE(g->GetItemChecked(15));
}
