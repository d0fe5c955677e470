/*
 * Tests that build sheet packs and read them back, checking the parsed configuration, the refusal
 * cases and the messages that go with them. Each test works on the fixture's TQVDurvan, built over
 * a SheetEnvironment whose messages callback collects every text. Packs come from PackBytes or
 * PackWithEntries, or are built from files written into a temporary folder. Tests change the
 * environment's callbacks after the sheet exists and expect the sheet to use the new ones.
 * FakeReport, installed through reportFactory, gives the attribute builder and the report facts
 * fixed answers.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "SheetPackTestSupport.h"
#include "foundation/CappedFileRead.h"
#include "foundation/QVLanguage.h"
#include "report/SheetReportLayout.h"
#include "sheet/SheetTexts.h"

using namespace Durvan;
using namespace SheetPackTest;

namespace
{
// Members initialise in declaration order, so messages and environment exist before sheet is built
// over environment; reordering the fields would hand the sheet an unconstructed environment.
class SheetPack : public ::testing::Test
{
protected:
    SheetPack()
    {
        // The lambda captures this, so messages only collects while the fixture lives; tests
        // compare the collected list word for word and clear it between steps.
        environment.messages = [this](const QString &m) { messages.append(m); };
    }

    // Parses a config without tables' formulas mattering; the pack carries a report.
    bool Read(const QString &config, bool onlyHeader = false)
    {
        // Every call reads into the same sheet, so each read replaces what the previous one left;
        // TablesSectionsAndTheirEnd relies on this to see tables vanish.
        return sheet.ReadFromBytes(PackBytes(config), onlyHeader);
    }

    QStringList messages;
    SheetEnvironment environment;
    TQVDurvan sheet{environment};
};

// A report that knows one memo and one page, for the attribute builder.
class FakeReport final : public ISheetReport
{
public:
    Durvan::Result<void> Load(const QByteArray &) override { return {}; }
    void Clear() override {}
    std::optional<QSizeF> PageClientSize(const QString &page) const override
    {
        // Only "Page1" has a printable area, 190 by 277; DefaultAttributesFromTheReport expects a
        // PageClientWidth of 190 from it.
        return page == u"Page1"_s ? std::optional<QSizeF>(QSizeF(190, 277)) : std::nullopt;
    }
    MemoFormat MemoFormatOfText(const QString &text) const override
    {
        // The comparisons ignore case, so "[#COUNT]" is also numeric; any other text has no memo
        // format.
        if (text.compare(u"[#count]"_s, Qt::CaseInsensitive) == 0)
            return MemoFormat::Numeric;
        if (text.compare(u"[#note]"_s, Qt::CaseInsensitive) == 0)
            return MemoFormat::Other;
        return MemoFormat::None;
    }
    // Only the object "cCust1" exists; the test reading this report expects a customer block and
    // no seller block.
    bool HasObject(const QString &name) const override { return name == u"cCust1"_s; }
    // Only "@comcaption" is found in a memo; with it the test expects the seller caption and not
    // the customer caption.
    bool AnyMemoContains(const QString &text) const override { return text == u"@comcaption"_s; }
};
} // namespace

TEST_F(SheetPack, BuildThenReadRoundTrip)
{
    QTemporaryDir dir;
    const QString base = dir.path() + u"/src/"_s;
    // The Includes paths are relative to the folder holding config.ini, one of them in a
    // subfolder, and the config sets no version key.
    WriteFile(base + u"config.ini"_s, uR"([Includes]
report=layout/report.xml
logo=logo.png
preview=preview.png
file0=extra-data-file-with-long-name.txt
[Info]
Name=فاکتور آزمایشی
GID=QVTEST01
[Table]
Cols=2
name0=radif
name1=sharh
)"_s.toUtf8());
    WriteFile(base + u"layout/report.xml"_s, "<report/>");
    WriteFile(base + u"logo.png"_s, TinyPng());
    WriteFile(base + u"preview.png"_s, TinyPng());
    WriteFile(base + u"extra-data-file-with-long-name.txt"_s, "x");
    const QString out = dir.path() + u"/out.qvd"_s;

    // A separate default-built TQVDurvan makes the pack, so the reading sheet starts with nothing
    // from the build.
    TQVDurvan builder;
    const Result<void> built = builder.MakeDurvanPack(base + u"config.ini"_s, out);
    ASSERT_TRUE(built) << built.error().message.toStdString();

    ASSERT_TRUE(sheet.ReadFromFile(out, false));
    EXPECT_TRUE(sheet.Loaded());
    EXPECT_EQ(sheet.ConfigDataInfo.Name, u"فاکتور آزمایشی"_s);
    // The config sets no version, yet the read pack reports 2.
    EXPECT_EQ(sheet.ConfigVersion, 2); // the builder stamps the version
    EXPECT_EQ(sheet.ReportName(), u"report"_s);
    EXPECT_EQ(sheet.ReportBytes(), QByteArray("<report/>"));
    EXPECT_FALSE(sheet.Logo().isNull());
    // The extra file is looked up by a prefix of its name, and an index of zero or more is
    // expected.
    EXPECT_GE(sheet.FilePack().GetFileIndex(u"extra-data-file-with"_s), 0);
    ASSERT_EQ(sheet.TableCount(), 1);
    // Cols=2 and two names, yet three names come back: a taxcode column has been added to the
    // group.
    EXPECT_EQ(sheet.ConfigDataTable.at(0).ColsName.Text(), u"radif,sharh,taxcode"_s); // group 1 default
}

TEST_F(SheetPack, BuilderRefusesPathsOutsideTheFolderAndMissingKeys)
{
    QTemporaryDir dir;
    WriteFile(dir.path() + u"/secret.png"_s, TinyPng());
    WriteFile(dir.path() + u"/s/logo.png"_s, TinyPng());
    WriteFile(dir.path() + u"/s/report.xml"_s, "<report/>");
    struct Case
    {
        QString includes;
        QString expected;
    };
    // Three ways out of the folder are tried: a parent-relative path, an absolute path and a path
    // climbing through a subfolder. Each must fail with the same text.
    const Case cases[] = {
        {u"report=report.xml\nlogo=../secret.png\npreview=logo.png"_s, u"outside the sheet folder"_s},
        {u"report=report.xml\nlogo="_s + dir.path() + u"/secret.png\npreview=logo.png"_s,
         u"outside the sheet folder"_s},
        {u"report=report.xml\nlogo=logo.png\npreview=logo.png\nfile0=sub/../../secret.png"_s,
         u"outside the sheet folder"_s},
        {u"report=report.xml\nlogo=logo.png"_s, u"preview Key not found!"_s},
        {u"report=report.xml\nlogo=logo.png\npreview=nothere.png"_s, u"This file not found :"_s},
        {u"report=report.xml\nlogo=logo.png\npreview=logo.png\nfile0=nothere.bin"_s, u"This file not fount :"_s},
    };
    for (const Case &c : cases)
    {
        WriteFile(dir.path() + u"/s/config.ini"_s, (u"[Includes]\n"_s + c.includes + u"\n"_s).toUtf8());
        const QString out = dir.path() + u"/out.qvd"_s;
        // The output is removed before each build, so the final exists check shows that this
        // failing build wrote nothing.
        QFile::remove(out);
        const Result<void> built = sheet.MakeDurvanPack(dir.path() + u"/s/config.ini"_s, out);
        ASSERT_FALSE(built) << c.includes.toStdString();
        EXPECT_TRUE(built.error().message.contains(c.expected)) << built.error().message.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // With no config file at all, the whole error message is compared, not just a part of it.
    EXPECT_EQ(sheet.MakeDurvanPack(dir.path() + u"/none.ini"_s, dir.path() + u"/o.qvd"_s).error().message,
              u"Config file not found!"_s);
}

TEST_F(SheetPack, HeaderOnlyReadNeedsNoReport)
{
    // The second argument leaves the report out of the pack.
    const QByteArray bytes = PackBytes(u"[Info]\nName=x\n[Table]\nCols=1\n"_s, false);
    EXPECT_TRUE(sheet.ReadFromBytes(bytes, true));
    EXPECT_TRUE(sheet.OnlyHeader());
    EXPECT_EQ(sheet.TableCount(), 0); // header-only leaves the tables empty
    // The same bytes fail a full read, so the report is only needed when more than the header is
    // read.
    EXPECT_FALSE(sheet.ReadFromBytes(bytes, false));
}

// A layout that could never be printed is found when the sheet is read: the sheet is refused at
// load (the window's "cannot read the sheet"), not later in the middle of a preview.
TEST_F(SheetPack, SheetWithConditionNestedTooDeepIsRefusedAtLoad)
{
    const SheetEnvironment layouts = Report::SheetEnvironmentWithLayouts();
    // There are 100000 levels of parentheses, far past the 200-level limit named in the expected
    // error.
    const QString deep = u"("_s.repeated(100000) + u"1"_s + u")"_s.repeated(100000);
    const QByteArray layout = (u"<report><page name=\"Page1\"><band type=\"masterData\" height=\"8\">"
                               u"<memo text=\"x\"><highlight condition=\""_s
                               + deep + u"\"/></memo></band></page></report>"_s)
                                  .toUtf8();
    TQVDurvan withLayout(layouts);
    EXPECT_FALSE(withLayout.ReadFromBytes(PackWithEntries(u"[Info]\n"_s, {{u"report"_s, layout}}), false));
    EXPECT_FALSE(withLayout.Loaded());
    // The failure is kept in LoadError rather than thrown, and Loaded stays false.
    EXPECT_TRUE(withLayout.LoadError().contains(u"expression nested more than 200 levels deep"_s));
}

// The size is checked before a byte is read; the file here is sparse and costs no disk.
TEST_F(SheetPack, PackOverTheSizeLimitIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"huge.qvd"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PackBytes(u"[Info]\n"_s));
    // resize grows the file one byte past the limit without writing data; the read asks only for
    // the header and is still refused.
    ASSERT_TRUE(file.resize(SHEET_PACK_SIZE_LIMIT + 1));
    file.close();
    EXPECT_FALSE(sheet.ReadFromFile(path, true));
    // The same text arrives once through the messages callback and is kept as LoadError.
    EXPECT_EQ(messages, QStringList{FileTooLargeMessage(path, SHEET_PACK_SIZE_LIMIT)});
    EXPECT_EQ(sheet.LoadError(), FileTooLargeMessage(path, SHEET_PACK_SIZE_LIMIT));
}

TEST_F(SheetPack, VersionTokenOfTheHeader)
{
    // a newer pack is refused with a message
    EXPECT_FALSE(sheet.ReadFromBytes(PackBytes(u"[Info]\n"_s, true, u"&QVD #V002 @Quarvelton Durvan "_s), false));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), SheetTexts::PackNewerVersion);
    // a header without a version token counts as version 1
    messages.clear();
    // A header with no "#V" token is read as version 1 and raises no message.
    EXPECT_TRUE(sheet.ReadFromBytes(PackBytes(u"[Info]\n"_s, true, u"&QVDB @Quarvelton Durvan"_s), false));
    EXPECT_TRUE(messages.isEmpty());
    // missing entries fail without a message
    TQVFilePack pack;
    // With the backup header and only a "data" entry, the read fails, and so do arbitrary bytes,
    // both with no message.
    pack.setHeader(BACKUP_PACK_HEADER);
    pack.AddFile(u"data"_s, QByteArray("x"));
    EXPECT_FALSE(sheet.ReadFromBytes(pack.SaveToBytes(), false));
    EXPECT_FALSE(sheet.ReadFromBytes(QByteArray("garbage"), false));
    EXPECT_FALSE(sheet.Loaded());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SheetPack, TablesSectionsAndTheirEnd)
{
    // With no tables, a default data set named "UserDataSet1" is created, and CalcECFirst=true
    // makes the calculation order just "e".
    ASSERT_TRUE(Read(u"[Settings]\nCalcECFirst=true\n"_s));
    EXPECT_EQ(sheet.TableCount(), 0);
    ASSERT_TRUE(sheet.DefDataSet.has_value());
    EXPECT_EQ(sheet.DefDataSet->Name, u"UserDataSet1"_s);
    EXPECT_EQ(sheet.ConfigDataSettings.CalcsOrder, u"e"_s);

    // With Used=false on the first table, no table is counted, [Table1] included.
    ASSERT_TRUE(Read(u"[Table]\nUsed=false\nCols=1\n[Table1]\nCols=1\n"_s));
    EXPECT_EQ(sheet.TableCount(), 0);

    // The gap at Table2 ends the list, so Table3 is not read. With tables present there is no
    // default data set, and the order becomes "+0,e".
    ASSERT_TRUE(Read(u"[Info]\nGroups=2\n[Table]\nCols=1\n[Table1]\nCols=2\n[Table3]\nCols=3\n"_s));
    ASSERT_EQ(sheet.TableCount(), 2);
    EXPECT_EQ(sheet.ConfigDataTable.at(1).DataSet.Name, u"Table1"_s);
    EXPECT_EQ(sheet.ConfigDataTable.at(0).Caption, SheetTexts::DefaultTableCaption);
    EXPECT_FALSE(sheet.DefDataSet.has_value());
    EXPECT_EQ(sheet.ConfigDataSettings.CalcsOrder, u"+0,e"_s);

    // reading a sheet without tables after one with tables leaves none behind
    ASSERT_TRUE(Read(u"[Info]\nName=x\n"_s));
    EXPECT_EQ(sheet.TableCount(), 0);
}

TEST_F(SheetPack, SummedDateAndUnitColumns)
{
    // CS mixes numbers with a suffix, a column name and an index past the seven columns, and date
    // and ES name columns in another case.
    ASSERT_TRUE(Read(uR"([Info]
Groups=2
[Table]
Cols=7
name0=radif
name1=sharh
name2=vahed
name3=count
name4=fee
name5=price
name6=total
CS=3+,price,4-,99
ES=TOTAL
vahed=2
date=Fee
)"_s));
    const TConfigDataTable &t = sheet.ConfigDataTable.at(0);
    // 3+ gives 3 with spNext, price gives 5 with spNormal, 4- gives 4 with spPrv, 99 is dropped,
    // and ES=TOTAL appends 6.
    EXPECT_EQ(t.CS.Text(), u"3,5,4,6"_s); // the out-of-range item is skipped, ES appended
    EXPECT_EQ(t.SumPosition.at(3), TSumPosition::spNext);
    EXPECT_EQ(t.SumPosition.at(5), TSumPosition::spNormal);
    EXPECT_EQ(t.SumPosition.at(4), TSumPosition::spPrv);
    EXPECT_EQ(t.ColumnsType.at(3), TColumnType::ctCS);
    EXPECT_EQ(t.ColumnsType.at(5), TColumnType::ctCS);
    EXPECT_EQ(t.ColumnsType.at(6), TColumnType::ctES);
    EXPECT_EQ(t.ES, 6);
    EXPECT_EQ(t.Dates.Text(), u"4"_s);
    EXPECT_EQ(t.ColumnsEditorType.at(4), TColumnEditorType::etDate);
    EXPECT_EQ(t.ColumnsEditorType.at(2), TColumnEditorType::etVahed);
    EXPECT_EQ(t.Refrences.Text(), u"2.D.bank.vahed"_s);
    EXPECT_EQ(t.GetTableColRefrenceIndex(u"VAHED"_s), 2);
    EXPECT_EQ(t.GetColIndexByName(u"PRICE"_s), 5);

    // vahed=0 still adds a reference for column 0, but that column keeps the normal editor.
    ASSERT_TRUE(Read(u"[Info]\nGroups=2\n[Table]\nCols=2\nvahed=0\n"_s));
    EXPECT_EQ(sheet.ConfigDataTable.at(0).Refrences.Text(), u"0.D.bank.vahed"_s);
    EXPECT_EQ(sheet.ConfigDataTable.at(0).ColumnsEditorType.at(0), TColumnEditorType::etNormal);
}

TEST_F(SheetPack, AutomaticTaxCodeColumn)
{
    // Nothing here refers to a tax code, so a third column is added with attribute n, a 10% width
    // and reference map entry 13.
    ASSERT_TRUE(Read(u"[Table]\nCols=2\nAttrib=f,n\nname0=radif\nname1=sharh\n"_s));
    const TConfigDataTable &t = sheet.ConfigDataTable.at(0);
    EXPECT_TRUE(t.AutoAddTaxability);
    EXPECT_EQ(t.Cols, 3);
    EXPECT_EQ(t.ColsName.Text(), u"radif,sharh,taxcode"_s);
    EXPECT_EQ(t.Attrib, u"f,n,n"_s);
    EXPECT_EQ(t.Refrences.Text(), u"2.d.bank.taxcode"_s);
    EXPECT_EQ(t.RefrenceMap.last(), 13);
    EXPECT_EQ(sheet.GetColWidth(0, 2), u"10%"_s);
    EXPECT_EQ(sheet.GetColCaption(0, 2), SheetTexts::TaxCodeColumnCaption);

    // a column referring to the tax code never gets a second one, whatever the key says
    ASSERT_TRUE(Read(u"[Table]\nCols=2\nAutoAddTaxability=true\nref1=d.bank.TaxCode\nname0=a\nname1=b\n"_s));
    EXPECT_FALSE(sheet.ConfigDataTable.at(0).AutoAddTaxability);
    EXPECT_EQ(sheet.ConfigDataTable.at(0).Cols, 2);
    EXPECT_EQ(sheet.ConfigDataTable.at(0).RefrenceMap, (QList<qint8>{-1, 13}));
}

TEST_F(SheetPack, SettingsAndEndCalcs)
{
    // Calcs_3 follows a missing Calcs_2, and preCalcs_2 follows an empty preCalcs_1. Neither is
    // joined in, so numbered keys stop at the first gap or empty value.
    ASSERT_TRUE(Read(uR"([Settings]
Language=en
Dir=rtl
AppBuild=300
[Table]
Cols=1
Calcs=a:1
Calcs_1=b:2
Calcs_3=c:3
preCalcs=x:1
preCalcs_1=
preCalcs_2=y:2
[EndCalcs]
Count=3
name0=jam
name1=takhfif
name2=pay
IS=Pay
ES=1
CapWidth=150
width0=abc
width1=40
Attrib=fd,:,x
)"_s));
    // Dir=rtl with Language=en and AppBuild=300 gives left-to-right; the second read with
    // AppBuild=400 keeps right-to-left.
    EXPECT_EQ(sheet.ConfigDataSettings.Dir.UIDirectionType, TQVUIDirectionType::udLTR);
    EXPECT_EQ(sheet.ConfigDataSettings.Dir.BiDiMode(), Qt::LeftToRight);
    EXPECT_EQ(sheet.ConfigDataTable.at(0).Calcs, u"a:1,b:2"_s);
    EXPECT_EQ(sheet.ConfigDataTable.at(0).preCalcs, u"x:1"_s);
    const TConfigDataEndCalcs &ec = sheet.ConfigDataEndCalcs;
    // IS=Pay matches the name "pay" regardless of case and gives index 2.
    EXPECT_EQ(ec.FIS, 2);
    EXPECT_EQ(ec.FES, 1);
    // CapWidth=150 comes out as 200, and every field caption width takes that value.
    EXPECT_EQ(ec.CapWidth, 200);
    // width0=abc and the missing width2 both become 0.
    EXPECT_EQ(ec.FieldsWidth.Text(), u"0,40,0"_s);
    EXPECT_EQ(ec.FieldsCapWidth.Text(), u"200,200,200"_s);
    EXPECT_EQ(ec.GetAttrib(1), u":"_s);
    EXPECT_EQ(sheet.ECNames(), (QStringList{u"jam"_s, u"takhfif"_s, u"pay"_s}));

    ASSERT_TRUE(Read(u"[Settings]\nLanguage=en\nDir=rtl\nAppBuild=400\n"_s));
    EXPECT_EQ(sheet.ConfigDataSettings.Dir.UIDirectionType, TQVUIDirectionType::udRTL);
    EXPECT_EQ(sheet.ConfigDataSettings.Dir.BiDiMode(), Qt::RightToLeft);
}

TEST_F(SheetPack, RefusedConfigurations)
{
    // A [Default] section with ver=3 refuses the whole sheet, and nothing of its [Info] is kept.
    EXPECT_FALSE(Read(u"[Default]\nver=3\n[Info]\nName=x\n"_s));
    EXPECT_TRUE(sheet.ConfigDataInfo.Name.isEmpty());
    // automatic tables without columns or with a script naming unknown columns
    EXPECT_FALSE(Read(u"[Table]\nCols=1\nname0=a\n[Table1]\nType=AutoDistinct\n"_s));
    // The script names b, which is not one of the columns.
    EXPECT_FALSE(Read(u"[Table]\nCols=1\nname0=a\n[Table1]\nType=autodistinct\nAutoCols=a,b\nAutoScript=a.b\n"_s));
    // an identifier that would leave the settings folder
    EXPECT_FALSE(Read(u"[Info]\nGID=../x\n"_s));
}

TEST_F(SheetPack, AutomaticDistinctTableSharesWidth)
{
    // The automatic table takes its columns, code and count, from the first table by name.
    ASSERT_TRUE(Read(uR"([Info]
Groups=2
[Table]
Cols=3
Attrib=f,n,f
name0=code
name1=count
name2=sharh
width0=20
width1=10%
[Table1]
Type=autodistinct
AutoCols=code,count
AutoScript=code,count
)"_s));
    const TConfigDataTable &t = sheet.ConfigDataTable.at(1);
    EXPECT_EQ(t.Cols, 2);
    // The attributes follow the source columns, f and n.
    EXPECT_EQ(t.Attrib, u"f,n"_s);
    EXPECT_EQ(t.ExtraColsWidth, 35);
    ASSERT_EQ(t.DistinctData.DistinctCols.size(), 1);
    // The one merge-sum pair is (1, 1), for count, the second of the two columns.
    EXPECT_EQ(t.DistinctData.MergeSumCols.first(), (std::pair<int, int>(1, 1)));
}

TEST_F(SheetPack, DefaultAttributesFromTheReport)
{
    SheetEnvironment withFakeReport;
    withFakeReport.reportFactory = [] { return std::make_unique<FakeReport>(); };
    TQVDurvan withReport(withFakeReport);
    ASSERT_TRUE(withReport.ReadFromBytes(PackBytes(uR"([Table]
Cols=4
name0=radif
name1=count
name2=date1
name3=note
date=date1
value3=#a,b
)"_s),
                                         false));
    // Four columns give five attributes: the report's memo formats shape them, and the fifth
    // belongs to the added tax-code column.
    EXPECT_EQ(withReport.ConfigDataTable.at(0).Attrib, u"f,f,t,nl,n"_s); // the last is the automatic tax-code column
    EXPECT_DOUBLE_EQ(withReport.PageClientWidth, 190);
    // The layout prints the customer's block and the seller's caption, nothing else of theirs.
    const SheetReportFacts facts = withReport.ReportFacts();
    EXPECT_TRUE(facts.customerBlock);
    EXPECT_FALSE(facts.sellerBlock);
    EXPECT_TRUE(facts.sellerCaption);
    EXPECT_FALSE(facts.customerCaption);
}

TEST_F(SheetPack, FontsAreRegisteredOncePerFont)
{
    int registrations = 0;
    environment.fontRegistrar = [&registrations](const QByteArray &) {
        ++registrations;
        return true;
    };
    // The font entries end in ".ttf" and ".TTF", and both are taken as fonts, so the extension is
    // matched without regard to case.
    const QByteArray pack = PackWithEntries(u"[Info]\n"_s, {{u"report"_s, QByteArray("r")},
                                                            {u"a.ttf"_s, QByteArray("font-a")},
                                                            {u"b.TTF"_s, QByteArray("font-b")}});
    ASSERT_TRUE(sheet.ReadFromBytes(pack, false));
    EXPECT_TRUE(sheet.InstallFonts());
    sheet.PrepaireOutput();
    sheet.PrepaireOutput();
    // Two registrations for two fonts: neither PrepaireOutput call registers a font again after
    // InstallFonts.
    EXPECT_EQ(registrations, 2);

    SheetEnvironment refusing;
    refusing.fontRegistrar = [](const QByteArray &) { return false; };
    TQVDurvan refused(refusing);
    ASSERT_TRUE(refused.ReadFromBytes(pack, false));
    // The same pack reads fine, but a registrar that refuses makes InstallFonts report failure.
    EXPECT_FALSE(refused.InstallFonts());
}

TEST_F(SheetPack, OnDemandKeys)
{
    ASSERT_TRUE(Read(uR"([Info]
Groups=2
[Table]
Cols=2
cap1=  شرح  
width1=30%
value1=#x,y
row0=1,2
[EndCalcs]
Count=1
name0=a
cap0=جمع
value0=5
[FieldsCaption]
CustName= نام 
)"_s));
    // The spaces around the caption text are trimmed, as they are for the FieldsCaption value
    // checked below.
    EXPECT_EQ(sheet.GetColCaption(0, 1), u"شرح"_s);
    EXPECT_EQ(sheet.GetColWidth(0, 1), u"30%"_s);
    EXPECT_EQ(sheet.GetColDefValue(0, 1), u"#x,y"_s);
    // Resolved without list checking: the mark stays in the text; an installed resolver is used.
    TQKStrings resolved = sheet.GetResolvedColDefValue(0, 1);
    EXPECT_FALSE(resolved.FIsList);
    EXPECT_EQ(resolved.Text(), u"#x,y"_s);
    // The resolver is set on the environment after the read and still takes effect; it is cleared
    // again before the later checks.
    environment.listDefinitions = [](const QString &definition) { return definition.toUpper(); };
    EXPECT_EQ(sheet.GetResolvedColDefValue(0, 1).Text(), u"#X,Y"_s);
    environment.listDefinitions = nullptr;
    EXPECT_EQ(sheet.GetRowDefValues(0, 0), u"1,2"_s);
    EXPECT_EQ(sheet.GetECCaption(0), u"جمع"_s);
    EXPECT_EQ(sheet.GetECDefValue(0), u"5"_s);
    EXPECT_EQ(sheet.GetAllFieldsData().value(u"CustName"_s), u"نام"_s);
    QString value;
    // A missing key returns false and hands back the given default.
    EXPECT_FALSE(sheet.GetConfig(u"Table"_s, u"nothing"_s, value, u"d"_s));
    EXPECT_EQ(value, u"d"_s);
    qint32 number = 0;
    // cap1 holds text that is not a number, so the numeric overload leaves the default 7.
    sheet.GetConfig(u"Table"_s, u"cap1"_s, number, 7);
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(sheet.ReloadReport());
}

#ifdef DURVAN_SALES_SHEET
TEST_F(SheetPack, BuiltSampleSalesSheetReads)
{
    // This test only runs when the build defines the sales sheet's path.
    ASSERT_TRUE(sheet.ReadFromFile(QStringLiteral(DURVAN_SALES_SHEET), false));
    EXPECT_EQ(sheet.ConfigDataInfo.GID, u"QVSALES0001"_s);
    ASSERT_EQ(sheet.TableCount(), 1);
    const TConfigDataTable &t = sheet.ConfigDataTable.at(0);
    EXPECT_EQ(t.Cols, 10);
    // The goods' description, count, unit, price and code come from the warehouse.
    EXPECT_EQ(t.RefrenceMap, QList<qint8>({-1, 1, 24, 5, 9, -1, -1, -1, -1, 0}));
    EXPECT_EQ(t.ES, 8);
    EXPECT_EQ(t.CS.Text(), u"5,6,7,8,8"_s);
    EXPECT_EQ(sheet.ConfigDataEndCalcs.FES, 3);
    EXPECT_EQ(sheet.ECNames().size(), 4);

    // with the report engine behind the layout, the page's printable size is known
    const SheetEnvironment layouts = Report::SheetEnvironmentWithLayouts();
    TQVDurvan withLayout(layouts);
    ASSERT_TRUE(withLayout.ReadFromFile(QStringLiteral(DURVAN_SALES_SHEET), false));
    EXPECT_DOUBLE_EQ(withLayout.PageClientWidth, 190);
    EXPECT_DOUBLE_EQ(withLayout.PageClientHeight, 277);
    const QByteArray pack = PackWithEntries(u"[Info]\n"_s, {{u"report"_s, QByteArray("not a layout")}});
    // A report that is not a layout fails a full read, but a header-only read of the same pack
    // succeeds.
    EXPECT_FALSE(withLayout.ReadFromBytes(pack, false));
    EXPECT_TRUE(withLayout.ReadFromBytes(pack, true)); // the chooser does not need it
}
#endif
