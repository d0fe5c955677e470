/*
 * Sets up the window's settings object and maps seller-profile numbers onto its ComName
 * properties, building each property's name at run time.
 */
#include "shell/MainSettings.h"

#include "foundation/SettingSwitch.h"

using namespace Qt::Literals::StringLiterals;

MainSettings::MainSettings(QObject *parent) : QObject(parent)
{
    setObjectName(u"MainSettings"_s);
    Durvan::ForwardMemberChanges(*this, QMetaMethod::fromSignal(&MainSettings::switchesChanged));
}

QStringList MainSettings::bind(PropertyStore &store, const QList<Durvan::PropertyStoreKey> &keys)
{
    return store.addMembers(this, keys);
}

namespace
{
QByteArray profileNameProperty(int profile)
{
    return "ComName" + QByteArray::number(profile);
}
} // namespace

QString MainSettings::ProfileName(int profile) const
{
    return property(profileNameProperty(profile).constData()).toString();
}

void MainSettings::SetProfileName(int profile, const QString &name)
{
    // A profile outside 1 to 7 (for example 8, giving "ComName8") names no declared property. Its
    // write is dropped, because setProperty would otherwise add a dynamic property.
    if (metaObject()->indexOfProperty(profileNameProperty(profile).constData()) >= 0)
        setProperty(profileNameProperty(profile).constData(), name);
}
