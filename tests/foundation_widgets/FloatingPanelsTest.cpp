#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/widgets/FloatingPanels.h"

namespace
{
// A control that uses Escape itself, as the calendar's year box does.
class EscapeTaker final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    int taken = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Escape)
        {
            QLineEdit::keyPressEvent(event);
            return;
        }
        ++taken;
        event->accept();
    }
};

// A window with a covered part and another field, two panels floating over it (one with a field
// that leaves Escape to its window, one with a control that uses it), a window shortcut on Escape
// (as leaving the preview is) and a second window.
struct Desk
{
    QWidget window;
    QLineEdit *covered = new QLineEdit(&window);
    QLineEdit *inCovered = new QLineEdit(covered);
    QLineEdit *elsewhere = new QLineEdit(&window);
    QWidget *first = new QWidget(&window);
    QWidget *second = new QWidget(&window);
    QLineEdit *onFirst = new QLineEdit(first);
    EscapeTaker *onSecond = new EscapeTaker(second);
    QWidget other;
    QLineEdit *inOther = new QLineEdit(&other);
    FloatingPanels panels{*covered};
    int shortcutRuns = 0;

    Desk()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(covered);
        layout->addWidget(elsewhere);
        auto *escape = new QAction(&window);
        escape->setShortcut(QKeySequence(Qt::Key_Escape));
        window.addAction(escape);
        QObject::connect(escape, &QAction::triggered, &window, [this] { ++shortcutRuns; });
        panels.add(first);
        panels.add(second);
        other.show();
        window.show();
        first->show();
        second->show();
        window.activateWindow();
    }
    bool shown() const { return first->isVisible() || second->isVisible(); }
    bool bothShown() const { return first->isVisible() && second->isVisible(); }
};

void focusBy(QWidget *widget, Qt::FocusReason reason)
{
    QFocusEvent in(QEvent::FocusIn, reason);
    QApplication::sendEvent(widget, &in);
}
} // namespace

// The panels go when the user goes back to the part they cover: a press in it, a focus the user
// moved there, Escape in the window, which no window shortcut takes first. A press or focus
// elsewhere, the focus coming back with the window and Escape in another window leave them.
TEST(FloatingPanels, TheyStepAsideWhenTheUserGoesBackToWhatTheyCover)
{
    struct Case
    {
        const char *what;
        std::function<void(Desk &)> act;
        bool hidden;
    };
    const Case cases[] = {
        {"a press in the covered part", [](Desk &d) { QTest::mouseClick(d.inCovered, Qt::LeftButton); }, true},
        {"a press elsewhere in the window", [](Desk &d) { QTest::mouseClick(d.elsewhere, Qt::LeftButton); }, false},
        {"a press on a panel", [](Desk &d) { QTest::mouseClick(d.first, Qt::LeftButton); }, false},
        {"Tab into the covered part", [](Desk &d) { focusBy(d.inCovered, Qt::TabFocusReason); }, true},
        {"the window's return to the front", [](Desk &d) { focusBy(d.covered, Qt::ActiveWindowFocusReason); }, false},
        {"a menu closing", [](Desk &d) { focusBy(d.covered, Qt::PopupFocusReason); }, false},
        {"Escape in the window", [](Desk &d) { QTest::keyClick(d.elsewhere, Qt::Key_Escape); }, true},
        {"Escape on a panel's field that leaves it", [](Desk &d) { QTest::keyClick(d.onFirst, Qt::Key_Escape); }, true},
        {"Escape used by a panel's own control",
         [](Desk &d) {
             QTest::keyClick(d.onSecond, Qt::Key_Escape);
             EXPECT_EQ(d.onSecond->taken, 1);
         },
         false},
        {"Escape in another window",
         [](Desk &d) {
             d.other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&d.other));
             QTest::keyClick(d.inOther, Qt::Key_Escape);
         },
         false},
    };
    for (const Case &test : cases)
    {
        SCOPED_TRACE(test.what);
        Desk desk;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&desk.window));
        test.act(desk);
        if (test.hidden)
            EXPECT_FALSE(desk.shown());
        else
            EXPECT_TRUE(desk.bothShown());
        EXPECT_EQ(desk.shortcutRuns, 0);
    }
}

// With the panels gone the application's events are left alone: Escape is the window's again,
// also for a panel made and shown later that then hid.
TEST(FloatingPanels, EscapeIsTheWindowsAgainOnceNoPanelShows)
{
    Desk desk;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&desk.window));
    desk.elsewhere->setFocus();
    QTest::keyClick(desk.elsewhere, Qt::Key_Escape);
    ASSERT_FALSE(desk.shown());
    QTest::keyClick(desk.elsewhere, Qt::Key_Escape);
    EXPECT_EQ(desk.shortcutRuns, 1);

    QWidget later(&desk.window);
    desk.panels.add(&later);
    later.show();
    QTest::keyClick(desk.elsewhere, Qt::Key_Escape);
    EXPECT_FALSE(later.isVisible());
    EXPECT_EQ(desk.shortcutRuns, 1);
    QTest::keyClick(desk.elsewhere, Qt::Key_Escape);
    EXPECT_EQ(desk.shortcutRuns, 2);
}
