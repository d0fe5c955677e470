/*
 * Copies the rows of a worksheet into an invoice table by a per-column map of choices: a value k
 * of 1 or more sends that worksheet column to table column k - 1, and any other value drops it.
 * The map comes from saved text (MapChoices), from an order switch (OrderChoices) or from header
 * guesses against a target list, and command-line switches are grouped into one run per file.
 * rowWrites applies the map once for both MappedRows, which gives plain string rows, and
 * ImportRowsIntoTable, which places rows after the table's last non-empty one.
 * ImportRowsIntoInvoice wraps that import in the invoice's change bracket.
 */
#include "shell/ExcelImport.h"

#include <algorithm>
#include <functional>

#include "foundation/CurrencyFunctions.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetConfig.h"
#include "shell/InvoiceExchange.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Matched by prefix, ignoring case, in this order; "/iexcel:" never catches the others, because
// the character after "iexcel" in them is "_", not ":".
const QList<std::pair<QString, ExcelSwitch::Kind>> SWITCHES = {
    {u"/iexcel:"_s, ExcelSwitch::Kind::File},
    {u"/iexcel_from:"_s, ExcelSwitch::Kind::From},
    {u"/iexcel_to:"_s, ExcelSwitch::Kind::To},
    {u"/iexcel_order:"_s, ExcelSwitch::Kind::Order},
};

// For each data row of the range, the (target, text) writes in worksheet column order.
using RowWrites = QList<std::pair<int, QString>>;

// Rows are 1-based and clamped to 1..sheet.rowCount, while sheet.cell takes 0-based indexes.
// Choices are indexed by worksheet column: {2, 0, 1} sends column 0 to target 1 and column 2 to
// target 0, and column 1 nowhere. Every row in range gives an entry, which is empty when no column
// is mapped.
QList<RowWrites> rowWrites(const Worksheet &sheet, int from, int to, const QList<int> &choices)
{
    QList<RowWrites> rows;
    if (to < from)
        return rows;
    for (int r = std::max(from, 1); r <= std::min(to, sheet.rowCount); ++r)
    {
        RowWrites writes;
        for (int c = 0; c < sheet.colCount; ++c)
        {
            const int k = choices.value(c, -1);
            if (k >= 1)
                writes.append({k - 1, sheet.cell(r - 1, c)});
        }
        rows.append(writes);
    }
    return rows;
}
// Whether a cell the user may edit: only those make a row non-empty.
bool countsForEmptiness(const TQVGrideModel &table, const TConfigDataTable &config, int col, int row)
{
    // Column 0 never counts, and no column counts in a table that is not ttNormal. A cell is
    // constant only when its column is in ConstCols and row - 1 is in ConstRows, and a column is
    // shown when its width reads as more than 0.
    if (config.TableType != TTableType::ttNormal || col < 1)
        return false;
    const bool calculated = col < config.ColumnsType.size() && config.ColumnsType.at(col) == TColumnType::ctCalc;
    const bool constant = config.ConstCols.Contains(QString::number(col), true) >= 0
                          && config.ConstRows.Contains(QString::number(row - 1), true) >= 0;
    const bool shown = col < table.ColsAttrib.size() && StrToIntLoose(table.ColsAttrib.at(col).Width, 0) > 0;
    return !calculated && !constant && shown;
}
} // namespace

// Three passes, each taking the first non-blank trimmed item that matches: equal ignoring case,
// then the item containing the header, then the header containing the item; the last two passes
// are case-sensitive. With a list like InvoiceTargetList's, whose blank first item never matches,
// a result i is directly the choice for table column i - 1.
int GuessTargetColumn(const QString &header, const QStringList &items)
{
    const QString text = header.trimmed();
    if (text.isEmpty())
        return -1;
    auto first = [&](const std::function<bool(const QString &item)> &matches) {
        for (qsizetype i = 0; i < items.size(); ++i)
        {
            const QString item = items.at(i).trimmed();
            if (!item.isEmpty() && matches(item))
                return static_cast<int>(i);
        }
        return -1;
    };
    int found = first([&](const QString &item) { return item.compare(text, Qt::CaseInsensitive) == 0; });
    if (found < 0)
        found = first([&](const QString &item) { return item.contains(text); });
    if (found < 0)
        found = first([&](const QString &item) { return text.contains(item); });
    return found;
}

QString MapText(const QList<int> &choices)
{
    QStringList texts;
    for (const int choice : choices)
        texts.append(QString::number(choice));
    return texts.join(u',');
}

// Undoes MapText. Blank text gives an empty list; otherwise there are exactly lists entries, and a
// missing or non-numeric entry becomes -1, so "2,x" with lists 3 gives {2, -1, -1}.
QList<int> MapChoices(const QString &text, int lists)
{
    if (text.trimmed().isEmpty())
        return {};
    const QStringList entries = text.split(u',');
    QList<int> choices;
    for (int i = 0; i < lists; ++i)
    {
        bool ok = false;
        const int value = entries.value(i).trimmed().toInt(&ok);
        choices.append(i < entries.size() && ok ? value : -1);
    }
    return choices;
}

