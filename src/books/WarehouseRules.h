#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "books/DataMem.h"
#include "foundation/Result.h"

// What the warehouse window decides without a screen: codes, the rows of its lists, order
// counts, prices and orders of the items.
namespace Durvan
{
// 1 + the largest code read as a whole number (0 for none), in decimal.
QString NextNumericCode(const QList<TDataMem> &items);
// Position of the first item but `except` whose code equals `code` ignoring case; -1 for none.
int FindCode(const QList<TDataMem> &items, const QString &code, int except = -1);

// Which items a list shows.
struct BankListFilter
{
    // 0: every warehouse; n: only items of warehouse n.
    int warehouse = 0;
    // Only items saved while the sheet `sheetId` was loaded (ignoring case).
    bool onlyThisSheet = false;
    QString sheetId;

    bool operator==(const BankListFilter &) const = default;
};
// The item list: positions of the items the filter lets through, in order; with `all` false,
// only those with an order count of at least 1.
QList<int> ListedItems(const QList<TDataMem> &items, const BankListFilter &filter, bool all);
// The search list. Without `allWarehouses` the filter's warehouse holds; with `barcode` an item
// matches only when its code equals the text, letter case ignored; otherwise the search decides,
// reading the texts `index` keeps when it is given (it must follow `items`). With `among`, only
// the items at those positions (in order) are looked at.
QList<int> SearchedItems(const QList<TDataMem> &items, const BankListFilter &filter, bool allWarehouses, bool barcode,
                         const BankSearch::Options &search, const BankSearchIndex *index = nullptr,
                         const QList<int> *among = nullptr);

// One step of an item's order count with the up-down control: down takes 1 off a count above 0;
// up adds 1 while the count is below the stock, or always for unlimited goods. Counts and stock
// are taken as whole numbers, as the list shows them with the invoice's decimals.
float SteppedOrderCount(const TDataMem &item, bool up, int decimals);

// Why an order count typed as `typed` is refused, `count` being what it reads as (nothing when it
// is neither a number nor a calculation the invoice's cells work out, such as "(1+2)*2" or
// "2×3"): no number, or a count below zero, which would put goods back into the stock and
// nothing on the invoice. Empty when the count is taken.
QString OrderCountRefusal(const QString &typed, std::optional<double> count);

// Why the order counts cannot come off the stock, naming the first goods whose stock would go
// beyond what the file keeps (a 16-bit whole part: it would come back as another number, an
// order of 1e10 from a stock of 1,000 as -32,768); empty when every stock can take its order.
// Unlimited goods keep no stock and are never refused.
QString PurchaseRefusal(const QList<TDataMem> &items);
// The same for `count` off the stock of one item.
QString StockReductionRefusal(const TDataMem &item, double count);

// The orders of the sort menu.
enum class BankSort
{
    CodeAscending,
    CodeDescending,
    NumericCodeAscending,
    NumericCodeDescending,
    SharhAscending,
    SharhDescending
};
// Over the whole list; items that compare equal keep their order.
void SortItems(QList<TDataMem> &items, BankSort sort);

// The bulk price change's operators, in the order of its box: "=", "+", "-", "×", "+%", "-%".
enum class PriceOperator
{
    Set,
    Add,
    Subtract,
    Multiply,
    RaisePercent,
    LowerPercent
};
// The new price, rounded to the nearest ten-thousandth; no value when it does not fit.
std::optional<Currency> ChangedPrice(Currency old, PriceOperator op, double value);
// Applies the change to the price field (6..9) of each listed item. All or nothing: the first
// item whose price would not fit is named and nothing changes.
Result<void> ChangePrices(QList<TDataMem> &items, const QList<int> &positions, int priceField, PriceOperator op,
                          double value);

// The purchase price raised by a percent, as the price edits show it with the invoice's decimals;
// nothing when either text is no number.
std::optional<QString> PriceFromPurchase(const QString &purchaseText, const QString &percentText, int decimals);

// The edits of one item as the window holds them.
struct BankItemTexts
{
    QString code, sharh1, sharh2, note, image, vahed;
    QString price0, price1, price2, fe;
    QString countEx, countMin;
    bool unlimited = false;
    QString taxCode, tax;
    std::array<QString, 9> descriptions; // descriptions 3 to 11
};
// The item the edits describe, over `base` (which keeps what the edits do not hold). Numbers are
// read as the invoice reads them ("1/2" is 0.5, "2x3" is 6). A text that is no number, a minimum
// stock outside 0..32767 or a tax outside 0..100 is refused with a message; texts are cut
// between characters to what the file keeps.
Result<TDataMem> ItemFromTexts(const BankItemTexts &texts, TDataMem base);

// Items from spreadsheet rows: each row one new item of warehouse `warehouse`, its cells (one per
// field) written into the fields `fields` names through their text forms, numbers read as the
// invoice reads them. All or nothing: a text that is no number, or a value a field cannot hold,
// is refused with a message naming its row (`firstRow` being the worksheet row of the first). No
// field named, no items.
Result<QList<TDataMem>> ImportedItems(const QList<QStringList> &rows, const QList<int> &fields, int warehouse,
                                      int firstRow);

// A new warehouse name: refused with a message once there are MAX_WAREHOUSE_NAMES.
Result<void> AddWarehouseName(QStringList &names, const QString &name);
QString TooManyWarehousesMessage();
} // namespace Durvan
