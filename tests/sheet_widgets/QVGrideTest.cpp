#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/ValueResolver.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A shown grid of five columns (row numbers, goods, unit, date, picture, amount).
class GrideWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Durvan::setValueResolver(&resolver);
        grid.resize(700, 300);
        TQVGrideModel *model = grid.Model();
        model->setColCount(6);
        model->SetAttribs(u"n,n,l,t,i,f$"_s);
        model->ColsAttrib[2].DefValue = u"#Kg,Box"_s;
        model->SetDataRows({{u"a"_s, QString(), QString(), QString(), u"1000"_s}, {u"b"_s, u"Box"_s}});
        grid.show();
    }
    void TearDown() override { Durvan::setValueResolver(nullptr); }

    QWidget *openEditor(int col, int row)
    {
        const QModelIndex index = grid.Model()->index(row, col);
        grid.View()->setCurrentIndex(index); // cells are always in edit mode
        if (!grid.View()->indexWidget(index))
            grid.View()->edit(index);
        return grid.View()->indexWidget(index) ? grid.View()->indexWidget(index) : grid.View()->focusWidget();
    }

    MemoryValueResolver resolver;
    TQVGride grid{0};
};

TEST_F(GrideWidgetTest, EachAttributeGetsItsEditor)
{
    QSignalSpy changed(&grid, &TQVGride::Changed);
    auto *unit = qobject_cast<QComboBox *>(openEditor(2, 0));
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isEditable());
    EXPECT_EQ(unit->count(), 2);
    EXPECT_EQ(unit->currentText(), u"Kg"_s); // an empty cell starts with the first item
    EXPECT_EQ(changed.count(), 1);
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
    const auto savedChooser = TQVGrideDelegate::ChoosePicture;
    TQVGrideDelegate::ChoosePicture = [&askedFolder](QWidget *, const QString &folder) {
        askedFolder = folder;
        return u"/tmp/goods.png"_s;
    };
    auto *ellipsis = picture->findChild<QAction *>(u"grideEllipsis"_s);
    ASSERT_NE(ellipsis, nullptr);
    ellipsis->trigger();
    EXPECT_EQ(picture->text(), u"/tmp/goods.png"_s);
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
    EXPECT_EQ(amount->cursorPosition(), 6);
    ASSERT_GE(edits.count(), 1);
    EXPECT_EQ(edits.last().at(1).toString(), u"12,345"_s);
    grid.View()->setCurrentIndex(grid.Model()->index(0, 1)); // commits the editor
    EXPECT_EQ(grid.Model()->Cell(5, 2), u"12,345"_s);
    EXPECT_EQ(grid.Model()->FooterText(5), u"13,345"_s);
    // A stored plain number is shown with separators.
    EXPECT_EQ(grid.Model()->index(0, 5).data().toString(), u"1,000"_s);
}

TEST_F(GrideWidgetTest, EnterAddsRowsUnlessRefusedAndInsertInserts)
{
    TQVGrideModel *model = grid.Model();
    bool allow = false;
    QObject::connect(&grid, &TQVGride::CanAddRow, &grid, [&allow](bool &a) { a = allow; });
    grid.View()->setCurrentIndex(model->index(1, 5));
    QTest::keyClick(grid.View(), Qt::Key_Return);
    EXPECT_EQ(model->DataRowCount(), 2);
    allow = true;
    QTest::keyClick(grid.View(), Qt::Key_Return);
    EXPECT_EQ(model->DataRowCount(), 3);
    EXPECT_EQ(grid.View()->currentIndex(), model->index(2, 1));
    EXPECT_EQ(model->FooterText(0), u"3"_s);

    grid.View()->setCurrentIndex(model->index(0, 1));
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
    model->ColsAttrib[5].Width = u"10%"_s;
    model->setAutoAddTaxability(true);
    EXPECT_TRUE(grid.View()->isColumnHidden(5));
    model->setShowTaxCode(true);
    EXPECT_FALSE(grid.View()->isColumnHidden(5));
    EXPECT_EQ(grid.View()->columnWidth(5), grid.View()->viewport()->width() / 10);
}

TEST(GrideTabSet, TabsGridsAndForwardedEvents)
{
    TQVGrideTab tabs;
    tabs.resize(600, 300);
    tabs.show();
    EXPECT_EQ(tabs.ActiveGride(), nullptr);
    tabs.AddTab(3, u"n,n,$"_s, u"کالاها"_s);
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_FALSE(tabs.TabSet()->isVisible());
    tabs.AddTab(3, u"n,n,$"_s, u"خلاصه"_s);
    EXPECT_TRUE(tabs.TabSet()->isVisible());
    EXPECT_EQ(tabs.TabSet()->tabText(1), u"  خلاصه  "_s);
    EXPECT_EQ(tabs.Count(), 2);

    tabs.setTabIndex(5);
    EXPECT_EQ(tabs.TabIndex(), 0);
    int tabChanges = 0;
    QObject::connect(&tabs, &TQVGrideTab::TabChange, &tabs, [&tabChanges](QObject *, int newTab, bool &) {
        EXPECT_EQ(newTab, 1);
        ++tabChanges;
    });
    emit tabs.TabSet()->tabBarClicked(1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(tabChanges, 1);
    EXPECT_TRUE(tabs.Gride(1)->isVisible());
    EXPECT_FALSE(tabs.Gride(0)->isVisible());

    QSignalSpy cells(&tabs, &TQVGrideTab::GrideCellsChanged);
    tabs.Gride(0)->Model()->SetCell(2, 1, u"5"_s);
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells.first().at(0).value<TQVGride *>(), tabs.Gride(0));

    tabs.Gride(0)->Model()->SetDataRows({{u"Apple"_s, u"2"_s}, {u"apple "_s, u"3"_s}, {u"Pear"_s, u"1"_s}});
    TAutoDistinctData data;
    data.DistinctCols = {{1, 1}};
    data.MergeSumCols = {{2, 2}};
    EXPECT_TRUE(tabs.CalculateAutoDistinct(0, 1, data));
    EXPECT_EQ(tabs.Gride(1)->Model()->DataRows(),
              (QList<QStringList>{{u"Apple"_s, u"5"_s}, {u"Pear"_s, u"1"_s}}));
    EXPECT_FALSE(tabs.CalculateAutoDistinct(0, 7, data));

    // Only grids with the automatic tax-code column take the setting.
    tabs.Gride(1)->Model()->setAutoAddTaxability(true);
    tabs.setShowTaxCode(true);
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

class SetCellsTest : public GrideWidgetTest
{
protected:
    void selectTwoByTwo()
    {
        QItemSelection selection(grid.Model()->index(0, 1), grid.Model()->index(1, 2));
        grid.View()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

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
    EXPECT_EQ((QStringList{model->Cell(1, 1), model->Cell(2, 1), model->Cell(1, 2), model->Cell(2, 2)}),
              (QStringList{u"10"_s, u"15"_s, u"20"_s, u"25"_s}));
}

TEST_F(SetCellsTest, MissingFileIsReportedAndTheDialogStays)
{
    QTemporaryDir dir;
    QString shown;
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
    EXPECT_EQ(grid.Model()->Cell(1, 2), u"b"_s);
    Durvan::setDialogAnswerer({});
    TfrmSetCells::ChooseFile = savedChooser;
}
} // namespace
