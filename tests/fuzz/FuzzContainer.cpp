/*
 * Loads arbitrary bytes as a file pack, looks up an entry by name and by extension, then saves and
 * reloads it, stopping the run if the reload holds a different number of entries.
 */
#include "FuzzTarget.h"
#include "foundation/QVFilePack.h"
#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

DURVAN_FUZZ_TARGET(container)
{
    TQVFilePack pack;
    if (!pack.LoadFromBytes(DurvanFuzz::bytesOf(data, size)))
        return 0;
    (void)pack.GetFileIndex(u"config.ini"_s);
    TQKStrings names;
    (void)pack.GetFilesWithExt(u".ttf"_s, names);
    // What was read writes back to the same entries.
    TQVFilePack again;
    (void)again.LoadFromBytes(pack.SaveToBytes());
    if (again.FileItems.size() != pack.FileItems.size())
        __builtin_trap();
    return 0;
}
