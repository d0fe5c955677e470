/*
 * Turns a folder's listing into tile entries and supplies the filter and ordering rules that the
 * folder view and SortByColumn apply to them. LoadFolderEntries lists the folder through QDir and
 * builds each entry with MakeFolderEntry. SearchPattern turns the search text into one regular
 * expression, which PassesFilter then tests against each display name after the extension check.
 * CompareFolderEntries orders two entries by one column.
 */
#include "explorer/qvxFolderContents.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

TQVXFolderEntry MakeFolderEntry(const QFileInfo &info)
{
    TQVXFolderEntry entry;
    const bool isDirectory = info.isDir();
    entry.FilePath = info.absoluteFilePath();
    // A path that already ends with a slash is left as it is.
    if (isDirectory && !entry.FilePath.endsWith(u'/'))
        entry.FilePath += u'/';
    entry.FileName = info.fileName();
    if (!isDirectory)
    {
        // The extension is what follows the last point, lowered: "Photo.TAR.GZ" gives "gz" and
        // "a." gives an empty one. A folder keeps an empty extension even when it is named "x.d".
        const qsizetype dot = entry.FileName.lastIndexOf(u'.');
        if (dot >= 0)
            entry.FileExt = entry.FileName.mid(dot + 1).toLower();
    }
    entry.FileInfo.IsDirectory = isDirectory;
    entry.FileInfo.GetFileInfo(info);
    return entry;
}

QList<TQVXFolderEntry> LoadFolderEntries(const QString &folder)
{
    QList<TQVXFolderEntry> entries;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return entries;
    // Without QDir::System neither sockets, pipes nor devices are listed, nor broken links.
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    entries.reserve(infos.size());
    for (const QFileInfo &info : infos)
    {
        if (info.fileName().startsWith(u'.'))
            continue;
        entries.append(MakeFolderEntry(info));
    }
    return entries;
}

QRegularExpression SearchPattern(const QString &searchText)
{
    QString pattern;
    for (const QChar c : searchText)
    {
        // Each wildcard becomes its regex form and every other character is escaped, so "a.b*"
        // matches a literal "a.b" followed by anything. QChar(0x061F) is the second one-character
        // wildcard that the header names.
        if (c == u'*')
            pattern += u".*"_s;
        else if (c == u'?' || c == QChar(0x061F))
            pattern += u'.';
        else if (c == u'#')
            pattern += u".+"_s;
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // No anchors are added, so "cat" also matches "Concatenate".
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::UseUnicodePropertiesOption);
}

bool PassesFilter(const QString &ext, const QString &displayName, const QStringList &extensions,
                  const QString &searchText, const QRegularExpression &pattern)
{
    if (!extensions.isEmpty())
    {
        // Folders have no extension, so any extension list hides them.
        const QString lower = ext.toLower();
        // Both sides are lowered, so "JPG" in the list accepts an entry whose extension is "jpg".
        if (lower.isEmpty() || !std::any_of(extensions.cbegin(), extensions.cend(), [&lower](const QString &e) {
                return e.toLower() == lower;
            }))
            return false;
    }
    return searchText.isEmpty() || pattern.match(displayName).hasMatch();
}

int CompareFolderEntries(const TQVXFileInfo &a, const TQVXFileInfo &b, TQVXColumn column)
{
    // Sizes compare as numbers, so 9 comes before 10. Every other column compares its text key
    // through CompareSortTexts.
    if (column == TQVXColumn::mecSize)
    {
        const qint64 x = a.GetCompareInt(column);
        const qint64 y = b.GetCompareInt(column);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return CompareSortTexts(a.GetCompareText(column), b.GetCompareText(column));
}
