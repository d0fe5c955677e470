/*
 * Holds the warehouse window's decisions that need no screen. It picks which item positions a list
 * or a search shows, steps and checks order counts against stock, and sorts items. It does bulk
 * price arithmetic on Currency raw values, and it builds items from edit texts or spreadsheet
 * rows. ChangePrices and ImportedItems work out every result first and stop at the first failure,
 * so they change or return nothing partial. The refusal functions return a message, with empty
 * meaning allowed; Warehouse::DoBuy and ReduceStock test that before touching stock.
 */
#include "books/WarehouseRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "books/BankFile.h"
#include "books/BooksError.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"
#include "foundation/SearchDigits.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Numeric codes are zero-padded to this width, so text order matches number order.
constexpr int NUMERIC_CODE_WIDTH = 13;
constexpr qint32 MAX_COUNT_MIN = 32767;
constexpr qint32 MAX_TAX = 100;

bool passesFilter(const TDataMem &item, const BankListFilter &filter, bool checkWarehouse)
{
    // With checkWarehouse false, as SearchedItems passes with allWarehouses, the warehouse is not
    // checked. A filter warehouse of 0 lets any item through.
    if (checkWarehouse && filter.warehouse > 0 && item.Index != filter.warehouse)
        return false;
    return !filter.onlyThisSheet || item.PID.compare(filter.sheetId, Qt::CaseInsensitive) == 0;
}

QString paddedCode(const QString &code)
{
    // "42" becomes "0000000000042", which sorts before "0000000000100" as text. Codes of 13 or
    // more characters are left as they are.
    return code.size() >= NUMERIC_CODE_WIDTH ? code : QString(NUMERIC_CODE_WIDTH - code.size(), u'0') + code;
}

// A's ASCII letters folded, as the description sort compares them.
int compareAsciiFolded(const QString &left, const QString &right)
{
    // Only A–Z are lowered, by adding 32. Other characters, non-ASCII included, compare by UTF-16
    // code unit. When one string is a prefix of the other, the shorter comes first.
    const qsizetype length = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i)
    {
        char16_t a = left.at(i).unicode();
        char16_t b = right.at(i).unicode();
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b + 32);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

