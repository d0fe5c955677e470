// Numbers typed into the shipped sheet's grid as a new user types them on the X desktop: a count in
// exponent form is the figure it stands for, a sign the grid does not take never runs the digits
// together, and a second click in the fee being typed never puts the caret in front of it.

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "../JourneyHarness.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Journey::JourneyTest;
using enum Journey::ShippedGoodsColumn;

class NumberTypingOnScreenJourney : public JourneyTest
{
protected:
    TQVGride *grid() const { return window().gridTabs()->ActiveGride(); }
    QTableView *view() const { return grid()->View(); }
    QRect cellRect(int col, int row) const { return view()->visualRect(view()->model()->index(row - 1, col)); }
    // A click where the user aims it: on whatever lies over the cell's middle (its editor, once
    // the cell is being typed).
    QWidget *clickCell(int col, int row) const
    {
        const QPoint global = view()->viewport()->mapToGlobal(cellRect(col, row).center());
        QWidget *target = QApplication::widgetAt(global);
        if (!target)
            target = view()->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
        settle();
        return target;
    }
    void typeInto(int col, int row, const QString &text) const
    {
        clickCell(col, row);
        type(text);
        press(Qt::Key_Return);
        settle();
    }
    QString shown(int col, int row) const
    {
        return view()->model()->index(row - 1, col).data(Qt::DisplayRole).toString();
    }
};

TEST_F(NumberTypingOnScreenJourney, ACountInExponentFormIsTheFigureItStandsFor)
{
    ASSERT_FALSE(startProgram());
    typeInto(SHARH, 1, u"pins"_s);
    typeInto(COUNT, 1, u"1e10"_s);
    typeInto(FEE, 1, u"2"_s);
    EXPECT_EQ(shown(COUNT, 1), u"10,000,000,000"_s);
    EXPECT_DOUBLE_EQ(grid()->Model()->CellValue(COUNT, 1), 1e10);
    EXPECT_EQ(shown(PRICE, 1), u"20,000,000,000"_s);
    // A figure no amount holds is refused at its key; the count keeps what it had before it.
    typeInto(COUNT, 2, u"1e400"_s);
    EXPECT_EQ(shown(COUNT, 2), u"10,000"_s);
}

TEST_F(NumberTypingOnScreenJourney, ASecondClickInTheFeeBeingTypedNeverGoesInFrontOfIt)
{
    ASSERT_FALSE(startProgram());
    typeInto(SHARH, 1, u"pins"_s);
    typeInto(COUNT, 1, u"1"_s);
    typeInto(FEE, 1, u"4500"_s);
    // The first click opens the fee for typing; the second lands on its editor, in the cell's
    // middle, beside the figure at the cell's right edge.
    clickCell(FEE, 1);
    QWidget *second = clickCell(FEE, 1);
    EXPECT_NE(qobject_cast<QLineEdit *>(second), nullptr) << second->metaObject()->className();
    type(u"9"_s);
    press(Qt::Key_Return);
    settle();
    EXPECT_EQ(shown(FEE, 1), u"9"_s);
    EXPECT_EQ(shown(PRICE, 1), u"9"_s);
}
} // namespace
