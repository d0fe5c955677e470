#include <algorithm>
#include <iostream>

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include "JourneyHarness.h"
#include "explorer/ExplorerTabTexts.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVColorButton.h"
#include "shell/OptionsTexts.h"
#include "shell/OptionsValues.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "support/MenuClicks.h"
#include "support/UrlOpeners.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class ControlsJourney : public JourneyTest
{
protected:
    void TearDown() override
    {
        JourneyTest::TearDown();
        Durvan::setUrlOpener(nullptr);
    }
};

// The button beside the invoice number opens the options on "شماره زنی".
TEST_F(ControlsJourney, TheButtonBesideTheNumberOpensTheOptionsOnTheNumbering)
{
    ASSERT_FALSE(startProgram());
    QWidget *button = window().invoicePage()->numberSettingsButton();
    ASSERT_TRUE(button->isVisible()) << "the shipped sheet shows a number";
    QString page;
    QString listed;
    ASSERT_TRUE(Journey::whileModal<TfrmOptions>([button] { QTest::mouseClick(button, Qt::LeftButton); },
                                                 [&](TfrmOptions &options) {
                                                     page = options.pageStack()->currentWidget()->objectName();
                                                     listed = options.pageList()->currentItem()->text();
                                                     snapshot(u"options-from-the-number"_s, &options);
                                                 }));
    EXPECT_EQ(page, u"tsNumbering"_s);
    EXPECT_EQ(listed, Durvan::OptionsTexts::PageNumbering);
}

// "وب سایت" of the application menu opens the maker's page of the program, or, with no browser on
// the computer, says so with the page's address.
TEST_F(ControlsJourney, TheWebSiteEntryOpensTheMakersPageOrNamesTheMissingBrowser)
{
    ASSERT_FALSE(startProgram());
    auto *appButton = RibbonOf(window())->findChild<QToolButton *>(u"rbnAppButton"_s);
    ASSERT_NE(appButton, nullptr);
    const QString address = Durvan::ProductPageUrl();
    for (const bool browser : {true, false})
    {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        Durvan::setUrlOpener(browser ? &DurvanTest::OpenInBrowser : &DurvanTest::NoBrowser);
        DurvanTest::OpenedUrls().clear();
        const qsizetype shown = boxes().size();
        ASSERT_TRUE(DurvanTest::ClickMenuEntry(appButton, actions().actWebsite)) << "the application menu opens";
        settle();
        EXPECT_EQ(DurvanTest::OpenedUrls(), QList<QUrl>{QUrl(address)});
        const QStringList told = boxes().mid(shown);
        EXPECT_EQ(told, browser ? QStringList() : QStringList{Durvan::ProductPageNotOpenedMessage(address)});
    }
}

// "پوشه جدید" on the ribbon's "فایلها" tab asks for a name from the first click, before the files
// page was ever opened, and makes the folder in the customers' folder the page then shows.
TEST_F(ControlsJourney, NewFolderAsksForANameFromTheFirstClick)
{
    ASSERT_FALSE(startProgram());
    const QString customers = window().options().CustomersRootFolder();
    ASSERT_FALSE(customers.isEmpty());
    const qsizetype shown = boxes().size();
    typeInBoxes({u"قراردادها"_s});
    answerBoxes({u"btnOk"_s});
    trigger(actions().actExpNewFolder);
    EXPECT_EQ(boxes().mid(shown), QStringList{Durvan::ExplorerTabTexts::NewFolderPrompt()});
    EXPECT_EQ(PagesOf(window())->currentIndex(), IMainWindow::tsExplorer);
    EXPECT_TRUE(QFileInfo(QDir(customers).filePath(u"قراردادها"_s)).isDir());
    snapshot(u"files-new-folder"_s);
}

// QObject answers whether a signal is listened to only to its own kind; this one asks for the test.
class ListenerCheck : public QObject
{
public:
    static bool listened(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&ListenerCheck::isSignalConnected))(signal);
    }
};

