/*
 * Exercises TQVHttpClient against a LocalHttpServer that runs inside the test process. Each test
 * scripts a reply per path, sends a request through Get, Post or PostStream, and then checks two
 * things: the TQVHttpResponse that comes back, and the requests the server recorded. For the TLS
 * tests, a test CA is added once to the process-wide default SSL configuration, so the test server
 * is trusted while certificate checks stay on. The remaining tests cover the static socket-failure
 * mapping, the response's JSON and result-DTO readers, how TQVHttpExceptionList builds its
 * messages, and the user-facing text that Durvan::NetworkFailureText builds from a failed
 * response.
 */
#include <gtest/gtest.h>

#include <QSslConfiguration>
#include <QSslSocket>

#include "LocalHttpServer.h"
#include "foundation/NetworkFailureText.h"
#include "foundation/QVHttpClient.h"

using namespace Qt::Literals::StringLiterals;
using DurvanTest::LocalHttpServer;
using DurvanTest::ScriptedReply;
using DurvanTest::TestCertificates;

namespace
{

// The test CA joins the trusted store of this test program only; verification stays on.
void trustTestCa()
{
    // This static guard makes the CA get appended only once per process; it stays false when the
    // test certificates failed to load.
    static bool done = false;
    if (done || !TestCertificates::get().ok)
        return;
    // Copies the current default, adds the CA, and installs the result back, so connections made
    // after this point start from it.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(TestCertificates::get().ca);
    QSslConfiguration::setDefaultConfiguration(config);
    done = true;
}

class QVHttpClient : public ::testing::Test
{
protected:
    // Runs once before any test of the fixture, so the CA is already trusted by the time each test
    // starts its servers.
    static void SetUpTestSuite() { trustTestCa(); }

    // Skips when Qt has no TLS backend; otherwise it fails with the loader's error text if the
    // test certificates could not be made.
    void requireTls()
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS backend";
        ASSERT_TRUE(TestCertificates::get().ok) << TestCertificates::get().error.toStdString();
    }

    // Each test gets a fresh client, built from a version string and the Accept type; the
    // accept-header check below expects that second argument.
    TQVHttpClient client{u"1.0"_s, u"application/json"_s};
};

