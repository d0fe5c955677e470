#include "shell/OptionsValues.h"

#include "foundation/Logging.h"
#include "foundation/SettingsKeys.h"
#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString UNITS = u"lstVahed"_s;
const QString TITLES = u"lstSubject"_s;
const QString SMS_API = u"rbSMSAPI"_s;
const QString SMS_REMOTE = u"rbSMSRemote"_s;
} // namespace

TStoredControl::TStoredControl(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

TStoredOptions::TStoredOptions() : m_root(std::make_unique<QObject>())
{
    for (const auto *keys : {&Durvan::OptionsSettingsKeys(), &Durvan::SheetOptionsKeys()})
    {
        for (const Durvan::PropertyStoreKey &key : *keys)
        {
            const QString name = key.key.section(u'.', 0, 0);
            if (!control(name))
                new TStoredControl(name, m_root.get());
        }
    }
    m_store = PropertyStore(Durvan::OptionsIniPath(), Durvan::SettingsSection());
    QStringList unbound = m_store.addItems(m_root.get(), Durvan::OptionsSettingsKeys());
    m_sheetStore = PropertyStore(QString(), Durvan::SheetFormSection());
    unbound += m_sheetStore.addItems(m_root.get(), Durvan::SheetOptionsKeys());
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
    if (fileName.isEmpty())
    {
        m_sheetStore.RestoreDefaults();
        return {};
    }
    return m_sheetStore.Load(PropertyStore::MissingKeys::RestoreDefault);
}

Durvan::Result<void> TStoredOptions::SaveSheetOptions()
{
    if (m_sheetStore.fileName().isEmpty())
        return {};
    return m_sheetStore.Save();
}

QString TStoredOptions::DecimalPlaces() const
{
    // The box lists "0" to "10", so the item's text is its index.
    return QString::number(control(u"cmbDecimalPlaces"_s)->ItemIndex);
}

QString TStoredOptions::PriceUnit() const
{
    return control(u"cmbPriceUnit"_s)->Text;
}

QString TStoredOptions::RoundUnit() const
{
    return control(u"cmbRound"_s)->Text;
}

void TStoredOptions::SetPriceUnit(const QString &unit)
{
    control(u"cmbPriceUnit"_s)->Text = unit;
}

void TStoredOptions::SetRoundUnit(const QString &unit)
{
    control(u"cmbRound"_s)->Text = unit;
}

QString TStoredOptions::DatabaseFolder() const
{
    return control(u"edtDefDatabaseLocation"_s)->Text;
}

QString TStoredOptions::DefaultSaveFolder() const
{
    const TStoredControl *stored = control(u"edtDefSaveLocation"_s);
    return stored ? stored->Text : QString();
}

QString TStoredOptions::CustomersRootFolder() const
{
    const TStoredControl *stored = control(u"edtCustsRootPath"_s);
    return stored ? stored->Text : QString();
}

QString TStoredOptions::DefaultFileName() const
{
    const TStoredControl *stored = control(u"cmbDefSaveFileName"_s);
    return stored ? stored->Text : QString();
}

TStoredControl *TStoredOptions::control(const QString &name) const
{
    return m_root->findChild<TStoredControl *>(name, Qt::FindDirectChildrenOnly);
}

QStringList TStoredOptions::Units() const
{
    return control(UNITS)->Items;
}

void TStoredOptions::SetUnits(const QStringList &units)
{
    control(UNITS)->Items = units;
}

QStringList TStoredOptions::Titles() const
{
    return control(TITLES)->Items;
}

void TStoredOptions::SetTitles(const QStringList &titles)
{
    control(TITLES)->Items = titles;
}

bool TStoredOptions::SmsApiChecked() const
{
    return control(SMS_API)->Checked;
}

bool TStoredOptions::SmsRemoteChecked() const
{
    return control(SMS_REMOTE)->Checked;
}

namespace Durvan
{
void ResetEmptyOptionLists(IOptionsValues &options, const QStringList &taxUnits)
{
    if (options.Units().isEmpty())
        options.SetUnits(taxUnits);
    if (options.Titles().isEmpty())
        options.SetTitles(ShellTexts::DefaultInvoiceTitles());
}

TQVApiServiceMode SmsServiceMode(const IOptionsValues &options)
{
    return options.SmsApiChecked() ? TQVApiServiceMode::asmQVApi : TQVApiServiceMode::asmRemote;
}
} // namespace Durvan
