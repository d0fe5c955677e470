// The grid's menu over a cell being edited, as a user opens it: a right click, the Menu key and
// Shift+F10, its items chosen with the keys. A menu once moved through with the keys takes the
// focus each time it opens; that closed the cell's editor, so paste replaced the whole cell ("42"
// where "421" was meant) and copy took the grid's cells instead of the text selected. The cell
// stays in edit under the menu, and the menu's clipboard commands act at the editor's caret.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "../JourneyHarness.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;

class GridMenuJourney : public JourneyTest
{
protected:
    enum class Way
    {
        RightClick,
        MenuKey,
        ShiftF10
    };

    QTableView *view() const { return window().gridTabs()->ActiveGride()->View(); }
    QModelIndex cell() const { return view()->model()->index(0, 1); }
    QPlainTextEdit *editor() const { return qobject_cast<QPlainTextEdit *>(view()->indexWidget(cell())); }

    // Asks for the menu over the editor as the window system hands the request on; the menu
    // that opens, or null.
    QMenu *openMenu(Way way)
    {
        QPlainTextEdit *edit = editor();
        if (way == Way::RightClick)
        {
            const QPoint at = edit->viewport()->mapTo(&window(), edit->viewport()->rect().center());
            QTest::mouseClick(window().windowHandle(), Qt::RightButton, {}, at);
        }
        else if (way == Way::MenuKey)
        {
            const QPoint caret = edit->cursorRect().center();
            QContextMenuEvent request(QContextMenuEvent::Keyboard, caret, edit->mapToGlobal(caret));
            QApplication::sendEvent(edit, &request);
        }
        else
            press(Qt::Key_F10, Qt::ShiftModifier, edit);
        if (!QTest::qWaitFor([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }, 2000))
            return nullptr;
        settle(200);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }

    // Chooses the menu's item of that object name with the arrow keys and Enter.
    static void chooseByKeys(QMenu *menu, const QString &name)
    {
        for (QAction *item : menu->actions())
        {
            if (item->isSeparator() || !item->isVisible() || !item->isEnabled())
                continue;
            press(Qt::Key_Down, Qt::NoModifier, menu);
            if (item->objectName() == name)
                break;
        }
        press(Qt::Key_Return, Qt::NoModifier, menu);
        settle(200);
    }
};

TEST_F(GridMenuJourney, TheMenuOverAnEditedCellCopiesAndPastesAtTheCaret)
{
    ASSERT_FALSE(startProgram());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(cell()).center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return editor() != nullptr; }, 2000));
    // A user who has gone through the menu with the keys before.
    QMenu *menu = openMenu(Way::ShiftF10);
    ASSERT_NE(menu, nullptr);
    press(Qt::Key_Down, Qt::NoModifier, menu);
    press(Qt::Key_Escape, Qt::NoModifier, menu);
    settle(200);

    for (const Way way : {Way::RightClick, Way::MenuKey, Way::ShiftF10})
    {
        SCOPED_TRACE(int(way));
        QPlainTextEdit *edit = editor();
        ASSERT_NE(edit, nullptr) << "the cell is not being edited";
        edit->selectAll();
        type(u"1"_s, edit);
        press(Qt::Key_Home, Qt::NoModifier, edit);
        QGuiApplication::clipboard()->setText(u"42"_s);
        menu = openMenu(way);
        ASSERT_NE(menu, nullptr);
        chooseByKeys(menu, u"actTPaste"_s);
        ASSERT_EQ(editor(), edit) << "the editor closed";
        EXPECT_EQ(edit->toPlainText(), u"421"_s);

        QTextCursor typed = edit->textCursor();
        typed.setPosition(1);
        typed.setPosition(3, QTextCursor::KeepAnchor);
        edit->setTextCursor(typed);
        menu = openMenu(way);
        ASSERT_NE(menu, nullptr);
        chooseByKeys(menu, u"actTCopy"_s);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"21"_s);
        ASSERT_EQ(editor(), edit) << "the editor closed";
    }
}
} // namespace
