#include "shell/exchange/ExcelImport.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"
#include "sheet/NumberReading.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetConfig.h"
#include "shell/exchange/ExchangeTexts.h"
#include "shell/exchange/InvoiceExchange.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
const QList<std::pair<QString, ExcelSwitch::Kind>> SWITCHES = {
    {u"/iexcel:"_s, ExcelSwitch::Kind::File},
    {u"/iexcel_from:"_s, ExcelSwitch::Kind::From},
    {u"/iexcel_to:"_s, ExcelSwitch::Kind::To},
    {u"/iexcel_order:"_s, ExcelSwitch::Kind::Order},
};

// One data row of the range: its worksheet row (from 1) and its (target, text) writes in
// worksheet column order.
struct RowWrites
{
    int row = 0;
    QList<std::pair<int, QString>> cells;
};

QList<RowWrites> rowWrites(const Worksheet &sheet, int from, int to, const QList<int> &choices)
{
    QList<RowWrites> rows;
    if (to < from)
        return rows;
    for (int r = std::max(from, 1); r <= std::min(to, sheet.rowCount); ++r)
    {
        RowWrites writes{r, {}};
        for (int c = 0; c < sheet.colCount; ++c)
        {
            const int k = choices.value(c, -1);
            if (k >= 1)
                writes.cells.append({k - 1, sheet.cell(r - 1, c)});
        }
        rows.append(writes);
    }
    return rows;
}
// Whether a cell the user may edit: only those make a row non-empty.
bool countsForEmptiness(const TQVGrideModel &table, const TConfigDataTable &config, int col, int row)
{
    if (config.TableType != TTableType::ttNormal || col < 1)
        return false;
    const bool calculated = col < config.ColumnsType.size() && config.ColumnsType.at(col) == TColumnType::ctCalc;
    const bool constant = config.ConstCols.Contains(QString::number(col), true) >= 0
                          && config.ConstRows.Contains(QString::number(row - 1), true) >= 0;
    const bool shown = col < table.ColsAttrib.size() && StrToIntLoose(table.ColsAttrib.at(col).Width, 0) > 0;
    return !calculated && !constant && shown;
}
// A caption as the words a reader sees: the Arabic forms of yeh and kaf as the Persian ones,
// letter case ignored, split at spaces, the zero-width non-joiner and punctuation.
QStringList captionWords(const QString &caption)
{
    QString text = caption.toLower();
    text.replace(u'\u064A', u'\u06CC').replace(u'\u0649', u'\u06CC').replace(u'\u0643', u'\u06A9');
    QStringList words;
    QString word;
    for (const QChar c : std::as_const(text))
    {
        if (c.isLetterOrNumber() || c.isMark())
            word += c;
        else if (!word.isEmpty())
            words.append(std::exchange(word, QString()));
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The captions a unit price goes by. "فی" alone is the commonest, and no caption holds it as a
// word, so only this list takes it to the unit price column.
const QList<QStringList> UNIT_PRICE_CAPTIONS = {
    {u"فی"_s}, {u"فی"_s, u"واحد"_s}, {u"قیمت"_s, u"واحد"_s}, {u"مبلغ"_s, u"واحد"_s}, {u"بهای"_s, u"واحد"_s},
};

// Whether `words` stand in `caption` side by side, in order.
bool holdsWords(const QStringList &caption, const QStringList &words)
{
    for (qsizetype start = 0; start + words.size() <= caption.size(); ++start)
    {
        if (caption.mid(start, words.size()) == words)
            return true;
    }
    return false;
}
} // namespace

int GuessTargetColumn(const QString &header, const QStringList &items)
{
    const QStringList words = captionWords(header);
    if (words.isEmpty())
        return -1;
    auto first = [&](const std::function<bool(const QStringList &item)> &matches) {
        for (qsizetype i = 0; i < items.size(); ++i)
        {
            const QStringList item = captionWords(items.at(i));
            if (!item.isEmpty() && matches(item))
                return static_cast<int>(i);
        }
        return -1;
    };
    // A caption matches as a whole or by whole words: "فی" (unit price) is no part of "تخفیف"
    // (discount), and taking it so would fill the discount with prices.
    int found = first([&](const QStringList &item) { return item == words; });
    if (found < 0 && UNIT_PRICE_CAPTIONS.contains(words))
        found = first([&](const QStringList &item) { return UNIT_PRICE_CAPTIONS.contains(item); });
    if (found < 0)
        found = first([&](const QStringList &item) { return holdsWords(item, words); });
    if (found < 0)
        found = first([&](const QStringList &item) { return holdsWords(words, item); });
    return found;
}

QString MapText(const QList<int> &choices)
{
    QStringList texts;
    for (const int choice : choices)
        texts.append(QString::number(choice));
    return texts.join(u',');
}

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
        for (const auto &[target, text] : writes.cells)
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

RowsImport ImportRowsIntoTable(TQVGrideModel &table, const TConfigDataTable &config, const Worksheet &sheet, int from,
                               int to, const QList<int> &choices)
{
    RowsImport import;
    if (!config.CanAddRow)
        return import;
    // What each row puts into the table: a text a number column does not take is left out here,
    // before the row's place is worked out, so a row with nothing else stays empty.
    QList<QList<std::pair<int, QString>>> rows;
    for (const RowWrites &writes : rowWrites(sheet, from, to, choices))
    {
        QList<std::pair<int, QString>> kept;
        for (const auto &[target, text] : writes.cells)
        {
            if (target >= table.ColCount())
                continue;
            if (const std::optional<QString> cell = table.UserCellText(target, text))
                kept.append({target, *cell});
            else
                import.leftOut.append({writes.row, table.Cell(target, 0), text});
        }
        rows.append(kept);
    }
    if (rows.isEmpty())
        return import;
    // Each worksheet row goes into the table's last data row (with or without a footer below
    // it), after a new row unless that one is still empty. Where each lands is worked out first,
    // so the table grows once and is numbered once, not row by row.
    int rowCount = table.DataRowCount();
    bool lastEmpty = rowCount > 0 && RowIsEmpty(table, config, rowCount);
    import.landed.reserve(rows.size());
    for (const QList<std::pair<int, QString>> &writes : std::as_const(rows))
    {
        if (rowCount == 0 || !lastEmpty)
            ++rowCount;
        import.landed.append(rowCount);
        // A row reused or added was empty; it is not once an editable cell gets a text.
        lastEmpty = std::none_of(writes.cbegin(), writes.cend(), [&](const std::pair<int, QString> &write) {
            return countsForEmptiness(table, config, write.first, rowCount) && !write.second.trimmed().isEmpty();
        });
    }
    table.BeginUpdate();
    if (rowCount > table.DataRowCount())
        table.setDataRowCount(rowCount);
    // Each text is already what the grid's rule for a user's write made of it (UserCellText
    // above), and what it refused is named by its worksheet row; read again, every cell would
    // cost a second reading.
    for (qsizetype i = 0; i < rows.size(); ++i)
    {
        for (const auto &[target, text] : rows.at(i))
            table.SetCell(target, import.landed.at(i), text);
    }
    table.UpdateRadif();
    table.EndUpdate();
    import.rows = static_cast<int>(rows.size());
    return import;
}

QList<int> RowsWithNegativeAmounts(const TQVGrideModel &table, const QList<int> &rows)
{
    QList<int> negative;
    for (const int row : rows)
    {
        for (int c = 1; c < table.ColCount(); ++c)
        {
            // Below zero as the grid reads the cell: a sign, or a calculation in a number column
            // ("5-10"); a code with letters ("AB-12") is no number.
            const QString text = table.Cell(c, row).trimmed();
            if (IsNumberCellText(text) && (text.startsWith(u'-') || table.IsFloatOnlyColumn(c))
                && table.CellValue(c, row) < 0)
            {
                negative.append(row);
                break;
            }
        }
    }
    return negative;
}

RowsImport ImportRowsIntoInvoice(IInvoiceExchange &invoice, const Worksheet &sheet, int from, int to,
                                 const QList<int> &choices, const KeepNegativeRows &keepNegative)
{
    TQVGrideModel *table = invoice.ActiveTable();
    const TConfigDataTable *config = invoice.ActiveTableConfig();
    if (!table || !config)
        return {};
    const QList<QStringList> before = keepNegative ? table->DataRows() : QList<QStringList>();
    // The table announces its new rows, and the invoice would calculate them then and once more
    // when asked: one run is enough.
    invoice.BeginChanges();
    RowsImport import = ImportRowsIntoTable(*table, *config, sheet, from, to, choices);
    if (import.rows > 0)
        invoice.Recalculate();
    invoice.EndChanges();
    // A column taken for another (prices as discounts) shows as rows below zero once they are
    // calculated; the user sees them before they stay.
    if (const QList<int> negative =
            import.rows > 0 && keepNegative ? RowsWithNegativeAmounts(*table, import.landed) : QList<int>();
        !negative.isEmpty() && !keepNegative(negative))
    {
        invoice.BeginChanges();
        table->SetDataRows(before);
        invoice.Recalculate();
        invoice.EndChanges();
        return {};
    }
    if (invoice.NewNumberOnExport())
        invoice.NewNumber();
    return import;
}

QStringList InvoiceTargetList(const TQVGrideModel &table)
{
    QStringList items{u" "_s};
    for (int c = 0; c < table.ColCount(); ++c)
        items.append(table.Cell(c, 0));
    return items;
}
} // namespace Durvan
