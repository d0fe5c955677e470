/*
 * Tests TemplateVariables, which turns bracketed template names, list definitions and
 * kind-prefixed captions into text. FixedWindow supplies the clock, the date mode, the price unit,
 * the units, resource texts, caption lookups and tax values. Grids supplies two grid models and
 * one end field, and TemplateNames supplies the values of named controls. The fixture fills all of
 * these in SetUp before any test resolves a name. Each table-driven test runs one resolver method
 * over many inputs and names the failing input in the message.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "foundation/CurrencyFunctions.h"
#include "foundation/UnitNumberToStr.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/NameResolver.h"
#include "sheet/QVGrideModel.h"
#include "sheet/TemplateTexts.h"
#include "sheet/TemplateVariables.h"
#include "support/TemplateNames.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::TemplateTexts;

namespace
{
// The window's part, fixed: the clock stands at 2024-12-13 09:05:07.
class FixedWindow : public TemplateHost
{
public:
    // The clock is fixed so the time cases have exact expected text: hour 9, minute 5 and second 7
    // must come back as "09", "05" and "07", so the two-digit padding is the resolver's own.
    QDateTime Now() const override { return QDateTime(QDate(2024, 12, 13), QTime(9, 5, 7)); }
    // Read on every call, so a test can flip `gregorian` between two resolves without rebuilding
    // TemplateVariables.
    bool ShowsGregorianDates() const override { return gregorian; }
    QString PriceUnit() const override { return u"Rial"_s; }
    QStringList Units() const override { return {u"kg"_s, u"m"_s}; }
    QString ResourceText(const QString &key) const override
    {
        // Only "Title" has a resource. The spaces around it let the <R.Title> case show that the
        // result is trimmed, and any other key gives the empty string that <R.Missing> expects.
        return key == u"Title"_s ? u" Sales invoice "_s : QString();
    }
    QString ValueByCaption(const QString &prefix, const QString &caption) const override
    {
        // Echoes the prefix and the caption with spaces around them, so the dynamic-text cases can
        // see which prefix the resolver passed and that it trims the result, e.g. "lblCom:Name".
        return u" "_s + prefix + u":"_s + caption + u" "_s;
    }
    QString DocumentTaxValue(const QString &name) const override
    {
        // Answers only the bracketed "<Taxid>". The DYNAMIC_TAX case still expects "A1B2" for
        // plain "Taxid", so the resolver must add the angle brackets before asking.
        return name == u"<Taxid>"_s ? u"A1B2"_s : QString();
    }

    bool gregorian = false;
};

// Grids, fields and no controls: the template variables read the grids and fields themselves.
class Grids : public NameResolverHost
{
public:
    TQVGrideModel *GridOfTable(int table) override
    {
        // Any index outside the vector gives nullptr rather than an out-of-range access. Index 0
        // is the first grid.
        return table >= 0 && table < static_cast<int>(grids.size()) ? grids.at(static_cast<std::size_t>(table)).get()
                                                                    : nullptr;
    }
    EndCalcFieldList *FieldList() override { return &fields; }
    // No column names and no controls, so every value the templates produce comes from the grids,
    // the field list, TemplateNames or the window.
    QStringList ColumnNames(int) const override { return {}; }
    NamedControls *MainControls() override { return nullptr; }

    // Held by unique_ptr so each grid keeps its address while the vector grows, since GridOfTable
    // hands out raw pointers.
    std::vector<std::unique_ptr<TQVGrideModel>> grids;
    EndCalcFieldList fields;
};

class TemplateVariablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Grid 0 gets two data rows and grid 1 gets one. The <Rows> cases count these rows.
        addGrid({u"radif"_s, u"Name"_s, u"Price"_s}, {{u"pen"_s, u"100"_s}, {u"ink"_s, u"50"_s}});
        addGrid({u"radif"_s, u"Item"_s, u"Price"_s}, {{u"x"_s, u"7"_s}});
        // One end field with caption "Sum" and value "1234567", used by every FormatValueByKind
        // and dynamic-text case.
        grids.fields.AddItem(u"sum"_s, u"Sum"_s, u"1234567"_s, u"n"_s, QString(), 130, 0);
        // Links TemplateNames to the TemplateVariables that use it. `templates` is built after
        // `names`, so the link can only be made once both exist.
        names.templates = &templates;
        // Control values keyed by lowercase control name. The " <@edtNumber> " case still finds
        // "@edtnumber", so a mixed-case name reaches the same value.
        names.values = {{u"@txtdate"_s, u"1403/09/23"_s},
                        {u"@edtnumber"_s, u"1403-27"_s},
                        {u"@mmonote"_s, u"note"_s},
                        {u"@lblsumall"_s, u"150"_s},
                        {u"@lblsumallstr"_s, u"one fifty"_s}};
    }

    void addGrid(const QStringList &captions, const QList<QStringList> &rows)
    {
        // Each grid is numbered by its position in the vector, starting at 0.
        auto grid = std::make_unique<TQVGrideModel>(static_cast<int>(grids.grids.size()));
        grid->setColCount(static_cast<int>(captions.size()));
        // Column attributes for the three columns. The tests rely only on the Price column getting
        // a non-empty footer once UpdateFooter runs.
        grid->SetAttribs(u"n,n,f$"_s);
        for (int c = 0; c < captions.size(); ++c)
        {
            // The caption goes both into the column attributes and into row 0, and the TotalCol
            // and Grid names find columns by caption.
            grid->ColsAttrib[c].Caption = captions.at(c);
            grid->SetCell(c, 0, captions.at(c));
        }
        grid->SetDataRows(rows);
        // Must run after SetDataRows, so that the last row holds the footer that the cases read
        // with Cell(2, RowCount() - 1).
        grid->UpdateFooter();
        grids.grids.push_back(std::move(grid));
    }

    FixedWindow window;
    Grids grids;
    TemplateNames names;
    // Declared last, so window, grids and names already exist when TemplateVariables takes them.
    TemplateVariables templates{names, &grids, window};
};
} // namespace

TEST_F(TemplateVariablesTest, VariablesByEitherName)
{
    struct Case
    {
        QString name;
        QString value;
    };
    // The expected total is read from the grid itself, so the test follows whatever UpdateFooter
    // writes. The assertion keeps the TotalCol cases from passing on two empty strings.
    const QString footer = grids.grids.at(0)->Cell(2, grids.grids.at(0)->RowCount() - 1);
    ASSERT_FALSE(footer.isEmpty());
    // An unbracketed text and the bare "<>" come back as written. A bracketed name with nothing
    // behind it, such as <R.Missing>, an unknown caption or a missing table, gives an empty
    // string. <Rows 3> names a table that does not exist and counts 0.
    const std::vector<Case> cases = {
        {u"<Date>"_s, u"1403/09/23"_s},
        {u"<"_s + T::FA_DATE + u">"_s, u"1403/09/23"_s},
        // Letter case counts: "<date>" is a name for the resolver, which gives it back.
        {u"<date>"_s, u"date"_s},
        {u"<NowDate>"_s, u"1403/09/23"_s},
        {u"<NowHour>"_s, u"09"_s},
        {u"<"_s + T::FA_NOWMINUTE + u">"_s, u"05"_s},
        {u"<NowSecond>"_s, u"07"_s},
        {u"<NowTime>"_s, u"09:05"_s},
        {u"<NowTimeFull>"_s, u"09:05:07"_s},
        {u"<Space>"_s, u" "_s},
        {u"<CRLF>"_s, u"\r\n"_s},
        {u"<Months>"_s, T::MONTHS_LIST},
        {u"<"_s + T::FA_BANKS + u">"_s, T::BANKS_LIST},
        {u"<PriceUnit>"_s, u"Rial"_s},
        {u"<Number>"_s, u"1403-27"_s},
        {u"<Note>"_s, u"note"_s},
        {u"<Total>"_s, u"150"_s},
        {u"<"_s + T::FA_TOTALSTR + u">"_s, u"one fifty"_s},
        {u"<Vahed>"_s, u"#kg,m"_s},
        {u"<Page>"_s, u"[Page#]"_s},
        {u"<"_s + T::FA_TOTALPAGES + u">"_s, u"[TotalPages#]"_s},
        {u"<R.Title>"_s, u"Sales invoice"_s},
        {u"<R.Missing>"_s, QString()},
        {u" <@edtNumber> "_s, u"1403-27"_s},
        {u"no brackets"_s, u"no brackets"_s},
        {u"<>"_s, u"<>"_s},
        // Column totals count tables from 1; an unknown caption never reads column 0.
        {u"<TotalCol.Price>"_s, footer},
        {u"<totalcol.1.Price>"_s, footer},
        {u"<"_s + T::FA_TOTALCOL + u"Price>"_s, footer},
        {u"<TotalCol.2.Price>"_s, grids.grids.at(1)->Cell(2, grids.grids.at(1)->RowCount() - 1)},
        {u"<TotalCol.Unknown>"_s, QString()},
        {u"<TotalCol.3.Price>"_s, QString()},
        {u"<TotalCol.Price.x.y>"_s, QString()},
        {u"<Rows>"_s, u"2"_s},
        {u"<Rows 2>"_s, u"1"_s},
        {u"<Rows 3>"_s, u"0"_s},
        {u"<"_s + T::FA_ROWS + u">"_s, u"2"_s},
        {u"<Grid 2.;.Item.Price>"_s, grids.grids.at(1)->GetAsText(u";"_s, {u"Item"_s, u"Price"_s})},
        {u"<gride.;.Name>"_s, grids.grids.at(0)->GetAsText(u";"_s, {u"Name"_s})},
        {u"<Grid 5.;.Name>"_s, u"0"_s},
        {u"<Grid 1.;>"_s, QString()},
    };
    // Each failure prints its input, so the failing case stands out from the list.
    for (const Case &c : cases)
        EXPECT_EQ(templates.ResolveTemplateVariable(c.name), c.value) << c.name.toStdString();
}

TEST_F(TemplateVariablesTest, GregorianClockDates)
{
    // With Gregorian dates <NowDateStr> is the clock's date in digits; in solar mode it must
    // differ. The solar text itself is not fixed here, only that <DateStr> gives some text.
    window.gregorian = true;
    EXPECT_EQ(templates.ResolveTemplateVariable(u"<NowDateStr>"_s), u"2024/12/13"_s);
    window.gregorian = false;
    EXPECT_NE(templates.ResolveTemplateVariable(u"<NowDateStr>"_s), u"2024/12/13"_s);
    EXPECT_FALSE(templates.ResolveTemplateVariable(u"<DateStr>"_s).isEmpty());
}

// The date box holds a Gregorian date while the window shows them: in words it was read as a solar
// one, the 23rd of the ninth solar month for 2024/09/23. It is written as the box shows it, as
// today's date is under Gregorian dates.
TEST_F(TemplateVariablesTest, TheInvoicesDateInWordsIsNeverAGregorianDateReadAsSolar)
{
    // Under Gregorian dates both spellings of the name return the box's text unchanged instead of
    // converting it to words.
    names.values[u"@txtdate"_s] = u"2024/09/23"_s;
    window.gregorian = true;
    EXPECT_EQ(templates.ResolveTemplateVariable(u"<DateStr>"_s), u"2024/09/23"_s);
    EXPECT_EQ(templates.ResolveTemplateVariable(u"<"_s + T::FA_DATESTR + u">"_s), u"2024/09/23"_s);
    names.values[u"@txtdate"_s] = u"1403/09/23"_s;
    window.gregorian = false;
    // In solar mode the text must equal DateToWords of the box, and the check that follows expects
    // a given month name within it.
    EXPECT_EQ(templates.ResolveTemplateVariable(u"<DateStr>"_s), Durvan::DateToWords(u"1403/09/23"_s));
    EXPECT_TRUE(templates.ResolveTemplateVariable(u"<DateStr>"_s).contains(u"آذر"_s));
}

TEST_F(TemplateVariablesTest, ListDefinitionsResolveEachItem)
{
    struct Case
    {
        QString text;
        QString value;
    };
    // A leading "#" or "^" is kept and each comma-separated item is resolved and trimmed. An empty
    // item after the marker is dropped, so "#,<Space>,a" gives the same as "#<Space>,a". A name
    // that is itself a list, such as <Vahed> or <Months>, comes back whole.
    const std::vector<Case> cases = {
        {u"#<Space>,a"_s, u"# ,a"_s},
        {u"#,<Space>,a"_s, u"# ,a"_s},
        {u"^x"_s, u"^x"_s},
        {u"ab"_s, u"ab"_s},
        {u"<Vahed>"_s, u"#kg,m"_s},
        {u"<Months>"_s, T::MONTHS_LIST},
        {u"^ <Number> , b "_s, u"^1403-27,b"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(templates.ResolveListDefinition(c.text), c.value) << c.text.toStdString();
}

TEST_F(TemplateVariablesTest, FormattedValuesAndDynamicTexts)
{
    struct Case
    {
        QString text;
        QString value;
    };
    // The expected values are built with the same AutoFormatNumberText call at 2 decimals, so they
    // follow the formatter rather than fixed digits.
    const QString sum = grids.fields.GetValueByCaption(u"Sum"_s);
    // "Number." formats the value. The money kind adds the host's price unit after a space.
    // "Field." puts "caption : " before the value and combines with "Number.". A bare caption
    // gives the raw value and an unknown prefix gives an empty string.
    const std::vector<Case> cases = {
        {u"Number.Sum"_s, Durvan::AutoFormatNumberText(sum, 2)},
        {T::FA_KIND_MONEY + u".Sum"_s, Durvan::AutoFormatNumberText(sum, 2) + u" Rial"_s},
        {u"Field.Sum"_s, u"Sum : "_s + sum},
        {u"Field.Number.Sum"_s, u"Sum : "_s + Durvan::AutoFormatNumberText(sum, 2)},
        {u"Sum"_s, sum},
        {u"Other.Sum"_s, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(templates.FormatValueByKind(c.text), c.value) << c.text.toStdString();

    // Each prefix picks a source. Seller and customer go to ValueByCaption with their own control
    // prefix, with the echoed spaces trimmed. Invoice reads the control values, tax asks
    // DocumentTaxValue and format goes through FormatValueByKind.
    const std::vector<Case> dynamic = {
        {T::DYNAMIC_SELLER + u"Name"_s, u"lblCom:Name"_s},
        {T::DYNAMIC_CUSTOMER + u"Tel"_s, u"lblCust:Tel"_s},
        {T::DYNAMIC_INVOICE + u"Number"_s, u"1403-27"_s},
        {T::DYNAMIC_TAX + u"Taxid"_s, u"A1B2"_s},
        {T::DYNAMIC_FORMAT + u"Number.Sum"_s, Durvan::AutoFormatNumberText(sum, 2)},
        {u"Sum"_s, sum},
        {u"Unknown"_s, QString()},
    };
    for (const Case &c : dynamic)
        EXPECT_EQ(templates.ResolveDynamicTextEqual(c.text), c.value) << c.text.toStdString();

    // Captions between "==" go through the same field lookup, and "**" becomes bold.
    EXPECT_EQ(templates.AdvTextToHTML(u"**==Sum==**"_s, false), u"<b>"_s + sum + u"</b>"_s);
}

TEST_F(TemplateVariablesTest, TextsThatGoRoundEndInsteadOfOverflowing)
{
    // 500 nested format prefixes and then 200 nested brackets must each end in an empty string
    // rather than recurse without bound.
    QString deep = u"Sum"_s;
    for (int i = 0; i < 500; ++i)
        deep = T::DYNAMIC_FORMAT + u"Number."_s + deep;
    EXPECT_EQ(templates.ResolveDynamicTextEqual(deep), QString());
    // "loop" has a value, so the empty result comes from the nesting and not from a missing name.
    names.values[u"loop"_s] = u"x"_s;
    QString nested = u"loop"_s;
    for (int i = 0; i < 200; ++i)
        nested = u"<"_s + nested + u">"_s;
    EXPECT_EQ(templates.ResolveTemplateVariable(nested), QString());
}
