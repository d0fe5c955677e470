#include "shell/TaxQueueShellHost.h"

#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "shell/MainSettings.h"

using namespace Qt::Literals::StringLiterals;

TaxQueueShellHost::TaxQueueShellHost(QString optionsFile, Hooks hooks)
    : m_optionsFile(std::move(optionsFile)), m_hooks(std::move(hooks))
{
}

TaxSellerProfile TaxQueueShellHost::CurrentSeller() const
{
    const TQVIniFiles ini(m_optionsFile);
    const int profile = m_hooks.selectedProfile ? m_hooks.selectedProfile() : 1;
    const QString section = Durvan::SellerProfileSection(profile);
    TaxSellerProfile seller;
    ini.ReadString(section, u"edtComBCode.Text"_s, QString(), seller.economicCode);
    ini.ReadString(section, u"edtComTaxId.Text"_s, QString(), seller.taxMemoryId);
    ini.ReadInteger(section, u"cmbComTaxSendMode.ItemIndex"_s, 0, seller.clientType);
    ini.ReadString(section, u"cmbComTaxSendAdr.Text"_s, QString(), seller.sendAddress);
    // Only the key's reference in the secret store is kept in the profile.
    seller.privateKey = MainSettings::PrivateKeyReference(profile);
    return seller;
}

QString TaxQueueShellHost::ReportValue(const QString &name) const
{
    return m_hooks.reportValue ? m_hooks.reportValue(name) : QString();
}

std::optional<QString> TaxQueueShellHost::PendingNumber() const
{
    return m_hooks.pendingNumber ? m_hooks.pendingNumber() : std::nullopt;
}

QString TaxQueueShellHost::GroupImportMap() const
{
    return m_hooks.importMap ? m_hooks.importMap() : QString();
}

void TaxQueueShellHost::SetGroupImportMap(const QString &map)
{
    if (m_hooks.setImportMap)
        m_hooks.setImportMap(map);
}
