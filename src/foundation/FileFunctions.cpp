/*
 * Builds the desktop's standard folders and the temporary folder with a trailing "/", edits
 * trailing delimiters and extensions, and finds file names that are free in a folder and short
 * enough for the disk. FreeFileName relies on FitFileName so a numbered name still fits, and the
 * reading helpers wrap names and paths for right-to-left display only.
 */
#include "foundation/FileFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString GetLocalAppDataPath()
{
    return SetPathDelimiter(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), true);
}

QString GetDocumentsPath()
{
    return SetPathDelimiter(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), true);
}

QString GetTempFolderPath()
{
    QString folder = qEnvironmentVariable("TMP");
    // A value shorter than five characters, including an unset one, counts as absent.
    if (folder.size() < 5)
        folder = qEnvironmentVariable("TEMP");
    if (folder.size() < 5)
        folder = QDir::tempPath();
    return SetPathDelimiter(folder, true);
}

Result<qint64> GetFileSizeByName(const QString &fileName)
{
    QFile file(fileName);
    // Opened so a missing or unreadable file gives a readable reason; the size comes from the open
    // file.
    if (!file.open(QIODevice::ReadOnly))
        return makeError(1, u"فایل «%1» باز نشد: %2"_s.arg(fileName, file.errorString()));
    return file.size();
}

QString SetPathDelimiter(const QString &path, bool include)
{
    // Adds or removes only one slash: "a//" with include off gives "a/".
    if (include)
        return path.endsWith(u'/') ? path : path + u'/';
    return path.endsWith(u'/') ? path.left(path.size() - 1) : path;
}

QString SetFileExt(const QString &fileName, const QString &extension, bool include)
{
    // Compared without case, so "Bill.PDF" already has ".pdf"; an added extension is lower-cased.
    const bool hasExtension = fileName.endsWith(extension, Qt::CaseInsensitive);
    if (include)
        return hasExtension ? fileName : fileName + extension.toLower();
    return hasExtension ? fileName.left(fileName.size() - extension.size()) : fileName;
}

QString FreeFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (name.isEmpty() || !dir.exists(name))
        return name;
    const QFileInfo file(name);
    // completeBaseName keeps all but the last suffix, so "a.tar.gz" becomes "a.tar (2).gz".
    const QString stem = file.completeBaseName();
    const QString ending = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
    for (int counter = 2;; ++counter)
    {
        // E.g. when "bill.pdf" is taken, tries "bill (2).pdf", "bill (3).pdf" and so on until one
        // is free.
        const QString candidate = FitFileName(stem, u" (" + QString::number(counter) + u')' + ending);
        if (!dir.exists(candidate))
            return candidate;
    }
}

QString FitFileName(const QString &stem, const QString &ending, qsizetype maxBytes)
{
    const qsizetype endingBytes = QFile::encodeName(ending).size();
    if (QFile::encodeName(stem).size() + endingBytes <= maxBytes)
        return stem + ending;
    // An ending that alone fills the limit is folded into the stem and cut with it, so the name
    // may lose its extension.
    if (endingBytes >= maxBytes)
        return FitFileName(stem + ending, QString(), maxBytes);
    // Whole characters only: a letter outside the basic plane is two UTF-16 units and one
    // character on the disk.
    const qsizetype room = maxBytes - endingBytes;
    qsizetype bytes = 0;
    qsizetype kept = 0;
    while (kept < stem.size())
    {
        // A high surrogate is measured and kept together with its partner, so a cut never splits a
        // pair.
        const qsizetype units = stem.at(kept).isHighSurrogate() && kept + 1 < stem.size() ? 2 : 1;
        const qsizetype size = QFile::encodeName(stem.mid(kept, units)).size();
        if (bytes + size > room)
            break;
        bytes += size;
        kept += units;
    }
    QString cut = stem.left(kept);
    while (!cut.isEmpty() && cut.back().isSpace())
        cut.chop(1);
    return cut + ending;
}

QString FitFileName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 keeps a leading dot in the stem: ".config" has no ending.
    return dot > 0 ? FitFileName(name.left(dot), name.mid(dot)) : FitFileName(name, QString());
}

QString FileNameForReading(const QString &name)
{
    // First-strong isolate: the name takes the direction of its first letter.
    return name.isEmpty() ? name : QChar(0x2068) + name + QChar(0x2069);
}

QString FolderForReading(const QString &folder)
{
    return IsolatedLeftToRight(folder);
}

QString PathForReading(const QString &path)
{
    // With no slash, lastIndexOf gives -1, so the folder part is empty and the whole path counts
    // as the name.
    const qsizetype slash = path.lastIndexOf(u'/');
    return FolderForReading(path.left(slash + 1) + FileNameForReading(path.mid(slash + 1)));
}
} // namespace Durvan
