/*
 * Checks how ReportBinding answers the names a report asks for: colour tags around the number and
 * the total, the remark switch, older field names, HTML escaping, and the same values seen through
 * a prepared engine. The fixture fills a TemplateNames value map, and Switches supplies the host's
 * flags. Each test changes a switch, then reads through value(), which calls the binding's
 * MainReportGetValue.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ReportTestSupport.h"
#include "report/ReportBinding.h"
#include "report/ReportEngine.h"
#include "sheet/ValueResolver.h"
#include "support/TemplateNames.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// Implements ReportValueHost over public fields, so a test can change the remark flag or a colour
// caption between two lookups without rebuilding the binding.
class Switches : public ReportValueHost
{
public:
    bool PrintRemark() const override { return printRemark; }
    QString NumberColor() const override { return numberColor; }
    QString SumAllColor() const override { return sumAllColor; }

    // Starts true, so "@Remark" returns its text until a test turns it off.
    bool printRemark = true;
    QString numberColor;
    QString sumAllColor;
};

class ReportValuesTest : public ReportTest::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The binding is built as a member before SetUp runs, so its templates can only be handed
        // back to names here.
        names.templates = &binding.templates();
        // The old-name tests rely on these keys: "takhfif" in any case returns ec1's "10", "ec2"
        // returns maliyat's "9", and "pe1" returns p11's "p-one".
        names.values = {{u"@number"_s, u"1403-27"_s}, {u"@sumall"_s, u"1,500"_s}, {u"@remark"_s, u"Thanks"_s},
                        {u"ec1"_s, u"10"_s},          {u"maliyat"_s, u"9"_s},     {u"p11"_s, u"p-one"_s},
                        {u"cust"_s, u"A<B & C"_s},    {u"unit"_s, u"<Vahed>"_s},  {u"bold"_s, u"**x**"_s},
                        {u"cust.cap"_s, u"Name"_s}};
    }

    // With html true, the result is escaped for an HTML memo. Without it, the result comes back as
    // written.
    QString value(const QString &name, bool html = false) { return binding.values().MainReportGetValue(name, html); }

    TemplateHost window;
    Switches switches;
    TemplateNames names;
    // Declared last because members are built in order, so names, window and switches already
    // exist when the binding takes them.
    ReportBinding binding{names, nullptr, window, switches};
};
} // namespace

TEST_F(ReportValuesTest, NumberAndTotalColours)
{
    struct Case
    {
        QString caption;
        QString name;
        QString value;
    };
    const QString number = u"1403-27"_s;
    // A caption's byte pairs come out reversed: "123456" gives "#00563412". A trailing underscore
    // on the name, "clDefault" (trimmed, any case), "FF", an empty caption and "20000000" all
    // leave the value plain. "xyz" gives colour zero.
    const std::vector<Case> cases = {
        // Blue-green-red captions: pure red is 0000FF.
        {u"0000FF"_s, u"@number"_s, u"<font color=\"#00FF0000\">1403-27</font>"_s},
        {u"0000FF"_s, u"@Number"_s, u"<font color=\"#00FF0000\">1403-27</font>"_s},
        {u"123456"_s, u"@number"_s, u"<font color=\"#00563412\">1403-27</font>"_s},
        {u"0000FF"_s, u"@number_"_s, number},
        {u" clDefault "_s, u"@number"_s, number},
        {u"CLDEFAULT"_s, u"@number"_s, number},
        {u"FF"_s, u"@number"_s, number},
        {QString(), u"@number"_s, number},
        {u"20000000"_s, u"@number"_s, number},
        {u"xyz"_s, u"@number"_s, u"<font color=\"#00000000\">1403-27</font>"_s},
    };
    for (const Case &c : cases)
    {
        switches.numberColor = c.caption;
        EXPECT_EQ(value(c.name), c.value) << c.caption.toStdString() << " " << c.name.toStdString();
    }
    // The number colour is cleared so the total's check depends only on sumAllColor.
    switches.numberColor.clear();
    switches.sumAllColor = u"00FF00"_s;
    EXPECT_EQ(value(u"@sumall"_s), u"<font color=\"#0000FF00\">1,500</font>"_s);
    // The underscore suffix drops the colour for the total as well.
    EXPECT_EQ(value(u"@sumall_"_s), u"1,500"_s);
}

TEST_F(ReportValuesTest, RemarksScriptNamesAndOldNames)
{
    EXPECT_EQ(value(u"@Remark"_s), u"Thanks"_s);
    switches.printRemark = false;
    // With printRemark off, the remark reads as empty, not as its name.
    EXPECT_EQ(value(u"@Remark"_s), QString());
    // A name with no value comes back as the name itself, which the "avarez" and "nothing" cases
    // also expect.
    EXPECT_EQ(value(u"vTotal"_s), u"vTotal"_s);

    struct Case
    {
        QString name;
        QString value;
    };
    const std::vector<Case> cases = {
        {u"takhfif"_s, u"10"_s},
        {u"TAKHFIF"_s, u"10"_s},
        {u"ec2"_s, u"9"_s},
        // "p1" and "pe" are one pair, found before any other part of "pe1".
        {u"pe1"_s, u"p-one"_s},
        {u"avarez"_s, u"avarez"_s},
        {u"nothing"_s, u"nothing"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(value(c.name), c.value) << c.name.toStdString();
}

// Escaping applies only to HTML memos, but "**x**" becomes bold markup in both modes.
TEST_F(ReportValuesTest, HtmlMemosShowValuesAsWritten)
{
    EXPECT_EQ(value(u"cust"_s, true), u"A&lt;B &amp; C"_s);
    EXPECT_EQ(value(u"unit"_s, true), u"&lt;Vahed&gt;"_s);
    EXPECT_EQ(value(u"cust"_s, false), u"A<B & C"_s);
    EXPECT_EQ(value(u"bold"_s, true), u"<b>x</b>"_s);
    EXPECT_EQ(value(u"bold"_s, false), u"<b>x</b>"_s);
}

// With the binding installed, memo brackets resolve through the same values and functions. The two
// records make two pages, and the texts are read from the second.
TEST_F(ReportValuesTest, EngineRunsThroughTheProgramsValuesAndFunctions)
{
    binding.install(engine);
    engine.setRecordCount(u"UserDataSet1"_s, 2);
    switches.numberColor = u"0000FF"_s;
    const PreparedReport report = prepare(uR"(<band type="masterData" name="MD" dataSet="UserDataSet1" height="200">
              <memo name="html" html="true" text="[cust] [@number]"/>
              <memo name="plain" text="[cust]"/>
              <memo name="pages" text="[&lt;Page&gt;] / [&lt;TotalPages&gt;] [v_Get('&lt;Page&gt;')]"/>
              <memo name="call" text="[vDurvan_StrToIntDef('2.5 x', 0)] [v_GetFieldFCH('cust', 0)]"/>
            </band>)"_s);
    ASSERT_EQ(report.pages.size(), 2u);
    const QStringList texts = report.pageTexts(1);
    EXPECT_EQ(texts.value(0), u"A&lt;B &amp; C <font color=\"#00FF0000\">1403-27</font>"_s);
    EXPECT_EQ(texts.value(1), u"A<B & C"_s);
    EXPECT_EQ(texts.value(2), u"2 / 2 2"_s);
    // v_GetFieldFCH puts the bold caption of "cust.cap" with a colon before the escaped value.
    EXPECT_EQ(texts.value(3), u"3 <b>Name :</b> A&lt;B &amp; C"_s);
}
