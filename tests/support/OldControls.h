#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/PropertyStore.h"

namespace DurvanTest
{
// Binds each key to the property of the object under root its name names ("edtComTell.Text" to
// the child "edtComTell"), as older builds wrote their settings files from named controls. The
// program binds its settings to typed objects; tests use this to read and write files as those
// builds did. Returns the keys no object answers for.
inline QStringList BindOldControls(PropertyStore &store, QObject &root, const QList<Durvan::PropertyStoreKey> &keys)
{
    QStringList unbound;
    for (const Durvan::PropertyStoreKey &key : keys)
    {
        const qsizetype dot = key.key.lastIndexOf(u'.');
        const QString name = key.key.left(dot);
        QObject *control = root.objectName() == name ? &root : root.findChild<QObject *>(name);
        if (!control || !store.addItem(control, key.key.mid(dot + 1).toLatin1(), key))
            unbound.append(key.key);
    }
    return unbound;
}
} // namespace DurvanTest
