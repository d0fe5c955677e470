#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "JourneyHarness.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

// The commands a page offers: every button's action and what its own menu holds. A collapsed
// group's drop-down only repeats them.
QList<QAction *> PageCommands(const QWidget *page)
{
    QList<QAction *> commands;
    for (const QToolButton *button : page->findChildren<QToolButton *>())
    {
        if (button->objectName() == u"ribbonGroupMenu"_s)
            continue;
        if (button->defaultAction())
            commands.append(button->defaultAction());
        if (button->menu())
            commands += MenuActions(button->menu());
    }
    // A command the window hides is not offered.
    commands.removeIf([](const QAction *command) { return !command->isVisible(); });
    return commands;
}

// What the user can reach on the page as it stands: the visible buttons and their menus.
QList<QAction *> Reachable(const QWidget *page)
{
    QList<QAction *> reachable;
    for (const QToolButton *button : page->findChildren<QToolButton *>())
    {
        if (!button->isVisibleTo(page))
            continue;
        if (button->defaultAction())
            reachable.append(button->defaultAction());
        if (button->menu())
            reachable += MenuActions(button->menu());
    }
    return reachable;
}

// The spin and combo boxes of a page the user can reach: on the page, or on the panel of a
// visible drop-down.
bool ControlReachable(const QWidget *page, const QWidget *control)
{
    if (control->isVisibleTo(page))
        return true;
    for (const QToolButton *button : page->findChildren<QToolButton *>())
    {
        if (button->isVisibleTo(page) && button->menu() && button->menu()->isAncestorOf(control))
            return !control->isHidden();
    }
    return false;
}

QStringList LargeButtons(const QWidget *page)
{
    QStringList large;
    for (const QToolButton *button : page->findChildren<QToolButton *>())
    {
        if (button->isVisibleTo(page) && button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            large.append(button->text());
    }
    return large;
}

class RibbonFitJourney : public JourneyTest
{
protected:
    // The ribbon's pages, the preview's too, which has a tab only while a preview shows.
    QList<QWidget *> pages() const
    {
        QList<QWidget *> all;
        for (int tab = 0; tab < RibbonOf(window())->tabCount(); ++tab)
            all.append(RibbonOf(window())->pageAt(tab));
        all.append(PreviewRibbonPageOf(window()));
        return all;
    }

    void showPage(QWidget *page)
    {
        TQVRibbon *ribbon = RibbonOf(window());
        ribbon->showPageTab(page);
        for (int tab = 0; tab < ribbon->tabCount(); ++tab)
        {
            if (ribbon->pageAt(tab) == page)
                ribbon->setCurrentTab(tab);
        }
        settle();
    }

    void setWidth(int width)
    {
        window().setWindowState(Qt::WindowNoState);
        settle();
        // Leaving the maximised state restores the window's earlier size after a while.
        window().resize(width, 768);
        [[maybe_unused]] const bool resized = QTest::qWaitFor([&] { return window().width() == width; }, 1000);
        settle();
        ASSERT_EQ(window().width(), width);
    }
};

// At the common laptop width, at 1024 and at 800, on the shipped sheet, light and dark: on every ribbon
// page no caption is cut, every group lies within the ribbon, every command stays reachable,
// and the large buttons come back when the window is wide again.
TEST_F(RibbonFitJourney, EveryPageFitsWithItsCaptionsWhole)
{
    ASSERT_FALSE(startProgram());
    TQVRibbon *ribbon = RibbonOf(window());
    QWidget *preview = PreviewRibbonPageOf(window());
    for (const bool dark : {false, true})
    {
        if (dark)
            trigger(actions().actDarkMode);
        QHash<QWidget *, QStringList> wideLarge;
        for (const int width : {1366, 1024, 800, 1366})
        {
            setWidth(width);
            for (QWidget *page : pages())
            {
                showPage(page);
                const std::string where =
                    page->objectName().toStdString() + " at " + std::to_string(width) + (dark ? " dark" : " light");
                for (const QToolButton *button : page->findChildren<QToolButton *>())
                {
                    if (!button->isVisibleTo(page))
                        continue;
                    const int beside =
                        button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? button->iconSize().width() : 0;
                    for (const QString &line : TQVRibbonGroup::captionLines(button))
                    {
                        EXPECT_LE(button->fontMetrics().horizontalAdvance(line) + beside, button->width())
                            << where << ": " << line.toStdString();
                    }
                    EXPECT_GE(button->width(), button->sizeHint().width())
                        << where << ": " << button->text().toStdString();
                    EXPECT_GE(button->height(), button->sizeHint().height())
                        << where << ": " << button->text().toStdString();
                }
                for (const TQVRibbonGroup *group : page->findChildren<TQVRibbonGroup *>())
                {
                    const QRect place(group->mapTo(ribbon, QPoint()), group->size());
                    EXPECT_TRUE(ribbon->rect().contains(place)) << where << ": " << group->caption().toStdString();
                }
                const QList<QAction *> reachable = Reachable(page);
                for (QAction *command : PageCommands(page))
                    EXPECT_TRUE(reachable.contains(command)) << where << ": " << command->text().toStdString();
                for (const QWidget *control : page->findChildren<QAbstractSpinBox *>())
                    EXPECT_TRUE(ControlReachable(page, control))
                        << where << ": " << control->objectName().toStdString();
                for (const QWidget *control : page->findChildren<QComboBox *>())
                    EXPECT_TRUE(ControlReachable(page, control))
                        << where << ": " << control->objectName().toStdString();

                if (!wideLarge.contains(page))
                {
                    wideLarge.insert(page, LargeButtons(page));
                }
                else if (width == 1366)
                {
                    EXPECT_EQ(LargeButtons(page), wideLarge.value(page)) << where;
                }
                snapshot(u"ribbon-%1-%2-%3"_s.arg(page->objectName()).arg(width).arg(dark ? u"dark"_s : u"light"_s),
                         ribbon);
            }
            ribbon->removePageTab(preview);
        }
        // Wide enough for all, every large button is large.
        if (!dark)
        {
            setWidth(4000);
            for (QWidget *page : pages())
            {
                showPage(page);
                for (const TQVRibbonGroup *group : page->findChildren<TQVRibbonGroup *>())
                    EXPECT_EQ(group->fitSize(), TQVRibbonGroup::Size::Large) << group->caption().toStdString();
            }
            ribbon->removePageTab(preview);
        }
    }
}
} // namespace
