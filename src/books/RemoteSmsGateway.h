#pragma once

#include <QString>
#include <QTime>

#include "books/IBooksServices.h"
#include "foundation/IQVSmsAnswerCheck.h"
#include "foundation/QVHttpClient.h"
#include "foundation/Result.h"

class ISecretStore;

// The SMS page of the options: which service sends, and how the user's own gateway is spoken to.
// The password is the gateway's password itself, fetched from the secret store; it never goes
// back into a settings file.
struct TRemoteSmsSettings
{
    bool UseApi = true; // the maker's service; otherwise the own gateway
    QString Url;
    QString UsernameKey;
    QString Username;
    QString PasswordKey;
    QString Password;
    QString FromKey;
    QString From;
    QString FromAd;
    QString ToKey;
    QString TextKey;
    bool QuoteTo = false;
    bool QuoteText = false;
    int Condition = 0; // 0 contains the text; 1..6 length or number =, <, >
    QString ConditionText;
    int ConditionNumber = 0;
    int DataMode = 0; // 0 GET, 1 POST-JSON
    QString PanelUrl;

    // The values a fresh installation starts with.
    static TRemoteSmsSettings Defaults();
};

// Where the SMS page's values come from: the options window once it exists, the settings file
// until then. Asked afresh for every request, so a changed setting counts from the next one.
class ISmsGatewaySettings
{
public:
    virtual ~ISmsGatewaySettings() = default;
    virtual TRemoteSmsSettings RemoteSmsSettings() const = 0;
};

// The SMS page's values as "Options.ini" holds them, the password from the secret store. A
// password found in the clear (an older file) is moved into the secret store on the first read.
class TStoredSmsGatewaySettings final : public ISmsGatewaySettings
{
public:
    TStoredSmsGatewaySettings(QString iniPath, ISecretStore *secrets);
    TRemoteSmsSettings RemoteSmsSettings() const override;

    // Keeps the password in the secret store and gives the text the settings file keeps in its
    // place (empty for an empty password, which removes the stored one).
    static Durvan::Result<QString> StorePassword(ISecretStore &secrets, const QString &password);

private:
    QString m_iniPath;
    ISecretStore *m_secrets = nullptr;
};

// How an answer is judged, fixed when the request is built.
class TRemoteSmsAnswerCheck final : public IQVSmsAnswerCheck
{
public:
    explicit TRemoteSmsAnswerCheck(TRemoteSmsSettings settings) : m_settings(std::move(settings)) {}
    bool UsesOwnGateway() const override { return !m_settings.UseApi; }
    bool CheckRemoteSMSResult(const QString &answer) const override;

private:
    TRemoteSmsSettings m_settings;
};

// The maker's answers: always read as the maker's answer object.
class TMakerAnswerCheck final : public IQVSmsAnswerCheck
{
public:
    bool UsesOwnGateway() const override { return false; }
    bool CheckRemoteSMSResult(const QString &) const override { return false; }
};

// One free-text message ready to queue.
struct TSmsUrlData
{
    QString Caption;
    QString Body;
    QString Url;
    TQVApiRquestMethod Method = TQVApiRquestMethod::armPost;
};

namespace RemoteSms
{
// The own gateway's success rule applied to the trimmed answer.
bool CheckRemoteSMSResult(const TRemoteSmsSettings &settings, const QString &answer);
// The POST-JSON body: user name, password, sender, receiver and text, each pair only when its
// key and value are not blank; ASCII JSON.
QString GetRemoteSMSJson(const TRemoteSmsSettings &settings, const QString &text, const QString &phones,
                         TSendSMSMode mode);
// Why the own gateway's address may not be used, empty when it may: it needs a host, and as it
// carries the password, https (plain http only to this machine).
QString GatewayAddressProblem(const QString &url);
// The GET address: the gateway address with the same pairs, every key and value percent-encoded,
// put before a fragment the address may have.
QString GetRemoteSMSQueryString(const TRemoteSmsSettings &settings, const QString &text, const QString &phones,
                                TSendSMSMode mode);
// A free-text message to the maker's service (to makerSendAdUrl) or to the own gateway, as the
// settings choose; refused with the message to show.
Durvan::Result<TSmsUrlData> GetSMSUrlData(const TRemoteSmsSettings &settings, const QString &phones,
                                          const QString &text, TSendSMSMode mode, const QString &makerSendAdUrl);

// The test send of the options' SMS page.
QString TestSMSText(QTime time);
QString TestSMSAnswerMessage(bool passed, const QString &answer);
QString TestSMSFailureMessage(const TQVHttpResponse &response);
} // namespace RemoteSms
