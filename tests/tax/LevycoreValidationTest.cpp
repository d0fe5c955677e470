/*
 * Tests of invoice verification and calculation. goodInvoice builds a sale that passes every
 * check; each test changes a few fields and checks which findings Verify records: field name,
 * kind, message, line index and caption. fieldsOf reduces a log list to the field names of one
 * kind, in order, so a test can compare whole lists. The expected message texts are built from the
 * MSG_ constants of the included tables rather than typed again. The Calculate tests check derived
 * line amounts and header totals with worked numbers.
 */
#include <gtest/gtest.h>

#include "tax/LevycoreDto.h"
#include "tax/LevycoreValidation.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The findings' texts, as the program has them.
constexpr auto R = TLCFieldRequireType::rtReq;
// Short aliases of the require-type enumerators, available to the included tables.
constexpr auto O = TLCFieldRequireType::rtOpt;
constexpr auto S = TLCFieldRequireType::rtSeq;
constexpr auto I = TLCFieldRequireType::rtIgn;
#include "tax/LevycoreValidationTables.inc"

// A type 1, pattern 1 sale that passes every check.
TLCInvoiceDto goodInvoice()
{
    TLCInvoiceDto invoice;
    invoice.InitByDefaultValue();
    auto &h = invoice.header;
    // One minute before now, because a time still to come is an error (see
    // DatesSettlementAndBuyers).
    h.indatim = TLCUtils::UnixTimeInMilliseconds() - 60000;
    h.tins = u"14000000000"_s;
    h.tob = 2;
    h.tinb = u"10101010101"_s;
    h.tprdis = 1000;
    h.tadis = 1000;
    // The totals match the single line: prdis and adis 1000, 9 % of 1000 is vam 90, and tsstam and
    // tbill are 1000 + 90 = 1090.
    h.tbill = 1090;
    TLCInvoiceBodyDto &line = invoice.AddBody();
    line.InitByDefaultValue();
    line.sstid = u"1234567890123"_s;
    line.fee = 1000;
    line.prdis = 1000;
    line.adis = 1000;
    line.vra = 9;
    line.vam = 90;
    line.tsstam = 1090;
    return invoice;
}

// Order and duplicates are kept, so a field found twice appears twice (the two cap findings below
// rely on this).
QStringList fieldsOf(const TLCLogs &logs, TLCLogTypes kind)
{
    QStringList fields;
    for (const TLCLog &log : logs.Items())
    {
        if (log.LogType == kind)
            fields << log.FieldName;
    }
    return fields;
}

// A fresh log list on each call, so findings of an earlier run never count again; the empty prefix
// leaves messages bare.
TLCLogs verify(TLCInvoiceDto &invoice)
{
    TLCLogs logs;
    invoice.Verify(logs, QString());
    return logs;
}
} // namespace

TEST(TaxVerify, AGoodSaleHasNoFindings)
{
    TLCInvoiceDto invoice = goodInvoice();
    const TLCLogs logs = verify(invoice);
    // Each unexpected finding is reported with its field and message, so a change that breaks the
    // good sale names the field.
    for (const TLCLog &log : logs.Items())
        ADD_FAILURE() << log.FieldName.toStdString() << ": " << log.Msg.toStdString();
    EXPECT_FALSE(logs.HaveError());
}

TEST(TaxVerify, LinesAreRequiredUnlessCancelling)
{
    TLCInvoiceDto invoice = goodInvoice();
    invoice.body.clear();
    TLCLogs logs = verify(invoice);
    // With no lines the only finding is on "[body]", with the body caption instead of a field
    // caption.
    ASSERT_EQ(logs.Count(), 1);
    EXPECT_EQ(logs.Items().first().FieldName, u"[body]"_s);
    EXPECT_EQ(logs.Items().first().Caption, MSG_BODY_CAPTION);

    // A cancelling invoice: only irtaxid, ins and tins are looked at.
    invoice.header.ins = 3;
    invoice.header.tins.reset();
    invoice.header.tprdis.reset();
    logs = verify(invoice);
    EXPECT_EQ(fieldsOf(logs, TLCLogTypes::ltError), QStringList{u"tins"_s});
}

