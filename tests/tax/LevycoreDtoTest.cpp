/*
 * Checks how the invoice objects write and read their JSON, and how they fill members by name, by
 * number, from lists of texts and from a date. nullHeaderExcept builds a whole expected header
 * text in HEADER_KEYS order, so header tests compare complete strings instead of single members.
 * invoicesKeptByteForByte, packetKeptByteForByte and signingHeadersKeptByteForByte build fixed
 * objects whose AsJson and NormalDto texts must equal the texts in the fixture file. A change to
 * member order, number formatting or escaping in either writer therefore fails here. The last test
 * checks that JSON and the normalised text print each amount as the same plain decimal.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tax/LevycoreDto.h"
#include "tax/LevycoreNormal.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Header members in the order AsJson writes them. nullHeaderExcept depends on this order, so a
// header member added to or moved in the invoice type needs the same change here, or every
// whole-string comparison fails.
const QStringList HEADER_KEYS = {
    u"taxid"_s, u"indatim"_s, u"indati2m"_s, u"inty"_s, u"inno"_s,   u"irtaxid"_s, u"inp"_s,  u"ins"_s,
    u"tins"_s,  u"tob"_s,     u"bid"_s,      u"tinb"_s, u"sbc"_s,    u"bpc"_s,     u"bbc"_s,  u"ft"_s,
    u"bpn"_s,   u"scln"_s,    u"scc"_s,      u"crn"_s,  u"billid"_s, u"tprdis"_s,  u"tdis"_s, u"tadis"_s,
    u"tvam"_s,  u"todam"_s,   u"tbill"_s,    u"setm"_s, u"cap"_s,    u"insp"_s,    u"tvop"_s, u"tax17"_s,
    u"cdcn"_s,  u"cdcd"_s,    u"tonw"_s,     u"torv"_s, u"tocv"_s,
};

// Gives every key in HEADER_KEYS the value null unless values holds literal JSON text for it. That
// text is pasted as it is, so a string value must bring its own quotes. For example,
// {{"inty","1"}} gives {"taxid":null,"indatim":null,...,"inty":1,...,"tocv":null}.
QString nullHeaderExcept(const QMap<QString, QString> &values)
{
    QStringList members;
    for (const QString &key : HEADER_KEYS)
        members << u"\""_s + key + u"\":"_s + values.value(key, u"null"_s);
    // Joined with commas and no spaces, because the comparisons need the compact form that AsJson
    // writes.
    return u"{"_s + members.join(u',') + u"}"_s;
}

// Invoices whose texts are kept byte for byte: every kind of member, texts that need escapes and
// "#" in values, fractions, large and negative amounts, payments and an extension.
std::vector<std::pair<QString, TLCInvoiceDto>> invoicesKeptByteForByte()
{
    std::vector<std::pair<QString, TLCInvoiceDto>> invoices;

    TLCInvoiceDto oneLine;
    oneLine.InitByDefaultValue();
    oneLine.header.tins = u"14003778990"_s;
    // SetNO runs before SetDateAndTaxid because, as the SetDateAndTaxid test shows, taxid stays
    // empty while the invoice has no number.
    oneLine.SetNO(1001);
    oneLine.SetDateAndTaxid(u"A1B2C3"_s, u"1403/05/12"_s, 10, 30);
    oneLine.header.indatim = 1722582000000; // the clock's seconds left out
    TLCInvoiceBodyDto &line = oneLine.AddBody();
    line.sstid = u"2710000138624"_s;
    line.sstt = u"کالای آزمایشی #1 / نمونه"_s;
    line.am = 2;
    line.fee = 1500000;
    line.vra = 10;
    // Calculate runs before the texts are taken, so whatever it derives from am, fee and vra
    // becomes part of the kept text.
    oneLine.Calculate(true);
    invoices.emplace_back(u"one line"_s, oneLine);

    TLCInvoiceDto fiveLines;
    fiveLines.InitByDefaultValue();
    fiveLines.header.inty = 2;
    fiveLines.header.setm = 3;
    fiveLines.header.tinb = u"10101234567"_s;
    // 0xABCDE is nonzero and below 2^40, so SetNO accepts it and writes it as ten hex digits.
    fiveLines.SetNO(0xABCDE);
    fiveLines.SetDateAndTaxid(u"Z9Y8X7"_s, u"1402/12/29"_s, 23, 59);
    fiveLines.header.indatim = 1710880140000;
    const double amounts[] = {1.25, 3, 0.001, 12, 7.5};
    // Fractions, a tiny amount, a fee of 5e13 and near-integer values each test a different shape
    // of the number writer.
    const double fees[] = {1234567.89, 50000000000000, 250, 0.5, 99999999.99};
    for (int i = 0; i < 5; ++i)
    {
        TLCInvoiceBodyDto &item = fiveLines.AddBody();
        item.InitByDefaultValue();
        item.sstid = u"27100001386"_s + QString::number(20 + i);
        // Quotes, a backslash and "##" in the description must be escaped by the JSON writer and
        // doubled by the normaliser.
        item.sstt = u"خدمت \"ویژه\" \\ شماره "_s + QString::number(i) + u" ##"_s;
        item.am = amounts[i];
        item.fee = fees[i];
        // Only the third line has a discount, and it is negative. The other lines leave dis empty.
        item.dis = i == 2 ? std::optional<double>(-12.5) : std::nullopt;
        // Odd lines take rate 9 and even lines take 10, so the lines do not all share one rate.
        item.vra = i % 2 ? 9 : 10;
    }
    fiveLines.Calculate(true);
    TLCInvoicePaymentDto &card = fiveLines.AddPayment();
    card.iinn = u"123456789"_s;
    card.trn = u"T/42#"_s;
    card.pmt = 2;
    card.pdt = 1709150000000LL;
    // 5000000000 is above 2^31, so pv must be written as a full 64-bit integer.
    card.pv = 5000000000LL;
    fiveLines.AddPayment().pv = 0;
    fiveLines.extension = TLCInvoiceExtensionDto{};
    fiveLines.extension->key = u"note"_s;
    // Tab, newline, an accented letter, a character outside the basic plane and DEL together cover
    // escaping of control and non-ASCII characters.
    fiveLines.extension->Value = u"tab\there, line\nbreak, é, \U0001F600, \u007F"_s;
    invoices.emplace_back(u"five lines"_s, fiveLines);
    return invoices;
}

// An invoice packet with its random members put in by hand, and the headers it is signed with.
TLCPacket packetKeptByteForByte()
{
    return TLCPacket(u"8f14e45f-ceea-467f-a2a7-0123456789ab"_s, u"INVOICE.V01"_s, false,
                     QJsonValue(u"q+Vx/9Zk3P0/aB==/x+Y"_s), u"key-1"_s, u"S/ym+key=="_s,
                     u"30313233343536373839616263646566"_s, u"A1B2C3"_s, u"d/Sig+na=="_s);
}

// The Authorization value keeps its "Bearer " word, which the normaliser removes before adding the
// value to the signed text.
QHash<QString, QString> signingHeadersKeptByteForByte()
{
    return {{u"zrequestTraceId"_s, u"1700000000123"_s},
            {u"ztimestamp"_s, u"1700000000123"_s},
            {u"Authorization"_s, u"Bearer eyJ.token/x"_s}};
}
} // namespace

TEST(TaxInvoiceJson, NewInvoiceWritesEveryMemberInOrder)
{
    TLCInvoiceDto invoice;
    // A fresh invoice writes every member even when it is empty: null header members, empty body
    // and payments lists, and a null extension.
    EXPECT_EQ(invoice.AsJson(),
              u"{\"header\":"_s + nullHeaderExcept({}) + u",\"body\":[],\"payments\":[],\"extension\":null}"_s);
}

TEST(TaxInvoiceJson, DefaultsAndRoundTrip)
{
    TLCInvoiceDto invoice;
    invoice.InitByDefaultValue();
    // InitByDefaultValue sets only these nine header members. Every other header member stays
    // null.
    const QString expectedHeader = nullHeaderExcept({{u"inty"_s, u"1"_s},
                                                     {u"inp"_s, u"1"_s},
                                                     {u"ins"_s, u"1"_s},
                                                     {u"tob"_s, u"2"_s},
                                                     {u"setm"_s, u"1"_s},
                                                     {u"tdis"_s, u"0"_s},
                                                     {u"tvam"_s, u"0"_s},
                                                     {u"todam"_s, u"0"_s},
                                                     {u"cap"_s, u"0"_s}});
    // Only the start is compared, because the test pins just the header at this point.
    EXPECT_TRUE(invoice.AsJson().startsWith(u"{\"header\":"_s + expectedHeader)) << invoice.AsJson().toStdString();

    TLCInvoiceBodyDto &line = invoice.AddBody();
    line.InitByDefaultValue();
    line.sstt = u"میز \"چوبی\" / ۲"_s;
    line.fee = 1250.5;
    TLCInvoicePaymentDto &payment = invoice.AddPayment();
    payment.pv = 5000000000LL;
    invoice.extension = TLCInvoiceExtensionDto{};
    invoice.extension->key = u"k"_s;

    const QString json = invoice.AsJson();
    EXPECT_TRUE(json.contains(u"\\\"\\u0686\\u0648\\u0628\\u06CC\\\" \\/ \\u06F2"_s)) << json.toStdString();
    TLCInvoiceDto back;
    ASSERT_TRUE(back.FromJson(json));
    // Reading the text back and writing it again gives the same bytes, so FromJson restores every
    // member the writer produced.
    EXPECT_EQ(back.AsJson(), json);
    ASSERT_EQ(back.body.size(), 1);
    EXPECT_EQ(back.body.first().sstt, line.sstt);
    // mu was never set in this test, so 1627 comes from the line's InitByDefaultValue and survives
    // the round trip.
    EXPECT_EQ(back.body.first().mu, u"1627"_s);
    EXPECT_EQ(back.payments.first().pv, 5000000000LL);
    EXPECT_EQ(back.extension->key, u"k"_s);
}

TEST(TaxInvoice, SetNOWritesTenHexDigits)
{
    TLCInvoiceDto invoice;
    EXPECT_TRUE(invoice.SetNO(1));
    EXPECT_EQ(invoice.header.inno, u"0000000001"_s);
    // The accepted range is 1 to 2^40-1, written as upper-case hex padded to ten digits. Values
    // outside it are refused and inno keeps its previous value.
    EXPECT_TRUE(invoice.SetNO((quint64(1) << 40) - 1));
    EXPECT_EQ(invoice.header.inno, u"FFFFFFFFFF"_s);
    EXPECT_FALSE(invoice.SetNO(0));
    EXPECT_FALSE(invoice.SetNO(quint64(1) << 40));
    EXPECT_EQ(invoice.header.inno, u"FFFFFFFFFF"_s);
}

TEST(TaxInvoice, AccessByName)
{
    TLCInvoiceDto invoice;
    invoice.InitByDefaultValue();
    invoice.AddBody();
    // The name matches regardless of case, and the index picks the body line. Index 1 is past the
    // only line, so that call fails.
    EXPECT_TRUE(invoice.TrySetValue(u"AM"_s, u"12"_s, TLCInvoicePart::ipBody, 0));
    EXPECT_EQ(invoice.body.first().am, 12.0);
    EXPECT_FALSE(invoice.TrySetValue(u"AM"_s, u"12"_s, TLCInvoicePart::ipBody, 1));
    // An empty text clears the member instead of setting it to 0.
    EXPECT_TRUE(invoice.TrySetValue(u"ins"_s, QString(), TLCInvoicePart::ipHeader, -1));
    EXPECT_FALSE(invoice.header.ins.has_value());
    // Group separators are accepted when the text is read as a number.
    EXPECT_TRUE(invoice.TrySetValue(u"fee"_s, u"1,250.5"_s, TLCInvoicePart::ipBody, 0));
    EXPECT_EQ(invoice.body.first().fee, 1250.5);
    // As the invoice's grid reads a number: a calculation is its result; a text that is no
    // number leaves the member empty (its cell is a finding), never 0 or its digits run together.
    EXPECT_TRUE(invoice.TrySetValue(u"fee"_s, u"2x3"_s, TLCInvoicePart::ipBody, 0));
    EXPECT_EQ(invoice.body.first().fee, 6.0);
    EXPECT_TRUE(invoice.TrySetValue(u"fee"_s, u"abc"_s, TLCInvoicePart::ipBody, 0));
    EXPECT_FALSE(invoice.body.first().fee.has_value());
    // With ipAll, nw is not found, so the call returns false.
    EXPECT_FALSE(invoice.TrySetValue(u"nw"_s, u"1"_s, TLCInvoicePart::ipAll, 0));
    EXPECT_TRUE(invoice.TrySetValue(u"inty"_s, u"2.5"_s, TLCInvoicePart::ipHeader, -1));
    EXPECT_EQ(invoice.header.inty, 2); // halves to even
    invoice.AddPayment();
    EXPECT_TRUE(invoice.TrySetValue(u"pv"_s, u"-1,500.7"_s, TLCInvoicePart::ipPayment, 0));
    EXPECT_EQ(invoice.payments.first().pv, 15007); // only the digits count

    QVariant value;
    invoice.body.first().sstid = u"line"_s;
    invoice.header.tins = u"header"_s;
    EXPECT_TRUE(invoice.TryGetValue(u"tins"_s, value, TLCInvoicePart::ipAll, 0));
    EXPECT_EQ(value.toString(), u"header"_s);
    // A member that is empty still returns true and gives a null QVariant.
    EXPECT_TRUE(invoice.TryGetValue(u"irtaxid"_s, value, TLCInvoicePart::ipHeader, -1));
    EXPECT_TRUE(value.isNull());
}

TEST(TaxInvoice, AddBodyFromTexts)
{
    TLCInvoiceDto invoice;
    const QStringList texts = {u"skip"_s, u" 1234567890 "_s, u"کالا"_s, u"2"_s, u"1627"_s, u"1,000"_s, u"x"_s};
    // Reading starts at index 1, and the texts are mapped in turn to sstid, sstt, am, mu, fee,
    // cfee and tsstam. The first text is skipped and the sstid text has its spaces trimmed.
    const TLCInvoiceBodyDto &line = invoice.AddBody(texts, 1);
    EXPECT_EQ(line.sstid, u"1234567890"_s);
    EXPECT_EQ(line.sstt, u"کالا"_s);
    EXPECT_EQ(line.am, 2.0);
    EXPECT_EQ(line.mu, u"1627"_s);
    EXPECT_EQ(line.fee, 1000.0);
    EXPECT_FALSE(line.cfee.has_value());   // "x" is not a number
    EXPECT_FALSE(line.tsstam.has_value()); // beyond the list
}

TEST(TaxInvoice, SetDateAndTaxid)
{
    TLCInvoiceDto invoice;
    invoice.header.indati2m = 5;
    invoice.SetDateAndTaxid(u"ABC123"_s, u"1403/12/30"_s, 12, 0);
    // Without an invoice number, SetDateAndTaxid clears taxid and indati2m and sets only indatim.
    EXPECT_FALSE(invoice.header.taxid.has_value());
    EXPECT_FALSE(invoice.header.indati2m.has_value());
    ASSERT_TRUE(invoice.header.indatim.has_value());
    // This is the UTC instant the given date and 12:00 map to. indatim is checked within one
    // minute because its seconds come from the clock.
    const qint64 noon = QDateTime(QDate(2025, 3, 20), QTime(8, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    EXPECT_GE(*invoice.header.indatim, noon);
    EXPECT_LT(*invoice.header.indatim, noon + 60000);

    ASSERT_TRUE(invoice.SetNO(1));
    invoice.SetDateAndTaxid(u"ABC123"_s, u"1403/12/30"_s, 12, 0);
    // taxid is built from the client id, the whole days since the epoch and invoice number 1.
    EXPECT_EQ(invoice.header.taxid, TLCUtils::GetTaxId(u"ABC123"_s, noon / 86400000, 1));

    const auto before = invoice.header;
    // A date the method refuses throws TLCException and leaves indatim and taxid unchanged.
    EXPECT_THROW(invoice.SetDateAndTaxid(u"ABC123"_s, u"1404/12/30"_s, 12, 0), TLCException);
    EXPECT_EQ(invoice.header.indatim, before.indatim);
    EXPECT_EQ(invoice.header.taxid, before.taxid);
}

TEST(TaxAnswers, TextsOfTheAnswerObjects)
{
    auto economic = TQVBaseDto::ParseJson<TLCResul_Economic>(
        u"{\"nameTrade\":\"N\",\"taxpayerStatus\":\"enabled\",\"taxpayerType\":\"T\",\"other\":1}"_s);
    ASSERT_TRUE(economic);
    // The five output lines are joined by \r\n, and the unknown member "other" is ignored. A
    // status text is shown as it is, even one the parsed answer did not hold.
    const QStringList lines = economic->ToString().split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.at(0).endsWith(u"N"_s));
    economic->taxpayerStatus = u"SUSPENDED"_s;
    EXPECT_TRUE(economic->ToString().split(u"\r\n"_s).at(3).endsWith(u"SUSPENDED"_s));

    auto inquiry = TQVBaseDto::ParseJson<TLCInquiryResultBase<TLCInquiryResultDataModel>>(
        u"{\"uid\":\"u\",\"status\":\"FAILED\",\"data\":{\"error\":[{\"code\":\"E1\",\"msg\":\"bad\"}],"
        u"\"warning\":[{\"code\":\"W1\",\"message\":\"careful\"}],\"success\":false}}"_s);
    ASSERT_TRUE(inquiry);
    // GetAllMsg lists errors before warnings, each shown as code, dot and message. A warning's
    // text is read from "message", while an error's is read from "msg".
    const QStringList msgs = inquiry->data.GetAllMsg().split(u"\r\n"_s);
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs.at(0).endsWith(u"E1. bad"_s));
    EXPECT_TRUE(msgs.at(1).endsWith(u"W1. careful"_s));

    auto fiscal = TQVBaseDto::ParseJson<TLCFiscalInformationModel>(
        u"{\"nameTrade\":\"N\",\"fiscalStatus\":\"ACTIVE\",\"saleThreshold\":null,\"economicCode\":\"1\"}"_s);
    ASSERT_TRUE(fiscal);
    EXPECT_EQ(fiscal->fiscalStatus, TLCFiscalStatus::ACTIVE);
    // A null saleThreshold is shown as 0 on the third line.
    EXPECT_TRUE(fiscal->ToString().split(u"\r\n"_s).at(2).endsWith(u" 0"_s));
}

// The texts that are signed and sent, as an earlier writer made them: a faster writer must not
// change one byte of them. tests/tax/fixtures/invoice_texts.json holds them.
TEST(TaxPacketTexts, InvoicesAndPacketsKeepTheirBytes)
{
    // DURVAN_TAX_FIXTURES must expand to a string literal naming the fixture directory, because it
    // is pasted in front of the file name.
    QFile file(QStringLiteral(DURVAN_TAX_FIXTURES "/invoice_texts.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject kept = QJsonDocument::fromJson(file.readAll()).object();
    for (const auto &[name, invoice] : invoicesKeptByteForByte())
    {
        // Each invoice name must be a key of the fixture object, and its value holds the json and
        // normal texts.
        const QJsonObject texts = kept.value(name).toObject();
        ASSERT_FALSE(texts.isEmpty()) << name.toStdString();
        // Twice, as a queue writes invoice after invoice with the same amounts.
        for (int pass = 0; pass < 2; ++pass)
        {
            EXPECT_EQ(invoice.AsJson(), texts.value(u"json"_s).toString()) << name.toStdString();
            EXPECT_EQ(NormalDto(invoice, std::nullopt), texts.value(u"normal"_s).toString()) << name.toStdString();
        }
    }
    const QJsonObject packetTexts = kept.value(u"packet"_s).toObject();
    const TLCPacket packet = packetKeptByteForByte();
    // The signing headers are normalised together with the packet, so their values are part of the
    // compared text.
    EXPECT_EQ(NormalDto(packet, signingHeadersKeptByteForByte()), packetTexts.value(u"normal"_s).toString());
    TLCASyncRequestDto envelope({packet});
    envelope.signature = u"r/Sig+na=="_s;
    // The async envelope wraps the packet list. Its signature is set by hand so the whole envelope
    // text is fixed.
    EXPECT_EQ(envelope.AsJson(), packetTexts.value(u"envelope"_s).toString());
}

// A receiver that reads a number and writes it again before checking the signature computes its
// own text; an exponent or a needless ".0" would make it refuse the invoice.
TEST(TaxPacketTexts, AmountsArePlainDecimalsAlikeInJsonAndSignedText)
{
    // Each value is paired with the only text both writers may give it: no exponent, no trailing
    // ".0", and -0.0 written as "0".
    const std::pair<double, QString> cases[] = {
        {0.5, u"0.5"_s},
        {200000.0, u"200000"_s},
        {1e12, u"1000000000000"_s},
        {2.33e12, u"2330000000000"_s},
        {922337203685477.0, u"922337203685477"_s}, // the largest amount an invoice holds
        {1234567.89, u"1234567.89"_s},
        {0.0001, u"0.0001"_s},
        {-12.5, u"-12.5"_s},
        {-0.0, u"0"_s},
    };
    for (const auto &[value, text] : cases)
    {
        TLCInvoiceDto invoice;
        invoice.header.tdis = value;
        // tdis goes through the header writer and am through the line writer, so both paths are
        // checked for each value.
        invoice.AddBody().am = value;
        const QString json = invoice.AsJson();
        EXPECT_TRUE(json.contains(u"\"tdis\":"_s + text + u',')) << text.toStdString() << " in " << json.toStdString();
        EXPECT_TRUE(json.contains(u"\"am\":"_s + text + u',')) << text.toStdString() << " in " << json.toStdString();
        // The normalised text keeps each value between "#" marks, in the order of the sorted keys.
        const QString normal = NormalDto(invoice, std::nullopt);
        // Exactly two matches are expected, one for tdis and one for am.
        EXPECT_EQ(normal.count(u'#' + text + u'#'), 2) << text.toStdString() << " in " << normal.toStdString();
        EXPECT_FALSE(json.contains(u"e+"_s) || json.contains(u"e-"_s)) << json.toStdString();
    }
}
