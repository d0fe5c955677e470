/*
 * Holds the main window's widget-free helpers. They split and join the quick-access caption, build
 * the clock and title texts from the solar calendar, keep the recent list ordered and bounded, and
 * list a table's searchable columns. Each works only on its arguments, except FixNumberSeparators,
 * which changes the process-wide default locale.
 */
#include "shell/MainWindowLogic.h"

#include <QFileInfo>
#include <QLocale>

#include "foundation/CurrencyFunctions.h"
#include "foundation/FileFunctions.h"
#include "foundation/SolarCalendarPackage.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QStringList QuickAccessNamesFromCaption(const QString &caption)
{
    QStringList names;
    // For example " a, ,b " gives ["a", "b"]. An empty caption splits into one empty part, which
    // is dropped, so the result is an empty list.
    for (const QString &part : caption.split(u','))
    {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString QuickAccessCaption(const QStringList &names)
{
    return names.join(u',');
}

QStringList KnownQuickAccessNames(const QStringList &names, const std::function<bool(const QString &)> &isAction)
{
    QStringList known;
    for (const QString &name : names)
    {
        if (isAction(name))
            known.append(name);
    }
    return known;
}

QString SolarDateText(const QDate &date)
{
    return TPublicUtils::GregorianToSolar(date);
}

// Traced: Friday is 5, and (5 + 2) % 7 = 0, the table's first day. Monday gives 3 and Sunday gives
// 2, so the index stays within 0 to 6.
QString SolarDayName(const QDate &date)
{
    // The solar week table starts on Friday; Qt counts Monday as 1.
    return TPublicUtils::WeekDayName(TDateKind::dkSolar, (date.dayOfWeek() + 2) % 7);
}

QString StatusClockText(const QDateTime &now)
{
    return now.time().toString(u"HH:mm"_s) + u"    "_s + SolarDayName(now.date()) + u"  "_s + SolarDateText(now.date());
}

TTitleTexts MakeTitleTexts(const QString &sheetName, const QString &documentPath)
{
    // The name is set apart, so that in the right-to-left title a Persian name keeps its
    // extension at its end and " - Durvan" after it.
    const QString fileName = FileNameForReading(QFileInfo(documentPath).fileName());
    // A new invoice has no file yet: the window then bears the sheet's name, never a bare dash.
    const auto titled = [](const QString &name) { return name.isEmpty() ? u"Durvan"_s : name + u" - Durvan"_s; };
    // Sheet "Sales" with path "/x/a.inv" gives ribbon "Sales - Durvan" and a title built from the
    // file name. When the file name comes back empty, the title falls back to the sheet name, and
    // with no sheet name either it is just "Durvan".
    return {titled(sheetName), fileName, titled(fileName.isEmpty() ? sheetName : fileName)};
}

void AddToRecentList(QStringList &list, const QString &path)
{
    // A path already listed moves to the end as the newest instead of appearing twice. An empty
    // path is never added.
    const qsizetype at = list.indexOf(path);
    if (at >= 0)
        list.move(at, list.size() - 1);
    else if (!path.isEmpty())
        list.append(path);
    // Removal is from the front, so the oldest go first: adding a 22nd path drops the first one.
    while (list.size() > MaxRecentFiles)
        list.removeFirst();
}

namespace
{
struct RecentItemParts
{
    QString name;
    QString folder;
};

RecentItemParts SplitRecentItem(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QString folder = path.left(path.size() - name.size());
    // Past 70 characters, the folder keeps 66 minus the name's length, then "...". A 20-character
    // name keeps 46 folder characters; a name of 66 or more leaves only "...".
    if (path.size() > 70)
        folder = folder.left(std::max<qsizetype>(0, 66 - name.size())) + u"..."_s;
    return {name, folder};
}
} // namespace

QString RecentItemText(const QString &path)
{
    const RecentItemParts parts = SplitRecentItem(path);
    return u"%1   (%2)"_s.arg(parts.name, parts.folder);
}

QString RecentItemMenuText(const QString &path)
{
    const RecentItemParts parts = SplitRecentItem(path);
    return u"%1   (%2)"_s.arg(FileNameForReading(parts.name), FolderForReading(parts.folder));
}

void FixNumberSeparators()
{
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    // The new default applies to the whole process. With the number options cleared, every QLocale
    // made afterwards without arguments formats numbers this way.
    QLocale::setDefault(locale);
}

bool ApiStateShowsPanel(TQVApiStackItemStatus state)
{
    switch (state)
    {
    case TQVApiStackItemStatus::asError:
    case TQVApiStackItemStatus::asErrorAutoRetry:
    case TQVApiStackItemStatus::asErrorCanRetry:
    case TQVApiStackItemStatus::asErrorUnAuth:
        return true;
    default:
        return false;
    }
}

QList<TSearchColumn> SearchColumns(const Invoice &invoice, int table)
{
    const TQVGrideModel *grid = invoice.Table(table);
    // A missing grid, or a table index past the sheet's configured tables, gives an empty list
    // without even the "all" entry.
    if (!grid || table >= invoice.Sheet().TableCount())
        return {};
    QList<TSearchColumn> columns{{ShellTexts::SearchAllColumns(), -1}};
    const int count = invoice.Sheet().ConfigDataTable.at(static_cast<std::size_t>(table)).Cols;
    // Column 0 is skipped. The loop stops at the lesser of the configured column count and the
    // grid's columns, so it never asks the grid for a column it lacks.
    for (int c = 1; c < count && c < grid->ColCount(); ++c)
    {
        // A width that does not parse counts as 0 and the column is left out. The caption is the
        // grid's cell (c, 0).
        if (StrToIntLoose(invoice.Sheet().GetColWidth(table, c), 0) > 0)
            columns.append({grid->Cell(c, 0), c});
    }
    return columns;
}
} // namespace Durvan
