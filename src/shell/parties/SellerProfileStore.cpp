/*
 * Reads and writes the seller profiles of the options ini file, one section per profile number,
 * driven by the SellerProfileFields table, each entry of which points at a list, text or number
 * member of SellerProfile. Read starts from Blank() and ReadStored from an empty profile; both
 * load the file only when it exists, counting each load in m_reads. Writes go through
 * UpdateIniFile with a lambda that sets only the chosen section's keys. The private key's
 * reference is kept as a list of one line; MoveClearKeysIntoStore turns older key text into a
 * secret store reference and saves it through WriteKeyReference.
 */
#include "shell/parties/SellerProfileStore.h"

#include <QFileInfo>

#include "foundation/Logging.h"
#include "foundation/PropertyStore.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsFileUpdate.h"
#include "foundation/SettingsKeys.h"
#include "tax/TaxPrivateKey.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Any text that is no reference reads as none.
QString readKeyReference(const TQVIniFiles &ini, const QString &section)
{
    const QString key = Durvan::SellerProfileKeyReferenceKey();
    qint32 lines = 0;
    ini.ReadInteger(section, Durvan::IniListCountKey(key), 0, lines);
    // A reference is a list of exactly one line, so a count of zero, or the many lines of old key
    // text, reads as no reference.
    if (lines != 1)
        return {};
    QString reference;
    ini.ReadString(section, Durvan::IniListLineKey(key, 0), QString(), reference);
    // A single line that is not a secret reference, such as one line of clear key text, also reads
    // as empty.
    return Durvan::IsSecretReference(reference) ? reference : QString();
}

void writeKeyReference(TQVIniFiles &ini, const QString &section, const QString &reference)
{
    const QString key = Durvan::SellerProfileKeyReferenceKey();
    // Lines an older file kept are blanked, so no key text stays behind the reference.
    qint32 oldLines = 0;
    ini.ReadInteger(section, Durvan::IniListCountKey(key), 0, oldLines);
    for (qint32 i = 0; i < oldLines; ++i)
        ini.WriteString(section, Durvan::IniListLineKey(key, i), QString());
    ini.WriteInteger(section, Durvan::IniListCountKey(key), reference.isEmpty() ? 0 : 1);
    ini.WriteString(section, Durvan::IniListLineKey(key, 0), reference);
}

// Profiles run 1 to ProfileCount; 0, negatives and 8 are rejected by every public reader and
// writer here.
bool knownProfile(int profile)
{
    return profile >= 1 && profile <= SellerProfileStore::ProfileCount;
}

Durvan::Error unknownProfile(int profile)
{
    return Durvan::makeError(3, u"there is no seller profile %1"_s.arg(profile));
}
} // namespace

SellerProfileStore::SellerProfileStore(QString optionsFile, QString taxProductionAddress)
    : m_optionsFile(std::move(optionsFile)), m_taxProductionAddress(std::move(taxProductionAddress))
{
}

SellerProfile SellerProfileStore::Blank() const
{
    // The send address is the only field that differs from a default-constructed SellerProfile.
    SellerProfile blank;
    blank.sendAddress = m_taxProductionAddress;
    return blank;
}

Durvan::Result<SellerProfile> SellerProfileStore::Read(int profile) const
{
    return read(profile, true);
}

Durvan::Result<SellerProfile> SellerProfileStore::ReadStored(int profile) const
{
    return read(profile, false);
}

Durvan::Result<SellerProfile> SellerProfileStore::read(int profile, bool defaults) const
{
    if (!knownProfile(profile))
        return unknownProfile(profile);
    SellerProfile value = defaults ? Blank() : SellerProfile();
    TQVIniFiles ini;
    // Without a file the ini stays empty, so every field keeps its starting value. m_reads is
    // counted before loading, so a failed load counts too.
    if (QFileInfo::exists(m_optionsFile))
    {
        ++m_reads;
        if (const Durvan::Result<void> loaded = ini.LoadFromFile(m_optionsFile); !loaded)
            return loaded.error();
    }
    const QString section = Durvan::SellerProfileSection(profile);
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        if (field.lines)
        {
            // A list field is replaced whole: a missing list gives an empty list even in Read, so
            // Blank() defaults do not survive for list fields.
            value.*field.lines = Durvan::ReadIniList(ini, section, field.key).value_or(QStringList());
            continue;
        }
        QString text;
        // A missing key leaves the starting value in place.
        if (!ini.ReadString(section, field.key, QString(), text))
            continue;
        if (field.text)
            value.*field.text = text;
        else if (qint32 number = 0; Durvan::IniTextToInt(text, number))
            value.*field.number = number;
    }
    value.keyReference = readKeyReference(ini, section);
    return value;
}

