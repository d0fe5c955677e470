#include <gtest/gtest.h>

#include <numeric>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "SheetPackTestSupport.h"
#include "sheet/DocumentTaxFields.h"
#include "sheet/DurvanFileOptions.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceLoading.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using SheetPackTest::PackBytes;
using SheetPackTest::WriteFile;

// List defaults, a unit column without a default, default rows, a constant cell and a hidden
// column; end fields with their own caption widths.
const QString LIST_SHEET = uR"([Info]
GID=LISTSHEET1
Groups=1
[Settings]
AppBuild=1007
[Table]
Caption=Goods
Cols=7
vahed=4
StretchCol=-1
DefRowCount=3
AutoAddTaxability=false
Attrib=f,n,n,n,n,f,n
ConstCols=2
ConstRows=1
name0=radif
cap0=Row
name1=fixed
cap1=Fixed
width1=20%
value1=^red,green
name2=open
cap2=Open
width2=10%
value2=#small,large
name3=mark
cap3=Mark
width3=10%
value3=^
name4=vahed
cap4=Unit
width4=10%
name5=amount
cap5=Amount
width5=10%
name6=hidden
cap6=Hidden
width6=0
Calcs=amount:2*3
row0=,green,,,kg,
row1=,,large
[EndCalcs]
Count=2
CapWidth=250
name0=sum
cap0=Sum
value0=0
name1=pay
cap1=Pay
capwidth1=90
Formul=pay:sum
)"_s;

class InvoiceTest : public ::testing::Test
{
protected:
    QString writeSheet(const QString &config, const QString &name = u"sheet.qvd"_s)
    {
        const QString path = dir.path() + u'/' + name;
        WriteFile(path, PackBytes(config));
        return path;
    }

    QTemporaryDir dir;
    Invoice invoice;
};
} // namespace

TEST_F(InvoiceTest, SampleSheetGivesItsTablesAndFields)
{
    ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
    ASSERT_TRUE(invoice.SheetLoaded());
    ASSERT_EQ(invoice.TableCount(), 1);
    EXPECT_EQ(invoice.ActiveTable(), 0);
    const TQVDurvan &sheet = invoice.Sheet();
    const TQVGrideModel &grid = *invoice.Table(0);

    ASSERT_EQ(grid.ColCount(), 10);
    const TConfigDataTable &table = sheet.ConfigDataTable.at(0);
    for (int c = 0; c < 10; ++c)
    {
        EXPECT_FALSE(grid.ColsAttrib.at(c).Caption.isEmpty()) << c;
        EXPECT_EQ(grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), sheet.GetColCaption(0, c)) << c;
    }
    EXPECT_EQ(grid.ColsAttrib.at(1).Width, u"23%"_s);
    EXPECT_EQ(grid.ColsAttrib.at(2).Name, u"count"_s);
    // The unit column offers an editable list.
    const TQVGrideCol &unit = grid.ColsAttrib.at(3);
    EXPECT_TRUE(unit.ECAttrib.has(TECATTRIBS::eaList));
    EXPECT_FALSE(unit.IsConst);
    EXPECT_EQ(grid.ColumnEditor(3), TQVGrideModel::EditorKind::List);
    EXPECT_EQ(table.ColumnsEditorType.at(3), TColumnEditorType::etComboEdit);
    // Columns the row formulas write are calculated ones; the others are not.
    for (const char *name : {"price", "maliyat", "total"})
        EXPECT_EQ(table.ColumnsType.at(table.GetColIndexByName(QString::fromLatin1(name))), TColumnType::ctCalc)
            << name;
    for (const char *name : {"sharh", "count", "fee"})
        EXPECT_NE(table.ColumnsType.at(table.GetColIndexByName(QString::fromLatin1(name))), TColumnType::ctCalc)
            << name;
    EXPECT_EQ(grid.DataRowCount(), 5);
    EXPECT_EQ(grid.Cell(0, 5), u"5"_s);
    // The description column takes what the others leave.
    EXPECT_EQ(grid.StretchCol(), 1);
    const QList<int> widths = grid.ColumnWidths(1000);
    EXPECT_EQ(std::accumulate(widths.begin() + 1, widths.end(), 0), 1000);

    const EndCalcFieldList &fields = invoice.Fields();
    ASSERT_EQ(fields.Count(), 4);
    EXPECT_EQ(fields.Item(0).FieldName, u"jam"_s);
    EXPECT_EQ(fields.Item(3).Caption(), sheet.GetECCaption(3));
    EXPECT_EQ(fields.Formul(), sheet.ConfigDataEndCalcs.Formul);
}

