/*
 * Checks NormalJson, the text that gets signed, and the request and answer handling around it.
 * Each leaf value of the JSON and of the given headers is taken in sorted key order and joined
 * with "#". An empty or null value is written as "#", and a "#" inside a value is doubled. Further
 * tests check that NormalDto on an object gives the same text as NormalJson on its JSON, that the
 * client writes request bodies with members in declared order and refuses base addresses outside
 * an allowed set, and how error answers become TQVHttpExceptionList entries.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "tax/LevycoreAnswers.h"
#include "tax/LevycoreApiClient.h"
#include "tax/LevycoreNormal.h"
#include "tax/LevycoreProperties.h"
#include "tax/LevycoreSendPack.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QJsonObject object(const char *json)
{
    // Text that does not parse gives an empty object.
    return QJsonDocument::fromJson(json).object();
}
} // namespace

TEST(TaxNormalJson, WorkedTokenRequestExample)
{
    TLCTaxApiClient client(u"C"_s, QByteArray(), TLCClientType::ctSELF_TSP, u"https://tax.example/"_s);
    const TLCPacket packet =
        client.PacketDtoBuilder(TLCPacketData_Token(u"C"_s).AsJsonObject(), u"GET_TOKEN"_s, std::nullopt, QString());
    const QHash<QString, QString> headers{{u"requestTraceId"_s, u"T"_s}, {u"timestamp"_s, u"T"_s}};
    // Sorted keys: data.username C, then dataSignature, encryptionKeyId, fiscalId C, iv,
    // packetType, requestTraceId T, retry false, symmetricKey, timestamp T, uid. Each empty one is
    // written as "#" between "#" separators, so two empty members between the two C values give
    // C#####C, and the null uid at the end adds ##.
    EXPECT_EQ(NormalJson(packet.AsJsonObject(), headers), u"C#####C###GET_TOKEN#T#false###T##"_s);
}

TEST(TaxNormalJson, ValueCases)
{
    struct Case
    {
        const char *json;
        QString expected;
    };
    // A value that is only "#" stays "#" rather than being doubled. Empty lists and objects add
    // nothing, booleans are lower case, and "/" and quotes are kept unescaped. Keys are compared
    // without regard to case, so A, a_, b give 1#3#2. Nested arrays flatten in order,
    // data.username sorts before dataSignature, and an empty object gives an empty text.
    const Case cases[] = {
        {R"({"a":"#"})", u"#"_s},
        {R"({"a":"x#y"})", u"x##y"_s},
        {R"({"a":"##"})", u"####"_s},
        {R"({"a":""})", u"#"_s},
        {R"({"a":null})", u"#"_s},
        {R"({"a":[],"b":{},"c":"v"})", u"v"_s},
        {R"({"a":"True","b":"False"})", u"True#False"_s},
        {R"({"a":true,"b":false})", u"true#false"_s},
        {R"({"a":1.5,"b":100,"c":-3})", u"1.5#100#-3"_s},
        {R"({"b":"2","A":"1","a_":"3"})", u"1#3#2"_s},
        {R"({"x":{"y":[{"z":"1"},"2"]}})", u"1#2"_s},
        {R"({"dataSignature":"s","data":{"username":"u"}})", u"u#s"_s},
        {R"({"t":"ک/ی \"q\""})", u"ک/ی \"q\""_s},
        {R"({})", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormalJson(object(c.json), std::nullopt), c.expected) << c.json;
}

TEST(TaxNormalJson, RowTenSortsBetweenRowsOneAndTwo)
{
    QJsonArray body;
    for (int i = 0; i < 11; ++i)
        body.append(QJsonObject{{u"am"_s, QString::number(i)}});
    // Array elements become keys like body.E10.am that are compared as text, so row 10 sorts
    // between rows 1 and 2.
    EXPECT_EQ(NormalJson(QJsonObject{{u"body"_s, body}}, std::nullopt), u"0#1#10#2#3#4#5#6#7#8#9"_s);
    EXPECT_TRUE(NormalKeyLess(u"body.E1.am"_s, u"body.E10.am"_s));
    EXPECT_TRUE(NormalKeyLess(u"body.E10.am"_s, u"body.E2.am"_s));
    // The shorter key comes first when it is a case-blind prefix of the longer one.
    EXPECT_TRUE(NormalKeyLess(u"ab"_s, u"ABC"_s));
    EXPECT_TRUE(NormalKeyLess(u"Z"_s, u"_"_s)); // '_' comes after the upper-case letters
}

TEST(TaxNormalJson, ObjectsNormaliseAsTheirJson)
{
    // Twelve lines, so that row 10 sorts between rows 1 and 2; a "#" inside and alone; numbers
    // of every shape; missing values, an empty list and an enum.
    TLCSendPack pack;
    pack.Uid = u"u-#1"_s;
    pack.PrivateKey = u"#"_s;
    pack.Invoice.InitByDefaultValue();
    pack.Invoice.header.tins = u"1400#3778990"_s;
    pack.Invoice.header.indatim = 1723446000000;
    pack.Invoice.header.tbill = 1500000.0;
    for (int i = 0; i < 12; ++i)
    {
        TLCInvoiceBodyDto &line = pack.Invoice.AddBody();
        line.sstt = u"کالای شماره "_s + QString::number(i);
        line.am = 1.5 + i;
        // 1e20 is beyond the 64-bit integer range, so both paths must write it the same way
        // without an exponent.
        line.fee = 1e20;
        // 0.1 has no exact binary form, so both paths must round it to the same text.
        line.vra = 0.1;
    }
    TLCInvoiceExtensionDto extension;
    extension.key = u"k"_s;
    pack.Invoice.extension = extension;
    // The packet's data is a list holding an object with a null uid and a fraction, checking that
    // a raw JSON value normalises the same way as the object members do.
    TLCPacket packet(u"u"_s, u"INVOICE.V01"_s, false, QJsonArray{QJsonObject{{u"uid"_s, QJsonValue()}, {u"n"_s, 2.5}}},
                     QString(), QString(), QString(), u"F"_s, QString());
    const QHash<QString, QString> headers{{u"Authorization"_s, u"Bearer tok#en"_s}, {u"zrequestTraceId"_s, u"7"_s}};
    // A bare "Bearer " normalises to an empty header value.
    const QHash<QString, QString> shortBearer{{u"Authorization"_s, u"Bearer "_s}};
    const std::optional<QHash<QString, QString>> headerSets[] = {std::nullopt, headers, shortBearer};
    // Twice each: the second time the order of an object of that shape is known already. Then
    // a line more, and a missing extension: another shape, another order.
    for (int round = 0; round < 3; ++round)
    {
        if (round == 2)
        {
            pack.Invoice.AddBody().sstt = u"#"_s;
            pack.Invoice.extension.reset();
        }
        for (const std::optional<QHash<QString, QString>> &h : headerSets)
        {
            // NormalDto on each object must equal NormalJson on its JSON for every header set:
            // none, real headers and an empty bearer.
            EXPECT_EQ(NormalDto(pack, h), NormalJson(pack.AsJsonObject(), h));
            EXPECT_EQ(NormalDto(pack.Invoice, h), NormalJson(pack.Invoice.AsJsonObject(), h));
            EXPECT_EQ(NormalDto(packet, h), NormalJson(packet.AsJsonObject(), h));
        }
    }
}

TEST(TaxNormalJson, AuthorizationHeaderLosesItsBearerWord)
{
    const QJsonObject empty;
    // An empty bearer alone gives an empty text rather than "#".
    EXPECT_EQ(NormalJson(empty, QHash<QString, QString>{{u"Authorization"_s, u"Bearer "_s}}), QString());
    EXPECT_EQ(NormalJson(empty, QHash<QString, QString>{{u"Authorization"_s, u"Bearer x"_s}}), u"x"_s);
    // Only the exact name Authorization loses its "Bearer " word. A lower-case name keeps the
    // value whole.
    EXPECT_EQ(NormalJson(std::nullopt, QHash<QString, QString>{{u"authorization"_s, u"Bearer x"_s}}), u"Bearer x"_s);
    // With neither an object nor headers, NormalJson throws TLCException.
    EXPECT_THROW(NormalJson(std::nullopt, std::nullopt), TLCException);
}

TEST(TaxRequest, EnvelopesOnTheWire)
{
    TLCTaxApiClient client(u"A1B2C3"_s, QByteArray(), TLCClientType::ctTSP, u"https://tax.example/req/api"_s);
    const TLCPacket packet = client.PacketDtoBuilder(QJsonValue(), u"GET_SERVER_INFORMATION"_s, QString(), QString());
    const TLCTaxApiClient::TPreparedRequest request =
        client.BuildSyncRequest(packet, u"tsp/sync/GET_SERVER_INFORMATION"_s, false, true);
    // The address is joined to the base with a single "/".
    EXPECT_EQ(request.Url, u"https://tax.example/req/api/tsp/sync/GET_SERVER_INFORMATION"_s);
    EXPECT_TRUE(request.Headers.isEmpty()); // no time stamp and no token yet
    const QJsonObject body = QJsonDocument::fromJson(request.Body.toUtf8()).object();
    EXPECT_EQ(body.value(u"time"_s).toInt(), 1);
    // The sync body carries time 1 and a null signature here.
    EXPECT_TRUE(body.value(u"signature"_s).isNull());
    const QJsonObject wire = body.value(u"packet"_s).toObject();
    for (const QString &name : {u"encryptionKeyId"_s, u"symmetricKey"_s, u"iv"_s, u"dataSignature"_s})
        EXPECT_TRUE(wire.value(name).isString() && wire.value(name).toString().isEmpty()) << name.toStdString();
    EXPECT_EQ(wire.value(u"fiscalId"_s).toString(), u"A1B2C3"_s);
    EXPECT_FALSE(wire.value(u"retry"_s).toBool(true));
    const QString uid = wire.value(u"uid"_s).toString();
    // A generated uid has 36 lower-case characters and is new on each call.
    EXPECT_EQ(uid.size(), 36);
    EXPECT_EQ(uid, uid.toLower());
    EXPECT_NE(client.PacketDtoBuilder(QJsonValue(), u"X"_s, QString(), QString()).uid, packet.uid);
    // Passing std::nullopt as the uid gives a packet without one, and a non-empty fourth argument
    // replaces the client's fiscal id.
    EXPECT_FALSE(client.PacketDtoBuilder(QJsonValue(), u"X"_s, std::nullopt, QString()).uid.has_value());
    EXPECT_EQ(client.PacketDtoBuilder(QJsonValue(), u"X"_s, std::nullopt, u"F9"_s).fiscalId, u"F9"_s);
}

// Each request kind byte for byte, as written out by hand from the envelope and packet tables:
// members in their declared order, the envelope's own members before its signature, and the data
// objects in their own order too (a sorted object would put fiscalId before uid). The random uid
// is put back as "U".
TEST(TaxRequest, BodiesKeepTheDeclaredMemberOrder)
{
    TLCTaxApiClient client(u"A1"_s, QByteArray(), TLCClientType::ctSELF_TSP, u"https://tax.example/api"_s);
    // Every packet ends with the three empty key members, the fiscal id and an empty
    // dataSignature, and the envelope's signature follows.
    const QString packetTail =
        uR"(,"encryptionKeyId":"","symmetricKey":"","iv":"","fiscalId":"A1","dataSignature":""})"_s;
    struct Case
    {
        const char *kind;
        TLCPacket packet;
        QString body;
    };
    const Case cases[] = {
        {"server information", client.PacketDtoBuilder(QJsonValue(), u"GET_SERVER_INFORMATION"_s, QString(), QString()),
         uR"({"time":1,"packet":{"uid":"U","packetType":"GET_SERVER_INFORMATION","retry":false,"data":null)"_s
             + packetTail + uR"(,"signature":null})"_s},
        {"token", client.tokenPacket(),
         uR"({"time":1,"packet":{"uid":null,"packetType":"GET_TOKEN","retry":false,"data":{"username":"A1"})"_s
             + packetTail + uR"(,"signature":null})"_s},
        {"economic code", client.economicPacket(u"123"_s),
         uR"({"time":1,"packet":{"uid":"U","packetType":"GET_ECONOMIC_CODE_INFORMATION","retry":false,)"_s
             + uR"("data":{"economicCode":"123"})"_s + packetTail + uR"(,"signature":null})"_s},
        {"fiscal information", client.fiscalPacket(u"A1"_s),
         uR"({"time":1,"packet":{"uid":null,"packetType":"GET_FISCAL_INFORMATION","retry":false,"data":null)"_s
             + packetTail + uR"(,"signature":null})"_s},
        {"inquiry by reference", client.inquiryByReferencePacket({u"r1"_s, u"r2"_s}),
         uR"({"time":1,"packet":{"uid":null,"packetType":"INQUIRY_BY_REFERENCE_NUMBER","retry":false,)"_s
             + uR"("data":{"referenceNumber":["r1","r2"]})"_s + packetTail + uR"(,"signature":null})"_s},
        {"inquiry by uid",
         client.inquiryByUidPacket({TLCPacketData_UidAndFiscalId(u"u1"_s, u"F"_s),
                                    TLCPacketData_UidAndFiscalId(u"u2"_s, std::nullopt)}),
         uR"({"time":1,"packet":{"uid":null,"packetType":"INQUIRY_BY_UID","retry":false,)"_s
             + uR"("data":[{"uid":"u1","fiscalId":"F"},{"uid":"u2","fiscalId":null}])"_s + packetTail
             + uR"(,"signature":null})"_s},
    };
    for (const Case &c : cases)
    {
        QString body = client.BuildSyncRequest(c.packet, u"sync"_s, false, false).Body;
        // Only packets with a uid have a random text to replace with "U".
        if (c.packet.uid)
            body.replace(*c.packet.uid, u"U"_s);
        EXPECT_EQ(body, c.body) << c.kind;
    }

    // The invoice goes in the other envelope: its packets, then the signature.
    const TLCPacket invoice = client.PacketDtoBuilder(QJsonValue(), u"INVOICE.V01"_s, QString(), QString());
    QString body = client.BuildAsyncRequest(invoice, nullptr, u"async"_s, false, false).Body;
    body.replace(*invoice.uid, u"U"_s);
    EXPECT_EQ(body, uR"({"packets":[{"uid":"U","packetType":"INVOICE.V01","retry":false,"data":null)"_s + packetTail
                        + uR"(],"signature":null})"_s);
}

TEST(TaxRequest, AddressesAndTheirChecks)
{
    TLCNormalProperties self(TLCClientType::ctSELF_TSP, QString());
    TLCNormalProperties tsp(TLCClientType::ctTSP, QString());
    EXPECT_EQ(tsp.GetTokenApiAddress(), u"tsp/sync/GET_TOKEN"_s);
    EXPECT_EQ(tsp.SendInvoiceApiAddress(), u"tsp/async/normal-enqueue"_s);
    EXPECT_EQ(self.GetEconomicCodeInformationApiAddress(), u"self-tsp/sync/GET_ECONOMIC_CODE_INFORMATION"_s);
    EXPECT_EQ(TLCNormalProperties(TLCClientType::ctTSP, u"v1/"_s).InquiryByUidApiAddress(),
              u"tsp/v1/sync/INQUIRY_BY_UID"_s);
    EXPECT_EQ(self.TokenHeaderName(), u"Authorization"_s);

    // A "/" is added only when the base lacks one, and a part that starts with "/" is joined as it
    // is, giving "//".
    EXPECT_EQ(JoinUrlPart(u"https://a/"_s, u"b"_s), u"https://a/b"_s);
    EXPECT_EQ(JoinUrlPart(u"https://a/"_s, u"/b"_s), u"https://a//b"_s);
    EXPECT_EQ(JoinUrlPart(u"https://a"_s, u"b"_s), u"https://a/b"_s);

    // The loop below calls setBaseUrl outside the try block, so setBaseUrl must accept every base,
    // and only GetUrl throws TLCException for a refused one.
    TLCTaxApiClient client;
    const struct
    {
        QString base;
        bool allowed;
    } bases[] = {
        {TaxProductionAddress(), true},
        {TaxSandboxAddress(), true},
        {u"http://127.0.0.1:8080/"_s, true},
        {u"http://127.9.9.9/"_s, true},
        {u"http://[::1]:81/"_s, true},
        {u"http://tp.tax.gov.ir/req/api/"_s, false},
        {u"http://localhost.evil.example/"_s, false},
        {u"ftp://127.0.0.1/"_s, false},
        {u"tp.tax.gov.ir/req/api/"_s, false},
    };
    for (const auto &b : bases)
    {
        client.setBaseUrl(b.base);
        bool allowed = true;
        try
        {
            client.GetUrl(u"self-tsp/sync/GET_TOKEN"_s);
        }
        catch (const TLCException &)
        {
            allowed = false;
        }
        EXPECT_EQ(allowed, b.allowed) << b.base.toStdString();
    }
}

// ---- answers --------------------------------------------------------------------------------

TEST(TaxAnswers, ErrorPacketBecomesServerErrors)
{
    TLCResultErrorHandler handler;
    // The ERROR packet type is matched in either case.
    for (const char *type : {"ERROR", "error"})
    {
        const QString content =
            QString::fromLatin1(R"({"timestamp":5,"result":{"packetType":")") + QLatin1String(type)
            + uR"(","data":[{"code":"E1","msg":"one"},{"code":2,"message":"two"},{"code":"E3","detail":["d1","d2"]},{"code":"E4"}]}})"_s;
        const std::optional<TQVHttpExceptionList> list = handler.HandleResultError(content, false);
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->Errors.size(), 4);
        EXPECT_EQ(list->Errors[0].code, u"E1"_s);
        EXPECT_EQ(list->Errors[1].code, u"2"_s);
        EXPECT_EQ(list->Errors[1].msg, u"two"_s);
        // A detail list becomes one message joined by \r\n, and an item with no text gives an
        // empty message.
        EXPECT_EQ(list->Errors[2].msg, u"d1\r\nd2"_s);
        EXPECT_EQ(list->Errors[3].msg, QString());
        EXPECT_EQ(list->Errors[0].ErrorType, TQVHttpErrorType::etServerError);
        // message() ends each error with \r\n, including the empty one.
        EXPECT_EQ(list->message(), u"one\r\ntwo\r\nd1\r\nd2\r\n\r\n"_s);
        // Passing true throws the list instead of returning it.
        EXPECT_THROW(handler.HandleResultError(content, true), TQVHttpExceptionList);
    }
}

TEST(TaxAnswers, InquiryResultCollectsErrorsAndWarnings)
{
    // Inside INQUIRY_RESULT, an ERROR item gives server errors, a FAILED RECEIVE_INVOICE_CONFIRM
    // gives request errors and warnings, and other packet types are skipped.
    const QString content = uR"({"result":{"packetType":"INQUIRY_RESULT","data":[
        {"packetType":"ERROR","data":[{"code":"X","msg":"bad one"}]},
        {"packetType":"RECEIVE_INVOICE_CONFIRM","status":"FAILED","data":{"error":[{"code":"Y","msg":"bad two"}],
          "warning":[{"code":"W","msg":"careful"}]}},
        {"packetType":"SOMETHING_ELSE","data":7}]}})"_s;
    const std::optional<TQVHttpExceptionList> list = TLCResultErrorHandler().HandleResultError(content, false);
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->Errors.size(), 2);
    EXPECT_EQ(list->Errors[1].ErrorType, TQVHttpErrorType::etRequestError);
    ASSERT_EQ(list->Warnings.size(), 1);
    EXPECT_EQ(list->Warnings[0].msg, u"careful"_s);
    // message() lists only errors, never warnings.
    EXPECT_EQ(list->message(), u"bad one\r\nbad two\r\n"_s);
    // The whole answer does not read as inquiry results, so the client never sees half of it.
    EXPECT_FALSE(TQVBaseDto::ParseJson<TLCInquiryResponse>(content).has_value());
}

TEST(TaxAnswers, UnreadableAnswersGiveAnEmptyList)
{
    // HTML, an empty object, a null type, ERROR data that is not a list and null inquiry data all
    // give an empty list. Because of that, passing true throws nothing.
    for (const QString &content : {u"<html>"_s, u"{}"_s, u"{\"result\":{\"packetType\":null}}"_s,
                                   u"{\"result\":{\"packetType\":\"ERROR\",\"data\":{\"x\":1}}}"_s,
                                   u"{\"result\":{\"packetType\":\"INQUIRY_RESULT\",\"data\":null}}"_s})
    {
        const std::optional<TQVHttpExceptionList> list = TLCResultErrorHandler().HandleResultError(content, true);
        ASSERT_TRUE(list.has_value());
        EXPECT_FALSE(list->HaveErrorOrWarning()) << content.toStdString();
    }
}

TEST(TaxAnswers, EnvelopesIgnoreUnknownMembersAndStatusesMap)
{
    // Unknown members such as novel and more are ignored while the rest of the answer is read.
    const auto answer = TQVBaseDto::ParseJson<TLCServerInformationResponse>(
        uR"({"signature":null,"timestamp":1700000000123,"novel":1,"result":{"packetType":"GET_SERVER_INFORMATION",
            "data":{"serverTime":3,"publicKeys":[{"key":"K","id":"I","algorithm":"RSA","purpose":1,"more":[1]}]}}})"_s);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->timestamp, 1700000000123);
    ASSERT_TRUE(answer->result.has_value());
    ASSERT_EQ(answer->result->data.publicKeys.size(), 1);
    EXPECT_EQ(answer->result->data.publicKeys[0].id, u"I"_s);

    // IN_PROGRESS and PENDING both map to ssPending. An unknown status gives the fallback passed
    // as the second argument.
    EXPECT_EQ(InquiryStatusToSendStatus(u"IN_PROGRESS"_s, TLCSendStatus::ssQueryError), TLCSendStatus::ssPending);
    EXPECT_EQ(InquiryStatusToSendStatus(u"PENDING"_s, TLCSendStatus::ssQueryError), TLCSendStatus::ssPending);
    EXPECT_EQ(InquiryStatusToSendStatus(u"SUCCESS"_s, TLCSendStatus::ssQueryError), TLCSendStatus::ssSuccess);
    EXPECT_EQ(InquiryStatusToSendStatus(u"NOT_FOUND"_s, TLCSendStatus::ssQueryError), TLCSendStatus::ssNot_Found);
    EXPECT_EQ(InquiryStatusToSendStatus(u"WHAT"_s, TLCSendStatus::ssQueryError), TLCSendStatus::ssQueryError);
}

TEST(TaxSendPack, RoundTripsWithClientTypeByName)
{
    TLCSendPack pack;
    pack.Uid = QString();
    pack.ClientType = TLCClientType::ctTSP;
    pack.ClientId = u"A1B2C3"_s;
    pack.Invoice.header.inno = u"000000000A"_s;
    const QString json = pack.AsJson();
    // ClientType is written by its enum name, not its number.
    EXPECT_TRUE(json.contains(u"\"ClientType\":\"ctTSP\""_s));
    EXPECT_TRUE(json.contains(u"\"Uid\":\"\""_s));
    const auto back = TQVBaseDto::ParseJson<TLCSendPack>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->ClientType, TLCClientType::ctTSP);
    // An empty Uid reads back as an empty string, kept apart from a null Uid, which is written as
    // null.
    EXPECT_EQ(back->Uid, std::optional<QString>(QString()));
    EXPECT_EQ(back->Invoice.header.inno, pack.Invoice.header.inno);
    TLCSendPack nullUid;
    nullUid.Uid.reset();
    EXPECT_TRUE(nullUid.AsJson().contains(u"\"Uid\":null"_s));
}
