#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "foundation/PropertyStore.h"
#include "foundation/Result.h"
#include "shell/ISellerProfiles.h"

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

// The seven seller profiles over sections "Com1" .. "Com7" of the main settings file: which one
// is chosen, loading and saving its fields (the controls named by the profile's keys under the
// root given), and its private key, which only the secret store holds.
class SellerProfiles final : public ISellerProfiles
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SellerProfiles)

public:
    // fields: the object whose children are the profile's controls ("edtComBCode", ...).
    SellerProfiles(QObject *fields, QString taxProductionAddress, SellerProfilesHost host, QObject *parent = nullptr);

    QStringList ProfileNames() const override;
    int SelectedCom() const override { return m_selected; }
    void SelectCom(int profile) override;
    bool TaxIdentityUnsaved() const override;
    bool SaveShown() override { return Save(); }

    // Loads the chosen profile again (the options were applied).
    void Reload();
    // A profile name was edited: the list follows.
    void NamesEdited();
    // Saves the chosen profile's fields and its key's reference; false after telling the user why.
    bool Save();

    // The reference "secret:..." to the chosen profile's private key; empty without one.
    QString GetPrivateKey() const { return m_keyReference; }
    // Checks a key file's text, keeps the key in the secret store and takes its reference for the
    // next save. False after telling the user why; the profile keeps its key then.
    bool LoadKeyText(const QString &text);

    // A private key an older build left in the clear in a profile section goes into the secret
    // store, and only its reference stays. Profiles whose text is no key are left as they are.
    static void MoveClearKeysIntoStore(ISecretStore &secrets);

signals:
    // The chosen profile's key was set or changed with the profile.
    void privateKeyChanged();

private:
    bool loadSelected();
    void trimSellerName();
    void tellFailure(const Durvan::Error &error, bool writing) const;

    QObject *m_fields;
    SellerProfilesHost m_host;
    QList<PropertyStore> m_stores;
    int m_selected = 1;
    QString m_keyReference;
    bool m_inPropertiesSaveLoad = false;
};

namespace Durvan
{
// The seller profile an invoice is made out for (1 .. 7), as its header keeps the choice; the
// first when it names none.
int InvoiceSellerProfile(const Invoice &invoice);
} // namespace Durvan
