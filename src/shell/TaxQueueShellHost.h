#pragma once

#include <functional>
#include <optional>

#include "foundation/SellerProfile.h"
#include "tax/TaxQueueHost.h"

// The main window's side of the tax send queue's window and the tax invoice editor: the seller
// profile chosen in the window (as the settings file holds it), the window's report values and
// the bulk add's column map kept in the window's actions.
class TaxQueueShellHost final : public ITaxQueueHost
{
public:
    struct Hooks
    {
        // The chosen seller profile, 1 to 7.
        std::function<int()> selectedProfile;
        // Profile n as saved, a key missing read as empty.
        std::function<SellerProfile(int profile)> savedProfile;
        std::function<QString()> importMap;
        // Keeps the map and saves the main settings.
        std::function<void(const QString &)> setImportMap;
        // The window's report value of a name, as its printed invoice reads it.
        std::function<QString(const QString &)> reportValue;
        // The number the invoice's next save gives it, when it has none yet.
        std::function<std::optional<QString>()> pendingNumber;
    };

    explicit TaxQueueShellHost(Hooks hooks);

    SellerTaxIdentity CurrentSeller() const override;
    QString ReportValue(const QString &name) const override;
    std::optional<QString> PendingNumber() const override;
    QString GroupImportMap() const override;
    void SetGroupImportMap(const QString &map) override;

private:
    Hooks m_hooks;
};
