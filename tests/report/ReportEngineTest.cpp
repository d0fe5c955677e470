/*
 * Drives ReportEngine from layout XML to prepared pages through the EngineTest fixture's engine
 * and its prepare helper, replacing the value callback, record counts and begin-document hook per
 * test. Each test checks one engine rule as it shows in PreparedReport: the order and count of
 * value reads, display formats, money decimals taken at the start of a run, page overflow with
 * repeated bands and page totals, page numbers as numbers in scripts and highlights, stretching,
 * highlights, object changes made by the program between loadLayout and prepare, child bands,
 * errors that fail the run, shrink-to-fit, and page settings. Tests that call engine.prepare()
 * directly depend on a layout already loaded, either by loadLayout or by an earlier
 * prepare(bands).
 */
#include <gtest/gtest.h>

#include <QHash>

#include "ReportTestSupport.h"
#include "report/ReportEngine.h"
#include "report/ReportPainter.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
using ReportEngineTest = ReportTest::EngineTest;

// Returns the first object with the given name on the prepared page, or nullptr when there is
// none, which is how an invisible memo is shown to be absent.
const ReportObject *objectNamed(const PreparedPage &page, const QString &name)
{
    for (const ReportObject &object : page.objects)
    {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}
} // namespace

// The program's row cursors move on every read, so each memo must be evaluated exactly once per
// band instance, in object order, including memos that stretch and get measured.
TEST_F(ReportEngineTest, EvaluatesEveryMemoOncePerBandInstanceInObjectOrder)
{
    // Every value read and the begin hook are logged, so the expected list fixes both the order
    // and the count of evaluations.
    QStringList calls;
    int beginDocument = 0;
    engine.setBeginDocument([&] {
        ++beginDocument;
        calls << u"begin"_s;
    });
    engine.setGetValue([&](const QString &name) {
        calls << name;
        // The long text forces the stretched memo "a" to be measured for height; the expected list
        // has "#A" once per record, so measuring must not read it again.
        return u"a rather long text that needs more than one line in a narrow memo"_s;
    });
    engine.setRecordCount(u"UserDataSet1"_s, 2);
    const PreparedReport report =
        prepare(uR"(<band type="header" name="H" height="5"><memo name="cap" text="[#A.cap]"/></band>
            <band type="masterData" name="MD" dataSet="UserDataSet1" height="5" stretch="true">
              <memo name="a" left="0" width="20" height="5" stretch="true" text="[#A]"/>
              <memo name="b" left="20" width="20" height="5" text="[#B] and [#C]"/>
              <memo name="hidden" left="40" width="20" height="5" visible="false" text="[#Hidden]"/>
            </band>
            <band type="footer" name="F" height="5"><memo name="sum" text="[$A]"/></band>)"_s);
    // Begin fires first and once; the header reads its caption once, the two records each read #A,
    // #B and #C in object order, the invisible memo is never read, and the footer reads $A once.
    EXPECT_EQ(calls,
              (QStringList{u"begin"_s, u"#A.cap"_s, u"#A"_s, u"#B"_s, u"#C"_s, u"#A"_s, u"#B"_s, u"#C"_s, u"$A"_s}));
    EXPECT_EQ(beginDocument, 1);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(objectNamed(report.pages[0], u"hidden"_s), nullptr);
}

TEST_F(ReportEngineTest, NumericBooleanAndDateDisplayFormats)
{
    // Expected texts: numeric without a format string adds thousands separators (1500 to "1,500"),
    // and non-numbers such as "abc" pass through unchanged. Boolean picks the first or second part
    // of "Yes,No" for "true" and "False". A date is reformatted, and a number inside surrounding
    // text is still formatted ("Total: 1,500 Rial").
    QHash<QString, QString> values{{u"#Price"_s, u"1500"_s},
                                   {u"Words"_s, u"abc"_s},
                                   {u"Paid"_s, u"true"_s},
                                   {u"Unpaid"_s, u"False"_s},
                                   {u"When"_s, u"2024-03-05T10:20:00"_s}};
    engine.setGetValue([&](const QString &name) { return values.value(name); });
    const PreparedReport report = prepare(uR"(<band type="reportTitle" name="T" height="40">
              <memo name="n" text="[#Price]" format="numeric" formatString="%2.2f"/>
              <memo name="w" text="[Words]" format="numeric"/>
              <memo name="y" text="[Paid]" format="boolean" formatString="Yes,No"/>
              <memo name="o" text="[Unpaid]" format="boolean" formatString="Yes,No"/>
              <memo name="d" text="[When]" format="date" formatString="yyyy/MM/dd"/>
              <memo name="t" text="Total: [#Price] Rial" format="numeric"/>
            </band>)"_s);
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_EQ(report.pageTexts(0),
              (QStringList{u"1,500"_s, u"abc"_s, u"Yes"_s, u"No"_s, u"2024/03/05"_s, u"Total: 1,500 Rial"_s}));
}

TEST_F(ReportEngineTest, NumericMemosWithoutDecimalsOfTheirOwnShowTheInvoicesSetAtTheStart)
{
    engine.setGetValue([](const QString &) { return u"1234.5678"_s; });
    const QString layout = uR"(<band type="reportTitle" name="T" height="20">
              <memo name="n" text="[#Price]" format="numeric"/>
              <memo name="f" text="[#Price]" format="numeric" formatString="%2.2n"/>
            </band>)"_s;
    // With 0 decimals 1234.5678 rounds to "1,235" and with 3 to "1,234.568"; the memo with its own
    // "%2.2n" gives "1,234.57" either way.
    const std::pair<int, QStringList> cases[] = {
        {0, {u"1,235"_s, u"1,234.57"_s}},
        {3, {u"1,234.568"_s, u"1,234.57"_s}},
    };
    for (const auto &[decimals, texts] : cases)
    {
        // Set when the run begins, as the binding does from the invoice as it is then.
        engine.setMoneyDecimals(9);
        // The init-capture copies the loop's decimals into the lambda, which runs later inside
        // prepare.
        engine.setBeginDocument([this, decimals = decimals] { engine.setMoneyDecimals(decimals); });
        const PreparedReport report = prepare(layout);
        ASSERT_EQ(report.pages.size(), 1u);
        EXPECT_EQ(report.pageTexts(0), texts) << decimals;
    }
}