TEST(TaxVerify, RequiredFieldsAndLengths)
{
    TLCInvoiceDto invoice = goodInvoice();
    invoice.header.tins = u"123456789"_s;
    TLCLogs logs = verify(invoice);
    ASSERT_EQ(logs.Count(), 1);
    // Nine characters against a minimum of 10; a header field's finding has Index -1.
    EXPECT_EQ(logs.Items().first().Msg, MSG_MIN_LENGTH + u"10"_s + MSG_LENGTH_SUFFIX);
    EXPECT_EQ(logs.Items().first().Index, -1);

    invoice.header.tins = u"123456789012345"_s;
    logs = verify(invoice);
    ASSERT_EQ(logs.Count(), 1);
    // Fifteen characters against a maximum of 14.
    EXPECT_EQ(logs.Items().first().Msg, MSG_MAX_LENGTH + u"14"_s + MSG_LENGTH_SUFFIX);

    invoice = goodInvoice();
    invoice.header.tbill.reset();
    logs = verify(invoice);
    ASSERT_EQ(logs.Count(), 1);
    EXPECT_EQ(logs.Items().first().Msg, MSG_NO_VALUE);
    EXPECT_EQ(logs.Items().first().Caption, GetFieldAttribByName(u"tbill"_s).Caption);

    invoice = goodInvoice();
    invoice.AddBody(invoice.body.first()).sstid.reset();
    logs = verify(invoice);
    ASSERT_EQ(logs.Count(), 1);
    EXPECT_EQ(logs.Items().first().Msg, MSG_LINE_PREFIX + u"2 "_s + MSG_NO_VALUE);
    EXPECT_EQ(logs.Items().first().Index, 1);

    invoice = goodInvoice();
    invoice.body.first().consfee = 5;
    logs = verify(invoice);
    EXPECT_FALSE(logs.HaveError());
    // consfee on this sale gives only an info finding, never an error.
    EXPECT_EQ(fieldsOf(logs, TLCLogTypes::ltInfo), QStringList{u"consfee"_s});

    TLCLogs prefixed;
    invoice.header.tbill.reset();
    invoice.Verify(prefixed, u"row 7 : "_s);
    // The prefix passed to Verify starts each message.
    EXPECT_TRUE(prefixed.Items().last().Msg.startsWith(u"row 7 : "_s));
}

TEST(TaxVerify, InvoiceTypeRules)
{
    TLCInvoiceDto invoice = goodInvoice();
    invoice.header.inty = 2;
    invoice.header.inp = 2;
    invoice.header.tinb.reset();
    // For type 2, pattern 2 gives an inp error; patterns 1 and 3 give none.
    EXPECT_TRUE(fieldsOf(verify(invoice), TLCLogTypes::ltError).contains(u"inp"_s));
    for (int pattern : {1, 3})
    {
        invoice.header.inp = pattern;
        EXPECT_FALSE(fieldsOf(verify(invoice), TLCLogTypes::ltError).contains(u"inp"_s)) << pattern;
    }

    invoice = goodInvoice();
    invoice.header.inty = 3;
    const TLCLogs logs = verify(invoice);
    // For type 3, Verify itself clears inp, and the missing buyer number is an error.
    EXPECT_FALSE(invoice.header.inp.has_value());
    EXPECT_TRUE(fieldsOf(logs, TLCLogTypes::ltError).contains(u"tinb"_s));
    const auto missingSwitch = std::find_if(logs.Items().cbegin(), logs.Items().cend(),
                                            [](const TLCLog &l) { return l.FieldName == u"iinn"_s; });
    ASSERT_NE(missingSwitch, logs.Items().cend());
    // The iinn finding carries Index 0 and the switch-missing message.
    EXPECT_EQ(missingSwitch->Index, 0);
    EXPECT_EQ(missingSwitch->Msg, MSG_SWITCH_MISSING);

    invoice = goodInvoice();
    invoice.AddPayment();
    invoice.AddPayment().iinn = u"123"_s;
    const TLCLogs type1 = verify(invoice);
    // Of two payments only the second, whose iinn is "123", gives an error, and its Index is 1.
    ASSERT_EQ(fieldsOf(type1, TLCLogTypes::ltError), QStringList{u"iinn"_s});
    EXPECT_EQ(type1.Items().first().Index, 1);
}

