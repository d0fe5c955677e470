/*
 * Implements `ITaxQueueHost` by forwarding each call to the matching hook given at construction.
 * When a hook is missing, the call returns a neutral value (profile 1, an empty profile, an empty
 * string or `nullopt`), or does nothing in the case of `SetGroupImportMap`.
 */
#include "shell/TaxQueueShellHost.h"

using namespace Qt::Literals::StringLiterals;

TaxQueueShellHost::TaxQueueShellHost(Hooks hooks) : m_hooks(std::move(hooks))
{
}

SellerTaxIdentity TaxQueueShellHost::CurrentSeller() const
{
    // Without a chooser, profile 1 is used.
    const int profile = m_hooks.selectedProfile ? m_hooks.selectedProfile() : 1;
    const SellerProfile saved = m_hooks.savedProfile ? m_hooks.savedProfile(profile) : SellerProfile();
    // The identity comes from the profile as saved, not from what the seller page may show
    // unsaved.
    return saved.TaxIdentity();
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
