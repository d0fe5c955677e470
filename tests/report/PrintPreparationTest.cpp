/*
 * Checks PrintPreparation, which loads a sheet's report layout into a ReportEngine and adjusts it
 * for the chosen PrintSettings before a run. One fake object stands for all three sources it
 * reads: the layout bytes, the invoice tables with their row counts and data-set names, and the
 * hooks that give the engine its value lookup and a start-of-document callback. Each test inspects
 * layout objects by name after PrepairPreview, and one then prepares a run to see the hooks act.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "report/PrintPreparation.h"
#include "report/ReportEngine.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// Counts output preparations and table-access resets so the tests can check how many of each
// happen.
class FakeSources final : public IPrintSheet, public IInvoiceTables, public IReportHooks
{
public:
    QByteArray reportLayout() const override { return layout; }
    void prepareOutput() override { ++fontsPrepared; }
    int tableCount() const override { return int(rows.size()); }
    QString dataSetName(int table) const override
    {
        // The first table is named UserDataSet1 and later ones Table2, Table3 and so on, matching
        // the data sets the layout and the tests ask for.
        return table == 0 ? u"UserDataSet1"_s : u"Table%1"_s.arg(table + 1);
    }
    int dataRowCount(int table) const override { return rows.at(std::size_t(table)); }
    void resetTableAccess() override { ++resets; }
    // The callback passed in becomes the engine's begin-document hook. Every value lookup answers
    // with the field name in angle brackets, which is how <#sharh> appears in the page text.
    void install(ReportEngine &engine, std::function<void()> beforeRun) override
    {
        engine.setGetValue([](const QString &name) -> QString { return u"<"_s + name + u">"_s; });
        engine.setBeginDocument(std::move(beforeRun));
    }

    QByteArray layout;
    std::vector<int> rows{3, 2};
    int fontsPrepared = 0;
    int resets = 0;
};

// A sheet's layout as a designer makes it: numbered pictures with a gap, customer blocks with a
// gap, shaded rows, the count total, the maker's address and a second page.
QByteArray sheetLayout()
{
    // Every picture gets the same solid image so that the layout parses. The names set up the
    // series the tests check: imgArm and imgArm2 with no imgArm1, and cCust, cCust1 and cCust3
    // with no cCust2.
    const QString png = QString::fromLatin1(ReportTest::solidPngBase64(Qt::green));
    return (u"<report><page name=\"Page1\" width=\"148\" height=\"210\">"
            "<band type=\"reportTitle\" name=\"T\" height=\"40\">"
            "<picture name=\"imgArm\" width=\"10\" height=\"10\">%1</picture>"
            "<picture name=\"imgArm2\" width=\"10\" height=\"10\">%1</picture>"
            "<picture name=\"imgComEmza\" width=\"10\" height=\"10\">%1</picture>"
            "<picture name=\"imgComEmza1\" width=\"10\" height=\"10\">%1</picture>"
            "<memo name=\"cCust\" text=\"[@CustName]\" size=\"10\"/>"
            "<memo name=\"cCust1\" text=\"cust one\" size=\"10\"/>"
            "<memo name=\"cCust3\" text=\"cust three\" size=\"10\"/>"
            "<memo name=\"cCom\" text=\"seller\" size=\"10\"/>"
            "<memo name=\"web\" text=\" www.quarvelton.ir \" size=\"10\"/>"
            "<memo name=\"count\" text=\" [$COUNT] \" size=\"9.5\"/>"
            "</band>"
            "<band type=\"masterData\" name=\"MD\" dataSet=\"UserDataSet1\" height=\"6\">"
            "<memo name=\"BackRow\" text=\"[#sharh]\"><highlight condition=\"Line mod 2 = 0\" fill=\"#EEEEEE\"/></memo>"
            "</band></page>"
            "<page name=\"Page2\" width=\"210\" height=\"297\" landscape=\"false\">"
            "<band type=\"reportTitle\" name=\"T2\" height=\"10\"><memo name=\"p2\" text=\"second\"/></band>"
            "</page></report>"_s)
        .arg(png)
        .toUtf8();
}

class PrintPreparationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportTest::registerFonts();
        sources.layout = sheetLayout();
    }

    const ReportObject &object(const QString &name) { return *engine.layout().findObject(name); }

    FakeSources sources;
    PrintPreparation preparation{sources, sources, sources};
    ReportEngine engine;
    PrintSettings settings;
};
} // namespace

TEST_F(PrintPreparationTest, ObjectsByNameCountsHooksAuthorAndName)
{
    settings.logoPath = u"/data/logo.png"_s;
    settings.signaturePath = u"/data/sign.png"_s;
    settings.showCustInfo = false;
    settings.showBackRow = false;
    settings.hideCountSum = true;
    ASSERT_TRUE(preparation.PrepairPreview(engine, settings).ok());

    EXPECT_EQ(engine.recordCount(u"UserDataSet1"_s), 3);
    EXPECT_EQ(engine.recordCount(u"Table2"_s), 2);
    EXPECT_EQ(sources.fontsPrepared, 1);
    // The plain name is linked even though "imgArm1" is missing, and the search stops there.
    EXPECT_EQ(object(u"imgArm"_s).pictureLink, u"/data/logo.png"_s);
    EXPECT_TRUE(object(u"imgArm2"_s).pictureLink.isEmpty());
    EXPECT_EQ(object(u"imgComEmza"_s).pictureLink, u"/data/sign.png"_s);
    EXPECT_EQ(object(u"imgComEmza1"_s).pictureLink, u"/data/sign.png"_s);
    // Customer blocks hidden up to the first gap; the seller's shown.
    EXPECT_FALSE(object(u"cCust"_s).visible);
    EXPECT_FALSE(object(u"cCust1"_s).visible);
    EXPECT_TRUE(object(u"cCust3"_s).visible);
    EXPECT_TRUE(object(u"cCom"_s).visible);
    EXPECT_FALSE(object(u"BackRow"_s).highlights.front().active);
    EXPECT_TRUE(object(u"count"_s).text.isEmpty());
    EXPECT_EQ(engine.layout().author, u"Quarvelton"_s);
    EXPECT_EQ(engine.layout().name, u"Quarvelton Durvan"_s);

    // The run asks the program for values and starts the tables from their first row.
    const int resetsBefore = sources.resets;
    // prepare runs the begin-document hook installed during preparation, which is why resets rises
    // by exactly one.
    const auto report = engine.prepare();
    ASSERT_TRUE(report.ok()) << report.error().message.toStdString();
    EXPECT_EQ(sources.resets, resetsBefore + 1);
    EXPECT_TRUE(report.value().pageTexts(0).contains(u"<#sharh>"_s));
    EXPECT_EQ(report.value().author, u"Quarvelton"_s);
}

TEST_F(PrintPreparationTest, EveryRunStartsFromTheLayoutAsThePackHoldsIt)
{
    settings.hideCountSum = true;
    settings.showCustInfo = false;
    ASSERT_TRUE(preparation.PrepairPreview(engine, settings).ok());
    settings = PrintSettings();
    // This second call uses default settings and must show the count text, the customer block and
    // the row shading again. That only holds if each call reloads the layout rather than editing
    // what the previous call left.
    ASSERT_TRUE(preparation.PrepairPreview(engine, settings).ok());
    EXPECT_EQ(object(u"count"_s).text, u" [$COUNT] "_s);
    EXPECT_TRUE(object(u"cCust"_s).visible);
    EXPECT_TRUE(object(u"BackRow"_s).highlights.front().active);
}

TEST_F(PrintPreparationTest, FontSettingsSpareTheMakersAddress)
{
    struct Case
    {
        QString name;
        QString step;
        QString family;
        double size;
        double countSize;
    };
    // A usable size step changes every font size except the web memo's. The count memo's 9.5 is
    // rounded: 9.5+2=11.5 becomes 12, and 9.5−3=6.5 becomes 7. A font name with the default step
    // gives 10. A blank name, or one reading "default" after trimming and ignoring case, keeps the
    // layout's family.
    const Case cases[] = {
        {QString(), u"+2"_s, u"Vazir"_s, 12, 12},        // 9.5 + 2 rounds half away from zero
        {u"Tahoma"_s, u"پیشفرض"_s, u"Tahoma"_s, 10, 10}, // 9.5 rounds to 10
        {u" default "_s, u"-3"_s, u"Vazir"_s, 7, 7},
        {u"Default"_s, u"پیشفرض"_s, u"Vazir"_s, 10, 9.5}, // nothing applies: sizes as laid out
    };
    for (const Case &c : cases)
    {
        settings.fontName = c.name;
        settings.fontSizeStep = c.step;
        ASSERT_TRUE(preparation.PrepairPreview(engine, settings).ok());
        EXPECT_EQ(object(u"cCom"_s).font.family, c.family) << c.step.toStdString();
        EXPECT_DOUBLE_EQ(object(u"cCom"_s).font.size, c.size) << c.step.toStdString();
        EXPECT_DOUBLE_EQ(object(u"count"_s).font.size, c.countSize) << c.step.toStdString();
        EXPECT_DOUBLE_EQ(object(u"web"_s).font.size, 10) << c.step.toStdString();
        EXPECT_EQ(object(u"web"_s).font.family, u"Vazir"_s) << c.step.toStdString();
    }
}

TEST_F(PrintPreparationTest, PageSetupReachesEveryPage)
{
    // The first page is A5 placed on A4: (210−148)/2=31 mm is added on each side before the 5 mm
    // shift, and the 87 mm of extra height goes to the bottom. The second page is already 210 mm
    // wide, so only the shift moves its margins.
    settings.page = PageSetup{8, 8, 10, 10, 5, 0, false};
    ASSERT_TRUE(preparation.PrepairPreview(engine, settings).ok());
    const ReportPage &first = engine.layout().pages.at(0);
    // A5 moved onto A4: centred, then shifted 5 mm right.
    EXPECT_DOUBLE_EQ(first.paperWidth, 210);
    EXPECT_DOUBLE_EQ(first.paperHeight, 297);
    EXPECT_DOUBLE_EQ(first.marginLeft, 8 + 31 + 5);
    EXPECT_DOUBLE_EQ(first.marginRight, 8 + 31 - 5);
    EXPECT_DOUBLE_EQ(first.marginBottom, 10 + 87);
    EXPECT_EQ(first.paperSize, 9);
    const ReportPage &second = engine.layout().pages.at(1);
    EXPECT_DOUBLE_EQ(second.marginLeft, 8 + 5);
    EXPECT_DOUBLE_EQ(second.marginRight, 8 - 5);
}

TEST_F(PrintPreparationTest, UnreadableLayoutIsAnError)
{
    // A band type the engine does not know makes loading fail, and PrepairPreview passes that
    // failure on.
    sources.layout = "<report><page><band type=\"nonsense\"/></page></report>";
    EXPECT_FALSE(preparation.PrepairPreview(engine, settings).ok());
}