// The guard: every command and button of the window and of the windows its commands open has
// something that listens to it, a handler or a switch that a reader follows. It is found thus:
// - an action: Qt's own links from the menus, buttons and group that show it are taken away
//   first (the program is ended after), then its triggered or toggled signal must still reach
//   something;
// - a button: a menu of its own, an action that it runs (checked as an action), or a listener on
//   its clicked or toggled signal, or on its button group's;
// - check boxes and radio buttons are values read when their window is confirmed, as edits are,
//   and Qt's own dialogs (file and print dialogs) are Qt's: both are left out.
// The windows are the main window with every page and ribbon page made, and every window or
// menu that one of its commands opens, walked while it is open.
class EveryControlAnswers : public ControlsJourney
{
protected:
    // Actions that hold a value and are no command: nothing runs when they are triggered.
    static inline const QSet<QString> NO_EFFECT = {
        // The advertisement strip's remark, kept in its caption for the printed invoice.
        u"TfrmDurvanMain/actRemark"_s,
        // The name of the other output sheet, shown beside the choice.
        u"TfrmDurvanMain/actCurPrintReportName"_s,
        // The grid header's "fit the columns": given no effect; its check is kept with the sheet.
        u"TfrmDurvanMain/actAutoSizeCols"_s,
    };
    // Switches read where they act, with no listener of their own.
    static inline const QSet<QString> READ_WHEN_USED = {
        // The warehouse window's menus: read by the next search and the next report.
        u"TfrmBank/mnuFilterAllWarehouses"_s,
        u"TfrmBank/mnuRepShowUnitCol"_s,
        u"TfrmBank/mnuRepUseTaxCodeForCode"_s,
        // The calculator's "ارتفاع خودکار", read as it shows its lines and by "C".
        u"TfrmCalculator/actAutoHeight"_s,
    };

    static bool listened(const QObject *object, const QMetaMethod &signal)
    {
        return ListenerCheck::listened(object, signal);
    }

    static bool actionListened(const QObject *action)
    {
        return listened(action, QMetaMethod::fromSignal(&QAction::triggered))
               || listened(action, QMetaMethod::fromSignal(&QAction::toggled));
    }

    // Qt's links from the widgets and the group that show an action are taken away; what listens
    // then is the program's. A choice of an exclusive group answers when another of its group
    // does: choosing it unchooses that one.
    static QList<QAction *> silentActions(const QList<QAction *> &actions)
    {
        QHash<QAction *, QList<QAction *>> mates;
        QSet<QAction *> groupListened;
        for (QAction *action : actions)
        {
            if (QActionGroup *group = action->actionGroup())
            {
                if (group->isExclusive())
                    mates.insert(action, group->actions());
                if (listened(group, QMetaMethod::fromSignal(&QActionGroup::triggered)))
                    groupListened.insert(action);
            }
        }
        for (QAction *action : actions)
        {
            for (QObject *shownIn : action->associatedObjects())
            {
                if (auto *widget = qobject_cast<QWidget *>(shownIn))
                    widget->removeAction(action);
            }
            if (QActionGroup *group = action->actionGroup())
                group->removeAction(action);
        }
        QList<QAction *> found;
        for (QAction *action : actions)
        {
            const QList<QAction *> group = mates.value(action);
            if (!actionListened(action) && !groupListened.contains(action)
                && std::none_of(group.cbegin(), group.cend(), actionListened))
                found.append(action);
        }
        return found;
    }

