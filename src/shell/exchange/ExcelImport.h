#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "exchange/Workbook.h"
#include "sheet/LeftOutCells.h"

class TQVGrideModel;
struct TConfigDataTable;

// The rules of the spreadsheet import that need no window: which target a worksheet column is
// guessed to fill, the mapping text, the start-up switches, and the rows written into a table.
namespace Durvan
{
class IInvoiceExchange;

// The target list item for a column headed `header`: the item equal to it, else, for a unit
// price caption ("فی", "قیمت واحد", "مبلغ واحد", ...), the first unit price item, else the first
// item holding its words, else the first item whose words it holds; -1 for none. Captions compare by
// whole words, trimmed, in any case, with the Arabic yeh and kaf read as the Persian ones. Blank
// items and a blank header match nothing.
int GuessTargetColumn(const QString &header, const QStringList &items);

// The mapping as text: each worksheet column's list choice, joined by ",".
QString MapText(const QList<int> &choices);
// Each of `lists` choices from a mapping text: -1 where the text is shorter or the entry is no
// number. Nothing for a blank text, which leaves the choices as they are.
QList<int> MapChoices(const QString &text, int lists);
// "/iexcel_order:3,1": every list not imported (0), then the i-th entry V (from 0) names the
// worksheet column V (from 1) that fills table column i, that is list item i + 1.
QList<int> OrderChoices(const QString &order, int lists);

// One start-up switch of the import, recognised by its start in any case; the value is what
// follows the first ":".
struct ExcelSwitch
{
    enum class Kind
    {
        None,
        File,
        From,
        To,
        Order
    };
    Kind kind = Kind::None;
    QString value;
};
ExcelSwitch ReadExcelSwitch(const QString &argument);
// One import per "/iexcel:" switch, each with the range and order switches after it up to the
// next "/iexcel:", in command-line order.
QList<QStringList> ExcelImportRuns(const QStringList &switches);

// The rows from..to of the used range (from 1, as the preview numbers them), each as the texts
// of `targets` targets: list choice k ≥ 1 fills target k − 1 (a later column wins), anything
// else nothing. For the customer book, the warehouse and the tax queue.
QList<QStringList> MappedRows(const Worksheet &sheet, int from, int to, const QList<int> &choices, int targets);

// Whether no cell the user may edit holds text in the data row: calculated, constant and hidden
// columns do not count.
bool RowIsEmpty(const TQVGrideModel &table, const TConfigDataTable &config, int row);

// What an import of rows did.
struct RowsImport
{
    // The worksheet rows written, and the data row (from 1) each went into.
    int rows = 0;
    QList<int> landed;
    // The cells a number column did not take, by worksheet row, in worksheet order; the rest of
    // their rows came in. LeftOutCellsMessage names them.
    QList<LeftOutCell> leftOut;
};

// Writes the rows from..to into the table's last data row, adding a row before each unless the
// last one is empty, all as one change. Nothing when to < from or the table takes no new rows.
// A number column (one the grid keeps as numbers) takes a number or a calculation as it came, a
// number in exponent form ("2e3") as its figure ("2000"), and no text that is no number: that
// cell stays as it was and is listed in `leftOut`. Other columns take every text as it came.
RowsImport ImportRowsIntoTable(TQVGrideModel &table, const TConfigDataTable &config, const Worksheet &sheet, int from,
                               int to, const QList<int> &choices);
// The rows among `rows` (data rows from 1) with a cell that holds a negative number, in order.
QList<int> RowsWithNegativeAmounts(const TQVGrideModel &table, const QList<int> &rows);
// Asked with the table rows an import gave a negative amount, before they are kept: true keeps
// them, false takes the import back.
using KeepNegativeRows = std::function<bool(const QList<int> &rows)>;
// The same into the invoice's active table, then one recalculation and, when the options ask
// for it, a new number. Rows that come out with a negative amount are first shown to
// `keepNegative`; when it refuses them the table is as before and nothing comes back.
RowsImport ImportRowsIntoInvoice(IInvoiceExchange &invoice, const Worksheet &sheet, int from, int to,
                                 const QList<int> &choices, const KeepNegativeRows &keepNegative = {});
// The list the dialog offers for an invoice table: a blank item (not imported), then the
// captions of every column of the table, column 0 first.
QStringList InvoiceTargetList(const TQVGrideModel &table);
} // namespace Durvan
