#include "shell/parties/SellerProfiles.h"

#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "foundation/SaveWhole.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "sheet/ShellPrompts.h"
#include "shell/parties/PartyTexts.h"
#include "shell/parties/PrivateKeyFile.h"
#include "tax/TaxPrivateKey.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Blank lines and spaces around the name and its description are no part of either; the first
// line must be the name, as the report reads it.
void trimSellerName(SellerProfile &value)
{
    const QString text = value.nameLines.join(u'\n');
    const QString trimmed = text.trimmed();
    if (trimmed != text)
        value.nameLines = trimmed.isEmpty() ? QStringList() : trimmed.split(u'\n');
}
} // namespace

SellerProfiles::SellerProfiles(SellerProfileStore store, ISellerProfileView *view, SellerProfilesHost host,
                               QObject *parent)
    : ISellerProfiles(parent), m_store(std::move(store)), m_view(view), m_host(std::move(host)),
      m_value(m_store.Blank())
{
}

void SellerProfiles::setView(ISellerProfileView *view)
{
    m_view = view;
    if (m_view)
        m_view->ShowProfile(m_value);
}

SellerProfile SellerProfiles::Current() const
{
    SellerProfile value = m_value;
    if (m_view)
        m_view->ReadProfile(value);
    return value;
}

QString SellerProfiles::ControlText(const QString &control) const
{
    const SellerProfile value = Current();
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        if (field.control().compare(control, Qt::CaseInsensitive) != 0)
            continue;
        if (field.lines)
            return (value.*field.lines).join(u'\n');
        if (field.text)
            return value.*field.text;
        return QString::number(value.*field.number);
    }
    return {};
}

QStringList SellerProfiles::ProfileNames() const
{
    QStringList names;
    for (int profile = 1; profile <= ProfileCount; ++profile)
        names.append(QString::number(profile) + u". "_s
                     + (m_host.profileName ? m_host.profileName(profile) : QString()));
    return names;
}

void SellerProfiles::SelectCom(int profile)
{
    if (profile < 1 || profile > ProfileCount || m_inPropertiesSaveLoad)
        return;
    m_selected = profile;
    if (loadSelected())
        emit selectedComChanged(profile);
}

void SellerProfiles::Reload()
{
    if (!m_inPropertiesSaveLoad)
        loadSelected(false);
}

bool SellerProfiles::loadSelected(bool tell)
{
    m_inPropertiesSaveLoad = true;
    // Every field starts from its default, so a profile never shows the previous seller's
    // identity or key where its own section holds none.
    const Durvan::Result<SellerProfile> loaded = m_store.Read(m_selected);
    m_value = loaded ? loaded.value() : m_store.Blank();
    m_saved.reset();
    if (loaded)
    {
        if (const Durvan::Result<SellerProfile> saved = m_store.ReadStored(m_selected); saved)
            m_saved = saved.value();
    }
    trimSellerName(m_value);
    if (m_view)
        m_view->ShowProfile(m_value);
    emit privateKeyChanged();
    bool ok = loaded.ok();
    if (!loaded)
        tellFailure(loaded.error(), false, tell);
    if (ok && m_host.saveSettings)
    {
        const Durvan::Result<void> saved = m_host.saveSettings();
        if (!saved)
        {
            tellFailure(saved.error(), true, tell);
            ok = false;
        }
    }
    if (ok && m_host.showNextNumber)
        m_host.showNextNumber(m_selected - 1);
    m_inPropertiesSaveLoad = false;
    return ok;
}

void SellerProfiles::NamesEdited()
{
    if (m_host.saveSettings)
    {
        if (const Durvan::Result<void> saved = m_host.saveSettings(); !saved)
            tellFailure(saved.error(), true);
    }
    emit profileNamesChanged();
}