    static bool buttonAnswers(QAbstractButton *button)
    {
        if (auto *tool = qobject_cast<QToolButton *>(button); tool && (tool->menu() || tool->defaultAction()))
            return true;
        if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu())
            return true;
        // Not pressed and released: a tool button listens to those itself.
        if (listened(button, QMetaMethod::fromSignal(&QAbstractButton::clicked))
            || listened(button, QMetaMethod::fromSignal(&QAbstractButton::toggled)))
            return true;
        const QButtonGroup *group = button->group();
        return group
               && (listened(group, QMetaMethod::fromSignal(&QButtonGroup::buttonClicked))
                   || listened(group, QMetaMethod::fromSignal(&QButtonGroup::idClicked))
                   || listened(group, QMetaMethod::fromSignal(&QButtonGroup::buttonToggled))
                   || listened(group, QMetaMethod::fromSignal(&QButtonGroup::idToggled)));
    }

    static bool colorButtonAnswers(const TQVColorButton *button)
    {
        return button->Action() || button->DropDownMenu()
               || listened(button, QMetaMethod::fromSignal(&TQVColorButton::OnClick));
    }

    static bool isValueBox(const QObject *control)
    {
        return qobject_cast<const QCheckBox *>(control) || qobject_cast<const QRadioButton *>(control);
    }

    // Qt's own dialogs, and the parts Qt's composite controls make and wire for themselves.
    static bool isQtsOwn(const QObject &control, const QObject &window)
    {
        static const QSet<QString> dialogs = {u"QFileDialog"_s,  u"QPrintDialog"_s,   u"QPageSetupDialog"_s,
                                              u"QColorDialog"_s, u"QFontDialog"_s,    u"QMessageBox"_s,
                                              u"QInputDialog"_s, u"QProgressDialog"_s};
        if (dialogs.contains(QString::fromLatin1(window.metaObject()->className())))
            return true;
        for (const QObject *above = control.parent(); above && above != &window; above = above->parent())
        {
            if (above->inherits("QCalendarWidget") || above->inherits("QLineEdit") || above->inherits("QComboBox")
                || above->inherits("QAbstractSpinBox") || above->inherits("QTabBar"))
                return true;
        }
        return false;
    }

    static QString nameOf(const QWidget &window, const QObject &control)
    {
        QString name = control.objectName();
        if (name.isEmpty())
        {
            if (const auto *action = qobject_cast<const QAction *>(&control))
                name = u'"' + action->text() + u'"';
            else if (const auto *button = qobject_cast<const QAbstractButton *>(&control))
                name = u'"' + button->text() + u'"';
            for (const QObject *above = control.parent(); above && above != &window; above = above->parent())
                name += u" in "_s + QString::fromLatin1(above->metaObject()->className()) + u' ' + above->objectName();
        }
        return QString::fromLatin1(window.metaObject()->className()) + u'/' + name;
    }

    // The controls a window made: its children's, its menus' included, but not those of another
    // window standing on it (walked on its own when one of the commands opens it).
    static void collect(const QObject &object, const QWidget &window, QList<QObject *> &controls)
    {
        for (QObject *child : object.children())
        {
            const auto *widget = qobject_cast<const QWidget *>(child);
            if (widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget))
                continue;
            if (isQtsOwn(*child, window))
                continue;
            controls.append(child);
            collect(*child, window, controls);
        }
    }

    // Walks the controls of a window (and of the menus it owns); the silent ones are added to
    // `silent`. Its actions are taken out of their widgets, so the window is of no further use.
    void walk(QWidget &window)
    {
        if (isQtsOwn(window, window))
            return;
        ++windows;
        walkedNames.append(QString::fromLatin1(window.metaObject()->className()));
        QList<QObject *> controls;
        collect(window, window, controls);
        QList<QAction *> actions;
        if (auto *menu = qobject_cast<QMenu *>(&window))
            actions = menu->actions();
        for (QObject *control : controls)
        {
            if (auto *button = qobject_cast<QAbstractButton *>(control); button && !isValueBox(button))
            {
                ++buttons;
                if (!buttonAnswers(button))
                    silent.append(nameOf(window, *button));
            }
            else if (auto *colorButton = qobject_cast<TQVColorButton *>(control))
            {
                ++buttons;
                if (!colorButtonAnswers(colorButton))
                    silent.append(nameOf(window, *colorButton));
            }
            else if (auto *action = qobject_cast<QAction *>(control); action && !actions.contains(action))
            {
                actions.append(action);
            }
        }
        // Separators, submenus' own entries, widgets standing in a menu (a folded ribbon group's
        // boxes) and Qt's inner actions ("_q_...") are no commands.
        actions.removeIf([](const QAction *action) {
            return action->isSeparator() || action->menu() || qobject_cast<const QWidgetAction *>(action)
                   || action->objectName().startsWith(u"_q_"_s);
        });
        actionCount += static_cast<int>(actions.size());
        for (QAction *action : silentActions(actions))
        {
            const QString name = nameOf(window, *action);
            if (READ_WHEN_USED.contains(name) || NO_EFFECT.contains(name))
                excused.insert(name);
            else
                silent.append(name);
        }
    }

    // Walks and closes every window or menu that stands open besides the main window, each once.
    void walkOpenWindows()
    {
        QList<QWidget *> open = QApplication::topLevelWidgets();
        open.prepend(QApplication::activeModalWidget());
        open.prepend(QApplication::activePopupWidget());
        for (QWidget *widget : open)
        {
            if (!widget || widget == &window() || !widget->isVisible() || walkedWindows.contains(widget))
                continue;
            walkedWindows.append(widget);
            walk(*widget);
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->reject();
            else
                widget->close();
        }
    }

    QStringList silent;
    // The named ones met silent: a name given a listener later leaves its list.
    QSet<QString> excused;
    QList<QPointer<QWidget>> walkedWindows;
    QStringList walkedNames;
    int windows = 0;
    int buttons = 0;
    int actionCount = 0;
};

