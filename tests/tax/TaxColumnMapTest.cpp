#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/CurrencyFunctions.h"
#include "support/TypedNumbers.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/TaxAutoCalc.h"
#include "tax/TaxColumnMap.h"
#include "tax/TaxGoodsIds.h"
#include "tax/TaxMapTransfer.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
int field(const QString &name)
{
    const QList<TaxMapField> &fields = TaxMapFields();
    for (int j = 0; j < fields.size(); ++j)
        if (fields.at(j).name == name)
            return j;
    ADD_FAILURE() << "no field " << name.toStdString();
    return -1;
}

TaxColumnMap mapOf(const QList<TLCMapSourceInfo> &sources)
{
    TaxColumnMap map;
    map.sources() = sources;
    map.clearSelections();
    return map;
}

// The guess for a table's columns (all but the row number) by their captions and names.
TaxColumnMap guessedMap(const TaxSourceTable &table, const QStringList &captions)
{
    TaxColumnMap map;
    for (int c = 1; c < table.columnNames.size(); ++c)
        map.sources().append({captions.at(c), table.columnNames.at(c), c});
    map.clearSelections();
    map.resolveByMap();
    return map;
}

struct ResolveCase
{
    const char *what;
    QList<TLCMapSourceInfo> sources;         // caption, name
    QList<std::pair<QString, int>> expected; // field -> index; every other field stays unmapped
};

TEST(TaxColumnMap, ResolveByMapFollowsItsPasses)
{
    const QString sharhCaption = u"شرح"_s;
    const QString taxCaption = u"مالیات و عوارض"_s;
    const QList<ResolveCase> cases{
        {"names of a common sheet",
         {{u"a"_s, u"sharh"_s}, {u"b"_s, u"count"_s}, {u"c"_s, u"fe"_s}, {u"d"_s, u"pe"_s}},
         {{u"sstt"_s, 1}, {u"am"_s, 2}, {u"fee"_s, 3}, {u"tsstam"_s, 4}}},
        {"ASCII case is ignored", {{u"x"_s, u"SHARH"_s}}, {{u"sstt"_s, 1}}},
        {"Persian caption letter for letter", {{sharhCaption, u"c1"_s}}, {{u"sstt"_s, 1}}},
        {"a Persian caption with an Arabic yeh is no match", {{u"شرح كالا"_s, u"c1"_s}}, {}},
        {"own name before another field's alternative caption", {{sharhCaption, u"am"_s}}, {{u"am"_s, 1}}},
        {"the maliyat pair: vra takes both and ends on the later",
         {{u"x"_s, u"maliyat"_s}, {taxCaption, u"y"_s}},
         {{u"vra"_s, 2}}},
        {"an earlier alternative before a later one", {{u"x"_s, u"p1"_s}}, {{u"prdis"_s, 1}}},
        {"each field its first alternative", {{u"x"_s, u"p1"_s}, {u"y"_s, u"p2"_s}}, {{u"prdis"_s, 1}, {u"adis"_s, 2}}},
        {"two matching columns in one pass: the last",
         {{u"x"_s, u"count"_s}, {u"y"_s, u"qty"_s}, {u"z"_s, u"count"_s}},
         {{u"am"_s, 3}}},
        {"nothing matches", {{u"x"_s, u"foo"_s}, {u"y"_s, u"bar"_s}}, {}},
        {"no sources", {}, {}},
    };
    for (const ResolveCase &c : cases)
    {
        SCOPED_TRACE(c.what);
        TaxColumnMap map = mapOf(c.sources);
        map.resolveByMap();
        for (int j = 0; j < TaxColumnMap::FieldCount; ++j)
        {
            int expected = -1;
            for (const auto &[name, index] : c.expected)
                if (field(name) == j)
                    expected = index;
            EXPECT_EQ(map.itemIndex(j), expected) << TaxMapFields().at(j).name.toStdString();
        }
        EXPECT_EQ(map.resolvedCount(), c.expected.size());
    }
}