bool SellerProfiles::Save()
{
    if (m_inPropertiesSaveLoad)
        return false;
    const SellerProfile shown = Current();
    if (const Durvan::Result<void> saved = m_store.Write(m_selected, shown); !saved)
    {
        tellFailure(saved.error(), true);
        return false;
    }
    m_value = shown;
    m_saved = shown;
    return true;
}

SellerProfile SellerProfiles::SavedProfile(int profile) const
{
    // The chosen profile was read when it was loaded and is written only here: the file is not
    // read again for it.
    if (profile == m_selected && m_saved)
        return *m_saved;
    const Durvan::Result<SellerProfile> saved = m_store.ReadStored(profile);
    if (!saved)
        qCWarning(lcShell) << "seller profile" << profile << "not read:" << saved.error().message;
    return saved ? saved.value() : SellerProfile();
}

bool SellerProfiles::TaxIdentityUnsaved() const
{
    // The page saves a field as it is left; one still being edited is compared here with what
    // the file keeps.
    SellerProfile saved;
    if (m_saved)
        saved = *m_saved;
    else if (const Durvan::Result<SellerProfile> read = m_store.ReadStored(m_selected); read)
        saved = read.value();
    else
        return false;
    const SellerTaxIdentity shown = Current().TaxIdentity();
    if (shown == saved.TaxIdentity())
        return false;
    // A profile never saved shows the defaults of a blank one (the tax system's address): nothing
    // was typed there, so there is nothing to save. A saved one that lacks the address still
    // differs, since the send would go without the address the page shows.
    return !(saved.TaxIdentity() == SellerProfile().TaxIdentity() && shown == m_store.Blank().TaxIdentity());
}

bool SellerProfiles::LoadKeyText(const QString &text)
{
    const Durvan::Result<QString> checked = Durvan::CheckPrivateKeyFileText(text);
    if (!checked)
    {
        if (m_host.prompts)
            m_host.prompts->ShowMessage(checked.error().message);
        return false;
    }
    if (!m_host.secrets)
    {
        if (m_host.prompts)
            m_host.prompts->ShowMessage(Durvan::PartyTexts::KeyError() + u"\r\r"_s);
        return false;
    }
    const Durvan::Result<QString> reference = EncodePrivateKeyText(*m_host.secrets, checked.value());
    if (!reference)
    {
        // Text that passed the file checks but is no RSA key is still no key file.
        const bool notAKey = reference.error().code == static_cast<int>(TaxKeyError::NotAKey);
        if (m_host.prompts)
            m_host.prompts->ShowMessage(
                notAKey ? QString(Durvan::PartyTexts::NotAKeyFile() + u'\n' + reference.error().message)
                        : QString(Durvan::PartyTexts::KeyError() + u"\r\r"_s + reference.error().message));
        return false;
    }
    m_value.keyReference = reference.value();
    emit privateKeyChanged();
    return true;
}

void SellerProfiles::tellFailure(const Durvan::Error &error, bool writing, bool tell) const
{
    qCWarning(lcShell) << "seller profile" << m_selected << (writing ? "not saved:" : "not read:") << error.message;
    if (!m_host.prompts || !tell)
        return;
    // A disk without room is named as such: the file is not held by anybody.
    if (writing && Durvan::IsDiskFull(error))
    {
        m_host.prompts->ShowMessage(Durvan::WithDiskFull(Durvan::PartyTexts::ProfileNotKept(), error));
        return;
    }
    // A file that cannot be opened is most likely held by another program or window.
    const bool locked = writing || error.code == 1;
    m_host.prompts->ShowMessage((locked ? Durvan::PartyTexts::SettingsLocked() : Durvan::PartyTexts::ErrorHappened())
                                + u'\n' + error.message);
}

namespace Durvan
{
int InvoiceSellerProfile(const Invoice &invoice)
{
    const int profile = StrToIntDef(invoice.HeaderValue(u"SelectedCom"_s), 1);
    return profile >= 1 && profile <= ISellerProfiles::ProfileCount ? profile : 1;
}
} // namespace Durvan
