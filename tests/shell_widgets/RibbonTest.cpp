/*
 * Tests the ribbon widget on its own. Groups step down from large to small to collapsed to fit a
 * width while captions stay whole and every command stays reachable. Other tests cover page tabs
 * leaving and rejoining the row, where the application menu opens, key tips that cover no caption
 * ink, small buttons stacking in columns, quick-access names, and style icons read when first
 * drawn. Each test builds a TQVRibbon directly, resizes or shows it, and reads geometry back after
 * events are processed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "foundation/widgets/LazyStyleIcons.h"
#include "shell/widgets/RibbonKeyTips.h"
#include "shell/widgets/TQVRibbon.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Size = TQVRibbonGroup::Size;

// Every line of a button's caption has its width inside the button: beside the picture for a
// small button, within the frame under the picture for a large one.
void ExpectCaptionWhole(const QToolButton *button, const std::string &where = {})
{
    // A button with text beside its picture loses the icon's width. One with text under the
    // picture keeps all but 2 pixels: a 90-wide small button with a 16-wide icon leaves 74.
    const bool beside = button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon;
    const int room = button->width() - (beside ? button->iconSize().width() : 2);
    for (const QString &line : TQVRibbonGroup::captionLines(button))
        EXPECT_LE(button->fontMetrics().horizontalAdvance(line), room) << where << ": " << line.toStdString();
    // Less than it asks for, the style shortens the caption to fit.
    EXPECT_GE(button->width(), button->sizeHint().width()) << where << ": " << button->text().toStdString();
    // A button given less than its size hint gets a caption the style shortens, so both dimensions
    // must reach the hint.
    EXPECT_GE(button->height(), button->sizeHint().height()) << where << ": " << button->text().toStdString();
}

TEST(Ribbon, GroupsStepDownFromTheEndOfTheRow)
{
    // Read with the cases below, each triple is a width at Large, Small and Collapsed. Two wide
    // groups need 200 both large, 180 with the last small, 160 both small and 120 with the last
    // collapsed.
    const TQVRibbonGroup::Widths wide{100, 80, 40};
    // A lone menu button: it saves nothing by stepping down.
    const TQVRibbonGroup::Widths menu{60, 60, 60};
    struct Case
    {
        const char *name;
        QList<TQVRibbonGroup::Widths> widths;
        int room;
        QList<Size> sizes;
    };
    const Case cases[] = {
        {"all fit", {wide, wide}, 200, {Size::Large, Size::Large}},
        {"the last one goes small", {wide, wide}, 190, {Size::Large, Size::Small}},
        {"all small before any collapses", {wide, wide}, 160, {Size::Small, Size::Small}},
        {"the last one collapses", {wide, wide}, 150, {Size::Small, Size::Collapsed}},
        {"a group that saves nothing keeps its size", {menu, wide}, 120, {Size::Large, Size::Collapsed}},
        {"no room: everything collapses", {wide, menu, wide}, 10, {Size::Collapsed, Size::Large, Size::Collapsed}},
        {"no groups", {}, 0, {}},
    };
    // The "no room" case asks for 40+60+40 = 140 in a room of 10, so sizesToFit still returns the
    // smallest sizes when nothing fits. The lone menu button stays Large because collapsing saves
    // nothing.
    for (const Case &c : cases)
        EXPECT_EQ(TQVRibbonGroup::sizesToFit(c.widths, c.room), c.sizes) << c.name;
}

// A page too narrow for its groups: the captions stay whole, every command stays reachable on a
// button or in a collapsed group's drop-down (with its check state), and widening brings the
// large buttons back.
TEST(Ribbon, NarrowPagesCollapseGroupsWithoutCuttingCaptions)
{
    TQVRibbon ribbon;
    // Right to left, as the program's ribbon is, so group order and collapsing are checked in that
    // direction.
    ribbon.setLayoutDirection(Qt::RightToLeft);
    QWidget *page = ribbon.addPage(u"pg"_s, u"P"_s);
    QList<QAction *> commands;
    // Every command made here is kept in commands for the reachability check. A command is
    // checkable only when it starts checked.
    const auto command = [&](const QString &caption, bool checked = false) {
        auto *action = new QAction(caption, &ribbon);
        action->setCheckable(checked);
        action->setChecked(checked);
        commands.append(action);
        return action;
    };
    // Four alike groups of five buttons each, two of them large, give enough width to force
    // stepping down.
    for (int g = 0; g < 4; ++g)
    {
        TQVRibbonGroup *group = ribbon.addGroup(page, u"گروه %1"_s.arg(g));
        group->addLargeButton(command(u"ارسال فاکتور %1"_s.arg(g)));
        group->addSmallButton(command(u"وضعیت ارسالها"_s, true));
        group->addSmallButton(command(u"ارسال پیامک تبلیغاتی"_s));
        group->addLargeButton(command(u"پرداخت با کارتخوان"_s));
        group->addSmallButton(command(u"افزودن دستگاه کارت خوان"_s));
    }
    // A menu-button group whose checkable command lives only in its menu.
    QMenu *switches = ribbon.addGroup(page, u"تنظیمات"_s)->addMenuButton(u"تنظیمات"_s, QIcon());
    switches->addAction(command(u"بی صدا"_s, true));
    // The spin box is wider than the drop-down button that replaces a collapsed group.
    auto *margin = new QSpinBox;
    // Wider than the drop-down that takes its place.
    margin->setMinimumWidth(200);
    ribbon.addGroup(page, u"حاشیه"_s)->addControl(margin);
    ribbon.show();

    // The test takes findChildren's order as the order groups were added: index 3 is the fourth
    // button group, and last is the margin group.
    const QList<TQVRibbonGroup *> groups = page->findChildren<TQVRibbonGroup *>();
    // Counts visible buttons with text under the picture, the large style.
    const auto largeButtons = [&] {
        int large = 0;
        for (const QToolButton *button : page->findChildren<QToolButton *>())
            large += button->isVisible() && button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
        return large;
    };
    // At 4000 pixels every group is Large, and that large-button count becomes the baseline
    // restored at the end.
    ribbon.resize(4000, 160);
    QApplication::processEvents();
    const int allLarge = largeButtons();
    for (const TQVRibbonGroup *group : groups)
        EXPECT_EQ(group->fitSize(), Size::Large);

    for (const int width : {900, 600, 300})
    {
        ribbon.resize(width, 160);
        QApplication::processEvents();
        for (const QToolButton *button : page->findChildren<QToolButton *>())
        {
            if (button->isVisible())
                ExpectCaptionWhole(button, std::to_string(width));
        }
        for (const TQVRibbonGroup *group : groups)
        {
            // Each group's rectangle, in ribbon coordinates, must lie wholly inside the ribbon.
            const QRect place(group->mapTo(&ribbon, QPoint()), group->size());
            EXPECT_TRUE(ribbon.rect().contains(place)) << width << " " << group->caption().toStdString();
        }
        // The first group in the row is the last to step down.
        EXPECT_LE(static_cast<int>(groups.first()->fitSize()), static_cast<int>(groups.at(3)->fitSize())) << width;

        // Commands are reachable through a visible button's default action or its menu's actions.
        QList<QAction *> reachable;
        for (const QToolButton *button : page->findChildren<QToolButton *>())
        {
            if (!button->isVisible())
                continue;
            if (button->defaultAction())
                reachable.append(button->defaultAction());
            if (button->menu())
                reachable += MenuActions(button->menu());
        }
        for (QAction *action : std::as_const(commands))
            EXPECT_TRUE(reachable.contains(action)) << width << " " << action->text().toStdString();
        // A control is on the page, or on its collapsed group's drop-down.
        const TQVRibbonGroup *marginGroup = groups.last();
        // The spin box is either visible on the page, or its group is collapsed and the
        // drop-down's menu holds it.
        EXPECT_TRUE(margin->isVisibleTo(page)
                    || (marginGroup->fitSize() == Size::Collapsed
                        && marginGroup->collapsedButton()->menu()->isAncestorOf(margin)))
            << width;
    }
    // At 300 pixels even the first group, the last to step down, is collapsed.
    EXPECT_EQ(groups.last()->fitSize(), Size::Collapsed);
    EXPECT_EQ(groups.first()->fitSize(), Size::Collapsed);
    const QList<QAction *> dropped = groups.first()->collapsedButton()->menu()->actions();
    ASSERT_FALSE(dropped.isEmpty());
    // Index 1 is the second command added to the first group, the checked "وضعیت ارسالها", so the
    // drop-down keeps its check state.
    EXPECT_TRUE(dropped.at(1)->isCheckable() && dropped.at(1)->isChecked());
    // InstantPopup makes a single click open the collapsed group's menu.
    EXPECT_EQ(groups.first()->collapsedButton()->popupMode(), QToolButton::InstantPopup);

    // Widening again must bring back every large button and put the spin box back on the page.
    ribbon.resize(4000, 160);
    QApplication::processEvents();
    EXPECT_EQ(largeButtons(), allLarge);
    EXPECT_TRUE(margin->isVisibleTo(page));
    for (const TQVRibbonGroup *group : groups)
        EXPECT_EQ(group->fitSize(), Size::Large);
}

TEST(Ribbon, PagesLeaveAndRejoinTheTabRowAtItsEnd)
{
    TQVRibbon ribbon;
    QWidget *a = ribbon.addPage(u"pgA"_s, u"A"_s);
    QWidget *b = ribbon.addPage(u"pgB"_s, u"B"_s);
    QWidget *c = ribbon.addPage(u"pgC"_s, u"C"_s);
    EXPECT_EQ(ribbon.tabCaptions(), (QStringList{u"A"_s, u"B"_s, u"C"_s}));

    // Index 2 is page C. Removing B shifts C to index 1, yet it stays current.
    ribbon.setCurrentTab(2);
    ribbon.removePageTab(b);
    EXPECT_EQ(ribbon.tabCaptions(), (QStringList{u"A"_s, u"C"_s}));
    // The page that was showing stays showing.
    EXPECT_EQ(ribbon.pageAt(ribbon.currentTab()), c);

    // Removing the current tab falls back to A.
    ribbon.removePageTab(c);
    EXPECT_EQ(ribbon.pageAt(ribbon.currentTab()), a);
    // Showing B twice adds it once, at the end of the row after A.
    ribbon.showPageTab(b);
    ribbon.showPageTab(b);
    EXPECT_EQ(ribbon.tabCaptions(), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_TRUE(ribbon.hasPageTab(b));
    EXPECT_FALSE(ribbon.hasPageTab(c));
}

// The tab row stays in sight while the application menu is open, however it is opened: in a
// right-to-left window the tabs start right under the application button.
TEST(Ribbon, ApplicationMenuLeavesTheTabRowInSight)
{
    struct Case
    {
        const char *how;
        Qt::LayoutDirection direction;
        bool byMouse;
    };
    for (const Case &c :
         {Case{"click, right to left", Qt::RightToLeft, true}, Case{"keys, right to left", Qt::RightToLeft, false},
          Case{"click, left to right", Qt::LeftToRight, true}})
    {
        SCOPED_TRACE(c.how);
        QWidget window;
        window.setLayoutDirection(c.direction);
        auto *ribbon = new TQVRibbon(&window);
        for (const QString &caption : {u"عمومی"_s, u"خروجی"_s, u"تنظیمات"_s, u"فایلها"_s})
            ribbon->addPage(u"pg"_s + caption, caption);
        for (const QString &entry : {u"جدید"_s, u"فراخوانی"_s, u"ذخیره"_s, u"خروج"_s})
            ribbon->applicationMenu()->addAction(entry);
        window.setGeometry(20, 20, 700, 400);
        ribbon->setGeometry(0, 0, 700, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QMenu *menu = ribbon->applicationMenu();
        QRect shownAt;
        // Opening the menu blocks, so a zero timer fired while it shows records its geometry and
        // closes it.
        QTimer::singleShot(0, menu, [menu, &shownAt] {
            shownAt = menu->geometry();
            menu->close();
        });
        if (c.byMouse)
            QTest::mouseClick(ribbon->applicationButton(), Qt::LeftButton);
        else
            ribbon->keyTips()->openApplicationMenu();
        // The menu may open asynchronously, so the test waits until the timer has run.
        QTRY_VERIFY(!shownAt.isNull());
        menu->close();
        const QRect tabs(ribbon->tabBar()->mapToGlobal(QPoint(0, 0)), ribbon->tabBar()->size());
        EXPECT_FALSE(shownAt.intersects(tabs)) << shownAt.top() << " " << tabs.bottom();
        // It still drops from its button's side, just under the row.
        const QRect button(ribbon->applicationButton()->mapToGlobal(QPoint(0, 0)), ribbon->applicationButton()->size());
        // The menu's top sits exactly one pixel below the tab bar's bottom.
        EXPECT_EQ(shownAt.top(), tabs.bottom() + 1);
        // The two horizontal ranges overlap, so the menu drops from the button's side in either
        // direction.
        EXPECT_TRUE(shownAt.left() <= button.right() && shownAt.right() >= button.left())
            << shownAt.left() << ".." << shownAt.right() << " " << button.left() << ".." << button.right();
    }
}

// A key tip leaves a large button's caption readable, one line or two, in either direction.
TEST(Ribbon, KeyTipsOnLargeButtonsHideNoCaption)
{
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight})
    {
        SCOPED_TRACE(direction);
        // The ribbon's style sheet keeps a parent's font from its buttons: the program's font is
        // the application's.
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        const QFont previous = QApplication::font();
        QApplication::setFont(QFont(u"Vazir"_s, 10));
        const auto restore = qScopeGuard([&previous] { QApplication::setFont(previous); });
        QWidget window;
        window.setLayoutDirection(direction);
        auto *ribbon = new TQVRibbon(&window);
        QWidget *page = ribbon->addPage(u"pgFiles"_s, u"فایلها"_s);
        // A plain light picture, so only the caption draws dark pixels.
        QPixmap picture(32, 32);
        picture.fill(QColor(255, 230, 0));
        QList<QToolButton *> buttons;
        TQVRibbonGroup *group = ribbon->addGroup(page, u"نمایش"_s);
        for (const QString &caption : {u"پنل پیشنمایش"_s, u"پوشه جدید"_s, u"فیلتر"_s})
        {
            auto *action = new QAction(QIcon(picture), caption, &window);
            buttons.append(group->addLargeButton(action));
        }
        window.resize(700, 200);
        ribbon->resize(700, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The first caption must wrap to two lines, so the two-line case is really tested.
        ASSERT_EQ(TQVRibbonGroup::captionLines(buttons.first()).size(), 2);
        QList<QImage> faces;
        // Each face is grabbed before the tips appear, so it shows only picture and caption.
        for (QToolButton *button : buttons)
            faces.append(button->grab().toImage());
        ribbon->keyTips()->showCommandTips();
        const QList<QLabel *> tips = window.findChildren<QLabel *>(u"keyTip"_s);
        for (int i = 0; i < buttons.size(); ++i)
        {
            QToolButton *button = buttons.at(i);
            SCOPED_TRACE(button->text().toStdString());
            const QString tip = ribbon->keyTips()->tipOf(button);
            ASSERT_FALSE(tip.isEmpty());
            const auto label =
                std::find_if(tips.cbegin(), tips.cend(), [&tip](const QLabel *l) { return l->text() == tip; });
            ASSERT_NE(label, tips.cend());
            // The tip label's position is mapped from window to button coordinates and clipped to
            // the button.
            const QRect over =
                QRect(button->mapFrom(&window, (*label)->pos()), (*label)->size()).intersected(button->rect());
            // The grab is scaled to the button's size so pixel positions match its coordinates
            // when the device pixel ratio is above 1.
            const QImage &face = faces.at(i).scaled(button->size());
            int inkCovered = 0;
            // A pixel with gray under 110 counts as caption ink. The yellow picture's qGray is
            // (255·11 + 230·16 + 0·5)/32 ≈ 202, so only text passes.
            for (int y = over.top(); y <= over.bottom(); ++y)
            {
                for (int x = over.left(); x <= over.right(); ++x)
                    inkCovered += qGray(face.pixel(x, y)) < 110 ? 1 : 0;
            }
            EXPECT_EQ(inkCovered, 0) << "tip at " << over.x() << "," << over.y();
        }
    }
}

TEST(Ribbon, SmallButtonsStackThreeToAColumn)
{
    TQVRibbon ribbon;
    QWidget *page = ribbon.addPage(u"pg"_s, u"P"_s);
    TQVRibbonGroup *group = ribbon.addGroup(page, u"G"_s);
    QAction large(u"Large"_s);
    QToolButton *big = group->addLargeButton(&large);
    QList<QAction *> actions;
    QList<QToolButton *> smalls;
    // Four small buttons: one more than a column holds.
    for (int i = 0; i < 4; ++i)
    {
        actions.append(new QAction(u"S%1"_s.arg(i), &ribbon));
        smalls.append(group->addSmallButton(actions.last()));
    }
    ribbon.resize(600, 160);
    ribbon.show();
    // Large buttons put text under the picture, small ones beside it.
    EXPECT_EQ(big->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(smalls.at(0)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    // The first three share a column; the fourth starts the next one.
    EXPECT_EQ(smalls.at(0)->x(), smalls.at(2)->x());
    EXPECT_LT(smalls.at(0)->y(), smalls.at(1)->y());
    EXPECT_NE(smalls.at(3)->x(), smalls.at(0)->x());
    EXPECT_EQ(smalls.at(3)->y(), smalls.at(0)->y());
    EXPECT_EQ(group->caption(), u"G"_s);
}

TEST(Ribbon, QuickAccessNamesSkipSeparators)
{
    TQVRibbon ribbon;
    QAction save(u"S"_s);
    save.setObjectName(u"acSave"_s);
    QAction print(u"P"_s);
    print.setObjectName(u"acPrint"_s);
    // The separator in between has no name, and quickAccessNames leaves it out.
    ribbon.quickAccessBar()->addAction(&save);
    ribbon.quickAccessBar()->addSeparator();
    ribbon.quickAccessBar()->addAction(&print);
    EXPECT_EQ(ribbon.quickAccessNames(), (QStringList{u"acSave"_s, u"acPrint"_s}));
}
// The ribbon's icons read their pictures when first drawn; drawn, they must look as the style's
// own, and one picture asked for twice is one icon.
TEST(Ribbon, IconsReadWhenDrawnMatchTheStyles)
{
    LazyStyleIcons icons;
    for (const QStyle::StandardPixmap picture : {QStyle::SP_FileIcon, QStyle::SP_DialogSaveButton, QStyle::SP_DirIcon})
    {
        const QIcon lazy = icons.icon(picture);
        EXPECT_FALSE(lazy.isNull());
        // Asking for the same picture twice must give one icon, as the equal cache keys show.
        EXPECT_EQ(lazy.cacheKey(), icons.icon(picture).cacheKey());
        // Both images are converted to one format so that == compares pixels, not storage.
        const QImage drawn = lazy.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage own = QApplication::style()->standardIcon(picture).pixmap(32, 32).toImage().convertToFormat(
            QImage::Format_ARGB32);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn, own) << picture;

        // Drawing through QIcon::paint checks the drawing path as well as pixmap().
        const auto painted = [](const QIcon &icon) {
            QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            icon.paint(&painter, image.rect());
            return image;
        };
        EXPECT_EQ(painted(lazy), painted(QApplication::style()->standardIcon(picture))) << picture;
    }
    // Different pictures must not share one cached icon.
    EXPECT_NE(icons.icon(QStyle::SP_FileIcon).cacheKey(), icons.icon(QStyle::SP_DirIcon).cacheKey());
}
} // namespace
