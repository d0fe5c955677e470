#pragma once

#include <algorithm>
#include <vector>

#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "explorer/qvxDefines.h"

// Listing, sorting and filtering one folder: the folder view's rules without the view, so that
// the command line and the tests see the same order the user does.

// One entry as a tile holds it.
struct TQVXFolderEntry
{
    QString FilePath; // a folder's path ends with "/"
    QString FileName;
    QString FileExt; // lower case without the point; empty for folders
    TQVXFileInfo FileInfo;
};

// The plain files and folders of a folder in the order the file system gives them; names
// beginning with a point are left out. A folder that does not exist gives none.
QList<TQVXFolderEntry> LoadFolderEntries(const QString &folder);
TQVXFolderEntry MakeFolderEntry(const QFileInfo &info);

// "*" stands for any run of characters, "?" and "؟" for one, "#" for one or more; every other
// character for itself. Case is ignored and the pattern may match anywhere.
QRegularExpression SearchPattern(const QString &searchText);
// Whether an entry of that extension and display name passes the extension list (empty: every
// entry) and the search pattern (empty text: every entry).
bool PassesFilter(const QString &ext, const QString &displayName, const QStringList &extensions,
                  const QString &searchText, const QRegularExpression &pattern);

// The order of two entries by one column, ascending.
int CompareFolderEntries(const TQVXFileInfo &a, const TQVXFileInfo &b, TQVXColumn column);

// Sorts items by a column; infoOf gives an item's file information. Sort keys are made once.
template <typename T, typename InfoOf>
void SortByColumn(QList<T> &items, InfoOf infoOf, TQVXColumn column, bool ascending)
{
    struct Keyed
    {
        QString text;
        qint64 number = 0;
        T item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(items.size()));
    for (const T &item : items)
    {
        const TQVXFileInfo &info = infoOf(item);
        keyed.push_back({info.GetCompareText(column), info.GetCompareInt(column), item});
    }
    const bool bySize = column == TQVXColumn::mecSize;
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const int order = bySize ? (a.number < b.number   ? -1
                                    : a.number > b.number ? 1
                                                          : 0)
                                 : CompareSortTexts(a.text, b.text);
        return ascending ? order < 0 : order > 0;
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = keyed[static_cast<size_t>(i)].item;
}
