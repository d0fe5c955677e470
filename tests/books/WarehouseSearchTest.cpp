/*
 * Checks that WarehouseSearch, which keeps each item's search texts between calls and narrows its
 * last result as the typed text grows, returns what SearchedItems returns when it reads the items
 * afresh. It has to be told of changes: itemChanged for one item, itemsChanged after a reorder or
 * a removal. These tests also expect it to notice an appended item or a replaced list without
 * being told. Scanned codes are never narrowed. A Warehouse notifies its own search of its edits.
 * Persian or Arabic-Indic digits match ASCII ones in both directions.
 */
#include <functional>

#include <gtest/gtest.h>

#include "books/Warehouse.h"
#include "books/WarehouseRules.h"
#include "books/WarehouseSearch.h"
#include "support/TempHome.h"

#include "BooksTestSupport.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
using BooksTest::goods;

QList<TDataMem> threeGoods()
{
    // Each item gets one number field of its own, so the searched texts can land in different
    // fields.
    QList<TDataMem> items = {goods(u"A-1"_s, 12), goods(u"B-2"_s, 7.5f), goods(u"C-3"_s)};
    items[0].Fe = Currency::fromRaw(125000);
    items[1].Price0 = Currency::fromRaw(990000);
    items[2].TaxCode = 2710000000001ull;
    return items;
}

// A change of the items and the item it tells the search of (-1: every item; -2: none, the
// list is another one).
struct Change
{
    const char *name;
    std::function<void(QList<TDataMem> &)> apply;
    int told;
};
} // namespace

// The search keeps its items' texts from one keystroke to the next; whatever happened to the
// items in between, once told, it finds what a search that reads them afresh finds.
TEST(WarehouseSearch, FindsWhatAFreshSearchFindsAfterEveryChange)
{
    // Each change starts from fresh items and a search that has already run once, so the search
    // holds texts from before the change.
    const Change changes[] = {
        {"nothing", [](QList<TDataMem> &) {}, -2},
        {"a sale price", [](QList<TDataMem> &items) { items[0].Fe = Currency::fromRaw(1250000); }, 0},
        {"a purchase price", [](QList<TDataMem> &items) { items[1].Price0 = Currency::fromRaw(-31250); }, 1},
        {"an order count", [](QList<TDataMem> &items) { items[2].Count = 12.5f; }, 2},
        {"a stock", [](QList<TDataMem> &items) { items[1].CountEx = 125; }, 1},
        {"a minimum stock", [](QList<TDataMem> &items) { items[0].CountMin = 125; }, 0},
        {"a tax", [](QList<TDataMem> &items) { items[2].Tax = 12; }, 2},
        {"a tax code", [](QList<TDataMem> &items) { items[2].TaxCode = 2710000000125ull; }, 2},
        {"unlimited", [](QList<TDataMem> &items) { items[1].Unlimited = true; }, 1},
        {"a description", [](QList<TDataMem> &items) { items[2].Sharh2 = u"Cable 125"_s; }, 2},
        {"a code changed in place", [](QList<TDataMem> &items) { items[0].Code.replace(0, 1, u"Z"_s); }, 0},
        {"a later description", [](QList<TDataMem> &items) { items[1].DescriptionSlot(9) = u"کالای a-12"_s; }, 1},
        {"the order", [](QList<TDataMem> &items) { SortItems(items, BankSort::CodeDescending); }, -1},
        {"an item removed", [](QList<TDataMem> &items) { items.removeFirst(); }, -1},
        {"an item added", [](QList<TDataMem> &items) { items.append(goods(u"D-4"_s, 3.125f)); }, -2},
        {"all items replaced", [](QList<TDataMem> &items) { items = {goods(u"a-125"_s)}; }, -2},
    };
    const QString texts[] = {u"12"_s, u"125"_s, u"-3"_s, u".5"_s,   u"2710"_s, u"0"_s,
                             u"a"_s,  u"a-1"_s, u"z"_s,  u"کالا"_s, u"بله"_s};
    for (const Change &change : changes)
    {
        SCOPED_TRACE(change.name);
        QList<TDataMem> items = threeGoods();
        WarehouseSearch search;
        BankSearch::Options options;
        options.text = u"12"_s;
        // This first run fills the kept texts from the unchanged items.
        search.run(items, {}, true, false, options);

        change.apply(items);
        // −1 calls itemsChanged after a reorder or removal, a position calls itemChanged, and −2
        // tells nothing because the list grew or was replaced.
        if (change.told == -1)
            search.itemsChanged();
        else if (change.told >= 0)
            search.itemChanged(change.told);
        // −1 searches every field; the other two limit the search to the sale price or to the
        // code.
        for (const int inItem : {-1, bankFieldNumber(BankField::Fe), bankFieldNumber(BankField::Code)})
        {
            for (const bool startWith : {false, true})
            {
                options.inItem = inItem;
                options.startWith = startWith;
                for (const QString &text : texts)
                {
                    SCOPED_TRACE(text.toStdString() + " in " + std::to_string(inItem)
                                 + (startWith ? " at the start" : ""));
                    options.text = text;
                    // Both searches see the same options, so any difference comes only from stale
                    // kept texts.
                    EXPECT_EQ(search.run(items, {}, true, false, options),
                              SearchedItems(items, {}, true, false, options));
                }
            }
        }
    }
}