Durvan::Result<void> SellerProfileStore::Write(int profile, const SellerProfile &value) const
{
    if (!knownProfile(profile))
        return unknownProfile(profile);
    // The reference is checked before the file is touched, so a bad one leaves the file unchanged.
    if (!value.keyReference.isEmpty() && !Durvan::IsSecretReference(value.keyReference))
        return Durvan::makeError(1, u"only a reference to the secret store is kept for a private key"_s);
    // The rest of the file stays as it is now, whatever another copy of the program wrote into it.
    return Durvan::UpdateIniFile(m_optionsFile, [profile, &value](TQVIniFiles &ini) -> Durvan::Result<void> {
        const QString section = Durvan::SellerProfileSection(profile);
        for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
        {
            if (field.lines)
                Durvan::WriteIniList(ini, section, field.key, value.*field.lines);
            else if (field.text)
                ini.WriteString(section, field.key, value.*field.text);
            else
                ini.WriteString(section, field.key, QString::number(value.*field.number));
        }
        // Writing the reference also blanks any lines of older key text in the section.
        writeKeyReference(ini, section, value.keyReference);
        return {};
    });
}

Durvan::Result<void> SellerProfileStore::WriteKeyReference(int profile, const QString &reference) const
{
    if (!knownProfile(profile))
        return unknownProfile(profile);
    if (!reference.isEmpty() && !Durvan::IsSecretReference(reference))
        return Durvan::makeError(1, u"only a reference to the secret store is kept for a private key"_s);
    return Durvan::UpdateIniFile(m_optionsFile, [profile, &reference](TQVIniFiles &ini) -> Durvan::Result<void> {
        writeKeyReference(ini, Durvan::SellerProfileSection(profile), reference);
        return {};
    });
}

void SellerProfileStore::MoveClearKeysIntoStore(ISecretStore &secrets) const
{
    TQVIniFiles ini;
    // A missing or unreadable file makes this do nothing. Here m_reads counts only a load that
    // succeeded.
    if (!QFileInfo::exists(m_optionsFile) || !ini.LoadFromFile(m_optionsFile).ok())
        return;
    ++m_reads;
    for (int profile = 1; profile <= ProfileCount; ++profile)
    {
        const QString section = Durvan::SellerProfileSection(profile);
        // The key as an older build kept it: its text over many lines.
        qint32 count = 0;
        // Unlike readKeyReference, every line the count names is read, since old key text spans
        // many lines.
        ini.ReadInteger(section, Durvan::IniListCountKey(Durvan::SellerProfileKeyReferenceKey()), 0, count);
        QStringList lines;
        for (qint32 i = 0; i < count; ++i)
        {
            QString line;
            ini.ReadString(section, Durvan::IniListLineKey(Durvan::SellerProfileKeyReferenceKey(), i), QString(), line);
            lines.append(line);
        }
        const QString text = lines.join(u'\n').trimmed();
        // Text that is already a reference is skipped, so a second run moves nothing.
        if (text.isEmpty() || Durvan::IsSecretReference(text))
            continue;
        const Durvan::Result<QString> reference = EncodePrivateKeyText(secrets, text);
        // A failed encode leaves the section's text as it was.
        if (!reference)
        {
            qCWarning(lcShell) << "seller profile" << profile
                               << "holds text that is no private key; it is left as it is";
            continue;
        }
        // Only once the store holds the key does the section lose its text.
        if (const Durvan::Result<void> saved = WriteKeyReference(profile, reference.value()); !saved)
            qCWarning(lcShell) << "the key of seller profile" << profile
                               << "was kept but its reference not saved:" << saved.error().message;
        else
            qCInfo(lcShell) << "the private key of seller profile" << profile << "moved into the secret store";
    }
}
