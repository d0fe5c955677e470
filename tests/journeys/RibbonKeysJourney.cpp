#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "JourneyHarness.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/ShellDocument.h"
#include "shell/widgets/RibbonKeyTips.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

// The Persian letter on each Latin letter's key (QWERTY order), as a Persian layout types it.
const QString LATIN_ROW = u"QWERTYUIOPASDFGHJKLZXCVBNM"_s;
const QString PERSIAN_ROW = u"ضصثقفغعهخحشسیبلاتنمظطزرذدپ"_s;

enum class Reach
{
    LatinTips,
    PersianTips,
    F10,
};

class RibbonKeysJourney : public JourneyTest
{
protected:
    TQVRibbon *ribbon() const { return RibbonOf(window()); }
    RibbonKeyTips *tips() const { return ribbon()->keyTips(); }

    static QWidget *keysTarget()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = keysTarget();
        ASSERT_TRUE(target) << "no widget takes the keys";
        QTest::keyClick(target, k, modifiers);
        settle(0);
    }
    // A tip typed as letters on a Latin layout, or as the Persian letters of the same keys, which
    // come as text with no key code.
    static void typeTip(const QString &tip, bool persian)
    {
        for (const QChar c : tip)
        {
            QWidget *target = keysTarget();
            ASSERT_TRUE(target);
            if (persian && LATIN_ROW.contains(c))
            {
                const QString text(PERSIAN_ROW.at(LATIN_ROW.indexOf(c)));
                QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, text, Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, text, Qt::NoModifier);
            }
            else
            {
                QTest::keyClick(target, static_cast<Qt::Key>(c.unicode()));
            }
            settle(0);
        }
    }

    QTableView *grid() const { return window().gridTabs()->ActiveGride()->View(); }
    // The grid, or the cell editor it keeps open, has the keys.
    bool gridHasFocus() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == grid() || grid()->isAncestorOf(focus));
    }
    void focusGrid() const
    {
        grid()->setFocus();
        settle(0);
        ASSERT_TRUE(gridHasFocus());
    }

    // What a user reaches on the current page, found as the user sees it: its visible tool
    // buttons and the controls that take typing.
    QList<QWidget *> visibleCommands() const
    {
        QWidget *page = ribbon()->pageAt(ribbon()->currentTab());
        QList<QWidget *> found;
        for (QToolButton *button : page->findChildren<QToolButton *>())
        {
            if (button->isVisible())
                found.append(button);
        }
        for (QWidget *control : page->findChildren<QWidget *>())
        {
            const bool typed = qobject_cast<QComboBox *>(control) || qobject_cast<QAbstractSpinBox *>(control)
                               || (qobject_cast<QLineEdit *>(control) && !qobject_cast<QComboBox *>(control->parent())
                                   && !qobject_cast<QAbstractSpinBox *>(control->parent()));
            if (typed && control->isVisible())
                found.append(control);
        }
        return found;
    }

    // Every ribbon command counts its runs instead of running: what is checked is that the keys
    // reach it, and a walk over every command must not open the program's windows.
    void countRunsInsteadOfRunning()
    {
        for (QToolButton *button : ribbon()->findChildren<QToolButton *>())
        {
            QAction *action = button->defaultAction();
            if (!action || m_runs.contains(action))
                continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::disconnect(action, &QAction::toggled, nullptr, nullptr);
            m_runs.insert(action, 0);
            QObject::connect(action, &QAction::triggered, &window(), [this, action] { ++m_runs[action]; });
        }
    }

    // Checks that `command` answered: its action ran once, its menu dropped down (closed again
    // here), or it has the focus.
    void expectReached(QWidget *command, const QString &what)
    {
        const std::string where = what.toStdString();
        auto *button = qobject_cast<QToolButton *>(command);
        if (button && button->menu() && button->popupMode() == QToolButton::InstantPopup)
        {
            EXPECT_EQ(QApplication::activePopupWidget(), button->menu()) << where << ": its menu did not drop down";
            if (QWidget *popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            settle(0);
            return;
        }
        if (button && button->defaultAction())
        {
            EXPECT_EQ(m_runs.value(button->defaultAction()), 1) << where << ": its action did not run once";
            m_runs[button->defaultAction()] = 0;
            return;
        }
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == command || command->isAncestorOf(focus))) << where << ": has no focus";
    }

    void reachByTips(int tab, const QString &tip, bool persian)
    {
        focusGrid();
        key(Qt::Key_Alt);
        ASSERT_EQ(tips()->level(), RibbonKeyTips::Level::Tabs);
        typeTip(tips()->tabTip(tab), persian);
        ASSERT_EQ(ribbon()->currentTab(), tab);
        ASSERT_EQ(tips()->level(), RibbonKeyTips::Level::Commands);
        typeTip(tip, persian);
        EXPECT_EQ(tips()->level(), RibbonKeyTips::Level::Hidden);
    }

    void reachByF10(int tab, int position, QWidget *command)
    {
        focusGrid();
        key(Qt::Key_F10);
        ASSERT_EQ(QApplication::focusWidget(), ribbon()->tabBar());
        const Qt::Key onward = ribbon()->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
        for (int i = 0; i < ribbon()->tabCount() && ribbon()->currentTab() != tab; ++i)
            key(onward);
        ASSERT_EQ(ribbon()->currentTab(), tab);
        key(Qt::Key_Down);
        for (int i = 1; i < position; ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), command);
        // A control is reached when it has the focus; a button runs by Enter or Space.
        if (qobject_cast<QToolButton *>(command))
            key(position % 2 ? Qt::Key_Space : Qt::Key_Return);
    }

    QWidget *ribbonButtonOnQuickAccess(QAction *action) const
    {
        return ribbon()->quickAccessBar()->widgetForAction(action);
    }

    QHash<QAction *, int> m_runs;
};