TEST(TaxColumnMap, ResolveByMapKeepsMappedFieldsAndTheirColumns)
{
    TaxColumnMap map = mapOf({{u"a"_s, u"sharh"_s}, {u"b"_s, u"count"_s}});
    map.setItemIndex(field(u"tsstam"_s), 1);
    map.resolveByMap();
    EXPECT_EQ(map.itemIndex(field(u"tsstam"_s)), 1);
    // The column a field already holds is still free for the guess: only the guess takes columns.
    EXPECT_EQ(map.itemIndex(field(u"sstt"_s)), 1);
    EXPECT_EQ(map.itemIndex(field(u"am"_s)), 2);
}

TEST(TaxColumnMap, MapTextReadAndWrite)
{
    struct Case
    {
        const char *what;
        QString text;
        QList<int> head; // the first fields' indexes; the rest are unmapped (-1)
        int resolved;
    };
    const QList<Case> cases{
        {"three fields", u"2,3,4"_s, {2, 3, 4}, 3},
        {"a non-number unmaps its field", u"1,x,3"_s, {1, -1, 3}, 2},
        {"blank entries", u"0,0,1"_s, {0, 0, 1}, 1},
        {"an index past the sources", u"5,4"_s, {-1, 4}, 1},
        {"a negative index", u"-3,2"_s, {-1, 2}, 1},
        {"empty text", QString(), {}, 0},
        {"thirty zeros", QStringList(30, u"0"_s).join(u','), QList<int>(30, 0), 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        TaxColumnMap map = mapOf({{u"a"_s, u"a"_s}, {u"b"_s, u"b"_s}, {u"c"_s, u"c"_s}, {u"d"_s, u"d"_s}});
        map.setMapText(c.text);
        for (int j = 0; j < TaxColumnMap::FieldCount; ++j)
            EXPECT_EQ(map.itemIndex(j), c.head.value(j, -1)) << j;
        EXPECT_EQ(map.resolvedCount(), c.resolved);
    }

    TaxColumnMap map = mapOf({{u"a"_s, u"a"_s}, {u"b"_s, u"b"_s}, {u"c"_s, u"c"_s}, {u"d"_s, u"d"_s}});
    QStringList full(30, u"0"_s);
    full[0] = u"2"_s;
    full[1] = u"3"_s;
    full[2] = u"4"_s;
    full[29] = u"1"_s;
    map.setMapText(full.join(u','));
    EXPECT_EQ(map.mapText(), full.join(u','));
    EXPECT_TRUE(map.mapText().startsWith(u"2,3,4,0,0"_s));
}

TEST(TaxColumnMap, StaleIndexesAfterTheSheetChanged)
{
    TaxColumnMap map = mapOf({{u"a"_s, u"sharh"_s}, {u"b"_s, u"count"_s}, {u"c"_s, u"fe"_s}});
    map.setMapText(u"0,3,2"_s);
    // The sheet lost its last visible column: the stored 3 no longer fits, 2 still does.
    map.sources().removeLast();
    map.clearSelections();
    map.setMapText(u"0,3,2"_s);
    EXPECT_EQ(map.itemIndex(1), -1);
    EXPECT_EQ(map.itemIndex(2), 2);
    ASSERT_NE(map.sourceOf(2), nullptr);
    EXPECT_EQ(map.sourceOf(2)->Name, u"count"_s);
    EXPECT_EQ(map.sourceOf(1), nullptr);
}

TEST(TaxColumnMap, ResetGuessesFromBlank)
{
    TaxColumnMap map = mapOf({{u"a"_s, u"sharh"_s}, {u"b"_s, u"zzz"_s}});
    map.setMapText(u"0,2"_s);
    map.reset();
    EXPECT_EQ(map.itemIndex(field(u"sstt"_s)), 1);
    EXPECT_EQ(map.itemIndex(field(u"sstid"_s)), 0);
    EXPECT_EQ(map.resolvedCount(), 1);
    EXPECT_EQ(map.sourceItems(), (QStringList{QString(), u"a"_s, u"b"_s}));
}

TEST(TaxMapTransfer, TaxRateCells)
{
    // A cell above 40 holds an amount, not a rate: it takes the invoice's own rate, the common
    // percent P when there is one, else the rate the row's own amounts show; never a fixed 9.
    struct Case
    {
        QString cell;
        int percent;
        QString rowRate;
        QString expected;
        bool replaced;
    };
    const QList<Case> cases{
        {u"9%"_s, 0, u"10"_s, u"9"_s, false},      {u"45"_s, 0, u"10"_s, u"10"_s, true},
        {u"45"_s, 0, QString(), QString(), true},  {u"45%"_s, 0, QString(), u"45"_s, false},
        {u"12"_s, 0, QString(), u"12"_s, false},   {u" 7 "_s, 0, QString(), u"7"_s, false},
        {u"40"_s, 0, QString(), u"40"_s, false},   {QString(), 9, QString(), u"9"_s, false},
        {u"0"_s, 9, QString(), u"9"_s, false},     {u"9%"_s, 9, QString(), u"18"_s, false},
        {u"45"_s, 10, u"9"_s, u"10"_s, true},      {u"3,688,850"_s, 10, QString(), u"10"_s, true},
        {u"abc"_s, 0, QString(), u"abc"_s, false}, {u"9.5%"_s, 0, QString(), u"9.5"_s, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.cell.toStdString() + " P=" + std::to_string(c.percent));
        bool replaced = false;
        EXPECT_EQ(TaxRateCellText(c.cell, c.percent, c.rowRate, replaced), c.expected);
        EXPECT_EQ(replaced, c.replaced);
    }
    for (const auto &[text, percent] : QList<std::pair<QString, int>>{
             {u"9"_s, 9}, {u" 9 "_s, 9}, {QString(), 0}, {u"0"_s, 0}, {u"-3"_s, 0}, {u"abc"_s, 0}, {u"9%"_s, 0}})
        EXPECT_EQ(CommonTaxPercent(text), percent) << text.toStdString();
}

TEST(TaxMapTransfer, CellsComeFromTheChosenColumn)
{
    TaxSourceTable table;
    table.columnNames = {u"row"_s, u"sharh"_s, u"sharh"_s, u"tax"_s};
    table.rows = {{u"1"_s, u"left a"_s, u"right a"_s, u"9%"_s},
                  {u"2"_s, u"left b"_s, u"right b"_s, u"45"_s},
                  {u"3"_s, u"left c"_s, u"right c"_s, QString()}};
    TaxColumnMap map;
    map.sources() = {{u"A"_s, u"sharh"_s, 1}, {u"B"_s, u"SHARH"_s, 2}, {u"T"_s, u"tax"_s, -1}};
    map.clearSelections();
    map.setItemIndex(field(u"sstt"_s), 2);
    map.setItemIndex(field(u"sstid"_s), 2); // two fields on one column both read it
    map.setItemIndex(field(u"am"_s), 1);
    map.setItemIndex(field(u"vra"_s), 3);

    const TaxTransfer transfer = TransferInvoiceRows(map, table, 0);
    ASSERT_EQ(transfer.bodyRows.size(), 3);
    EXPECT_EQ(transfer.bodyRows.at(0).value(field(u"sstt"_s)), u"right a"_s);
    EXPECT_EQ(transfer.bodyRows.at(0).value(field(u"sstid"_s)), u"right a"_s);
    EXPECT_EQ(transfer.bodyRows.at(1).value(field(u"am"_s)), u"left b"_s);
    EXPECT_EQ(transfer.bodyRows.at(0).value(field(u"vra"_s)), u"9"_s);
    // No amounts beside the 45: no rate can be read from the row, and the notice says which row
    // needs one.
    EXPECT_EQ(transfer.bodyRows.at(1).value(field(u"vra"_s)), QString());
    EXPECT_EQ(transfer.bodyRows.at(2).value(field(u"vra"_s)), QString());
    EXPECT_EQ(transfer.bodyRows.at(2).value(field(u"fee"_s)), QString());
    ASSERT_EQ(transfer.ratesTaken.size(), 1);
    EXPECT_EQ(transfer.ratesTaken.first().row, 2);
    EXPECT_TRUE(TaxRateNotice(transfer).contains(u"سطر 2"_s));

    // A column kept by name only is looked up by name, ignoring case; a lost name reads nothing.
    map.sources()[1].Column = -1;
    map.sources()[0] = {u"A"_s, u"gone"_s, -1};
    const TaxTransfer byName = TransferInvoiceRows(map, table, 0);
    EXPECT_EQ(byName.bodyRows.at(0).value(field(u"sstt"_s)), u"left a"_s);
    EXPECT_EQ(byName.bodyRows.at(0).value(field(u"am"_s)), QString());
}

// A count typed as a calculation went to the editor as its typing, which the editor read loosely:
// "2x1500" as 21500, "2*3x4/2" as 2342, so the amount before discount was 150,500 for 2x1500 at
// 7. Every amount field takes the number the grid computed; codes and words stay as they are.
TEST(TaxMapTransfer, AmountFieldsTakeTheNumberTheGridComputed)
{
    TaxSourceTable table;
    table.columnNames = {u"radif"_s, u"taxcode"_s, u"sharh"_s, u"count"_s, u"fe"_s};
    for (const TypedNumbers::Form &form : TypedNumbers::Forms())
    {
        table.rows.append({u"1"_s, u"1234567890123"_s, u"پیچ"_s, form.typed, u"7"_s});
        table.numbers.append({std::nullopt, 1234567890123.0, std::nullopt, form.value, 7.0});
    }
    TaxColumnMap map;
    for (int c = 1; c < table.columnNames.size(); ++c)
        map.sources().append({table.columnNames.at(c), table.columnNames.at(c), c});
    map.clearSelections();
    map.resolveByMap();

    TaxCalcInput editor;
    editor.inty = 1;
    editor.inp = 1;
    editor.body = TransferInvoiceRows(map, table, 0).bodyRows;
    ASSERT_EQ(editor.body.size(), TypedNumbers::Forms().size());
    const TaxCalcResult calculated = CalculateTaxInvoice(editor);
    for (qsizetype r = 0; r < editor.body.size(); ++r)
    {
        const TypedNumbers::Form &form = TypedNumbers::Forms().at(r);
        SCOPED_TRACE(form.typed.toStdString());
        const QStringList &line = editor.body.at(r);
        EXPECT_EQ(Durvan::StrToFloatLoose(line.at(TaxBodyField::am), -1), form.value)
            << line.at(TaxBodyField::am).toStdString();
        EXPECT_EQ(line.at(TaxBodyField::sstid), u"1234567890123"_s);
        EXPECT_EQ(line.at(TaxBodyField::sstt), u"پیچ"_s);
        EXPECT_EQ(Durvan::StrToFloatLoose(calculated.body.at(r).at(TaxBodyField::prdis), -1), form.value * 7);
    }
    // The number keeps every decimal it has, and a table given without numbers keeps its texts.
    table.rows = {{u"1"_s, QString(), u"پیچ"_s, u"2.125"_s, u"1,234.5"_s}};
    table.numbers = {{std::nullopt, std::nullopt, std::nullopt, 2.125, 1234.5}};
    QStringList line = TransferInvoiceRows(map, table, 0).bodyRows.first();
    EXPECT_EQ(line.at(TaxBodyField::am), u"2.125"_s);
    EXPECT_EQ(line.at(TaxBodyField::fee), u"1,234.5"_s);
    table.rows = {{u"1"_s, QString(), u"پیچ"_s, u"2x3"_s, u"abc"_s}};
    table.numbers.clear();
    line = TransferInvoiceRows(map, table, 0).bodyRows.first();
    EXPECT_EQ(line.at(TaxBodyField::am), u"2x3"_s);
    EXPECT_EQ(line.at(TaxBodyField::fee), u"abc"_s);
}

// The shipped sheet keeps the tax amount in a column of its own, captioned as the amount: the
// guess maps it as the amount, and every row takes the rate the sheet printed it with (or the
// sheet's common percent) without a notice. Left without a rate, the editor took 0 and sent no
// tax at all.
TEST(TaxMapTransfer, ATaxAmountColumnIsTheAmountAndTheRowsTakeTheSheetsRate)
{
    TaxSourceTable table;
    table.columnNames = {u"radif"_s, u"sharh"_s,   u"count"_s,   u"vahed"_s, u"fee"_s,
                         u"price"_s, u"takhfif"_s, u"maliyat"_s, u"total"_s};
    table.rows = {{u"1"_s, u"پیچ"_s, u"3"_s, u"عدد"_s, u"1,000"_s, u"3,000"_s, u"0"_s, u"300"_s, u"3,300"_s},
                  {u"2"_s, u"مهره"_s, u"2"_s, u"عدد"_s, u"100"_s, u"200"_s, u"0"_s, u"20"_s, u"220"_s},
                  {u"3"_s, u"هدیه"_s, u"1"_s, u"عدد"_s, u"0"_s, u"0"_s, u"0"_s, u"50"_s, u"50"_s}};
    const QStringList captions{
        u"ردیف"_s,      u"شرح کالا یا خدمات"_s, u"تعداد"_s, u"واحد"_s,
        u"قیمت واحد"_s, u"مبلغ کل"_s,           u"تخفیف"_s, TaxMapFields().at(field(u"vam"_s)).caption,
        u"جمع کل"_s};
    const TaxColumnMap map = guessedMap(table, captions);
    ASSERT_NE(map.sourceOf(field(u"vam"_s)), nullptr);
    EXPECT_EQ(map.sourceOf(field(u"vam"_s))->Name, u"maliyat"_s);
    EXPECT_EQ(map.sourceOf(field(u"vra"_s)), nullptr);

    struct Case
    {
        int percent;
        QStringList rates;
        QString said;
    };
    const Case cases[] = {
        // The second row's 20 would have read as a rate of 20 %; the gift row shows none.
        {0, {u"10"_s, u"10"_s, QString()}, u"سطر 3."_s},
        {9, {u"9"_s, u"9"_s, u"9"_s}, QString()},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.percent);
        const TaxTransfer transfer = TransferInvoiceRows(map, table, c.percent);
        QStringList rates;
        for (const QStringList &row : transfer.bodyRows)
        {
            rates.append(row.value(field(u"vra"_s)));
            EXPECT_FALSE(row.value(field(u"vam"_s)).isEmpty());
        }
        EXPECT_EQ(rates, c.rates);
        const QString notice = TaxRateNotice(transfer);
        EXPECT_EQ(notice.isEmpty(), c.said.isEmpty()) << notice.toStdString();
        EXPECT_TRUE(notice.contains(c.said)) << notice.toStdString();
    }
    // Without the gift row, nothing to say.
    table.rows.removeLast();
    EXPECT_TRUE(TaxRateNotice(TransferInvoiceRows(map, table, 0)).isEmpty());
}