TEST_F(ReportEngineTest, OverflowRepeatsPageHeaderFooterAndTableHeaderAndFillsPageTotals)
{
    // The callback echoes names, yet rows print "Row 1" and so on, so Line, Page#, Page and
    // TotalPages# are supplied by the engine and not by this callback.
    engine.setGetValue([](const QString &name) { return name; });
    // 277 mm of body minus 10 of page header, 10 of page footer: 25 rows of 10 mm fit a page.
    engine.setRecordCount(u"Rows"_s, 60);
    const PreparedReport report =
        prepare(uR"(<band type="reportTitle" name="T" height="10"><memo name="title" text="Title"/></band>
            <band type="pageHeader" name="PH" height="10"><memo name="ph" text="Head [Page#]"/></band>
            <band type="header" name="H" height="10"><memo name="caps" text="Captions"/></band>
            <band type="masterData" name="MD" dataSet="Rows" height="10"><memo name="row" text="Row [Line]"/></band>
            <band type="summary" name="S" height="10"><memo name="sum" text="Summary"/></band>
            <band type="pageFooter" name="PF" height="10"><memo name="pf" text="[Page] / [TotalPages#]"/></band>)"_s);
    // Sixty rows of 10 mm need three pages once the repeated page header, page footer and table
    // header take their share of each page.
    ASSERT_EQ(report.pages.size(), 3u);
    int rows = 0;
    for (std::size_t p = 0; p < report.pages.size(); ++p)
    {
        const QStringList texts = report.pageTexts(p);
        const QString number = QString::number(p + 1);
        // Each page prints its own header number once and "n / 3", so the total page count is
        // known when footers are filled.
        EXPECT_EQ(texts.count(u"Head "_s + number), 1) << p;
        EXPECT_EQ(texts.count(number + u" / 3"_s), 1) << p;
        EXPECT_EQ(texts.count(u"Captions"_s), 1) << p;
        // The report title prints only on the first page, while the captions header repeats on
        // every page.
        EXPECT_EQ(texts.count(u"Title"_s), p == 0 ? 1 : 0) << p;
        rows += int(texts.filter(u"Row "_s).size());
        // The page footer sits at the bottom margin, whatever the body holds.
        const ReportObject *footer = objectNamed(report.pages[p], u"pf"_s);
        ASSERT_NE(footer, nullptr);
        // 297 mm paper less the 10 mm bottom margin less the 10 mm footer height puts the footer
        // top at 277.
        EXPECT_DOUBLE_EQ(footer->bounds.top(), 297 - 10 - 10);
        for (const ReportObject &object : report.pages[p].objects)
            EXPECT_LE(object.bounds.bottom(), 287.0 + 1e-9) << object.text.toStdString();
    }
    // All 60 rows appear exactly once across the pages, starting on the first page and ending on
    // the last together with the summary.
    EXPECT_EQ(rows, 60);
    EXPECT_TRUE(report.pageTexts(0).contains(u"Row 1"_s));
    EXPECT_TRUE(report.pageTexts(2).contains(u"Row 60"_s));
    EXPECT_TRUE(report.pageTexts(2).contains(u"Summary"_s));
}

