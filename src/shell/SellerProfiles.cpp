/*
 * Keeps one PropertyStore per seller profile, each binding the controls under the fields object to
 * its own section of the options file. SelectCom and Reload go through loadSelected, which raises
 * m_inPropertiesSaveLoad so that selections or saves fired while the controls fill are ignored. It
 * then trims the seller name, takes the key reference from the main settings, saves those settings
 * and shows the next invoice number. Save writes the fields and then the key reference, and
 * LoadKeyText changes only the reference held in memory until then. Failures are logged and, when
 * the host has prompts, shown.
 */
#include "shell/SellerProfiles.h"

#include <QFileInfo>

#include "foundation/Logging.h"
#include "foundation/QVIniFile.h"
#include "foundation/QVStringTools.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "shell/MainSettings.h"
#include "shell/PartyTexts.h"
#include "shell/PrivateKeyFile.h"
#include "shell/ShellPrompts.h"
#include "tax/TaxPrivateKey.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString KEY_LINES = u"mmoComTaxSendPKey.Lines"_s;
const QString NAME_MEMO = u"mmoComName"_s;

// The memos' lines as a profile section keeps them.
QStringList readLines(const TQVIniFiles &ini, const QString &section, const QString &key)
{
    qint32 count = 0;
    // A missing count reads as 0, so a section without the memo gives an empty list.
    ini.ReadInteger(section, key + u"_Count"_s, 0, count);
    QStringList lines;
    for (qint32 i = 0; i < count; ++i)
    {
        QString line;
        // Lines are stored as key_Count plus key[0], key[1], …; a count of 2 reads key[0] and
        // key[1].
        ini.ReadString(section, key + u'[' + QString::number(i) + u']', QString(), line);
        lines.append(line);
    }
    return lines;
}
} // namespace

SellerProfiles::SellerProfiles(QObject *fields, QString taxProductionAddress, SellerProfilesHost host, QObject *parent)
    : ISellerProfiles(parent), m_fields(fields), m_host(std::move(host))
{
    const QList<Durvan::PropertyStoreKey> keys = Durvan::SellerProfileKeys(taxProductionAddress);
    for (int profile = 1; profile <= ProfileCount; ++profile)
    {
        m_stores.append(PropertyStore(Durvan::OptionsIniPath(), Durvan::SellerProfileSection(profile)));
        // The keys are the same for every profile, so warning about unbound ones once, for profile
        // 1, covers all.
        const QStringList unbound = m_stores.last().addItems(fields, keys);
        if (!unbound.isEmpty() && profile == 1)
            qCWarning(lcShell) << "seller profile keys without a control:" << unbound;
    }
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
    // An out-of-range profile, or a call made while a profile is loading, leaves the selection
    // unchanged.
    if (profile < 1 || profile > ProfileCount || m_inPropertiesSaveLoad)
        return;
    // The selection changes even if loading fails; only the signal waits for success.
    m_selected = profile;
    if (loadSelected())
        emit selectedComChanged(profile);
}

void SellerProfiles::Reload()
{
    if (!m_inPropertiesSaveLoad)
        loadSelected();
}

bool SellerProfiles::loadSelected()
{
    m_inPropertiesSaveLoad = true;
    // Every field starts from its default, so a profile never shows the previous seller's
    // identity or key where its own section holds none.
    const Durvan::Result<void> loaded = m_stores[m_selected - 1].Load(PropertyStore::MissingKeys::RestoreDefault);
    trimSellerName();
    // The key reference lives in the main settings under the profile's number, not in the profile
    // section.
    m_keyReference = MainSettings::PrivateKeyReference(m_selected);
    // Emitted even when the load failed, because the fields and the reference have changed
    // regardless.
    emit privateKeyChanged();
    bool ok = loaded.ok();
    if (!loaded)
        tellFailure(loaded.error(), false);
    // Settings are saved only after a good load; a failed save also makes the result false.
    if (ok && m_host.saveSettings)
    {
        const Durvan::Result<void> saved = m_host.saveSettings();
        if (!saved)
        {
            tellFailure(saved.error(), true);
            ok = false;
        }
    }
    // The host takes a zero-based index, so profile 3 shows index 2.
    if (ok && m_host.showNextNumber)
        m_host.showNextNumber(m_selected - 1);
    // No step above returns early, so the guard is always cleared.
    m_inPropertiesSaveLoad = false;
    return ok;
}

void SellerProfiles::trimSellerName()
{
    // Blank lines and spaces around the name and its description are no part of either; the
    // first line must be the name, as the report reads it.
    QObject *memo = m_fields->findChild<QObject *>(NAME_MEMO);
    if (!memo)
        return;
    // For example, lines "", "  Acme", "retail", "" join and trim to "Acme\nretail", which splits
    // back into two lines.
    const QString text = memo->property("Lines").toStringList().join(u'\n');
    const QString trimmed = text.trimmed();
    // The property is written only when trimming changed something.
    if (trimmed != text)
        memo->setProperty("Lines", trimmed.isEmpty() ? QStringList() : trimmed.split(u'\n'));
}

