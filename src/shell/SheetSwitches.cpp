/*
 * Keeps the sheet's switch values as properties, so a PropertyStore can bind, load and save them
 * by name; each property's change is also forwarded to changed().
 */
#include "shell/SheetSwitches.h"

#include "foundation/PropertyStore.h"
#include "foundation/SettingSwitch.h"

using namespace Qt::Literals::StringLiterals;

SheetSwitches::SheetSwitches(QObject *parent) : QObject(parent)
{
    setObjectName(u"SheetSwitches"_s);
    Durvan::ForwardMemberChanges(*this, QMetaMethod::fromSignal(&SheetSwitches::changed));
}

bool SheetSwitches::bind(PropertyStore &store, const Durvan::PropertyStoreKey &key)
{
    return store.addItem(this, key.name, key);
}

void SheetSwitches::LoadFrom(const TQVIniFiles &ini)
{
    // A throwaway store on the sheet-form section: once it has loaded, the values stay in the
    // members.
    PropertyStore store(QString(), Durvan::SheetFormSection());
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
        bind(store, key);
    store.LoadFrom(ini, PropertyStore::MissingKeys::RestoreDefault);
}