// Typing narrows the last rows; an edit between two keys, or any other choice changed, makes
// the next key look at every item again.
TEST(WarehouseSearch, NarrowingAgreesWithAFreshSearchKeyByKey)
{
    QList<TDataMem> items;
    for (int i = 0; i < 60; ++i)
    {
        // Every fourth code starts with P-, descriptions alternate in three, prices are i × 10000
        // raw and warehouses alternate 1 and 2, so each step's text and filter pick a different
        // subset.
        TDataMem item = goods((i % 4 == 0 ? u"P-"_s : u"K-"_s) + QString::number(i), static_cast<float>(i));
        item.Sharh2 = i % 3 == 0 ? u"پیچ"_s : u"Bolt"_s;
        item.Fe = Currency::fromRaw(qint64(i) * 10000);
        item.Index = static_cast<quint8>(i % 2 + 1);
        items.append(item);
    }
    WarehouseSearch search;
    BankListFilter filter;
    bool allWarehouses = true;
    BankSearch::Options options;

    struct Step
    {
        const char *name;
        QString text;
        std::function<void()> before;
    };
    // The steps run in order on one search, so each one narrows from, or restarts after, the
    // previous step's result.
    const Step steps[] = {
        {"first key", u"K"_s, {}},
        {"second key", u"K-"_s, {}},
        {"third key", u"k-1"_s, {}},
        // An item that did not hold "k-1" now holds a longer text: the next key must find it.
        {"a description edited", u"k-12"_s,
         [&] {
             items[4].Sharh2 = u"جدید k-12"_s;
             search.itemChanged(4);
         }},
        {"an item edited away", u"k-12"_s,
         [&] {
             items[4].Sharh2 = u"Bolt"_s;
             search.itemChanged(4);
         }},
        {"back one key", u"k-1"_s, {}},
        {"starts with", u"k-12"_s, [&] { options.startWith = true; }},
        {"starts with, next key", u"k-12 "_s, {}},
        {"contains again", u"k-1"_s, [&] { options.startWith = false; }},
        {"one warehouse", u"k-13"_s,
         [&] {
             filter.warehouse = 2;
             allWarehouses = false;
         }},
        {"every warehouse again", u"k-13"_s, [&] { allWarehouses = true; }},
        {"a moved item", u"k-13 "_s,
         [&] {
             items[13].Index = 1;
             search.itemChanged(13);
             allWarehouses = false;
         }},
        {"a number", u"1"_s, {}},
        {"a price edited", u"13"_s,
         [&] {
             items[40].Fe = Currency::fromRaw(130000);
             search.itemChanged(40);
         }},
        {"an order count", u"132"_s,
         [&] {
             items[41].Count = 132;
             search.itemChanged(41);
         }},
        {"the last field", u"1325"_s, [&] { options.lastItem = 14; }},
        {"a price condition", u"پ"_s,
         [&] {
             options.advSearch = true;
             options.price = u"20"_s;
             options.priceLogic = TAdvSearchLogic::alMore;
         }},
        {"the condition's price", u"پی"_s, [&] { options.price = u"30"_s; }},
        {"a surrogate pair", u"😀"_s,
         [&] {
             // The emoji is one character but two UTF-16 code units, and the next step adds "x"
             // after it.
             items[7].Note = u"😀X"_s;
             search.itemChanged(7);
             options.advSearch = false;
         }},
        {"after a surrogate pair", u"😀x"_s, {}},
        {"an item added", u"😀x"_s, [&] { items.append(goods(u"😀xy"_s)); }},
        {"an item removed", u"k"_s,
         [&] {
             items.removeAt(5);
             search.itemsChanged();
         }},
    };
    for (const Step &step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.before)
            step.before();
        options.text = step.text;
        const QList<int> found = search.run(items, filter, allWarehouses, false, options);
        // Each step's result must equal a fresh search with the same filter, warehouse choice and
        // options.
        EXPECT_EQ(found, SearchedItems(items, filter, allWarehouses, false, options));
    }
}