// Page numbers used to reach scripts as stand-in text: on page 1 "<Page#> + 1" gave "11" and a
// condition on the page number never held, so a total meant for the last page vanished.
TEST_F(ReportEngineTest, PageNumbersAreNumbersInScriptsAndConditions)
{
    engine.setGetValue([](const QString &name) { return name; });
    // vSame returns its first argument as given, so the printed text shows what the engine passed
    // in for the page expressions.
    ASSERT_TRUE(engine.functions()
                    .registerFunction(u"function vSame(a :string):string"_s,
                                      [](const QStringList &arguments) { return arguments.value(0); })
                    .ok());
    engine.setRecordCount(u"Rows"_s, 60);
    const PreparedReport report = prepare(
        uR"(<band type="pageHeader" name="PH" height="10"><memo name="next" text="[vSame(&lt;Page#&gt; + 1)]"/></band>
            <band type="masterData" name="MD" dataSet="Rows" height="10" stretch="true">
              <memo name="row" text="row"><highlight condition="&lt;Page#&gt; = 2" fontColor="#0000FF"/></memo>
            </band>
            <band type="pageFooter" name="PF" height="10">
              <memo name="last" text="total">
                <highlight condition="&lt;Page#&gt; = &lt;TotalPages#&gt;" fontColor="#FF0000"/>
              </memo>
              <memo name="left" text="[vSame(&lt;TotalPages#&gt; - &lt;Page#&gt;)] left"/>
            </band>)"_s);
    ASSERT_EQ(report.pages.size(), 3u);
    for (std::size_t p = 0; p < report.pages.size(); ++p)
    {
        const QStringList texts = report.pageTexts(p);
        // The page header memo is the first text on the page; <Page#> + 1 gives p + 2 for page
        // index p, so the sum is numeric.
        EXPECT_EQ(texts.front(), QString::number(p + 2)) << p;
        for (const ReportObject &object : report.pages[p].objects)
        {
            if (object.name == u"row"_s)
            {
                // Only rows on page index 1, that is page number 2, meet the highlight condition
                // and turn blue.
                EXPECT_EQ(object.font.color, p == 1 ? QColor(Qt::blue) : QColor(Qt::black)) << p;
            }
        }
        // TotalPages# less Page# counts down 2, 1, 0 over the three pages.
        EXPECT_TRUE(texts.contains(QString::number(2 - int(p)) + u" left"_s)) << p;
        const ReportObject *last = objectNamed(report.pages[p], u"last"_s);
        ASSERT_NE(last, nullptr);
        // The last-page condition compares two numbers and holds only on page index 2.
        EXPECT_EQ(last->font.color, p == 2 ? QColor(Qt::red) : QColor(Qt::black)) << p;
    }
}

TEST_F(ReportEngineTest, StretchedBandGrowsAndKeepsTheRowCellsOneHeight)
{
    engine.setGetValue([](const QString &name) {
        return name == u"Long"_s ? u"one two three four five six seven eight nine ten eleven twelve"_s : u"x"_s;
    });
    engine.setRecordCount(u"D"_s, 1);
    const PreparedReport report = prepare(uR"(<band type="masterData" name="MD" dataSet="D" height="6" stretch="true">
              <memo name="long" left="0" top="0" width="25" height="6" stretch="true" text="[Long]" frame="all"/>
              <memo name="short" left="25" top="0" width="25" height="6" text="[Short]" frame="all"/>
              <memo name="small" left="50" top="0" width="25" height="3" text="[Short]"/>
            </band>
            <band type="summary" name="S" height="5"><memo name="after" text="after"/></band>)"_s);
    ASSERT_EQ(report.pages.size(), 1u);
    const ReportObject *longMemo = objectNamed(report.pages[0], u"long"_s);
    const ReportObject *shortMemo = objectNamed(report.pages[0], u"short"_s);
    const ReportObject *small = objectNamed(report.pages[0], u"small"_s);
    const ReportObject *after = objectNamed(report.pages[0], u"after"_s);
    ASSERT_TRUE(longMemo && shortMemo && small && after);
    // Twelve words in 25 mm force several lines, so the stretched memo grows well beyond its 6 mm.
    EXPECT_GT(longMemo->bounds.height(), 12);
    // A framed sibling in the stretched band is given the stretched height so the row's cells line
    // up.
    EXPECT_DOUBLE_EQ(shortMemo->bounds.height(), longMemo->bounds.height());
    // A memo designed at 3 mm keeps that height while its band stretches.
    EXPECT_DOUBLE_EQ(small->bounds.height(), 3);
    // The summary band starts exactly where the stretched row ends.
    EXPECT_DOUBLE_EQ(after->bounds.top(), longMemo->bounds.bottom());
}

TEST_F(ReportEngineTest, HighlightFollowsItsConditionAndCanBeSwitchedOff)
{
    engine.setRecordCount(u"D"_s, 4);
    const QString bands = uR"(<band type="masterData" name="MD" dataSet="D" height="5">
              <memo name="BackRow" width="190" height="5" text="[Line]" fill="#FFFFFF">
                <highlight condition="Line mod 2 = 0" fill="#EBEBEB" fontColor="#FF0000"/>
              </memo>
            </band>)"_s;
    const PreparedReport shaded = prepare(bands);
    ASSERT_EQ(shaded.pages.size(), 1u);
    std::vector<QColor> fills;
    for (const ReportObject &object : shaded.pages[0].objects)
        fills.push_back(object.fill);
    // "Line mod 2 = 0" holds for records 2 and 4, so objects 1 and 3 get the grey fill and the
    // others keep white.
    EXPECT_EQ(fills, (std::vector<QColor>{QColor(Qt::white), QColor(0xEB, 0xEB, 0xEB), QColor(Qt::white),
                                          QColor(0xEB, 0xEB, 0xEB)}));
    EXPECT_EQ(shaded.pages[0].objects[1].font.color, QColor(Qt::red));

    ASSERT_TRUE(engine.loadLayout(ReportTest::pageLayout(bands)).ok());
    // The band name is given in lower case and still found; the reloaded layout keeps the
    // highlight switched off for the following prepare.
    ASSERT_TRUE(engine.setHighlightActive(u"backrow"_s, false));
    const auto plain = engine.prepare();
    ASSERT_TRUE(plain.ok());
    for (const ReportObject &object : plain.value().pages[0].objects)
        EXPECT_EQ(object.fill, QColor(Qt::white));
}

TEST_F(ReportEngineTest, ProgramChangesObjectsBeforeARunAndAReloadForgetsThem)
{
    const QString bands = uR"(<band type="reportTitle" name="T" height="20">
              <memo name="cCust" text="customer"/><memo name="note" text="note"/>
              <picture name="imgArm" width="10" height="10"/>
            </band>)"_s;
    ASSERT_TRUE(engine.loadLayout(ReportTest::pageLayout(bands)).ok());
    // Each setter returns true only when it finds an object of a fitting kind: a picture link on a
    // memo and an unknown name both return false.
    EXPECT_TRUE(engine.setObjectVisible(u"cCust"_s, false));
    EXPECT_TRUE(engine.setMemoText(u"note"_s, u"changed"_s));
    EXPECT_TRUE(engine.setPictureLink(u"imgArm"_s, u"/tmp/logo.png"_s));
    EXPECT_FALSE(engine.setPictureLink(u"note"_s, u"/tmp/logo.png"_s));
    EXPECT_FALSE(engine.setObjectVisible(u"missing"_s, false));
    auto changed = engine.prepare();
    ASSERT_TRUE(changed.ok());
    // The hidden customer memo is gone, the note shows its new text, and the picture adds nothing
    // to pageTexts.
    EXPECT_EQ(changed.value().pageTexts(0), QStringList{u"changed"_s});

    // prepare(bands) loads the layout again, so the earlier changes are gone.
    const PreparedReport fresh = prepare(bands);
    EXPECT_EQ(fresh.pageTexts(0), (QStringList{u"customer"_s, u"note"_s}));
}