// The window's commands answer from the start, before any page beside the invoice or any ribbon
// tab but the first was opened: none is bound only once its page is made.
TEST_F(EveryControlAnswers, TheWindowsCommandsAnswerFromTheStart)
{
    ASSERT_FALSE(startProgram());
    QList<QAction *> commands;
    for (TAction *action : actions().byName)
    {
        // A switch keeps its state for whoever reads it, which may be a page made later.
        if (!action->isCheckable())
            commands.append(action);
    }
    for (QAction *action : silentActions(commands))
    {
        if (!NO_EFFECT.contains(nameOf(window(), *action)))
            silent.append(action->objectName());
    }
    silent.sort();
    EXPECT_EQ(silent, QStringList());
}

// Every command and button of the window, with all its pages made, and of every window or menu
// one of its commands opens.
TEST_F(EveryControlAnswers, EveryControlOfTheWindowAndOfTheWindowsItOpensAnswers)
{
    ASSERT_FALSE(startProgram());
    Durvan::setUrlOpener(&DurvanTest::OpenInBrowser);
    // Every window or menu a command opens is walked and closed while it is open, modal or not;
    // one that comes a moment later (the templates, after the ribbon's menu has closed) is met
    // during a later command.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [this] { walkOpenWindows(); });
    poll.start();
    QStringList names = actions().byName.keys();
    names.sort();
    for (const QString &name : names)
    {
        TAction *action = actions().named(name);
        // Exit would end the run the walk stands on; a disabled command cannot be run.
        if (action == actions().actExit || !action->isEnabled())
            continue;
        action->trigger();
        settle(30);
        if (window().IsPreviewShowing())
            window().ExitPreview();
        window().ShowPage(IMainWindow::tsDurvan);
    }
    settle(500);
    poll.stop();
    walkOpenWindows();
    // The main window with every page and ribbon page made.
    for (int page = 0; page < PagesOf(window())->count(); ++page)
        MadePageOf(window(), page);
    TQVRibbon *ribbon = RibbonOf(window());
    for (int tab = 0; tab < ribbon->tabCount(); ++tab)
        ribbon->setCurrentTab(tab);
    settle();
    walk(window());
    std::cout << "walked " << windows << " windows and menus (" << walkedNames.join(u", "_s).toStdString()
              << "): " << actionCount << " actions, " << buttons << " buttons\n";
    EXPECT_EQ(silent, QStringList());
    EXPECT_EQ(excused, NO_EFFECT + READ_WHEN_USED) << "a named control that answers now leaves its list";
}
} // namespace
