/*
 * Checks readReportLayout, which parses report XML into a ReportLayout of pages, bands and objects
 * and returns either that layout or an error carrying a message. The tests read one document with
 * every object kind and compare the parsed fields, then feed malformed or over-nested documents
 * that must be refused when read rather than when printed. Later tests use the parsed layout's
 * lookups by object name and by memo text, and the last works on a ReportPage alone, turning its
 * orientation twice.
 */
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "report/ReportLayout.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

TEST(ReportLayout, ReadsPagesBandsAndEveryObjectKind)
{
    // Holds one memo, picture, line and shape, with most attributes set, and a child band that
    // names its parent by the master band's name.
    const QByteArray xml = uR"(<report name="Invoice" author="Quarvelton">
  <page name="Page1" width="148" height="210" paperSize="11" orientation="landscape"
        marginLeft="5" marginRight="6" marginTop="7" marginBottom="8">
    <band type="masterData" name="MasterData1" dataSet="UserDataSet1" height="7" stretch="true">
      <memo name="Memo1" left="1" top="2" width="30" height="6" text="[#Price]" font="Vazir"
            size="9" bold="true" align="right" valign="center" rtl="true" wordWrap="false"
            html="true" format="numeric" formatString="%2.2n" frame="left,bottom" frameWidth="0.5"
            frameColor="#FF0000" fill="#EEEEEE" stretch="true" shrinkToFit="true" visible="false">
        <highlight condition="Line mod 2 = 0" fill="#DDDDDD" fontColor="#0000FF" active="false"/>
      </memo>
      <picture name="imgArm" left="0" top="0" width="20" height="20" keepAspect="false" center="false"/>
      <line name="Line1" left="0" top="7" width="190" height="0" lineWidth="0.3" color="#000080"/>
      <shape name="Shape1" shape="ellipse" left="0" top="0" width="5" height="5"/>
    </band>
    <band type="child" name="Child1" parentBand="MasterData1" height="3"/>
  </page>
</report>)"_s.toUtf8();
    const auto layout = readReportLayout(xml);
    ASSERT_TRUE(layout.ok()) << layout.error().message.toStdString();
    const ReportLayout &l = layout.value();
    EXPECT_EQ(l.name, u"Invoice"_s);
    EXPECT_EQ(l.author, u"Quarvelton"_s);
    ASSERT_EQ(l.pages.size(), 1u);
    const ReportPage &page = l.pages[0];
    EXPECT_EQ(page.paperSize, 11);
    EXPECT_TRUE(page.landscape);
    // Client size is paper less margins: 148 - 5 - 6 = 137 wide and 210 - 7 - 8 = 195 high.
    EXPECT_DOUBLE_EQ(page.clientWidth(), 148 - 5 - 6);
    EXPECT_DOUBLE_EQ(page.clientHeight(), 210 - 7 - 8);
    ASSERT_EQ(page.bands.size(), 2u);
    EXPECT_EQ(page.bands[0].dataSet, u"UserDataSet1"_s);
    EXPECT_TRUE(page.bands[0].stretch);
    EXPECT_EQ(page.bands[1].type, BandType::Child);
    EXPECT_EQ(page.bands[1].parentBand, u"MasterData1"_s);

    const ReportObject &memo = page.bands[0].objects[0];
    EXPECT_EQ(memo.kind, ObjectKind::Memo);
    EXPECT_EQ(memo.bounds, QRectF(1, 2, 30, 6));
    EXPECT_EQ(memo.font.size, 9);
    EXPECT_TRUE(memo.font.bold);
    EXPECT_EQ(memo.hAlign, HAlign::Right);
    EXPECT_EQ(memo.vAlign, VAlign::Center);
    EXPECT_TRUE(memo.rightToLeft);
    EXPECT_FALSE(memo.wordWrap);
    EXPECT_TRUE(memo.html);
    EXPECT_EQ(memo.displayFormat, DisplayFormat::Numeric);
    // frame="left,bottom" becomes a bit mask of just those two sides, and #FF0000 reads as the
    // same colour as Qt::red.
    EXPECT_EQ(memo.frameSides, unsigned(FrameLeft | FrameBottom));
    EXPECT_EQ(memo.frameColor, QColor(Qt::red));
    EXPECT_TRUE(memo.stretch && memo.shrinkToFit);
    EXPECT_FALSE(memo.visible);
    ASSERT_EQ(memo.highlights.size(), 1u);
    EXPECT_FALSE(memo.highlights[0].active);
    EXPECT_EQ(memo.highlights[0].fontColor, QColor(Qt::blue));

    EXPECT_EQ(page.bands[0].objects[1].kind, ObjectKind::Picture);
    EXPECT_FALSE(page.bands[0].objects[1].keepAspect);
    // A line's color attribute is read into frameColor, and the shape, which has no frame
    // attribute, gets FrameAll.
    EXPECT_EQ(page.bands[0].objects[2].kind, ObjectKind::Line);
    EXPECT_EQ(page.bands[0].objects[2].frameColor, QColor(0, 0, 0x80));
    EXPECT_EQ(page.bands[0].objects[3].shape, ShapeKind::Ellipse);
    EXPECT_EQ(page.bands[0].objects[3].frameSides, unsigned(FrameAll));
}

