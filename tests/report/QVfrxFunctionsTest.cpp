/*
 * Exercises the QV report functions as scripts call them: the fixture registers them on a
 * FunctionRegistry, points an ExpressionContext at that registry and at a map-backed host, and
 * evaluates each expression with evaluateScript. The host also supplies one grid of three rows and
 * the markup conversion, so table functions and markup results can be checked. Registration order,
 * results when arguments are left out, cursor reset, calls that must throw ExpressionError, and
 * FindReportMemoByText on a small layout are each covered.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "foundation/CurrencyFunctions.h"
#include "foundation/UnitNumberToStr.h"
#include "report/QVfrxFunctionTexts.h"
#include "report/QVfrxFunctions.h"
#include "report/ReportExpression.h"
#include "report/ReportLayout.h"
#include "sheet/QVGrideModel.h"
#include "sheet/TextMarkup.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// Values by name; writes reach only names beginning with "#" or "&", as a refusing resolver
// would have it. Unknown names come back as written.
class FunctionHost : public ReportFunctionHost
{
public:
    // The name is trimmed both for the lookup and for the echo, so an unknown name comes back
    // without its spaces, as v_Get('unknown') giving "unknown" relies on.
    QString ReadValue(const QString &name) override
    {
        const auto found = values.find(name.trimmed());
        return found != values.end() ? found->second : name.trimmed();
    }
    bool WriteValue(const QString &name, const QString &value) override
    {
        // A refused write leaves the map untouched, which is what v_Set reports as False and what
        // the count check after the cases confirms.
        if (!name.startsWith(u'#') && !name.startsWith(u'&'))
            return false;
        values[name] = value;
        return true;
    }
    TQVGrideModel *Grid(int index) override
    {
        // Any index outside the vector yields nullptr; the failure test expects
        // vDurvan_RowCount(1) and vDurvan_TAReset(-1) to throw on that null.
        return index >= 0 && index < static_cast<int>(grids.size()) ? grids.at(static_cast<std::size_t>(index)).get()
                                                                    : nullptr;
    }
    // The cases show this conversion at work: v_Get('**b**') yields "<b>b</b>", and the field
    // functions turn "**C**" in a value into <b>C</b>.
    QString Markup(const QString &text) override { return Durvan::AdvTextToHTML(text, false, nullptr); }
    int MoneyDecimals() const override { return 2; }

    std::map<QString, QString> values;
    std::vector<std::unique_ptr<TQVGrideModel>> grids;
};

class QVfrxFunctionsTest : public ::testing::Test
{
protected:
    // registerOn must run before any eval, and context.functions must point at the same registry,
    // or scripts find no QV functions.
    void SetUp() override
    {
        functions.registerOn(registry);
        context.functions = &registry;
        context.getValue = [this](const QString &name) { return host.ReadValue(name); };
        // "mobile" holds a single space and is treated as empty, so v_GetFieldF('mobile,tel')
        // falls through to tel's value.
        host.values = {{u"tel"_s, u"021-555"_s},
                       {u"tel.cap"_s, u"Tel"_s},
                       {u"mobile"_s, u" "_s},
                       {u"mobile.cap"_s, u"Mobile"_s},
                       {u"@ComName"_s, u"Line one\nLine two"_s},
                       {u"@ComName.0"_s, u"Line one"_s},
                       {u"@ComName.1"_s, u"Line two"_s},
                       {u"cust"_s, u"A<B & **C**"_s},
                       {u"cust.cap"_s, u"Name"_s}};
        // Two columns and three data rows: vDurvan_RowCount reports 3 with or without the table
        // index 0.
        auto grid = std::make_unique<TQVGrideModel>(0);
        grid->setColCount(2);
        grid->SetDataRows({{u"a"_s}, {u"b"_s}, {u"c"_s}});
        host.grids.push_back(std::move(grid));
    }

    QString eval(const QString &expression) { return evaluateScript(expression, context); }

    FunctionHost host;
    // Members are built in declaration order, so host exists before functions takes it by
    // reference.
    QVfrxFunctions functions{host};
    FunctionRegistry registry;
    ExpressionContext context;
};
} // namespace

TEST_F(QVfrxFunctionsTest, NineteenFunctionsInTheirOrderAndCategory)
{
    const auto registered = registry.functions();
    // Registered names are compared upper-cased because scripts register mixed-case names such as
    // vDurvan_RowCount.
    ASSERT_EQ(registered.size(), QVFUNCTION_TEXTS.size());
    for (std::size_t i = 0; i < registered.size(); ++i)
    {
        EXPECT_EQ(registered[i]->name.toUpper(), QVFUNCTION_TEXTS[i].name);
        EXPECT_EQ(registered[i]->declaration, QVFUNCTION_TEXTS[i].declaration);
        EXPECT_EQ(registered[i]->description, QVFUNCTION_TEXTS[i].description);
        EXPECT_EQ(registered[i]->category, u"QVFunc"_s);
    }
    // An unknown name given to CallMethod returns an empty string instead of throwing.
    EXPECT_EQ(functions.CallMethod(u"V_UNKNOWN"_s, {}), QString());
}

TEST_F(QVfrxFunctionsTest, ResultsWithArgumentsLeftOut)
{
    struct Case
    {
        QString expression;
        QString result;
    };
    // Worked results: StrToIntDef rounds halves away from zero (12.5 kg to 13, -2.5 to -3), falls
    // back to the default on no number, to 0 when the default is itself not a number, and to the
    // default when the value overflows 64 bits, while the smallest 64-bit integer still fits.
    // StrToCurrDef keeps four decimals (12.34567 to 12.3457). StringReplace ignores case, and an
    // empty search text changes nothing. "%%" in a format prints one percent sign.
    const std::vector<Case> cases = {
        {u"vDurvan_AutoFormatCurr('1000000.5')"_s, u"1,000,000.5"_s},
        {u"vDurvan_AutoFormatCurr('abc')"_s, u"abc"_s},
        {u"vDurvan_AutoMoney('1000000')"_s, Durvan::NumberOrDateToWords(u"1000000"_s, 0) + u"(1,000,000)"_s},
        {u"vDurvan_StrFloat('12')"_s, Durvan::NumberOrDateToWords(u"12"_s, 0)},
        {u"vDurvan_StrToIntDef('12.5 kg', 3)"_s, u"13"_s},
        {u"vDurvan_StrToIntDef('kg', 3)"_s, u"3"_s},
        {u"vDurvan_StrToIntDef('-2.5', 0)"_s, u"-3"_s},
        {u"vDurvan_StrToIntDef('kg', 'x')"_s, u"0"_s},
        {u"vDurvan_StrToIntDef('99999999999999999999', 0)"_s, u"0"_s},
        {u"vDurvan_StrToIntDef('-99999999999999999999', 7)"_s, u"7"_s},
        {u"vDurvan_StrToIntDef('-9223372036854775808', 7)"_s, u"-9223372036854775808"_s},
        {u"vDurvan_StrToCurrDef('12.34567 Rial', 0)"_s, u"12.3457"_s},
        {u"vDurvan_StrToCurrDef('', 2.5)"_s, u"2.5"_s},
        {u"vDurvan_StringReplace('Aa-aA', 'a', 'x')"_s, u"xx-xx"_s},
        {u"vDurvan_StringReplace('abc', '', 'x')"_s, u"abc"_s},
        {u"vDurvan_RowCount"_s, u"3"_s},
        {u"vDurvan_RowCount(0)"_s, u"3"_s},
        {u"vDurvan_TAReset"_s, QString()},
        {u"v_GetFieldF('mobile,tel')"_s, u"021-555"_s},
        {u"v_GetFieldF('mobile,nothing', 0)"_s, u"nothing"_s},
        {u"v_GetFieldFC('tel', -2)"_s, u"Tel : 021-555\r\n\r\n"_s},
        {u"v_GetFieldFC('tel')"_s, u"Tel : 021-555       "_s},
        {u"v_GetFieldFCH('tel', 0)"_s, u"<b>Tel :</b> 021-555"_s},
        {u"v_GetFieldFCHB('tel', 1, '[%s]')"_s, u"[Tel : <b>021-555</b>] "_s},
        // Values put into markup print as written; the markup of the result still applies.
        {u"v_GetFieldFCHB('cust', 0)"_s, u"Name : <b>A&lt;B &amp; <b>C</b></b>"_s},
        {u"v_GetFieldFC('cust', 0)"_s, u"Name : A<B & <b>C</b>"_s},
        {u"v_GetFieldF('tel', 0, '%-9s|')"_s, u"021-555  |"_s},
        {u"v_GetFieldF('tel', 0, '100%% %s')"_s, u"100% 021-555"_s},
        {u"v_Com1"_s, u"Line one"_s},
        {u"v_Com2"_s, u"Line two"_s},
        {u"v_ComName"_s, u"Line one Line two"_s},
        {u"v_CompareText('abc', 'ABC')"_s, u"0"_s},
        {u"v_CompareText('a', 'b') < 0"_s, u"True"_s},
        {u"v_CompareText('b', 'ab') > 0"_s, u"True"_s},
        {u"v_ExtractNumber('-1,250.50 Rial')"_s, u"-1250.50"_s},
        {u"v_ExtractNumber('-1,250.50 Rial', false)"_s, u"125050"_s},
        {u"v_Get('tel')"_s, u"021-555"_s},
        {u"v_Get('unknown')"_s, u"unknown"_s},
        {u"v_Set('#price', '12') + v_Get('#price')"_s, u"True12"_s},
        {u"v_Set('@mmoComTaxSendPKey', 'x')"_s, u"False"_s},
        {u"v_Get('**b**')"_s, u"<b>b</b>"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(eval(c.expression), c.result) << c.expression.toStdString();
    // The refused v_Set left no entry under that name.
    EXPECT_EQ(host.values.count(u"@mmoComTaxSendPKey"_s), 0u);
}

TEST_F(QVfrxFunctionsTest, CursorResetStartsTheTableAgain)
{
    TQVGrideModel &grid = *host.grids.front();
    // After a reset, two reads of column 1 move the cursor on by two rows.
    grid.TableAccess.Reset();
    grid.TableAccess.AccessIndex(1, true);
    grid.TableAccess.AccessIndex(1, true);
    // vDurvan_TAReset returns empty text; its effect shows in the next read, which gives 1 again.
    EXPECT_EQ(eval(u"vDurvan_TAReset(0)"_s), QString());
    EXPECT_EQ(grid.TableAccess.AccessIndex(1, true), 1);
}

TEST_F(QVfrxFunctionsTest, NoSuchTableOrUnfitFormatFailsTheCall)
{
    // Each of these must throw: a missing table, a format that does not take exactly one string,
    // %n, an oversized count, or an oversized field width.
    for (const QString &expression :
         {u"vDurvan_RowCount(1)"_s, u"vDurvan_TAReset(-1)"_s, u"v_GetFieldF('tel', 0, '%d')"_s,
          u"v_GetFieldF('tel', 0, '%s %s')"_s, u"v_GetFieldF('tel', 0, '%n')"_s, u"v_GetFieldF('tel', 2000000000)"_s,
          u"v_GetFieldF('tel', 0, '%99999999s')"_s})
        EXPECT_THROW(eval(expression), ExpressionError) << expression.toStdString();
    // With nothing filled in there is nothing to format.
    EXPECT_EQ(eval(u"v_GetFieldF('mobile', 0, '%d')"_s), QString());
}

TEST(QVfrxFunctions, MemoFoundByItsText)
{
    ReportLayout layout;
    layout.pages.resize(1);
    layout.pages[0].bands.resize(1);
    auto &objects = layout.pages[0].bands[0].objects;
    objects.resize(3);
    objects[0].kind = ObjectKind::Picture;
    objects[0].text = u"[#Price]"_s;
    objects[1].name = u"title"_s;
    objects[1].text = u" Title "_s;
    objects[2].name = u"price"_s;
    objects[2].text = u"[#price] "_s;
    ReportObject *memo = nullptr;
    // Matching ignores case and the trailing space of "[#price] "; the picture comes first and
    // also matches ignoring case, but it is passed over.
    EXPECT_TRUE(FindReportMemoByText(&layout, u"[#PRICE]"_s, memo, false));
    EXPECT_EQ(memo->name, u"price"_s);
    // With the last argument true a part of the text is enough, so "itl" finds " Title ".
    EXPECT_TRUE(FindReportMemoByText(&layout, u"itl"_s, memo, true));
    EXPECT_EQ(memo->name, u"title"_s);
    EXPECT_FALSE(FindReportMemoByText(&layout, u"itl"_s, memo, false));
    // A null layout yields false and does not dereference anything.
    EXPECT_FALSE(FindReportMemoByText(nullptr, u"x"_s, memo, true));
}