// A sheet whose tax column is named as a rate but holds the row's tax amount: the guess takes it
// for the rate. Each row then takes the invoice's own rate, and the notice names it.
TEST(TaxMapTransfer, RowsWithoutAValidRateTakeTheInvoicesOwnRate)
{
    TaxSourceTable table;
    table.columnNames = {u"radif"_s, u"sharh"_s,   u"count"_s,   u"vahed"_s, u"fee"_s,
                         u"price"_s, u"takhfif"_s, u"maliyat"_s, u"total"_s};
    table.rows = {{u"1"_s, u"پیچ"_s, u"3"_s, u"عدد"_s, u"1,000"_s, u"3,000"_s, u"0"_s, u"300"_s, u"3,300"_s},
                  {u"2"_s, u"مهره"_s, u"2"_s, u"عدد"_s, u"1,111"_s, u"2,222"_s, u"222"_s, u"200"_s, u"2,200"_s},
                  {u"3"_s, u"هدیه"_s, u"1"_s, u"عدد"_s, u"0"_s, u"0"_s, u"0"_s, u"50"_s, u"50"_s}};
    const QStringList captions{u"ردیف"_s,      u"شرح کالا یا خدمات"_s, u"تعداد"_s, u"واحد"_s,
                               u"قیمت واحد"_s, u"مبلغ کل"_s,           u"تخفیف"_s, u"مالیات بر ارزش افزوده"_s,
                               u"جمع کل"_s};
    const TaxColumnMap map = guessedMap(table, captions);
    ASSERT_NE(map.sourceOf(field(u"vra"_s)), nullptr);
    ASSERT_EQ(map.sourceOf(field(u"vra"_s))->Name, u"maliyat"_s);

    struct Case
    {
        int percent;
        QStringList rates;
        QString said;
    };
    const Case cases[] = {
        // No common percent: the rate each row was printed with, its tax over its amount after
        // discount; the gift row shows none and the user is told to give it one.
        {0, {u"10"_s, u"10"_s, QString()}, u"10 درصد برای سطر 1، 2"_s},
        {9, {u"9"_s, u"9"_s, u"9"_s}, u"9 درصد"_s},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.percent);
        const TaxTransfer transfer = TransferInvoiceRows(map, table, c.percent);
        QStringList rates;
        for (const QStringList &row : transfer.bodyRows)
            rates.append(row.value(field(u"vra"_s)));
        EXPECT_EQ(rates, c.rates);
        const QString notice = TaxRateNotice(transfer);
        EXPECT_TRUE(notice.contains(c.said)) << notice.toStdString();
        EXPECT_FALSE(notice.contains(u"مقدار 9"_s)) << notice.toStdString();
        EXPECT_EQ(notice.contains(u"سطر 3."_s), c.percent == 0) << notice.toStdString();
    }
    EXPECT_EQ(RowTaxRate(u"9"_s, {u""_s, u""_s, u"1"_s, u""_s, u""_s, u"100"_s}), u"9"_s);
    EXPECT_EQ(RowTaxRate(u"33"_s, {u""_s, u""_s, u"1"_s, u""_s, u""_s, u"1000"_s}), u"3.3"_s);
    EXPECT_EQ(RowTaxRate(u"900"_s, {u""_s, u""_s, u"1"_s, u""_s, u""_s, u"1000"_s}), QString()); // 90 %: no rate
}

