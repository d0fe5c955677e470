#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVGride.h"

using namespace Qt::Literals::StringLiterals;

// A right click on a cell being edited opened two menus at once, the grid's and the text box's,
// and the Menu key only the text box's, so the grid's commands (group fill) could not be reached
// from the keyboard. One menu comes, the grid's, for the mouse and for the keys.
namespace
{
class GrideMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setLayoutDirection(Qt::RightToLeft);
        grid.resize(700, 300);
        TQVGrideModel *model = grid.Model();
        model->setResolver(&resolver);
        model->setColCount(4);
        model->SetAttribs(u"n,n,l,f"_s);
        model->ColsAttrib[2].DefValue = u"#Kg,Box"_s;
        model->SetDataRows({{u"قلم"_s, QString(), u"12"_s}, {u"دفتر"_s}});
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }

    void TearDown() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The editor of a cell, opened as a typed key opens it: the cell's text, all of it selected.
    QWidget *editCell(int col, int row)
    {
        const QModelIndex index = grid.Model()->index(row, col);
        grid.View()->setFocus();
        grid.View()->setCurrentIndex(index);
        if (!grid.View()->indexWidget(index))
            grid.View()->edit(index);
        QApplication::processEvents();
        QWidget *editor = grid.View()->indexWidget(index);
        if (editor)
            editor->setFocus();
        return editor;
    }

    // The menus asked of the grid, as the cells they were asked at.
    void listen()
    {
        QObject::connect(&grid, &TQVGride::ContextMenu, &grid,
                         [this](const QPoint &pos) { asked.append(grid.MouseToCell(pos)); });
    }

    // What receives a right click at the middle of an editor: a text box's viewport.
    static QWidget *surfaceOf(QWidget *editor)
    {
        if (auto *lines = qobject_cast<QPlainTextEdit *>(editor))
            return lines->viewport();
        return editor;
    }

    // A right click, with the request for a menu that the window system sends after the press.
    static void rightClick(QWidget *on)
    {
        const QPoint at = on->rect().center();
        QTest::mouseClick(on, Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, on->mapToGlobal(at));
        QApplication::sendEvent(on, &request);
    }

    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    TQVGrideModel table;
    TQVGride grid{&table};
    QList<QPoint> asked;
};
} // namespace

TEST_F(GrideMenuTest, ARightClickOnAnEditedCellAsksTheGridAloneForItsMenu)
{
    listen();
    struct Case
    {
        const char *what;
        int col;
    };
    for (const Case &c : {Case{"text cell", 1}, Case{"number cell", 3}, Case{"list cell", 2}})
    {
        asked.clear();
        QWidget *editor = editCell(c.col, 0);
        ASSERT_NE(editor, nullptr) << c.what;
        QWidget *surface = surfaceOf(editor);
        rightClick(surface);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.what << ": the editor showed its own menu";
        ASSERT_EQ(asked.size(), 1) << c.what;
        EXPECT_EQ(asked.first(), QPoint(c.col, 1)) << c.what;
        EXPECT_EQ(grid.View()->indexWidget(grid.Model()->index(0, c.col)), editor) << c.what << ": the editor closed";
    }
}

TEST_F(GrideMenuTest, TheMenuKeyAndShiftF10AskTheGridAtTheCurrentCell)
{
    listen();
    QWidget *editor = editCell(1, 1);
    ASSERT_NE(editor, nullptr);
    // The Menu key reaches the program as the window system's request for a menu, at the
    // widget with the keyboard focus.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(QApplication::focusWidget(), &menuKey);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the editor showed its own menu";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), QPoint(1, 2));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last(), QPoint(1, 2));

    // With no cell editor open, the grid itself.
    QTest::keyClick(editor, Qt::Key_Escape);
    grid.View()->setFocus();
    QTest::keyClick(grid.View(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.last(), QPoint(1, 2));
}

TEST_F(GrideMenuTest, WithoutAMenuOfTheGridsOwnerTheEditorKeepsItsOwn)
{
    QWidget *editor = editCell(1, 0);
    ASSERT_NE(editor, nullptr);
    QWidget *surface = surfaceOf(editor);
    rightClick(surface);
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<QMenu *>(QApplication::activePopupWidget()), nullptr);
}