TEST(TaxVerify, DatesSettlementAndBuyers)
{
    TLCInvoiceDto invoice = goodInvoice();
    // A minute ahead, so a slow run (a sanitizer's) still checks a time to come.
    invoice.header.indatim = TLCUtils::UnixTimeInMilliseconds() + 60 * 1000;
    // This finding's field name is spelled with a capital I.
    EXPECT_EQ(fieldsOf(verify(invoice), TLCLogTypes::ltError), QStringList{u"Indatim"_s});

    invoice = goodInvoice();
    invoice.header.setm = 3;
    invoice.header.cap = 1090;
    invoice.header.insp = 0;
    // setm 3 with cap equal to the bill and insp 0 gives one cap error; a cap of 2000, above the
    // 1090 bill, gives two.
    EXPECT_EQ(fieldsOf(verify(invoice), TLCLogTypes::ltError), QStringList{u"cap"_s});
    invoice.header.cap = 2000;
    EXPECT_EQ(fieldsOf(verify(invoice), TLCLogTypes::ltError), (QStringList{u"cap"_s, u"cap"_s}));

    invoice = goodInvoice();
    invoice.header.tob = 1;
    invoice.header.tinb.reset();
    TLCLogs logs = verify(invoice);
    EXPECT_FALSE(logs.HaveError());
    // Buyer type 1 without tinb has no error, only info findings on bid and bpc; bid alone then
    // becomes an error with the together message.
    EXPECT_EQ(fieldsOf(logs, TLCLogTypes::ltInfo), (QStringList{u"bid"_s, u"bpc"_s}));
    invoice.header.bid = u"0012345678"_s;
    logs = verify(invoice);
    EXPECT_EQ(fieldsOf(logs, TLCLogTypes::ltError), QStringList{u"bid"_s});
    EXPECT_EQ(logs.Items().first().Msg, MSG_BID_AND_BPC_TOGETHER);

    invoice = goodInvoice();
    invoice.header.tob = 4;
    invoice.header.bid = u"123"_s;
    invoice.header.bpc = u"1234567890"_s;
    // Buyer type 4 with a three-digit bid is an error on bid, even with a ten-digit bpc.
    EXPECT_EQ(fieldsOf(verify(invoice), TLCLogTypes::ltError), QStringList{u"bid"_s});
}

TEST(TaxVerify, LogsAndLookups)
{
    TLCLogs logs;
    logs.Add(TLCLogTypes::ltInfo, u"tins"_s, std::nullopt, u"m"_s, -1);
    EXPECT_FALSE(logs.HaveError());
    // The caption lookup ignores case, so "TINS" gets the tins caption; an unknown field name
    // throws.
    EXPECT_EQ(logs.Items().first().Caption, GetFieldAttribByName(u"TINS"_s).Caption);
    EXPECT_THROW(logs.Add(TLCLogTypes::ltError, u"nosuch"_s, std::nullopt, u"m"_s, -1), TLCException);
    // The index lookup is case-sensitive: "am" is at 2, "AM" gives the default passed in, -1.
    EXPECT_EQ(GetAttribIndexByName(u"am"_s, BodyFieldAttribs(), -1), 2);
    EXPECT_EQ(GetAttribIndexByName(u"AM"_s, BodyFieldAttribs(), -1), -1);
    EXPECT_EQ(HeaderFieldAttribs().size(), 37);
    EXPECT_EQ(BodyFieldAttribs().size(), 30);
    EXPECT_EQ(PaymentFieldAttribs().size(), 9);
    const TLCFieldAttrib &ft = GetFieldAttribByName(u"ft"_s);
    // ft's requirement depends on both arguments: required for (1,6) and (2,2), ignored for (1,1).
    EXPECT_EQ(ft.GetRequireType(1, 6), TLCFieldRequireType::rtReq);
    EXPECT_EQ(ft.GetRequireType(1, 1), TLCFieldRequireType::rtIgn);
    EXPECT_EQ(ft.GetRequireType(2, 2), TLCFieldRequireType::rtReq);
}

