/*
 * Tests the warehouse rules that work on plain lists of TDataMem: code lookup and the next numeric
 * code, order-count steps, price changes, sorting, listing and search, reading an item's edit
 * texts, and the limit on warehouse names. The Warehouse tests use a TempHome folder and a data
 * file. They check that a purchase or a stock reduction takes counts off limited stock, saves, and
 * emits saved, and that a change the file cannot take is undone in memory. The StockReport test
 * builds the three report types from one item list and reads values by key.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QFile>
#include <QSignalSpy>

#include "books/BankFile.h"
#include "books/StockReport.h"
#include "books/Warehouse.h"
#include "books/WarehouseRules.h"
#include "support/TempHome.h"
#include "support/TypedNumbers.h"

#include "BooksTestSupport.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
using BooksTest::goods;

// Turns the positions returned by ListedItems or SearchedItems into codes, so a failure prints
// codes instead of indexes; each position must be a valid index into items.
QStringList codesOf(const QList<TDataMem> &items, const QList<int> &positions)
{
    QStringList codes;
    for (const int position : positions)
        codes.append(items.at(position).Code);
    return codes;
}

// Codes in the list's current order, used after SortItems to read the order it left.
QStringList codesOf(const QList<TDataMem> &items)
{
    QStringList codes;
    for (const TDataMem &item : items)
        codes.append(item.Code);
    return codes;
}
} // namespace

TEST(WarehouseRules, CodesIgnoreLetterCaseAndTheNextCodeFollowsTheLargestNumber)
{
    const QList<TDataMem> items = {goods(u"A1"_s), goods(u"12"_s), goods(u"7x"_s), goods(u"abc"_s)};
    // The lookup ignores letter case, so "a1" finds "A1" at position 0.
    EXPECT_EQ(FindCode(items, u"a1"_s), 0);
    EXPECT_EQ(FindCode(items, u"a1"_s, 0), -1); // the item itself does not count
    // With position 0 left out, "ABC" still finds "abc" at 3.
    EXPECT_EQ(FindCode(items, u"ABC"_s, 0), 3);
    // The largest numeric code here is 12, so the next one is 13; with no items at all the first
    // code is 1.
    EXPECT_EQ(NextNumericCode(items), u"13"_s);
    EXPECT_EQ(NextNumericCode({}), u"1"_s);
}

TEST(WarehouseRules, OrderCountStepsStopAtTheStockUnlessUnlimited)
{
    struct Case
    {
        const char *what;
        TDataMem item;
        int ups;
        float expected;
    };
    const Case cases[] = {
        {"stock 2, three ups", goods(u"1"_s, 2), 3, 2},
        {"unlimited, three ups", goods(u"1"_s, 2, true), 3, 3},
        {"stock 2.5 counts as 2", goods(u"1"_s, 2.5f), 5, 2},
        {"no stock", goods(u"1"_s, 0), 1, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TDataMem item = c.item;
        for (int i = 0; i < c.ups; ++i)
            item.Count = SteppedOrderCount(item, true, 2);
        EXPECT_EQ(item.Count, c.expected);
    }
    TDataMem item = goods(u"1"_s, 5);
    // Stepping down from 0 stays at 0, and from 2 it gives 1.
    EXPECT_EQ(SteppedOrderCount(item, false, 2), 0.0f);
    item.Count = 2;
    EXPECT_EQ(SteppedOrderCount(item, false, 2), 1.0f);
}

TEST(WarehouseRules, PriceChangeOperators)
{
    struct Case
    {
        PriceOperator op;
        double value;
        double expected;
    };
    // Every case starts from a price of 1000, and results are compared exactly as doubles. A
    // fractional percent works (0.5% of 1000 adds 5), and 1000 × 0.3333 must come out as exactly
    // 333.3.
    const Case cases[] = {
        {PriceOperator::Set, 10, 10},
        {PriceOperator::Add, 10, 1010},
        {PriceOperator::Subtract, 10, 990},
        {PriceOperator::Multiply, 10, 10000},
        {PriceOperator::RaisePercent, 10, 1100},
        {PriceOperator::LowerPercent, 10, 900},
        {PriceOperator::RaisePercent, 0.5, 1005},
        {PriceOperator::Multiply, 0.3333, 333.3},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.op));
        // fromRaw takes the value already multiplied by Currency::SCALE, so 1000 * SCALE is a
        // price of 1000.
        const std::optional<Currency> price = ChangedPrice(Currency::fromRaw(1000 * Currency::SCALE), c.op, c.value);
        ASSERT_TRUE(price.has_value());
        EXPECT_EQ(price->toDouble(), c.expected);
    }

    // A change that would not fit any price changes none of them.
    QList<TDataMem> items = {goods(u"1"_s), goods(u"2"_s)};
    items[0].Fe = Currency::fromRaw(1000 * Currency::SCALE);
    // Half the largest raw qint64; multiplying it by 1000 cannot fit, so ChangePrices refuses the
    // whole batch, and its message must mention 2, the second item.
    items[1].Fe = Currency::fromRaw(std::numeric_limits<qint64>::max() / 2);
    const Result<void> refused = ChangePrices(items, {0, 1}, 9, PriceOperator::Multiply, 1000);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message.contains(u"2"_s));
    // The first item's price is unchanged even though its own change would have fit: the batch is
    // all or nothing.
    EXPECT_EQ(items[0].Fe.toDouble(), 1000);
    // The third argument picks the price field: 9 is the sale price Fe and 6 is Price0, which
    // starts at 0 here and so becomes 5.
    ASSERT_TRUE(ChangePrices(items, {0}, 6, PriceOperator::Add, 5));
    EXPECT_EQ(items[0].Price0.toDouble(), 5);
    // 1,000 plus 10 percent is 1,100, and the result is formatted with a thousands separator like
    // the input.
    EXPECT_EQ(PriceFromPurchase(u"1,000"_s, u"10"_s, 2), u"1,100"_s);
    // The purchase price and the percent are read as the invoice reads them, never loosely.
    EXPECT_EQ(PriceFromPurchase(u"2x500"_s, u"20/2"_s, 2), u"1,100"_s);
    // An expression with parentheses is not a typed number, so no price comes out.
    EXPECT_EQ(PriceFromPurchase(u"1,000"_s, u"(1+2)*2"_s, 2), std::nullopt);
}

TEST(WarehouseRules, SortsKeepEqualItemsInPlace)
{
    struct Case
    {
        BankSort sort;
        QStringList codes;
        QStringList expected;
    };
    // Numeric sorts give 1, 2, 10; the code sorts compare code units, so "10" comes before "2".
    const Case cases[] = {
        {BankSort::NumericCodeAscending, {u"10"_s, u"2"_s, u"1"_s}, {u"1"_s, u"2"_s, u"10"_s}},
        {BankSort::NumericCodeDescending, {u"10"_s, u"2"_s, u"1"_s}, {u"10"_s, u"2"_s, u"1"_s}},
        {BankSort::CodeAscending, {u"10"_s, u"2"_s, u"1"_s}, {u"1"_s, u"10"_s, u"2"_s}},
        {BankSort::CodeDescending, {u"10"_s, u"2"_s, u"1"_s}, {u"2"_s, u"10"_s, u"1"_s}},
        // By code: upper case before lower, as the code units compare.
        {BankSort::CodeAscending, {u"b"_s, u"B"_s, u"a"_s}, {u"B"_s, u"a"_s, u"b"_s}},
    };
    for (const Case &c : cases)
    {
        QList<TDataMem> items;
        for (const QString &code : c.codes)
            items.append(goods(code));
        SortItems(items, c.sort);
        EXPECT_EQ(codesOf(items), c.expected) << static_cast<int>(c.sort);
    }
    // Descriptions compare with the ASCII letters folded; equal ones stay in order.
    QList<TDataMem> items = {goods(u"1"_s), goods(u"2"_s), goods(u"3"_s)};
    items[0].Sharh1 = u"beta"_s;
    items[1].Sharh1 = u"Alpha"_s;
    items[2].Sharh1 = u"alpha"_s;
    // "Alpha" and "alpha" are equal once folded and keep their order, 2 before 3; descending puts
    // "beta" first and still leaves 2 before 3.
    SortItems(items, BankSort::SharhAscending);
    EXPECT_EQ(codesOf(items), QStringList({u"2"_s, u"3"_s, u"1"_s}));
    SortItems(items, BankSort::SharhDescending);
    EXPECT_EQ(codesOf(items), QStringList({u"1"_s, u"2"_s, u"3"_s}));
}

TEST(WarehouseRules, ListsBySelectedWarehouseSheetAndSearch)
{
    QList<TDataMem> items = {goods(u"A-1"_s), goods(u"B-2"_s), goods(u"a-1x"_s), goods(u"C-3"_s)};
    // Index is the warehouse an item belongs to, so items 0 and 2 are in warehouse 2 and item 1 in
    // warehouse 1.
    items[0].Index = 2;
    items[1].Index = 1;
    items[2].Index = 2;
    items[3].PID = u"sheet-9"_s;
    // 0.5 is below one, so the chosen-tab listing below leaves B-2 out, while a-1x with 1 stays.
    items[1].Count = 0.5f;
    items[2].Count = 1;

    // Warehouse 2 lists the two items whose Index is 2, in list order.
    EXPECT_EQ(codesOf(items, ListedItems(items, {2, false, {}}, true)), QStringList({u"A-1"_s, u"a-1x"_s}));
    // The chosen tab lists counts of 1 or more only.
    EXPECT_EQ(codesOf(items, ListedItems(items, {0, false, {}}, false)), QStringList({u"a-1x"_s}));
    // With the filter's flag set, the sheet text is matched against PID ignoring letter case; only
    // C-3 has a PID.
    EXPECT_EQ(codesOf(items, ListedItems(items, {0, true, u"SHEET-9"_s}, true)), QStringList({u"C-3"_s}));

    BankSearch::Options search;
    search.text = u"a-1"_s;
    // Only the selected warehouse, or every warehouse.
    EXPECT_EQ(codesOf(items, SearchedItems(items, {1, false, {}}, false, false, search)), QStringList());
    // With every warehouse searched, "a-1" is found inside both A-1 and a-1x, whatever their
    // letter case.
    EXPECT_EQ(codesOf(items, SearchedItems(items, {1, false, {}}, true, false, search)),
              QStringList({u"A-1"_s, u"a-1x"_s}));
    // A scanned code matches only the whole code, letter case ignored.
    EXPECT_EQ(codesOf(items, SearchedItems(items, {0, false, {}}, true, true, search)), QStringList({u"A-1"_s}));
}

TEST(WarehouseRules, ItemEditsRefuseNumbersTheFieldsCannotHold)
{
    BankItemTexts texts;
    texts.code = u"K1"_s;
    texts.sharh1 = u"  پیچ  "_s;
    texts.fe = u"1,500.5"_s;
    texts.countEx = u"12.75"_s;
    texts.taxCode = u"2710-0000-1"_s;
    texts.tax = u"10"_s;
    texts.descriptions[8] = QString(70, u'ب'); // 140 bytes, 127 kept
    // The description is trimmed, "1,500.5" is read with its separator, the dashes of the tax code
    // are dropped, and the ninth description is cut to its byte limit.
    const Result<TDataMem> item = ItemFromTexts(texts, TDataMem());
    ASSERT_TRUE(item);
    EXPECT_EQ(item.value().Sharh1, u"پیچ"_s);
    EXPECT_EQ(item.value().Fe.toDouble(), 1500.5);
    EXPECT_EQ(item.value().TaxCode, 271000001u);
    // 63 two-byte letters make 126 bytes, the most that fits in 127 without splitting a letter.
    EXPECT_EQ(item.value().c9, QString(63, u'ب'));

    struct Case
    {
        QString countMin;
        QString tax;
        bool accepted;
    };
    // CountMin must lie in 0..32767 and Tax in 0..100; each refused case puts one of them just
    // outside its range.
    const Case cases[] = {
        {u"32767"_s, u"100"_s, true}, {u"32768"_s, u"0"_s, false}, {u"-1"_s, u"0"_s, false},
        {u"0"_s, u"101"_s, false},    {u"0"_s, u"-5"_s, false},
    };
    for (const Case &c : cases)
    {
        texts.countMin = c.countMin;
        texts.tax = c.tax;
        EXPECT_EQ(ItemFromTexts(texts, TDataMem()).ok(), c.accepted)
            << c.countMin.toStdString() << " " << c.tax.toStdString();
    }
}

// A price pasted into the item's edits as "1/2" was saved as 12 and a stock of "2x3" as 23, the
// keys that keep x and / out of the edits being no guard against a paste. The edits' numbers are
// read as the invoice reads them, or refused with a message naming the text.
TEST(WarehouseRules, ItemEditsReadNumbersAsTheInvoiceDoes)
{
    BankItemTexts texts;
    texts.code = u"K1"_s;
    texts.sharh1 = u"پیچ"_s;
    texts.fe = u"1/2"_s;
    texts.price0 = u"2e3"_s;
    texts.countEx = u"2x3"_s;
    texts.countMin = u"10/5"_s;
    texts.tax = u"۹"_s;
    // x multiplies, / divides, an exponent is allowed and Persian digits count: 1/2 is 0.5, 2e3 is
    // 2000, 2x3 is 6, 10/5 is 2, and the tax reads 9.
    const Result<TDataMem> item = ItemFromTexts(texts, TDataMem());
    ASSERT_TRUE(item) << item.error().message.toStdString();
    EXPECT_EQ(item.value().Fe.toDouble(), 0.5);
    EXPECT_EQ(item.value().Price0.toDouble(), 2000);
    EXPECT_EQ(item.value().CountEx, 6.0f);
    EXPECT_EQ(item.value().CountMin, 2);
    EXPECT_EQ(item.value().Tax, 9);

    // The table of typed numbers, as a sale price: the same figure, or the same refusal.
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        // Copies the valid texts above, so only the sale price differs in each reading.
        BankItemTexts priced = texts;
        priced.fe = typed;
        const Result<TDataMem> read = ItemFromTexts(priced, TDataMem());
        ASSERT_EQ(read.ok(), value.has_value()) << typed.toStdString();
        if (read)
            EXPECT_NEAR(read.value().Fe.toDouble(), *value, std::abs(*value) * 1e-9 + 1e-4) << typed.toStdString();
        else
            EXPECT_TRUE(read.error().message.contains(typed)) << read.error().message.toStdString();
    }

    // A pointer to member lets one loop put each bad text into five different fields in turn.
    for (QString BankItemTexts::*const field : {&BankItemTexts::fe, &BankItemTexts::price1, &BankItemTexts::countEx,
                                                &BankItemTexts::countMin, &BankItemTexts::tax})
    {
        // Each of these four texts is refused in every field, and the refusal quotes it; 1e400 is
        // too large for a double.
        for (const QString &typed : {u"(1+2)*2"_s, u"2\u00D73"_s, u"abc"_s, u"1e400"_s})
        {
            BankItemTexts wrong = texts;
            wrong.*field = typed;
            const Result<TDataMem> refused = ItemFromTexts(wrong, TDataMem());
            ASSERT_FALSE(refused) << typed.toStdString();
            EXPECT_TRUE(refused.error().message.contains(typed)) << refused.error().message.toStdString();
        }
    }
}

TEST(WarehouseRules, TheHundredAndEleventhWarehouseIsRefused)
{
    QStringList names;
    // MAX_WAREHOUSE_NAMES names fill the list exactly; the next add is refused and the list keeps
    // its size.
    for (int i = 0; i < MAX_WAREHOUSE_NAMES; ++i)
        ASSERT_TRUE(AddWarehouseName(names, DefaultWarehouseName(i)));
    const Result<void> refused = AddWarehouseName(names, u"one more"_s);
    ASSERT_FALSE(refused);
    // The message gives 110 as the limit and not 255.
    EXPECT_TRUE(refused.error().message.contains(u"110"_s));
    EXPECT_FALSE(refused.error().message.contains(u"255"_s));
    EXPECT_EQ(names.size(), MAX_WAREHOUSE_NAMES);
}

TEST(Warehouse, BuyingTakesCountsOffLimitedStockAndSaves)
{
    DurvanTest::TempHome home;
    // A fresh TempHome has no data file yet; loading still succeeds and gives the default
    // warehouse names.
    Warehouse warehouse(home.filePath(u"Data.qkdf"_s));
    ASSERT_TRUE(warehouse.LoadBankFile());
    EXPECT_EQ(warehouse.names(), DefaultWarehouseNames());
    warehouse.editItems() = {goods(u"1"_s, 5), goods(u"2"_s, 5, true)};
    // Orders 2 from the limited item with stock 5, and 3 from the unlimited one.
    warehouse.setOrderCount(0, 2);
    warehouse.setOrderCount(1, 3);
    QSignalSpy saved(&warehouse, &Warehouse::saved);
    // DoBuy takes orders off limited stock only, so 5 − 2 leaves 3 and the unlimited item keeps 5;
    // saved is emitted once for the whole purchase.
    ASSERT_TRUE(warehouse.DoBuy());
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(warehouse.items().at(0).CountEx, 3.0f);
    EXPECT_EQ(warehouse.items().at(1).CountEx, 5.0f);
    warehouse.ClearBankOrderCounts();
    EXPECT_EQ(warehouse.items().at(0).Count, 0.0f);

    Warehouse again(warehouse.path());
    // The reload reads the stock of 3 from the file, and item 1's order count as 0.
    ASSERT_TRUE(again.LoadBankFile());
    EXPECT_EQ(again.items().at(0).CountEx, 3.0f);
    EXPECT_EQ(again.items().at(1).Count, 0.0f);
}

TEST(Warehouse, AStockChangeTheFileDidNotTakeIsUndone)
{
    DurvanTest::TempHome home;
    // A file where the warehouse's folder should be: nothing can be written.
    QFile blocker(home.filePath(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made under a regular file, so every save to this path fails.
    Warehouse warehouse(home.filePath(u"blocked/Data.qkdf"_s));
    warehouse.editItems() = {goods(u"1"_s, 5), goods(u"2"_s, 7)};
    warehouse.setOrderCount(0, 2);
    warehouse.setOrderCount(1, 3);
    // Both calls fail, and the stock stays at 5 and 7 in memory.
    EXPECT_FALSE(warehouse.DoBuy());
    EXPECT_FALSE(warehouse.ReduceStock(1, 4));
    EXPECT_EQ(warehouse.items().at(0).CountEx, 5.0f);
    EXPECT_EQ(warehouse.items().at(1).CountEx, 7.0f);

    // Once the file can be written, the same changes hold.
    warehouse.setPath(home.filePath(u"Data.qkdf"_s));
    // The order counts survived the failed call: DoBuy takes 5 − 2 = 3 and 7 − 3 = 4, then
    // ReduceStock takes the remaining 4 to reach 0.
    EXPECT_TRUE(warehouse.DoBuy());
    EXPECT_TRUE(warehouse.ReduceStock(1, 4));
    EXPECT_EQ(warehouse.items().at(0).CountEx, 3.0f);
    EXPECT_EQ(warehouse.items().at(1).CountEx, 0.0f);
}

// An order of 1e10 from a stock of 1,000 was taken off it and written as -32,768, the most the
// file's 16-bit stock holds, with the window showing another figure. An order whose stock the
// file cannot keep is refused, naming the goods, and nothing moves, in memory or in the file;
// unlimited goods keep no stock and take any order.
TEST(Warehouse, AnOrderTheFileCannotKeepIsRefusedNotWrapped)
{
    struct Case
    {
        float stock;
        float count;
        bool unlimited;
        bool taken;
    };
    // Stock 0 less 32768 is −32768, the lowest value the file keeps, so it is taken; 32769 goes
    // below that. 1000 less −40000 would be 41000, above the top.
    const Case cases[] = {
        {1000, 1e10f, false, false}, {1000, 1e10f, true, true},    {0, 32768, false, true},
        {0, 32769, false, false},    {1000, -40000, false, false}, {1000, 2, false, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.stock) + " - " + std::to_string(c.count));
        DurvanTest::TempHome home;
        Warehouse warehouse(home.filePath(u"Data.qkdf"_s));
        // Item 0 always orders 1, so a refused purchase shows that nothing moves, not even the
        // item whose order fits.
        warehouse.editItems() = {goods(u"1"_s, 5), goods(u"2"_s, c.stock, c.unlimited)};
        ASSERT_TRUE(warehouse.SaveBankFile());
        warehouse.setOrderCount(0, 1);
        warehouse.setOrderCount(1, c.count);
        // PurchaseRefusal checks the order without changing anything; an empty text means DoBuy
        // will take it, and DoBuy's error begins with the same text.
        const QString refusal = PurchaseRefusal(warehouse.items());
        EXPECT_EQ(refusal.isEmpty(), c.taken) << refusal.toStdString();
        const Result<QStringList> bought = warehouse.DoBuy();
        ASSERT_EQ(bought.ok(), c.taken);
        // Expected stock after a taken order; unlimited goods keep theirs.
        const float left = c.unlimited ? c.stock : c.stock - c.count;
        if (!c.taken)
        {
            EXPECT_TRUE(bought.error().message.contains(u"کالا 2"_s)) << bought.error().message.toStdString();
            EXPECT_TRUE(bought.error().message.startsWith(refusal));
        }
        else
        {
            EXPECT_TRUE(bought.value().isEmpty()) << "nothing held at the file's ends";
        }
        // Reloads the file, so memory and disk are both checked after either outcome.
        Warehouse stored(warehouse.path());
        ASSERT_TRUE(stored.LoadBankFile());
        for (const Warehouse *kept : {&warehouse, &stored})
        {
            EXPECT_EQ(kept->items().at(0).CountEx, c.taken ? 4.0f : 5.0f);
            EXPECT_EQ(kept->items().at(1).CountEx, c.taken ? left : c.stock);
        }

        // The quick goods' road takes one item's count off its stock the same way.
        if (c.unlimited)
            continue;
        // ReduceStock starts from whatever stock DoBuy left; it succeeds only when the difference
        // fits, and otherwise leaves the stock as it was.
        const float before = warehouse.items().at(1).CountEx;
        const Result<QStringList> reduced = warehouse.ReduceStock(1, c.count);
        ASSERT_EQ(reduced.ok(), StockFits(static_cast<double>(before) - c.count));
        if (!reduced)
            EXPECT_EQ(warehouse.items().at(1).CountEx, before);
    }
}

TEST(StockReport, RowsAndSumsOfTheThreeReports)
{
    QList<TDataMem> items = {goods(u"A"_s, 4), goods(u"B"_s, 0, true), goods(u"C"_s, 20), goods(u"D"_s, 1)};
    items[0].CountMin = 10;
    items[0].Price0 = Currency::fromRaw(1000 * Currency::SCALE);
    items[0].Fe = Currency::fromRaw(1500 * Currency::SCALE);
    items[0].TaxCode = 2710000012345ull;
    items[1].CountMin = 10; // unlimited: never short
    items[2].CountMin = 5;
    items[2].Price0 = Currency::fromRaw(200 * Currency::SCALE);
    items[2].Fe = Currency::fromRaw(300 * Currency::SCALE);
    items[3].CountMin = 3;
    items[3].Index = 2;
    items[3].Price0 = Currency::fromRaw(50 * Currency::SCALE);

    StockReportOptions options;
    options.useTaxCodeForCode = false;
    options.type = TReportType::rtIsCountMin;
    // The shortage report lists A (4 below 10) and D (1 below 3); C with 20 of a minimum 5 is not
    // short.
    StockReport shortage = BuildStockReport(items, options);
    ASSERT_EQ(shortage.rows.size(), 2);
    EXPECT_EQ(shortage.rows.at(0).code, u"A"_s);
    EXPECT_EQ(shortage.rows.at(0).count.toDouble(), 4);
    EXPECT_EQ(StockReportItemCount(items, TReportType::rtIsCountMin, 0), 2);
    // The count for 1 is zero, while the count for 0 is 2.
    EXPECT_EQ(StockReportItemCount(items, TReportType::rtIsCountMin, 1), 0);

    options.type = TReportType::rtIsCountMinSupply;
    options.warehouse = 0;
    const StockReport supply = BuildStockReport(items, options);
    ASSERT_EQ(supply.rows.size(), 2);
    // A needs 10 − 4 = 6 at its purchase price 1000, which is 6000; D needs 3 − 1 = 2 at 50, which
    // is 100; the $fe total is 6100.
    EXPECT_EQ(StockReportValue(supply, 0, u"#count"_s), u"6"_s);
    EXPECT_EQ(StockReportValue(supply, 0, u"#fe"_s), u"6000"_s);
    EXPECT_EQ(StockReportValue(supply, 1, u"#fe"_s), u"100"_s);
    EXPECT_EQ(StockReportValue(supply, 0, u"$fe"_s), u"6100"_s);
    EXPECT_EQ(StockReportValue(supply, 0, u"#countcap"_s), supply.countCaption);
    // The supply report prices by purchase, so its price caption differs from the shortage
    // report's.
    EXPECT_NE(supply.feCaption, shortage.feCaption);

    options.type = TReportType::rtAll;
    options.useTaxCodeForCode = true;
    options.price2Field = 9;
    const StockReport all = BuildStockReport(items, options);
    ASSERT_EQ(all.rows.size(), 4);
    // With useTaxCodeForCode set, the tax code replaces the code, and an item without one shows 0.
    EXPECT_EQ(all.rows.at(0).code, u"2710000012345"_s);
    EXPECT_EQ(all.rows.at(2).code, u"0"_s);
    // Σ price × stock for both chosen prices.
    EXPECT_EQ(StockReportValue(all, 0, u"$Price0"_s), u"8050"_s);
    EXPECT_EQ(StockReportValue(all, 0, u"$fe"_s), u"12000"_s);
    // #INDEX on the fourth row reads 4, the row's place counted from one, not D's warehouse 2.
    EXPECT_EQ(StockReportValue(all, 3, u"#INDEX"_s), u"4"_s);
    EXPECT_EQ(StockReportValue(all, 0, u"@Tittle"_s), all.title);
    EXPECT_EQ(StockReportValue(all, 0, u"@showUnitCol"_s), u"true"_s);
    // A row past the end reads as an empty text instead of failing.
    EXPECT_EQ(StockReportValue(all, 9, u"#code"_s), QString());
    // A warehouse without goods has no "all" report rows.
    options.warehouse = 5;
    EXPECT_TRUE(BuildStockReport(items, options).rows.isEmpty());
}
