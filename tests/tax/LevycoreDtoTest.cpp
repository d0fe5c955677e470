#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tax/LevycoreDto.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QStringList HEADER_KEYS = {
    u"taxid"_s,  u"indatim"_s, u"indati2m"_s, u"inty"_s,  u"inno"_s,  u"irtaxid"_s, u"inp"_s,   u"ins"_s,
    u"tins"_s,   u"tob"_s,     u"bid"_s,      u"tinb"_s,  u"sbc"_s,   u"bpc"_s,     u"bbc"_s,   u"ft"_s,
    u"bpn"_s,    u"scln"_s,    u"scc"_s,      u"crn"_s,   u"billid"_s, u"tprdis"_s, u"tdis"_s,  u"tadis"_s,
    u"tvam"_s,   u"todam"_s,   u"tbill"_s,    u"setm"_s,  u"cap"_s,   u"insp"_s,    u"tvop"_s,  u"tax17"_s,
    u"cdcn"_s,   u"cdcd"_s,    u"tonw"_s,     u"torv"_s,  u"tocv"_s,
};

QString nullHeaderExcept(const QMap<QString, QString> &values)
{
    QStringList members;
    for (const QString &key : HEADER_KEYS)
        members << u"\""_s + key + u"\":"_s + values.value(key, u"null"_s);
    return u"{"_s + members.join(u',') + u"}"_s;
}
} // namespace

TEST(TaxInvoiceJson, NewInvoiceWritesEveryMemberInOrder)
{
    TLCInvoiceDto invoice;
    EXPECT_EQ(invoice.AsJson(),
              u"{\"header\":"_s + nullHeaderExcept({}) + u",\"body\":[],\"payments\":[],\"extension\":null}"_s);
}

TEST(TaxInvoiceJson, DefaultsAndRoundTrip)
{
    TLCInvoiceDto invoice;
    invoice.InitByDefaultValue();
    const QString expectedHeader = nullHeaderExcept({{u"inty"_s, u"1"_s}, {u"inp"_s, u"1"_s}, {u"ins"_s, u"1"_s},
                                                     {u"tob"_s, u"2"_s}, {u"setm"_s, u"1"_s}, {u"tdis"_s, u"0"_s},
                                                     {u"tvam"_s, u"0"_s}, {u"todam"_s, u"0"_s}, {u"cap"_s, u"0"_s}});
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
    EXPECT_EQ(back.AsJson(), json);
    ASSERT_EQ(back.body.size(), 1);
    EXPECT_EQ(back.body.first().sstt, line.sstt);
    EXPECT_EQ(back.body.first().mu, u"1627"_s);
    EXPECT_EQ(back.payments.first().pv, 5000000000LL);
    EXPECT_EQ(back.extension->key, u"k"_s);
}

TEST(TaxInvoice, SetNOWritesTenHexDigits)
{
    TLCInvoiceDto invoice;
    EXPECT_TRUE(invoice.SetNO(1));
    EXPECT_EQ(invoice.header.inno, u"0000000001"_s);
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
    EXPECT_TRUE(invoice.TrySetValue(u"AM"_s, u"12"_s, TLCInvoicePart::ipBody, 0));
    EXPECT_EQ(invoice.body.first().am, 12.0);
    EXPECT_FALSE(invoice.TrySetValue(u"AM"_s, u"12"_s, TLCInvoicePart::ipBody, 1));
    EXPECT_TRUE(invoice.TrySetValue(u"ins"_s, QString(), TLCInvoicePart::ipHeader, -1));
    EXPECT_FALSE(invoice.header.ins.has_value());
    EXPECT_TRUE(invoice.TrySetValue(u"fee"_s, u"1,250.5"_s, TLCInvoicePart::ipBody, 0));
    EXPECT_EQ(invoice.body.first().fee, 1250.5);
    EXPECT_TRUE(invoice.TrySetValue(u"fee"_s, u"abc"_s, TLCInvoicePart::ipBody, 0));
    EXPECT_EQ(invoice.body.first().fee, 0.0);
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
    EXPECT_TRUE(invoice.TryGetValue(u"irtaxid"_s, value, TLCInvoicePart::ipHeader, -1));
    EXPECT_TRUE(value.isNull());
}