void SellerProfiles::NamesEdited()
{
    // The list signal is emitted even when saving the names failed.
    if (m_host.saveSettings)
    {
        if (const Durvan::Result<void> saved = m_host.saveSettings(); !saved)
            tellFailure(saved.error(), true);
    }
    emit profileNamesChanged();
}

bool SellerProfiles::Save()
{
    // A save during a load would write half-filled controls back into the section.
    if (m_inPropertiesSaveLoad)
        return false;
    // If the fields fail to save, the key reference is not written either.
    if (const Durvan::Result<void> saved = m_stores[m_selected - 1].Save(); !saved)
    {
        tellFailure(saved.error(), true);
        return false;
    }
    if (const Durvan::Result<void> saved = MainSettings::SetPrivateKeyReference(m_selected, m_keyReference); !saved)
    {
        tellFailure(saved.error(), true);
        return false;
    }
    return true;
}

bool SellerProfiles::TaxIdentityUnsaved() const
{
    // The page saves a field as it is left; one still being edited is compared here with what
    // the file keeps.
    const QString path = m_stores[m_selected - 1].fileName();
    // An absent file leaves this empty, so every non-empty field counts as unsaved.
    TQVIniFiles saved;
    if (QFileInfo::exists(path) && !saved.LoadFromFile(path).ok())
        return false;
    TQVIniFiles shown = saved;
    // The copy gets the controls' current values on top of the file's, so only differences in the
    // keys below show.
    if (!m_stores[m_selected - 1].SaveTo(shown).ok())
        return false;
    // Reading or writing failures above report no unsaved change rather than block the user.
    const QString section = Durvan::SellerProfileSection(m_selected);
    for (const QString &key :
         {u"edtComBCode.Text"_s, u"edtComTaxId.Text"_s, u"cmbComTaxSendMode.ItemIndex"_s, u"cmbComTaxSendAdr.Text"_s})
    {
        QString before;
        QString now;
        saved.ReadString(section, key, QString(), before);
        shown.ReadString(section, key, QString(), now);
        if (before != now)
            return true;
    }
    // With the four fields equal, a key loaded since the last save still counts as unsaved.
    return m_keyReference != MainSettings::PrivateKeyReference(m_selected);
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
    // Without a secret store no key can be kept, so the generic key error is shown.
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
    // The reference is replaced only on success and is persisted by the next Save.
    m_keyReference = reference.value();
    emit privateKeyChanged();
    return true;
}

void SellerProfiles::tellFailure(const Durvan::Error &error, bool writing) const
{
    qCWarning(lcShell) << "seller profile" << m_selected << (writing ? "not saved:" : "not read:") << error.message;
    if (!m_host.prompts)
        return;
    // A file that cannot be opened is most likely held by another program or window.
    const bool locked = writing || error.code == 1;
    m_host.prompts->ShowMessage((locked ? Durvan::PartyTexts::SettingsLocked() : Durvan::PartyTexts::ErrorHappened())
                                + u'\n' + error.message);
}

void SellerProfiles::MoveClearKeysIntoStore(ISecretStore &secrets)
{
    TQVIniFiles ini;
    // Works on the file directly, without any instance; a missing or unreadable file leaves
    // everything as it is.
    if (!QFileInfo::exists(Durvan::OptionsIniPath()) || !ini.LoadFromFile(Durvan::OptionsIniPath()).ok())
        return;
    for (int profile = 1; profile <= ProfileCount; ++profile)
    {
        const QString section = Durvan::SellerProfileSection(profile);
        const QString text = readLines(ini, section, KEY_LINES).join(u'\n').trimmed();
        // Empty text and text that is already a reference are skipped, so running this again
        // re-encodes nothing.
        if (text.isEmpty() || Durvan::IsSecretReference(text))
            continue;
        const Durvan::Result<QString> reference = EncodePrivateKeyText(secrets, text);
        if (!reference)
        {
            qCWarning(lcShell) << "seller profile" << profile
                               << "holds text that is no private key; it is left as it is";
            continue;
        }
        // Only once the store holds the key does the section lose its text.
        if (const Durvan::Result<void> saved = MainSettings::SetPrivateKeyReference(profile, reference.value()); !saved)
            qCWarning(lcShell) << "the key of seller profile" << profile
                               << "was kept but its reference not saved:" << saved.error().message;
        else
            qCInfo(lcShell) << "the private key of seller profile" << profile << "moved into the secret store";
    }
}

namespace Durvan
{
int InvoiceSellerProfile(const Invoice &invoice)
{
    // A missing or non-numeric SelectedCom, or one outside 1 .. 7 such as "9", gives profile 1.
    const int profile = StrToIntDef(invoice.HeaderValue(u"SelectedCom"_s), 1);
    return profile >= 1 && profile <= ISellerProfiles::ProfileCount ? profile : 1;
}
} // namespace Durvan