TEST_F(InvoiceTest, ListMarksUnitDefaultAndDefaultRows)
{
    ASSERT_EQ(invoice.LoadSheet(writeSheet(LIST_SHEET), InvoiceLoadOptions{false}), TSheetReadOutcome::Read);
    const TQVGrideModel &grid = *invoice.Table(0);
    const TConfigDataTable &table = invoice.Sheet().ConfigDataTable.at(0);

    EXPECT_EQ(grid.ColsAttrib.at(1).DefValue, u"red,green"_s);
    EXPECT_TRUE(grid.ColsAttrib.at(1).IsConst);
    EXPECT_EQ(grid.ColumnEditor(1), TQVGrideModel::EditorKind::FixedList);
    EXPECT_EQ(table.ColumnsEditorType.at(1), TColumnEditorType::etComboList);
    EXPECT_EQ(grid.ColumnListItems(1), (QStringList{u"red"_s, u"green"_s}));
    EXPECT_EQ(grid.ColsAttrib.at(2).DefValue, u"small,large"_s);
    EXPECT_FALSE(grid.ColsAttrib.at(2).IsConst);
    EXPECT_EQ(table.ColumnsEditorType.at(2), TColumnEditorType::etComboEdit);
    // The mark alone is text.
    EXPECT_EQ(grid.ColsAttrib.at(3).DefValue, u"^"_s);
    EXPECT_EQ(grid.ColumnEditor(3), TQVGrideModel::EditorKind::Plain);
    EXPECT_EQ(grid.ColsAttrib.at(4).DefValue, Durvan::UnitColumnDefault());
    EXPECT_EQ(table.ColumnsType.at(5), TColumnType::ctCalc);
    EXPECT_FALSE(grid.ShowTaxCode());
    EXPECT_EQ(grid.StretchCol(), -1);

    // Default rows: empty items leave their cells alone; a row the sheet does not give stays empty.
    ASSERT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.Cell(1, 1), u"green"_s);
    EXPECT_EQ(grid.Cell(4, 1), u"kg"_s);
    EXPECT_EQ(grid.Cell(2, 2), u"large"_s);
    EXPECT_EQ(grid.Cell(1, 3), QString());

    ASSERT_EQ(invoice.Fields().Count(), 2);
    EXPECT_EQ(invoice.Fields().Item(0).CapWidth, 250); // the sheet's width where the field gives none
    EXPECT_EQ(invoice.Fields().Item(1).CapWidth, 90);
}

// The options' default unit was kept and read by nothing: a new line's unit cell still started
// with the sheet's first unit. It starts with the default unit now, on a sheet loaded before or
// after the choice, unless the sheet's list is fixed and lacks it.
TEST_F(InvoiceTest, ANewLinesUnitCellStartsWithTheDefaultUnit)
{
    const QString fixedUnits =
        writeSheet(QString(LIST_SHEET).replace(u"name4=vahed"_s, u"name4=vahed\nvalue4=^kg,box"_s));
    struct Case
    {
        QString sheet;
        int unitCol;
        QString unit;
        QString starts;
    };
    const Case cases[] = {
        {QStringLiteral(DURVAN_SALES_SHEET), 3, u"کارتن"_s, u"کارتن"_s},
        {QStringLiteral(DURVAN_SALES_SHEET), 3, u"متر"_s, u"متر"_s},
        {QStringLiteral(DURVAN_SALES_SHEET), 3, QString(), u"عدد"_s},
        {fixedUnits, 4, u"box"_s, u"box"_s},
        {fixedUnits, 4, u"m"_s, u"kg"_s},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.unit.toStdString());
        for (const bool chosenFirst : {true, false})
        {
            invoice.SetDefaultUnit(chosenFirst ? c.unit : u"x"_s);
            ASSERT_EQ(invoice.LoadSheet(c.sheet), TSheetReadOutcome::Read);
            if (!chosenFirst)
                invoice.SetDefaultUnit(c.unit);
            EXPECT_EQ(invoice.Table(0)->DefaultEditText(c.unitCol), c.starts);
        }
    }
    // Other columns keep their own first item.
    invoice.SetDefaultUnit(u"box"_s);
    EXPECT_EQ(invoice.Table(0)->DefaultEditText(2), u"small"_s);
}