// A fresh start builds only the first tab's page. Alt and the output tab's tip build the others
// and tip the output page's commands as they are laid out; the print command's tip runs it.
TEST_F(RibbonKeysJourney, TheKeysReachAPageNotBuiltYet)
{
    ASSERT_FALSE(startProgram());
    ASSERT_FALSE(ribbon()->pagesMade());
    focusGrid();
    key(Qt::Key_Alt);
    typeTip(tips()->tabTip(1), false);
    ASSERT_EQ(ribbon()->currentTab(), 1);
    ASSERT_EQ(tips()->level(), RibbonKeyTips::Level::Commands);
    countRunsInsteadOfRunning();
    QToolButton *print = nullptr;
    for (QToolButton *button : ribbon()->pageAt(1)->findChildren<QToolButton *>())
    {
        if (button->defaultAction() == actions().acPrint)
            print = button;
    }
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->isVisible());
    EXPECT_TRUE(tips()->pageCommands().contains(print));
    const QString tip = tips()->tipOf(print);
    ASSERT_FALSE(tip.isEmpty());
    typeTip(tip, false);
    EXPECT_EQ(tips()->level(), RibbonKeyTips::Level::Hidden);
    EXPECT_EQ(m_runs.value(actions().acPrint), 1);
}

// Every command of every tab, the preview's among them, by the key tips (typed on a Latin and on
// a Persian layout) and by F10 and the arrows, in a real window with the shipped sheet.
TEST_F(RibbonKeysJourney, KeyTipsAndF10ReachEveryRibbonCommand)
{
    ASSERT_FALSE(startProgram());
    trigger(actions().acPreview);
    ASSERT_TRUE(window().IsPreviewShowing());
    countRunsInsteadOfRunning();
    ASSERT_EQ(ribbon()->tabCount(), 5);

    for (const Reach reach : {Reach::LatinTips, Reach::PersianTips, Reach::F10})
    {
        SCOPED_TRACE(static_cast<int>(reach));
        for (int tab = 0; tab < ribbon()->tabCount(); ++tab)
        {
            focusGrid();
            ribbon()->setCurrentTab(tab);
            tips()->showCommandTips();
            const QList<QWidget *> commands = visibleCommands();
            ASSERT_FALSE(commands.isEmpty());
            // Each command shows a tip of its own.
            QHash<QWidget *, QString> tipOf;
            QStringList seen;
            for (QWidget *command : commands)
            {
                const QString tip = tips()->tipOf(command);
                ASSERT_FALSE(tip.isEmpty())
                    << "no tip on " << command->metaObject()->className() << " " << command->objectName().toStdString();
                ASSERT_FALSE(seen.contains(tip)) << tip.toStdString();
                seen.append(tip);
                tipOf.insert(command, tip);
            }
            const QList<QWidget *> ring = tips()->pageCommands();
            tips()->hideTips();

            int position = 0;
            for (QWidget *command : ring)
            {
                const QString what =
                    ribbon()->tabCaptions().at(tab) + u" / "_s + tipOf.value(command) + u' '
                    + (qobject_cast<QToolButton *>(command) ? qobject_cast<QToolButton *>(command)->text()
                                                            : command->objectName());
                if (!command->isEnabled())
                {
                    // Its tip shows and runs nothing; the tips wait for another letter.
                    if (reach != Reach::LatinTips)
                        continue;
                    focusGrid();
                    key(Qt::Key_Alt);
                    typeTip(tips()->tabTip(tab), false);
                    typeTip(tipOf.value(command), false);
                    EXPECT_NE(tips()->level(), RibbonKeyTips::Level::Hidden) << what.toStdString();
                    if (auto *button = qobject_cast<QToolButton *>(command); button && button->defaultAction())
                    {
                        EXPECT_EQ(m_runs.value(button->defaultAction()), 0) << what.toStdString();
                    }
                    tips()->hideTips();
                    continue;
                }
                ++position;
                if (reach == Reach::F10)
                    reachByF10(tab, position, command);
                else
                    reachByTips(tab, tipOf.value(command), reach == Reach::PersianTips);
                expectReached(command, what);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// Alt alone shows and hides the tips; Escape steps back a level at a time; a click or the window
// losing the focus takes them away; F10's Escape gives the keys back to the grid.
TEST_F(RibbonKeysJourney, TipsComeAndGoAsInOfficeRibbons)
{
    ASSERT_FALSE(startProgram());
    using Level = RibbonKeyTips::Level;
    struct Step
    {
        const char *what;
        std::function<void()> act;
        Level level;
    };
    const std::vector<Step> steps{
        {"Alt shows the tabs' tips", [] { key(Qt::Key_Alt); }, Level::Tabs},
        {"Alt again hides them", [] { key(Qt::Key_Alt); }, Level::Hidden},
        {"a tab's tip shows its commands'",
         [this] {
             key(Qt::Key_Alt);
             typeTip(tips()->tabTip(0), false);
         },
         Level::Commands},
        {"Escape steps back to the tabs", [] { key(Qt::Key_Escape); }, Level::Tabs},
        {"Escape again hides them", [] { key(Qt::Key_Escape); }, Level::Hidden},
        {"a letter that is no tip keeps them",
         [this] {
             key(Qt::Key_Alt);
             typeTip(tips()->tabTip(0), false);
             for (const QChar c : LATIN_ROW)
             {
                 bool free = true;
                 for (QWidget *command : tips()->pageCommands())
                     free = free && !tips()->tipOf(command).startsWith(c);
                 if (free)
                 {
                     typeTip(QString(c), false);
                     break;
                 }
             }
         },
         Level::Commands},
        {"a key that holds no letter leaves them and does its work",
         [this] {
             QSignalSpy help(actions().actShowHelp, &QAction::triggered);
             key(Qt::Key_Alt);
             key(Qt::Key_F1);
             EXPECT_EQ(help.size(), 1) << "F1 did not reach its action";
         },
         Level::Hidden},
        {"a click hides them", [this] { QTest::mouseClick(grid()->viewport(), Qt::LeftButton); }, Level::Hidden},
        {"another window taking the keys takes them away",
         [this] {
             key(Qt::Key_Alt);
             QWidget other;
             other.resize(200, 100);
             other.show();
             other.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
             settle(0);
             const Level level = tips()->level();
             other.close();
             activateMainWindow();
             focusGrid();
             EXPECT_EQ(level, Level::Hidden);
         },
         Level::Hidden},
        {"the window's new size takes them away",
         [this] {
             key(Qt::Key_Alt);
             window().resize(window().width() - 40, window().height());
         },
         Level::Hidden},
        {"a quick-access button's digit runs it",
         [this] {
             key(Qt::Key_Alt);
             typeTip(tips()->tipOf(ribbonButtonOnQuickAccess(actions().acNew)), false);
         },
         Level::Hidden},
        {"Alt with another key shows none",
         [] {
             QTest::keyPress(keysTarget(), Qt::Key_Alt);
             QTest::keyClick(keysTarget(), Qt::Key_Q, Qt::AltModifier);
             QTest::keyRelease(keysTarget(), Qt::Key_Alt);
         },
         Level::Hidden},
    };
    focusGrid();
    QSignalSpy newRuns(actions().acNew, &QAction::triggered);
    for (const Step &step : steps)
    {
        step.act();
        settle(0);
        EXPECT_EQ(tips()->level(), step.level) << step.what;
    }
    EXPECT_EQ(newRuns.size(), 1);

    // The keys leave the grid for the ribbon and come back to it.
    focusGrid();
    key(Qt::Key_F10);
    EXPECT_EQ(QApplication::focusWidget(), ribbon()->tabBar());
    key(Qt::Key_Down);
    EXPECT_TRUE(ribbon()->pageAt(ribbon()->currentTab())->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Escape);
    EXPECT_TRUE(gridHasFocus());

    // The ribbon is out of the window's Tab order: Shift+Tab from the first control under it
    // does not climb into its buttons.
    QWidget *below = ribbon()->nextInFocusChain();
    while (below && (ribbon()->isAncestorOf(below) || !below->isVisible() || !(below->focusPolicy() & Qt::TabFocus)))
        below = below->nextInFocusChain();
    ASSERT_TRUE(below);
    below->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Backtab);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_FALSE(ribbon()->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className();
}

// Save As under a window manager that gives no standard key for it (the offscreen platform, as
// a bare X11 session, has none): Ctrl+Shift+S still asks for the name.
TEST_F(RibbonKeysJourney, CtrlShiftSSavesAsUnderAPlainPlatform)
{
    ASSERT_FALSE(startProgram());
    focusGrid();
    const QString file = homeFile(u"Documents/با کلید.qkf"_s);
    dialogs.saveNames = {file};
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs.proposals.size(), 1) << "no save-as dialog";
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(window().document().FileName(), file);
}

// The application menu by Alt+F or by its tip, and a recent file opened from it by the arrows
// and Enter.
TEST_F(RibbonKeysJourney, ApplicationMenuOpensARecentFileByKeys)
{
    ASSERT_FALSE(startProgram());
    const QString first = homeFile(u"Documents/اول.qkf"_s);
    const QString second = homeFile(u"Documents/دوم.qkf"_s);
    dialogs.saveNames = {first, second};
    trigger(actions().acSaveAs);
    trigger(actions().acSaveAs);
    ASSERT_EQ(window().document().FileName(), second);

    struct Opening
    {
        const char *how;
        std::function<void()> open;
    };
    const std::vector<Opening> openings{
        {"Alt+F", [] { key(Qt::Key_F, Qt::AltModifier); }},
        {"Alt, then the application button's tip",
         [this] {
             key(Qt::Key_Alt);
             typeTip(tips()->tipOf(ribbon()->applicationButton()), true);
         }},
    };
    for (const Opening &opening : openings)
    {
        SCOPED_TRACE(opening.how);
        focusGrid();
        opening.open();
        ASSERT_EQ(QApplication::activePopupWidget(), ribbon()->applicationMenu());
        auto *recents = ribbon()->applicationMenu()->findChild<QMenu *>(u"mnuRecents"_s);
        ASSERT_TRUE(recents);
        for (int i = 0; i < 12 && ribbon()->applicationMenu()->activeAction() != recents->menuAction(); ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(ribbon()->applicationMenu()->activeAction(), recents->menuAction());
        key(Qt::Key_Return);
        ASSERT_EQ(QApplication::activePopupWidget(), recents);
        // Newest first: the open file, then the one before it.
        const QString other = window().document().FileName() == first ? second : first;
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(window().document().FileName(), other);
    }
}
} // namespace
