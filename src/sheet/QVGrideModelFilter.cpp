/*
 * Keeps a header filter per column and works out which rows pass it. m_filters maps a column to
 * its accepted entries. applyFilter rebuilds m_shown, the grid rows that pass every filter, inside
 * a model reset, then renumbers the rows, refreshes the footer and emits FilterChanged.
 * FilterItems offers a column's distinct entries in the form filterText gives them, and
 * applyFilter tests cells through the same function, so an offered entry matches exactly the cells
 * that produced it.
 */
#include "sheet/QVGrideModel.h"

// The header filter of a table: which rows show, by the values of their columns.

#include <algorithm>

#include <QSet>

#include "foundation/CurrencyFunctions.h"
#include "sheet/ECAmount.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// A figure's entry in the filter is the figure as its cell shows it: rounded to the invoice's
// decimals alone, a count of 0.001 was offered as 0, an entry no cell showed.
QString filterText(const QString &cell, bool figureColumn, int decimals)
{
    // Text columns, and cells in figure columns that do not read as numbers, are compared as they
    // were typed.
    if (!figureColumn || !ReadsAsNumber(cell))
        return cell;
    const double value = StrToFloatLoose(cell, 0);
    // Every figure that does not fit an amount collapses into the single AmountOutOfRange entry.
    return FitsAmount(value) ? ShownFigureText(cell, value, decimals) : SheetTexts::AmountOutOfRange;
}
} // namespace

// Walks every grid data row up to AllDataRowCount straight through m_cells, not through the shown
// rows.
QStringList TQVGrideModel::FilterItems(int col) const
{
    if (col < 0 || col >= ColCount())
        return {};
    QSet<QString> seen;
    QStringList items;
    for (int r = 1; r <= AllDataRowCount(); ++r)
    {
        const QString text = filterText(m_cells.at(r).at(col), IsFloatOnlyColumn(col), MoneyDecimals());
        // Blank entries and repeats are dropped, so each entry is kept once, where it first
        // appears.
        if (text.trimmed().isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        items.append(text);
    }
    // Figure columns sort by value, stably, so entries of equal value keep their first-seen order;
    // other columns sort by a locale-aware comparison.
    if (IsFloatOnlyColumn(col))
        std::stable_sort(items.begin(), items.end(),
                         [](const QString &a, const QString &b) { return NumberCellValue(a) < NumberCellValue(b); });
    else
        std::sort(items.begin(), items.end(),
                  [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return items;
}

void TQVGrideModel::SetColumnFilter(int col, const QStringList &accepted)
{
    if (col < 0 || col >= ColCount())
        return;
    // An empty list removes the column's filter instead of hiding every row. If the column had no
    // filter, nothing changes and no reset happens.
    if (accepted.isEmpty())
    {
        if (m_filters.remove(col) == 0)
            return;
    }
    else
        m_filters.insert(col, accepted);
    applyFilter();
}

void TQVGrideModel::ClearFilter()
{
    // With no filter set, this does nothing and sends no reset.
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    applyFilter();
}

// allRow is a grid row index; it counts as shown when shownRow gives it a position above 0.
bool TQVGrideModel::RowShown(int allRow) const
{
    if (allRow < 1 || allRow > AllDataRowCount())
        return false;
    return shownRow(allRow) > 0;
}

void TQVGrideModel::applyFilter()
{
    // The reset brackets the change in which rows the model holds, so views re-read them all.
    beginReset();
    m_shown.clear();
    if (!m_filters.isEmpty())
    {
        struct Test
        {
            int col;
            QSet<QString> accepted;
            // What each stored text of the column answered: tables repeat their values a lot.
            QHash<QString, bool> answers;
        };
        QList<Test> tests;
        // The tests are built once per pass, and each accepted list becomes a set for fast
        // lookups.
        for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
            tests.append({it.key(), QSet<QString>(it.value().cbegin(), it.value().cend()), {}});
        for (int r = 1; r <= AllDataRowCount(); ++r)
        {
            bool shown = true;
            for (Test &test : tests)
            {
                const QString &cell = m_cells.at(r).at(test.col);
                // Answers are cached by the raw cell text, so filterText runs once for each
                // distinct text in a column rather than once per row.
                auto answer = test.answers.constFind(cell);
                if (answer == test.answers.cend())
                {
                    answer = test.answers.insert(
                        cell, test.accepted.contains(filterText(cell, IsFloatOnlyColumn(test.col), MoneyDecimals())));
                }
                // A row must pass every column's filter; the first refusal stops the tests for
                // that row.
                shown = *answer;
                if (!shown)
                    break;
            }
            if (shown)
                m_shown.append(r);
        }
    }
    endReset();
    // Row numbers and footer sums follow the new set of shown rows.
    UpdateRadif();
    UpdateFooter();
    emit FilterChanged();
}

// Unlike ClearFilter, this starts no reset and renumbers nothing; it clears the filters and the
// shown list and emits only FilterChanged.
void TQVGrideModel::dropFilter()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    m_shown.clear();
    emit FilterChanged();
}