// The i-th entry names the 1-based worksheet column that feeds target i. "3,1" with lists 4 gives
// {2, 0, 1, 0}. Entries outside 1..lists are ignored, and a column named twice keeps its later
// position.
QList<int> OrderChoices(const QString &order, int lists)
{
    QList<int> choices(lists, 0);
    const QStringList entries = order.split(u',');
    for (qsizetype i = 0; i < entries.size(); ++i)
    {
        const int column = StrToIntLoose(entries.at(i), 0);
        if (column >= 1 && column <= lists)
            choices[column - 1] = static_cast<int>(i) + 1;
    }
    return choices;
}

ExcelSwitch ReadExcelSwitch(const QString &argument)
{
    for (const auto &[name, kind] : SWITCHES)
    {
        if (argument.startsWith(name, Qt::CaseInsensitive))
            return ExcelSwitch{kind, argument.mid(argument.indexOf(u':') + 1)};
    }
    return {};
}

// Each file switch opens a new run, and the other known switches join the latest run. Those that
// come before any file switch are dropped, like unknown arguments.
QList<QStringList> ExcelImportRuns(const QStringList &switches)
{
    QList<QStringList> runs;
    for (const QString &argument : switches)
    {
        const ExcelSwitch::Kind kind = ReadExcelSwitch(argument).kind;
        if (kind == ExcelSwitch::Kind::File)
            runs.append(QStringList{argument});
        else if (kind != ExcelSwitch::Kind::None && !runs.isEmpty())
            runs.last().append(argument);
    }
    return runs;
}

QList<QStringList> MappedRows(const Worksheet &sheet, int from, int to, const QList<int> &choices, int targets)
{
    QList<QStringList> rows;
    for (const RowWrites &writes : rowWrites(sheet, from, to, choices))
    {
        QStringList row(targets);
        for (const auto &[target, text] : writes)
        {
            if (target < targets)
                row[target] = text;
        }
        rows.append(row);
    }
    return rows;
}

bool RowIsEmpty(const TQVGrideModel &table, const TConfigDataTable &config, int row)
{
    for (int c = 1; c < table.ColCount(); ++c)
    {
        if (countsForEmptiness(table, config, c, row) && !table.Cell(c, row).trimmed().isEmpty())
            return false;
    }
    return true;
}

// Returns the number of worksheet rows in range, counting rows that wrote nothing, or 0 when the
// table cannot add rows.
int ImportRowsIntoTable(TQVGrideModel &table, const TConfigDataTable &config, const Worksheet &sheet, int from, int to,
                        const QList<int> &choices)
{
    if (!config.CanAddRow)
        return 0;
    const QList<RowWrites> rows = rowWrites(sheet, from, to, choices);
    if (rows.isEmpty())
        return 0;
    // Each worksheet row goes into the table's last data row (with or without a footer below
    // it), after a new row unless that one is still empty. Where each lands is worked out first,
    // so the table grows once and is numbered once, not row by row.
    int rowCount = table.DataRowCount();
    bool lastEmpty = rowCount > 0 && RowIsEmpty(table, config, rowCount);
    QList<int> targets;
    targets.reserve(rows.size());
    for (const RowWrites &writes : rows)
    {
        // Trace: with 3 data rows and row 3 empty, a first worksheet row with text in an editable
        // cell reuses row 3, and the next goes to a new row 4. A worksheet row that writes only to
        // cells that do not count leaves lastEmpty true, so the next row lands in the same table
        // row.
        if (rowCount == 0 || !lastEmpty)
            ++rowCount;
        targets.append(rowCount);
        // A row reused or added was empty; it is not once an editable cell gets a text.
        lastEmpty = std::none_of(writes.cbegin(), writes.cend(), [&](const std::pair<int, QString> &write) {
            return countsForEmptiness(table, config, write.first, rowCount) && !write.second.trimmed().isEmpty();
        });
    }
    table.BeginUpdate();
    if (rowCount > table.DataRowCount())
        table.setDataRowCount(rowCount);
    for (qsizetype i = 0; i < rows.size(); ++i)
    {
        for (const auto &[target, text] : rows.at(i))
        {
            if (target < table.ColCount())
                table.SetCell(target, targets.at(i), text);
        }
    }
    table.UpdateRadif();
    table.EndUpdate();
    return static_cast<int>(rows.size());
}

int ImportRowsIntoInvoice(IInvoiceExchange &invoice, const Worksheet &sheet, int from, int to,
                          const QList<int> &choices)
{
    TQVGrideModel *table = invoice.ActiveTable();
    const TConfigDataTable *config = invoice.ActiveTableConfig();
    if (!table || !config)
        return 0;
    // The table announces its new rows, and the invoice would calculate them then and once more
    // when asked: one run is enough.
    invoice.BeginChanges();
    const int written = ImportRowsIntoTable(*table, *config, sheet, from, to, choices);
    if (written > 0)
        invoice.Recalculate();
    invoice.EndChanges();
    // A new number is drawn whenever the invoice asks for one, even when no row was written.
    // Without an active table or config, the call returns 0 before reaching this.
    if (invoice.NewNumberOnExport())
        invoice.NewNumber();
    return written;
}

QStringList InvoiceTargetList(const TQVGrideModel &table)
{
    QStringList items{u" "_s};
    for (int c = 0; c < table.ColCount(); ++c)
        items.append(table.Cell(c, 0));
    return items;
}
} // namespace Durvan