TEST_F(QVHttpClient, SendsItsHeadersBodyAndBearerToken)
{
    LocalHttpServer server;
    // The reply fields are status, reason, body and extra headers, then a number and two flags;
    // later tests set the flags to drop the connection or to stall.
    server.script("/p", {200, "OK", R"({"ok":1})", {}, 0, false, false});
    client.setAuthorizeBearerToken(u"tok-123"_s);
    client.setHeaders({{u"X-Trace"_s, u"abc"_s}});
    // The body holds non-ASCII text, so the UTF-8 encoding on the wire can be compared byte for
    // byte with body.toUtf8().
    const QString body = u"{\"t\":\""_s + QString::fromUtf8("سلام") + u"\"}";

    const TQVHttpResponse response = client.Post(body, server.url(u"/p"_s));

    EXPECT_EQ(response.ResponseCode, 200);
    EXPECT_EQ(response.Content, uR"({"ok":1})"_s);
    // A 200 reply leaves Message empty; the error statuses in later tests fill it.
    EXPECT_TRUE(response.Message.isEmpty());
    ASSERT_EQ(server.received().size(), 1);
    const DurvanTest::ReceivedRequest sent = server.received().first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, body.toUtf8());
    // Recorded header names are looked up in lowercase; the client adds a utf-8 charset to the
    // content type it was given at construction.
    EXPECT_EQ(sent.headers.value("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(sent.headers.value("accept"), "application/json");
    EXPECT_EQ(sent.headers.value("authorization"), "Bearer tok-123");
    EXPECT_EQ(sent.headers.value("x-trace"), "abc");
    // Only the prefix of the browser-like User-Agent is pinned; the rest may vary.
    EXPECT_TRUE(sent.headers.value("user-agent").startsWith("Mozilla/5.0 (Windows NT 10.0; Win64; x64)"));
}

TEST_F(QVHttpClient, BasicCredentialsReplaceTheToken)
{
    LocalHttpServer server;
    // A default ScriptedReply; the 200 check below shows that it answers with that status.
    server.script("/g", {});
    client.setAuthorizeBearerToken(u"tok"_s);
    // The Basic credentials are set after the token, and they decide the authorization header.
    client.setBasicCredentials(u"user"_s, u"pass"_s);
    EXPECT_EQ(client.Get(server.url(u"/g"_s)).ResponseCode, 200);
    ASSERT_EQ(server.received().size(), 1);
    EXPECT_EQ(server.received().first().headers.value("authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(server.received().first().method, "GET");
}

TEST_F(QVHttpClient, PostDecodesByDeclaredCharsetAndPostStreamAlwaysAsUtf8)
{
    LocalHttpServer server;
    // The body bytes are Latin-1 and the Content-Type says so, so Post decodes them by the
    // declared charset into the accented word.
    server.script("/latin",
                  {200, "OK", "caf\xE9", {{"Content-Type", "text/plain; charset=iso-8859-1"}}, 0, false, false});
    EXPECT_EQ(client.Post(u"x"_s, server.url(u"/latin"_s)).Content, QString::fromUtf8("café"));
    // PostStream decodes as UTF-8 despite the declared Latin-1, so its result equals
    // QString::fromUtf8 of the same raw bytes.
    EXPECT_EQ(client.PostStream(u"x"_s, server.url(u"/latin"_s)).Content, QString::fromUtf8("caf\xE9"));
}

TEST_F(QVHttpClient, ErrorStatusKeepsStatusAndNamesIt)
{
    LocalHttpServer server;
    server.script("/missing", {404, "Not Found", R"({"error":"x"})", {}, 0, false, false});
    // Runs the same checks for GET and for POST: on an error reply the status and body survive,
    // and Message names the HTTP status line.
    for (const bool post : {false, true})
    {
        const TQVHttpResponse response =
            post ? client.Post(u"{}"_s, server.url(u"/missing"_s)) : client.Get(server.url(u"/missing"_s));
        EXPECT_EQ(response.ResponseCode, 404);
        EXPECT_EQ(response.Message, u"HttpProtocolError: HTTP/1.1 404 Not Found"_s);
        EXPECT_EQ(response.Content, uR"({"error":"x"})"_s);
    }
}

TEST_F(QVHttpClient, SocketFailureTable)
{
    // Each row gives the socket error number fed in and the expected ResponseCode and Message. 13
    // and 110 become 403 and 408 with fixed texts; the other numbers pass through as the code,
    // with the socket text kept.
    const struct
    {
        int errorNumber;
        int code;
        QString message;
    } rows[] = {
        {13, 403, QString::fromUtf8("دسترسی وجود ندارد")},
        {110, 408, TQVHttpClient::TimeOutMessage()},
        {111, 111, u"socket text"_s},
        {104, 104, u"socket text"_s},
    };
    for (const auto &row : rows)
    {
        const TQVHttpResponse response = TQVHttpClient::SocketFailureResponse(row.errorNumber, u"socket text"_s);
        EXPECT_EQ(response.ResponseCode, row.code) << row.errorNumber;
        EXPECT_EQ(response.Message, row.message) << row.errorNumber;
    }
    // Pins the exact timeout text that the other tests compare through TimeOutMessage().
    EXPECT_EQ(TQVHttpClient::TimeOutMessage(), QString::fromUtf8("زمان ارتباط به پایان رسید"));
}

TEST_F(QVHttpClient, RefusedConnectionGivesTheSocketErrorNumber)
{
    // closedPort() gives a port with no listener, so each of the three methods ends with
    // ResponseCode 111.
    const QString url = u"http://127.0.0.1:%1/x"_s.arg(DurvanTest::closedPort());
    // All three requests run while the initializer list is built, before the loop checks any of
    // them.
    for (const TQVHttpResponse &response :
         {client.Get(url), client.Post(u"{}"_s, url), client.PostStream(u"{}"_s, url)})
    {
        EXPECT_EQ(response.ResponseCode, 111);
        EXPECT_FALSE(response.Message.isEmpty());
    }
}

TEST_F(QVHttpClient, ConnectionClosedWithoutAnswerGivesConnectionReset)
{
    LocalHttpServer server;
    // With the sixth field set, the server reads the request and then closes without replying.
    server.script("/drop", {200, "OK", {}, {}, 0, true, false});
    const TQVHttpResponse response = client.Post(u"{}"_s, server.url(u"/drop"_s));
    EXPECT_EQ(response.ResponseCode, 104);
    EXPECT_FALSE(response.Message.isEmpty());
    // The network layer would send it again on its own; a POST must reach the peer once.
    EXPECT_EQ(server.received().size(), 1);
}

TEST_F(QVHttpClient, ReadTimeOutIs408ForPostButTheLastStatusForGet)
{
    LocalHttpServer server;
    // With the seventh field set, the server takes the request and never replies, so only the read
    // timeout ends each call.
    server.script("/slow", {200, "OK", {}, {}, 0, false, true});
    // A short read timeout keeps each stalled call brief.
    client.setReadTimeout(300);

    for (const TQVHttpResponse &response :
         {client.Post(u"{}"_s, server.url(u"/slow"_s)), client.PostStream(u"{}"_s, server.url(u"/slow"_s))})
    {
        EXPECT_EQ(response.ResponseCode, 408);
        EXPECT_EQ(response.Message, TQVHttpClient::TimeOutMessage());
    }
    const TQVHttpResponse get = client.Get(server.url(u"/slow"_s));
    // GET differs from the POST methods: it returns ResponseCode -1 and a message prefixed
    // ReadTimeout, not 408 with the timeout text.
    EXPECT_EQ(get.ResponseCode, -1);
    EXPECT_TRUE(get.Message.startsWith(u"ReadTimeout: "_s)) << get.Message.toStdString();
}

TEST_F(QVHttpClient, ConnectionTimeOutIs408ForEveryMethod)
{
    requireTls();
    // The server takes the connection but never starts TLS, so the request is never sent.
    LocalHttpServer::Tls stalling;
    stalling.stallHandshake = true;
    LocalHttpServer server(stalling);
    // The same short timeout also bounds the stalled TLS setup, since both GET and POST end in 408
    // here.
    client.setReadTimeout(300);
    const QString url = server.url(u"/x"_s);
    for (const TQVHttpResponse &response : {client.Get(url), client.Post(u"{}"_s, url)})
    {
        EXPECT_EQ(response.ResponseCode, 408);
        EXPECT_EQ(response.Message, TQVHttpClient::TimeOutMessage());
    }
}

TEST_F(QVHttpClient, OnlyACertificateFromATrustedIssuerForThisHostIsAccepted)
{
    requireTls();
    const TestCertificates &certs = TestCertificates::get();
    const struct
    {
        const char *what;
        QSslCertificate certificate;
        QSslKey key;
        bool accepted;
    } cases[] = {
        {"signed by the trusted CA for 127.0.0.1", certs.server, certs.serverKey, true},
        {"self-signed", certs.selfSigned, certs.selfSignedKey, false},
        {"trusted CA but another host name", certs.otherName, certs.otherNameKey, false},
    };
    for (const auto &c : cases)
    {
        // Each case gets a new server, so received() holds only that case's requests.
        LocalHttpServer server(LocalHttpServer::Tls{c.certificate, c.key, false});
        server.script("/t", {200, "OK", "{}", {}, 0, false, false});
        const TQVHttpResponse response = client.Get(server.url(u"/t"_s));
        if (c.accepted)
        {
            EXPECT_EQ(response.ResponseCode, 200) << c.what << ' ' << response.Message.toStdString();
        }
        else
        {
            EXPECT_EQ(response.ResponseCode, -1) << c.what;
            EXPECT_TRUE(response.Message.startsWith(u"SslHandshakeFailedError: "_s)) << c.what;
            // A refused handshake means no HTTP request reached the server.
            EXPECT_TRUE(server.received().isEmpty()) << c.what;
        }
    }
}

TEST_F(QVHttpClient, RedirectToAnotherHostLeavesTheTokenBehind)
{
    LocalHttpServer first;
    LocalHttpServer second;
    second.script("/there", {200, "OK", "arrived", {}, 0, false, false});
    // /same redirects with a relative Location, so the second hop stays on the first server.
    first.script("/same", {302, "Found", {}, {{"Location", "/here"}}, 0, false, false});
    first.script("/here", {200, "OK", "here", {}, 0, false, false});
    // /away points to the second server's absolute URL, which is a different port on the same
    // address.
    first.script("/away",
                 {307, "Temporary Redirect", {}, {{"Location", second.url(u"/there"_s).toUtf8()}}, 0, false, false});
    client.setAuthorizeBearerToken(u"secret"_s);
    // An authorization entry passed through setHeaders is also dropped on the cross-server hop,
    // while X-Other passes through.
    client.setHeaders({{u"authorization"_s, u"Bearer also-secret"_s}, {u"X-Other"_s, u"1"_s}});

    const TQVHttpResponse same = client.Post(u"{}"_s, first.url(u"/same"_s));
    EXPECT_EQ(same.Content, u"here"_s);
    ASSERT_EQ(first.received().size(), 2);
    // On the same-server hop, the bearer token wins over the authorization entry from setHeaders.
    EXPECT_EQ(first.received().at(1).headers.value("authorization"), "Bearer secret");

    const TQVHttpResponse away = client.Post(u"{\"a\":1}"_s, first.url(u"/away"_s));
    EXPECT_EQ(away.ResponseCode, 200);
    EXPECT_EQ(away.Content, u"arrived"_s);
    ASSERT_EQ(second.received().size(), 1);
    const DurvanTest::ReceivedRequest arrived = second.received().first();
    EXPECT_FALSE(arrived.headers.contains("authorization"));
    EXPECT_EQ(arrived.headers.value("x-other"), "1");
    EXPECT_EQ(arrived.method, "POST"); // 307 keeps the method and body
    EXPECT_EQ(arrived.body, "{\"a\":1}");
}

TEST_F(QVHttpClient, RedirectRules)
{
    LocalHttpServer server;
    // A 303 answer to a POST continues as a GET to /end.
    server.script("/see", {303, "See Other", {}, {{"Location", "/end"}}, 0, false, false});
    server.script("/end", {200, "OK", "end", {}, 0, false, false});
    // /loop redirects to itself, so the client stops at its redirect limit and returns the last
    // 302 with a TooManyRedirects message.
    server.script("/loop", {302, "Found", {}, {{"Location", "/loop"}}, 0, false, false});

    EXPECT_EQ(client.Post(u"{}"_s, server.url(u"/see"_s)).Content, u"end"_s);
    EXPECT_EQ(server.received().last().method, "GET");

    const TQVHttpResponse loop = client.Get(server.url(u"/loop"_s));
    EXPECT_EQ(loop.ResponseCode, 302);
    EXPECT_TRUE(loop.Message.startsWith(u"TooManyRedirects: "_s));

    // With redirect handling off, the 303 comes back as it is, and Message still names it.
    client.setHandleRedirects(false);
    const TQVHttpResponse kept = client.Get(server.url(u"/see"_s));
    EXPECT_EQ(kept.ResponseCode, 303);
    EXPECT_FALSE(kept.Message.isEmpty());
}

TEST_F(QVHttpClient, RedirectFromHttpsToHttpIsRefused)
{
    requireTls();
    const TestCertificates &certs = TestCertificates::get();
    LocalHttpServer plain;
    plain.script("/in-clear", {200, "OK", "leaked", {}, 0, false, false});
    LocalHttpServer secure(LocalHttpServer::Tls{certs.server, certs.serverKey, false});
    // The secure server sends the client to the plain server's http URL.
    secure.script("/down", {302, "Found", {}, {{"Location", plain.url(u"/in-clear"_s).toUtf8()}}, 0, false, false});

    const TQVHttpResponse response = client.Get(secure.url(u"/down"_s));
    EXPECT_EQ(response.ResponseCode, 302);
    EXPECT_TRUE(response.Message.startsWith(u"InsecureRedirectError: "_s));
    // Nothing reached the plain server, so no request went out without TLS.
    EXPECT_TRUE(plain.received().isEmpty());
}

// A test double whose gateway choice is fixed at construction and whose answer check accepts only
// the text OK after trimming.
class FixedSmsCheck final : public IQVSmsAnswerCheck
{
public:
    explicit FixedSmsCheck(bool ownGateway) : m_own(ownGateway) {}
    bool UsesOwnGateway() const override { return m_own; }
    bool CheckRemoteSMSResult(const QString &answer) const override { return answer.trimmed() == u"OK"; }

private:
    bool m_own;
};

TEST(QVHttpResponse, GetAsJsonOnlyForObjects)
{
    // Only a JSON object yields a value. Whitespace around an object is accepted; arrays, plain
    // text, empty content and malformed content yield none.
    const std::pair<const char *, bool> cases[] = {
        {R"( {"a":1} )", true}, {"[]", false}, {"plain", false}, {"", false}, {"{broken", false}, {"[1,{}]", false}};
    for (const auto &[content, isObject] : cases)
    {
        TQVHttpResponse response;
        response.Content = QString::fromUtf8(content);
        EXPECT_EQ(response.GetAsJson().has_value(), isObject) << content;
    }
}

TEST(QVHttpResponse, ResultDtoFromTheMakersServiceOrTheOwnGateway)
{
    TQVHttpResponse response;
    // Types get converted: isOk is the string True, param2 is a number and icon is a string.
    // Param2 becomes the text 7, Icon becomes 2, and extra is ignored.
    response.Content =
        uR"({"isOk":"True","showMsg":true,"msg":"m","title":"t","body":"b","param1":"p1","param2":7,"count":3,"icon":"2","extra":0})"_s;
    const std::optional<TQVHttpResultDto> dto = response.GetAsResultDto(FixedSmsCheck(false));
    ASSERT_TRUE(dto.has_value());
    EXPECT_TRUE(dto->IsOk);
    EXPECT_TRUE(dto->ShowMsg);
    EXPECT_EQ(dto->Msg, u"m"_s);
    EXPECT_EQ(dto->Title, u"t"_s);
    EXPECT_EQ(dto->Body, u"b"_s);
    EXPECT_EQ(dto->Param1, u"p1"_s);
    EXPECT_EQ(dto->Param2, u"7"_s);
    EXPECT_EQ(dto->Count, 3);
    EXPECT_EQ(dto->Icon, 2);

    // A count that is not a whole 32-bit number stops the reading there.
    for (const QString &count : {u"\"many\""_s, u"1e20"_s, u"2.5"_s, u"null"_s})
    {
        // Icon comes after count and also stays 0, so reading stops at the bad count, while IsOk,
        // read before it, is kept.
        response.Content = uR"({"isOk":true,"count":)"_s + count + uR"(,"icon":4})"_s;
        const std::optional<TQVHttpResultDto> partial = response.GetAsResultDto(FixedSmsCheck(false));
        ASSERT_TRUE(partial.has_value());
        EXPECT_TRUE(partial->IsOk);
        EXPECT_EQ(partial->Count, 0) << count.toStdString();
        EXPECT_EQ(partial->Icon, 0) << count.toStdString();
    }

    response.Content = u"[]"_s;
    EXPECT_FALSE(response.GetAsResultDto(FixedSmsCheck(false)).has_value());

    // On the own gateway the raw content goes through CheckRemoteSMSResult, and Msg keeps the
    // untrimmed text.
    response.Content = u" OK "_s;
    const std::optional<TQVHttpResultDto> own = response.GetAsResultDto(FixedSmsCheck(true));
    ASSERT_TRUE(own.has_value());
    EXPECT_TRUE(own->IsOk);
    EXPECT_EQ(own->Msg, u" OK "_s);
    response.Content = u"[]"_s;
    // On the own gateway, a non-OK answer still yields a DTO with IsOk false; on the JSON path, []
    // yields none.
    EXPECT_FALSE(response.GetAsResultDto(FixedSmsCheck(true))->IsOk);
}

TEST(QVHttpExceptionList, MessagesAndTypeQueries)
{
    // These are the Persian prefixes that the list puts before each error line and each warning
    // line.
    const QString error = QString::fromUtf8("خطای ");
    const QString warning = QString::fromUtf8("هشدار ");
    TQVHttpExceptionList list(u"m"_s);
    list.Errors.append({u"1"_s, u"first"_s, TQVHttpErrorType::etServerError});
    list.Errors.append({u"2"_s, u"second"_s, TQVHttpErrorType::etNetworkError});
    // Each entry renders as the prefix, the code, a dot and the message, and the entries are
    // joined by CRLF.
    EXPECT_EQ(list.GetAllMsg(), error + u"1. first\r\n"_s + error + u"2. second"_s);
    EXPECT_TRUE(list.GetAllWarningMsg().isEmpty());

    list.Warnings.append({u"9"_s, u"careful"_s, TQVHttpErrorType::etBadResponse});
    // Warnings follow the errors after a CRLF, a space and another CRLF.
    EXPECT_EQ(list.GetAllMsg(), list.GetAllErrorMsg() + u"\r\n \r\n"_s + warning + u"9. careful"_s);
    EXPECT_TRUE(list.HaveWarning(TQVHttpErrorType::etBadResponse));
    EXPECT_FALSE(list.HaveError(TQVHttpErrorType::etBadResponse));
    EXPECT_TRUE(list.HaveErrorOrWarning(TQVHttpErrorType::etBadResponse));

    // HaveError with context prepends that context to the matching error's message, so after two
    // calls the first error reads again, ctx, first on separate lines.
    EXPECT_TRUE(list.HaveError({TQVHttpErrorType::etServerError}, u"ctx"_s));
    EXPECT_TRUE(list.HaveError({TQVHttpErrorType::etServerError, TQVHttpErrorType::etRequestError}, u"again"_s));
    EXPECT_EQ(list.Errors[0].msg, u"again\r\nctx\r\nfirst"_s);
    EXPECT_EQ(list.Errors[1].msg, u"second"_s);
    // Context that is only whitespace is not prepended, but the match is still reported.
    EXPECT_TRUE(list.HaveError({TQVHttpErrorType::etServerError}, u"  "_s));
    EXPECT_EQ(list.Errors[0].msg, u"again\r\nctx\r\nfirst"_s);
    // No error has the request-error type, so the result is false.
    EXPECT_FALSE(list.HaveError({TQVHttpErrorType::etRequestError}, u"x"_s));
}
} // namespace

TEST_F(QVHttpClient, ARequestWithoutAnAnswerSaysWhatHappenedAndWhatToDo)
{
    const QString advice = u"اتصال اینترنت را بررسی کنید"_s;
    // Each failure text has a first line saying what happened and a second line with the advice. A
    // third line with Message appears only when Message is non-empty; the 110 row has no socket
    // text, but its Message is the timeout text.
    const struct
    {
        TQVHttpResponse response;
        QString what;
    } rows[] = {
        {TQVHttpClient::SocketFailureResponse(111, u"Connection refused"_s), u"سرور اتصال را نپذیرفت"_s},
        {TQVHttpClient::SocketFailureResponse(113, u"Host not found"_s), u"نشانی سرور پیدا نشد"_s},
        {TQVHttpClient::SocketFailureResponse(104, u"Connection reset"_s), u"پیش از رسیدن پاسخ قطع شد"_s},
        {TQVHttpClient::SocketFailureResponse(110, {}), u"در زمان مقرر پاسخ نداد"_s},
        {TQVHttpResponse{-1, {}, u"SslHandshakeFailedError: certificate expired"_s, true}, u"ارتباط امن"_s},
    };
    for (const auto &row : rows)
    {
        // Every row has TransportFailure set, whether it came from SocketFailureResponse or was
        // built directly.
        EXPECT_TRUE(row.response.TransportFailure) << row.response.ResponseCode;
        const QString text = Durvan::NetworkFailureText(row.response);
        const QStringList lines = text.split(u"\r\n"_s);
        ASSERT_GE(lines.size(), 2) << text.toStdString();
        EXPECT_TRUE(lines.at(0).contains(row.what)) << text.toStdString();
        EXPECT_TRUE(lines.at(1).contains(advice)) << text.toStdString();
        // The system's words stay, as a last line, for whoever helps the user.
        EXPECT_EQ(lines.size() == 3, !row.response.Message.isEmpty()) << text.toStdString();
        EXPECT_TRUE(lines.last().contains(row.response.Message)) << text.toStdString();
    }
}
