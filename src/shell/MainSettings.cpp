#include "shell/MainSettings.h"

#include <QFileInfo>

#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PRIVATE_KEY = u"mmoComTaxSendPKey.Lines"_s;
} // namespace

MainSettings::MainSettings(QObject *parent) : QObject(parent)
{
    setObjectName(u"MainSettings"_s);
}

QStringList MainSettings::bind(PropertyStore &store, QObject *root, const QList<Durvan::PropertyStoreKey> &keys)
{
    QStringList unbound;
    for (const Durvan::PropertyStoreKey &key : keys)
    {
        if (!key.name.isEmpty() && metaObject()->indexOfProperty(key.name.constData()) >= 0)
        {
            if (!store.addItem(this, key.name, key))
                unbound.append(key.key);
            continue;
        }
        unbound += store.addItems(root, {key});
    }
    return unbound;
}

QString MainSettings::PrivateKeyReference(int profile)
{
    TQVIniFiles ini;
    if (!QFileInfo::exists(Durvan::OptionsIniPath()) || !ini.LoadFromFile(Durvan::OptionsIniPath()).ok())
        return {};
    const QString section = Durvan::SellerProfileSection(profile);
    qint32 lines = 0;
    ini.ReadInteger(section, PRIVATE_KEY + u"_Count"_s, 0, lines);
    if (lines != 1)
        return {};
    QString reference;
    ini.ReadString(section, PRIVATE_KEY + u"[0]"_s, QString(), reference);
    return Durvan::IsSecretReference(reference) ? reference : QString();
}

Durvan::Result<void> MainSettings::SetPrivateKeyReference(int profile, const QString &reference)
{
    if (!reference.isEmpty() && !Durvan::IsSecretReference(reference))
        return Durvan::makeError(1, u"only a reference to the secret store is kept for a private key"_s);
    TQVIniFiles ini;
    if (QFileInfo::exists(Durvan::OptionsIniPath()))
    {
        if (const Durvan::Result<void> loaded = ini.LoadFromFile(Durvan::OptionsIniPath()); !loaded.ok())
            return loaded;
    }
    const QString section = Durvan::SellerProfileSection(profile);
    // Lines an older file kept are blanked, so no key text stays behind the reference.
    qint32 oldLines = 0;
    ini.ReadInteger(section, PRIVATE_KEY + u"_Count"_s, 0, oldLines);
    for (qint32 i = 0; i < oldLines; ++i)
        ini.WriteString(section, PRIVATE_KEY + u'[' + QString::number(i) + u']', QString());
    ini.WriteInteger(section, PRIVATE_KEY + u"_Count"_s, reference.isEmpty() ? 0 : 1);
    ini.WriteString(section, PRIVATE_KEY + u"[0]"_s, reference);
    return ini.SaveToFile(Durvan::OptionsIniPath());
}
