#pragma once

#include <functional>

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "books/IBooksServices.h"

class QWidget;

// How goods come from the warehouse into the invoice: the warehouse window's ordered goods, a
// quick-access tile, and the quick-goods drop-down of a cell.
namespace Durvan
{
// The invoice as goods go in: its active table and its end-calculation fields. Rows count from
// 1; columns are the active table's.
class IGoodsTarget
{
public:
    virtual ~IGoodsTarget() = default;
    virtual bool HasTables() const = 0;
    // The sheet sends goods to its end-calculation fields instead of rows.
    virtual bool BankForEC() const = 0;
    virtual bool HasEndFields() const = 0;

    // The active table's column whose reference names warehouse field `field`; -1 for none.
    virtual int ColumnOfField(int field) const = 0;
    // Whether a column shows (its configured width is above 0), and its header text.
    virtual bool ColumnShown(int col) const = 0;
    virtual QString ColumnCaption(int col) const = 0;
    virtual bool CanAddRow() const = 0;
    virtual int DataRowCount() const = 0;
    virtual bool RowIsEmpty(int row) const = 0;
    // Adds a data row at the end; gives its number.
    virtual int AddRow() = 0;
    // The grid's current data row; 1 when it has none.
    virtual int CurrentRow() const = 0;
    virtual void SetCell(int col, int row, const QString &text) = 0;

    // The end-calculation field whose reference names warehouse field `field`; -1 for none.
    virtual int EndFieldOfField(int field) const = 0;
    virtual bool EndFieldShown(int index) const = 0;
    virtual QString EndFieldCaption(int index) const = 0;
    virtual void SetEndField(int index, const QString &text) = 0;

    // Changes between these are one change: the end recalculates once, marks the document
    // changed when anything changed, and renumbers the rows.
    virtual void BeginChanges() = 0;
    virtual void EndChanges(bool changed) = 0;

    // The decimals the invoice's numbers show with, counts written into it included.
    virtual int MoneyDecimals() const = 0;
};

// The rows goods go into, one item after another. Where rows can be added: the first empty data
// row after the previous item's row, else a new row at the end. Where they cannot: the current
// row, then each following row, up to the last data row.
class TargetRows
{
public:
    explicit TargetRows(IGoodsTarget &target);
    // The next item's row; -1 when a table that cannot grow has no row left.
    int next();

private:
    IGoodsTarget &m_target;
    int m_previous = -1;
};

// The closing results of the warehouse window.
constexpr int BANK_RESULT_BUY = 1;
constexpr int BANK_RESULT_QUICK_ACCESS = 4;
constexpr int BANK_RESULT_ADD = 6;
constexpr int BANK_RESULT_ADD_WITHOUT_PRICE = 13;

// The texts of a warehouse item, by field number, and its order count.
struct OrderedGoods
{
    int item = -1;
    QStringList fields;
};
QList<OrderedGoods> OrderedGoodsOf(IWarehouse &warehouse);

// Whether the active table, or the end-calculation fields, have a place for the goods' code or a
// description: without one a row would hold a unit or a price of no goods, and nothing goes in.
bool TableNamesGoods(const IGoodsTarget &target);
bool EndFieldsNameGoods(const IGoodsTarget &target);

// Writes one item's fields into its row (or the end fields): every field a column names, the
// sale-price column the default price field instead (none with `withoutPrice`). Gives false
// when no row was left for it or the table names no goods.
bool InsertGoods(IGoodsTarget &target, TargetRows &rows, const QStringList &fields, int defaultPriceField,
                 bool withoutPrice);
// The ordered goods after the window closed with `result`, in warehouse order; end fields take
// only the first. Gives the positions of the items that went in; only these come off the stock.
QList<int> InsertOrderedGoods(IGoodsTarget &target, const QList<OrderedGoods> &goods, int result,
                              int defaultPriceField);
// A quick-access entry with its value, into one row; then one recalculation.
void InsertQuickStockItem(IGoodsTarget &target, const QuickGoodsPick &pick);

// The window's captions and hidden fields from what the sheet shows.
void SetUpBankWindow(IBankWindow &window, const IGoodsTarget &target);

// What the main window gives the warehouse handling.
struct GoodsPanelHost
{
    IWarehouse *warehouse = nullptr;
    IQuickGoods *quickGoods = nullptr;
    // The invoice, or nullptr without a loaded sheet.
    std::function<IGoodsTarget *()> target;
    std::function<BankWindowSetup()> setup;
    std::function<void(const QString &message)> tell;
    QWidget *parent = nullptr;
};

// The main window's warehouse command and quick-access additions.
class GoodsPanel
{
public:
    explicit GoodsPanel(GoodsPanelHost host);

    // The warehouse window in `mode`; the answer is its closing result, or -1 when it was not
    // shown.
    int ShowBank(TBankMode mode);
    const QRect &PLastBankRect() const { return m_lastBankRect; }

private:
    GoodsPanelHost m_host;
    QRect m_lastBankRect;
};

// The quick-goods drop-down of a cell: column 0 holds the warehouse position of the row's goods,
// the other columns mirror the active table's.
class IQuickGoodsDropDown
{
public:
    virtual ~IQuickGoodsDropDown() = default;
    virtual bool IsShown() const = 0;
    virtual int RowCount() const = 0;
    // -1 for none.
    virtual int CurrentRow() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const QString &text) = 0;
    // The arrow keys then move within the drop-down.
    virtual void SetInQBankSelect() = 0;
};

// Copies the drop-down's current row into the invoice's current row and, once a cell was
// written, takes its count off the goods' stock (never for unlimited goods).
void ApplyQuickGoodsRow(IQuickGoodsDropDown &dropDown, IGoodsTarget &target, IWarehouse &warehouse);
void QuickGoodsCountMinus(IQuickGoodsDropDown &dropDown, const IGoodsTarget &target);
// Refused, with the warning, when the stock does not hold one more (unlimited goods always do).
void QuickGoodsCountPlus(IQuickGoodsDropDown &dropDown, const IGoodsTarget &target, IWarehouse &warehouse,
                         const std::function<void(const QString &title, const QString &text)> &warn);
} // namespace Durvan
