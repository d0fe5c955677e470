/*
 * Exercises TQVApiSession against the fake web server from the shared fixture. The tests cover
 * probing for a domain that answers and storing the account token only as a reference in the
 * secret store. They also cover keeping tokens, the gateway password and message bodies out of log
 * lines and settings files, and reporting the own gateway's answer to a test send. The fixture
 * supplies the fake, the session, the secret store, the gateway settings and a temporary home.
 * Each test starts the fake with scripted answers keyed by endpoint before making the session.
 * Requests complete asynchronously, so every outcome is awaited with FakeWeb::waitUntil.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTcpServer>

#include "WebServiceTestSupport.h"
#include "books/ApiRequestAsync.h"
#include "books/QVApiRequestDto.h"
#include "books/QVApiStack.h"
#include "books/RemoteSmsTestSend.h"
#include "books/WebServiceTexts.h"
#include "foundation/Logging.h"
#include "foundation/PropertyStore.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// An address on this machine where nothing listens.
QString closedOrigin()
{
    // The server listens on a free port and closes when it goes out of scope, so the returned
    // address has nothing listening and connections to it are refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return u"http://127.0.0.1:%1"_s.arg(server.serverPort());
}

class ApiSessionTest : public WebTest::WebServiceFixture
{
protected:
    // Starts the domain probe, expects it to be running at once, and returns the result of waiting
    // for a domain to be selected.
    bool probe()
    {
        session->SelectDomain();
        EXPECT_TRUE(session->DomainProbeRunning());
        return FakeWeb::waitUntil([&] { return session->DomainSelected(); });
    }
};

// Everything written to the log while it lives, debug lines included.
class LogCapture
{
public:
    LogCapture()
    {
        // The line list is static, so lines left by an earlier capture are cleared first; the
        // filter rule turns debug output on so that debug lines reach the handler.
        s_lines.clear();
        QLoggingCategory::setFilterRules(u"durvan.*.debug=true"_s);
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // Puts back the handler that was active before and clears the filter rules, so later tests
        // log as they normally would.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QString text() { return s_lines.join(u'\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message) { s_lines << message; }
    // Static because qInstallMessageHandler takes a plain function pointer, which cannot reach an
    // instance.
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
} // namespace

TEST_F(ApiSessionTest, TheProbeMovesOnFromADownDomain)
{
    startFake();
    // Domain 1 refuses connections and domain 2 is the fake's origin, so the probe has to move on
    // to index 1.
    const TQVApiSiteSettings site{closedOrigin(), fake->origin(2), u"https://www.example.ir/"_s};
    makeSession(&site);
    int told = 0;
    // Counts domainSelected signals; the expectation below is that none arrive when the chosen
    // domain is an origin.
    QObject::connect(session.get(), &TQVApiSession::domainSelected, session.get(), [&] { ++told; });
    ASSERT_TRUE(probe());
    EXPECT_EQ(session->Addresses().DomainIndex(), 1);
    EXPECT_EQ(told, 0) << "an origin is no domain name to build hosts on";
    EXPECT_EQ(session->Addresses().GetApiBaseUrl(), fake->origin(2) + u'/');
    // Settled once: no second probe.
    session->SelectDomain();
    EXPECT_FALSE(session->DomainProbeRunning());
}

TEST_F(ApiSessionTest, TheProbeTakesADomainThatAnswers401)
{
    // The scripted msinfo answers give 401 for the first domain. An unauthorised reply still shows
    // that the domain is up, so it is kept after a single probe request.
    startFake({{u"msinfo"_s, QJsonObject{{u"1"_s, u"HTTP401"_s}, {u"2"_s, u"OK"_s}}}});
    makeSession();
    ASSERT_TRUE(probe());
    EXPECT_EQ(session->Addresses().DomainIndex(), 0);
    EXPECT_EQ(fake->requestsTo(u"sms/msinfo"_s).size(), 1);
}

TEST_F(ApiSessionTest, WithEveryDomainDownTheFirstStays)
{
    // Both domains answer 500, so each is probed once and the first domain is kept.
    startFake({{u"msinfo"_s, QJsonObject{{u"1"_s, u"HTTP500"_s}, {u"2"_s, u"HTTP500"_s}}}});
    makeSession();
    ASSERT_TRUE(probe());
    EXPECT_EQ(session->Addresses().DomainIndex(), 0);
    EXPECT_EQ(fake->requestsTo(u"sms/msinfo"_s).size(), 2);
}

TEST_F(ApiSessionTest, TheTokenLivesInTheSecretStoreOnly)
{
    startFake();
    makeSession();
    PropertyStore service(Durvan::OptionsIniPath(), Durvan::ServiceSection());
    // Binding the session to the Service section's keys is expected to return an empty list.
    ASSERT_TRUE(service.addItems(session.get(), Durvan::ServiceKeys()).isEmpty());
    session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s);
    ASSERT_TRUE(service.Save());
    // After log-in, the SToken property written to Options.ini holds a reference into the secret
    // store, not the token itself.
    EXPECT_EQ(session->SToken(), u"secret:web-account-token"_s);

    // A new run reads the reference back and is logged in.
    TQVApiSession again(TQVApiAddresses::DefaultSite(), &secrets, &gateway);
    // A second session shares the same secret store and gateway, reloads the reference from
    // Options.ini and resolves it to the token and the display name.
    PropertyStore reload(Durvan::OptionsIniPath(), Durvan::ServiceSection());
    reload.addItems(&again, Durvan::ServiceKeys());
    ASSERT_TRUE(reload.Load());
    EXPECT_TRUE(again.LogedIn());
    EXPECT_EQ(again.Token(), WebTest::TOKEN);
    EXPECT_EQ(again.DisplayName(), u"فروشگاه آزمون"_s);

    // Anything but a readable reference means logged out, without a word.
    for (const QString &stored : {QString(50, u'A'), QString(51, u'A'), u"secret:no-such-secret"_s})
    {
        // Fifty plain characters, fifty-one plain characters and a reference to a missing secret
        // all leave the session logged out with an empty token.
        again.setSToken(stored);
        EXPECT_FALSE(again.LogedIn()) << stored.toStdString();
        EXPECT_TRUE(again.Token().isEmpty());
    }
}

// Neither the account's token, nor the gateway's password, nor a request body reaches the log
// or any file but the secret store's.
TEST_F(ApiSessionTest, NoSecretInSettingsFilesOrLogLines)
{
    // Capture starts before the fake and the session exist, so every line they log is collected.
    const LogCapture log;
    startFake({{u"gateway"_s, QJsonArray{QJsonObject{{u"text"_s, u"{\"code\":200}"_s}}}}});
    makeSession();
    // Own-gateway sends use the gateway settings, whose password is one of the strings looked for
    // below.
    useOwnGateway();
    PropertyStore service(Durvan::OptionsIniPath(), Durvan::ServiceSection());
    service.addItems(session.get(), Durvan::ServiceKeys());
    session->LogIn(WebTest::TOKEN, u"فروشگاه آزمون"_s);
    ASSERT_TRUE(service.Save());

    TQVApiStack stack(*session);
    // The sends cover both gateway data modes and a pattern message to the account's service. Each
    // carries BODY-MARK, so a body that reaches the log or a file can be found.
    ASSERT_TRUE(stack.SendSMSAd(u"09121234567"_s, u"BODY-MARK متن پیام"_s, TSendSMSMode::ssmRemoteSMS));
    gateway.settings.DataMode = 1;
    ASSERT_TRUE(stack.SendSMSAd(u"09121234567"_s, u"BODY-MARK متن دوم"_s, TSendSMSMode::ssmRemoteSMS));
    stack.SendPatternSMS(u"09121234567"_s, 3, {u"BODY-MARK"_s});
    // Each tick starts the next queued item; waiting for item i to leave asDoing keeps the three
    // requests one after another.
    for (int i = 0; i < 3; ++i)
    {
        stack.TimerTick();
        ASSERT_TRUE(FakeWeb::waitUntil([&] { return stack.Item(i).Status != TQVApiStackItemStatus::asDoing; }));
    }
    EXPECT_TRUE(fake->log(3).size() >= 3);

    // The traffic is logged at debug level, which only some builds keep: where a debug line of
    // this test gets through, the traffic's lines must be there too, so the check below has lines
    // to look at.
    qCDebug(lcBooks) << "debug lines are kept";
    const QString lines = LogCapture::text();
    if (lines.contains(u"debug lines are kept"_s))
    {
        EXPECT_TRUE(lines.contains(u"web request"_s)) << "the traffic was logged";
    }
    // Bearer is searched for as well, so a logged Authorization header is caught even if the token
    // part of it were cut off.
    for (const QString &secret : {WebTest::TOKEN, u"gw-pass-91"_s, u"BODY-MARK"_s, u"Bearer"_s})
        EXPECT_FALSE(lines.contains(secret)) << secret.toStdString();

    // Files under the secret store's folder are skipped because that is where the token belongs;
    // Hidden makes dot-files count as well.
    const QString secretFolder = QDir(home.filePath(u"secrets"_s)).absolutePath();
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext())
    {
        const QString path = files.next();
        if (path.startsWith(secretFolder))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        ++read;
        EXPECT_FALSE(bytes.contains(WebTest::TOKEN.toUtf8())) << path.toStdString();
        EXPECT_FALSE(bytes.contains("gw-pass-91")) << path.toStdString();
    }
    // At least one file must have been read, otherwise the loop above would pass without checking
    // anything.
    EXPECT_GE(read, 1) << "Options.ini was looked at";
}

TEST_F(ApiSessionTest, TheOptionsTestSendReportsTheGatewaysAnswer)
{
    // The gateway answers once per test send below: 200 with a body, then 401, then 500.
    startFake({{u"gateway"_s,
                QJsonArray{QJsonObject{{u"text"_s, u"{\"code\":200,\"id\":7}"_s}}, u"HTTP401"_s, u"HTTP500"_s}}});
    makeSession();
    useOwnGateway();
    gateway.settings.DataMode = 1;
    TRemoteSmsTestSend test(session->Network());
    QStringList shown;
    QString copied;
    QObject::connect(&test, &TRemoteSmsTestSend::answered, &test, [&](const QString &message, const QString &answer) {
        shown << message;
        copied = answer;
    });
    QObject::connect(&test, &TRemoteSmsTestSend::failed, &test, [&](const QString &message) { shown << message; });

    // A phone number this short is refused with the phone-length message and uses up no answer,
    // since the next start still receives the 200.
    EXPECT_EQ(test.Start(gateway.settings, u"0912"_s, QTime(9, 5)).error().message,
              WebServiceTexts::GatewayPhonesTooShort);
    ASSERT_TRUE(test.Start(gateway.settings, u"09121234567"_s, QTime(9, 5)));
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown.at(0), RemoteSms::TestSMSAnswerMessage(true, u"{\"code\":200,\"id\":7}"_s));
    EXPECT_EQ(copied, u"{\"code\":200,\"id\":7}"_s);
    // The body the gateway received is parsed from the fake's record to check the test text built
    // from the given time and the sender number.
    const QJsonObject sent =
        QJsonDocument::fromJson(fake->requestsTo(u"gateway/send"_s).at(0).value(u"body"_s).toString().toUtf8())
            .object();
    EXPECT_EQ(sent.value(u"text"_s).toString(), RemoteSms::TestSMSText(QTime(9, 5)));
    EXPECT_EQ(sent.value(u"from"_s).toString(), u"90001000"_s) << "sent as an advertising message";

    ASSERT_TRUE(test.Start(gateway.settings, u"09121234567"_s, QTime(9, 6)));
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return shown.size() == 2; }));
    // A 401 from the gateway gets its own fixed text rather than the status-number form.
    EXPECT_EQ(shown.at(1), WebServiceTexts::TestFailureHead + WebServiceTexts::TestUnauthorised);

    // Any other status says its number and the server's status text.
    ASSERT_TRUE(test.Start(gateway.settings, u"09121234567"_s, QTime(9, 7)));
    ASSERT_TRUE(FakeWeb::waitUntil([&] { return shown.size() == 3; }));
    // Only the start of the message is compared, because the rest carries the server's status
    // text.
    EXPECT_TRUE(shown.at(2).startsWith(WebServiceTexts::TestFailureHead + WebServiceTexts::ErrorPrefix + u"500"_s
                                       + WebServiceTexts::HappenedSuffix + u"\r\n"_s))
        << shown.at(2).toStdString();
}
