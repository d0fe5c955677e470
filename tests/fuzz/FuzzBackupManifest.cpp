#include "FuzzTarget.h"
#include "backup/BackupEntries.h"

// A backup's manifest names the files its entries go back to; whatever it says, the file name
// that comes out is a plain name of its kind, never a path.
DURVAN_FUZZ_TARGET(backup_manifest)
{
    using namespace Durvan::BackupEntries;
    const QHash<QString, QString> manifest = ParseManifest(DurvanFuzz::bytesOf(data, size));
    for (auto it = manifest.cbegin(); it != manifest.cend(); ++it)
    {
        for (const QString &file : {SheetSettingsFileOf(it.key(), manifest), TemplateFileOf(it.key(), manifest)})
        {
            if (file.contains(u'/') || file == QStringLiteral("..") || file.startsWith(u'.'))
                __builtin_trap();
        }
    }
    return 0;
}
