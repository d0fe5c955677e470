// The roads that write a number cell without typing it, as a new user meets them on the shipped
// sheet and a fresh profile: a paste over a count, and the fill handle dragged down from two counts.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include "JourneyHarness.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
using enum Journey::ShippedGoodsColumn;

class PastedCountJourney : public JourneyTest
{
protected:
    TQVGride *grid() const { return window().gridTabs()->ActiveGride(); }

    // A click on the cell, as the user starts on it.
    void goTo(int col, int row) const
    {
        QTableView *view = grid()->View();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row - 1, col)).center());
        view->setFocus();
    }

    void typeInto(int col, int row, const QString &text)
    {
        goTo(col, row);
        type(text);
        press(Qt::Key_Tab);
        settle();
    }

    // The boxes that named a text.
    QStringList boxesNaming(const QString &text) const
    {
        QStringList named;
        for (const QString &box : boxes())
        {
            if (box.contains(text))
                named.append(box);
        }
        return named;
    }
};

// A text copied from a description and pasted over the count went in as it was, and the row's
// formulas joined it into the sums: the amount read "abc1,000", the payable 1,000,100,011,200,
// with no word. The count takes no text that is no number: it stays empty, the user is told once
// which cell was left out, and the payable is that of the second row alone.
TEST_F(PastedCountJourney, ATextPastedOverACountIsLeftOutAndNamedOnce)
{
    ASSERT_FALSE(startProgram());
    typeInto(SHARH, 1, u"abc"_s);
    goTo(SHARH, 1);
    press(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QGuiApplication::clipboard()->text(), u"abc"_s);
    goTo(COUNT, 1);
    press(Qt::Key_V, Qt::ControlModifier);
    settle();
    typeInto(FEE, 1, u"1000"_s);
    typeInto(SHARH, 2, u"نمک"_s);
    typeInto(COUNT, 2, u"2"_s);
    typeInto(FEE, 2, u"500"_s);

    EXPECT_EQ(invoice().Cell(0, COUNT, 1), QString());
    EXPECT_FALSE(invoice().Cell(0, PRICE, 1).contains(u"abc"_s)) << invoice().Cell(0, PRICE, 1).toStdString();
    EXPECT_EQ(invoice().TotalText(), u"1,100"_s);
    const QStringList named = boxesNaming(u"abc"_s);
    ASSERT_EQ(named.size(), 1) << boxes().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(named.first().contains(u"سطر 1، ستون «تعداد»"_s)) << named.first().toStdString();
    snapshot(u"pasted-count"_s);
}

// Dragging the fill handle down from the counts 3 and 5 goes on 7 and 9, as from any two numbers
// the grid reads; so it does from "1.5x2" and "2.5x2", which it reads as 3 and 5 (read loosely
// they went on 3.52 and 4.52).
TEST_F(PastedCountJourney, TheFillHandleGoesOnFromTheCountsTheGridReads)
{
    ASSERT_FALSE(startProgram());
    for (const auto &[first, second] : {std::pair{u"3"_s, u"5"_s}, std::pair{u"1.5x2"_s, u"2.5x2"_s}})
    {
        SCOPED_TRACE(first.toStdString());
        typeInto(COUNT, 1, first);
        typeInto(COUNT, 2, second);
        QTableView *view = grid()->View();
        QAbstractItemModel *model = view->model();
        view->setCurrentIndex(model->index(0, COUNT));
        view->selectionModel()->select(QItemSelection(model->index(0, COUNT), model->index(1, COUNT)),
                                       QItemSelectionModel::ClearAndSelect);
        const QRect handle = grid()->FillHandleRect();
        ASSERT_FALSE(handle.isEmpty());
        const QPoint fourth = view->visualRect(model->index(3, COUNT)).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, handle.center());
        QTest::mouseMove(view->viewport(), fourth);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, fourth);
        settle();
        EXPECT_EQ(invoice().Cell(0, COUNT, 3), u"7"_s);
        EXPECT_EQ(invoice().Cell(0, COUNT, 4), u"9"_s);
        EXPECT_TRUE(boxes().isEmpty()) << boxes().join(u"\n---\n"_s).toStdString();
    }
}

// Group fill wrote any text into a number column: «متن ثابت» "(1+2)*2" over two counts read
// "(1+2)*2", the amounts "(1+2)*21,000" and the footer left the rows out without a word. The
// counts take no such text: they stay as they were, the user is told once (the box once said the
// other cells came in, where none had), and the payable follows the counts that were typed.
TEST_F(PastedCountJourney, AGroupFillOfATextThatIsNoNumberLeavesTheCountsAsTheyWere)
{
    ASSERT_FALSE(startProgram());
    typeInto(COUNT, 1, u"2"_s);
    typeInto(FEE, 1, u"500"_s);
    QTableView *view = grid()->View();
    QAbstractItemModel *model = view->model();
    view->selectionModel()->select(QItemSelection(model->index(0, COUNT), model->index(1, COUNT)),
                                   QItemSelectionModel::ClearAndSelect);
    TfrmSetCells dialog(grid(), &window());
    dialog.show();
    settle(0);
    auto *text = dialog.findChild<QPlainTextEdit *>(u"mmoText"_s);
    ASSERT_TRUE(text);
    text->setPlainText(u"(1+2)*2"_s);
    dialog.btnOKClick();
    settle();
    EXPECT_EQ(invoice().Cell(0, COUNT, 1), u"2"_s);
    EXPECT_EQ(invoice().Cell(0, COUNT, 2), QString());
    EXPECT_EQ(invoice().TotalText(), u"1,100"_s);
    const QStringList named = boxesNaming(u"(1+2)*2"_s);
    ASSERT_EQ(named.size(), 1) << boxes().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(named.first().contains(u"سطر 2، ستون «تعداد»"_s)) << named.first().toStdString();
    // No cell came in, and the box does not say the others did.
    EXPECT_FALSE(named.first().contains(u"بقیه خانه"_s)) << named.first().toStdString();
}

// Cut from the grid's menu copied the selected counts but left them in place: it pasted an empty
// text, which pastes nothing. It empties the cells it copied, and the sums follow.
TEST_F(PastedCountJourney, CutEmptiesTheCellsItCopied)
{
    ASSERT_FALSE(startProgram());
    typeInto(COUNT, 1, u"3"_s);
    typeInto(COUNT, 2, u"5"_s);
    typeInto(FEE, 1, u"100"_s);
    QTableView *view = grid()->View();
    QAbstractItemModel *model = view->model();
    view->setCurrentIndex(model->index(0, COUNT));
    view->selectionModel()->select(QItemSelection(model->index(0, COUNT), model->index(1, COUNT)),
                                   QItemSelectionModel::ClearAndSelect);
    // The keys on the grid, not in a cell's editor, whose own cut works on its text.
    view->setFocus();
    settle();
    auto *cut = window().findChild<QAction *>(u"actTCut"_s);
    ASSERT_TRUE(cut);
    cut->trigger();
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"3\n5"_s);
    EXPECT_EQ(invoice().Cell(0, COUNT, 1), QString());
    EXPECT_EQ(invoice().Cell(0, COUNT, 2), QString());
    EXPECT_EQ(invoice().Cell(0, PRICE, 1), u"0"_s);
}
} // namespace
