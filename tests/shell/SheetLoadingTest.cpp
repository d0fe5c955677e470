#include <gtest/gtest.h>

#include <numeric>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/DurvanDefines.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "shell/FileTypeHandlers.h"
#include "shell/SheetLoading.h"
#include "ShellFakes.h"
#include "../sheet/SheetPackTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using SheetPackTest::PackBytes;
using SheetPackTest::WriteFile;

// A grid made as the tab set makes it, then filled from the sheet's table.
void fillGrid(TQVGrideModel &grid, TQVDurvan &sheet, int table, bool showTaxCode = true)
{
    const TConfigDataTable &t = sheet.ConfigDataTable.at(static_cast<std::size_t>(table));
    grid.setColCount(t.Cols);
    grid.setRowCount(4);
    grid.SetAttribs(t.Attrib);
    Durvan::FillGridFromTable(grid, sheet, table, showTaxCode);
}

class NoStarter final : public IProgramStarter
{
public:
    bool StartAgain(const QStringList &) override { return false; }
};

// A sheet with list defaults, a unit column without a default, default rows and end fields with
// their own caption widths.
const QString LIST_SHEET = uR"([Info]
GID=LISTSHEET1
Groups=1
[Settings]
AppBuild=1007
[Table]
Caption=Goods
Cols=6
vahed=4
StretchCol=-1
DefRowCount=3
AutoAddTaxability=false
Attrib=f,n,n,n,n,f
name0=radif
cap0=Row
name1=fixed
cap1=Fixed
width1=20%
value1=^red,green
name2=open
cap2=Open
value2=#small,large
name3=mark
cap3=Mark
value3=^
name4=vahed
cap4=Unit
name5=amount
cap5=Amount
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

class SheetLoading : public ::testing::Test
{
protected:
    void SetUp() override { FreshSettingsFolder(); }

    QString writeSheet(const QString &config, const QString &name = u"sheet.qvd"_s)
    {
        const QString path = dir.path() + u'/' + name;
        WriteFile(path, PackBytes(config));
        return path;
    }

    QTemporaryDir dir;
    TQVDurvan sheet;
};
} // namespace

TEST_F(SheetLoading, SampleSheetGivesItsGridAndFields)
{
    ASSERT_EQ(Durvan::ReadSheetForWindow(sheet, QStringLiteral(DURVAN_SALES_SHEET)), Durvan::TSheetReadOutcome::Read);
    ASSERT_EQ(sheet.TableCount(), 1);
    TQVGrideModel grid;
    fillGrid(grid, sheet, 0);

    ASSERT_EQ(grid.ColCount(), 9);
    const TConfigDataTable &table = sheet.ConfigDataTable.at(0);
    for (int c = 0; c < 9; ++c)
    {
        EXPECT_EQ(grid.ColsAttrib.at(c).Caption, sheet.GetColCaption(0, c)) << c;
        EXPECT_FALSE(grid.ColsAttrib.at(c).Caption.isEmpty()) << c;
        EXPECT_EQ(grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), sheet.GetColCaption(0, c)) << c;
    }
    EXPECT_EQ(grid.ColsAttrib.at(1).Width, u"24%"_s);
    EXPECT_EQ(grid.ColsAttrib.at(2).Name, u"count"_s);
    // The unit column offers an editable list.
    const TQVGrideCol &unit = grid.ColsAttrib.at(3);
    EXPECT_TRUE(unit.ECAttrib.has(TECATTRIBS::eaList));
    EXPECT_FALSE(unit.IsConst);
    EXPECT_FALSE(unit.DefValue.startsWith(u'#'));
    EXPECT_EQ(grid.ColumnEditor(3), TQVGrideModel::EditorKind::List);
    EXPECT_EQ(table.ColumnsEditorType.at(3), TColumnEditorType::etComboEdit);
    // Columns the row formulas write are calculated ones; the others are not.
    for (const char *name : {"price", "maliyat", "total"})
        EXPECT_EQ(table.ColumnsType.at(table.GetColIndexByName(QString::fromLatin1(name))), TColumnType::ctCalc) << name;
    for (const char *name : {"sharh", "count", "fee"})
        EXPECT_NE(table.ColumnsType.at(table.GetColIndexByName(QString::fromLatin1(name))), TColumnType::ctCalc) << name;
    EXPECT_EQ(grid.DataRowCount(), 5);
    EXPECT_EQ(grid.Cell(0, 5), u"5"_s);
    // The description column takes what the others leave.
    EXPECT_EQ(grid.StretchCol(), 1);
    const QList<int> widths = grid.ColumnWidths(1000);
    EXPECT_EQ(std::accumulate(widths.begin() + 1, widths.end(), 0), 1000);
    EXPECT_GT(widths.at(1), 240);

    EndCalcFieldList fields;
    Durvan::FillFieldList(fields, sheet);
    ASSERT_EQ(fields.Count(), 4);
    EXPECT_EQ(fields.Item(0).FieldName, u"jam"_s);
    EXPECT_EQ(fields.Item(3).FieldName, u"pay"_s);
    EXPECT_EQ(fields.Item(3).Caption(), sheet.GetECCaption(3));
    EXPECT_EQ(fields.Formul(), sheet.ConfigDataEndCalcs.Formul);
    EXPECT_FALSE(fields.Formul().isEmpty());
}