// A return (-2 x 700 with tax -140) reached the editor with rate 0 and tax 0 after a notice asking
// for its rate, and a user who clicked through sent it without its tax. Its rate is 10 % as
// plainly as a sale's: from the tax amount column, and from a rate column holding the amount.
TEST(TaxMapTransfer, AReturnRowTakesItsRateAsASaleDoes)
{
    EXPECT_EQ(RowTaxRate(u"-140"_s, {u""_s, u""_s, u"-2"_s, u""_s, u""_s, u"700"_s}), u"10"_s);
    EXPECT_EQ(RowTaxRate(u"-140"_s, {u""_s, u""_s, u"2"_s, u""_s, u""_s, u"700"_s}), QString()); // signs apart
    bool replaced = false;
    EXPECT_EQ(TaxRateCellText(u"-140"_s, 0, u"10"_s, replaced), u"10"_s);
    EXPECT_TRUE(replaced);

    TaxSourceTable table;
    table.columnNames = {u"radif"_s, u"sharh"_s, u"count"_s, u"fee"_s, u"price"_s, u"maliyat"_s, u"total"_s};
    table.rows = {{u"1"_s, u"پیچ"_s, u"3"_s, u"1,000"_s, u"3,000"_s, u"300"_s, u"3,300"_s},
                  {u"2"_s, u"مرجوعی"_s, u"-2"_s, u"700"_s, u"-1,400"_s, u"-140"_s, u"-1,540"_s}};
    const QStringList captions{u"ردیف"_s,      u"شرح کالا یا خدمات"_s, u"تعداد"_s,
                               u"قیمت واحد"_s, u"مبلغ کل"_s,           TaxMapFields().at(field(u"vam"_s)).caption,
                               u"جمع کل"_s};
    const TaxColumnMap map = guessedMap(table, captions);
    ASSERT_NE(map.sourceOf(field(u"vam"_s)), nullptr);
    const TaxTransfer transfer = TransferInvoiceRows(map, table, 0);
    ASSERT_EQ(transfer.bodyRows.size(), 2);
    EXPECT_EQ(transfer.bodyRows.at(1).value(field(u"vra"_s)), u"10"_s);
    EXPECT_TRUE(TaxRateNotice(transfer).isEmpty()) << TaxRateNotice(transfer).toStdString();

    // In the editor the return's tax is its own: -140, so the invoice's tax is the paper's 160.
    TaxCalcInput editor;
    editor.inty = 1;
    editor.inp = 1;
    editor.body = transfer.bodyRows;
    const TaxCalcResult calculated = CalculateTaxInvoice(editor);
    EXPECT_EQ(calculated.body.at(1).at(TaxBodyField::vam), u"-140"_s);
    EXPECT_EQ(calculated.bodyTotals.at(TaxBodyField::vam), u"160"_s);
}

