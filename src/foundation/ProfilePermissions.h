#pragma once

#include <QString>

#include "foundation/Result.h"

// The profile holds customers, invoices sent to the tax system and the settings: other users of
// the machine may not read it. Its folders are owner-only (0700) and its files owner-only (0600),
// as the secret files always were.
namespace Durvan
{
// Owner-only read and write for one file; true when set (or when there is no such file, or what is
// there is no file: a folder's mode is left alone).
bool MakeOwnerOnly(const QString &filePath);

// Makes the profile folder when missing and puts every folder under it to 0700 and every file
// to 0600, symbolic links left alone; the data files kept in a database folder of the user's
// choice (customer book, tax queue, warehouse) become 0600 too. Run at each start, so a profile
// written by an earlier version is closed as well.
Result<void> KeepProfilePrivate();
} // namespace Durvan
