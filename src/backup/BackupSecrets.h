#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"

class ISecretStore;

// The secrets a backup pack may carry: only when the user asks for them and gives a passphrase,
// and then sealed with it, so a pack on a USB stick or in a mail gives nothing away without it.
// The passphrase makes the key through scrypt (memory-hard, so guessing is slow on any hardware);
// the secrets are sealed with AES-256-GCM under that key. docs/file-formats.md has the layout.
namespace Durvan::BackupSecrets
{
// The entry of a pack that carries the sealed secrets; packs of older builds carried them
// readable under LEGACY_ENTRY, which a restore still takes.
inline const QString SEALED_ENTRY = QStringLiteral("Secrets.sealed");
inline const QString LEGACY_ENTRY = QStringLiteral("Secrets.key");

// A passphrase shorter than this is refused by the wizard.
inline constexpr int MIN_PASSPHRASE_LENGTH = 8;

enum class OpenError
{
    Damaged = 1,
    WrongPassphrase,
};

// The entry's bytes for the secrets; an error only when the system cannot give random bytes or
// run the cipher.
Result<QByteArray> Seal(const QHash<QString, QByteArray> &secrets, const QString &passphrase);
// The secrets back; a wrong passphrase and a changed byte both fail the tag check and give
// WrongPassphrase, a malformed entry Damaged. The key derivation's cost is bounded before it
// runs, whatever the entry says.
Result<QHash<QString, QByteArray>> Open(const QByteArray &sealed, const QString &passphrase);

// The secrets the settings files of a profile refer to, each fetched from the store. Runs on
// the thread the store belongs to (the desktop's keyring answers through that thread's events).
Result<QHash<QString, QByteArray>> Collect(const QSet<QString> &names, ISecretStore &store);

// A settings file may still hold a secret in the clear: the SMS gateway's password of an older
// file, or one whose move into the store the user stopped. The pack's copy of the file holds the
// secret's reference in its place, so the secret travels as the others do: sealed with the
// passphrase, or left out (and named among those to enter again) without one.
struct ClearSecrets
{
    // The file as the pack takes it: unchanged when it held no secret in the clear.
    QByteArray settingsBytes;
    // What it held in the clear, by secret name.
    QHash<QString, QByteArray> secrets;
};
ClearSecrets TakeClearSecrets(const QByteArray &settingsBytes);

// What the user calls a secret, for the lines that ask to enter one again.
QString Describe(const QString &secretName);
// Each secret by what the user calls it, one after another in a steady order; a seller key also
// by the start of its fingerprint, so two sellers' keys are told apart.
QString DescribeAll(QStringList secretNames);
} // namespace Durvan::BackupSecrets
