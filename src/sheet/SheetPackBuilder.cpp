// Building a sheet pack from the folder of its config.ini: a tool for sheet makers, so its
// messages are in English.
#include <QDir>
#include <QFileInfo>

#include "foundation/SafeName.h"
#include "sheet/QVDurvan.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// The codes makeError carries for each way a pack build can fail; they are numbered from 1.
enum BuildError
{
    ConfigMissing = 1,
    KeyMissing,
    FileMissing,
    UnsafePath,
    WriteFailed,
};

// An included file must stay inside the sheet's folder: a pack made from a shared folder must
// not carry whatever an absolute path or ".." reaches.
bool IsInsideFolder(const QString &relative)
{
    // Empty and absolute paths are refused outright, and so is a path that starts with a
    // backslash.
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.startsWith(u'\\'))
        return false;
    // Backslashes become slashes before splitting, so "a\..\b" is caught as well as "a/../b". A
    // name that only contains dots, such as "..x", passes.
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/');
    return !parts.contains(u".."_s);
}

// The path is checked before the disk is looked at, so an outside path is reported as UnsafePath
// even when it exists. notFoundText goes in front of the full path.
Result<QString> IncludedFile(const QString &base, const QString &value, const QString &notFoundText)
{
    if (!IsInsideFolder(value))
        return makeError(UnsafePath, u"Included path outside the sheet folder: "_s + value);
    // base ends with '/', so appending the relative path gives a full path.
    const QString path = base + value;
    if (!QFileInfo(path).isFile())
        return makeError(FileMissing, notFoundText + path);
    return path;
}
} // namespace

// Packs config.ini first, rewritten with ver=2. Then come report, logo, preview and the optional
// deftemplate under their key names, then file0, file1, … under their own file names, and the pack
// is written to iOutputFileName. The method returns at the first error, and the file is saved only
// when every step succeeded.
Result<void> TQVDurvan::MakeDurvanPack(const QString &iConfigFileName, const QString &iOutputFileName)
{
    if (!QFileInfo(iConfigFileName).isFile())
        return makeError(ConfigMissing, u"Config file not found!"_s);
    const QString base = QFileInfo(iConfigFileName).absolutePath() + u'/';

    Clear();
    TQVIniFiles ini;
    if (Result<void> loaded = ini.LoadFromFile(iConfigFileName); !loaded)
        return makeError(ConfigMissing, loaded.error().message);
    // ParseConfig is given no config, so the text and the ini are stored on the object before it
    // runs.
    FConfig = ini.SaveToText();
    FiniFile = ini;
    // Only DurvanException is caught here; any other exception leaves the method.
    try
    {
        (void)ParseConfig(false);
    }
    catch (const DurvanException &)
    {
        // the parse only fills the work area; a sheet that does not parse is still packed
    }
    const QString gid = ConfigText(ini, u"Info"_s, u"GID"_s);
    // An empty GID is allowed; a non-empty one must pass SafeName::isValid.
    if (!gid.isEmpty() && !SafeName::isValid(gid))
        return makeError(UnsafePath, u"The sheet GID cannot be used as a file name: "_s + gid);

    FFilePack.setHeader(SHEET_PACK_HEADER);
    FFilePack.Clear();
    // ver is written after FConfig was taken, so the packed config.ini carries ver=2 while FConfig
    // keeps the text as read.
    ini.WriteInteger(u"Default"_s, u"ver"_s, 2);
    FFilePack.AddFile(u"config.ini"_s, ini.SaveToBytes());

    for (const QString &key : {u"report"_s, u"logo"_s, u"preview"_s, u"deftemplate"_s})
    {
        // Every key but deftemplate must exist in [Includes] or the build stops with KeyMissing. A
        // key present with an empty value is skipped.
        if (!ini.KeyExist(u"Includes"_s, key))
        {
            if (key == u"deftemplate"_s)
                continue;
            return makeError(KeyMissing, key + u" Key not found!"_s);
        }
        const QString value = ConfigText(ini, u"Includes"_s, key);
        if (value.isEmpty())
            continue;
        const Result<QString> path = IncludedFile(base, value, u"This file not found :"_s);
        if (!path)
            return path.error();
        if (Result<void> added = FFilePack.AddFile(key, path.value()); !added)
            return added.error();
    }

    // file0, file1, … are read until the first missing number, so a gap ends the list: with file0
    // and file2 only file0 is packed.
    for (int n = 0;; ++n)
    {
        const QString key = u"file"_s + QString::number(n);
        if (!ini.KeyExist(u"Includes"_s, key))
            break;
        const Result<QString> path =
            IncludedFile(base, ConfigText(ini, u"Includes"_s, key), u"This file not fount :"_s);
        if (!path)
            return path.error();
        // The entry name is the file's own name, cut to TQVFilePack::NAME_SIZE characters.
        const QString entry = QFileInfo(path.value()).fileName().left(TQVFilePack::NAME_SIZE);
        if (Result<void> added = FFilePack.AddFile(entry, path.value()); !added)
            return added.error();
    }
    // A save failure becomes WriteFailed and keeps the saver's message.
    if (Result<void> saved = FFilePack.SaveToFile(iOutputFileName); !saved)
        return makeError(WriteFailed, saved.error().message);
    return {};
}
