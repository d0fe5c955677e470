#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "foundation/Result.h"
#include "foundation/SellerProfile.h"
#include "shell/parties/ISellerProfileView.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/parties/SellerProfileStore.h"

class Invoice;
class IShellPrompts;
class ISecretStore;

// What the seller profiles need of the program around them. Every part may be left out.
struct SellerProfilesHost
{
    // The name the user gave profile n (1 .. 7).
    std::function<QString(int profile)> profileName;
    // Keeps the profile names and the rest of the main settings.
    std::function<Durvan::Result<void>()> saveSettings;
    // The invoice may still take a number by itself: it shows profile index's next number (0 ..
    // 6) without raising the counter.
    std::function<void(int profileIndex)> showNextNumber;
    IShellPrompts *prompts = nullptr;
    ISecretStore *secrets = nullptr;
};

// The seven seller profiles: which one is chosen, its value as loaded and edited, saving it
// through the store, and its private key, which only the secret store holds. The seller page is
// the view of the chosen profile: it shows the value when it is loaded and is read back whenever
// the value is asked for. Without a page the value stands alone.
class SellerProfiles final : public ISellerProfiles
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SellerProfiles)

public:
    // view: the page showing the chosen profile; none while no page is made. It must outlive this
    // object or be taken away first (setView(nullptr)).
    SellerProfiles(SellerProfileStore store, ISellerProfileView *view, SellerProfilesHost host,
                   QObject *parent = nullptr);

    QStringList ProfileNames() const override;
    int SelectedCom() const override { return m_selected; }
    void SelectCom(int profile) override;
    bool TaxIdentityUnsaved() const override;
    bool SaveShown() override { return Save(); }
    SellerProfile SavedProfile(int profile) const override;

    // The page made later shows the chosen profile from then on.
    void setView(ISellerProfileView *view);
    // The chosen profile as the page shows it, edits not yet saved included.
    SellerProfile Current() const override;
    // The text the page's control of that name ("edtComBCode", "mmoComName") shows of Current(),
    // made or not; empty for a name no field has.
    QString ControlText(const QString &control) const;
    const SellerProfileStore &store() const { return m_store; }

    // Loads the chosen profile again (the options were applied). A failure is only logged: the
    // action that applied them (the options' OK, a switch) has told the user of its own writes.
    void Reload();
    // A profile name was edited: the list follows.
    void NamesEdited();
    // Saves the chosen profile's fields and its key's reference; false after telling the user why.
    bool Save();

    // The reference "secret:..." to the chosen profile's private key; empty without one.
    QString GetPrivateKey() const { return m_value.keyReference; }
    // Checks a key file's text, keeps the key in the secret store and takes its reference for the
    // next save. False after telling the user why; the profile keeps its key then.
    bool LoadKeyText(const QString &text);

signals:
    // The chosen profile's key was set or changed with the profile.
    void privateKeyChanged();

private:
    // tell: whether a failure is shown to the user as well as logged.
    bool loadSelected(bool tell = true);
    void tellFailure(const Durvan::Error &error, bool writing, bool tell = true) const;

    SellerProfileStore m_store;
    ISellerProfileView *m_view;
    SellerProfilesHost m_host;
    int m_selected = 1;
    // The chosen profile as loaded, the page's edits apart.
    SellerProfile m_value;
    // The chosen profile as the file keeps it, once it was read.
    std::optional<SellerProfile> m_saved;
    bool m_inPropertiesSaveLoad = false;
};

namespace Durvan
{
// The seller profile an invoice is made out for (1 .. 7), as its header keeps the choice; the
// first when it names none.
int InvoiceSellerProfile(const Invoice &invoice);
} // namespace Durvan
