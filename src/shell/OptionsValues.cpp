/*
 * Backs the options interface with two property stores over one StoredOptionValues object. One
 * store is tied to the main options file; the other is pointed at each sheet's settings file in
 * turn. The constructor binds each store's key table to the object's properties, and Load and Save
 * then move values between the files and the members.
 */
#include "shell/OptionsValues.h"

#include "foundation/Logging.h"
#include "foundation/SettingsKeys.h"
#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

QStringList StoredOptionValues::bind(PropertyStore &store, const QList<Durvan::PropertyStoreKey> &keys)
{
    return store.addMembers(this, keys);
}

TStoredOptions::TStoredOptions() : m_values(std::make_unique<StoredOptionValues>())
{
    // Both stores bind into the same m_values object. Which file keeps a member depends only on
    // the key table it is bound through.
    m_store = PropertyStore(Durvan::OptionsIniPath(), Durvan::SettingsSection());
    QStringList unbound = m_values->bind(m_store, Durvan::OptionsSettingsKeys());
    // The sheet store starts with no file name; LoadSheetOptions gives it one.
    m_sheetStore = PropertyStore(QString(), Durvan::SheetFormSection());
    unbound += m_values->bind(m_sheetStore, Durvan::SheetOptionsKeys());
    // Keys that name no property are only logged. The other keys stay bound.
    if (!unbound.isEmpty())
        qCWarning(lcShell) << "options settings without a value:" << unbound;
}

TStoredOptions::~TStoredOptions() = default;

Durvan::Result<void> TStoredOptions::Load()
{
    return m_store.Load();
}

Durvan::Result<void> TStoredOptions::Save() const
{
    return m_store.Save();
}

Durvan::Result<void> TStoredOptions::LoadSheetOptions(const QString &fileName)
{
    m_sheetStore.setFileName(fileName);
    // With no sheet, the per-sheet members return to their defaults instead of keeping the last
    // sheet's values.
    if (fileName.isEmpty())
    {
        m_sheetStore.RestoreDefaults();
        return {};
    }
    return m_sheetStore.Load(PropertyStore::MissingKeys::RestoreDefault);
}

Durvan::Result<void> TStoredOptions::SaveSheetOptions()
{
    // Without a sheet file there is nowhere to write, so the save reports success with nothing
    // done.
    if (m_sheetStore.fileName().isEmpty())
        return {};
    return m_sheetStore.Save();
}

int TStoredOptions::DecimalPlaces() const
{
    return m_values->DecimalPlaces;
}

QString TStoredOptions::PriceUnit() const
{
    return m_values->PriceUnit;
}

QString TStoredOptions::RoundUnit() const
{
    return m_values->RoundUnit;
}

void TStoredOptions::SetPriceUnit(const QString &unit)
{
    m_values->PriceUnit = unit;
}

void TStoredOptions::SetRoundUnit(const QString &unit)
{
    m_values->RoundUnit = unit;
}

QString TStoredOptions::DatabaseFolder() const
{
    return m_values->DatabaseFolder;
}

QString TStoredOptions::DefaultSaveFolder() const
{
    return m_values->DefaultSaveFolder;
}

QString TStoredOptions::CustomersRootFolder() const
{
    return m_values->CustomersRootFolder;
}

Durvan::Result<void> TStoredOptions::StoreCustomersRootFolder(const QString &folder)
{
    m_values->CustomersRootFolder = folder;
    // This writes the whole main store, so any other main-file value changed since the last save
    // is written too.
    return Save();
}

QString TStoredOptions::DefaultFileName() const
{
    return m_values->DefaultFileName;
}

QStringList TStoredOptions::Units() const
{
    return m_values->Units;
}

void TStoredOptions::SetUnits(const QStringList &units)
{
    m_values->Units = units;
}

QStringList TStoredOptions::Titles() const
{
    return m_values->Titles;
}

void TStoredOptions::SetTitles(const QStringList &titles)
{
    m_values->Titles = titles;
}

SettingSwitch TStoredOptions::AutoHeightRows() const
{
    return {*m_values, &StoredOptionValues::AutoHeightRows, &StoredOptionValues::autoHeightRowsChanged};
}

bool TStoredOptions::SmsApiChecked() const
{
    return m_values->SmsApi;
}

bool TStoredOptions::SmsRemoteChecked() const
{
    return m_values->SmsRemote;
}

namespace Durvan
{
void ResetEmptyOptionLists(IOptionsValues &options, const QStringList &taxUnits)
{
    // Only an empty list is replaced. A list of the user's own, even with a single entry, is kept.
    if (options.Units().isEmpty())
        options.SetUnits(taxUnits);
    if (options.Titles().isEmpty())
        options.SetTitles(ShellTexts::DefaultInvoiceTitles());
}

TQVApiServiceMode SmsServiceMode(const IOptionsValues &options)
{
    // SmsRemoteChecked is not consulted: whenever the maker's service is not chosen, the mode is
    // the remote gateway.
    return options.SmsApiChecked() ? TQVApiServiceMode::asmQVApi : TQVApiServiceMode::asmRemote;
}
} // namespace Durvan