// A scanned code is the whole code: the next scan, longer or not, is looked for among all goods.
TEST(WarehouseSearch, ScannedCodesAreNotNarrowed)
{
    const QList<TDataMem> items = {goods(u"12"_s), goods(u"123"_s)};
    WarehouseSearch search;
    BankSearch::Options options;
    options.text = u"12"_s;
    // As a scan, "12" matches only the whole code 12; "123" is then looked up among all goods and
    // finds item 1 instead of narrowing from {0}.
    EXPECT_EQ(search.run(items, {}, true, true, options), QList<int>({0}));
    options.text = u"123"_s;
    EXPECT_EQ(search.run(items, {}, true, true, options), QList<int>({1}));
    options.text = u"1234"_s;
    // A typed "1234" is contained in no code, so nothing is found.
    EXPECT_EQ(search.run(items, {}, true, false, options), QList<int>());
}

// The warehouse tells its search of its own changes: order counts, an edited item, a purchase,
// the list changed through editItems, the items gone.
TEST(WarehouseSearch, FollowsTheWarehousesChanges)
{
    DurvanTest::TempHome home;
    Warehouse warehouse(home.filePath(u"Data.qkdf"_s));
    warehouse.editItems() = threeGoods();
    BankSearch::Options options;
    // Runs the warehouse's own search on its current items, so each check sees only what the
    // warehouse has told it.
    const auto run = [&](const QString &text) {
        options.text = text;
        return warehouse.search().run(warehouse.items(), {}, true, false, options);
    };
    EXPECT_EQ(run(u"8"_s), QList<int>());
    warehouse.setOrderCount(1, 8);
    // Setting an order count tells the search, so the count 8 is found on item 1.
    EXPECT_EQ(run(u"8"_s), QList<int>({1}));
    warehouse.setOrderCount(2, 48);
    EXPECT_EQ(run(u"48"_s), QList<int>({2}));
    warehouse.ClearBankOrderCounts();
    EXPECT_EQ(run(u"48"_s), QList<int>());
    TDataMem edited = warehouse.items().at(0);
    edited.Sharh2 = u"Cable 488"_s;
    warehouse.setItem(0, edited);
    EXPECT_EQ(run(u"488"_s), QList<int>({0}));
    warehouse.setOrderCount(1, 4);
    ASSERT_TRUE(warehouse.DoBuy());
    // DoBuy took 4 from the stock of 7.5, leaving 3.5, which the search now finds on item 1.
    EXPECT_EQ(run(u"3.5"_s), QList<int>({1}));
    warehouse.editItems()[2].Note = u"Cable 3.55"_s;
    // An edit made through editItems is noticed without any call to the search.
    EXPECT_EQ(run(u"3.5"_s), QList<int>({1, 2}));
    warehouse.ClearItems();
    // After ClearItems the list is empty, and so is the result.
    EXPECT_EQ(run(u"3.5"_s), QList<int>());
}

// Codes and descriptions typed with Persian (or Arabic-Indic) digits find goods stored with ASCII
// ones and the other way round: in a fresh search, through the kept texts, in one field, at the
// start, and as a scanned code.
TEST(WarehouseSearch, DigitsOfEitherFormFindTheSameGoods)
{
    // Item 0's code uses ASCII digits, item 1's code Persian digits, and item 2's description
    // holds Persian digits.
    QList<TDataMem> items = {goods(u"0912"_s), goods(u"\u06f0\u06f7\u06f7"_s), goods(u"K-5"_s)};
    items[2].Sharh1 = u"دفتر \u06f1\u06f0\u06f0 برگ"_s;
    struct Case
    {
        QString text;
        int inItem;
        bool startWith;
        bool barcode;
        QList<int> found;
    };
    const int code = bankFieldNumber(BankField::Code);
    const Case cases[] = {
        {u"\u06f0\u06f9\u06f1"_s, -1, false, false, {0}},
        {u"\u0660\u0669\u0661\u0662"_s, code, true, false, {0}},
        {u"077"_s, -1, false, false, {1}},
        {u"\u06f7\u06f7"_s, code, false, false, {1}},
        {u"100"_s, -1, false, false, {2}},
        {u"\u06f1\u06f0\u06f0 \u0628"_s, -1, false, false, {2}},
        {u"\u06f0\u06f9\u06f1\u06f2"_s, -1, false, true, {0}},
        {u"077"_s, -1, false, true, {1}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        BankSearch::Options options;
        options.text = c.text;
        options.inItem = c.inItem;
        options.startWith = c.startWith;
        EXPECT_EQ(SearchedItems(items, {}, true, c.barcode, options), c.found);
        WarehouseSearch kept;
        // A separate search prepared beforehand must give the same result through its kept texts
        // as the fresh search above.
        kept.prepare(items);
        EXPECT_EQ(kept.run(items, {}, true, c.barcode, options), c.found);
    }
}
