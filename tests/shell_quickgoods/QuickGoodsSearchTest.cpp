/*
 * Checks the quick-goods search against a fake warehouse, and where its drop-down list is placed.
 * SearchQuickGoods maps columns to item fields and returns the matching item indexes with their
 * cells. PlaceQuickGoods sizes and positions the list inside the window.
 */
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "shell/quickgoods/QuickGoodsSearch.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
FakeDataMem goods(const QString &name, const QString &code, const QString &price)
{
    FakeDataMem item;
    item.fields[1] = name;
    item.fields[0] = code;
    item.fields[5] = price;
    return item;
}
} // namespace

TEST(QuickGoods, MatchesFillTheColumnsTheirFieldsShow)
{
    FakeWarehouse warehouse;
    warehouse.items = {goods(u"Blue Pen"_s, u"P1"_s, u"5000"_s), goods(u"Ink"_s, u"I1"_s, u"900"_s),
                       goods(u"blue ink"_s, u"I2"_s, u"1200"_s)};
    // Columns: row number, description (field 1), count (field 10), fee (field 5), spare (none).
    const QList<qint8> map{-1, 1, 10, 5, -1};
    // "BLUE" finds "Blue Pen" and "blue ink", so matching ignores case and looks inside the text.
    // The hits keep warehouse order, indexes 0 and 2.
    const QList<QuickGoodsMatch> found = Durvan::SearchQuickGoods(warehouse, map, 5, 1, u"BLUE"_s);
    ASSERT_EQ(found.size(), 2);
    // The count cell is empty because the fake never sets field 10.
    EXPECT_EQ(found.at(0), (QuickGoodsMatch{0, {u"Blue Pen"_s, QString(), u"5000"_s, QString()}}));
    EXPECT_EQ(found.at(1).itemIndex, 2);
    EXPECT_TRUE(Durvan::SearchQuickGoods(warehouse, map, 5, 2, u"1"_s).isEmpty()) << "a count column";
    EXPECT_TRUE(Durvan::SearchQuickGoods(warehouse, map, 5, 4, u"blue"_s).isEmpty()) << "no field";
    EXPECT_TRUE(Durvan::SearchQuickGoods(warehouse, map, 5, 1, QString()).isEmpty());

    for (const QString &name : {u"fe"_s, u"FE"_s, u"Count"_s, u"takhfif"_s, u"MALIYAT"_s})
        EXPECT_FALSE(Durvan::OffersQuickGoods(name)) << name.toStdString();
    EXPECT_TRUE(Durvan::OffersQuickGoods(u"sharh"_s));
}

TEST(QuickGoods, TheDropDownStaysInsideTheWindow)
{
    EXPECT_TRUE(Durvan::QuickGoodsBelow(300, 800));
    EXPECT_FALSE(Durvan::QuickGoodsBelow(401, 800));
    // Three rows of 25 want 113 pixels.
    EXPECT_EQ(Durvan::PlaceQuickGoods(true, 300, 0, 25, 3, 800, 30).height, 113);
    const Durvan::QuickGoodsPlace cut = Durvan::PlaceQuickGoods(true, 650, 0, 25, 3, 800, 30);
    // Opening below at 650, the list gets only what is left: 800 − 650 − 30 − 90 = 30 pixels.
    EXPECT_EQ(cut.height, 800 - 650 - 30 - 90);
    const Durvan::QuickGoodsPlace above = Durvan::PlaceQuickGoods(false, 0, 500, 25, 3, 800, 30);
    EXPECT_EQ(above.top, 500 - 113);
    EXPECT_EQ(above.height, 113);
    const Durvan::QuickGoodsPlace tall = Durvan::PlaceQuickGoods(false, 0, 500, 25, 30, 800, 30);
    // Thirty rows opening above are capped at 430 pixels, with top 500 − 430 = 70, so the list
    // still ends at 500.
    EXPECT_EQ(tall.height, 430);
    EXPECT_EQ(tall.top, 70);
}