TEST(TaxCalculate, DerivesRatesAmountsAndTotals)
{
    TLCInvoiceDto invoice;
    invoice.header.inp = 1;
    TLCInvoiceBodyDto &line = invoice.AddBody();
    line.vra = 9;
    line.adis = 1000005;
    invoice.Calculate(false);
    // 9 % of 1000005 is 90000.45, which is stored as 90000.
    EXPECT_EQ(invoice.body.first().vam, 90000.0);

    TLCInvoiceBodyDto &derived = invoice.body.first();
    derived.vra = 0;
    derived.vam = 90000;
    invoice.Calculate(false);
    // The other way round: 90000 / 1000005 × 100 is 8.99995, which becomes 9.
    EXPECT_EQ(invoice.body.first().vra, 9.0) << "a derived rate is rounded, 8.99995 is 9";

    TLCInvoiceDto gold;
    gold.header.inp = 3;
    TLCInvoiceBodyDto &g = gold.AddBody();
    g.prdis = 1000000;
    g.tcpbs = 200000;
    g.vra = 10;
    gold.Calculate(false);
    // For pattern 3, prdis 1,000,000 with tcpbs 200,000 at a rate of 10 gives vam 118,000.
    EXPECT_EQ(gold.body.first().vam, 118000.0);
}

TEST(TaxCalculate, ZeroDivisorLeavesTheLineAlone)
{
    TLCInvoiceDto invoice;
    invoice.header.inp = 6;
    TLCInvoiceBodyDto &line = invoice.AddBody();
    line.vam = 500;
    line.vra = 0;
    invoice.Calculate(false);
    // No adis to divide by, so the rate stays 0 instead of being derived from vam 500.
    EXPECT_EQ(invoice.body.first().vra, 0.0);
    invoice.header.inp.reset();
    invoice.body.first().fee.reset();
    // With no pattern and no fee the line is still left alone.
    invoice.Calculate(false); // adis missing
    EXPECT_EQ(invoice.body.first().vra, 0.0);
}

TEST(TaxCalculate, HeaderTotals)
{
    TLCInvoiceDto invoice;
    invoice.header.inp = 7;
    invoice.header.setm = 1;
    invoice.header.cap = 5;
    invoice.header.insp = 5;
    for (int i = 0; i < 2; ++i)
    {
        TLCInvoiceBodyDto &line = invoice.AddBody();
        line.prdis = 100.7;
        line.dis = 10;
        line.adis = 90.7;
        line.vam = 9.5;
        line.odam = 1;
        line.olam = 2;
        line.tsstam = 1000;
    }
    invoice.Calculate(false);
    // setm 1 clears both cap and insp.
    EXPECT_FALSE(invoice.header.cap.has_value());
    EXPECT_FALSE(invoice.header.insp.has_value());
    // The header sums of the two lines, stored as whole numbers: prdis 100.7 + 100.7 = 201.4 gives
    // 201, and adis 90.7 × 2 = 181.4 gives 181.
    EXPECT_EQ(invoice.header.tprdis, 201.0);
    EXPECT_EQ(invoice.header.tdis, 20.0);
    EXPECT_EQ(invoice.header.tadis, 181.0);
    EXPECT_EQ(invoice.header.tvam, 19.0);
    // todam sums odam and olam: (1 + 2) × 2 = 6.
    EXPECT_EQ(invoice.header.todam, 6.0);
    EXPECT_EQ(invoice.header.tbill, 25.0) << "pattern 7: tvam plus the other taxes, not tsstam";

    invoice.header.inp = 1;
    invoice.Calculate(false);
    // For pattern 1, tbill is the sum of tsstam: 1000 × 2.
    EXPECT_EQ(invoice.header.tbill, 2000.0);
    invoice.header.inp = 6;
    invoice.header.todam = 77;
    invoice.Calculate(false);
    // For pattern 6, Calculate keeps a todam set by hand.
    EXPECT_EQ(invoice.header.todam, 77.0);
}
