#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "books/IBooksServices.h"

class Invoice;

// The main window's rules that need no widget: the quick-access names kept in an action's
// caption, the status clock's text, the titles, which actions follow a loaded sheet, and the
// recent-files list.
namespace Durvan
{
// The caption holds comma text; blanks around a name and empty entries are dropped.
QStringList QuickAccessNamesFromCaption(const QString &caption);
QString QuickAccessCaption(const QStringList &names);
// The names that stand for an action, in caption order; the others are skipped.
QStringList KnownQuickAccessNames(const QStringList &names, const std::function<bool(const QString &)> &isAction);

// "HH:MM", four spaces, the solar day name, two spaces, the solar date "yyyy/mm/dd".
QString StatusClockText(const QDateTime &now);
QString SolarDateText(const QDate &date);
QString SolarDayName(const QDate &date);

struct TTitleTexts
{
    QString RibbonCaption;
    QString DocumentName;
    QString ApplicationTitle;
};
TTitleTexts MakeTitleTexts(const QString &sheetName, const QString &documentPath);

// The recent list: each path once, oldest first, at most MaxRecentFiles.
constexpr qsizetype MaxRecentFiles = 21;
void AddToRecentList(QStringList &list, const QString &path);
// "name   (folder/)", the folder cut short when the whole path is long.
QString RecentItemText(const QString &path);
// The same text as a right-to-left menu shows it: the name keeps its own direction and the folder
// reads left to right, each set apart, so a Persian name does not take the folder's slashes and
// its extension does not drift to the far end.
QString RecentItemMenuText(const QString &path);
// Numbers are always written with "." and ",", whatever the desktop's locale says.
void FixNumberSeparators();

// The search box's columns: "all" (column -1), then each column from 1 of the table that the
// sheet gives a width, with its caption as the table shows it.
struct TSearchColumn
{
    QString caption;
    int column = -1;
};
QList<TSearchColumn> SearchColumns(const Invoice &invoice, int table);

// The web-service panel comes forward for a request that failed in one of these states.
bool ApiStateShowsPanel(TQVApiStackItemStatus state);
} // namespace Durvan
