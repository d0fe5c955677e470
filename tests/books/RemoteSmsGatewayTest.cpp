/*
 * Tests the RemoteSms helpers that turn TRemoteSmsSettings, a message and its recipients into a
 * gateway request, and the stored settings that keep the gateway password out of Options.ini. The
 * gateway() helper gives a configuration with UseApi off, whose password holds '&' and '=' so that
 * encoding mistakes show. The query-string and JSON builders are checked for pair order and
 * escaping. CheckRemoteSMSResult is checked for each success condition, and GetSMSUrlData for its
 * refusals and its choice of method, URL, body and caption. The last two tests run
 * TStoredSmsGatewaySettings in a temporary home and inspect the file it leaves behind.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include "books/RemoteSmsGateway.h"
#include "books/WebServiceTexts.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "support/QtPrinters.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// Starts from Defaults() and sets only the fields the tests depend on. Sent unencoded, the
// password's '&' and '=' would split or end a query parameter.
TRemoteSmsSettings gateway()
{
    TRemoteSmsSettings s = TRemoteSmsSettings::Defaults();
    s.UseApi = false;
    s.Url = u"https://sms.example.ir/send"_s;
    s.Username = u"shop"_s;
    s.Password = u"p&ss=1"_s;
    return s;
}

// Parses the built URL in strict mode and hands QUrlQuery the still-encoded query. Each value is
// then decoded exactly once, when a test asks for it with FullyDecoded.
QUrlQuery queryOf(const QString &url)
{
    return QUrlQuery(QUrl(url, QUrl::StrictMode).query(QUrl::FullyEncoded));
}
} // namespace

TEST(RemoteSmsGateway, EveryGetValueStaysOneParameter)
{
    const TRemoteSmsSettings s = gateway();
    // The text carries '&to=' and '&from=' pieces, a '+' and a '#'. Left unencoded, these would
    // add parameters, become a space, or cut the query short.
    const QString text = u"سلام Ali&to=09999999999&from=1 + 2#x"_s;
    const QString url = RemoteSms::GetRemoteSMSQueryString(s, text, u"09121234567"_s, TSendSMSMode::ssmRemoteSMS);
    // The expected prefix fixes the pair order username, password, from, to. It shows the
    // password's '&' and '=' percent-encoded, and 90001 as the from value for ssmRemoteSMS.
    EXPECT_TRUE(url.startsWith(u"https://sms.example.ir/send?username=shop&password=p%26ss%3D1&from=90001&to="_s))
        << url.toStdString();
    const QUrlQuery query = queryOf(url);
    // Exactly one value each for to and from proves that the text's embedded pairs created no
    // extra parameters.
    EXPECT_EQ(query.allQueryItemValues(u"to"_s, QUrl::FullyDecoded), QStringList{u"09121234567"_s});
    EXPECT_EQ(query.allQueryItemValues(u"from"_s, QUrl::FullyDecoded), QStringList{u"90001"_s});
    EXPECT_EQ(query.queryItemValue(u"text"_s, QUrl::FullyDecoded), text);
    EXPECT_EQ(query.queryItemValue(u"password"_s, QUrl::FullyDecoded), s.Password);

    // An address with a query of its own goes on with "&"; quotes travel encoded; the
    // advertising sender is the advertising number; a blank key or value drops its pair.
    TRemoteSmsSettings quoted = s;
    quoted.Url = u"https://sms.example.ir/send?api=1"_s;
    quoted.QuoteTo = true;
    quoted.QuoteText = true;
    quoted.UsernameKey = u" "_s;
    // A UsernameKey of a single space counts as blank. Quoting wraps the recipients and the text
    // in encoded quotes (%22), and the comma between numbers travels as %2C.
    const QString adUrl =
        RemoteSms::GetRemoteSMSQueryString(quoted, u"hi"_s, u"0912,0935"_s, TSendSMSMode::ssmRemoteSMSAd);
    EXPECT_EQ(
        adUrl,
        u"https://sms.example.ir/send?api=1&password=p%26ss%3D1&from=90001000&to=%220912%2C0935%22&text=%22hi%22"_s);
}

TEST(RemoteSmsGateway, JsonBodyKeepsThePairsInOrder)
{
    TRemoteSmsSettings s = gateway();
    s.TextKey = u"message"_s;
    EXPECT_EQ(RemoteSms::GetRemoteSMSJson(s, u"سلام \"x\""_s, u"0912"_s, TSendSMSMode::ssmRemoteSMS),
              u"{\"username\":\"shop\",\"password\":\"p&ss=1\",\"from\":\"90001\",\"to\":\"0912\","
              "\"message\":\"\\u0633\\u0644\\u0627\\u0645 \\\"x\\\"\"}"_s);
    s.QuoteTo = true;
    s.Username.clear();
    // With QuoteTo the recipients become a JSON array. The list is split at commas, each piece is
    // trimmed and empty pieces are dropped, so " 0912 , ,0935" gives two numbers. The cleared
    // Username drops its pair.
    EXPECT_EQ(RemoteSms::GetRemoteSMSJson(s, u"hi"_s, u" 0912 , ,0935"_s, TSendSMSMode::ssmRemoteSMSAd),
              u"{\"password\":\"p&ss=1\",\"from\":\"90001000\",\"to\":[\"0912\",\"0935\"],\"message\":\"hi\"}"_s);
}

TEST(RemoteSmsGateway, SuccessRules)
{
    // condition selects the rule, text and number are its arguments, answer is the gateway's reply
    // and passes is the expected outcome.
    struct Case
    {
        int condition;
        QString text;
        int number;
        QString answer;
        bool passes;
    };
    // Rule 0 accepts a reply that contains ConditionText even with spaces around it, and rejects
    // any reply when that text is empty. Rule 4 ignores surrounding spaces but not trailing words.
    // Rule 6 fails on an empty reply and on a number too large to parse.
    const QList<Case> cases{
        {0, u"\"code\":200"_s, 0, u" {\"code\":200} "_s, true},
        {0, u"\"code\":200"_s, 0, u"{\"code\":500}"_s, false},
        {0, QString(), 0, u"anything"_s, false},
        {1, {}, 3, u"123"_s, true},
        {2, {}, 3, u"12"_s, true},
        {3, {}, 3, u"12"_s, false},
        {4, {}, 200, u" 200 "_s, true},
        {4, {}, 200, u"200 OK"_s, false},
        {5, {}, 200, u"199"_s, true},
        {6, {}, 200, u"99999999999999999999"_s, false},
        {6, {}, 200, u""_s, false},
    };
    for (const Case &c : cases)
    {
        TRemoteSmsSettings s = gateway();
        s.Condition = c.condition;
        s.ConditionText = c.text;
        s.ConditionNumber = c.number;
        // Each failing case prints its condition and answer, so it can be found within the loop.
        EXPECT_EQ(RemoteSms::CheckRemoteSMSResult(s, c.answer), c.passes)
            << c.condition << ' ' << c.answer.toStdString();
    }
}

TEST(RemoteSmsGateway, AFreeTextMessageIsBuiltOrRefused)
{
    TRemoteSmsSettings s = gateway();
    const QString makerUrl = u"https://api.quarvelton.ir/sms/sendAd"_s;
    // Returns the refusal message, or an empty string when GetSMSUrlData succeeds, so each check
    // is a single comparison.
    const auto refusal = [&](const TRemoteSmsSettings &settings, const QString &phones, const QString &text) {
        const Durvan::Result<TSmsUrlData> data =
            RemoteSms::GetSMSUrlData(settings, phones, text, TSendSMSMode::ssmRemoteSMS, makerUrl);
        return data ? QString() : data.error().message;
    };
    // Five digits of phone number are refused and six pass; "short" is refused as text while "long
    // enough" passes. "http:" is refused as having no address.
    EXPECT_EQ(refusal(s, u"09121"_s, u"long enough"_s), T::GatewayPhonesTooShort);
    EXPECT_EQ(refusal(s, u"091212"_s, u"short"_s), T::GatewayTextTooShort);
    TRemoteSmsSettings noAddress = s;
    noAddress.Url = u"http:"_s;
    EXPECT_EQ(refusal(noAddress, u"091212"_s, u"long enough"_s), T::GatewayNoAddress);

    // Five 11-digit numbers joined by commas make 59 characters. The caption therefore keeps the
    // first 40 and adds "..." inside the quotes.
    const QString phones = QStringList(5, u"09121234567"_s).join(u',');
    const Durvan::Result<TSmsUrlData> get =
        RemoteSms::GetSMSUrlData(s, phones, u"long enough"_s, TSendSMSMode::ssmRemoteSMS, makerUrl);
    ASSERT_TRUE(get);
    // Data mode 0 sends a GET with an empty body, the message travelling in the URL.
    EXPECT_EQ(get.value().Method, TQVApiRquestMethod::armGet);
    EXPECT_TRUE(get.value().Body.isEmpty());
    EXPECT_EQ(get.value().Caption, T::GatewayServiceCaption + u'"' + phones.left(40) + u"...\""_s);

    // DataMode 1 switches to a POST at the gateway's own URL. The ad mode changes the caption's
    // head, and a number this short is shown whole.
    s.DataMode = 1;
    const Durvan::Result<TSmsUrlData> post =
        RemoteSms::GetSMSUrlData(s, u"09121234567"_s, u"long enough"_s, TSendSMSMode::ssmRemoteSMSAd, makerUrl);
    ASSERT_TRUE(post);
    EXPECT_EQ(post.value().Method, TQVApiRquestMethod::armPost);
    EXPECT_EQ(post.value().Url, s.Url);
    EXPECT_EQ(post.value().Caption, T::GatewayAdCaption + u"\"09121234567\""_s);

    // With UseApi set, ssmSMSAd goes to makerUrl rather than s.Url, as a POST whose JSON body
    // holds phone and text.
    s.UseApi = true;
    const Durvan::Result<TSmsUrlData> maker =
        RemoteSms::GetSMSUrlData(s, u"09121234567"_s, u"long enough"_s, TSendSMSMode::ssmSMSAd, makerUrl);
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker.value().Url, makerUrl);
    EXPECT_EQ(maker.value().Method, TQVApiRquestMethod::armPost);
    EXPECT_EQ(maker.value().Body, u"{\"phone\":\"09121234567\",\"text\":\"long enough\"}"_s);
}

// The address carries the user name and password: https, or plain http to this machine only; an
// address without a host is refused, and a query never lands behind a fragment.
TEST(RemoteSmsGateway, TheGatewayAddressIsCheckedAndKeepsItsFragmentLast)
{
    struct Case
    {
        QString url;
        QString problem;
    };
    // The scheme is matched without regard to case. Loopback addresses by number, by name and in
    // IPv6 form may use http, but a LAN address may not. ftp gets the same refusal as plain http.
    // A missing host, including a bare path with no scheme, gets GatewayAddressNoHost.
    const Case cases[] = {
        {u"https://sms.example.ir/send"_s, QString()},
        {u"HTTPS://sms.example.ir:8443/send?api=1"_s, QString()},
        {u"http://127.0.0.1:8080/send"_s, QString()},
        {u"http://localhost/send"_s, QString()},
        {u"http://[::1]/send"_s, QString()},
        {u"http://sms.example.ir/send"_s, T::GatewayAddressNotSecure},
        {u"http://192.168.1.5/send"_s, T::GatewayAddressNotSecure},
        {u"ftp://sms.example.ir/send"_s, T::GatewayAddressNotSecure},
        {u"https://"_s, T::GatewayAddressNoHost},
        {u"https:///send"_s, T::GatewayAddressNoHost},
        {u"sms.example.ir/send"_s, T::GatewayAddressNoHost},
    };
    const QString makerUrl = u"https://api.quarvelton.ir/sms/sendAd"_s;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(RemoteSms::GatewayAddressProblem(c.url), c.problem);
        TRemoteSmsSettings s = gateway();
        s.Url = c.url;
        // Both data modes must refuse exactly the addresses GatewayAddressProblem names, so a POST
        // goes through the same check as a GET.
        for (const int mode : {0, 1})
        {
            s.DataMode = mode;
            const Durvan::Result<TSmsUrlData> data =
                RemoteSms::GetSMSUrlData(s, u"09121234567"_s, u"long enough"_s, TSendSMSMode::ssmRemoteSMS, makerUrl);
            EXPECT_EQ(data ? QString() : data.error().message, c.problem);
        }
    }

    TRemoteSmsSettings s = gateway();
    // The added query must sit between the path and the fragment, and the fragment's '#' must not
    // be doubled.
    s.Url = u"https://sms.example.ir/send#frag"_s;
    const QString url = RemoteSms::GetRemoteSMSQueryString(s, u"hi"_s, u"0912"_s, TSendSMSMode::ssmRemoteSMS);
    EXPECT_TRUE(url.startsWith(u"https://sms.example.ir/send?username=shop&"_s)) << url.toStdString();
    EXPECT_TRUE(url.endsWith(u"#frag"_s)) << url.toStdString();
    EXPECT_EQ(url.count(u'#'), 1);
    // A '?' inside the fragment does not start a query, so the new pairs follow "api=1" with '&'.
    s.Url = u"https://sms.example.ir/send?api=1#a?b"_s;
    EXPECT_TRUE(RemoteSms::GetRemoteSMSQueryString(s, u"hi"_s, u"0912"_s, TSendSMSMode::ssmRemoteSMS)
                    .startsWith(u"https://sms.example.ir/send?api=1&username=shop&"_s));
}

TEST(RemoteSmsGateway, TestSendTexts)
{
    // QTime(9, 5) is written as "9:5", with hour and minute not padded with zeros.
    EXPECT_EQ(RemoteSms::TestSMSText(QTime(9, 5)), T::TestSendText + u"9:5"_s);
    // A success message is the head and TestTrue, a blank line, the tail, then the gateway's reply
    // on its own line.
    EXPECT_EQ(RemoteSms::TestSMSAnswerMessage(true, u"OK"_s),
              T::TestAnswerHead + T::TestTrue + u"\r\n\r\n"_s + T::TestAnswerTail + u"\r\nOK"_s);
    TQVHttpResponse response;
    response.ResponseCode = 401;
    // Code 401 gets its own text. Other codes get the error prefix with the number, followed by
    // the response message on a new line.
    EXPECT_EQ(RemoteSms::TestSMSFailureMessage(response), T::TestFailureHead + T::TestUnauthorised);
    response.ResponseCode = 503;
    response.Message = u"busy"_s;
    EXPECT_EQ(RemoteSms::TestSMSFailureMessage(response),
              T::TestFailureHead + T::ErrorPrefix + u"503"_s + T::HappenedSuffix + u"\r\nbusy"_s);
}

// An older settings file kept the gateway's password in the clear; the first read moves it into
// the secret store and leaves only a reference behind.
TEST(RemoteSmsGateway, APasswordInTheClearMovesToTheSecretStore)
{
    // TempHome gives a throwaway home directory, so the settings file and the secret store start
    // empty.
    DurvanTest::TempHome home;
    EXPECT_TRUE(TRemoteSmsSettings::Defaults().Password.isEmpty());
    const QString ini = home.filePath(u"Options.ini"_s);
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes Options.ini in the older layout, with CRLF line ends and the password in clear
        // text.
        file.write(
            "[Settings]\r\nedtSMSParamPass.Text=CLEAR-PW-77\r\nrbSMSAPI.Checked=False\r\nedtSMSURL.Text=https://g.ir/x\r\n");
    }
    // The secret store keeps its data as owner-only files inside the temporary home.
    SecretStore secrets(home.filePath(u"secrets"_s), SecretStore::Backend::OwnerOnlyFiles);
    const TStoredSmsGatewaySettings stored(ini, &secrets);
    // The first read already returns the moved password, along with the other settings unchanged.
    const TRemoteSmsSettings first = stored.RemoteSmsSettings();
    EXPECT_EQ(first.Password, u"CLEAR-PW-77"_s);
    EXPECT_FALSE(first.UseApi);
    EXPECT_EQ(first.Url, u"https://g.ir/x"_s);

    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("CLEAR-PW-77"));
    // Only the reference remains in the file, and a second read fetches the password through it.
    EXPECT_TRUE(text.contains("edtSMSParamPass.Text=secret:sms-gateway-password"));
    EXPECT_EQ(stored.RemoteSmsSettings().Password, u"CLEAR-PW-77"_s);

    // An empty password removes the stored one.
    const Durvan::Result<QString> cleared = TStoredSmsGatewaySettings::StorePassword(secrets, QString());
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared.value().isEmpty());
    EXPECT_TRUE(stored.RemoteSmsSettings().Password.isEmpty());
}

// The keyring may take a while to take the password (it can ask the user to unlock it). The move
// wrote back the whole file as read before it, so a counter another copy of the program raised
// meanwhile went back, and the next invoice took a number already taken.
TEST(RemoteSmsGateway, MovingThePasswordKeepsWhatAnotherCopyWroteMeanwhile)
{
    DurvanTest::TempHome home;
    const QString ini = home.filePath(u"Options.ini"_s);
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\r\nedtSMSParamPass.Text=CLEAR-PW-77\r\n[Numbering]\r\nedtNG0.Text=104\r\n");
    }
    // A keyring whose store() rewrites the file with counter 105 before returning a reference,
    // standing in for a second copy of the program. fetch() always returns the same password.
    class SlowKeyring final : public ISecretStore
    {
    public:
        explicit SlowKeyring(QString ini) : m_ini(std::move(ini)) {}
        Durvan::Result<QString> store(const QString &name, const QByteArray &) override
        {
            // Another copy draws a number while the keyring asks.
            QFile file(m_ini);
            if (file.open(QIODevice::WriteOnly))
                file.write("[Settings]\r\nedtSMSParamPass.Text=CLEAR-PW-77\r\n[Numbering]\r\nedtNG0.Text=105\r\n");
            return Durvan::SecretReference(name);
        }
        Durvan::Result<QByteArray> fetch(const QString &) override { return QByteArray("CLEAR-PW-77"); }
        Durvan::Result<void> remove(const QString &) override { return {}; }
        QString backendName() const override { return u"slow"_s; }

    private:
        QString m_ini;
    } keyring(ini);
    // The check passes only if the password line is replaced without restoring counter 104, which
    // was read before store() ran.
    EXPECT_EQ(TStoredSmsGatewaySettings(ini, &keyring).RemoteSmsSettings().Password, u"CLEAR-PW-77"_s);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("edtNG0.Text=105")) << text.toStdString();
    EXPECT_TRUE(text.contains("edtSMSParamPass.Text=secret:sms-gateway-password")) << text.toStdString();
}
