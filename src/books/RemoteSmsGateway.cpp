/*
 * Reads the own SMS gateway's settings from the settings file and builds the requests a free-text
 * SMS takes: a body for the maker's service, a POST-JSON body or a GET address for the own
 * gateway. The password comes from the secret store; one found in the clear is used and then moved
 * there. GetSMSUrlData is the entry point: it checks phones, text and address, then picks the form
 * by UseApi and DataMode. gatewayPairs fixes the five key/value pairs both gateway forms share.
 * CheckRemoteSMSResult judges a gateway answer by the configured condition, and the test helpers
 * word the options page's messages.
 */
#include "books/RemoteSmsGateway.h"

#include <algorithm>

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonValue>
#include <QUrl>

#include "books/QVApiRequestDto.h"
#include "books/WebServiceTexts.h"
#include "foundation/Logging.h"
#include "foundation/QVBaseDto.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsFileUpdate.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::SmsGatewaySetting;

namespace
{
// The number taken for an all-digit answer too long for qint64, e.g. twenty digits; the length
// rules 1 to 3 still judge such an answer by its length.
constexpr qint64 UNREADABLE_NUMBER = -999991;

bool isAdMode(TSendSMSMode mode)
{
    return mode == TSendSMSMode::ssmSMSAd || mode == TSendSMSMode::ssmRemoteSMSAd;
}

struct Pair
{
    QString key;
    QString value;
};

bool filled(const QString &key, const QString &value)
{
    // Blank means empty after trimming; a pair with either side blank is left out of both the JSON
    // body and the query.
    return !key.trimmed().isEmpty() && !value.trimmed().isEmpty();
}

QString jsonText(const QJsonValue &value)
{
    return TQVBaseDto::JsonValueToText(value);
}

QString encoded(const QString &text)
{
    // Percent-encoding leaves only ASCII, so reading the bytes as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString readSetting(const TQVIniFiles &ini, SmsGatewaySetting setting)
{
    const Durvan::PropertyStoreKey &key = Durvan::SmsGatewaySettingKey(setting);
    QString value;
    // Each read passes the key's default, which is the value given when the file has no entry.
    ini.ReadString(Durvan::SettingsSection(), key.key, key.defaultValue.toString(), value);
    return value;
}

bool readFlag(const TQVIniFiles &ini, SmsGatewaySetting setting)
{
    const Durvan::PropertyStoreKey &key = Durvan::SmsGatewaySettingKey(setting);
    bool value = false;
    ini.ReadBool(Durvan::SettingsSection(), key.key, key.defaultValue.toBool(), value);
    return value;
}

int readNumber(const TQVIniFiles &ini, SmsGatewaySetting setting)
{
    const Durvan::PropertyStoreKey &key = Durvan::SmsGatewaySettingKey(setting);
    qint32 value = 0;
    ini.ReadInteger(Durvan::SettingsSection(), key.key, key.defaultValue.toInt(), value);
    return value;
}

TRemoteSmsSettings readSettings(const TQVIniFiles &ini)
{
    // The password is not read here: RemoteSmsSettings resolves it through the secret store, so
    // Defaults leaves it empty.
    TRemoteSmsSettings s;
    s.UseApi = readFlag(ini, SmsGatewaySetting::UseApi);
    s.Url = readSetting(ini, SmsGatewaySetting::Url);
    s.UsernameKey = readSetting(ini, SmsGatewaySetting::UsernameKey);
    s.Username = readSetting(ini, SmsGatewaySetting::Username);
    s.PasswordKey = readSetting(ini, SmsGatewaySetting::PasswordKey);
    s.FromKey = readSetting(ini, SmsGatewaySetting::FromKey);
    s.From = readSetting(ini, SmsGatewaySetting::From);
    s.FromAd = readSetting(ini, SmsGatewaySetting::FromAd);
    s.ToKey = readSetting(ini, SmsGatewaySetting::ToKey);
    s.TextKey = readSetting(ini, SmsGatewaySetting::TextKey);
    s.QuoteTo = readFlag(ini, SmsGatewaySetting::QuoteTo);
    s.QuoteText = readFlag(ini, SmsGatewaySetting::QuoteText);
    s.Condition = readNumber(ini, SmsGatewaySetting::Condition);
    s.ConditionText = readSetting(ini, SmsGatewaySetting::ConditionText);
    s.ConditionNumber = readNumber(ini, SmsGatewaySetting::ConditionNumber);
    s.DataMode = readNumber(ini, SmsGatewaySetting::DataMode);
    s.PanelUrl = readSetting(ini, SmsGatewaySetting::PanelUrl);
    return s;
}

// The pairs of a gateway request in their fixed order; the receiver's value is given apart
// because the JSON body may make it an array.
constexpr qsizetype RECEIVER_PAIR = 3;
// The receiver's pair must stay fourth, at index RECEIVER_PAIR, which GetRemoteSMSJson uses to put
// an array in its place. Ad modes send from FromAd, all others from From.
QList<Pair> gatewayPairs(const TRemoteSmsSettings &s, const QString &text, const QString &receiver, TSendSMSMode mode)
{
    return {{s.UsernameKey, s.Username},
            {s.PasswordKey, s.Password},
            {s.FromKey, isAdMode(mode) ? s.FromAd : s.From},
            {s.ToKey, receiver},
            {s.TextKey, text}};
}
} // namespace

TRemoteSmsSettings TRemoteSmsSettings::Defaults()
{
    return readSettings(TQVIniFiles());
}

TStoredSmsGatewaySettings::TStoredSmsGatewaySettings(QString iniPath, ISecretStore *secrets)
    : m_iniPath(std::move(iniPath)), m_secrets(secrets)
{
}

TRemoteSmsSettings TStoredSmsGatewaySettings::RemoteSmsSettings() const
{
    TQVIniFiles ini(m_iniPath);
    TRemoteSmsSettings settings = readSettings(ini);
    const QString stored = readSetting(ini, SmsGatewaySetting::Password);
    // With no secret store the stored text is not used at all, so Password stays empty even when
    // the file holds it in the clear.
    if (stored.isEmpty() || !m_secrets)
        return settings;
    if (Durvan::IsSecretReference(stored))
    {
        const Durvan::Result<QByteArray> password = m_secrets->fetch(stored);
        // A failed fetch is only logged; the settings are returned with an empty password.
        if (password)
            settings.Password = QString::fromUtf8(password.value());
        else
            qCWarning(lcBooks) << "the SMS gateway's password could not be read from the secret store:"
                               << password.error().message;
        return settings;
    }
    // A password kept in the clear by an older file: use it, and keep only a reference from now on.
    settings.Password = stored;
    // The clear password is used for this request even when moving it fails.
    const Durvan::Result<QString> reference = StorePassword(*m_secrets, stored);
    if (!reference)
    {
        qCWarning(lcBooks) << "the SMS gateway's password could not be moved to the secret store:"
                           << reference.error().message;
        return settings;
    }
    // Written into the file as it is now: the secret store may have taken a while, and the file read
    // before it would write back what another copy of the program changed meanwhile.
    const Durvan::Result<void> saved = Durvan::UpdateIniFile(m_iniPath, [&reference](TQVIniFiles &now) {
        now.WriteString(Durvan::SettingsSection(), Durvan::SmsGatewaySettingKey(SmsGatewaySetting::Password).key,
                        reference.value());
        return Durvan::Result<void>();
    });
    // A failed write is only logged; the file keeps the clear password, so the next read tries the
    // move again.
    if (!saved)
        qCWarning(lcBooks) << "the SMS gateway's password reference could not be saved:" << saved.error().message;
    return settings;
}

Durvan::Result<QString> TStoredSmsGatewaySettings::StorePassword(ISecretStore &secrets, const QString &password)
{
    // An empty password removes the stored secret and yields an empty text, so the file keeps no
    // reference.
    if (password.isEmpty())
    {
        if (const Durvan::Result<void> removed =
                secrets.remove(Durvan::SecretReference(Durvan::SmsGatewayPasswordSecretName()));
            !removed)
            return removed.error();
        return QString();
    }
    // The store's answer is the reference text the settings file keeps in the password's place.
    return secrets.store(Durvan::SmsGatewayPasswordSecretName(), password.toUtf8());
}

bool TRemoteSmsAnswerCheck::CheckRemoteSMSResult(const QString &answer) const
{
    return RemoteSms::CheckRemoteSMSResult(m_settings, answer);
}

namespace RemoteSms
{
bool CheckRemoteSMSResult(const TRemoteSmsSettings &settings, const QString &answer)
{
    const QString text = answer.trimmed();
    // Rule 0 passes only when ConditionText is not empty and occurs in the answer; with an empty
    // ConditionText nothing passes.
    if (settings.Condition == 0)
        return !settings.ConditionText.isEmpty() && text.contains(settings.ConditionText);
    // Rules 1 to 6 need an answer made only of the digits 0 to 9, so "OK 100" or "-5" fails before
    // any comparison.
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return false;
    const qint64 length = text.size();
    bool ok = false;
    qint64 number = text.toLongLong(&ok);
    if (!ok)
        number = UNREADABLE_NUMBER;
    const qint64 wanted = settings.ConditionNumber;
    switch (settings.Condition)
    {
    case 1:
        // Example: the answer "12345678" with ConditionNumber 8 passes rule 1 (8 characters), and
        // with ConditionNumber 12345678 passes rule 4.
        return length == wanted;
    case 2:
        return length < wanted;
    case 3:
        return length > wanted;
    case 4:
        return number == wanted;
    case 5:
        return number < wanted;
    case 6:
        return number > wanted;
    default:
        // Any other Condition value never passes.
        return false;
    }
}

QString GetRemoteSMSJson(const TRemoteSmsSettings &settings, const QString &text, const QString &phones,
                         TSendSMSMode mode)
{
    QJsonArray numbers;
    // Phones are split on commas, trimmed and blanks dropped: "a, ,b" gives the two numbers a and
    // b.
    for (const QString &number : phones.split(u','))
    {
        if (!number.trimmed().isEmpty())
            numbers.append(number.trimmed());
    }
    // The receiver becomes an array only with QuoteTo set, a ToKey and at least one number;
    // otherwise the raw phones string goes as a plain pair.
    const bool receiverAsArray = settings.QuoteTo && !settings.ToKey.trimmed().isEmpty() && !numbers.isEmpty();
    QStringList members;
    const QList<Pair> pairs = gatewayPairs(settings, text, phones, mode);
    for (qsizetype i = 0; i < pairs.size(); ++i)
    {
        const Pair &pair = pairs.at(i);
        // The array is written without the blank check that the other pairs pass, which
        // receiverAsArray already made for the key and the numbers.
        if (i == RECEIVER_PAIR && receiverAsArray)
            members << jsonText(pair.key) + u':' + jsonText(numbers);
        else if (filled(pair.key, pair.value))
            members << jsonText(pair.key) + u':' + jsonText(pair.value);
    }
    // Example: with only ToKey "to" and TextKey "msg" filled, QuoteTo off, the body is
    // {"to":"a,b","msg":"hi"}.
    return u'{' + members.join(u',') + u'}';
}

QString GatewayAddressProblem(const QString &url)
{
    // StrictMode makes a malformed address invalid rather than tolerating it.
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return WebServiceTexts::GatewayAddressNoHost;
    if (address.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0)
        return QString();
    if (address.scheme().compare(u"http"_s, Qt::CaseInsensitive) == 0)
    {
        const QHostAddress host(address.host());
        if (address.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || (!host.isNull() && host.isLoopback()))
            return QString();
    }
    return WebServiceTexts::GatewayAddressNotSecure;
}

QString GetRemoteSMSQueryString(const TRemoteSmsSettings &settings, const QString &text, const QString &phones,
                                TSendSMSMode mode)
{
    // Quotes are added before encoding, so they go out as %22.
    const QString receiver = settings.QuoteTo ? u'"' + phones + u'"' : phones;
    const QString message = settings.QuoteText ? u'"' + text + u'"' : text;
    // A query after the fragment never reaches the gateway.
    const qsizetype hash = settings.Url.indexOf(u'#');
    QString url = hash < 0 ? settings.Url : settings.Url.left(hash);
    const QString fragment = hash < 0 ? QString() : settings.Url.mid(hash);
    bool first = !url.contains(u'?');
    for (const Pair &pair : gatewayPairs(settings, message, receiver, mode))
    {
        if (!filled(pair.key, pair.value))
            continue;
        url += (first ? u'?' : u'&') + encoded(pair.key) + u'=' + encoded(pair.value);
        first = false;
    }
    return url + fragment;
}

Durvan::Result<TSmsUrlData> GetSMSUrlData(const TRemoteSmsSettings &settings, const QString &phones,
                                          const QString &text, TSendSMSMode mode, const QString &makerSendAdUrl)
{
    // Phones or text of five characters or fewer are refused, with codes 1 and 2; these checks
    // come first, whichever service sends.
    if (phones.size() <= 5)
        return Durvan::makeError(1, WebServiceTexts::GatewayPhonesTooShort);
    if (text.size() <= 5)
        return Durvan::makeError(2, WebServiceTexts::GatewayTextTooShort);
    TSmsUrlData data;
    // With UseApi the own gateway's address is neither checked nor used.
    if (settings.UseApi)
    {
        TQVApiSendSMSRequestDto body;
        body.Phone = phones;
        body.Text = text;
        data.Body = body.AsJson();
        data.Url = makerSendAdUrl;
        data.Method = TQVApiRquestMethod::armPost;
    }
    else if (settings.Url.size() < 6)
    {
        // An address under 6 characters is refused before its host and scheme are looked at.
        return Durvan::makeError(3, WebServiceTexts::GatewayNoAddress);
    }
    else if (const QString problem = GatewayAddressProblem(settings.Url); !problem.isEmpty())
    {
        return Durvan::makeError(4, problem);
    }
    else if (settings.DataMode == 1)
    {
        data.Body = GetRemoteSMSJson(settings, text, phones, mode);
        data.Url = settings.Url;
        data.Method = TQVApiRquestMethod::armPost;
    }
    else
    {
        data.Url = GetRemoteSMSQueryString(settings, text, phones, mode);
        data.Method = TQVApiRquestMethod::armGet;
    }
    // Only a service message to the own gateway gets the service caption; phones of 50 characters
    // show their first 40 and "...".
    const bool serviceMessage = !settings.UseApi && mode == TSendSMSMode::ssmRemoteSMS;
    data.Caption = (serviceMessage ? WebServiceTexts::GatewayServiceCaption : WebServiceTexts::GatewayAdCaption) + u'"'
                   + phones.left(40) + (phones.size() > 40 ? u"..."_s : QString()) + u'"';
    return data;
}

QString TestSMSText(QTime time)
{
    // Hour and minute are not zero-padded: 9:05 reads "9:5".
    return WebServiceTexts::TestSendText + QString::number(time.hour()) + u':' + QString::number(time.minute());
}

QString TestSMSAnswerMessage(bool passed, const QString &answer)
{
    return WebServiceTexts::TestAnswerHead + (passed ? WebServiceTexts::TestTrue : WebServiceTexts::TestFalse)
           + u"\r\n\r\n"_s + WebServiceTexts::TestAnswerTail + u"\r\n"_s + answer;
}

QString TestSMSFailureMessage(const TQVHttpResponse &response)
{
    QString reason;
    // A 401 gets its own reason; a 200 here is an answer that was no result; any other code shows
    // the code and the response's message.
    if (response.ResponseCode == 401)
        reason = WebServiceTexts::TestUnauthorised;
    else if (response.ResponseCode == 200)
        reason = WebServiceTexts::NoProperAnswer;
    else
        reason = WebServiceTexts::ErrorPrefix + QString::number(response.ResponseCode) + WebServiceTexts::HappenedSuffix
                 + u"\r\n"_s + response.Message;
    return WebServiceTexts::TestFailureHead + reason;
}
} // namespace RemoteSms
