#include "ProfileFields.h"

#include "foundation/SettingsKeys.h"

ProfileField::ProfileField(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

void MakeProfileFields(QObject &root)
{
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerProfileKeys(QString()))
        new ProfileField(key.key.left(key.key.indexOf(u'.')), &root);
}
