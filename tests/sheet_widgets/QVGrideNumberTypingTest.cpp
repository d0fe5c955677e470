// A number typed key by key into a number cell means, once finished, what the rest of the program
// reads it as: the regrouping while typing never changes it, a sign the cell does not take never
// runs the digits on both sides together, and a click in the cell being typed puts the caret
// where it lands.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include "sheet/NumberCellTexts.h"
#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVGride.h"
#include "support/NumberKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A shown right-to-left grid of a goods column and an amount column, as an invoice's.
class NumberTypingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(600, 300);
        grid.setLayoutDirection(Qt::RightToLeft);
        TQVGrideModel *model = grid.Model();
        model->setResolver(&resolver);
        model->setColCount(3);
        model->SetAttribs(u"n,n,f$"_s);
        model->SetDataRows({{u"a"_s, QString()}, {u"b"_s, QString()}});
        grid.show();
    }

    QLineEdit *openAmount(int row)
    {
        const QModelIndex index = grid.Model()->index(row - 1, AMOUNT);
        grid.View()->setCurrentIndex(index);
        if (!grid.View()->indexWidget(index))
            grid.View()->edit(index);
        return qobject_cast<QLineEdit *>(grid.View()->indexWidget(index));
    }

    void leaveCell() { grid.View()->setCurrentIndex(grid.Model()->index(1, 1)); }

    static constexpr int AMOUNT = 2;
    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    TQVGrideModel table;
    TQVGride grid{&table};
};

// "1e10" became 100 and "1e400" 1,000,000: the reformat while typing rewrote "1e1" as 10 at the
// first digit of the exponent and the rest ran onto it. A number in exponent form stays as typed
// until it is finished, and a key that takes it past the largest amount an invoice holds is
// refused, with its tip, as the cell would read it as no number.
TEST_F(NumberTypingTest, AnExponentIsNeverRewrittenBeforeItIsFinished)
{
    struct Case
    {
        QString keys;
        QString kept;
        // What the cell holds once left: an exponent form as the figure it stands for, as an
        // imported one is, so that the file and the exports carry the number the cell shows.
        QString held;
        double value;
        QString shown;
        int refused;
    };
    const Case cases[] = {
        {u"1e10"_s, u"1e10"_s, u"10000000000"_s, 1e10, u"10,000,000,000"_s, 0},
        {u"2e12"_s, u"2e12"_s, u"2000000000000"_s, 2e12, u"2,000,000,000,000"_s, 0},
        {u"2.5E3"_s, u"2.5E3"_s, u"2500"_s, 2500, u"2,500"_s, 0},
        {u"1e-3"_s, u"1e-3"_s, u"0.001"_s, 0.001, u"0.001"_s, 0},
        // The key that takes the figure past the amounts, and every one after it, is refused.
        {u"1e400"_s, u"1e4"_s, u"10000"_s, 1e4, u"10,000"_s, 2},
        {u"1234567890123456789012345"_s, u"123,456,789,012,345"_s, u"123,456,789,012,345"_s, 123456789012345,
         u"123,456,789,012,345"_s, 10},
        {u"99999999999999x999"_s, u"99,999,999,999,999x9"_s, u"99,999,999,999,999x9"_s, 899999999999991,
         u"99,999,999,999,999x9"_s, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.keys.toStdString());
        grid.Model()->SetCell(AMOUNT, 1, QString());
        QLineEdit *amount = openAmount(1);
        ASSERT_NE(amount, nullptr);
        QToolTip::hideText();
        EXPECT_EQ(DurvanTest::TypeNumberKeys(amount, c.keys), c.refused);
        EXPECT_EQ(amount->text(), c.kept);
        if (c.refused > 0)
            EXPECT_EQ(QToolTip::text(), Durvan::SheetTexts::NumberCellTooLarge);
        leaveCell();
        EXPECT_EQ(grid.Model()->Cell(AMOUNT, 1), c.held);
        EXPECT_DOUBLE_EQ(grid.Model()->CellValue(AMOUNT, 1), c.value);
        EXPECT_EQ(grid.Model()->index(0, AMOUNT).data().toString(), c.shown);
    }
}