TEST_F(SheetLoading, ListMarksUnitDefaultAndDefaultRows)
{
    ASSERT_EQ(Durvan::ReadSheetForWindow(sheet, writeSheet(LIST_SHEET)), Durvan::TSheetReadOutcome::Read);
    TQVGrideModel grid;
    fillGrid(grid, sheet, 0, false);
    const TConfigDataTable &table = sheet.ConfigDataTable.at(0);

    EXPECT_EQ(grid.ColsAttrib.at(1).DefValue, u"red,green"_s);
    EXPECT_TRUE(grid.ColsAttrib.at(1).IsConst);
    EXPECT_EQ(grid.ColumnEditor(1), TQVGrideModel::EditorKind::FixedList);
    EXPECT_EQ(table.ColumnsEditorType.at(1), TColumnEditorType::etComboList);
    EXPECT_EQ(grid.ColumnListItems(1), (QStringList{u"red"_s, u"green"_s}));

    EXPECT_EQ(grid.ColsAttrib.at(2).DefValue, u"small,large"_s);
    EXPECT_FALSE(grid.ColsAttrib.at(2).IsConst);
    EXPECT_EQ(grid.ColumnEditor(2), TQVGrideModel::EditorKind::List);
    EXPECT_EQ(table.ColumnsEditorType.at(2), TColumnEditorType::etComboEdit);

    // The mark alone is text.
    EXPECT_EQ(grid.ColsAttrib.at(3).DefValue, u"^"_s);
    EXPECT_FALSE(grid.ColsAttrib.at(3).ECAttrib.has(TECATTRIBS::eaList));
    EXPECT_EQ(grid.ColumnEditor(3), TQVGrideModel::EditorKind::Plain);

    EXPECT_EQ(grid.ColsAttrib.at(4).DefValue, Durvan::UnitColumnDefault());
    EXPECT_EQ(table.ColumnsType.at(5), TColumnType::ctCalc);
    EXPECT_FALSE(grid.ShowTaxCode());
    EXPECT_EQ(grid.StretchCol(), -1);

    // Default rows: empty items leave their cells alone; a row the sheet does not give stays empty.
    ASSERT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.Cell(1, 1), u"green"_s);
    EXPECT_EQ(grid.Cell(4, 1), u"kg"_s);
    EXPECT_EQ(grid.Cell(2, 1), QString());
    EXPECT_EQ(grid.Cell(2, 2), u"large"_s);
    EXPECT_EQ(grid.Cell(1, 3), QString());

    EndCalcFieldList fields;
    Durvan::FillFieldList(fields, sheet);
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.Item(0).CapWidth, 250); // the sheet's width where the field gives none
    EXPECT_EQ(fields.Item(1).CapWidth, 90);
    EXPECT_EQ(fields.Item(0).Text(), u"0"_s);
}

TEST_F(SheetLoading, CalculationRunsRowFormulas)
{
    ASSERT_EQ(Durvan::ReadSheetForWindow(sheet, writeSheet(LIST_SHEET)), Durvan::TSheetReadOutcome::Read);
    TQVGrideModel grid;
    fillGrid(grid, sheet, 0);
    grid.SetCell(2, 1, u"3"_s);
    grid.SetCell(3, 1, u"4"_s);
    Durvan::CalculateSheet(sheet, {&grid}, nullptr);
    EXPECT_EQ(grid.Cell(5, 1).remove(u','), u"12"_s);
    // A row without any text keeps its cells.
    EXPECT_EQ(grid.Cell(5, 3), QString());
}

