#include "output/SheetPrintSettings.h"

#include "foundation/PropertyStore.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingSwitch.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// What the font key held in files written while no font was ever chosen: the name of the
// control that once kept it.
const QString LEGACY_NO_FONT = u"actFontName"_s;
} // namespace

SheetPrintSettings::SheetPrintSettings(QObject *parent) : QObject(parent)
{
    setObjectName(u"SheetPrintSettings"_s);
    Durvan::ForwardMemberChanges(*this, QMetaMethod::fromSignal(&SheetPrintSettings::changed));
}

bool SheetPrintSettings::bind(PropertyStore &store, const Durvan::PropertyStoreKey &key)
{
    return store.addItem(this, key.name, key);
}

void SheetPrintSettings::LoadFrom(const TQVIniFiles &ini)
{
    PropertyStore store(QString(), Durvan::SheetFormSection());
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
        bind(store, key);
    store.LoadFrom(ini, PropertyStore::MissingKeys::RestoreDefault);
}

void SheetPrintSettings::setFontName(const QString &name)
{
    const QString kept = name == LEGACY_NO_FONT ? QString() : name;
    if (kept == m_fontName)
        return;
    m_fontName = kept;
    emit changed();
}
