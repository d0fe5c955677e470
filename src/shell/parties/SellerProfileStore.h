#pragma once

#include <QString>

#include "foundation/Result.h"
#include "foundation/SellerProfile.h"

class ISecretStore;

// The seven seller profiles of the main settings file, sections "Com1" .. "Com7", under the
// keys the seller page's controls always had, so files written before read the same. The
// private key stays in the secret store; a profile keeps only its reference.
class SellerProfileStore
{
public:
    static constexpr int ProfileCount = 7;

    // taxProductionAddress: the send address of a profile that names none.
    explicit SellerProfileStore(QString optionsFile, QString taxProductionAddress = {});

    // A profile never saved: every field at its default.
    SellerProfile Blank() const;
    // Profile n (1 .. 7) with every key missing at its default; a missing file reads as a profile
    // never saved. Another number, or a file that cannot be read, is an error.
    Durvan::Result<SellerProfile> Read(int profile) const;
    // The same as the file holds it: a key missing reads as empty, the send address too.
    Durvan::Result<SellerProfile> ReadStored(int profile) const;
    // Writes every field of profile n and its key's reference, which must be one or empty
    // (no key). The other profiles and sections stay as they are.
    Durvan::Result<void> Write(int profile, const SellerProfile &value) const;
    // Only the key's reference of profile n.
    Durvan::Result<void> WriteKeyReference(int profile, const QString &reference) const;

    // A private key an older build left in the clear in a profile section goes into the secret
    // store, and only its reference stays. Profiles whose text is no key are left as they are.
    void MoveClearKeysIntoStore(ISecretStore &secrets) const;

    const QString &fileName() const { return m_optionsFile; }
    // How many times the file was read, for those who must read it seldom.
    int reads() const { return m_reads; }

private:
    Durvan::Result<SellerProfile> read(int profile, bool defaults) const;

    QString m_optionsFile;
    QString m_taxProductionAddress;
    mutable int m_reads = 0;
};
