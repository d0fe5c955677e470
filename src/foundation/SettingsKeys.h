#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include "foundation/Result.h"

// Where the user's settings live and which keys each settings section holds, with the value a
// control keeps when its key is missing. The tables are the one place a key is spelt.
namespace Durvan
{
// "Component.Property" and the value used when the key is missing. The default's type is the
// value's type: bool, int, QString or QStringList (a list of lines). The key text is what the
// files hold and never changes. The name is the member (a Q_PROPERTY) of the typed settings object
// that keeps the value (MainSettings, SheetPrintSettings, SheetSwitches, StoredOptionValues);
// panels that keep their own keys (the seller captions, the service panel, the addresses) have
// none.
struct PropertyStoreKey
{
    QString key;
    QVariant defaultValue;
    QByteArray name{};
};

// Files and folders, all under the user's local application-data folder.
QString SettingsFolder();      // ".../Quarvelton/Durvan/"
QString OptionsIniPath();      // the main settings file
QString ServiceSmsIniPath();   // the second settings file (SMS service)
QString SheetSettingsFolder(); // ".../Quarvelton/Durvan/Settings/"
// The per-sheet settings file; a sheet id that is not a plain name is refused.
Result<QString> SheetSettingsPath(const QString &sheetId);

// Section names.
QString SettingsSection();
QString RecentsSection();
QString ServiceSection();
QString SheetFormSection();
QString SellerCaptionSection();
// "Numbering" for profile 0, followed by the profile number for 1 to 6.
QString NumberingSection(int profile);
// "Com1" .. "Com7".
QString SellerProfileSection(int profile);

const QList<PropertyStoreKey> &MainSettingsKeys();
// The options' keys in the same section as the main settings.
const QList<PropertyStoreKey> &OptionsSettingsKeys();
// The few keys read straight from the file where no settings object is made: the first-run
// questions ask whether they were ever written, the backup finds the databases by the folder.
const PropertyStoreKey &DarkModeSettingsKey();
const PropertyStoreKey &DatabaseFolderSettingsKey();
const PropertyStoreKey &CustomersRootFolderSettingsKey();
// In a sheet's file: whether the user's choice of calendar was ever kept there.
const PropertyStoreKey &MiladiDateSettingsKey();
const QList<PropertyStoreKey> &RecentsKeys();
// The SMS page of the options: the user's own gateway and the choice of service.
enum class SmsGatewaySetting
{
    Url,
    UsernameKey,
    Username,
    PasswordKey,
    Password, // a secret reference, never the password
    FromKey,
    From,
    ToKey,
    TextKey,
    QuoteTo,
    QuoteText,
    Condition,
    ConditionText,
    ConditionNumber,
    UseRemote,
    UseApi,
    DataMode,
    FromAd,
    PanelUrl,
};
const QList<PropertyStoreKey> &SmsGatewaySettingsKeys();
const PropertyStoreKey &SmsGatewaySettingKey(SmsGatewaySetting setting);
// The name the gateway's password is kept under in the secret store; the Password key holds its
// reference.
QString SmsGatewayPasswordSecretName();
// The addresses of the advertisement page, its connection probe and the online intro page, in
// the same section as the main settings. The program only reads them; "{domain}" stands for the
// maker's domain in use.
const QList<PropertyStoreKey> &ServiceAddressKeys();
// The web-service panel has no name, so its keys begin with the point.
const QList<PropertyStoreKey> &ServiceKeys();
// The maker's two domains and web site, in section "Service".
const QList<PropertyStoreKey> &WebServiceSiteKeys();
const QList<PropertyStoreKey> &SheetFormKeys();
// The options' per-sheet keys, in the same section of the sheet's file.
const QList<PropertyStoreKey> &SheetOptionsKeys();
const QList<PropertyStoreKey> &SellerCaptionKeys();
// The send address defaults to the tax system's production address, which the tax settings own.
QList<PropertyStoreKey> SellerProfileKeys(const QString &taxProductionAddress);
} // namespace Durvan