class FakeSendSource final : public ITaxSendSource
{
public:
    TaxSourceTable ActiveTable() const override { return table; }
    QString ReportValue(const QString &name) const override { return values.value(name); }
    std::optional<QString> PendingNumber() const override { return pending; }
    QString GoodsTaxId(const QString &code, const QString &description) const override
    {
        return TaxGoodsIds(idsFile).Find(code, description);
    }
    SellerTaxIdentity CurrentSeller() const override { return seller; }
    QString DocumentFileName() const override { return u"/home/u/inv.qkf"_s; }
    void StoreMap(const QString &) override {}

    TaxSourceTable table;
    QHash<QString, QString> values;
    std::optional<QString> pending;
    SellerTaxIdentity seller;
    QString idsFile;
};

TEST(TaxMapTransfer, EditorFillFromReportValuesAndSeller)
{
    FakeSendSource source;
    source.table.columnNames = {u"row"_s, u"tax"_s};
    source.table.rows = {{u"1"_s, u"9"_s}};
    source.values = {{u"%PMaliyat"_s, u"9"_s},      {u"@number_"_s, u"INV-0042"_s},
                     {u"@Date"_s, u"1402/10/26"_s}, {u"@ComBCode"_s, u"14000000000"_s},
                     {u"@CustType"_s, u"حقوقی"_s},  {u"@CustPCode"_s, u"1234567890"_s}};
    source.seller = {u"14000000000"_s, u"A1B2C3"_s, 1, u"https://tax.example/"_s, u"secret:taxkey1"_s};
    TaxColumnMap map;
    map.sources() = {{u"T"_s, u"tax"_s, 1}};
    map.clearSelections();
    map.setItemIndex(field(u"vra"_s), 1);

    QString notice = u"x"_s;
    const TaxEditorFill fill = BuildTaxEditorFill(map, source, notice);
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_EQ(fill.bodyRows.at(0).value(field(u"vra"_s)), u"18"_s);
    EXPECT_EQ(fill.header.number, u"0042"_s);
    EXPECT_EQ(fill.header.date, u"1402/10/26"_s);
    EXPECT_EQ(fill.header.personType, 1);
    EXPECT_EQ(fill.header.buyerPostalCode, u"1234567890"_s);
    EXPECT_EQ(fill.pack.ClientId, u"A1B2C3"_s);
    EXPECT_EQ(fill.pack.ClientType, TLCClientType::ctTSP);
    EXPECT_EQ(fill.pack.PrivateKey, u"secret:taxkey1"_s);
    EXPECT_EQ(fill.pack.FileName, u"/home/u/inv.qkf"_s);

    EXPECT_FALSE(fill.header.numberOnSave);

    source.values[u"@CustType"_s] = u"شرکت"_s;
    EXPECT_EQ(BuildTaxEditorFill(map, source, notice).header.personType, -1);

    // An invoice not saved yet: the number its save will give, or none and the editor says so.
    source.values.remove(u"@number_"_s);
    source.pending = u"INV-0043"_s;
    TaxEditorHeader header = BuildTaxEditorFill(map, source, notice).header;
    EXPECT_EQ(header.number, u"0043"_s);
    EXPECT_TRUE(header.numberOnSave);
    source.pending = QString();
    header = BuildTaxEditorFill(map, source, notice).header;
    EXPECT_TRUE(header.number.isEmpty());
    EXPECT_TRUE(header.numberOnSave);
    // Saved without a number: nothing is promised.
    source.pending.reset();
    EXPECT_FALSE(BuildTaxEditorFill(map, source, notice).header.numberOnSave);
}