TEST_F(InvoiceTest, OnlyCellsTheUserMayEditMakeARowFull)
{
    ASSERT_EQ(invoice.LoadSheet(writeSheet(LIST_SHEET)), TSheetReadOutcome::Read);
    // Row 1 holds defaults the user may change; row 3 holds nothing.
    EXPECT_FALSE(invoice.RowIsEmpty(0, 1));
    EXPECT_TRUE(invoice.RowIsEmpty(0, 3));
    struct Case
    {
        int col;
        int row;
        bool editable;
        const char *why;
    };
    const Case cases[] = {
        {1, 3, true, "an ordinary cell"},
        {5, 3, false, "a calculated column"},
        {2, 2, false, "the constant cell (column 2, data row 2)"},
        {2, 3, true, "the same column on another row"},
        {6, 3, false, "a column of no width"},
        {0, 3, false, "the row number"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(invoice.CellEditable(0, c.col, c.row), c.editable) << c.why;
    // Text where the user cannot write leaves a row empty.
    for (int col : {0, 5, 6})
        invoice.SetCell(0, col, 3, u"9"_s);
    EXPECT_TRUE(invoice.RowIsEmpty(0, 3));
    invoice.SetCell(0, 3, 3, u" x "_s);
    EXPECT_FALSE(invoice.RowIsEmpty(0, 3));
}

TEST_F(InvoiceTest, RefusedSheetsLeaveNothingLoaded)
{
    ASSERT_EQ(invoice.LoadSheet(writeSheet(LIST_SHEET, u"a.qvd"_s)), TSheetReadOutcome::Read);
    const QString build1008 = QString(LIST_SHEET).replace(u"AppBuild=1007"_s, u"AppBuild=1008"_s);
    EXPECT_EQ(invoice.LoadSheet(writeSheet(build1008, u"b.qvd"_s)), TSheetReadOutcome::TooNew);
    EXPECT_TRUE(invoice.Sheet().HaveErrorBadVerion());
    EXPECT_FALSE(invoice.SheetLoaded());
    EXPECT_EQ(invoice.TableCount(), 0);
    EXPECT_EQ(invoice.Fields().Count(), 0);

    WriteFile(dir.path() + u"/broken.qvd"_s, "not a sheet pack at all");
    for (const QString &name : {u"/broken.qvd"_s, u"/none.qvd"_s})
    {
        EXPECT_EQ(invoice.LoadSheet(dir.path() + name), TSheetReadOutcome::Unreadable);
        EXPECT_FALSE(invoice.SheetLoaded());
        EXPECT_FALSE(invoice.Sheet().HaveErrorBadVerion());
    }
}

TEST_F(InvoiceTest, HeaderValuesByNameAndTheirAnnouncements)
{
    QSignalSpy headers(&invoice, &Invoice::headerChanged);
    QSignalSpy changes(&invoice, &Invoice::changed);
    EXPECT_TRUE(invoice.SetHeaderValue(u"number"_s, u"42"_s));
    EXPECT_EQ(invoice.Number(), u"42"_s);
    EXPECT_EQ(invoice.HeaderValue(u"NUMBER"_s), u"42"_s);
    ASSERT_EQ(headers.count(), 1);
    EXPECT_EQ(headers.at(0).at(0).toString(), u"Number"_s);
    // The same value again is no change; a name the header lacks is refused.
    EXPECT_TRUE(invoice.SetHeaderValue(u"Number"_s, u"42"_s));
    EXPECT_FALSE(invoice.SetHeaderValue(u"edtComTaxId"_s, u"x"_s));
    EXPECT_EQ(invoice.HeaderValue(u"edtComTaxId"_s), QString());
    EXPECT_EQ(headers.count(), 1);
    EXPECT_EQ(changes.count(), 1);

    invoice.SetHeaderValue(u"CustName"_s, u"Ali"_s);
    invoice.SetHeaderValue(u"CustCaption"_s, u"Buyer"_s);
    invoice.ClearCustomerFields();
    EXPECT_EQ(invoice.HeaderValue(u"CustName"_s), QString());
    EXPECT_EQ(invoice.HeaderValue(u"CustCaption"_s), u"Buyer"_s);
    EXPECT_EQ(invoice.Number(), u"42"_s);
}

TEST_F(InvoiceTest, OneEditIsOneChangeAndOneRun)
{
    ASSERT_EQ(invoice.LoadSheet(writeSheet(LIST_SHEET)), TSheetReadOutcome::Read);
    QSignalSpy changes(&invoice, &Invoice::changed);
    QSignalSpy runs(&invoice, &Invoice::recalculated);
    TQVGrideModel &grid = *invoice.Table(0);
    // As an editor commits it.
    ASSERT_TRUE(grid.setData(grid.index(2, 2), u"3"_s, Qt::EditRole));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(runs.count(), 1);
    ASSERT_TRUE(grid.setData(grid.index(2, 3), u"4"_s, Qt::EditRole));
    EXPECT_EQ(grid.Cell(5, 3).remove(u','), u"12"_s);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(runs.count(), 2);

    // Rows added in one step: one change, one run, written after the last row holding anything.
    invoice.AppendRows(0, {{u"red"_s, u"2"_s, QString(), u"kg"_s}, {u"green"_s, u"5"_s, u"2"_s}});
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(runs.count(), 3);
    ASSERT_EQ(grid.DataRowCount(), 5);
    EXPECT_EQ(grid.Cell(1, 4), u"red"_s);
    EXPECT_EQ(grid.Cell(5, 5).remove(u','), u"10"_s);
    EXPECT_EQ(grid.Cell(0, 5), u"5"_s);

    // The date takes part in the calculation; the number does not.
    invoice.SetHeaderValue(u"Date"_s, u"1403/01/01"_s);
    EXPECT_EQ(runs.count(), 4);
    invoice.SetHeaderValue(u"Number"_s, u"7"_s);
    EXPECT_EQ(runs.count(), 4);
    EXPECT_EQ(changes.count(), 5);
}

TEST_F(InvoiceTest, TheDocumentsTaxAnswersReadByName)
{
    ValueResolver &names = invoice.Resolver();
    EXPECT_EQ(names.Read(u"@qtaxTaxid"_s, u"v"_s), QString()) << "no document: empty";
    TDurvanFileOptions options;
    options.AddQTax(u"A1"_s, QString(), u"0000000001"_s, u"u"_s, QString(), u"1403/01/02"_s, QString(), 1, true);
    options.AddQTax(u"A2"_s, QString(), u"0000000002"_s, u"u"_s, QString(), u"1403/01/03"_s, QString(), 1, true);
    invoice.SetDocumentOptions(&options);
    EXPECT_EQ(names.Read(u"@qtaxTaxid"_s), u"A2"_s) << "the last answer";
    EXPECT_EQ(names.Read(u"@qtaxInno"_s), u"0000000002"_s);
    EXPECT_EQ(names.Read(u"@qtaxInno.cap"_s), Durvan::TaxFieldCaption(u"Inno"_s));
    EXPECT_FALSE(Durvan::TaxFieldCaption(u"Inno"_s).isEmpty());
    EXPECT_EQ(names.Read(u"@qtaxtaxid"_s), QString()) << "letter case counts";
    names.Write(u"@qtaxTaxid"_s, u"forged"_s);
    EXPECT_EQ(options.qtax.last().taxid, u"A2"_s);
    invoice.SetDocumentOptions(nullptr);
}
