/*
 * Runs the levy client against an in-process fake tax server and checks both the asynchronous
 * callback calls and the blocking calls. Each test scripts the fake with a JSON config, keyed by
 * uid or by packet type, then builds a client through clientFor. It drives one or more calls and
 * waits on an Outcome through waitUntil. Afterwards it inspects the requests the fake logged,
 * including the invoice the fake decrypted. Outcome records which of the three callbacks fired,
 * with the last id and error list. expectNoProblems fails the test for any request in which the
 * fake found something wrong.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimeZone>

#include "TaxApiTestSupport.h"
#include "tax/LevycoreApiClient.h"
#include "tax/TaxBulkAdd.h"

using namespace Qt::Literals::StringLiterals;
using TaxApiTest::FakeTaxServer;
using TaxApiTest::SellerKeys;
using TaxApiTest::waitUntil;

namespace
{
// Serves as the client id and as the seller's code in every sample invoice, so the fake's checks
// on the decrypted invoice line up with the token the client asked for.
const QString CLIENT_ID = u"A1B2C3"_s;
// The server's own words, as it would send them.
const QString PERSIAN_ERROR = u"شناسه کالا یا خدمت معتبر نیست"_s;

// The smallest config the fake accepts. Tests add keys such as uids, packets, errors,
// tokenExpiresIn, tokenUses, delay or noKeys before starting the server.
QJsonObject baseConfig()
{
    return QJsonObject{{u"clientId"_s, CLIENT_ID}};
}

// A single error entry with code 0100. Tests compare both its code and its message exactly, as
// they come back through the client's error lists.
QJsonArray persianErrors()
{
    return QJsonArray{QJsonObject{{u"code"_s, u"0100"_s}, {u"msg"_s, PERSIAN_ERROR}}};
}

// Uses EXPECT rather than ASSERT because a gtest ASSERT cannot return from a function with a
// value. A key that failed to load is reported, but a client is still built and returned.
std::unique_ptr<TLCTaxApiClient> clientFor(FakeTaxServer &fake)
{
    EXPECT_TRUE(SellerKeys::get().ok) << SellerKeys::get().error.toStdString();
    auto client = std::make_unique<TLCTaxApiClient>(CLIENT_ID, SellerKeys::get().pkcs8Pem, TLCClientType::ctSELF_TSP,
                                                    fake.baseUrl());
    client->setReadTimeout(20000); // generous: the fake server may answer slowly on a busy machine
    return client;
}

// Where the asynchronous calls ended.
struct Outcome
{
    // One counter per callback. done() turns true as soon as any callback has fired, so tests
    // follow it with checks that exactly one callback, and the expected one, ran.
    int results = 0;
    int resultErrors = 0;
    int errors = 0;
    // Filled by whichever error callback ran last. It stays empty when only the result callback
    // fired, which is why the failure messages test it before reading it.
    std::optional<TQVHttpExceptionList> list;
    QString id;

    bool done() const { return results + resultErrors + errors > 0; }
    // The returned lambda keeps a reference to into. The optional must therefore outlive the
    // asynchronous call, and each test keeps it on its stack until waitUntil has returned.
    template <typename T>
    TLCTaxApiClient::TOnResult<T> onResult(std::optional<T> &into)
    {
        return [this, &into](const QString &AId, const T &value) {
            ++results;
            id = AId;
            into = value;
        };
    }
    // Per BadAnswersAndTransportFailures, this callback receives an answer that arrived but could
    // not be read, such as non-JSON with code 700. Transport and server errors go to onError
    // instead.
    TLCTaxApiClient::TOnError onResultError()
    {
        return [this](const QString &AId, const TQVHttpExceptionList &l) {
            ++resultErrors;
            id = AId;
            list = l;
        };
    }
    TLCTaxApiClient::TOnError onError()
    {
        return [this](const QString &AId, const TQVHttpExceptionList &l) {
            ++errors;
            id = AId;
            list = l;
        };
    }
};

// The fake gives each logged request a problems array. Any entry in it fails the test, and the
// failure message shows the request path and the problems as JSON.
void expectNoProblems(FakeTaxServer &fake)
{
    for (const QJsonObject &entry : fake.log())
        EXPECT_TRUE(entry.value(u"problems"_s).toArray().isEmpty())
            << entry.value(u"path"_s).toString().toStdString() << ": "
            << QJsonDocument(entry.value(u"problems"_s).toArray()).toJson().toStdString();
}

// Sends one inquiry with fiscal id CLIENT_ID and caller id 7, and expects exactly one result
// callback. It collapses both optional layers into one. The result is nullopt both when no result
// arrived and when the answer held no inquiry item.
std::optional<TLCInquiryResult> inquireAsync(TLCTaxApiClient &client, const QString &uid)
{
    Outcome outcome;
    std::optional<TLCTaxApiClient::TInquiryOne> answer;
    client.InquiryByUidAndFiscalIdAsync(uid, CLIENT_ID, u"7"_s, outcome.onResult(answer), outcome.onResultError(),
                                        outcome.onError());
    EXPECT_TRUE(waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.results, 1) << (outcome.list ? outcome.list->GetAllMsg().toStdString() : std::string());
    return answer ? *answer : std::nullopt;
}
} // namespace

TEST(TaxApiClient, SendsAnInvoiceAndFollowsItThroughPendingToSuccess)
{
    QJsonObject config = baseConfig();
    // The fake answers successive inquiries for u-1 with these statuses in order: the first call
    // gets PENDING, the second IN_PROGRESS and the third SUCCESS.
    config.insert(u"uids"_s,
                  QJsonObject{{u"u-1"_s,
                               QJsonObject{{u"inquiry"_s, QJsonArray{u"PENDING"_s, u"IN_PROGRESS"_s, u"SUCCESS"_s}}}}});
    FakeTaxServer fake(config);
    auto client = clientFor(fake);

    Outcome sent;
    std::optional<QList<TLCPacketResponse>> responses;
    client->SendInvoiceAsync(TaxApiTest::sampleInvoice(CLIENT_ID, 1001), u"u-1"_s, u"41"_s, sent.onResult(responses),
                             sent.onResultError(), sent.onError());
    ASSERT_TRUE(waitUntil([&] { return sent.done(); }));
    ASSERT_EQ(sent.results, 1) << (sent.list ? sent.list->GetAllMsg().toStdString() : std::string());
    // The caller's id 41 is handed back unchanged in the result callback.
    EXPECT_EQ(sent.id, u"41"_s);
    ASSERT_EQ(responses->size(), 1);
    // The fake builds its reference number as ref- followed by the uid.
    EXPECT_EQ(responses->first().referenceNumber, std::optional<QString>(u"ref-u-1"_s));
    // The symmetric key drawn for the invoice packet is 32 characters long.
    EXPECT_EQ(client->SecretKey().size(), 32);

    QStringList statuses;
    for (int i = 0; i < 3; ++i)
    {
        const std::optional<TLCInquiryResult> result = inquireAsync(*client, u"u-1"_s);
        ASSERT_TRUE(result.has_value());
        statuses << result->status.value_or(QString());
        // Both waiting statuses map to ssPending; only the third answer maps to ssSuccess.
        EXPECT_EQ(InquiryStatusToSendStatus(statuses.last(), TLCSendStatus::ssQueryError),
                  i < 2 ? TLCSendStatus::ssPending : TLCSendStatus::ssSuccess);
    }
    EXPECT_EQ(statuses, QStringList({u"PENDING"_s, u"IN_PROGRESS"_s, u"SUCCESS"_s}));

    expectNoProblems(fake);
    // One token for the whole run; server information before every call that needs a token.
    EXPECT_EQ(fake.requestsOf(u"GET_TOKEN"_s).size(), 1);
    // Four calls need a token: one send plus three inquiries. The single GET_TOKEN above shows
    // that the token itself was fetched once and reused.
    EXPECT_EQ(fake.requestsOf(u"GET_SERVER_INFORMATION"_s).size(), 4);
    // The fake logs the invoice it decrypted. This Persian description arriving intact shows that
    // the text survives signing, the XOR step and AES-GCM.
    const QJsonObject invoice = fake.requestsOf(u"INVOICE.V01"_s).first().value(u"invoice"_s).toObject();
    EXPECT_EQ(invoice.value(u"body"_s).toArray().first().toObject().value(u"sstt"_s).toString(),
              u"کالای آزمایشی #1 / نمونه"_s);
}

TEST(TaxApiClient, BlockingCallsAgainstTheFake)
{
    QJsonObject config = baseConfig();
    config.insert(u"uids"_s, QJsonObject{{u"u-2"_s, QJsonObject{{u"inquiry"_s, QJsonArray{u"SUCCESS"_s}}}}});
    config.insert(u"tokenExpiresIn"_s, 3600);
    FakeTaxServer fake(config);
    auto client = clientFor(fake);

    const TLCServerInformationModel info = client->GetServerInformation();
    ASSERT_EQ(info.publicKeys.size(), 1);
    EXPECT_GE(client->ServerTimeStamp(), 2u);
    EXPECT_GT(client->RequestToken().token.size(), 10);
    EXPECT_TRUE(client->HasUsableToken());

    const QList<TLCPacketResponse> sent = client->SendInvoice(TaxApiTest::sampleInvoice(CLIENT_ID, 77), u"u-2"_s);
    ASSERT_EQ(sent.size(), 1);
    // An empty fiscal id is accepted by the inquiry.
    const std::optional<TLCInquiryResult> byUid = client->InquiryByUidAndFiscalId(u"u-2"_s, QString());
    ASSERT_TRUE(byUid.has_value());
    EXPECT_EQ(byUid->status, std::optional<QString>(u"SUCCESS"_s));
    EXPECT_EQ(byUid->data.confirmationReferenceId, std::optional<QString>(u"confirm-u-2"_s));
    // An inquiry by reference number reports the uid that was sent with that reference.
    const std::optional<TLCInquiryResult> byRef = client->InquiryByReferenceId(u"ref-u-2"_s);
    ASSERT_TRUE(byRef.has_value());
    EXPECT_EQ(byRef->uid, std::optional<QString>(u"u-2"_s));

    EXPECT_EQ(client->GetEconomicCodeInformation(u"10101010"_s).nameTrade, u"Fake trade"_s);
    const TLCFiscalInformationModel fiscal = client->GetFiscalInformation(QString());
    EXPECT_EQ(fiscal.fiscalStatus, TLCFiscalStatus::ACTIVE);
    EXPECT_EQ(fiscal.economicCode, CLIENT_ID); // an empty fiscal id asks for the client's own

    // Switching the client type changes the request path to the tsp/sync prefix, while the token
    // already held keeps being used.
    client->setClientType(TLCClientType::ctTSP);
    client->GetServerInformation();
    EXPECT_TRUE(fake.log().last().value(u"path"_s).toString().startsWith(u"/req/api/tsp/sync/"_s));
    expectNoProblems(fake);
    EXPECT_EQ(fake.requestsOf(u"GET_TOKEN"_s).size(), 1);
}

TEST(TaxApiClient, UidsAreDrawnForEmptyTextAndNullStaysNull)
{
    FakeTaxServer fake(baseConfig());
    auto client = clientFor(fake);
    // An empty QString makes the client draw a new uid for each send, while std::nullopt sends a
    // JSON null. The checks below show both: 36 lowercase characters that differ from send to
    // send, then a null uid.
    client->SendInvoice(TaxApiTest::sampleInvoice(CLIENT_ID, 5), QString());
    client->SendInvoice(TaxApiTest::sampleInvoice(CLIENT_ID, 6), QString());
    client->SendInvoice(TaxApiTest::sampleInvoice(CLIENT_ID, 7), std::nullopt);
    const QList<QJsonObject> sends = fake.requestsOf(u"INVOICE.V01"_s);
    ASSERT_EQ(sends.size(), 3);
    const QString first = sends[0].value(u"packet"_s).toObject().value(u"uid"_s).toString();
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(first, first.toLower());
    EXPECT_NE(sends[1].value(u"packet"_s).toObject().value(u"uid"_s).toString(), first);
    EXPECT_TRUE(sends[2].value(u"packet"_s).toObject().value(u"uid"_s).isNull());
    expectNoProblems(fake);
}

TEST(TaxApiClient, FailedInquiryCarriesTheServersPersianMessage)
{
    QJsonObject config = baseConfig();
    // Attaches the Persian error to u-3. The fake then returns it inside the inquiry data, not as
    // a transport error.
    config.insert(u"uids"_s, QJsonObject{{u"u-3"_s, QJsonObject{{u"inquiry"_s, QJsonArray{u"FAILED"_s}},
                                                                {u"errors"_s, persianErrors()}}}});
    FakeTaxServer fake(config);
    auto client = clientFor(fake);
    const std::optional<TLCInquiryResult> result = inquireAsync(*client, u"u-3"_s);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(InquiryStatusToSendStatus(result->status.value_or(QString()), TLCSendStatus::ssQueryError),
              TLCSendStatus::ssFailed);
    ASSERT_EQ(result->data.error.size(), 1);
    EXPECT_EQ(result->data.error.first().msg, std::optional<QString>(PERSIAN_ERROR));
    EXPECT_TRUE(result->data.GetAllMsg().contains(PERSIAN_ERROR));

    // A uid the fake never received comes back as a readable answer whose status maps to
    // ssNot_Found, not as an error.
    const std::optional<TLCInquiryResult> unknown = inquireAsync(*client, u"never-sent"_s);
    ASSERT_TRUE(unknown.has_value());
    EXPECT_EQ(InquiryStatusToSendStatus(unknown->status.value_or(QString()), TLCSendStatus::ssQueryError),
              TLCSendStatus::ssNot_Found);
}

TEST(TaxApiClient, ErrorPacketsReachTheErrorCallbackWithTheirText)
{
    // Each case makes the fake answer one packet type with an error packet in the given form,
    // filled from the errors key. Every case must reach onError as a server error carrying the
    // exact code and text.
    const struct
    {
        QString packetType;
        QString behaviour;
    } cases[] = {
        {u"GET_ECONOMIC_CODE_INFORMATION"_s, u"ERROR_MSG"_s},
        {u"GET_ECONOMIC_CODE_INFORMATION"_s, u"ERROR_MESSAGE"_s},
        // Its items would read as empty inquiry results if the packet type were not looked at.
        {u"INQUIRY_BY_UID"_s, u"ERROR_MSG"_s},
    };
    for (const auto &c : cases)
    {
        QJsonObject config = baseConfig();
        config.insert(u"packets"_s, QJsonObject{{c.packetType, c.behaviour}});
        config.insert(u"errors"_s, persianErrors());
        FakeTaxServer fake(config);
        auto client = clientFor(fake);
        Outcome outcome;
        std::optional<TLCResul_Economic> economic;
        std::optional<TLCTaxApiClient::TInquiryOne> inquiry;
        // Inquiry packets go through the inquiry call and the rest through the economic-code call,
        // so the error handling is checked on both parsers.
        if (c.packetType == u"INQUIRY_BY_UID")
            client->InquiryByUidAndFiscalIdAsync(u"u-9"_s, CLIENT_ID, u"3"_s, outcome.onResult(inquiry),
                                                 outcome.onResultError(), outcome.onError());
        else
            client->GetEconomicCodeInformationAsync(u"10101010"_s, u"3"_s, outcome.onResult(economic),
                                                    outcome.onResultError(), outcome.onError());
        const std::string label = QString(c.packetType + u" "_s + c.behaviour).toStdString();
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); })) << label;
        EXPECT_EQ(outcome.errors, 1) << label;
        ASSERT_TRUE(outcome.list.has_value()) << label;
        ASSERT_EQ(outcome.list->Errors.size(), 1) << label;
        EXPECT_EQ(outcome.list->Errors[0].ErrorType, TQVHttpErrorType::etServerError);
        EXPECT_EQ(outcome.list->Errors[0].code, u"0100"_s);
        EXPECT_EQ(outcome.list->Errors[0].msg, PERSIAN_ERROR);
        // message() ends each error message with CRLF, giving one line for the single error here.
        EXPECT_EQ(outcome.list->message(), PERSIAN_ERROR + u"\r\n"_s);
    }
}

TEST(TaxApiClient, FailedTokenRequestHintsAtTheIdOrKey)
{
    QJsonObject config = baseConfig();
    // The fake answers GET_TOKEN with HTTP 500.
    config.insert(u"packets"_s, QJsonObject{{u"GET_TOKEN"_s, u"HTTP500"_s}});
    FakeTaxServer fake(config);
    auto client = clientFor(fake);
    Outcome outcome;
    std::optional<TLCFiscalInformationModel> fiscal;
    client->GetFiscalInformationAsync(QString(), u"8"_s, outcome.onResult(fiscal), outcome.onResultError(),
                                      outcome.onError());
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    ASSERT_EQ(outcome.errors, 1);
    ASSERT_EQ(outcome.list->Errors.size(), 1);
    // The HTTP status becomes the error code. The CRLF inside msg shows that further text was
    // added on its own line after the server's reply.
    EXPECT_EQ(outcome.list->Errors[0].code, u"500"_s);
    EXPECT_TRUE(outcome.list->Errors[0].msg.contains(u"\r\n"_s));
    // Without a token the fiscal request is never sent.
    EXPECT_TRUE(fake.requestsOf(u"GET_FISCAL_INFORMATION"_s).isEmpty());
    // The next call asks for a token again.
    EXPECT_THROW(client->GetFiscalInformation(QString()), TQVHttpExceptionList);
    // A failed token request is not remembered, so the blocking call asks again, fails again and
    // throws.
    EXPECT_EQ(fake.requestsOf(u"GET_TOKEN"_s).size(), 2);
}

TEST(TaxApiClient, BadAnswersAndTransportFailures)
{
    struct Case
    {
        QString behaviour;
        bool resultError;
        QString code;
    };
    // NONJSON is the only case handled as an unreadable answer, through onResultError with code
    // 700. The other cases reach onError with the HTTP status, 408 for the read timeout, or 302
    // for an unfollowed redirect.
    const Case cases[] = {
        {u"NONJSON"_s, true, u"700"_s},
        {u"HTTP500"_s, false, u"500"_s},
        {u"DELAY"_s, false, u"408"_s},
        {u"REDIRECT"_s, false, u"302"_s},
    };
    for (const Case &c : cases)
    {
        QJsonObject config = baseConfig();
        config.insert(u"packets"_s, QJsonObject{{u"GET_FISCAL_INFORMATION"_s, c.behaviour}});
        // In the DELAY case the fake's delay outlasts the 700 ms read timeout set below, which the
        // test expects to end in code 408.
        config.insert(u"delay"_s, 2);
        FakeTaxServer fake(config);
        auto client = clientFor(fake);
        client->setReadTimeout(700);
        Outcome outcome;
        std::optional<TLCFiscalInformationModel> fiscal;
        client->GetFiscalInformationAsync(QString(), u"9"_s, outcome.onResult(fiscal), outcome.onResultError(),
                                          outcome.onError());
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); })) << c.behaviour.toStdString();
        EXPECT_EQ(outcome.resultErrors, c.resultError ? 1 : 0) << c.behaviour.toStdString();
        EXPECT_EQ(outcome.errors, c.resultError ? 0 : 1) << c.behaviour.toStdString();
        ASSERT_TRUE(outcome.list.has_value());
        ASSERT_FALSE(outcome.list->Errors.isEmpty());
        EXPECT_EQ(outcome.list->Errors[0].code, c.code) << c.behaviour.toStdString();
        EXPECT_EQ(outcome.id, u"9"_s);
        // A request to /moved would mean the client followed the redirect.
        for (const QJsonObject &entry : fake.log())
            EXPECT_NE(entry.value(u"path"_s).toString(), u"/moved"_s) << "the redirect was followed";
    }
}

TEST(TaxApiClient, RefusedTokenIsRenewedAndTheCallRepeatedOnce)
{
    QJsonObject config = baseConfig();
    // The fake accepts each token for one call only, so every later call is refused once, gets a
    // fresh token and is repeated.
    config.insert(u"tokenUses"_s, 1);
    config.insert(u"uids"_s, QJsonObject{{u"u-4"_s, QJsonObject{{u"inquiry"_s, QJsonArray{u"SUCCESS"_s}}}}});
    FakeTaxServer fake(config);
    auto client = clientFor(fake);
    ASSERT_TRUE(inquireAsync(*client, u"u-4"_s).has_value());
    // The token was good for one use: the second call is refused, renewed and repeated.
    ASSERT_TRUE(inquireAsync(*client, u"u-4"_s).has_value());
    EXPECT_EQ(fake.requestsOf(u"GET_TOKEN"_s).size(), 2);
    int refused = 0;
    for (const QJsonObject &entry : fake.log())
        refused += entry.value(u"refused"_s).toString() == u"token" ? 1 : 0;
    EXPECT_EQ(refused, 1);
    // The blocking form does the same.
    EXPECT_EQ(client->InquiryByUidAndFiscalId(u"u-4"_s, CLIENT_ID)->status, std::optional<QString>(u"SUCCESS"_s));
    // The blocking form likewise spends its one-use token after a refusal and fetches a third.
    EXPECT_EQ(fake.requestsOf(u"GET_TOKEN"_s).size(), 3);
    expectNoProblems(fake);
}

TEST(TaxApiClient, TokenIsRenewedBeforeItExpires)
{
    QJsonObject config = baseConfig();
    // The token counts as expired one second after it was issued; the wait below allows up to 3000
    // ms for that.
    config.insert(u"tokenExpiresIn"_s, 1); // seconds from now
    FakeTaxServer fake(config);
    auto client = clientFor(fake);
    client->GetFiscalInformation(QString());
    EXPECT_TRUE(client->HasUsableToken());
    ASSERT_TRUE(waitUntil([&] { return !client->HasUsableToken(); }, 3000));
    client->GetFiscalInformation(QString());
    EXPECT_EQ(fake.requestsOf(u"GET_TOKEN"_s).size(), 2);

    // An absolute expiry in milliseconds that has passed counts as expired too.
    QJsonObject past = baseConfig();
    // Read as absolute milliseconds since the epoch, a value that lies in the past, so the token
    // is unusable at once.
    past.insert(u"tokenExpiresIn"_s, 1600000000000.0);
    FakeTaxServer fake2(past);
    auto client2 = clientFor(fake2);
    client2->RequestToken();
    EXPECT_FALSE(client2->HasUsableToken());
    // Only the first fake is checked for problems.
    expectNoProblems(fake);
}

TEST(TaxApiClient, ConcurrentTokenRequestsShareOneOutcome)
{
    FakeTaxServer fake(baseConfig());
    auto client = clientFor(fake);
    client->GetServerInformation();
    int ok = 0;
    int failed = 0;
    // Three token requests made before any answer arrives share a single GET_TOKEN. Each caller's
    // continuation still runs once, so ok reaches 3.
    for (int i = 0; i < 3; ++i)
        client->NeedTokenAsync([&] { ++ok; }, [&](const QString &, const TQVHttpExceptionList &) { ++failed; },
                               QString::number(i));
    ASSERT_TRUE(waitUntil([&] { return ok + failed == 3; }));
    EXPECT_EQ(ok, 3);
    EXPECT_EQ(fake.requestsOf(u"GET_TOKEN"_s).size(), 1);
    // With a usable token the continuation runs at once.
    bool immediate = false;
    // A null error callback is passed here because this path runs the continuation straight away,
    // before returning, and never fails.
    client->NeedTokenAsync([&] { immediate = true; }, nullptr, u"x"_s);
    EXPECT_TRUE(immediate);
}

TEST(TaxApiClient, MissingServerKeyEndsTheSendWithoutSending)
{
    QJsonObject config = baseConfig();
    // The fake's server information then carries no public key to encrypt the packet's key with.
    config.insert(u"noKeys"_s, true);
    FakeTaxServer fake(config);
    auto client = clientFor(fake);
    Outcome outcome;
    std::optional<QList<TLCPacketResponse>> responses;
    client->SendInvoiceAsync(TaxApiTest::sampleInvoice(CLIENT_ID, 1), QString(), u"5"_s, outcome.onResult(responses),
                             outcome.onResultError(), outcome.onError());
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    EXPECT_EQ(outcome.errors, 1);
    // Code 701 marks a failure inside the client itself, reported before anything is sent. The
    // blocking form throws TLCException for it, not an HTTP error list.
    EXPECT_EQ(outcome.list->Errors[0].code, u"701"_s);
    EXPECT_TRUE(fake.requestsOf(u"INVOICE.V01"_s).isEmpty());
    EXPECT_THROW(client->SendInvoice(TaxApiTest::sampleInvoice(CLIENT_ID, 1), QString()), TLCException);
}

TEST(TaxApiClient, PlainHttpToAnotherHostIsRefusedBeforeSending)
{
    TLCTaxApiClient client(CLIENT_ID, SellerKeys::get().pkcs8Pem, TLCClientType::ctSELF_TSP,
                           u"http://tp.tax.gov.ir/req/api/"_s);
    Outcome outcome;
    client.GetServerInformationAsync([&] { ++outcome.results; }, outcome.onError(), u"1"_s);
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }, 1000));
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(outcome.list->Errors[0].code, u"701"_s);
    EXPECT_THROW(client.GetServerInformation(), TLCException);
}

TEST(TaxApiClient, CertificateOfAnUntrustedAuthorityIsRefused)
{
    // The second argument makes the fake serve TLS with a certificate from its own CA, which is
    // not in the default trust store.
    FakeTaxServer fake(baseConfig(), true);
    auto client = clientFor(fake);
    try
    {
        client->GetServerInformation();
        ADD_FAILURE() << "an untrusted certificate was accepted";
    }
    catch (const TQVHttpExceptionList &list)
    {
        ASSERT_FALSE(list.Errors.isEmpty());
        EXPECT_NE(list.Errors[0].code, u"200"_s);
    }
    // The handshake failed before any request was read, so the fake logged nothing.
    EXPECT_TRUE(fake.log().isEmpty());
}

TEST(TaxApiClient, CertificateOfATrustedAuthorityIsAccepted)
{
    FakeTaxServer fake(baseConfig(), true);
    auto client = clientFor(fake);
    const QString base = fake.baseUrl();
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(fake.caPath());
    ASSERT_EQ(ca.size(), 1);
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration before = config;
    // Trusts the fake's CA through Qt's process-wide default configuration, which the client's
    // connections pick up.
    config.addCaCertificate(ca.first());
    QSslConfiguration::setDefaultConfiguration(config);
    EXPECT_EQ(client->GetServerInformation().publicKeys.size(), 1);
    // Restores the default so later tests see the original trust store. The call above uses
    // EXPECT, so this line still runs when that check fails.
    QSslConfiguration::setDefaultConfiguration(before);
    expectNoProblems(fake);
    EXPECT_TRUE(base.startsWith(u"https://"_s));
}

TEST(TaxApiClient, ASendThatCannotReachTheServerSaysWhatToDo)
{
    quint16 port = 0;
    {
        // Binds a free port and closes it when the block ends, so the client connects to a port
        // with nothing listening.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    ASSERT_TRUE(SellerKeys::get().ok) << SellerKeys::get().error.toStdString();
    TLCTaxApiClient client(CLIENT_ID, SellerKeys::get().pkcs8Pem, TLCClientType::ctSELF_TSP,
                           u"http://127.0.0.1:%1/"_s.arg(port));
    Outcome sent;
    std::optional<QList<TLCPacketResponse>> responses;
    client.SendInvoiceAsync(TaxApiTest::sampleInvoice(CLIENT_ID, 1002), u"u-9"_s, u"42"_s, sent.onResult(responses),
                            sent.onResultError(), sent.onError());
    ASSERT_TRUE(waitUntil([&] { return sent.done(); }));
    EXPECT_EQ(sent.results, 0);
    ASSERT_TRUE(sent.list.has_value());
    ASSERT_FALSE(sent.list->Errors.isEmpty());
    // Code 111 is the socket's connection-refused code. The shown text adds a Persian explanation
    // and advice on top of the system's own message.
    EXPECT_EQ(sent.list->Errors[0].code, u"111"_s) << "callers still see the socket's code";
    const QString shown = sent.list->GetAllMsg();
    EXPECT_TRUE(shown.contains(u"سرور اتصال را نپذیرفت"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"اتصال اینترنت را بررسی کنید"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Connection refused"_s, Qt::CaseInsensitive)) << shown.toStdString();
    // A server never reached says nothing of the seller's id or key.
    EXPECT_FALSE(shown.contains(u"کلید خصوصی"_s)) << shown.toStdString();
}

TEST(TaxApiClient, TheTokenHintBlamesTheKeyOnlyWhenTheServerAnswered)
{
    const QString hint = u"کلید خصوصی"_s;
    for (const bool reached : {true, false})
    {
        QJsonObject config = baseConfig();
        config.insert(u"packets"_s, QJsonObject{{u"GET_TOKEN"_s, u"HTTP500"_s}});
        FakeTaxServer fake(config);
        QString base = fake.baseUrl();
        // In the unreached case the address is a port whose probe closes at the end of this block.
        // The token request then fails before any server answers, and the key hint must be absent.
        if (!reached)
        {
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            base = u"http://127.0.0.1:%1/"_s.arg(probe.serverPort());
        }
        TLCTaxApiClient client(CLIENT_ID, SellerKeys::get().pkcs8Pem, TLCClientType::ctSELF_TSP, base);
        Outcome outcome;
        client.RequestTokenAsync([&outcome] { ++outcome.results; }, outcome.onError(), u"5"_s);
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); })) << reached;
        ASSERT_TRUE(outcome.list.has_value()) << reached;
        EXPECT_EQ(outcome.list->GetAllMsg().contains(hint), reached) << outcome.list->GetAllMsg().toStdString();
    }
}

// The bulk add stamps every invoice 00:01 Tehran time, when UTC is still on the day before. The
// tax system, whose day is the UTC day of the issue instant, to the day, takes its tax number.
TEST(TaxApiClient, ABulkAddedInvoiceCarriesTheTaxSystemsDay)
{
    FakeTaxServer fake(baseConfig());
    auto client = clientFor(fake);
    // Names the fake as the seller's server, so the bulk-added invoice is sent to it.
    const SellerTaxIdentity seller{u"14003778990"_s, CLIENT_ID, 0, fake.baseUrl(), u"secret:tax-key-x"_s};
    // Each field is matched to the cell in the same position. sheet.map records, column by column,
    // the index of that field in BulkAddTargets.
    const QStringList fields{u"inno"_s, u"indatim"_s, u"sstid"_s, u"sstt"_s, u"am"_s,
                             u"fee"_s,  u"vra"_s,     u"prdis"_s, u"adis"_s, u"tsstam"_s};
    const QStringList cells{u"7"_s,    u"1403/05/13"_s, u"2710000138624"_s, u"کالا"_s, u"1"_s,
                            u"1000"_s, u"10"_s,         u"1000"_s,          u"1000"_s, u"1100"_s};
    TaxImportSheet sheet;
    sheet.fileName = u"/tmp/rows.xlsx"_s;
    const QList<TaxImportTarget> &targets = BulkAddTargets();
    for (const QString &field : fields)
    {
        const auto found = std::find_if(targets.begin(), targets.end(),
                                        [&field](const TaxImportTarget &t) { return t.fieldName == field; });
        ASSERT_NE(found, targets.end()) << field.toStdString();
        sheet.map.append(static_cast<int>(found - targets.begin()));
    }
    // The sheet holds one data row. The cell lambda ignores the row and returns the column's cell.
    sheet.firstRow = 1;
    sheet.lastRow = 1;
    sheet.cell = [&cells](int, int column) { return cells.value(column); };
    const TaxBulkAddResult added = BuildBulkPacks(sheet, seller, seller.economicCode);
    QStringList errors;
    // Only error-type logs fail the build here; logs of other types are let through.
    for (const TLCLog &log : added.logs.Items())
        if (log.LogType == TLCLogTypes::ltError)
            errors.append(log.FieldName + u": "_s + log.Msg);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_EQ(added.packs.size(), 1);

    Outcome sent;
    std::optional<QList<TLCPacketResponse>> responses;
    client->SendInvoiceAsync(added.packs.first().Invoice, added.packs.first().Uid, u"1"_s, sent.onResult(responses),
                             sent.onResultError(), sent.onError());
    ASSERT_TRUE(waitUntil([&] { return sent.done(); }));
    const QList<QJsonObject> sends = fake.requestsOf(u"INVOICE.V01"_s);
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends.first().value(u"problems"_s).toArray(), QJsonArray())
        << QJsonDocument(sends.first().value(u"problems"_s).toArray()).toJson().toStdString();
    EXPECT_EQ(sent.results, 1) << (sent.list ? sent.list->GetAllMsg().toStdString() : std::string());
    // What the tax system decrypted: 1403/05/13 00:01 Tehran is 2024-08-02 20:31 UTC, day 19937.
    const QJsonObject header = sends.first().value(u"invoice"_s).toObject().value(u"header"_s).toObject();
    // Compared in whole minutes, so seconds and milliseconds in indatim do not matter.
    EXPECT_EQ(header.value(u"indatim"_s).toInteger() / 60000,
              QDateTime(QDate(2024, 8, 2), QTime(20, 31), QTimeZone::utc()).toMSecsSinceEpoch() / 60000);
    EXPECT_EQ(header.value(u"taxid"_s).toString(), u"A1B2C304DE100000000072"_s);
}