// The sheet's goods code column is hidden and the map never offers it: the goods id comes from
// what the program knows of the goods, and an id typed once is kept for its goods.
TEST(TaxMapTransfer, GoodsIdsComeFromWhatIsKeptForTheGoods)
{
    QTemporaryDir dir;
    FakeSendSource source;
    source.idsFile = dir.filePath(u"ids.json"_s);
    const TaxGoodsIds ids(source.idsFile);
    ASSERT_TRUE(ids.Keep({{u"G-7"_s, u"پیچ"_s, u"2720000114542"_s},
                          {QString(), u"مهره"_s, u"2720000114559"_s},
                          {u"G-9"_s, u"واشر"_s, QString()}})
                    .ok());
    source.table.columnNames = {u"row"_s, u"sharh"_s, u"taxcode"_s, u"code"_s};
    source.table.rows = {{u"1"_s, u"پیچ"_s, QString(), u"G-7"_s},
                         {u"2"_s, u"پیچ بلند"_s, QString(), u"G-7"_s},
                         {u"3"_s, u"مهره"_s, QString(), QString()},
                         {u"4"_s, u"مهره"_s, u"2720000000001"_s, QString()},
                         {u"5"_s, u"واشر"_s, QString(), u"G-9"_s}};
    source.table.goodsCodes = {u"G-7"_s, u"G-7"_s, QString(), QString(), u"G-9"_s};
    TaxColumnMap map;
    map.sources() = {{u"Sh"_s, u"sharh"_s, 1}, {u"T"_s, u"taxcode"_s, 2}};
    map.clearSelections();
    map.setItemIndex(field(u"sstt"_s), 1);
    map.setItemIndex(field(u"sstid"_s), 2);
    QString notice;
    const TaxEditorFill fill = BuildTaxEditorFill(map, source, notice);
    QStringList sent;
    for (const QStringList &row : fill.bodyRows)
        sent.append(row.value(field(u"sstid"_s)));
    EXPECT_EQ(sent,
              (QStringList{u"2720000114542"_s, u"2720000114542"_s, u"2720000114559"_s, u"2720000000001"_s, QString()}))
        << "by code, whatever the description; by description without a code; the sheet's own id stays";
    ASSERT_EQ(fill.goods.size(), 5);
    EXPECT_EQ(fill.goods.at(1), (TaxGoodsId{u"G-7"_s, u"پیچ بلند"_s, QString()}));

    // A later id for the same goods replaces the earlier one.
    ASSERT_TRUE(ids.Keep({{u"G-7"_s, u"پیچ"_s, u"2720000114566"_s}}).ok());
    EXPECT_EQ(ids.Find(u"G-7"_s, QString()), u"2720000114566"_s);
    EXPECT_EQ(ids.Find(QString(), u"پیچ"_s), u"2720000114566"_s);
    EXPECT_TRUE(ids.Find(u"G-8"_s, u"چکش"_s).isEmpty());
}
} // namespace
