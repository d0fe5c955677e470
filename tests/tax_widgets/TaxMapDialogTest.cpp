/*
 * Tests the tax map dialog, TfrmTaxMap, which pairs each of its rows with a column of the source's
 * active table, against fakes for the source and the editor factory. SetUp installs a dialog
 * answerer that records each shown message's label text, and gives the fake source a table of five
 * columns and one row. offerColumns then replaces the columns the dialog offers. The tests check
 * resolving by the map, storing the map and filling a new editor on confirm, wheel scrolling over
 * a combo, and the layout in both themes. TearDown removes the answerer so it does not outlive the
 * fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/widgets/UnitfrmTaxMap.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Keeps the last fill it was given and counts how often it was shown, so a test can check what the
// dialog handed to an editor.
class FakeEditor final : public ITaxEditorWindow
{
public:
    void FillFromInvoice(const TaxEditorFill &value) override { fill = value; }
    void ShowWithValueColumns() override { ++shown; }

    TaxEditorFill fill;
    int shown = 0;
};

// Owns every editor it makes and keeps the latest showMap callback, which a test can call in place
// of the editor's menu.
class FakeEditors final : public ITaxEditorFactory
{
public:
    // Each call appends a new editor and replaces the stored callback. The returned reference
    // stays valid as the vector grows, because each editor lives in its own heap block.
    ITaxEditorWindow &NewEditor(std::function<void()> showMap) override
    {
        editors.push_back(std::make_unique<FakeEditor>());
        this->showMap = std::move(showMap);
        return *editors.back();
    }

    std::vector<std::unique_ptr<FakeEditor>> editors;
    std::function<void()> showMap;
};

class FakeSource final : public ITaxSendSource
{
public:
    TaxSourceTable ActiveTable() const override { return table; }
    // Only "@number_" has a value, "12", which the confirm test expects as the header number.
    QString ReportValue(const QString &name) const override { return name == u"@number_"_s ? u"12"_s : QString(); }
    SellerTaxIdentity CurrentSeller() const override { return {}; }
    QString DocumentFileName() const override { return u"/tmp/a.qkf"_s; }
    // Appends rather than overwrites, so the list's size counts how often the dialog stored a map.
    void StoreMap(const QString &map) override { stored.append(map); }

    TaxSourceTable table;
    QStringList stored;
};

class TaxMapDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The answerer only reads the label named by DialogLabelName and clicks no button.
        Durvan::setDialogAnswerer([this](TQVDForm &box) {
            messages.append(box.findChild<QLabel *>(QString::fromUtf16(Durvan::DialogLabelName))->text());
        });
        source.table.columnNames = {u"row"_s, u"sharh"_s, u"count"_s, u"fe"_s, u"tax"_s};
        // The single row's count 3, fe 1000 and tax 45 are the numbers the confirm test's rate
        // check works from.
        source.table.rows = {{u"1"_s, u"پیچ"_s, u"3"_s, u"1000"_s, u"45"_s}};
    }
    void TearDown() override { Durvan::setDialogAnswerer({}); }

    // Each entry gives a caption, a source column name and that column's index in the table: 1 to
    // 4, skipping "row". After UpdateSourceColsStrList the combos hold five entries for these four
    // columns.
    void offerColumns(TfrmTaxMap &dialog)
    {
        dialog.SourceCols().clear();
        dialog.SourceCols() = {
            {u"شرح"_s, u"sharh"_s, 1}, {u"تعداد"_s, u"count"_s, 2}, {u"فی"_s, u"fe"_s, 3}, {u"مالیات"_s, u"tax"_s, 4}};
        dialog.UpdateSourceColsStrList();
    }

    FakeSource source;
    FakeEditors editors;
    QStringList messages;
};

TEST_F(TaxMapDialog, RowsShowTheMapAndTheUsersChoice)
{
    TfrmTaxMap dialog(source, &editors);
    // The dialog has rows 0 to 29 and no row 30.
    ASSERT_NE(dialog.row(29), nullptr);
    EXPECT_EQ(dialog.row(30), nullptr);
    EXPECT_EQ(dialog.row(1)->Caption(), TaxMapFields().at(1).caption);
    offerColumns(dialog);
    EXPECT_EQ(dialog.row(0)->combo()->count(), 5);
    EXPECT_EQ(dialog.row(0)->ItemIndex(), -1);

    // ResolveByMap pairs rows 1, 2, 5 and 14 with entries 1 to 4, so four rows count as resolved.
    EXPECT_TRUE(dialog.ResolveByMap());
    EXPECT_EQ(dialog.ResolvedCount(), 4);
    EXPECT_EQ(dialog.row(1)->ItemIndex(), 1);
    EXPECT_EQ(dialog.row(2)->ItemIndex(), 2);
    EXPECT_EQ(dialog.row(5)->ItemIndex(), 3);
    EXPECT_EQ(dialog.row(14)->ItemIndex(), 4);

    dialog.row(29)->combo()->setCurrentIndex(3); // the user picks the price column for tsstam
    // The choice reaches the model and Map, a comma-separated list whose section 29 holds row 29's
    // entry.
    EXPECT_EQ(dialog.model().itemIndex(29), 3);
    EXPECT_EQ(dialog.Map().section(u',', 29, 29), u"3"_s);

    // Rows that the two-item map leaves out, such as row 2, fall back to -1, and only one row
    // counts as resolved.
    dialog.setMap(u"0,3"_s);
    EXPECT_EQ(dialog.row(1)->ItemIndex(), 3);
    EXPECT_EQ(dialog.row(2)->ItemIndex(), -1);
    EXPECT_EQ(dialog.ResolvedCount(), 1);

    // A new list of columns drops every selection.
    offerColumns(dialog);
    EXPECT_EQ(dialog.ResolvedCount(), 0);
    EXPECT_EQ(dialog.row(1)->ItemIndex(), -1);

    // mnuResetClick sets row 0 to entry 0 and row 1 to entry 1, but it stores nothing in the
    // source.
    dialog.mnuResetClick();
    EXPECT_EQ(dialog.row(0)->ItemIndex(), 0);
    EXPECT_EQ(dialog.row(1)->ItemIndex(), 1);
    EXPECT_TRUE(source.stored.isEmpty()); // the reset is kept only when confirmed
}

TEST_F(TaxMapDialog, ConfirmStoresTheMapAndOpensAFreshEditor)
{
    TfrmTaxMap dialog(source, &editors);
    offerColumns(dialog);
    dialog.ResolveByMap();
    // Row 14 takes entry 4, the tax column, so the fill carries the tax amount.
    dialog.row(14)->setItemIndex(4);
    dialog.show();
    dialog.btnOk->click();

    // Confirming stores exactly the map the dialog shows, makes one editor and shows it once.
    ASSERT_EQ(source.stored.size(), 1);
    EXPECT_EQ(source.stored.at(0), dialog.Map());
    ASSERT_EQ(editors.editors.size(), 1U);
    const FakeEditor &editor = *editors.editors.at(0);
    EXPECT_EQ(editor.shown, 1);
    ASSERT_EQ(editor.fill.bodyRows.size(), 1);
    EXPECT_EQ(editor.fill.bodyRows.at(0).at(1), u"پیچ"_s);
    // 45 is an amount: the row takes the rate it shows, 45 of 3 × 1,000, not a fixed 9.
    EXPECT_EQ(editor.fill.bodyRows.at(0).at(14), u"1.5"_s);
    // The header number comes from the source's ReportValue, and the pack's file name from
    // DocumentFileName.
    EXPECT_EQ(editor.fill.header.number, u"12"_s);
    EXPECT_EQ(editor.fill.pack.FileName, u"/tmp/a.qkf"_s);
    // The one message shown cites the rate of 1.5 for row 1.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).contains(u"1.5 درصد برای سطر 1"_s)) << messages.at(0).toStdString();
    EXPECT_FALSE(dialog.isVisible());

    // The editor's menu shows the map again; a second send replaces the editor.
    editors.showMap();
    EXPECT_TRUE(dialog.isVisible());
    // With a factory, GoSendTax succeeds and makes a second editor.
    EXPECT_TRUE(dialog.GoSendTax());
    EXPECT_EQ(editors.editors.size(), 2U);

    // With a null factory, GoSendTax returns false.
    TfrmTaxMap withoutEditor(source, nullptr);
    EXPECT_FALSE(withoutEditor.GoSendTax());
}

TEST_F(TaxMapDialog, WheelScrollsByAStepAndLeavesTheChoice)
{
    TfrmTaxMap dialog(source, &editors);
    offerColumns(dialog);
    dialog.ResolveByMap();
    // A height of 300 is too short for the 30 rows, so the scroll area gets a vertical bar.
    dialog.resize(514, 300);
    dialog.show();
    QScrollBar *bar = dialog.scrlbxMain->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QComboBox *combo = dialog.row(1)->combo();
    // A delta of -120 is one wheel notch down, aimed at row 1's combo.
    QWheelEvent down(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &down);
    // The bar moves by one step of 15, and the combo keeps the entry the resolve gave it.
    EXPECT_EQ(bar->value(), 15);
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(TaxMapDialog, Pictures)
{
    // Pictures are saved only when DURVAN_PICTURES is set; the checks run either way.
    const QString folder = qEnvironmentVariable("DURVAN_PICTURES");
    for (const TQVTheme theme : {TQVTheme::mtWhite, TQVTheme::mtDark})
    {
        Durvan::SetApplicationTheme(theme);
        TfrmTaxMap dialog(source, &editors);
        offerColumns(dialog);
        dialog.ResolveByMap();
        Durvan::ApplyThemeToForm(&dialog);
        const QString suffix = theme == TQVTheme::mtDark ? u"dark"_s : u"light"_s;
        // At 880 wide the dialog must stop at 750, while 514 stays as given.
        for (const QSize size : {QSize(514, 537), QSize(880, 400)})
        {
            dialog.resize(size);
            dialog.show();
            QApplication::processEvents();
            // The width stops at 750.
            EXPECT_EQ(dialog.width(), std::min(size.width(), 750));
            // The confirm button and the instruction stay whole.
            EXPECT_GE(dialog.btnOk->width(), dialog.btnOk->sizeHint().width());
            EXPECT_GE(dialog.lblInstruction->height(),
                      dialog.lblInstruction->heightForWidth(dialog.lblInstruction->width()));
            const QImage picture = dialog.grab().toImage();
            if (!folder.isEmpty())
                picture.save(folder + u"/tax-map-%1x%2-"_s.arg(size.width()).arg(size.height()) + suffix + u".png"_s);
        }
    }
    // Restores the white theme so later tests start from it.
    Durvan::SetApplicationTheme(TQVTheme::mtWhite);
}
} // namespace
