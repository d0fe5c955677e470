/*
 * Drives the main window's quick-goods drop-down with real key and mouse events on the sample
 * sheet, backed by a fake warehouse that holds three goods. The fixture starts the window with
 * that warehouse, switches the quick-bank action on and focuses the description column, so each
 * test begins by typing into the grid. Results are read back from the invoice's cells and from the
 * fake warehouse's stock fields. The tests cover choosing from the list, where the list sits, when
 * nothing is offered, completion from the column, group fill, and following the sheet's switches.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "ShellFakes.h"
#include "ShellWidgetFakes.h"
#include "WindowTestSupport.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/SettingSwitch.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"
#include "shell/SheetSwitches.h"
#include "shell/books/widgets/MainWindowBooks.h"
#include "shell/quickgoods/widgets/QuickGoodsDropDown.h"
#include "shell/quickgoods/widgets/QuickGoodsEditing.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The sample sheet's columns.
constexpr int SHARH = 1;
// These are model column indexes: goTo passes them straight to index(), and invoice.Cell takes the
// same numbers.
constexpr int COUNT = 2;
constexpr int VAHED = 3;
constexpr int FEE = 4;

// Builds one fake warehouse row. Field 1 holds the name, 5 the unit, 9 the fee and 11 the stock,
// and field 24 is set to "1" on every item.
FakeDataMem goods(const QString &name, const QString &unit, const QString &fee, const QString &stock)
{
    FakeDataMem item;
    item.fields[1] = name;
    item.fields[5] = unit;
    item.fields[9] = fee;
    item.fields[11] = stock;
    item.fields[24] = u"1"_s;
    return item;
}

// Every test starts with the sample sheet's window running against the fake warehouse, quick-bank
// on, and the cursor on row 1 of the description column.
class QuickGoodsWindow : public WindowTest::SampleSheetWindow
{
protected:
    void SetUp() override
    {
        SampleSheetWindow::SetUp();
        // services() gives the sample sheet's services. This copy gets the fake warehouse added,
        // so the window's books look goods up there.
        TShellServices withWarehouse = services();
        withWarehouse.Warehouse = &warehouse;
        startWindow(std::move(withWarehouse));
        // A failed ASSERT inside startWindow only returns from that helper, so SetUp has to check
        // HasFailure itself before using the window.
        ASSERT_FALSE(HasFailure());
        // What the warehouse file would give once the sheet is in.
        warehouse.items = {goods(u"Blue Pen"_s, u"عدد"_s, u"5,000"_s, u"10"_s),
                           goods(u"دفتر ۱۰۰ برگ"_s, u"بسته"_s, u"42,000"_s, u"2"_s),
                           goods(u"blue ink"_s, u"عدد"_s, u"1,200"_s, u"3"_s)};
        // The drop-down only offers goods while this action is checked.
        // FeeCountAndSwitchedOffOfferNothing shows typing with it off opens nothing.
        window->actions().actQBank->setChecked(true);
        // The drop-down exists only once the window has started, so it is fetched here rather than
        // at construction.
        dropDown = helpers.books->quickGoodsEditing()->dropDown();
        goTo(SHARH, 1);
    }

    TQVGride *grid() const { return window->gridTabs()->ActiveGride(); }
    // Rows are 1-based, as invoice.Cell counts them, and the model's are 0-based, hence row - 1.
    // The view takes focus first so that typed keys reach it.
    void goTo(int col, int row) const
    {
        QTableView *view = grid()->View();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row - 1, col));
    }
    static void type(const QString &text) { WindowTest::Type(text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        WindowTest::Press(key, modifiers);
    }
    // The list is looked up by object name on each call, not kept.
    QTableWidget *list() const { return dropDown->findChild<QTableWidget *>(u"grdQBank"_s); }

    // The items are filled in SetUp after the window starts, and the tests read the stock back
    // from here.
    FakeWarehouse warehouse;
    QuickGoodsDropDown *dropDown = nullptr;
};
} // namespace

TEST_F(QuickGoodsWindow, DropDownKeysAsRealKeyEvents)
{
    goTo(SHARH, 2);
    type(u"BLU"_s);
    ASSERT_TRUE(dropDown->isVisible());
    // "BLU" matches both "Blue Pen" and "blue ink" but not the notebook, so the match ignores
    // case.
    ASSERT_EQ(dropDown->RowCount(), 2) << "both blue goods, whatever their case";
    // Row 1 is the third warehouse item, so the list keeps the warehouse's order among the
    // matches.
    EXPECT_EQ(list()->item(1, SHARH)->text(), u"blue ink"_s);
    EXPECT_EQ(list()->item(0, 0)->text(), u"0"_s) << "column 0 names the goods' warehouse place";
    // Column 0 stays in the list but is given no width.
    EXPECT_EQ(list()->columnWidth(0), 0);

    // Enter without walking the list leaves the typed text alone.
    press(Qt::Key_Return);
    EXPECT_FALSE(dropDown->isVisible());

    goTo(SHARH, 2);
    type(u"blu"_s);
    ASSERT_TRUE(dropDown->isVisible());
    // With two rows, three Downs end on row 1, so moving down stops at the last row instead of
    // wrapping.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down); // stays on the last row
    EXPECT_EQ(dropDown->CurrentRow(), 1);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    // The key goes to whichever widget holds focus. KeypadModifier makes it the keypad's plus, not
    // a typed '+'.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(list()->item(1, COUNT)->text(), u"2"_s) << "the keypad's plus raises the count";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::KeypadModifier);
    // "blue ink" has a stock of 3, so the second and third plus stop at 3. The minus that follows
    // brings it back to 2.
    EXPECT_EQ(list()->item(1, COUNT)->text(), u"3"_s) << "never past the stock of 3";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::KeypadModifier);
    press(Qt::Key_Return);
    EXPECT_FALSE(dropDown->isVisible());
    EXPECT_EQ(invoice.Cell(0, SHARH, 2), u"blue ink"_s) << "into the row being typed";
    EXPECT_EQ(invoice.Cell(0, COUNT, 2), u"2"_s);
    EXPECT_EQ(invoice.Cell(0, VAHED, 2), u"عدد"_s);
    EXPECT_EQ(invoice.Cell(0, FEE, 2), u"1,200"_s);
    EXPECT_TRUE(invoice.Cell(0, SHARH, 1).isEmpty());
    // A stock of 3 less the 2 taken leaves 1.
    EXPECT_EQ(warehouse.items.at(2).fields.at(11).toDouble(), 1) << "the stock gives the two up";
    // The cell's editor let go of the typed text: leaving it keeps the goods' name.
    press(Qt::Key_Tab);
    EXPECT_EQ(invoice.Cell(0, SHARH, 2), u"blue ink"_s);

    // Ctrl+Enter takes the first match at once; Escape closes without taking anything.
    goTo(SHARH, 3);
    type(u"دفتر"_s);
    ASSERT_TRUE(dropDown->isVisible());
    // Ctrl+Return takes the first match, the notebook, and its fee 42,000 lands in row 3.
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(invoice.Cell(0, FEE, 3), u"42,000"_s);
    goTo(SHARH, 4);
    type(u"ink"_s);
    ASSERT_TRUE(dropDown->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(dropDown->isVisible());
    EXPECT_TRUE(invoice.Cell(0, FEE, 4).isEmpty());
    // The cell is still empty because the editor has not committed. Tab then commits "ink".
    EXPECT_EQ(invoice.Cell(0, SHARH, 4), QString()) << "the editor is still open on what was typed";
    press(Qt::Key_Tab);
    EXPECT_EQ(invoice.Cell(0, SHARH, 4), u"ink"_s);
}

TEST_F(QuickGoodsWindow, FeeCountAndSwitchedOffOfferNothing)
{
    // "fe" is a column of the warehouse's fee; typing there never looks goods up.
    TConfigDataTable &table = invoice.Sheet().ConfigDataTable.at(0);
    // The fee column is renamed "FE" and mapped in RefrenceMap, so typing into it must not open
    // the list.
    QStringList names = table.ColsName.GetArray();
    names[FEE] = u"FE"_s;
    table.ColsName.SetText(names.join(u','));
    table.RefrenceMap[FEE] = 1;
    goTo(FEE, 1);
    type(u"5"_s);
    EXPECT_FALSE(dropDown->isVisible());
    press(Qt::Key_Escape);

    goTo(SHARH, 1);
    type(u"zzz"_s);
    // "zzz" matches none of the three goods.
    EXPECT_FALSE(dropDown->isVisible()) << "no match";
    press(Qt::Key_Escape);

    // With the action off, typing "blue" offers nothing. Once it is back on, the next keys in the
    // same open editor make "blue p", which matches "Blue Pen".
    window->actions().actQBank->setChecked(false);
    goTo(SHARH, 2);
    type(u"blue"_s);
    EXPECT_FALSE(dropDown->isVisible());
    window->actions().actQBank->setChecked(true);
    type(u" p"_s);
    EXPECT_TRUE(dropDown->isVisible()) << "switched on again";
    press(Qt::Key_Escape);
}

TEST_F(QuickGoodsWindow, DropDownLiesUnderTheCellAndItsColumns)
{
    goTo(SHARH, 1);
    type(u"blue"_s);
    ASSERT_TRUE(dropDown->isVisible());
    QTableView *view = grid()->View();
    const QRect cell = view->visualRect(view->model()->index(0, SHARH));
    const QPoint cellBottomRight = view->viewport()->mapTo(window.get(), cell.bottomRight());
    // The list is only expected below the cell when the cell lies in the window's upper half, so
    // this is checked first.
    ASSERT_LT(cellBottomRight.y(), window->height() / 2);
    EXPECT_GE(dropDown->y(), cellBottomRight.y()) << "below a cell in the window's upper half";
    // The goods name column lies under the grid's: right to left, both end at the same edge.
    QTableWidget *rows = list();
    const QRect listCell = rows->visualItemRect(rows->item(0, SHARH));
    const QPoint listRight = rows->viewport()->mapTo(window.get(), listCell.topRight());
    // In this right-to-left layout the list's name column and the grid's cell must share their
    // right edge, within 2 pixels.
    EXPECT_NEAR(listRight.x(), cellBottomRight.x(), 2);
    EXPECT_LE(dropDown->geometry().right(), window->width());
    EXPECT_GE(dropDown->x(), 0);

    // A click in the grid closes it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, FEE)).center());
    EXPECT_FALSE(dropDown->isVisible());

    // When DURVAN_PICTURES names a folder, the test saves a light and a dark picture of the open
    // list there.
    const QByteArray folder = qgetenv("DURVAN_PICTURES");
    for (const bool dark : {false, true})
    {
        // Dark mode is triggered only on the second pass, so the first picture is light.
        if (dark)
            window->actions().actDarkMode->trigger();
        goTo(SHARH, 2);
        type(u"b"_s);
        ASSERT_TRUE(dropDown->isVisible());
        press(Qt::Key_Down);
        if (!folder.isEmpty())
            window->grab().save(QString::fromLocal8Bit(folder)
                                + (dark ? u"/dropdown-dark.png"_s : u"/dropdown-light.png"_s));
        // The first Escape closes the list, as in the other tests. The second reaches the cell
        // editor still open on "b".
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
    }
}

TEST_F(QuickGoodsWindow, LookUpCompletesFromTheColumnWhileSwitchedOn)
{
    // The drop-down is off here, so only the grid's own look-up can change the editor's text.
    window->actions().actQBank->setChecked(false);
    // Row 1 gives the column a value, "Blue Pen", to complete from.
    invoice.SetCell(0, SHARH, 1, u"Blue Pen"_s);
    goTo(SHARH, 2);
    type(u"bl"_s);
    auto *editor = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), u"bl"_s) << "off by default";
    press(Qt::Key_Escape);

    // This action turns the grids' LookUp on, as the last test checks for every grid.
    window->actions().actAutoCorrect->setChecked(true);
    goTo(SHARH, 2);
    type(u"bl"_s);
    editor = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), u"Blue Pen"_s);
    // "bl" grows to "Blue Pen", with the added "ue Pen" selected.
    EXPECT_EQ(editor->textCursor().selectedText(), u"ue Pen"_s) << "the completed part, for typing over";
    type(u"a"_s);
    // Typing "a" replaces the selection. The kept "Bl" has the completion's capital B.
    EXPECT_EQ(editor->toPlainText(), u"Bla"_s) << "typed over the completion, which set the case";
    press(Qt::Key_Backspace);
    EXPECT_EQ(editor->toPlainText(), u"Bl"_s) << "a deletion is not completed again";
}

TEST_F(QuickGoodsWindow, GroupFillFromTheRowMenu)
{
    QTableView *view = grid()->View();
    view->selectionModel()->select(QItemSelection(view->model()->index(0, SHARH), view->model()->index(2, SHARH)),
                                   QItemSelectionModel::ClearAndSelect);
    // Triggering the action runs the modal form and blocks. The zero timer fires inside that modal
    // loop, fills in the text and presses OK; an ASSERT there only leaves the lambda.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TfrmSetCells *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->mmoText->setPlainText(u"خودکار"_s);
        form->btnOKClick();
    });
    QAction *groupFill = window->findChild<QAction *>(u"actSetSelectedCells"_s);
    ASSERT_NE(groupFill, nullptr);
    groupFill->trigger();
    // Model rows 0 to 2 were selected, which are invoice rows 1 to 3.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(invoice.Cell(0, SHARH, row), u"خودکار"_s) << row;
}

// The drop-down and the grids' look-up follow the sheet's settings themselves (QBank,
// AutoCorrect), written by whatever writes them: a load, the ribbon, a test.
TEST_F(QuickGoodsWindow, TheOfferAndTheLookUpFollowTheSheetsSettings)
{
    // The switches are written directly here, not through the ribbon's actions, to show the
    // drop-down and look-up follow the settings themselves.
    SheetSwitches &switches = window->sheetSwitches();
    goTo(SHARH, 2);
    type(u"blue"_s);
    ASSERT_TRUE(dropDown->isVisible());
    // Switching quick-bank off while the list is open must close it at once.
    Durvan::WriteSwitch(switches, &SheetSwitches::qBankChanged, false);
    EXPECT_FALSE(dropDown->isVisible()) << "switched off, the open list closes";
    type(u" p"_s);
    EXPECT_FALSE(dropDown->isVisible()) << "and nothing is offered";
    press(Qt::Key_Escape);
    Durvan::WriteSwitch(switches, &SheetSwitches::qBankChanged, true);
    goTo(SHARH, 3);
    type(u"blue"_s);
    EXPECT_TRUE(dropDown->isVisible());
    press(Qt::Key_Escape);

    // For each value, every grid tab's LookUp must match autoCorrect.
    for (const bool on : {true, false})
    {
        Durvan::WriteSwitch(switches, &SheetSwitches::autoCorrectChanged, on);
        for (int g = 0; g < window->gridTabs()->Count(); ++g)
            EXPECT_EQ(window->gridTabs()->Gride(g)->LookUp(), on) << "grid " << g;
    }
}