TEST(TaxInvoice, AddBodyFromTexts)
{
    TLCInvoiceDto invoice;
    const QStringList texts = {u"skip"_s, u" 1234567890 "_s, u"کالا"_s, u"2"_s, u"1627"_s, u"1,000"_s, u"x"_s};
    const TLCInvoiceBodyDto &line = invoice.AddBody(texts, 1);
    EXPECT_EQ(line.sstid, u"1234567890"_s);
    EXPECT_EQ(line.sstt, u"کالا"_s);
    EXPECT_EQ(line.am, 2.0);
    EXPECT_EQ(line.mu, u"1627"_s);
    EXPECT_EQ(line.fee, 1000.0);
    EXPECT_FALSE(line.cfee.has_value()); // "x" is not a number
    EXPECT_FALSE(line.tsstam.has_value()); // beyond the list
}

TEST(TaxInvoice, SetDateAndTaxid)
{
    TLCInvoiceDto invoice;
    invoice.header.indati2m = 5;
    invoice.SetDateAndTaxid(u"ABC123"_s, u"1403/12/30"_s, 12, 0);
    EXPECT_FALSE(invoice.header.taxid.has_value());
    EXPECT_FALSE(invoice.header.indati2m.has_value());
    ASSERT_TRUE(invoice.header.indatim.has_value());
    const qint64 noon = QDateTime(QDate(2025, 3, 20), QTime(8, 30), QTimeZone::utc()).toMSecsSinceEpoch();
    EXPECT_GE(*invoice.header.indatim, noon);
    EXPECT_LT(*invoice.header.indatim, noon + 60000);

    ASSERT_TRUE(invoice.SetNO(1));
    invoice.SetDateAndTaxid(u"ABC123"_s, u"1403/12/30"_s, 12, 0);
    EXPECT_EQ(invoice.header.taxid, TLCUtils::GetTaxId(u"ABC123"_s, noon / 86400000, 1));

    const auto before = invoice.header;
    EXPECT_THROW(invoice.SetDateAndTaxid(u"ABC123"_s, u"1404/12/30"_s, 12, 0), TLCException);
    EXPECT_EQ(invoice.header.indatim, before.indatim);
    EXPECT_EQ(invoice.header.taxid, before.taxid);
}

TEST(TaxAnswers, TextsOfTheAnswerObjects)
{
    auto economic = TQVBaseDto::ParseJson<TLCResul_Economic>(
        u"{\"nameTrade\":\"N\",\"taxpayerStatus\":\"enabled\",\"taxpayerType\":\"T\",\"other\":1}"_s);
    ASSERT_TRUE(economic);
    const QStringList lines = economic->ToString().split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.at(0).endsWith(u"N"_s));
    economic->taxpayerStatus = u"SUSPENDED"_s;
    EXPECT_TRUE(economic->ToString().split(u"\r\n"_s).at(3).endsWith(u"SUSPENDED"_s));

    auto inquiry = TQVBaseDto::ParseJson<TLCInquiryResultBase<TLCInquiryResultDataModel>>(
        u"{\"uid\":\"u\",\"status\":\"FAILED\",\"data\":{\"error\":[{\"code\":\"E1\",\"msg\":\"bad\"}],"
        u"\"warning\":[{\"code\":\"W1\",\"message\":\"careful\"}],\"success\":false}}"_s);
    ASSERT_TRUE(inquiry);
    const QStringList msgs = inquiry->data.GetAllMsg().split(u"\r\n"_s);
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs.at(0).endsWith(u"E1. bad"_s));
    EXPECT_TRUE(msgs.at(1).endsWith(u"W1. careful"_s));

    auto fiscal = TQVBaseDto::ParseJson<TLCFiscalInformationModel>(
        u"{\"nameTrade\":\"N\",\"fiscalStatus\":\"ACTIVE\",\"saleThreshold\":null,\"economicCode\":\"1\"}"_s);
    ASSERT_TRUE(fiscal);
    EXPECT_EQ(fiscal->fiscalStatus, TLCFiscalStatus::ACTIVE);
    EXPECT_TRUE(fiscal->ToString().split(u"\r\n"_s).at(2).endsWith(u" 0"_s));
}