TEST_F(GrideMenuTest, CutCopyAndPasteWorkOnTheEditedTextWhileACellIsEdited)
{
    listen();
    auto *editor = qobject_cast<QPlainTextEdit *>(editCell(1, 0));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    ASSERT_TRUE(grid.EditorClipboard(TQVGride::EditorCommand::Copy));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"قلم"_s);
    ASSERT_TRUE(grid.EditorClipboard(TQVGride::EditorCommand::Cut));
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_EQ(grid.Model()->Cell(1, 1), u"قلم"_s) << "the cell changes when the editor closes";
    QGuiApplication::clipboard()->setText(u"خودکار"_s);
    ASSERT_TRUE(grid.EditorClipboard(TQVGride::EditorCommand::Paste));
    EXPECT_EQ(editor->toPlainText(), u"خودکار"_s);

    auto *number = qobject_cast<QLineEdit *>(editCell(3, 0));
    ASSERT_NE(number, nullptr);
    number->selectAll();
    ASSERT_TRUE(grid.EditorClipboard(TQVGride::EditorCommand::Copy));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"12"_s);
}

// A menu of the owner's that took the focus as it opened (one once moved through with the keys
// does) closed the cell's editor: its paste then replaced the whole cell ("42" for "421") and
// its copy took the selected cells instead of the selected text. The cell stays in edit under
// the menu, whichever way it was asked for, and the menu's commands act at the editor's caret.
TEST_F(GrideMenuTest, TheOwnersMenuKeepsTheCellInEditAndItsClipboardActsAtTheCaret)
{
    QMenu menu;
    QAction *copy = menu.addAction(u"copy"_s);
    QAction *paste = menu.addAction(u"paste"_s);
    QObject::connect(copy, &QAction::triggered, &grid, [this] {
        if (!grid.EditorClipboard(TQVGride::EditorCommand::Copy))
            grid.CopySelection();
    });
    QObject::connect(paste, &QAction::triggered, &grid, [this] {
        if (!grid.EditorClipboard(TQVGride::EditorCommand::Paste))
            grid.PasteClipboard();
    });
    QObject::connect(&grid, &TQVGride::ContextMenu, &menu,
                     [this, &menu](const QPoint &pos) { menu.popup(grid.mapToGlobal(pos)); });
    // A menu keeps the focus it was once given and takes it again each time it opens.
    menu.setFocus();
    const auto choose = [&menu](QAction *item) {
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(item).center());
        QApplication::processEvents();
    };
    enum class Way
    {
        RightClick,
        MenuKey,
        ShiftF10
    };
    for (const Way way : {Way::RightClick, Way::MenuKey, Way::ShiftF10})
    {
        SCOPED_TRACE(int(way));
        auto *editor = qobject_cast<QPlainTextEdit *>(editCell(1, 1));
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(u"1"_s);
        editor->moveCursor(QTextCursor::Start);
        QGuiApplication::clipboard()->setText(u"42"_s);
        const auto openMenu = [&] {
            if (way == Way::RightClick)
                rightClick(editor->viewport());
            else if (way == Way::MenuKey)
            {
                QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(editor, &key);
            }
            else
                QTest::keyClick(editor, Qt::Key_F10, Qt::ShiftModifier);
            QApplication::processEvents();
            ASSERT_TRUE(menu.isVisible());
            EXPECT_EQ(grid.View()->indexWidget(grid.Model()->index(1, 1)), editor) << "the editor closed";
        };
        openMenu();
        choose(paste);
        ASSERT_EQ(grid.View()->indexWidget(grid.Model()->index(1, 1)), editor) << "the editor closed";
        EXPECT_EQ(editor->toPlainText(), u"421"_s);

        QTextCursor typed = editor->textCursor();
        typed.setPosition(1);
        typed.setPosition(3, QTextCursor::KeepAnchor);
        editor->setTextCursor(typed);
        openMenu();
        choose(copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"21"_s);
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// Under X11 an empty clipboard still hands over data, with no format in it; pasting that into a
// text cell crashed the program, by Ctrl+V, Shift+Insert, the menu's paste or a middle click.
TEST_F(GrideMenuTest, PastingAnEmptyClipboardIntoATextCellChangesNothing)
{
    auto *editor = qobject_cast<QPlainTextEdit *>(editCell(1, 0));
    ASSERT_NE(editor, nullptr);
    editor->setPlainText(u"1"_s);
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection})
        QGuiApplication::clipboard()->setMimeData(new QMimeData, mode);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(grid.EditorClipboard(TQVGride::EditorCommand::Paste));
    QTest::mouseClick(editor->viewport(), Qt::MiddleButton);
    EXPECT_EQ(editor->toPlainText(), u"1"_s);
}
