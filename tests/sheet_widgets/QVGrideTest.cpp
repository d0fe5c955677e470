/*
 * Tests the sheet grid and its tab set on screen, driving them with real key, mouse, wheel and
 * clipboard events. Each test opens cell editors through the view, checks what the cell, footer,
 * header and filter list show, and checks what the model holds once the editor is committed. Model
 * coordinates are used two ways: QModelIndex rows count from 0 for the first data row, while Cell,
 * MouseToCell and the CanEditCell and GetCellColor hooks number the header as row 0 and the first
 * data row as 1. Hooks replaced with test choosers or dialog answerers are put back at the end of
 * their test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "foundation/ColorUtils.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/NumberCellTexts.h"
#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"
#include "support/DateTyping.h"
#include "support/NumberKeys.h"
#include "support/ReadingOrder.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A shown grid of five columns (row numbers, goods, unit, date, picture, amount).
class GrideWidgetTest : public ::testing::Test
{
protected:
    // Each SetDataRows entry fills columns from 1 onward, leaving column 0 for row numbers. So the
    // amount 1000 sits in column 5 of data row 1, and "Box" sits in the unit column of data row 2.
    void SetUp() override
    {
        grid.resize(700, 300);
        TQVGrideModel *model = grid.Model();
        model->setResolver(&resolver);
        model->setColCount(6);
        model->SetAttribs(u"n,n,l,t,i,f$"_s);
        // Gives the unit column's combo its items: the editor tests find two of them, Kg and Box.
        model->ColsAttrib[2].DefValue = u"#Kg,Box"_s;
        model->SetDataRows({{u"a"_s, QString(), QString(), QString(), u"1000"_s}, {u"b"_s, u"Box"_s}});
        grid.show();
    }

    // Takes a 0-based model row, so openEditor(5, 1) edits the cell the model reads as Cell(5, 2).
    QWidget *openEditor(int col, int row)
    {
        const QModelIndex index = grid.Model()->index(row, col);
        grid.View()->setCurrentIndex(index); // cells are always in edit mode
        if (!grid.View()->indexWidget(index))
            grid.View()->edit(index);
        // When the view has put no widget on the index, the view's focus widget is returned
        // instead. A cell that CanEditCell refuses comes back as nullptr here.
        return grid.View()->indexWidget(index) ? grid.View()->indexWidget(index) : grid.View()->focusWidget();
    }

    // Declaration order matters: the resolver holds the values, and the grid is given the table,
    // so each member must exist before the one that uses it. Members are destroyed in reverse, so
    // the grid goes before the table.
    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    TQVGrideModel table;
    TQVGride grid{&table};
};

TEST_F(GrideWidgetTest, DateEditorInANarrowColumnShowsTheWholeDate)
{
    grid.setLayoutDirection(Qt::RightToLeft);
    grid.Model()->SetCell(3, 1, u"1403/01/17"_s);
    // A 50-pixel column is narrower than the date text, so the test checks that the editor widens
    // beyond the column but stays inside its parent.
    grid.View()->setColumnWidth(3, 50);
    QApplication::processEvents();
    auto *picker = qobject_cast<TSolarDatePicker *>(openEditor(3, 0));
    ASSERT_NE(picker, nullptr);
    QApplication::processEvents();
    const QMargins margins = picker->textMargins();
    // The room for the text is the picker's width less its own text margins and the grid's cell
    // margin on both sides.
    const int room = picker->width() - margins.left() - margins.right() - 2 * TQVGride::CellTextMargin;
    EXPECT_GE(room, picker->fontMetrics().horizontalAdvance(u"1403/01/17"_s));
    EXPECT_GE(picker->geometry().left(), 0);
    EXPECT_LE(picker->geometry().right(), picker->parentWidget()->width() - 1);
}

TEST_F(GrideWidgetTest, DateCellsAreTypedAsEveryDateOfTheProgram)
{
    grid.setLayoutDirection(Qt::RightToLeft);
    DateTyping::ExpectProgramDateTyping(qobject_cast<TSolarDatePicker *>(openEditor(3, 0)));
    // Once the model is switched to Gregorian dates, the same column opens a QDateEdit instead of
    // the solar picker, and that editor is checked for year-first typing.
    grid.Model()->setMiladiDate(true);
    DateTyping::ExpectYearFirst(qobject_cast<QDateEdit *>(openEditor(3, 1)));
}

TEST_F(GrideWidgetTest, EachAttributeGetsItsEditor)
{
    QSignalSpy changed(&grid, &TQVGride::Changed);
    auto *unit = qobject_cast<QComboBox *>(openEditor(2, 0));
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isEditable());
    EXPECT_EQ(unit->count(), 2);
    EXPECT_EQ(unit->currentText(), u"Kg"_s); // an empty cell starts with the first item
    // Opening the combo on an empty cell puts its first item in the cell, and that counts as one
    // Changed.
    EXPECT_EQ(changed.count(), 1);
    // The unit editor is closed so the next openEditor on the same column builds a fresh combo for
    // row 1.
    grid.View()->closePersistentEditor(grid.Model()->index(0, 2));

    auto *filled = qobject_cast<QComboBox *>(openEditor(2, 1));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->currentText(), u"Box"_s);

    EXPECT_NE(qobject_cast<TSolarDatePicker *>(openEditor(3, 0)), nullptr);
    grid.Model()->setMiladiDate(true);
    EXPECT_NE(qobject_cast<QDateEdit *>(openEditor(3, 1)), nullptr);

    auto *picture = qobject_cast<QLineEdit *>(openEditor(4, 0));
    ASSERT_NE(picture, nullptr);
    QString askedFolder = u"unset"_s;
    // ChoosePicture is a replaceable static hook; swapping in a lambda keeps a file dialog from
    // opening, and the saved chooser is put back afterwards.
    const auto savedChooser = TQVGrideDelegate::ChoosePicture;
    TQVGrideDelegate::ChoosePicture = [&askedFolder](QWidget *, const QString &folder) {
        askedFolder = folder;
        return u"/tmp/goods.png"_s;
    };
    auto *ellipsis = picture->findChild<QAction *>(u"grideEllipsis"_s);
    ASSERT_NE(ellipsis, nullptr);
    ellipsis->trigger();
    EXPECT_EQ(picture->text(), u"/tmp/goods.png"_s);
    // The folder handed to the chooser is empty because the cell holds no path whose folder could
    // be offered.
    EXPECT_EQ(askedFolder, QString()); // the empty cell names no existing file
    TQVGrideDelegate::ChoosePicture = savedChooser;
}

TEST_F(GrideWidgetTest, TypedNumbersAreReformattedAndSaved)
{
    QSignalSpy edits(&grid, &TQVGride::EditChange);
    auto *amount = qobject_cast<QLineEdit *>(openEditor(5, 1));
    ASSERT_NE(amount, nullptr);
    amount->setFocus();
    QTest::keyClicks(amount, u"12345"_s);
    EXPECT_EQ(amount->text(), u"12,345"_s);
    // The caret stays after the last digit even though the separator made the text one character
    // longer: 12,345 has six characters.
    EXPECT_EQ(amount->cursorPosition(), 6);
    ASSERT_GE(edits.count(), 1);
    EXPECT_EQ(edits.last().at(1).toString(), u"12,345"_s);
    grid.View()->setCurrentIndex(grid.Model()->index(0, 1)); // commits the editor
    EXPECT_EQ(grid.Model()->Cell(5, 2), u"12,345"_s);
    // 12,345 typed into data row 2 plus the stored 1000 in row 1 gives the footer sum 13,345.
    EXPECT_EQ(grid.Model()->FooterText(5), u"13,345"_s);
    // A stored plain number is shown with separators.
    EXPECT_EQ(grid.Model()->index(0, 5).data().toString(), u"1,000"_s);
}

// "1.2345" typed key by key became 1.24 (rounded at each key, where rounding once gives 1.23),
// "2.001" left "2." and "0.0000001" became 0: a digit past the invoice's decimals is refused, with
// the tip and the beep of every key a number cell refuses.
TEST_F(GrideWidgetTest, ADigitPastTheDecimalsIsRefusedNeverRoundedKeyByKey)
{
    struct Case
    {
        int decimals;
        QString keys;
        QString shown;
        int refused;
    };
    // Each refused count is the number of keys dropped. For example, 0.0000001 at 2 decimals keeps
    // 0.00 and drops the five digits after it. With no decimals, 2.5 loses only its point and
    // reads 25. Calculations such as 2*1.255 are not held to the decimals.
    const Case cases[] = {
        {2, u"1.2345"_s, u"1.23"_s, 2},    {2, u"2.001"_s, u"2.00"_s, 1},  {2, u"0.0000001"_s, u"0.00"_s, 5},
        {2, u"1234.5"_s, u"1,234.5"_s, 0}, {2, u"۱٫۲۳۴"_s, u"1.23"_s, 1},  {3, u"1.2345"_s, u"1.234"_s, 1},
        {0, u"2.5"_s, u"25"_s, 1},         {2, u"2.5*2"_s, u"2.5*2"_s, 0}, {2, u"2*1.255"_s, u"2*1.255"_s, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.keys.toStdString());
        // The money format lives only for this pass of the loop, so its pointer is handed to the
        // model here and cleared at the end of the pass before the object goes away.
        MoneyFormat money{c.decimals};
        grid.Model()->SetMoneyFormat(&money);
        grid.Model()->SetCell(5, 1, QString());
        auto *amount = qobject_cast<QLineEdit *>(openEditor(5, 0));
        ASSERT_NE(amount, nullptr);
        QToolTip::hideText();
        // Real key events, Persian digits too (a Persian keyboard gives them as text).
        const int refused = DurvanTest::TypeNumberKeys(amount, c.keys);
        EXPECT_EQ(amount->text(), c.shown);
        EXPECT_EQ(refused, c.refused);
        if (c.refused > 0)
        {
            const QString tip = c.decimals == 0 ? Durvan::SheetTexts::NumberCellNoDecimals
                                                : Durvan::SheetTexts::NumberCellDecimals.arg(c.decimals);
            EXPECT_EQ(QToolTip::text(), tip);
        }
        grid.View()->setCurrentIndex(grid.Model()->index(1, 1)); // commits the editor
        EXPECT_EQ(grid.Model()->Cell(5, 1), c.shown);
        grid.Model()->SetMoneyFormat(nullptr);
    }
    // A letter is refused with the tip it always had.
    auto *amount = qobject_cast<QLineEdit *>(openEditor(5, 0));
    ASSERT_NE(amount, nullptr);
    amount->setFocus();
    // inputRejected is QLineEdit's own signal for a key the cell refuses, so a refused letter is
    // counted without the decimal tip.
    QSignalSpy refused(amount, &QLineEdit::inputRejected);
    QTest::keyClicks(amount, u"a"_s);
    EXPECT_EQ(refused.count(), 1);
    EXPECT_FALSE(QToolTip::text().contains(u"اعشار"_s));
    // A cell that already holds more decimals (an older document's) may still be edited; it
    // shows rounded to the decimals, and so does what is typed over it.
    grid.View()->setCurrentIndex(grid.Model()->index(1, 1));
    // This cell is written after the money format was cleared, so it is opened under the model's
    // own decimals. The result 12 shows the figure was opened as 2 and the typed 1 went in front
    // of it.
    grid.Model()->SetCell(5, 1, u"2.001"_s);
    amount = qobject_cast<QLineEdit *>(openEditor(5, 0));
    ASSERT_NE(amount, nullptr);
    amount->setFocus();
    amount->setCursorPosition(0);
    QTest::keyClicks(amount, u"1"_s);
    EXPECT_EQ(amount->text(), u"12"_s);
}

// Every text a user may type for a number, typed key by key into a number cell: a number or a
// calculation is kept and read as every reader reads it ("2e3" is 2,000, as the grid shows an
// imported one); brackets and the × sign are refused at their key, with the cell's tip.
TEST_F(GrideWidgetTest, EveryTypedNumberReadsOnceOrIsRefusedAtItsKey)
{
    // Each reading pairs a typed text with an optional value; an empty value marks a text that
    // must be refused at some key.
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        grid.Model()->SetCell(5, 1, QString());
        auto *amount = qobject_cast<QLineEdit *>(openEditor(5, 0));
        ASSERT_NE(amount, nullptr);
        QToolTip::hideText();
        const int refused = DurvanTest::TypeNumberKeys(amount, typed);
        grid.View()->setCurrentIndex(grid.Model()->index(1, 1)); // commits the editor
        // A kept text is compared by the value the model computes from the committed cell, not by
        // its spelling, so 2e3 and 2000 both pass as 2,000.
        if (value)
        {
            EXPECT_EQ(refused, 0);
            EXPECT_DOUBLE_EQ(grid.Model()->CellValue(5, 1), *value) << grid.Model()->Cell(5, 1).toStdString();
        }
        else
        {
            EXPECT_GT(refused, 0);
            // The refusal tip is recognised by the example calculation it contains rather than by
            // its full wording.
            EXPECT_TRUE(QToolTip::text().contains(u"2x1500"_s)) << QToolTip::text().toStdString();
            EXPECT_NE(grid.Model()->Cell(5, 1), typed);
        }
    }
}

// A sum below zero in the footer read "1,100-" in a right-to-left window, while its cells read
// "-1,100": the footer draws a number as the cells do.
TEST_F(GrideWidgetTest, TheFooterDrawsANegativeSumAsTheCellsDo)
{
    grid.setLayoutDirection(Qt::RightToLeft);
    grid.Model()->SetCell(5, 2, u"-2100"_s);
    grid.Model()->UpdateFooter();
    // -2100 in row 2 and 1000 in row 1 give the negative sum -1,100 that the drawing check below
    // is about.
    ASSERT_EQ(grid.Model()->FooterText(5), u"-1,100"_s);
    EXPECT_TRUE(DurvanTest::DrawnAsTyped(grid.ShownText(5, grid.Model()->FooterText(5)), u"-1,100"_s, grid.font()));
    // A count of -12 in a column of text (as the shipped sheet's count column is) reads so too, and
    // a text stays as it is.
    EXPECT_TRUE(DurvanTest::DrawnAsTyped(grid.ShownText(1, u"-12"_s), u"-12"_s, grid.font()));
    EXPECT_EQ(grid.ShownText(1, u"پیچ 12"_s), u"پیچ 12"_s);
}

// Enter on the last row adds a row only when a CanAddRow handler sets its flag; Insert adds a
// blank row below the current one.
TEST_F(GrideWidgetTest, EnterAddsRowsUnlessRefusedAndInsertInserts)
{
    TQVGrideModel *model = grid.Model();
    bool allow = false;
    // CanAddRow passes its answer by reference, so the lambda decides each Enter through the
    // captured allow flag.
    QObject::connect(&grid, &TQVGride::CanAddRow, &grid, [&allow](bool &a) { a = allow; });
    grid.View()->setCurrentIndex(model->index(1, 5));
    QTest::keyClick(grid.View(), Qt::Key_Return);
    EXPECT_EQ(model->DataRowCount(), 2);
    allow = true;
    QTest::keyClick(grid.View(), Qt::Key_Return);
    EXPECT_EQ(model->DataRowCount(), 3);
    // After the new row is added, the current cell moves to column 1 of that row, and the
    // row-number column's footer counts three rows.
    EXPECT_EQ(grid.View()->currentIndex(), model->index(2, 1));
    EXPECT_EQ(model->FooterText(0), u"3"_s);

    grid.View()->setCurrentIndex(model->index(0, 1));
    // Insert on data row 1 ("a") puts an empty row after it, so "b" moves down to row 3.
    QTest::keyClick(grid.View(), Qt::Key_Insert);
    EXPECT_EQ(model->DataRowCount(), 4);
    EXPECT_EQ(model->Cell(1, 1), u"a"_s);
    EXPECT_EQ(model->Cell(1, 2), QString());
    EXPECT_EQ(model->Cell(1, 3), u"b"_s);
}

TEST_F(GrideWidgetTest, HeaderClicksNeverSortAndWidthsFollowTheTaxColumn)
{
    QHeaderView *header = grid.View()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    EXPECT_EQ(grid.Model()->Cell(1, 1), u"a"_s);
    EXPECT_FALSE(grid.View()->isSortingEnabled());

    TQVGrideModel *model = grid.Model();
    // A percentage width is taken of the viewport: here 10 % becomes viewport width / 10 once the
    // column is shown.
    model->ColsAttrib[5].Width = u"10%"_s;
    // With automatic taxability the column stays hidden until the tax code is shown, and then it
    // gets its percentage width.
    model->setAutoAddTaxability(true);
    EXPECT_TRUE(grid.View()->isColumnHidden(5));
    model->setShowTaxCode(true);
    EXPECT_FALSE(grid.View()->isColumnHidden(5));
    EXPECT_EQ(grid.View()->columnWidth(5), grid.View()->viewport()->width() / 10);
}

TEST_F(GrideWidgetTest, HeaderFilterListHidesRowsAndShowsThemAgain)
{
    TQVGrideModel *model = grid.Model();
    model->SetDataRows({{u"a"_s, {}, {}, {}, u"1000"_s}, {u"b"_s, {}, {}, {}, u"5"_s}, {u"a"_s, {}, {}, {}, u"7"_s}});
    // The main window marks the header of a filtered column.
    const QColor marked = Durvan::colorFromTColor(0x04DF85);
    // Row 0 in this hook is the header, so only a filtered column's header cell is coloured.
    QObject::connect(&grid, &TQVGride::GetCellColor, &grid, [model, marked](int col, int row, TQVGrideCellLook &look) {
        if (row == 0 && model->ColumnFiltered(col))
            look.brush = marked;
    });
    QHeaderView *header = grid.Header();
    const QRect button = grid.FilterButtonRect(1);
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    QListWidget *list = grid.FilterList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->palette().color(QPalette::Text), Durvan::colorFromTColor(0x111111));
    // The list holds one entry for everything and one per distinct value, so the two rows holding
    // "a" give a single entry for it.
    ASSERT_EQ(list->count(), 3); // everything, a, b
    EXPECT_EQ(list->item(1)->text(), u"a"_s);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);

    // Checking one value unchecks "everything". The footer then sums only the shown rows: 1000 + 7
    // = 1,007, and the row numbers follow the shown rows.
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(model->DataRowCount(), 2);
    EXPECT_EQ(model->AllDataRowCount(), 3);
    EXPECT_EQ(grid.View()->model()->rowCount(), 2);
    EXPECT_EQ(model->FooterText(5), u"1,007"_s);
    EXPECT_EQ(model->FooterText(0), u"2"_s);
    EXPECT_EQ(grid.View()->verticalHeader()->model()->headerData(1, Qt::Vertical).toString(), u"2"_s);
    const QImage painted = header->grab().toImage();
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    // The pixel near the top of the header section shows the colour the GetCellColor hook gave the
    // filtered column.
    EXPECT_EQ(painted.pixelColor(x, 3), marked);

    // Checking "everything" clears the column's filter.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(model->Filtered());
    EXPECT_EQ(model->DataRowCount(), 3);
    // With the filter gone, all three amounts are summed again: 1000 + 5 + 7 = 1,012.
    EXPECT_EQ(model->FooterText(5), u"1,012"_s);
    list->close();
}

// The filter list showed "2.5*2" as "2*2.5" and "2*3x4/2" as "3x4/2*2": a number column's values
// read there as in its cells, and the filter still takes them as typed.
TEST_F(GrideWidgetTest, TheFilterListShowsCalculationsAsTyped)
{
    // The calculations evaluate to 5 and 12, with x read as multiplication (2*3x4/2 = 12). That
    // gives the list its value order -12, 5, 12.
    TQVGrideModel *model = grid.Model();
    const QStringList typed{u"2.5*2"_s, u"2*3x4/2"_s, u"-12"_s};
    model->SetDataRows(
        {{u"a"_s, {}, {}, {}, typed.at(0)}, {u"b"_s, {}, {}, {}, typed.at(1)}, {u"c"_s, {}, {}, {}, typed.at(2)}});
    grid.ShowFilterList(5);
    QListWidget *list = grid.FilterList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    QStringList values;
    for (int i = 1; i < list->count(); ++i)
    {
        const QString value = list->item(i)->data(Qt::UserRole).toString();
        values.append(value);
        EXPECT_TRUE(DurvanTest::DrawnAsTyped(list->item(i)->text(), value, list->font()))
            << list->item(i)->text().toStdString();
    }
    // Each item's UserRole data keeps the cell text as typed, while its shown text is checked only
    // for being drawn in the same order.
    EXPECT_EQ(values, (QStringList{typed.at(2), typed.at(0), typed.at(1)})) << "by their values: -12, 5, 12";
    list->item(values.indexOf(typed.at(1)) + 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(model->DataRowCount(), 1);
    EXPECT_EQ(model->Cell(5, 1), typed.at(1));
    list->close();
}

TEST_F(GrideWidgetTest, PastingTwoValuesFillsTheSelectionWithASeries)
{
    TQVGrideModel *model = grid.Model();
    model->SetDataRows({{}, {}, {}, {}, {u"keep"_s, {}, {}, {}, u"old"_s}});
    // Refusing edits to data row 5 of the amount column shows that a paste series skips a cell it
    // may not edit and leaves "old" there.
    QObject::connect(&grid, &TQVGride::CanEditCell, &grid,
                     [](int col, int row, bool &canEdit) { canEdit = !(col == 5 && row == 5); });
    grid.View()->setCurrentIndex(model->index(0, 5));
    grid.View()->selectionModel()->select(QItemSelection(model->index(0, 5), model->index(4, 5)),
                                          QItemSelectionModel::ClearAndSelect);
    grid.View()->setFocus();
    QGuiApplication::clipboard()->setText(u"1000.5\n2000.5\n"_s);
    QTest::keyClick(grid.View(), Qt::Key_V, Qt::ControlModifier);
    // The two pasted values set the step: 2000.5 - 1000.5 = 1000, so the series goes on with
    // 3,000.5 and 4,000.5.
    EXPECT_EQ((QStringList{model->Cell(5, 1), model->Cell(5, 2), model->Cell(5, 3), model->Cell(5, 4),
                           model->Cell(5, 5)}),
              (QStringList{u"1,000.5"_s, u"2,000.5"_s, u"3,000.5"_s, u"4,000.5"_s, u"old"_s}));
    // 1000.5 + 2000.5 + 3000.5 + 4000.5 = 10,002; the text "old" adds nothing to the sum.
    EXPECT_EQ(model->FooterText(5), u"10,002"_s);

    // Whole numbers keep the plain series; copying gives the cells back.
    grid.View()->selectionModel()->select(QItemSelection(model->index(0, 1), model->index(3, 1)),
                                          QItemSelectionModel::ClearAndSelect);
    QGuiApplication::clipboard()->setText(u"10\n20"_s);
    QTest::keyClick(grid.View(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(grid.View(), Qt::Key_C, Qt::ControlModifier);
    // Copying a selection gives one cell per line in selection order, with no line break after the
    // last one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"10\n20\n30\n40"_s);
}

TEST_F(GrideWidgetTest, PastingTwoDatesFillsTheDateColumnDayByDay)
{
    TQVGrideModel *model = grid.Model();
    model->SetDataRows({{}, {}, {}, {}});
    grid.View()->setCurrentIndex(model->index(0, 3));
    grid.View()->selectionModel()->select(QItemSelection(model->index(0, 3), model->index(3, 3)),
                                          QItemSelectionModel::ClearAndSelect);
    grid.View()->setFocus();
    QGuiApplication::clipboard()->setText(u"1403/06/30\r\n1403/06/31\r\n"_s);
    QTest::keyClick(grid.View(), Qt::Key_V, Qt::ControlModifier);
    // The day series rolls over after day 31 of month 06 into 1403/07/01.
    EXPECT_EQ((QStringList{model->Cell(3, 1), model->Cell(3, 2), model->Cell(3, 3), model->Cell(3, 4)}),
              (QStringList{u"1403/06/30"_s, u"1403/06/31"_s, u"1403/07/01"_s, u"1403/07/02"_s}));
}

TEST_F(GrideWidgetTest, TextCellsTakeLineBreaksAndRowsGrowWhileTyping)
{
    TQVGrideModel *model = grid.Model();
    QTableView *view = grid.View();
    const int lineHeight = QFontMetrics(view->font()).lineSpacing();
    QSignalSpy edits(&grid, &TQVGride::EditChange);
    auto *goods = qobject_cast<QPlainTextEdit *>(openEditor(1, 0));
    ASSERT_NE(goods, nullptr);
    goods->setFocus();
    QTest::keyClicks(goods, u"abc"_s);
    // 25 is the row height for a single line; the later checks compare against it.
    EXPECT_EQ(view->rowHeight(0), 25);
    // Ctrl+Return and keypad Shift+Enter put a line break into a text cell, whereas Return alone
    // commits the cell and moves on.
    QTest::keyClick(goods, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(goods, u"def"_s);
    QTest::keyClick(goods, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
    QTest::keyClicks(goods, u"g"_s);
    EXPECT_EQ(goods->toPlainText(), u"abc\ndef\ng"_s);
    EXPECT_EQ(edits.last().at(1).toString(), u"abc\ndef\ng"_s);
    // Three lines while typing; the editor grows with its row.
    EXPECT_GE(view->rowHeight(0), 3 * lineHeight);
    EXPECT_EQ(goods->geometry(), view->visualRect(model->index(0, 1)));
    EXPECT_EQ(view->rowHeight(1), 25);
    // A line typed away makes the row shorter again.
    QTest::keyClick(goods, Qt::Key_Backspace);
    QTest::keyClick(goods, Qt::Key_Backspace);
    const int twoLines = view->rowHeight(0);
    EXPECT_LT(twoLines, 3 * lineHeight);
    EXPECT_GE(twoLines, 2 * lineHeight);
    // Enter alone keeps the lines and moves on; the row keeps its height.
    QTest::keyClick(goods, Qt::Key_Return);
    EXPECT_EQ(model->Cell(1, 1), u"abc\ndef"_s);
    // The current cell moves one column to the right, from goods to unit, on the same row.
    EXPECT_EQ(view->currentIndex(), model->index(0, 2));
    EXPECT_EQ(view->rowHeight(0), twoLines);
    // A single line written into the cell gives the row its height back.
    model->SetCell(1, 1, u"abc"_s);
    // A text written through the model recomputes the row height, so a single line brings it back
    // to 25.
    EXPECT_EQ(view->rowHeight(0), 25);

    // Lines typed and then dropped with Escape leave the row as it was.
    auto *other = qobject_cast<QPlainTextEdit *>(openEditor(1, 1));
    ASSERT_NE(other, nullptr);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(other, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_GT(view->rowHeight(1), 25);
    // Escape drops the two typed line breaks, and the row goes back to the height of its unchanged
    // text.
    QTest::keyClick(other, Qt::Key_Escape);
    EXPECT_EQ(model->Cell(1, 2), u"b"_s);
    EXPECT_EQ(view->rowHeight(1), 25);

    // With the rows not following the typing, lines stay inside the row height the sheet set.
    grid.SetAutoHeightRows(false);
    grid.SetRowHeight(30);
    EXPECT_EQ(view->rowHeight(1), 30);
    other = qobject_cast<QPlainTextEdit *>(openEditor(1, 1));
    ASSERT_NE(other, nullptr);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(other, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(other->toPlainText(), u"b\n\n"_s);
    EXPECT_EQ(view->rowHeight(1), 30);
    grid.SetRowHeight(10);
    // Heights below 25 are not taken: asking for 10 leaves the row height at 25.
    EXPECT_EQ(grid.RowHeight(), 25);

    // A loaded table: only the rows with line breaks grow, and only while rows follow their text.
    grid.SetAutoHeightRows(true);
    // Loading rows measures each text, so only the row holding a line break gets taller than 25.
    model->SetDataRows({{u"one"_s}, {u"two\nlines"_s}, {u"three"_s}});
    EXPECT_EQ(view->rowHeight(0), 25);
    EXPECT_GE(view->rowHeight(1), 2 * lineHeight);
    EXPECT_EQ(view->rowHeight(2), 25);
    grid.SetAutoHeightRows(false);
    // With auto height off, even a two-line text loads into a row of height 25.
    model->SetDataRows({{u"one"_s}, {u"two\r\nlines"_s}});
    EXPECT_EQ(view->rowHeight(1), 25);
    // Lines broken with CR LF open as the same two lines.
    auto *crlf = qobject_cast<QPlainTextEdit *>(openEditor(1, 1));
    ASSERT_NE(crlf, nullptr);
    EXPECT_EQ(crlf->document()->blockCount(), 2);
    EXPECT_EQ(crlf->toPlainText(), u"two\nlines"_s);
    // Leaving without typing does not write the editor's text back, so the cell keeps its CR LF
    // rather than the editor's plain LF.
    view->setCurrentIndex(model->index(0, 1)); // leaves the cell unchanged
    EXPECT_EQ(model->Cell(1, 2), u"two\r\nlines"_s);
}

// Up and Down move between lines inside a multi-line cell and leave the cell only from its first
// or last line, committing the text as they leave.
TEST_F(GrideWidgetTest, ArrowKeysLeaveATextCellFromItsFirstAndLastLine)
{
    TQVGrideModel *model = grid.Model();
    QTableView *view = grid.View();
    auto *goods = qobject_cast<QPlainTextEdit *>(openEditor(1, 1));
    ASSERT_NE(goods, nullptr);
    goods->setFocus();
    QTest::keyClick(goods, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(goods, u"x"_s);
    // Up from the second line stays in the cell, from the first it goes to the row above.
    QTest::keyClick(goods, Qt::Key_Up);
    EXPECT_EQ(view->currentIndex(), model->index(1, 1));
    EXPECT_EQ(goods->textCursor().blockNumber(), 0);
    // This Up starts on the first line, so it leaves the cell and commits "b\nx" to data row 2.
    QTest::keyClick(goods, Qt::Key_Up);
    EXPECT_EQ(view->currentIndex(), model->index(0, 1));
    EXPECT_EQ(model->Cell(1, 2), u"b\nx"_s);
    // Down from a one-line cell goes to the row below.
    auto *first = qobject_cast<QPlainTextEdit *>(openEditor(1, 0));
    ASSERT_NE(first, nullptr);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(view->currentIndex(), model->index(1, 1));
}

TEST_F(GrideWidgetTest, DraggingTheSelectionHandleExtendsASeries)
{
    TQVGrideModel *model = grid.Model();
    model->SetDataRows({{u"a"_s, {}, {}, {}, u"1000.5"_s}, {u"b"_s, {}, {}, {}, u"2000.5"_s}, {}, {}, {}});
    QObject::connect(&grid, &TQVGride::CanEditCell, &grid,
                     [](int col, int row, bool &canEdit) { canEdit = !(col == 5 && row == 4); });
    grid.View()->setCurrentIndex(model->index(0, 5));
    grid.View()->selectionModel()->select(QItemSelection(model->index(0, 5), model->index(1, 5)),
                                          QItemSelectionModel::ClearAndSelect);
    const QRect handle = grid.FillHandleRect();
    ASSERT_FALSE(handle.isEmpty());
    // The fill handle sits inside the last cell of the selection.
    EXPECT_TRUE(grid.View()->visualRect(model->index(1, 5)).contains(handle));
    QWidget *viewport = grid.View()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, handle.center());
    QTest::mouseMove(viewport, grid.View()->visualRect(model->index(4, 5)).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grid.View()->visualRect(model->index(4, 5)).center());
    // The two source cells keep their stored spelling; only the cells the drag writes get
    // separators, with the step of 1000 carried on to 5,000.5.
    EXPECT_EQ((QStringList{model->Cell(5, 1), model->Cell(5, 2), model->Cell(5, 3), model->Cell(5, 4),
                           model->Cell(5, 5)}),
              (QStringList{u"1000.5"_s, u"2000.5"_s, u"3,000.5"_s, QString(), u"5,000.5"_s}));
    // The selection grows to cover the dragged range: column 5, from data row 1, one column wide
    // and five rows tall.
    EXPECT_EQ(grid.SelectedCells(), QRect(5, 1, 1, 5));
    // 1000.5 + 2000.5 + 3000.5 + 5000.5 = 11,002, with the skipped row empty.
    EXPECT_EQ(model->FooterText(5), u"11,002"_s);

    // A single text dragged across is repeated.
    grid.View()->selectionModel()->select(model->index(0, 1), QItemSelectionModel::ClearAndSelect);
    QTest::mousePress(viewport, Qt::LeftButton, {}, grid.FillHandleRect().center());
    QTest::mouseMove(viewport, grid.View()->visualRect(model->index(0, 2)).center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grid.View()->visualRect(model->index(0, 2)).center());
    EXPECT_EQ(model->Cell(2, 1), u"a"_s);
}

TEST_F(GrideWidgetTest, KeyAndMouseHooksSeeTheGridAndItsEditors)
{
    TQVGrideModel *model = grid.Model();
    QList<int> downs, ups;
    // KeyDown passes the key by reference; setting it to 0 swallows Insert, so no row is added
    // while KeyUp still reports the key.
    QObject::connect(&grid, &TQVGride::KeyDown, &grid, [&downs](int &key, Qt::KeyboardModifiers) {
        downs.append(key);
        if (key == Qt::Key_Insert)
            key = 0; // swallowed
    });
    QObject::connect(&grid, &TQVGride::KeyUp, &grid, [&ups](int &key, Qt::KeyboardModifiers) { ups.append(key); });
    // KeyPress can replace the typed character, or drop it by setting a null QChar.
    QObject::connect(&grid, &TQVGride::KeyPress, &grid, [](QChar &key) {
        if (key == u'a')
            key = u'x';
        else if (key == u'q')
            key = QChar();
    });
    grid.View()->setCurrentIndex(model->index(0, 1));
    QTest::keyClick(grid.View(), Qt::Key_Insert);
    EXPECT_EQ(model->DataRowCount(), 2);
    EXPECT_TRUE(downs.contains(Qt::Key_Insert));
    EXPECT_TRUE(ups.contains(Qt::Key_Insert));

    auto *goods = qobject_cast<QPlainTextEdit *>(openEditor(1, 1));
    ASSERT_NE(goods, nullptr);
    goods->setFocus();
    goods->clear();
    downs.clear();
    QTest::keyClicks(goods, u"aqb"_s);
    EXPECT_EQ(goods->toPlainText(), u"xb"_s);
    // Every key reaches KeyDown, including the q that KeyPress dropped.
    EXPECT_EQ(downs.size(), 3);
    // Enter keeps the text and moves on.
    QTest::keyClick(goods, Qt::Key_Return);
    EXPECT_EQ(model->Cell(1, 2), u"xb"_s);
    EXPECT_EQ(grid.View()->currentIndex(), model->index(1, 2));

    // A key typed on the grid opens the editor and reaches it once, as typed or replaced.
    grid.View()->closePersistentEditor(model->index(1, 2));
    grid.View()->setCurrentIndex(model->index(0, 1));
    if (QWidget *open = grid.View()->indexWidget(model->index(0, 1)))
        QTest::keyClick(open, Qt::Key_Escape);
    ASSERT_EQ(grid.View()->indexWidget(model->index(0, 1)), nullptr);
    downs.clear();
    // A key typed on the grid with no editor open opens one and arrives there once, already
    // replaced by KeyPress.
    QTest::keyClick(grid.View(), Qt::Key_A);
    EXPECT_EQ(downs, QList<int>{Qt::Key_A});
    auto *typed = qobject_cast<QPlainTextEdit *>(grid.View()->indexWidget(model->index(0, 1)));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->toPlainText(), u"x"_s);

    QList<std::pair<Qt::MouseButton, QPoint>> presses;
    QObject::connect(&grid, &TQVGride::MouseDown, &grid,
                     [&presses](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
                         presses.append({button, pos});
                     });
    QSignalSpy clicks(&grid, &TQVGride::Click);
    const QRect cell = grid.View()->visualRect(model->index(1, 3));
    QTest::mouseClick(grid.View()->viewport(), Qt::RightButton, {}, cell.center());
    ASSERT_EQ(presses.size(), 1);
    EXPECT_EQ(presses.first().first, Qt::RightButton);
    EXPECT_EQ(grid.MouseToCell(presses.first().second), QPoint(3, 2));
    // A right-button press reaches MouseDown but does not raise Click.
    EXPECT_EQ(clicks.count(), 0);
    QHeaderView *header = grid.Header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, 5));
    ASSERT_EQ(presses.size(), 2);
    EXPECT_EQ(grid.MouseToCell(presses.last().second), QPoint(2, 0));
    EXPECT_EQ(clicks.count(), 1);
    const QPoint footer(grid.View()->viewport()->mapTo(&grid, cell.center()).x(),
                        grid.Footer()->mapTo(&grid, QPoint(0, 5)).y());
    // A point on the footer maps to the model's last row, RowCount() - 1.
    EXPECT_EQ(grid.MouseToCell(footer), QPoint(3, model->RowCount() - 1));

    // A notch of the wheel scrolls one row.
    model->setDataRowCount(60);
    QApplication::processEvents();
    QScrollBar *bar = grid.View()->verticalScrollBar();
    // A scroll range this large for 60 rows shows the bar counts pixels, so a notch is compared
    // with the height of one row.
    ASSERT_GT(bar->maximum(), 100);
    bar->setValue(0);
    const QPointF inside(grid.View()->viewport()->rect().center());
    QWheelEvent notch(inside, grid.View()->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.View()->viewport(), &notch);
    EXPECT_EQ(bar->value(), grid.View()->verticalHeader()->defaultSectionSize());
}

TEST_F(GrideWidgetTest, EditAndColourHooksAndListEvents)
{
    TQVGrideModel *model = grid.Model();
    QList<QPoint> asked;
    QObject::connect(&grid, &TQVGride::CanEditCell, &grid, [&asked](int col, int row, bool &canEdit) {
        asked.append({col, row});
        canEdit = col != 1;
    });
    // With column 1 refused, opening it yields no editor at all, and the hook was asked with the
    // 1-based row 2.
    EXPECT_EQ(openEditor(1, 1), nullptr);
    EXPECT_EQ(grid.View()->indexWidget(model->index(1, 1)), nullptr);
    EXPECT_TRUE(asked.contains(QPoint(1, 2)));

    const QColor red(255, 0, 0);
    QObject::connect(&grid, &TQVGride::GetCellColor, &grid, [red](int col, int row, TQVGrideCellLook &look) {
        if (col == 4 && row == 1)
            look.brush = red;
    });
    grid.View()->setCurrentIndex(model->index(1, 5));
    const QRect cell = grid.View()->visualRect(model->index(0, 4));
    const QImage painted = grid.View()->viewport()->grab().toImage();
    EXPECT_EQ(painted.pixelColor(cell.left() + 3, cell.top() + 3), red);
    // The colour fills the cell itself and stops before the row below.
    EXPECT_NE(painted.pixelColor(cell.left() + 3, cell.bottom() + 4), red);

    QList<std::tuple<int, int, int, QString>> changes;
    QObject::connect(&grid, &TQVGride::ComboChange, &grid, [&changes](int col, int row, int item, const QString &text) {
        changes.append({col, row, item, text});
    });
    QSignalSpy closeUps(&grid, &TQVGride::ComboCloseUp);
    auto *unit = qobject_cast<QComboBox *>(openEditor(2, 1));
    ASSERT_NE(unit, nullptr);
    // Opening the combo on its own text raises no ComboChange.
    EXPECT_TRUE(changes.isEmpty()); // starting with the cell's text is no change
    unit->showPopup();
    QTest::keyClick(unit->view(), Qt::Key_Up);
    // Up moves from Box to Kg, and Return closes the popup with that choice.
    QTest::keyClick(unit->view(), Qt::Key_Return);
    EXPECT_GE(closeUps.count(), 1);
    EXPECT_EQ(closeUps.last().at(0).toInt(), 2);
    EXPECT_EQ(closeUps.last().at(1).toInt(), 2);
    ASSERT_EQ(changes.size(), 1);
    // ComboChange reports column, 1-based row, the item index and its text: Kg is item 0.
    EXPECT_EQ(changes.first(), std::make_tuple(2, 2, 0, u"Kg"_s));
}

TEST(GrideTabSet, TabsGridsAndForwardedEvents)
{
    TQVGrideModel goods;
    TQVGrideModel summary;
    for (auto [model, caption] : {std::pair{&goods, u"  کالاها  "_s}, std::pair{&summary, u"  خلاصه  "_s}})
    {
        model->setColCount(3);
        model->SetAttribs(u"n,n,$"_s);
        model->setCaption(caption);
    }
    TQVGrideTab tabs;
    tabs.resize(600, 300);
    tabs.show();
    EXPECT_EQ(tabs.ActiveGride(), nullptr);
    tabs.AddTab(&goods);
    EXPECT_EQ(tabs.TabIndex(), 0);
    // The tab bar stays hidden while there is only one grid and appears with the second.
    EXPECT_FALSE(tabs.TabSet()->isVisible());
    tabs.AddTab(&summary);
    EXPECT_TRUE(tabs.TabSet()->isVisible());
    EXPECT_EQ(tabs.TabSet()->tabText(1), u"  خلاصه  "_s);
    EXPECT_EQ(tabs.Count(), 2);

    // An index past the last tab is ignored, so the first tab stays active.
    tabs.setTabIndex(5);
    EXPECT_EQ(tabs.TabIndex(), 0);
    int tabChanges = 0;
    QObject::connect(&tabs, &TQVGrideTab::TabChange, &tabs, [&tabChanges](QObject *, int newTab, bool &) {
        EXPECT_EQ(newTab, 1);
        ++tabChanges;
    });
    // A tab-bar click raises TabChange with the new tab before the grids are switched.
    emit tabs.TabSet()->tabBarClicked(1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(tabChanges, 1);
    EXPECT_TRUE(tabs.Gride(1)->isVisible());
    EXPECT_FALSE(tabs.Gride(0)->isVisible());

    // Events of the grids come out of the tab set with their grid.
    TQVGride *second = tabs.Gride(1);
    QList<QString> seen;
    QObject::connect(&tabs, &TQVGrideTab::GrideKeyDown, &tabs,
                     [&seen, second](TQVGride *g, int &key, Qt::KeyboardModifiers) {
                         if (g == second && key == Qt::Key_F2)
                             seen.append(u"down"_s);
                     });
    QObject::connect(&tabs, &TQVGrideTab::GrideKeyPress, &tabs, [&seen, second](TQVGride *g, QChar &key) {
        if (g == second && key == u'z')
            seen.append(u"press"_s);
    });
    QObject::connect(&tabs, &TQVGrideTab::GrideKeyUp, &tabs,
                     [&seen, second](TQVGride *g, int &key, Qt::KeyboardModifiers) {
                         if (g == second && key == Qt::Key_F2)
                             seen.append(u"up"_s);
                     });
    QObject::connect(&tabs, &TQVGrideTab::GrideMouseDown, &tabs,
                     [&seen, second](TQVGride *g, Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos) {
                         if (g == second && button == Qt::LeftButton && g->MouseToCell(pos) == QPoint(1, 1))
                             seen.append(u"mouse"_s);
                     });
    QObject::connect(&tabs, &TQVGrideTab::GrideClick, &tabs, [&seen, second](TQVGride *g) {
        if (g == second)
            seen.append(u"click"_s);
    });
    QObject::connect(&tabs, &TQVGrideTab::GrideCanEditCell, &tabs,
                     [&seen, second](TQVGride *g, int col, int row, bool &can) {
                         if (g == second && col == 2 && row == 1)
                             seen.append(u"edit"_s);
                         // The handler refuses every cell, so edit() on the second grid opens
                         // nothing.
                         can = false;
                     });
    QObject::connect(&tabs, &TQVGrideTab::GrideGetCellColor, &tabs,
                     [&seen, second](TQVGride *g, int col, int row, TQVGrideCellLook &) {
                         if (g == second && col == 1 && row == 1 && !seen.contains(u"colour"_s))
                             seen.append(u"colour"_s);
                     });
    QTest::keyClick(second->View(), Qt::Key_F2);
    QTest::keyClick(second->View(), Qt::Key_Z);
    QTest::mouseClick(second->View()->viewport(), Qt::LeftButton, {},
                      second->View()->visualRect(second->Model()->index(0, 1)).center());
    second->View()->edit(second->Model()->index(0, 2));
    // Grabbing the viewport paints the cells, which is what raises GetCellColor for the colour
    // entry.
    second->View()->viewport()->grab();
    // The order shows the KeyUp of F2 arriving before the KeyPress of Z, and the mouse press
    // before the click.
    EXPECT_EQ(seen, (QStringList{u"down"_s, u"up"_s, u"press"_s, u"mouse"_s, u"click"_s, u"edit"_s, u"colour"_s}));

    QSignalSpy cells(&tabs, &TQVGrideTab::GrideCellsChanged);
    tabs.Gride(0)->Model()->SetCell(2, 1, u"5"_s);
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells.first().at(0).value<TQVGride *>(), tabs.Gride(0));

    tabs.Gride(0)->Model()->SetDataRows({{u"Apple"_s, u"2"_s}, {u"apple "_s, u"3"_s}, {u"Pear"_s, u"1"_s}});
    TAutoDistinctData data;
    data.DistinctCols = {{1, 1}};
    data.MergeSumCols = {{2, 2}};
    // "Apple" and "apple " land in one row with their amounts summed, 2 + 3 = 5, under the first
    // spelling. The distinct rows are written to tab 1.
    EXPECT_TRUE(tabs.CalculateAutoDistinct(0, 1, data));
    EXPECT_EQ(tabs.Gride(1)->Model()->DataRows(), (QList<QStringList>{{u"Apple"_s, u"5"_s}, {u"Pear"_s, u"1"_s}}));
    // A target tab that does not exist makes the call return false.
    EXPECT_FALSE(tabs.CalculateAutoDistinct(0, 7, data));

    // Only grids with the automatic tax-code column take the setting.
    tabs.Gride(1)->Model()->setAutoAddTaxability(true);
    tabs.setShowTaxCode(true);
    // setShowTaxCode on the tab set reaches only the grid whose model adds the tax column
    // automatically.
    EXPECT_TRUE(tabs.Gride(1)->Model()->ShowTaxCode());
    EXPECT_FALSE(tabs.Gride(0)->Model()->ShowTaxCode());

    tabs.Gride(0)->Model()->TableAccess.AccessIndex(1, true);
    tabs.ResetAllTableAccess();
    EXPECT_EQ(tabs.Gride(0)->Model()->TableAccess.AccessIndex(1, false), 0);

    tabs.Clear();
    EXPECT_EQ(tabs.ActiveGride(), nullptr);
    EXPECT_EQ(tabs.Count(), 0);
    EXPECT_FALSE(tabs.TabSet()->isVisible());
}

// selectTwoByTwo selects columns 1 and 2 of data rows 1 and 2.
class SetCellsTest : public GrideWidgetTest
{
protected:
    void selectTwoByTwo()
    {
        QItemSelection selection(grid.Model()->index(0, 1), grid.Model()->index(1, 2));
        grid.View()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

// The number spin box is enabled only in number mode, and the fixed text is then disabled.
TEST_F(SetCellsTest, NumberModeFillsTheSelection)
{
    TfrmSetCells form(&grid);
    selectTwoByTwo();
    EXPECT_FALSE(form.seNumber->isEnabled());
    form.rbNumber->setChecked(true);
    EXPECT_TRUE(form.seNumber->isEnabled());
    EXPECT_FALSE(form.mmoText->isEnabled());
    form.seNumber->setValue(10);
    form.seNumberStep->setValue(5);
    form.btnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const TQVGrideModel *model = grid.Model();
    // The series runs across each row before the next one: 10 and 15 on row 1, then 20 and 25 on
    // row 2.
    EXPECT_EQ((QStringList{model->Cell(1, 1), model->Cell(2, 1), model->Cell(1, 2), model->Cell(2, 2)}),
              (QStringList{u"10"_s, u"15"_s, u"20"_s, u"25"_s}));
}

// The keyboard reaches the buttons: Tab leaves the fixed text instead of being typed into it.
TEST_F(SetCellsTest, TabLeavesTheFixedText)
{
    TfrmSetCells form(&grid);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.mmoText->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form.mmoText, Qt::Key_Tab);
    EXPECT_FALSE(form.mmoText->hasFocus());
    EXPECT_TRUE(form.mmoText->toPlainText().isEmpty());
}

TEST_F(SetCellsTest, MissingFileIsReportedAndTheDialogStays)
{
    QTemporaryDir dir;
    QString shown;
    // The answerer stands in for the message box and keeps the label's text, so the report can be
    // checked without a modal dialog.
    Durvan::setDialogAnswerer([&shown](TQVDForm &box) {
        shown = box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName))->text();
    });
    TfrmSetCells form(&grid);
    selectTwoByTwo();
    form.rbFileLine->setChecked(true);
    EXPECT_TRUE(form.btnFileLine->isEnabled());
    const auto savedChooser = TfrmSetCells::ChooseFile;
    TfrmSetCells::ChooseFile = [&dir](QWidget *, const QString &, const QString &filter, const QString &) {
        EXPECT_TRUE(filter.contains(u"(*.txt *.ini *.inf)"_s));
        return dir.filePath(u"none.txt"_s);
    };
    form.btnFileLineClick();
    EXPECT_EQ(form.edtFileLine->text(), dir.filePath(u"none.txt"_s));
    form.btnOKClick();
    EXPECT_FALSE(shown.isEmpty());
    // A result of 0 means the dialog was not accepted and stays open, with the cells unchanged.
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(grid.Model()->Cell(1, 1), u"a"_s);

    QFile file(dir.filePath(u"lines.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x\ny\n");
    file.close();
    form.edtFileLine->setText(file.fileName());
    form.btnOKClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(grid.Model()->Cell(1, 1), u"x"_s);
    EXPECT_EQ(grid.Model()->Cell(2, 1), u"y"_s);
    // The two lines fill row 1 across its two columns, and the cell after them keeps "b".
    EXPECT_EQ(grid.Model()->Cell(1, 2), u"b"_s);
    // Both replaceable hooks are put back so later tests get the real dialogs.
    Durvan::setDialogAnswerer({});
    TfrmSetCells::ChooseFile = savedChooser;
}
} // namespace

// The date cell's editor is the solar date picker: it shows the cell's date, keeps the arrow
// keys for itself (the cell stays where it is) and leaves its text in the cell.
TEST_F(GrideWidgetTest, DateCellEditorKeepsArrowsAndLeavesItsText)
{
    grid.Model()->SetCell(3, 1, u"1403/01/17"_s);
    auto *picker = qobject_cast<TSolarDatePicker *>(openEditor(3, 0));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(), u"1403/01/17"_s);
    const QModelIndex cell = grid.View()->currentIndex();
    grid.activateWindow();
    QApplication::processEvents();
    picker->setFocus();
    picker->setCursorPosition(picker->text().size());
    // The caret is at the end of the text, so Left and Right have room to move inside the picker
    // before the checks.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right})
    {
        QTest::keyClick(picker, key);
        EXPECT_EQ(grid.View()->currentIndex(), cell) << key;
    }
    picker->setText(u"1403/02/01"_s);
    // Return commits the picker's text to the cell.
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(grid.Model()->Cell(3, 1), u"1403/02/01"_s);
}