std::optional<Currency> currencyOf(long double raw)
{
    // Rounded to a whole raw unit, then range-checked. NaN, infinity or anything beyond qint64
    // gives no value rather than an unchecked cast.
    const long double rounded = std::round(raw);
    if (!std::isfinite(rounded) || rounded > static_cast<long double>(std::numeric_limits<qint64>::max())
        || rounded < static_cast<long double>(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    return Currency::fromRaw(static_cast<qint64>(rounded));
}

Result<void> setField(TDataMem &item, BankField field, const QString &text)
{
    return item.SetByIndex(bankFieldNumber(field), text);
}
} // namespace

QString NextNumericCode(const QList<TDataMem> &items)
{
    qint64 largest = 0;
    for (const TDataMem &item : items)
        largest = std::max<qint64>(largest, StrToIntLoose(item.Code, 0));
    return QString::number(largest + 1);
}

int FindCode(const QList<TDataMem> &items, const QString &code, int except)
{
    for (qsizetype i = 0; i < items.size(); ++i)
    {
        // `except` lets an edited item skip its own position when its code is checked for
        // duplicates.
        if (i != except && items.at(i).Code.compare(code, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QList<int> ListedItems(const QList<TDataMem> &items, const BankListFilter &filter, bool all)
{
    QList<int> rows;
    for (qsizetype i = 0; i < items.size(); ++i)
    {
        const TDataMem &item = items.at(i);
        // With `all` false, any count below 1 is left out, fractions such as 0.5 included.
        if (!passesFilter(item, filter, true) || (!all && item.Count < 1))
            continue;
        rows.append(static_cast<int>(i));
    }
    return rows;
}

QList<int> SearchedItems(const QList<TDataMem> &items, const BankListFilter &filter, bool allWarehouses, bool barcode,
                         const BankSearch::Options &search, const BankSearchIndex *index, const QList<int> *among)
{
    QList<int> rows;
    const BankSearch test(search);
    // Both the typed text and each code go through LatinDigits before the barcode comparison.
    const QString scanned = LatinDigits(search.text);
    const auto look = [&](int position) {
        const TDataMem &item = items.at(position);
        // The sheet check always applies; the warehouse check applies only without allWarehouses.
        if (!passesFilter(item, filter, !allWarehouses))
            return;
        bool matches = false;
        if (barcode)
            matches = LatinDigits(item.Code).compare(scanned, Qt::CaseInsensitive) == 0;
        else
            matches = index ? test.matches(item, *index, position) : test.matches(item);
        if (matches)
            rows.append(position);
    };
    // With `among`, the result keeps its order and skips positions that fail the filter.
    if (among)
    {
        for (const int position : *among)
            look(position);
    }
    else
    {
        for (int position = 0; position < static_cast<int>(items.size()); ++position)
            look(position);
    }
    return rows;
}

QString OrderCountRefusal(const QString &typed, std::optional<double> count)
{
    // A figure no amount holds ("1e400") is a number all the same: what is wrong is its size.
    if (!count && IsBeyondAmounts(typed))
        return u"تعداد سفارش «%1» از بزرگ‌ترین مبلغی که فاکتور نگه می‌دارد بزرگ‌تر است."_s
            .arg(IsolatedInItsOwnDirection(typed.trimmed()));
    if (!count)
        return u"تعداد سفارش «%1» عدد نیست؛ عددی یا محاسبه‌ای ساده مانند 2x3 بنویسید."_s
            .arg(IsolatedInItsOwnDirection(typed.trimmed()));
    if (*count < 0)
        return u"تعداد سفارش نمی‌تواند کمتر از صفر باشد."_s;
    return {};
}

QString StockReductionRefusal(const TDataMem &item, double count)
{
    // Unlimited goods and a zero count leave the stock as it is, so they always pass.
    if (item.Unlimited || count == 0)
        return {};
    const double left = static_cast<double>(item.CountEx) - count;
    // The remainder stays a double until StockFits has judged it. Stock 1,000 less 1e10 fails.
    if (StockFits(left))
        return {};
    // The goods are named by the trimmed first description, or by the code when that is blank.
    const QString goods = item.Sharh1.trimmed().isEmpty() ? item.Code : item.Sharh1.trimmed();
    // A remainder that is not finite is left out of the message.
    const QString figure = std::isfinite(left)
                               ? u" به "_s + IsolatedLeftToRight(FormatNumberMask(2, left)) + u" می‌رسید و"_s
                               : QString();
    return u"موجودی «"_s + IsolatedInItsOwnDirection(goods) + u"» با این سفارش"_s + figure
           + u" از بازه‌ای که انبار نگه می‌دارد (32768- تا 32767) بیرون می‌رفت؛ تعداد سفارش را کمتر کنید."_s;
}

QString PurchaseRefusal(const QList<TDataMem> &items)
{
    for (const TDataMem &item : items)
    {
        // The first item that is refused ends the loop, so only one goods is named.
        if (const QString refusal = StockReductionRefusal(item, item.Count); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

float SteppedOrderCount(const TDataMem &item, bool up, int decimals)
{
    // Count and stock are read as the list shows them at the invoice's decimals.
    const qint32 count = StrToIntLoose(FloatToMoneyText(item.Count, decimals), 0);
    if (!up)
        return static_cast<float>(count > 0 ? count - 1 : count);
    // A stock that does not read as a whole number gives -1, so up then leaves a non-negative
    // count unchanged. Otherwise up from 3 with stock 5 gives 4, and at 5 the count stays 5.
    const qint32 stock = item.Unlimited ? -1 : StrToIntLoose(FloatToMoneyText(item.CountEx, decimals), -1);
    return static_cast<float>(count < stock || item.Unlimited ? count + 1 : count);
}

void SortItems(QList<TDataMem> &items, BankSort sort)
{
    auto compare = [sort](const TDataMem &left, const TDataMem &right) {
        switch (sort)
        {
        case BankSort::CodeAscending:
        case BankSort::CodeDescending:
            // Case-sensitive comparison by UTF-16 code unit.
            return QStringView(left.Code).compare(QStringView(right.Code));
        case BankSort::NumericCodeAscending:
        case BankSort::NumericCodeDescending:
            return QStringView(paddedCode(left.Code)).compare(QStringView(paddedCode(right.Code)));
        case BankSort::SharhAscending:
        case BankSort::SharhDescending:
            return compareAsciiFolded(left.Sharh1, right.Sharh1);
        }
        return 0;
    };
    const bool descending = sort == BankSort::CodeDescending || sort == BankSort::NumericCodeDescending
                            || sort == BankSort::SharhDescending;
    // A descending sort flips the test rather than the comparison, so equal items keep their first
    // order in both directions.
    std::stable_sort(items.begin(), items.end(), [&](const TDataMem &left, const TDataMem &right) {
        const int order = compare(left, right);
        return descending ? order > 0 : order < 0;
    });
}

std::optional<Currency> ChangedPrice(Currency old, PriceOperator op, double value)
{
    const long double o = old.raw();
    // `value` is turned into raw units and rounded; `o` is already raw.
    const long double v = std::round(static_cast<long double>(value) * Currency::SCALE);
    switch (op)
    {
    case PriceOperator::Set:
        return currencyOf(v);
    case PriceOperator::Add:
        return currencyOf(o + v);
    case PriceOperator::Subtract:
        return currencyOf(o - v);
    case PriceOperator::Multiply:
        // Raw times raw carries SCALE twice, so one is divided out: 2.0 × 3 gives
        // 2·SCALE·3·SCALE/SCALE, which is 6·SCALE.
        return currencyOf(o * v / Currency::SCALE);
    case PriceOperator::RaisePercent:
        // `v` is the percent in raw units. Raising 200 by 10% gives (200·SCALE² +
        // 20·SCALE²)/SCALE, which is 220·SCALE; lowering subtracts the same share.
        return currencyOf((o * Currency::SCALE + o * v / 100) / Currency::SCALE);
    case PriceOperator::LowerPercent:
        return currencyOf((o * Currency::SCALE - o * v / 100) / Currency::SCALE);
    }
    return std::nullopt;
}

Result<void> ChangePrices(QList<TDataMem> &items, const QList<int> &positions, int priceField, PriceOperator op,
                          double value)
{
    // Only Price0 to Fe are price fields. The array below needs them to be four consecutive
    // numbers in this order.
    if (priceField < bankFieldNumber(BankField::Price0) || priceField > bankFieldNumber(BankField::Fe))
        return makeError(beUnknownField, u"price field "_s + QString::number(priceField));
    Currency TDataMem::*const prices[] = {&TDataMem::Price0, &TDataMem::Price1, &TDataMem::Price2, &TDataMem::Fe};
    Currency TDataMem::*const price = prices[priceField - bankFieldNumber(BankField::Price0)];
    QList<std::pair<int, Currency>> changed;
    changed.reserve(positions.size());
    // The first pass only computes; any result that does not fit returns before anything is
    // written.
    for (const int position : positions)
    {
        const TDataMem &item = items.at(position);
        const std::optional<Currency> result = ChangedPrice(item.*price, op, value);
        if (!result)
            return makeError(beNumberOutOfRange,
                             u"قیمت تازه کالای «"_s + item.Code + u"» بیش از حد بزرگ است؛ هیچ قیمتی تغییر نکرد."_s);
        changed.append({position, *result});
    }
    for (const auto &[position, result] : changed)
        items[position].*price = result;
    return {};
}

std::optional<QString> PriceFromPurchase(const QString &purchaseText, const QString &percentText, int decimals)
{
    const std::optional<double> typedPurchase = TypedNumberValue(purchaseText);
    const std::optional<double> typedPercent = TypedNumberValue(percentText);
    if (!typedPurchase || !typedPercent)
        return std::nullopt;
    // The purchase is scaled to raw units and rounded, and the percent is not. A purchase of 1000
    // at 15 gives 1000 + 150, which is 1150, shown with `decimals`.
    const long double purchase = std::round(static_cast<long double>(*typedPurchase) * Currency::SCALE);
    const long double percent = *typedPercent;
    return FloatToMoneyText(static_cast<double>((purchase + percent * purchase / 100) / Currency::SCALE), decimals);
}

Result<TDataMem> ItemFromTexts(const BankItemTexts &texts, TDataMem item)
{
    // A text that is no number is refused when its field is set, with the text named.
    const auto outside = [](const QString &text, qint32 highest) {
        const std::optional<double> value = TypedNumberValue(text);
        // Rounded before the range check, so 32767.4 passes and -0.4 counts as 0.
        return value && (std::nearbyint(*value) < 0 || std::nearbyint(*value) > highest);
    };
    // The range checks run before any field is set.
    if (outside(texts.countMin, MAX_COUNT_MIN))
        return makeError(beNumberOutOfRange, u"حداقل موجودی باید عددی بین 0 و 32767 باشد."_s);
    if (outside(texts.tax, MAX_TAX))
        return makeError(beNumberOutOfRange, u"درصد مالیات باید عددی بین 0 و 100 باشد."_s);
    // Fields are set in this order, and the first failure returns its error.
    const std::pair<BankField, QString> fields[] = {
        {BankField::Code, texts.code},
        {BankField::Sharh, texts.sharh1.trimmed()},
        {BankField::Sharh2, texts.sharh2.trimmed()},
        {BankField::Note, texts.note.trimmed()},
        {BankField::Image, texts.image},
        {BankField::Vahed, texts.vahed},
        {BankField::Price0, texts.price0},
        {BankField::Price1, texts.price1},
        {BankField::Price2, texts.price2},
        {BankField::Fe, texts.fe},
        {BankField::CountEx, texts.countEx},
        {BankField::CountMin, texts.countMin},
        {BankField::TaxCode, texts.taxCode},
        {BankField::Tax, texts.tax},
    };
    for (const auto &[field, text] : fields)
    {
        if (const Result<void> stored = setField(item, field, text); !stored)
            return stored.error();
    }
    item.Unlimited = texts.unlimited;
    // Slots 1 to 9 are Sharh3 to Sharh11. Each text is trimmed and cut to that field's UTF-8 byte
    // capacity instead of being refused.
    for (int slot = 1; slot <= 9; ++slot)
        item.DescriptionSlot(slot) =
            CutToUtf8Bytes(texts.descriptions.at(static_cast<std::size_t>(slot - 1)).trimmed(),
                           BankFieldByteCapacity(bankFieldNumber(BankField::Sharh3) + slot - 1));
    return item;
}

Result<QList<TDataMem>> ImportedItems(const QList<QStringList> &rows, const QList<int> &fields, int warehouse,
                                      int firstRow)
{
    QList<TDataMem> items;
    // No fields named gives an empty list, not an error.
    if (fields.isEmpty())
        return items;
    items.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
    {
        TDataMem item;
        item.Index = static_cast<quint8>(warehouse);
        for (const int field : fields)
        {
            // Cells are taken by field number, not by place in `fields`. value() gives empty text
            // for a row too short to reach the field.
            if (const Result<void> stored = item.SetByIndex(field, rows.at(r).value(field)); !stored)
                return makeError(stored.error().code,
                                 u"ردیف "_s + QString::number(firstRow + r) + u": "_s + stored.error().message);
        }
        items.append(item);
    }
    return items;
}

QString TooManyWarehousesMessage()
{
    // The program's words, with the count the file can really hold.
    return u"بیشتر از 255 انبار امکان وارد کردن ندارید! موارد قبلی را در دسته بندی های کمتری تنظیم کنید."_s.replace(
        u"255"_s, QString::number(MAX_WAREHOUSE_NAMES));
}

Result<void> AddWarehouseName(QStringList &names, const QString &name)
{
    // Refused once the list has reached the limit, so the count never goes beyond it.
    if (names.size() >= MAX_WAREHOUSE_NAMES)
        return makeError(beTooManyWarehouses, TooManyWarehousesMessage());
    names.append(name);
    return {};
}
} // namespace Durvan
