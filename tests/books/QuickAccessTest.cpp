/*
 * Tests QuickAccessList, an ordered list of quick-access entries that ties each entry to warehouse
 * goods by code and stores each entry as one JSON line. Each test builds goods with the goods
 * helper, loads saved lines through LoadQSBankMem against a warehouse list, and reads the result
 * back through entries() using codesOf. Loading and AddOrdered both compare against the warehouse
 * copy and the codes already listed. The editing calls are checked on a list that has already been
 * loaded.
 */
#include <gtest/gtest.h>

#include "books/QuickAccess.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Builds a minimal warehouse item whose name is derived from its code. Count defaults to zero, and
// a zero count keeps an item out of AddOrdered.
TDataMem goods(const QString &code, float count = 0)
{
    TDataMem item;
    item.Code = code;
    item.Sharh1 = u"کالا "_s + code;
    item.Count = count;
    return item;
}

// Reduces the list to its codes in display order, so one comparison checks both membership and
// order.
QStringList codesOf(const QuickAccessList &list)
{
    QStringList codes;
    for (const TQSBankMemItem &entry : list.entries())
        codes.append(entry.Data.Code);
    return codes;
}
} // namespace

TEST(QuickAccess, AnEntryIsStoredAsOneCompactJsonLine)
{
    // The expected text fixes the key order and shows no spaces between tokens. It also shows that
    // NewEntryActionCaptions() joins the button captions with CR LF.
    const TQSBankItem entry{u"count"_s, NewEntryActionCaptions(), 9, u"12"_s};
    EXPECT_EQ(entry.toJson().toUtf8(),
              QByteArray(R"({"ActionField":"count","ActionCaptions":"2\r\n5\r\n10","PriceIndex":9,"Code":"12"})"));
    // Quotes, backslashes and Persian letters in a code survive the round trip.
    const TQSBankItem odd{u"count"_s, u"1"_s, 7, u"ک\"\\/\t"_s};
    // The quote, backslash and tab come out as JSON escapes, while the slash and the Persian
    // letter stay as they are.
    EXPECT_EQ(odd.toJson(),
              u"{\"ActionField\":\"count\",\"ActionCaptions\":\"1\",\"PriceIndex\":7,\"Code\":\"ک\\\"\\\\/\\t\"}"_s);
    EXPECT_EQ(TQSBankItem::fromJson(odd.toJson()), odd);
    // Keys in another order read the same.
    EXPECT_EQ(
        TQSBankItem::fromJson(
            u"{\"Code\":\"12\",\"PriceIndex\":9,\"ActionCaptions\":\"2\\r\\n5\\r\\n10\",\"ActionField\":\"count\"}"_s),
        entry);
}

TEST(QuickAccess, LoadingDropsBadLinesAndGoneGoodsAndAddingSkipsDuplicates)
{
    // A1 appears twice in the warehouse, yet the loaded list must hold it only once.
    const QList<TDataMem> warehouse = {goods(u"A1"_s), goods(u"B2"_s), goods(u"A1"_s)};
    QuickAccessList list;
    list.LoadQSBankMem({TQSBankItem{u"count"_s, u"2"_s, 7, u"B2"_s}.toJson(), u"not json"_s, u"[1,2]"_s,
                        TQSBankItem{u"count"_s, u"2"_s, 9, u"a1"_s}.toJson(), // letter case counts
                        TQSBankItem{u"count"_s, u"2"_s, 9, u"gone"_s}.toJson(),
                        TQSBankItem{u"count"_s, u"2"_s, 9, u"A1"_s}.toJson()},
                       warehouse);
    // Of the six lines, "not json" and the array fail to parse, and "a1" matches nothing. "gone"
    // is not in the warehouse, and the second A1 repeats a listed code. That leaves B2 and A1, in
    // file order.
    EXPECT_EQ(codesOf(list), QStringList({u"B2"_s, u"A1"_s}));
    EXPECT_EQ(list.entries().at(0).PriceIndex, 7);
    // Saving writes one line for each kept entry, so the dropped lines are not written back.
    EXPECT_EQ(list.SaveQSBankList().size(), 2);

    // Ordered goods not yet listed come in once, with the new entry's buttons and price field.
    const QList<TDataMem> ordered = {goods(u"A1"_s, 2), goods(u"C3"_s, 1), goods(u"D4"_s, 0), goods(u"C3"_s, 5)};
    // A1 is already listed and D4 has a zero count. C3 appears twice but is added once, so the
    // call returns 1.
    EXPECT_EQ(list.AddOrdered(ordered, 8), 1);
    EXPECT_EQ(codesOf(list), QStringList({u"B2"_s, u"A1"_s, u"C3"_s}));
    EXPECT_EQ(list.entries().last().ActionValues(), QStringList({u"2"_s, u"5"_s, u"10"_s}));
    EXPECT_EQ(list.entries().last().PriceIndex, 8);
    // The stored copy's Count is zero, although both ordered C3 items carried a count.
    EXPECT_EQ(list.entries().last().Data.Count, 0.0f);
    // A second call adds nothing, because every code that qualifies is now listed.
    EXPECT_EQ(list.AddOrdered(ordered, 8), 0);
}

TEST(QuickAccess, MovingDeletingAndChangingAButtonValue)
{
    const QList<TDataMem> warehouse = {goods(u"1"_s), goods(u"2"_s), goods(u"3"_s), goods(u"4"_s)};
    QStringList lines;
    for (const TDataMem &item : warehouse)
        lines.append(TQSBankItem{u"count"_s, NewEntryActionCaptions(), 9, item.Code}.toJson());
    QuickAccessList list;
    list.LoadQSBankMem(lines, warehouse);
    // The first entry cannot move up and the last cannot move down. Both calls return false and
    // leave the order unchanged.
    EXPECT_FALSE(list.MoveUp(0));
    EXPECT_FALSE(list.MoveDown(3));
    EXPECT_EQ(codesOf(list), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // Moving entry 0 down and then entry 1 up restores the original order, so Remove(1) below
    // deletes code 2.
    EXPECT_TRUE(list.MoveDown(0));
    EXPECT_TRUE(list.MoveUp(1));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(codesOf(list), QStringList({u"1"_s, u"3"_s, u"4"_s}));
    // Replaces the second of the entry's three button values. Button index 3 is out of range, so
    // that call returns false.
    EXPECT_TRUE(list.SetActionValue(0, 1, u"12"_s));
    EXPECT_EQ(list.entries().at(0).ActionValues(), QStringList({u"2"_s, u"12"_s, u"10"_s}));
    EXPECT_FALSE(list.SetActionValue(0, 3, u"1"_s));

    // New copies of changed goods; goods deleted meanwhile drop out.
    QList<TDataMem> changed = {goods(u"1"_s), goods(u"4"_s)};
    changed[0].Sharh1 = u"نام تازه"_s;
    // Each entry takes the new copy that has its code, and code 3 is dropped because it is absent.
    // The button value set above survives the refresh.
    list.RefreshCopies(changed);
    EXPECT_EQ(codesOf(list), QStringList({u"1"_s, u"4"_s}));
    EXPECT_EQ(list.entries().at(0).Data.Sharh1, u"نام تازه"_s);
    EXPECT_EQ(list.entries().at(0).ActionValues().at(1), u"12"_s);
}