TEST(ReportLayout, RefusesWhatItCannotRead)
{
    // Each case breaks one rule of the reader: XML that does not parse, a root other than report,
    // a band type missing or unknown, an unknown object element, and a number, colour, flag or
    // picture content it cannot read.
    const struct
    {
        const char *why;
        QString xml;
    } cases[] = {
        {"not xml", u"<report><page>"_s},
        {"wrong root", u"<layout/>"_s},
        {"unknown band type", u"<report><page><band type=\"body\"/></page></report>"_s},
        {"band without type", u"<report><page><band/></page></report>"_s},
        {"unknown object", u"<report><page><band type=\"header\"><chart/></band></page></report>"_s},
        {"bad number", u"<report><page width=\"wide\"/></report>"_s},
        {"bad colour", u"<report><page><band type=\"header\"><memo fill=\"pink-ish\"/></band></page></report>"_s},
        {"bad flag", u"<report><page><band type=\"header\" stretch=\"maybe\"/></page></report>"_s},
        {"bad picture", u"<report><page><band type=\"header\"><picture>AAAA</picture></band></page></report>"_s},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(readReportLayout(c.xml.toUtf8()).ok()) << c.why;
}

// A layout whose memo could never be printed is refused when it is read (so its sheet is refused
// at load), not in the middle of a preview.
TEST(ReportLayout, RefusesExpressionsAndMarkupNestedPastTheLimits)
{
    // A hundred thousand brackets deep, far past MAX_EXPRESSION_DEPTH.
    const QString deep = u"("_s.repeated(100000) + u"1"_s + u")"_s.repeated(100000);
    const auto memo = [](const QString &attributes, const QString &content = QString()) {
        return (u"<report><page><band type=\"header\"><memo "_s + attributes + u">"_s + content
                + u"</memo></band></page></report>"_s)
            .toUtf8();
    };
    // Escaped so the markup survives inside the XML attribute; once read, the memo text holds
    // twenty nested table, row and cell triplets, which the test expects to exceed
    // MAX_MARKUP_TABLE_DEPTH.
    const QString tables = u"&lt;table&gt;&lt;tr&gt;&lt;td&gt;"_s.repeated(20);
    const struct
    {
        const char *where;
        QByteArray xml;
    } cases[] = {
        {"highlight condition", memo(QString(), u"<highlight condition=\""_s + deep + u"\"/>"_s)},
        {"script in the text", memo(u"text=\"[v "_s + deep + u"]\""_s)},
        {"markup of an html memo", memo(u"html=\"true\" text=\""_s + tables + u"\""_s)},
    };
    for (const auto &c : cases)
    {
        // All three must be refused at read time with the depth message, whether the depth lies in
        // a highlight condition, in a bracketed script of the text, or in an html memo's markup.
        const auto layout = readReportLayout(c.xml);
        ASSERT_FALSE(layout.ok()) << c.where;
        EXPECT_TRUE(layout.error().message.contains(u"nested more than"_s)) << c.where;
    }
    // the same markup in a memo that is not html is only text
    EXPECT_TRUE(readReportLayout(memo(u"text=\""_s + tables + u"\""_s)).ok());
}

TEST(ReportLayout, FindsObjectsByNameInComponentOrderAndMemosByText)
{
    // Two memos share a name up to case, one in each band, so the order in which lookup searches
    // is visible.
    const QByteArray xml = ReportTest::pageLayout(uR"(<band type="pageHeader" name="PH" height="10">
              <memo name="cCust" text="first"/>
            </band>
            <band type="masterData" name="MD" height="10">
              <memo name="CCUST" text="second"/>
              <memo name="Sum" text="  [$Count] "/>
            </band>)"_s);
    auto layout = readReportLayout(xml);
    ASSERT_TRUE(layout.ok());
    ReportLayout &l = layout.value();
    // findObject ignores case and returns the first match in component order: the page header's
    // memo, not the master data's.
    ASSERT_NE(l.findObject(u"ccust"_s), nullptr);
    EXPECT_EQ(l.findObject(u"ccust"_s)->text, u"first"_s);
    EXPECT_EQ(l.findObject(u"nothing"_s), nullptr);
    // Without the partial flag the whole memo text must match, ignoring case and the spaces around
    // it; with the flag, a fragment such as $coun is enough.
    ASSERT_NE(l.findMemoByText(u"[$count]"_s, false), nullptr);
    EXPECT_EQ(l.findMemoByText(u"[$count]"_s, false)->name, u"Sum"_s);
    EXPECT_EQ(l.findMemoByText(u"$coun"_s, false), nullptr);
    EXPECT_NE(l.findMemoByText(u"$coun"_s, true), nullptr);
}

TEST(ReportLayout, ToggledOrientationExchangesSidesAndTurnsMargins)
{
    // Starts from the page's default paper, which the second expectation shows is 210 wide by 297
    // high, in portrait.
    ReportPage page;
    page.marginLeft = 1;
    page.marginTop = 2;
    page.marginRight = 3;
    page.marginBottom = 4;
    const auto state = [&page] {
        return std::vector<double>{double(page.landscape), page.paperWidth,  page.paperHeight, page.marginLeft,
                                   page.marginTop,         page.marginRight, page.marginBottom};
    };
    // One turn sets landscape, swaps width and height and moves each margin one side round: left
    // takes top's 2, top takes right's 3, right takes bottom's 4 and bottom takes left's 1; a
    // second turn restores every value.
    page.toggleOrientation();
    EXPECT_EQ(state(), (std::vector<double>{1, 297, 210, 2, 3, 4, 1}));
    page.toggleOrientation();
    EXPECT_EQ(state(), (std::vector<double>{0, 210, 297, 1, 2, 3, 4}));
}