// "1e-3" typed became 0 in the cell, and a count of 0.001 showed 0 beside the amount it made: a
// figure the invoice's decimals would show as nothing shows as the figure it computes with. A
// figure they show is rounded to them, and a remainder of arithmetic far below any typed figure
// is still 0.
TEST_F(NumberTypingTest, AFigureTheDecimalsWouldHideShowsAsItComputes)
{
    const struct
    {
        QString cell;
        QString shown;
    } cases[] = {
        {u"0.001"_s, u"0.001"_s}, {u"-0.004"_s, u"-0.004"_s}, {u"1e-3"_s, u"0.001"_s}, {u"0.0012345"_s, u"0.001235"_s},
        {u"0.126"_s, u"0.13"_s},  {u"-6.6E-10"_s, u"0"_s},    {u"0"_s, u"0"_s},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.cell.toStdString());
        grid.Model()->SetCell(AMOUNT, 2, c.cell);
        EXPECT_EQ(grid.Model()->index(1, AMOUNT).data().toString(), c.shown);
    }
    // Written as a floating value (a series, a merge), the cell keeps the figure too.
    grid.Model()->SetFloatCell(AMOUNT, 2, 0.001);
    EXPECT_EQ(grid.Model()->Cell(AMOUNT, 2), u"0.001"_s);
    EXPECT_DOUBLE_EQ(grid.Model()->CellValue(AMOUNT, 2), 0.001);
}

// "2×3" became 23 and "6÷2" 62: the sign's key was refused with a tip, and the digits on both sides
// ran together. The sign is refused, and so are the digits typed in its place, until a sign the
// cell takes stands between them; with x or / the calculation is what was meant.
TEST_F(NumberTypingTest, ASignTheCellDoesNotTakeNeverRunsTheDigitsTogether)
{
    struct Case
    {
        QString keys;
        QString kept;
        int refused;
        QString tip;
    };
    const Case cases[] = {
        {u"2\u00D73"_s, u"2"_s, 2, Durvan::SheetTexts::NumberCellSigns},
        {u"6\u00F72"_s, u"6"_s, 2, Durvan::SheetTexts::NumberCellSigns},
        {u"12(3"_s, u"12"_s, 2, Durvan::SheetTexts::NumberCellKeys},
        // Put right, what follows is taken.
        {u"2\u00D7x3"_s, u"2x3"_s, 1, Durvan::SheetTexts::NumberCellSigns},
        {u"6\u00F7/2"_s, u"6/2"_s, 1, Durvan::SheetTexts::NumberCellSigns},
        // Digits typed elsewhere are no digits run together.
        {u"(12"_s, u"12"_s, 1, Durvan::SheetTexts::NumberCellKeys},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.keys.toStdString());
        grid.Model()->SetCell(AMOUNT, 1, QString());
        QLineEdit *amount = openAmount(1);
        ASSERT_NE(amount, nullptr);
        QToolTip::hideText();
        EXPECT_EQ(DurvanTest::TypeNumberKeys(amount, c.keys), c.refused);
        EXPECT_EQ(QToolTip::text(), c.tip);
        EXPECT_EQ(amount->text(), c.kept);
        leaveCell();
        EXPECT_EQ(grid.Model()->Cell(AMOUNT, 1), c.kept);
    }
    // The caret moved away from the refused sign: digits typed there are the user's to place.
    grid.Model()->SetCell(AMOUNT, 1, QString());
    QLineEdit *amount = openAmount(1);
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(DurvanTest::TypeNumberKeys(amount, u"25\u00D7"_s), 1);
    amount->setCursorPosition(1);
    QTest::keyClicks(amount, u"0"_s);
    EXPECT_EQ(amount->text(), u"205"_s);
}

// A second click on the cell being typed put the caret in front of the figure: the fee 4,500 in
// edit, clicked again in the cell's middle (beside the figure, which stands at the cell's right
// edge) and typed 9, became 94,500. A click beside the figure selects it all, as the first click
// does; a click on or just after it puts the caret where it lands.
TEST_F(NumberTypingTest, ASecondClickNeverPutsTheCaretSilentlyInFrontOfTheFigure)
{
    const QModelIndex fee = grid.Model()->index(0, AMOUNT);
    const QRect cell = grid.View()->visualRect(fee);
    const struct
    {
        const char *where;
        std::function<QPoint(QLineEdit *)> at;
        QString typed;
    } cases[] = {
        {"beside the figure", [](QLineEdit *edit) { return edit->rect().center(); }, u"9"_s},
        {"after the last digit", [](QLineEdit *edit) { return QPoint(edit->width() - 4, edit->height() / 2); },
         u"45,009"_s},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.where);
        leaveCell();
        grid.Model()->SetCell(AMOUNT, 1, u"4500"_s);
        QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        auto *edit = qobject_cast<QLineEdit *>(grid.View()->indexWidget(fee));
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->text(), u"4500"_s);
        // The cell's editor covers the cell: the second click lands on it.
        ASSERT_EQ(QApplication::widgetAt(grid.View()->viewport()->mapToGlobal(cell.center())), edit);
        QTest::mouseClick(edit, Qt::LeftButton, {}, c.at(edit));
        QApplication::processEvents();
        QTest::keyClicks(edit, u"9"_s);
        EXPECT_EQ(edit->text(), c.typed);
        leaveCell();
        EXPECT_EQ(grid.Model()->Cell(AMOUNT, 1), c.typed);
    }
}
} // namespace
