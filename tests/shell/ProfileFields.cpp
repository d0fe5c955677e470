#include "ProfileFields.h"

#include "foundation/SettingsKeys.h"
#include "shell/parties/SellerProfileStore.h"

ProfileField::ProfileField(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

void MakeProfileFields(QObject &root)
{
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerProfileKeys(QString()))
        new ProfileField(key.key.left(key.key.indexOf(u'.')), &root);
}

void ShownProfile::ShowProfile(const SellerProfile &value)
{
    shown = value;
    shown.keyReference.clear(); // a page never shows the key
}

void ShownProfile::ReadProfile(SellerProfile &value) const
{
    const QString key = value.keyReference;
    value = shown;
    value.keyReference = key;
}

QString SavedKeyReference(int profile)
{
    const Durvan::Result<SellerProfile> saved = SellerProfileStore(Durvan::OptionsIniPath()).Read(profile);
    return saved ? saved.value().keyReference : QString();
}

bool SaveKeyReference(int profile, const QString &reference)
{
    return SellerProfileStore(Durvan::OptionsIniPath()).WriteKeyReference(profile, reference).ok();
}