TEST_F(SheetLoading, NewerProgramsSheetsAndUnreadablePacks)
{
    QString build1007 = LIST_SHEET;
    ASSERT_EQ(Durvan::ReadSheetForWindow(sheet, writeSheet(build1007, u"a.qvd"_s)), Durvan::TSheetReadOutcome::Read);
    EXPECT_FALSE(sheet.HaveErrorBadVerion());

    TQVDurvan newer;
    const QString build1008 = QString(LIST_SHEET).replace(u"AppBuild=1007"_s, u"AppBuild=1008"_s);
    EXPECT_EQ(Durvan::ReadSheetForWindow(newer, writeSheet(build1008, u"b.qvd"_s)), Durvan::TSheetReadOutcome::TooNew);
    EXPECT_TRUE(newer.HaveErrorBadVerion());

    TQVDurvan broken;
    WriteFile(dir.path() + u"/broken.qvd"_s, "not a sheet pack at all");
    EXPECT_EQ(Durvan::ReadSheetForWindow(broken, dir.path() + u"/broken.qvd"_s), Durvan::TSheetReadOutcome::Unreadable);
    EXPECT_EQ(Durvan::ReadSheetForWindow(broken, dir.path() + u"/none.qvd"_s), Durvan::TSheetReadOutcome::Unreadable);
}

TEST_F(SheetLoading, SheetIdLookup)
{
    TSheetPackFileReader reader;
    const QString installed = Durvan::GetSheetsFolder() + u"0abc.qvd"_s;
    WriteFile(installed, PackBytes(LIST_SHEET));
    WriteFile(Durvan::GetSheetsFolder() + u"0broken.qvd"_s, "broken");
    FakeSheetChooser chooser;
    chooser.answer = u"/chosen.qvd"_s;

    struct Case
    {
        QString id;
        std::optional<QString> file;
        bool asksChooser;
    };
    const Case cases[] = {
        {u"LISTSHEET1"_s, installed, false},
        {u"  listsheet1 "_s, installed, false}, // trimmed, any letter case
        {u"NOSUCHSHEET"_s, std::nullopt, false},
        {u"abcdef"_s, std::nullopt, false},
        {u"0"_s, std::nullopt, false},
        {u"abcd"_s, std::nullopt, false},
        {u"  abcd   "_s, std::nullopt, false},
        {u"abcde"_s, u"/chosen.qvd"_s, true},
    };
    for (const Case &c : cases)
    {
        chooser.asked.clear();
        EXPECT_EQ(Durvan::FindSheetFileForId(c.id, reader, &chooser), c.file) << c.id.toStdString();
        EXPECT_EQ(!chooser.asked.isEmpty(), c.asksChooser) << c.id.toStdString();
    }
    // A cancelled chooser, or none at all.
    chooser.answer.clear();
    EXPECT_EQ(Durvan::FindSheetFileForId(u"abcde"_s, reader, &chooser), std::nullopt);
    EXPECT_EQ(Durvan::FindSheetFileForId(u"abcde"_s, reader, nullptr), std::nullopt);
}

TEST_F(SheetLoading, BundledSheetsAreInstalledOnce)
{
    QDir().mkpath(dir.path() + u"/bundle"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(DURVAN_SALES_SHEET), dir.path() + u"/bundle/sales.qvd"_s));
    WriteFile(dir.path() + u"/bundle/broken.qvd"_s, "broken");
    TSheetPackFileReader reader;
    FakePrompts prompts;
    NoStarter starter;
    TFileTypeHandlers handlers(reader, starter, prompts);

    EXPECT_EQ(Durvan::InstallBundledSheets(dir.path() + u"/bundle"_s, reader, handlers), QStringList{u"QVSALES0001"_s});
    EXPECT_TRUE(Durvan::FindInstalledSheet(reader, u"QVSALES0001"_s));
    EXPECT_EQ(Durvan::InstallBundledSheets(dir.path() + u"/bundle"_s, reader, handlers), QStringList());
    EXPECT_EQ(QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files).size(), 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(Durvan::InstallBundledSheets(dir.path() + u"/nothing"_s, reader, handlers), QStringList());
}