TEST_F(ReportEngineTest, ChildBandsFollowTheirParentAndDataSetsWithoutRecordsPrintNothing)
{
    engine.setRecordCount(u"Two"_s, 2);
    const PreparedReport report =
        prepare(uR"(<band type="masterData" name="MD" dataSet="Two" height="5"><memo text="row [Line]"/></band>
            <band type="child" name="C" parentBand="MD" height="5"><memo text="child [Line#]"/></band>
            <band type="masterData" name="Empty" dataSet="NotGiven" height="5"><memo text="never"/></band>
            <band type="masterData" name="Once" height="5"><memo text="once"/></band>)"_s);
    // The child band prints after each parent record with the same line number; a data set with no
    // record count prints nothing, and a master band without a data set prints once.
    EXPECT_EQ(report.pageTexts(0), (QStringList{u"row 1"_s, u"child 1"_s, u"row 2"_s, u"child 2"_s, u"once"_s}));

    // The program shows and hides whole blocks by the band's name.
    ASSERT_TRUE(engine.setObjectVisible(u"c"_s, false));
    const auto withoutChild = engine.prepare();
    ASSERT_TRUE(withoutChild.ok());
    EXPECT_EQ(withoutChild.value().pageTexts(0), (QStringList{u"row 1"_s, u"row 2"_s, u"once"_s}));
}

