#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "support/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
enum Column
{
    GOODS = 1,
    FEE = 2,
};

// A shown grid with a goods text and a fee, one row filled: "pen", 1,234.56.
class PendingEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(600, 300);
        TQVGrideModel *model = grid.Model();
        model->setResolver(&resolver);
        model->setColCount(3);
        model->SetAttribs(u"n,n,f$"_s);
        model->SetDataRows({{u"pen"_s, u"1,234.56"_s}, {}});
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // The cell in edit with the keys, as a click on it leaves it.
    QWidget *startEditing(int col, int row)
    {
        const QModelIndex index = table.index(row - 1, col);
        grid.View()->setCurrentIndex(index); // cells are always in edit
        if (!grid.View()->indexWidget(index))
            grid.View()->edit(index);
        QWidget *editor = grid.View()->indexWidget(index);
        if (editor)
            editor->setFocus();
        return editor;
    }

    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    TQVGrideModel table;
    TQVGride grid{&table};
};

// What is typed and not yet entered goes into the cell when asked for, the cell stays in edit as
// the user left it (the caret where it was, nothing selected that the next key would replace),
// and a second ask finds nothing new.
TEST_F(PendingEditTest, TheTypedTextGoesIntoTheCellWhichStaysInEdit)
{
    struct Case
    {
        int col;
        QString typed;
        QString kept;
        QString more; // typed after the take, goes on from the caret
        QString after;
    };
    const Case cases[] = {
        {FEE, u"3000"_s, u"3,000"_s, u"5"_s, u"30,005"_s},
        {GOODS, u"pencil"_s, u"pencil"_s, u" box"_s, u"pencil box"_s},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        QWidget *editor = startEditing(c.col, 1);
        ASSERT_NE(editor, nullptr);
        auto *line = qobject_cast<QLineEdit *>(editor);
        auto *lines = qobject_cast<QPlainTextEdit *>(editor);
        ASSERT_TRUE(line || lines);
        if (line)
            line->selectAll();
        else
            lines->selectAll();
        QTest::keyClicks(editor, c.typed);
        ASSERT_EQ(table.Cell(c.col, 1), c.col == FEE ? u"1,234.56"_s : u"pen"_s) << "typing alone keeps the cell";

        QSignalSpy changed(&table, &TQVGrideModel::CellsChanged);
        EXPECT_TRUE(grid.TakePendingEdit());
        EXPECT_EQ(table.Cell(c.col, 1), c.kept);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(grid.View()->indexWidget(table.index(0, c.col)), editor) << "the cell is still in edit";
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_FALSE(grid.TakePendingEdit()) << "nothing new was typed";
        EXPECT_EQ(changed.count(), 1);

        QTest::keyClicks(editor, c.more);
        EXPECT_TRUE(grid.TakePendingEdit());
        EXPECT_EQ(table.Cell(c.col, 1), c.after);
        grid.View()->setCurrentIndex(table.index(1, GOODS)); // left: commits the same text
        EXPECT_EQ(table.Cell(c.col, 1), c.after);
    }
    EXPECT_EQ(table.FooterText(FEE), u"30,005"_s);
}

TEST_F(PendingEditTest, NothingIsTakenWhileNoCellIsInEdit)
{
    grid.View()->setCurrentIndex(table.index(0, FEE));
    QSignalSpy changed(&table, &TQVGrideModel::CellsChanged);
    EXPECT_FALSE(grid.TakePendingEdit());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(table.Cell(FEE, 1), u"1,234.56"_s);
}

// The tab set answers for the cell in edit on whichever of its grids it is.
TEST(PendingEditTabs, TheTabSetTakesTheCellInEditOfItsGrid)
{
    Durvan::TCalcValues values;
    MemoryValueResolver resolver{values};
    TQVGrideModel first;
    TQVGrideModel second;
    for (TQVGrideModel *model : {&first, &second})
    {
        model->setResolver(&resolver);
        model->setColCount(2);
        model->SetAttribs(u"n,n"_s);
        model->SetDataRows({{u"old"_s}});
    }
    TQVGrideTab tabs;
    tabs.resize(500, 300);
    tabs.AddTab(&first);
    tabs.AddTab(&second);
    tabs.setTabIndex(1);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QTableView *view = tabs.Gride(1)->View();
    view->setCurrentIndex(second.index(0, 1));
    if (!view->indexWidget(second.index(0, 1)))
        view->edit(second.index(0, 1));
    QWidget *editor = view->indexWidget(second.index(0, 1));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, u"er"_s);

    IPendingEdit &pending = tabs;
    EXPECT_TRUE(pending.TakePendingEdit());
    EXPECT_EQ(second.Cell(1, 1), u"older"_s);
    EXPECT_EQ(first.Cell(1, 1), u"old"_s);
    EXPECT_FALSE(pending.TakePendingEdit());
}
} // namespace
