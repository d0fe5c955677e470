#pragma once

#include <QString>

#include "foundation/Result.h"

// Folders of the desktop, the temporary folder, file sizes, trailing delimiters and extensions.
// Paths use "/" and every folder returned ends with it.
namespace Durvan
{
// The user's local application-data folder (XDG data home) with a trailing "/".
QString GetLocalAppDataPath();
// The user's documents folder with a trailing "/".
QString GetDocumentsPath();
// TMP, else TEMP (each only when at least 5 characters long), else the system's temporary folder.
QString GetTempFolderPath();
Result<qint64> GetFileSizeByName(const QString &fileName);
QString SetPathDelimiter(const QString &path, bool include);
QString SetFileExt(const QString &fileName, const QString &extension, bool include);
// The name itself when the folder holds nothing of that name, else the first of "name (2).ext",
// "name (3).ext", ... that it does not hold: a name offered for a new file never names an old one.
// A name that fits (FitFileName) stays one that fits with its counter.
QString FreeFileName(const QString &folder, const QString &name);

// The most bytes a file name may take on the disk, its ending included: longer names are
// refused by the file systems of Linux, and Qt's file dialog greys its save button for them.
constexpr qsizetype FILE_NAME_MAX_BYTES = 255;
// The most for a file the program writes: it writes through a temporary beside the file named
// after it with seven characters more (QSaveFile's ".XXXXXX"), so a longer name is made once and
// then can never be saved over.
constexpr qsizetype SAVED_NAME_MAX_BYTES = FILE_NAME_MAX_BYTES - 7;
// stem + ending, the stem cut at its end, on whole characters, until the name takes at most
// maxBytes in the disk's encoding; trailing spaces of a cut stem go with it. An ending that leaves
// no room counts as part of the stem.
QString FitFileName(const QString &stem, const QString &ending, qsizetype maxBytes = SAVED_NAME_MAX_BYTES);
// The same for a whole name, cut before its ending (from its last ".", when that is not its
// first character).
QString FitFileName(const QString &name);

// File names and paths as right-to-left text shows them in reading order. A Persian name would
// otherwise take the folder's slashes into its run and push its extension to the far end: the
// name is set apart in its own direction, a folder reads left to right.
QString FileNameForReading(const QString &name);
QString FolderForReading(const QString &folder);
// The whole path left to right, its last part (the name) set apart in its own direction.
QString PathForReading(const QString &path);
} // namespace Durvan
