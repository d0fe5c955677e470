/*
 * Checks the tax editor's rule functions: the fixed pick lists, which fields a choice of type,
 * pattern, subject and settlement shows or clears, and the validation cycle that turns editor text
 * into an invoice plus logged findings. Each validation test starts from saleValues(), one valid
 * sale with one line. It changes one thing, runs RunTaxValidationCycle or RunTaxValidationSettled,
 * and looks for an error finding by field, message and row index through hasLog. The visibility
 * test reuses one TaxEditorVisibility across calls, so each step depends on the state the previous
 * call left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "support/TypedNumbers.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxEditorRules.h"

using namespace Qt::Literals::StringLiterals;
namespace F = TaxBodyField;

namespace
{
TEST(TaxEditorRules, ListItems)
{
    // The item counts are fixed per key; "sstt" has no list, so a key without one yields an empty
    // list rather than failing.
    EXPECT_EQ(TaxEditorListItems(u"inty"_s).size(), 3);
    EXPECT_EQ(TaxEditorListItems(u"inp"_s).size(), 7);
    // QStringList::value returns an empty string past the end, so a list shorter than three items
    // fails the comparison instead of crashing.
    EXPECT_EQ(TaxEditorListItems(u"setm"_s).value(2), u"نقد/نسیه"_s);
    EXPECT_TRUE(TaxEditorListItems(u"sstt"_s).isEmpty());
}

TEST(TaxEditorRules, VisibilityFollowsTypePatternSubjectAndSettlement)
{
    TaxEditorVisibility state = TaxEditorVisibility::initial();
    TaxEditorChoice sale; // type 1, sale, main subject, cash
    // The third argument says the type or pattern changed, so every rule group runs; the returned
    // list names the fields the call hid and whose values must be cleared.
    QStringList cleared = ApplyTaxVisibilityRules(state, sale, true);
    EXPECT_FALSE(state.isShown(u"cdcn"_s));
    EXPECT_TRUE(cleared.contains(u"cdcn"_s));
    EXPECT_FALSE(state.isShown(u"irtaxid"_s));
    EXPECT_FALSE(state.isShown(u"cap"_s));
    EXPECT_TRUE(cleared.contains(u"insp"_s));
    EXPECT_FALSE(state.creditEntryShown);
    EXPECT_FALSE(state.newNumberShown);
    EXPECT_FALSE(state.isShown(u"indati2m"_s));
    // The inquiry flag is expected to follow the visibility of tinb, whatever that is for this
    // choice.
    EXPECT_EQ(state.inquiryShown, state.isShown(u"tinb"_s));

    TaxEditorChoice exportSale = sale;
    exportSale.inp = 6;
    // Pattern 6, named exportSale here, shows cdcn and cdcd again, and since they are now shown
    // they no longer appear among the cleared fields.
    cleared = ApplyTaxVisibilityRules(state, exportSale, true);
    EXPECT_TRUE(state.isShown(u"cdcn"_s));
    EXPECT_TRUE(state.isShown(u"cdcd"_s));
    EXPECT_FALSE(cleared.contains(u"cdcn"_s));

    // Without a type or pattern change the type and pattern rules do not run again.
    TaxEditorChoice cashAndCredit = exportSale;
    cashAndCredit.setm = 2;
    cashAndCredit.ins = 2;
    // The subject and settlement rules still run: settlement 2 and subject 2 show cap, insp,
    // irtaxid, the credit entry and the new number.
    cleared = ApplyTaxVisibilityRules(state, cashAndCredit, false);
    EXPECT_TRUE(state.isShown(u"cdcn"_s));
    EXPECT_TRUE(state.isShown(u"cap"_s));
    EXPECT_TRUE(state.isShown(u"insp"_s));
    EXPECT_TRUE(state.creditEntryShown);
    EXPECT_TRUE(state.isShown(u"irtaxid"_s));
    EXPECT_TRUE(state.newNumberShown);
    // With automatic calculation off, the credit entry is hidden even though settlement 2 would
    // show it.
    cashAndCredit.autoCalcs = false;
    ApplyTaxVisibilityRules(state, cashAndCredit, false);
    EXPECT_FALSE(state.creditEntryShown);

    TaxEditorChoice third = sale;
    third.inty = 2;
    // Type 2 with the change flag set hides the pattern field itself and lists it as cleared.
    cleared = ApplyTaxVisibilityRules(state, third, true);
    EXPECT_FALSE(state.isShown(u"inp"_s));
    EXPECT_TRUE(cleared.contains(u"inp"_s));
}

// Baseline valid sale: type, pattern, subject and settlement all 1, seller and buyer ids, and one
// line of 3 units at 1000 with rate 9. Worked through, 3 × 1000 = 3000, 9% of it is 270, and the
// total is 3270, as the settled-cycle test expects.
TaxEditorValues saleValues()
{
    TaxEditorValues values;
    values.header = {
        {u"inty"_s, u"1"_s},           {u"inp"_s, u"1"_s}, {u"ins"_s, u"1"_s},           {u"setm"_s, u"1"_s},
        {u"tins"_s, u"14000000000"_s}, {u"tob"_s, u"2"_s}, {u"tinb"_s, u"10101010101"_s}};
    values.number = u"100"_s;
    values.issueDate = u"1402/10/26"_s;
    values.issueHour = 10;
    values.issueMinute = 0;
    values.clientId = u"A11216"_s;
    // The row is sized to F::Count so every field index can be assigned; cells left unset stay
    // empty strings.
    QStringList row(F::Count);
    row[F::sstid] = u"1234567890123"_s;
    row[F::am] = u"3"_s;
    row[F::mu] = u"عدد"_s;
    row[F::fee] = u"1000"_s;
    row[F::vra] = u"9"_s;
    values.body = {row};
    return values;
}

// Only error-type logs count; index -1, the default, is for header findings, and a row index is
// for line or payment findings.
bool hasLog(const TLCLogs &logs, const QString &field, const QString &message, int index = -1)
{
    for (const TLCLog &log : logs.Items())
        if (log.FieldName == field && log.Msg == message && log.Index == index && log.LogType == TLCLogTypes::ltError)
            return true;
    return false;
}

TEST(TaxEditorRules, CycleFindsNumberDateReferenceAndUnit)
{
    // Table of single changes to the baseline, each with the one finding it must produce.
    struct Case
    {
        const char *what;
        std::function<void(TaxEditorValues &)> change;
        QString field;
        QString message;
        int index;
    };
    // Both 0 and 2^40 (1099511627776) must give the same range message.
    const QList<Case> cases{
        {"no number", [](TaxEditorValues &v) { v.number = u"  "_s; }, u"NO"_s, u"مقداری وارد نشده است."_s, -1},
        {"number 0", [](TaxEditorValues &v) { v.number = u"0"_s; }, u"NO"_s, u"رنج شماره وارد شده مجاز نیست"_s, -1},
        {"number 2^40", [](TaxEditorValues &v) { v.number = u"1099511627776"_s; }, u"NO"_s,
         u"رنج شماره وارد شده مجاز نیست"_s, -1},
        {"no solar date", [](TaxEditorValues &v) { v.issueDate = u"1402/13/40"_s; }, u"indatim"_s,
         u"تاریخ وارد شده یک تاریخ شمسی معتبر نیست."_s, -1},
        {"correction without reference", [](TaxEditorValues &v) { v.header[u"ins"_s] = u"2"_s; }, u"irtaxid"_s,
         u"در این موضوع صورتحساب الزامی است"_s, -1},
        {"unknown unit", [](TaxEditorValues &v) { v.body[0][F::mu] = u"فنجان"_s; }, u"mu"_s,
         u"مقدار وارد شده جزو موارد معتبر سامانه نیست"_s, 0},
        {"unknown payment method",
         [](TaxEditorValues &v) {
             // The payment row is sized to TaxPaymentField::Count so pmt and pv can be set by
             // index.
             v.payments = {QStringList(TaxPaymentField::Count)};
             v.payments[0][TaxPaymentField::pmt] = u"سکه"_s;
         },
         u"pmt"_s, u"مقدار وارد شده جزو موارد معتبر سامانه نیست"_s, 0},
        // The line's amount is beyond what an invoice holds: its row says so and nothing is sent,
        // whether the calculation or the seller wrote it.
        {"a line beyond what an invoice holds",
         [](TaxEditorValues &v) {
             // Separators are accepted in typed text: 2,330,000,000,000 × 1000 gives a line amount
             // of 2.33e15, and the finding lands on prdis, the computed line field, not on am.
             v.body[0][F::am] = u"2,330,000,000,000"_s;
             v.body[0][F::fee] = u"1000"_s;
         },
         u"prdis"_s, u"برای کالا/خدمات 1 "_s + AmountOutOfRangeMessage(), 0},
        {"a typed fee beyond what an invoice holds",
         [](TaxEditorValues &v) { v.body[0][F::fee] = u"1000000000000000"_s; }, u"fee"_s,
         u"برای کالا/خدمات 1 "_s + AmountOutOfRangeMessage(), 0},
        {"a payment beyond what an invoice holds",
         [](TaxEditorValues &v) {
             v.payments = {QStringList(TaxPaymentField::Count)};
             v.payments[0][TaxPaymentField::pmt] = u"نقد"_s;
             v.payments[0][TaxPaymentField::pv] = u"9,300,000,000,000,000"_s;
         },
         u"pv"_s, u"برای کالا/خدمات 1 "_s + AmountOutOfRangeMessage(), 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TaxEditorValues values = saleValues();
        c.change(values);
        TaxCycleResult result;
        // Bad input must come back as log findings; an exception here fails the case at once.
        ASSERT_NO_THROW(result = RunTaxValidationCycle(values));
        EXPECT_TRUE(hasLog(result.logs, c.field, c.message, c.index));
        EXPECT_TRUE(result.logs.HaveError());
    }

    // An unknown unit still leaves one invoice line, and that line's unit carries the code the
    // test expects instead of being dropped.
    TaxEditorValues values = saleValues();
    values.body[0][F::mu] = u"فنجان"_s;
    const TaxCycleResult result = RunTaxValidationCycle(values);
    ASSERT_EQ(result.invoice.body.size(), 1);
    EXPECT_EQ(result.invoice.body.at(0).mu, u"1627"_s);
}

// A quantity typed "2x3" was read as 23: the line showed 11,500 for 500 apiece and the invoice
// sent 23. Every text a user may type for a number reads as the invoice's grid reads it, in the
// calculation, the totals and the invoice; a text that is no number is a finding of its cell,
// and nothing is sent in its place (never 122 for "(1+2)*2").
TEST(TaxEditorRules, EveryTypedQuantityReadsAsTheInvoicesGridReadsIt)
{
    // Each reading pairs a typed text with its optional value; an empty value means the text is
    // not a number.
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        TaxEditorValues values = saleValues();
        values.body[0][F::am] = typed;
        values.body[0][F::fee] = u"500"_s;
        // Rate 0 keeps tax out, so prdis is just quantity × 500.
        values.body[0][F::vra] = u"0"_s;
        const TaxCycleResult result = RunTaxValidationSettled(values);
        // Expected line amount rounded to two decimals, e.g. a reading of 6 gives 3000; a text
        // that is no number counts as 0.
        const double amount = value.value_or(0) * 500;
        EXPECT_DOUBLE_EQ(Durvan::StrToFloatLoose(values.body.at(0).at(F::prdis), -1), std::round(amount * 100) / 100);
        // The body total of am must agree with the reading to within 0.005.
        EXPECT_NEAR(Durvan::StrToFloatLoose(result.calc.bodyTotals.at(F::am), -1), value.value_or(0), 0.005);
        ASSERT_EQ(result.invoice.body.size(), 1);
        // The invoice's am is compared as an optional, so text that is no number must send no
        // quantity at all.
        EXPECT_EQ(result.invoice.body.at(0).am, value);
        // The not-a-number finding on am must appear exactly when the text has no reading.
        EXPECT_EQ(hasLog(result.logs, u"am"_s, u"برای کالا/خدمات 1 "_s + NotANumberMessage(typed), 0),
                  !value.has_value());
    }
}

TEST(TaxEditorRules, CancellationCarriesOnlyItsFields)
{
    TaxEditorValues values = saleValues();
    // Subject 3 keeps only ins, irtaxid, tins, inno and indatim in the header; type and buyer id
    // drop out, and the line and the payment given with pv 5 send nothing.
    values.header[u"ins"_s] = u"3"_s;
    values.header[u"irtaxid"_s] = u"A11216000001234567890A"_s;
    values.payments = {QStringList(TaxPaymentField::Count)};
    values.payments[0][TaxPaymentField::pv] = u"5"_s;
    const TaxCycleResult result = RunTaxValidationCycle(values);
    const TLCInvoiceHeaderDto &h = result.invoice.header;
    EXPECT_EQ(h.ins, 3);
    EXPECT_EQ(h.irtaxid, u"A11216000001234567890A"_s);
    EXPECT_EQ(h.tins, u"14000000000"_s);
    EXPECT_FALSE(h.inty.has_value());
    EXPECT_FALSE(h.tinb.has_value());
    EXPECT_TRUE(h.inno.has_value());
    EXPECT_TRUE(h.indatim.has_value());
    EXPECT_TRUE(result.invoice.body.isEmpty());
    EXPECT_TRUE(result.invoice.payments.isEmpty());
}

TEST(TaxEditorRules, SettledCycleCarriesTheTotalsItShows)
{
    TaxEditorValues values = saleValues();
    // One cycle: the totals are written for the editor but reach the invoice only next time.
    const TaxCycleResult once = RunTaxValidationCycle(values);
    EXPECT_FALSE(once.invoice.header.tbill.has_value());

    // The settled run repeats the cycle until the written totals stop changing, and it writes
    // formatted text back into values, e.g. "3,270".
    const TaxCycleResult settled = RunTaxValidationSettled(values);
    EXPECT_EQ(values.header.value(u"tbill"_s), u"3,270"_s);
    EXPECT_EQ(values.body.at(0)[F::tsstam], u"3,270"_s);
    ASSERT_TRUE(settled.invoice.header.tbill.has_value());
    EXPECT_DOUBLE_EQ(*settled.invoice.header.tbill, 3270);
    EXPECT_DOUBLE_EQ(settled.invoice.header.tvam.value_or(0), 270);
    ASSERT_EQ(settled.invoice.body.size(), 1);
    EXPECT_DOUBLE_EQ(settled.invoice.body.at(0).vam.value_or(0), 270);
    // Settled: a further cycle writes equal text and changes nothing.
    EXPECT_FALSE(ApplyTaxCalculation(values, RunTaxValidationCycle(values).calc));
    // The first log's text is streamed for diagnosis if an error does appear.
    EXPECT_FALSE(settled.logs.HaveError()) << settled.logs.Items().value(0).Msg.toStdString();
}
} // namespace
