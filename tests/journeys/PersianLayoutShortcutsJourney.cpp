#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "JourneyHarness.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

// How a key press comes from a keyboard with only the Persian layout: X11 gives the Persian
// letter as the key code; other platforms may give no key code, only the text.
enum class Code
{
    Letter,
    Unknown,
};

class PersianLayoutShortcutsJourney : public JourneyTest
{
protected:
    QTableView *grid() const { return window().gridTabs()->ActiveGride()->View(); }

    static QWidget *keysTarget()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }
    static void persianKey(QChar letter, Code code, Qt::KeyboardModifiers modifiers)
    {
        QWidget *target = keysTarget();
        ASSERT_TRUE(target);
        const auto key = code == Code::Letter ? static_cast<Qt::Key>(letter.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, target, key, QString(letter), modifiers);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(letter), modifiers);
        settle(0);
    }
    static void latinKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget *target = keysTarget();
        ASSERT_TRUE(target);
        QTest::keyClick(target, key, modifiers);
        settle(0);
    }
    // Whether any action of the window answers `sequence`.
    bool anyActionHas(const QKeySequence &sequence) const
    {
        for (const QAction *action : window().findChildren<QAction *>())
        {
            if (action->shortcuts().contains(sequence))
                return true;
        }
        return false;
    }
};

// The key presses a widget is given (the modifier keys' own aside), as key, text and modifiers.
class PressRecorder final : public QObject
{
public:
    QList<std::tuple<int, QString, Qt::KeyboardModifiers>> presses;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
        {
            const auto *press = static_cast<QKeyEvent *>(event);
            const int key = press->key();
            if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
                return false;
            presses.append({press->key(), press->text(), press->modifiers()});
        }
        return false;
    }
};

// Ctrl shortcuts typed on the Persian layout reach the command on the same key, once; a Latin
// key is left to Qt and runs its command once, not twice; a Persian letter with no command and
// a disabled command run nothing.
TEST_F(PersianLayoutShortcutsJourney, CtrlShortcutsAnswerOnThePersianLayout)
{
    ASSERT_FALSE(startProgram());
    // Every dialog the commands open is cancelled: what is checked is which command ran.
    dialogs.saveAs.clear();
    dialogs.openName.clear();
    const MainWindowActions &acts = actions();
    ASSERT_FALSE(anyActionHas(QKeySequence(Qt::CTRL | Qt::Key_J))) << "Ctrl+J is taken; pick another free key";

    struct Case
    {
        const char *what;
        QChar persian; // null: the Latin key below
        Qt::Key latin;
        Code code;
        Qt::KeyboardModifiers modifiers;
        TAction *action; // the command expected to run; null: none of the watched ones
        bool disable;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const QList<Case> cases = {
        {"Ctrl+seen saves", u'س', Qt::Key_unknown, Code::Letter, ctrl, acts.acSave, false},
        {"Ctrl+seen as text only saves", u'س', Qt::Key_unknown, Code::Unknown, ctrl, acts.acSave, false},
        {"Ctrl+Shift+seen saves as", u'س', Qt::Key_unknown, Code::Letter, ctrlShift, acts.acSaveAs, false},
        {"Ctrl+kheh opens", u'خ', Qt::Key_unknown, Code::Letter, ctrl, acts.acOpen, false},
        {"Latin Ctrl+S saves once", QChar(), Qt::Key_S, Code::Letter, ctrl, acts.acSave, false},
        {"Latin Ctrl+O opens once", QChar(), Qt::Key_O, Code::Letter, ctrl, acts.acOpen, false},
        {"Ctrl+teh has no command", u'ت', Qt::Key_unknown, Code::Letter, ctrl, nullptr, false},
        {"Ctrl+seen leaves a disabled save alone", u'س', Qt::Key_unknown, Code::Letter, ctrl, acts.acSave, true},
    };
    const QList<TAction *> watched = {acts.acSave, acts.acSaveAs, acts.acOpen};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        grid()->setFocus();
        settle(0);
        QList<std::shared_ptr<QSignalSpy>> runs;
        for (TAction *action : watched)
            runs.append(std::make_shared<QSignalSpy>(action, &QAction::triggered));
        if (c.disable)
            c.action->setEnabled(false);
        if (c.persian.isNull())
            latinKey(c.latin, c.modifiers);
        else
            persianKey(c.persian, c.code, c.modifiers);
        if (c.disable)
            c.action->setEnabled(true);
        for (qsizetype i = 0; i < watched.size(); ++i)
        {
            const int expected = watched.at(i) == c.action && !c.disable ? 1 : 0;
            EXPECT_EQ(runs.at(i)->size(), expected) << watched.at(i)->objectName().toStdString();
        }
    }
}

// In a text box a Ctrl key with no command reaches the box as it came, and a command key still
// runs its command.
TEST_F(PersianLayoutShortcutsJourney, TextBoxKeepsItsKeys)
{
    ASSERT_FALSE(startProgram());
    dialogs.saveAs.clear();
    QLineEdit *box = nullptr;
    for (QLineEdit *edit : window().findChildren<QLineEdit *>())
    {
        if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly() && edit->focusPolicy() != Qt::NoFocus
            && !edit->focusProxy())
        {
            box = edit;
            break;
        }
    }
    ASSERT_TRUE(box) << "no text box on the window";
    box->setFocus();
    settle(0);
    ASSERT_EQ(QApplication::focusWidget(), box)
        << box->objectName().toStdString() << " gives the focus to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    PressRecorder recorder;
    box->installEventFilter(&recorder);
    QSignalSpy saves(actions().acSave, &QAction::triggered);

    persianKey(u'ت', Code::Letter, Qt::ControlModifier);
    ASSERT_FALSE(recorder.presses.isEmpty()) << "the box did not get its key";
    for (const auto &[key, text, modifiers] : std::as_const(recorder.presses))
    {
        EXPECT_EQ(key, 0x062A);
        EXPECT_EQ(text, u"ت"_s);
        EXPECT_EQ(modifiers, Qt::ControlModifier);
    }
    EXPECT_EQ(saves.size(), 0);

    persianKey(u'س', Code::Letter, Qt::ControlModifier);
    EXPECT_EQ(saves.size(), 1);
    box->removeEventFilter(&recorder);
}

// An action of another window answers only where Qt's own shortcuts would: by its context, not
// from the main window unless it is an application-wide one.
TEST_F(PersianLayoutShortcutsJourney, OtherWindowsActionsAnswerByTheirContext)
{
    ASSERT_FALSE(startProgram());
    ASSERT_FALSE(anyActionHas(QKeySequence(Qt::CTRL | Qt::Key_J)));
    QWidget other;
    other.show();
    auto *action = new QAction(&other);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    other.addAction(action);
    activateMainWindow();
    grid()->setFocus();
    settle(0);

    const QList<std::pair<Qt::ShortcutContext, int>> cases = {
        {Qt::WindowShortcut, 0},
        {Qt::WidgetWithChildrenShortcut, 0},
        {Qt::WidgetShortcut, 0},
        {Qt::ApplicationShortcut, 1},
    };
    for (const auto &[context, runs] : cases)
    {
        SCOPED_TRACE(static_cast<int>(context));
        action->setShortcutContext(context);
        QSignalSpy spy(action, &QAction::triggered);
        persianKey(u'ت', Code::Letter, Qt::ControlModifier);
        EXPECT_EQ(spy.size(), runs);
    }
}
} // namespace
