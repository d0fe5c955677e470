/*
 * Tests of CalculateTaxInvoice. It takes an invoice as grid text, rows of strings indexed by
 * field, and returns recalculated rows, totals rows and header fields as formatted text. The cases
 * trace line arithmetic per invoice pattern, amounts beyond the range an invoice holds, totals and
 * header fields by pattern, type and settlement, and a run with automatic calculation turned off.
 * The last test checks TaxAmountText, which formats fixed-point amounts held in ten-thousandths.
 */
#include <gtest/gtest.h>

#include "tax/TaxAutoCalc.h"

using namespace Qt::Literals::StringLiterals;
namespace F = TaxBodyField;

namespace
{
QStringList line(std::initializer_list<std::pair<int, QString>> cells)
{
    // A row of F::Count empty cells; only the fields listed get text.
    QStringList row(F::Count);
    for (const auto &[field, text] : cells)
        row[field] = text;
    return row;
}

QString header(const TaxCalcResult &result, const QString &field)
{
    for (const auto &[name, text] : result.header)
        if (name == field)
            return text;
    // The sentinel tells a header field that was never produced apart from one produced empty.
    return u"<none>"_s;
}

struct RowCase
{
    const char *what;
    int pattern;
    QStringList row;
    // prdis, adis, vam, tsstam, tcpbs
    QStringList expected;
};

TEST(TaxAutoCalc, RowsByPattern)
{
    // Worked cases: 3 × 1,000 = 3,000, 9 % = 270, 3,270 in all; 9 % of 1,111 is 99.99, shown as
    // 99; 2 × 500.5 = 1,001, less 1 gives 1,000, 10 % = 100, plus 5 and 2.5 = 1,107.5, shown as
    // 1,107.
    const QList<RowCase> cases{
        {"sale: 3 × 1,000 at 9 %",
         1,
         line({{F::am, u"3"_s}, {F::fee, u"1000"_s}, {F::vra, u"9"_s}}),
         {u"3,000"_s, u"3,000"_s, u"270"_s, u"3,270"_s, QString()}},
        {"a tax of 99.99 is truncated",
         1,
         line({{F::am, u"1"_s}, {F::fee, u"1,111"_s}, {F::vra, u"9"_s}}),
         {u"1,111"_s, u"1,111"_s, u"99"_s, u"1,210"_s, QString()}},
        {"discount, other taxes and legal funds",
         1,
         line({{F::am, u"2"_s},
               {F::fee, u"500.5"_s},
               {F::dis, u"1"_s},
               {F::vra, u"10"_s},
               {F::odam, u"5"_s},
               {F::olam, u"2.5"_s}}),
         {u"1,001"_s, u"1,000"_s, u"100"_s, u"1,107"_s, QString()}},
        {"gold: wages, profit and commission",
         3,
         line({{F::am, u"1"_s},
               {F::fee, u"10,000"_s},
               {F::vra, u"0"_s},
               {F::consfee, u"1,000"_s},
               {F::spro, u"500"_s},
               {F::bros, u"0"_s}}),
         {u"10,000"_s, u"11,500"_s, u"135"_s, u"11,635"_s, u"1,500"_s}},
        {"gold wages are truncated",
         3,
         line({{F::am, u"1"_s}, {F::fee, u"100"_s}, {F::vra, u"9"_s}, {F::consfee, u"10.75"_s}}),
         {u"100"_s, u"110"_s, u"9"_s, u"119"_s, u"10"_s}},
        {"air ticket: tax on the fare",
         6,
         line({{F::am, u"1"_s}, {F::fee, u"2,000"_s}, {F::vra, u"9"_s}}),
         {u"2,000"_s, u"2,000"_s, u"180"_s, u"2,180"_s, QString()}},
        {"export: rial value plus taxes",
         7,
         line({{F::am, u"2"_s}, {F::fee, u"100"_s}, {F::ssrv, u"5,000"_s}, {F::vra, u"0"_s}, {F::olam, u"7"_s}}),
         {u"200"_s, u"200"_s, u"0"_s, u"5,007"_s, QString()}},
        {"a discount above the price truncates towards zero",
         1,
         line({{F::am, u"1"_s}, {F::fee, u"1000"_s}, {F::dis, u"2,111"_s}, {F::vra, u"9"_s}}),
         {u"1,000"_s, u"-1,111"_s, u"-99"_s, u"-1,210"_s, QString()}},
        {"fractions shown with two decimals",
         1,
         line({{F::am, u"0.333"_s}, {F::fee, u"10"_s}}),
         {u"3.33"_s, u"3.33"_s, u"0"_s, u"3"_s, QString()}},
        {"amount 1,000 × fee 5·10^10 exact",
         1,
         line({{F::am, u"1000"_s}, {F::fee, u"50000000000"_s}, {F::vra, u"9"_s}}),
         {u"50,000,000,000,000"_s, u"50,000,000,000,000"_s, u"4,500,000,000,000"_s, u"54,500,000,000,000"_s,
          QString()}},
        {"non-numeric text counts as 0",
         1,
         line({{F::am, u"two"_s}, {F::fee, u"100"_s}}),
         {u"0"_s, u"0"_s, u"0"_s, u"0"_s, QString()}},
    };
    // Each case is one line of a type 1 invoice; dis and vra are filled in even where nothing was
    // typed.
    for (const RowCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        TaxCalcInput input;
        input.inty = 1;
        input.inp = c.pattern;
        input.body = {c.row};
        const TaxCalcResult result = CalculateTaxInvoice(input);
        ASSERT_TRUE(result.ran);
        const QStringList &row = result.body.at(0);
        EXPECT_EQ((QStringList{row[F::prdis], row[F::adis], row[F::vam], row[F::tsstam], row[F::tcpbs]}), c.expected);
        EXPECT_FALSE(row[F::dis].isEmpty());
        EXPECT_FALSE(row[F::vra].isEmpty());
    }
}

// An amount beyond what an invoice holds is never held at the limit: its cell, and every sum it
// goes into, show the out-of-range text as the invoice's own grid does.
TEST(TaxAutoCalc, AmountsBeyondWhatAnInvoiceHoldsAreShownOutOfRange)
{
    const QString beyond = u"خارج از محدوده"_s;
    struct Case
    {
        const char *what;
        QStringList row;
        QStringList expected; // prdis, adis, vam, tsstam
        bool totalBeyond;     // with the other line of 3,270
    };
    // The limit is 922,337,203,685,477, the largest qint64 in ten-thousandths; 2.33·10^15 is past
    // it.
    const QList<Case> cases{
        {"2,330,000,000,000 × 1,000",
         line({{F::am, u"2330000000000"_s}, {F::fee, u"1000"_s}, {F::vra, u"9"_s}}),
         {beyond, beyond, beyond, beyond},
         true},
        {"the largest amount itself fits, not its sum with another line",
         line({{F::am, u"1"_s}, {F::fee, u"922337203685477"_s}, {F::vra, u"0"_s}}),
         {u"922,337,203,685,477"_s, u"922,337,203,685,477"_s, u"0"_s, u"922,337,203,685,477"_s},
         true},
        {"a sum just within",
         line({{F::am, u"1"_s}, {F::fee, u"922337203682207"_s}, {F::vra, u"0"_s}}),
         {u"922,337,203,682,207"_s, u"922,337,203,682,207"_s, u"0"_s, u"922,337,203,682,207"_s},
         false},
        {"its tax goes beyond",
         line({{F::am, u"1"_s}, {F::fee, u"922337203685477"_s}, {F::vra, u"9"_s}}),
         {u"922,337,203,685,477"_s, u"922,337,203,685,477"_s, u"83,010,348,331,692"_s, beyond},
         true},
        // A fee typed beyond reads as no number, as the invoice's grid reads it: the line counts
        // nothing for it, and the validation finds the fee beyond what an invoice holds.
        {"a typed fee beyond",
         line({{F::am, u"1"_s}, {F::fee, u"1000000000000000"_s}}),
         {u"0"_s, u"0"_s, u"0"_s, u"0"_s},
         false},
        {"a discount out of range",
         line({{F::am, u"1"_s}, {F::fee, u"10"_s}, {F::dis, beyond}}),
         {u"10"_s, beyond, beyond, beyond},
         true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TaxCalcInput input;
        input.inty = 1;
        input.inp = 1;
        // The first line, 3 × 1,000 at 9 %, gives 3,270 in every case and must keep it.
        input.body = {line({{F::am, u"3"_s}, {F::fee, u"1000"_s}, {F::vra, u"9"_s}}), c.row};
        const TaxCalcResult result = CalculateTaxInvoice(input);
        const QStringList &row = result.body.at(1);
        EXPECT_EQ((QStringList{row[F::prdis], row[F::adis], row[F::vam], row[F::tsstam]}), c.expected);
        // The line within range keeps its figures; a sum beyond is never a figure.
        EXPECT_EQ(result.body.at(0)[F::tsstam], u"3,270"_s);
        EXPECT_EQ(result.bodyTotals[F::tsstam] == beyond, c.totalBeyond) << result.bodyTotals[F::tsstam].toStdString();
        EXPECT_EQ(header(result, u"tbill"_s) == beyond, c.totalBeyond);
    }
}

TEST(TaxAutoCalc, TotalsRowAndHeader)
{
    TaxCalcInput input;
    input.inty = 1;
    input.inp = 1;
    input.body = {line({{F::am, u"3"_s}, {F::fee, u"1000"_s}, {F::vra, u"9"_s}}),
                  line({{F::am, u"1"_s}, {F::fee, u"1111"_s}, {F::vra, u"9"_s}, {F::odam, u"10"_s}})};
    input.payments = {QStringList(TaxPaymentField::Count), QStringList(TaxPaymentField::Count)};
    input.payments[0][TaxPaymentField::pv] = u"500"_s;
    input.payments[1][TaxPaymentField::pv] = u"700"_s;
    const TaxCalcResult result = CalculateTaxInvoice(input);
    // A blank discount becomes "0".
    EXPECT_EQ(result.body.at(0)[F::dis], u"0"_s);
    EXPECT_EQ(result.bodyTotals[F::am], u"4"_s);
    EXPECT_EQ(result.bodyTotals[F::prdis], u"4,111"_s);
    // 270 + 99 = 369; tsstam is 3,270 + (1,111 + 99 + 10) = 4,490; prices per unit are not summed.
    EXPECT_EQ(result.bodyTotals[F::vam], u"369"_s);
    EXPECT_EQ(result.bodyTotals[F::tsstam], u"4,490"_s);
    EXPECT_EQ(result.bodyTotals[F::fee], QString());
    // Payments are summed too: 500 + 700 = 1,200.
    EXPECT_EQ(result.paymentTotals[TaxPaymentField::pv], u"1,200"_s);
    EXPECT_EQ(header(result, u"tprdis"_s), u"4,111"_s);
    EXPECT_EQ(header(result, u"tdis"_s), u"0"_s);
    EXPECT_EQ(header(result, u"tadis"_s), u"4,111"_s);
    EXPECT_EQ(header(result, u"tvam"_s), u"369"_s);
    EXPECT_EQ(header(result, u"todam"_s), u"10"_s);
    EXPECT_EQ(header(result, u"tbill"_s), u"4,490"_s);
    // Without setm no cap is produced.
    EXPECT_EQ(header(result, u"cap"_s), u"<none>"_s);
}

TEST(TaxAutoCalc, HeaderByPatternTypeAndSettlement)
{
    TaxCalcInput air;
    air.inty = 1;
    air.inp = 6;
    air.body = {line({{F::am, u"1"_s}, {F::fee, u"2000"_s}, {F::vra, u"9"_s}, {F::odam, u"50"_s}})};
    TaxCalcResult result = CalculateTaxInvoice(air);
    // Pattern 6 has no tprdis; todam is 0 although odam is 50, and tbill 2,180 is 2,000 + 180
    // without it.
    EXPECT_EQ(header(result, u"tprdis"_s), u"<none>"_s);
    EXPECT_EQ(header(result, u"todam"_s), u"0"_s);
    EXPECT_EQ(header(result, u"tbill"_s), u"2,180"_s);

    TaxCalcInput exportSale;
    exportSale.inty = 1;
    exportSale.inp = 7;
    exportSale.body = {line({{F::ssrv, u"5000"_s}, {F::vra, u"0"_s}, {F::odam, u"3"_s}, {F::olam, u"4"_s}})};
    result = CalculateTaxInvoice(exportSale);
    // Export: ssrv 5,000 + odam 3 + olam 4 = 5,007, and no tadis.
    EXPECT_EQ(header(result, u"tbill"_s), u"5,007"_s);
    EXPECT_EQ(header(result, u"tadis"_s), u"<none>"_s);

    TaxCalcInput cashAndCredit;
    cashAndCredit.inty = 2;
    cashAndCredit.inp = 1;
    cashAndCredit.setm = 3;
    cashAndCredit.creditEntry = u"1,000"_s;
    cashAndCredit.body = {line({{F::am, u"3"_s}, {F::fee, u"1000"_s}, {F::vra, u"9"_s}, {F::odam, u"30"_s}})};
    result = CalculateTaxInvoice(cashAndCredit);
    // 3,000 + 270 VAT + 30 other taxes = 3,300.
    EXPECT_EQ(header(result, u"tbill"_s), u"3,300"_s);
    // 3,300 - 30 other taxes - 270 VAT - 1,000 on credit
    EXPECT_EQ(header(result, u"cap"_s), u"2,000"_s);
    // insp takes the typed credit entry.
    EXPECT_EQ(header(result, u"insp"_s), u"1,000"_s);

    TaxCalcInput third = cashAndCredit;
    third.inty = 3;
    result = CalculateTaxInvoice(third);
    EXPECT_TRUE(result.ran);
    // Type 3 runs the line arithmetic but produces no header fields.
    EXPECT_TRUE(result.header.isEmpty());
}

TEST(TaxAutoCalc, WithoutPatternOrAutomaticCalculation)
{
    TaxCalcInput input;
    input.inty = 3;
    input.inp = 0;
    input.body = {line({{F::am, u"3"_s}, {F::fee, u"1000"_s}})};
    TaxCalcResult result = CalculateTaxInvoice(input);
    // Type 3 without a pattern does not run: the body comes back as typed and there are no totals.
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.body, input.body);
    EXPECT_TRUE(result.bodyTotals.isEmpty());

    input.inty = 1;
    input.inp = 1;
    input.autoCalcs = false;
    input.body = {line({{F::am, u"3"_s}, {F::fee, u"1000"_s}, {F::prdis, u"7"_s}, {F::tsstam, u"12"_s}})};
    // With automatic calculation off, typed cells stay as they are, the totals sum what was typed,
    // and no header is produced.
    result = CalculateTaxInvoice(input);
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(result.body, input.body); // typed values stay
    EXPECT_EQ(result.bodyTotals[F::prdis], u"7"_s);
    EXPECT_EQ(result.bodyTotals[F::tsstam], u"12"_s);
    EXPECT_TRUE(result.header.isEmpty());
}

TEST(TaxAutoCalc, AmountText)
{
    // Raw values are in ten-thousandths: 12,345 is 1.2345, shown as 1.23; 12,350 rounds its half
    // away from zero to 1.24 and −1.24; 15,000 drops its trailing zero; −49 shows as 0 with no
    // sign; the largest qint64 shows as .58.
    const QList<std::pair<qint64, QString>> cases{
        {0, u"0"_s},        {10000, u"1"_s},        {12345, u"1.23"_s},
        {12350, u"1.24"_s}, {-12350, u"-1.24"_s},   {15000, u"1.5"_s},
        {-49, u"0"_s},      {30000000, u"3,000"_s}, {std::numeric_limits<qint64>::max(), u"922,337,203,685,477.58"_s},
    };
    for (const auto &[raw, text] : cases)
        EXPECT_EQ(TaxAmountText(raw), text) << raw;
}
} // namespace
