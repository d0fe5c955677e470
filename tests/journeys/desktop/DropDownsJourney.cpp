// Drop-down lists on a desktop with a window manager: every list in the options window opens
// under its box and aligned to it. The window manager places a dialog itself; a window the
// program fitted to the screen while it was being shown was once known to its native side at the
// old place, and every list opened from it landed off by the difference (right-to-left lists
// ended at their box's left edge).

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include "../JourneyHarness.h"
#include "DesktopClicks.h"
#include "shell/widgets/UnitfrmOptions.h"
#include "shell/window_api/MainWindowActions.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

QString text(const QRect &rect)
{
    return u"%1..%2 × %3..%4"_s.arg(rect.left()).arg(rect.right()).arg(rect.top()).arg(rect.bottom());
}

// Where a widget is on the screen, counted from its window's place as the window manager reports
// it, not through the window's native side.
QRect onScreen(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return QRect(window->geometry().topLeft() + widget->mapTo(window, QPoint(0, 0)), widget->size());
}

class DropDownsJourney : public JourneyTest
{
protected:
    // Opens each drop-down of the open options window with a click, as a user does, and checks
    // where its list lands; returns how many were opened.
    int openEveryList(TfrmOptions &options)
    {
        int opened = 0;
        for (int page = 0; page < options.pageList()->count(); ++page)
        {
            options.pageList()->setCurrentRow(page);
            settle();
            for (QComboBox *box : options.pageStack()->currentWidget()->findChildren<QComboBox *>())
            {
                if (!box->isVisibleTo(&options) || !box->isEnabled() || box->count() < 2)
                    continue;
                SCOPED_TRACE(box->objectName().toStdString());
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, Desktop::arrowOf(box));
                QWidget *list = box->view()->window();
                if (!QTest::qWaitFor([list] { return list->isVisible(); }, 2000))
                {
                    ADD_FAILURE() << "the list did not open";
                    continue;
                }
                settle();
                const QRect boxRect = onScreen(box);
                const QRect listRect = list->geometry();
                const std::string where =
                    "list " + text(listRect).toStdString() + ", box " + text(boxRect).toStdString();
                EXPECT_LE(std::abs(listRect.right() - boxRect.right()), 1) << where;
                EXPECT_LE(listRect.left(), boxRect.left() + 1) << where;
                // Over the box or just under it, never beside it.
                EXPECT_TRUE(listRect.top() <= boxRect.bottom() + 2 && listRect.bottom() >= boxRect.top()) << where;
                press(Qt::Key_Escape, Qt::NoModifier, list);
                EXPECT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
                ++opened;
            }
        }
        return opened;
    }
};

TEST_F(DropDownsJourney, EveryListOfTheOptionsWindowOpensUnderItsBox)
{
    ASSERT_FALSE(startProgram());
    int opened = -1;
    EXPECT_TRUE(Journey::whileModal<TfrmOptions>([this] { trigger(actions().actShowOptionsForm); },
                                                 [&](TfrmOptions &options) {
                                                     opened = openEveryList(options);
                                                     options.reject();
                                                 }))
        << "the options window did not open";
    // The numbering parts, the rounding and the currency lists at least.
    EXPECT_GE(opened, 8);
}
} // namespace
