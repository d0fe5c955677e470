// Panels that stand over the invoice's grid step aside as a user goes back to it. The fast print's
// printers and the status line's month calendar once stayed over the rows after a click in a cell,
// the keyboard's way into the grid and Escape; only their own button hid them. The templates popup
// ignored Escape.

#include <QApplication>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "../JourneyHarness.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/MainWindowActions.h"
#include "support/TopLevels.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

enum class Panel
{
    Printers,
    Calendar,
};

enum class Way
{
    ClickInACell,
    TabIntoTheGrid,
    Escape,
};

const char *nameOf(Panel panel)
{
    return panel == Panel::Printers ? "the printers panel" : "the month calendar";
}

const char *nameOf(Way way)
{
    switch (way)
    {
    case Way::ClickInACell:
        return "a click in a cell";
    case Way::TabIntoTheGrid:
        return "Tab into the grid";
    case Way::Escape:
        return "Escape";
    }
    return "";
}

class PanelsAsideJourney : public JourneyTest
{
protected:
    QTableView *view() const { return window().gridTabs()->ActiveGride()->View(); }

    QWidget *panel(Panel which) const
    {
        return window().findChild<QWidget *>(which == Panel::Printers ? u"pnlMultiPrinter"_s : u"clMain"_s);
    }

    // A click as the window system hands it on, at a point of the window.
    void clickAt(const QWidget *widget, QPoint point)
    {
        QTest::mouseClick(window().windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window(), point));
        settle(100);
    }

    // Opens the panel as a user does: the printers from their ribbon button, the calendar with a
    // click on the status line's date. The panel when it shows.
    QWidget *open(Panel which)
    {
        if (which == Panel::Printers)
            trigger(actions().actMultiPrinterSettings);
        else
        {
            auto *date = window().findChild<QWidget *>(u"lblStatus1"_s);
            if (!date)
                return nullptr;
            clickAt(date, date->rect().center());
        }
        if (!QTest::qWaitFor([this, which] { return panel(which) && panel(which)->isVisible(); }, 2000))
            return nullptr;
        return panel(which);
    }

    // The middle of a cell of the first rows that no panel covers.
    QPoint freeCell() const
    {
        const QRegion covered = [this] {
            QRegion region;
            for (const Panel which : {Panel::Printers, Panel::Calendar})
            {
                if (QWidget *shown = panel(which); shown && shown->isVisible())
                    region += QRect(view()->viewport()->mapFromGlobal(shown->mapToGlobal(QPoint(0, 0))), shown->size());
            }
            return region;
        }();
        for (int row = 0; row < 3; ++row)
        {
            for (int col = 1; col < view()->model()->columnCount(); ++col)
            {
                const QRect cell = view()->visualRect(view()->model()->index(row, col));
                if (!cell.isEmpty() && view()->viewport()->rect().contains(cell) && !covered.intersects(cell))
                    return cell.center();
            }
        }
        return {-1, -1};
    }

    // Goes back to the grid the way asked for; what went wrong on the way, or nothing.
    QString goBack(Way way, QWidget *shown)
    {
        if (way == Way::ClickInACell)
        {
            const QPoint cell = freeCell();
            if (cell.x() < 0)
                return u"every cell is under a panel"_s;
            clickAt(view()->viewport(), cell);
            return {};
        }
        if (way == Way::Escape)
        {
            press(Qt::Key_Escape);
            settle(100);
            return {};
        }
        // The user stands on the control before the grid (a button of the panel, for the printers)
        // and Tab takes them into it.
        QWidget *before = beforeTheGrid();
        if (!before)
            return u"nothing comes before the grid"_s;
        before->setFocus(Qt::OtherFocusReason);
        settle(50);
        if (!shown->isVisible())
            return u"the panel went before the grid had the keys"_s;
        press(Qt::Key_Tab);
        settle(100);
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !window().gridTabs()->isAncestorOf(focus))
            return u"Tab went to "_s + (focus ? focus->objectName() : u"nothing"_s);
        return {};
    }

    // The control that Tab leaves for the grid.
    QWidget *beforeTheGrid() const
    {
        QWidget *last = nullptr;
        for (QWidget *w = window().nextInFocusChain(); w != &window(); w = w->nextInFocusChain())
        {
            if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (window().gridTabs()->isAncestorOf(w))
                return last;
            last = w;
        }
        return nullptr;
    }
};

TEST_F(PanelsAsideJourney, ThePrintersPanelAndTheCalendarStepAsideForTheGrid)
{
    ASSERT_FALSE(startProgram());
    for (const Panel which : {Panel::Printers, Panel::Calendar})
    {
        for (const Way way : {Way::ClickInACell, Way::TabIntoTheGrid, Way::Escape})
        {
            SCOPED_TRACE(std::string(nameOf(which)) + ", " + nameOf(way));
            QWidget *shown = open(which);
            ASSERT_NE(shown, nullptr) << "it did not open";
            snapshot(u"over-grid-%1-%2"_s.arg(int(which)).arg(int(way)));
            const QString trouble = goBack(way, shown);
            EXPECT_TRUE(trouble.isEmpty()) << trouble.toStdString();
            EXPECT_TRUE(QTest::qWaitFor([shown] { return !shown->isVisible(); }, 1000)) << "it stayed over the grid";
            shown->hide();
            activateMainWindow();
        }
    }
}

TEST_F(PanelsAsideJourney, EscapeClosesTheTemplatesPopup)
{
    ASSERT_FALSE(startProgram());
    trigger(actions().actTemplateSelect);
    QWidget *popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&popup] {
            popup = DurvanTest::shownTopLevel(u"frmTemplate"_s);
            return popup && popup->isActiveWindow();
        },
        2000))
        << "the popup did not open";
    snapshot(u"templates-popup"_s, popup);
    // From the list, as it opens, and from the name box once the user has typed in it.
    auto *list = popup->findChild<QListWidget *>(u"lstTemplates"_s);
    auto *name = popup->findChild<QWidget *>(u"edtNewName"_s);
    ASSERT_TRUE(list && name);
    for (QWidget *from : {static_cast<QWidget *>(list), name})
    {
        SCOPED_TRACE(from->objectName().toStdString());
        if (!popup->isVisible())
        {
            trigger(actions().actTemplateSelect);
            ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible() && popup->isActiveWindow(); }, 2000));
        }
        QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(10, from->height() / 2));
        press(Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 1000)) << "Escape left it open";
    }
}
} // namespace