TEST_F(ReportEngineTest, BadExpressionFailsTheRunWithItsText)
{
    ASSERT_TRUE(engine
                    .loadLayout(ReportTest::pageLayout(uR"(<band type="reportTitle" name="T" height="5">
                                            <memo text="[v_NotRegistered(1)]"/></band>)"_s))
                    .ok());
    const auto result = engine.prepare();
    ASSERT_FALSE(result.ok());
    // The failed run reports the unregistered function's name in its message.
    EXPECT_TRUE(result.error().message.contains(u"v_NotRegistered"_s));
}

// An invoice value may bring markup of its own into an html memo: nested too deep, the run fails
// with the depth error instead of hanging or overflowing in the rich-text layout.
TEST_F(ReportEngineTest, MarkupFromValuesNestedTooDeepFailsTheRun)
{
    ASSERT_TRUE(engine
                    .loadLayout(ReportTest::pageLayout(uR"(<band type="reportTitle" name="T" height="5">
                                            <memo name="Name" html="true" stretch="true" text="[@Name]"/></band>)"_s))
                    .ok());
    // Three thousand nested table openings in an html memo must fail with the depth error instead
    // of being laid out.
    engine.setGetValue([](const QString &) { return u"<table><tr><td>"_s.repeated(3000); });
    const auto result = engine.prepare();
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().message.contains(u"memo Name: memo markup with tables nested more than"_s));
}

TEST_F(ReportEngineTest, ShrinkToFitMakesLongTextSmaller)
{
    engine.setGetValue([](const QString &) { return u"1,234,567,890,123"_s; });
    const PreparedReport report = prepare(uR"(<band type="reportTitle" name="T" height="14">
              <memo name="fit" width="15" height="6" size="12" wordWrap="false" shrinkToFit="true" text="[X]"/>
              <memo name="keep" left="20" width="60" height="12" size="12" shrinkToFit="true" text="[X]"/>
            </band>)"_s);
    const ReportObject *fit = objectNamed(report.pages[0], u"fit"_s);
    const ReportObject *keep = objectNamed(report.pages[0], u"keep"_s);
    ASSERT_TRUE(fit && keep);
    // Seventeen characters without wrapping in 15 mm cannot fit at 12, so the font shrinks but
    // stays at 2 or above.
    EXPECT_LT(fit->font.size, 12);
    EXPECT_GE(fit->font.size, 2);
    // The 60 by 12 mm memo holds the text at full size, so shrinkToFit leaves it unchanged.
    EXPECT_EQ(keep->font.size, 12);
}

TEST_F(ReportEngineTest, AmountInANarrowNumericMemoStaysOnOneLine)
{
    // Eleven digits in the width of the sample's discount column: before, they broke onto a second
    // line that the row's height cut off.
    engine.setGetValue([](const QString &name) {
        if (name == u"Words"_s)
            return u"one two three four five six seven"_s;
        if (name == u"Short"_s)
            return u"1500"_s;
        return u"12345678901"_s;
    });
    const PreparedReport report = prepare(uR"(<band type="reportTitle" name="T" height="30">
              <memo name="amount" width="19" height="7" size="9" format="numeric" text="[Amount]"/>
              <memo name="marked" left="20" width="19" height="7" size="9" format="numeric" html="true"
                    text="&lt;font color=&quot;#FF0000&quot;&gt;[Amount]&lt;/font&gt;"/>
              <memo name="short" left="40" width="19" height="7" size="9" format="numeric" text="[Short]"/>
              <memo name="words" left="60" width="19" height="20" size="9" format="numeric" text="[Words]"/>
              <memo name="plain" left="80" width="19" height="7" size="9" text="[Amount]"/>
            </band>)"_s);
    // shrinks tells whether the memo's font must end below its designed size of 9.
    const struct
    {
        QString name;
        bool shrinks;
    } cases[] = {{u"amount"_s, true},
                 {u"marked"_s, true},
                 {u"short"_s, false},
                 {u"words"_s, false},
                 // A number is never broken inside, whatever the memo's format: a count or a code as well.
                 {u"plain"_s, true}};
    for (const auto &c : cases)
    {
        const ReportObject *memo = objectNamed(report.pages[0], c.name);
        ASSERT_NE(memo, nullptr) << c.name.toStdString();
        // An eleven-digit value shrinks whether it is plain, numeric or inside markup; "1500" fits
        // as it is, and words wrap across lines instead of shrinking.
        EXPECT_EQ(memo->font.size < 9, c.shrinks) << c.name.toStdString() << " " << memo->font.size;
        if (!c.shrinks)
            continue;
        // One line: as high as the same text laid out without any width limit.
        ReportObject unlimited = *memo;
        unlimited.bounds.setWidth(1000);
        // A memo whose text is one line measures the same height as a copy 1000 mm wide.
        EXPECT_DOUBLE_EQ(memoTextHeight(*memo, memo->text), memoTextHeight(unlimited, memo->text))
            << c.name.toStdString();
        // Shrinking stops at 6 points, where the text still has to fit on one line.
        EXPECT_GE(memo->font.size, 6) << c.name.toStdString();
    }
}

TEST_F(ReportEngineTest, PageSettingsChangedBeforeARunMoveTheBands)
{
    ASSERT_TRUE(engine
                    .loadLayout(ReportTest::pageLayout(uR"(<band type="reportTitle" name="T" height="10">
                                            <memo name="m" left="5" top="2" width="20" height="6" text="x"/>
                                          </band>)"_s))
                    .ok());
    // The page is reached through engine.layout() after loadLayout; changes made to it apply to
    // the next engine.prepare().
    ReportPage *page = engine.layout().page(u"page1"_s);
    ASSERT_NE(page, nullptr);
    page->marginLeft = 25;
    page->marginTop = 30;
    page->toggleOrientation();
    const auto report = engine.prepare();
    ASSERT_TRUE(report.ok());
    const PreparedPage &prepared = report.value().pages.at(0);
    // Toggling the orientation swaps the paper size to 297 by 210.
    EXPECT_TRUE(prepared.landscape);
    EXPECT_DOUBLE_EQ(prepared.paperWidth, 297);
    EXPECT_DOUBLE_EQ(prepared.paperHeight, 210);
    // Turning the page moved the old top margin (30) to the left and the right one (10) to the top.
    const ReportObject *memo = objectNamed(prepared, u"m"_s);
    ASSERT_NE(memo, nullptr);
    // Bounds are in paper coordinates: the new left margin 30 plus the memo's 5, and the new top
    // margin 10 plus the memo's 2, since the title band starts at the top of the body.
    EXPECT_EQ(memo->bounds, QRectF(30 + 5, 10 + 2, 20, 6));
}
