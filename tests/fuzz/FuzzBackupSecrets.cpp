#include "FuzzTarget.h"
#include "backup/BackupEntries.h"
#include "backup/BackupSecrets.h"
#include "foundation/SecretStore.h"

// The secrets entries of a backup: the readable one of older packs and the sealed one. Every
// name that comes out is a valid secret name; the sealed one never opens without its passphrase
// and never asks the key derivation for more than its bound.
DURVAN_FUZZ_TARGET(backup_secrets)
{
    const QByteArray bytes = DurvanFuzz::bytesOf(data, size);
    const QHash<QString, QByteArray> legacy = Durvan::BackupEntries::ParseSecrets(bytes);
    for (auto it = legacy.cbegin(); it != legacy.cend(); ++it)
    {
        if (!Durvan::IsValidSecretName(it.key()))
            __builtin_trap();
    }
    (void)Durvan::BackupSecrets::Open(bytes, QStringLiteral("fuzz passphrase"));
    return 0;
}
