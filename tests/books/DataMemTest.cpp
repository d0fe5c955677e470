/*
 * Tests the item record's text interface and its search. Currency is a fixed-point amount whose
 * raw value counts ten-thousandths. Field names map to indices, and GetSetByIndex, SetByIndex and
 * GetByIndex read and write each field as text, within number ranges and UTF-8 byte limits. Search
 * and BankSearch match text and price conditions. Each test builds fresh TDataMem values, so no
 * state passes between tests. The index-backed BankSearch checks call BankSearchIndex::update on
 * an item list before matches is given an item's position, and they expect the same answers as the
 * per-item check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QList>

#include "books/BankSearchIndex.h"
#include "books/BooksError.h"
#include "books/DataMem.h"
#include "support/TypedNumbers.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Builds a default item with only a code and a Fe amount given in raw ten-thousandths, so 1000 *
// 10000 is 1000.0.
TDataMem itemWithFe(const QString &code, qint64 feRaw)
{
    TDataMem item;
    item.Code = code;
    item.Fe = Currency::fromRaw(feRaw);
    return item;
}
} // namespace

TEST(Currency, TextHasNoSeparatorsAndNoTrailingZeros)
{
    // Raw values are ten-thousandths. 125000000 is exactly 12500, so no point is printed, and 5000
    // prints as 0.5 with its trailing zeros dropped. The qint64 minimum must print in full,
    // although its magnitude has no positive qint64 counterpart.
    const std::pair<qint64, QString> cases[] = {
        {125000000, u"12500"_s},
        {5000, u"0.5"_s},
        {-32500, u"-3.25"_s},
        {1, u"0.0001"_s},
        {0, u"0"_s},
        {-1, u"-0.0001"_s},
        {10005000, u"1000.5"_s},
        {std::numeric_limits<qint64>::min(), u"-922337203685477.5808"_s},
    };
    for (const auto &[raw, text] : cases)
        EXPECT_EQ(Currency::fromRaw(raw).toText(), text) << raw;
}

TEST(Currency, FromDoubleRoundsToTheNearestTenThousandthAndRefusesWhatDoesNotFit)
{
    // 1000.5 scales to 10005000 raw. 0.00004 is 0.4 of a raw unit and rounds to 0, while 0.00006
    // is 0.6 and rounds to 1. -2.5 keeps its sign.
    EXPECT_EQ(Currency::fromDoubleRounded(1000.5)->raw(), 10005000);
    EXPECT_EQ(Currency::fromDoubleRounded(0.00004)->raw(), 0);
    EXPECT_EQ(Currency::fromDoubleRounded(0.00006)->raw(), 1);
    EXPECT_EQ(Currency::fromDoubleRounded(-2.5)->raw(), -25000);
    // 1e20 times 10000 lies beyond qint64, and NaN has no nearest value, so both give an empty
    // optional rather than a clamped amount.
    EXPECT_FALSE(Currency::fromDoubleRounded(1e20).has_value());
    EXPECT_FALSE(Currency::fromDoubleRounded(std::numeric_limits<double>::quiet_NaN()).has_value());
}

TEST(BankFieldIndex, FindsEveryFieldInAnyCaseAndNothingElse)
{
    // Every field's name maps back to its own index whatever its case.
    for (int i = 0; i < BANK_FIELD_COUNT; ++i)
    {
        EXPECT_EQ(BankFieldIndex(BankFieldName(i)), i);
        EXPECT_EQ(BankFieldIndex(BankFieldName(i).toUpper()), i);
    }
    EXPECT_EQ(BankFieldIndex(u"fe"_s), 9);
    EXPECT_EQ(BankFieldIndex(u"FE"_s), 9);
    EXPECT_EQ(BankFieldIndex(u"Fe"_s), 9);
    EXPECT_EQ(BankFieldIndex(u"sharh11"_s), 23);
    EXPECT_EQ(BankFieldIndex(u"count"_s), 24);
    // Unknown and empty names give -1.
    EXPECT_EQ(BankFieldIndex(u"price"_s), -1);
    EXPECT_EQ(BankFieldIndex(u""_s), -1);
    EXPECT_EQ(BankFieldIndex(u"sharh1"_s), -1); // the first description is "sharh"
    // Indices outside the table name no field and give an empty text rather than failing.
    EXPECT_EQ(BankFieldName(25), QString());
    EXPECT_EQ(BankFieldName(-1), QString());
}

TEST(GetSetByIndex, WritesAndReadsTheTextFormOfEveryField)
{
    struct Case
    {
        QString field;
        QString written;
        QString read;
    };
    // Each case writes one text and reads the field back. Numbers lose grouping commas and
    // trailing zeros, and amounts round to four places (0.12346 becomes 0.1235). countmin rounds
    // to a whole number (7.6 becomes 8). The English "yes" does not set the unlimited flag, and
    // the tax code keeps only its digits, with "none" giving 0.
    const Case cases[] = {
        {u"code"_s, u"A-100"_s, u"A-100"_s},
        {u"sharh"_s, u"پیچ و مهره"_s, u"پیچ و مهره"_s},
        {u"vahed"_s, u"عدد"_s, u"عدد"_s},
        {u"price0"_s, u"1,000.5"_s, u"1000.5"_s},
        {u"price1"_s, u"12500"_s, u"12500"_s},
        {u"price2"_s, u"0.12346"_s, u"0.1235"_s},
        {u"fe"_s, u"-3.25"_s, u"-3.25"_s},
        {u"countmin"_s, u"7.6"_s, u"8"_s},
        {u"countmin"_s, u"-32768"_s, u"-32768"_s},
        {u"countex"_s, u"12.75"_s, u"12.75"_s},
        {u"countex"_s, u"0.1"_s, u"0.1"_s},
        {u"countex"_s, u"32767"_s, u"32767"_s},
        {u"unlimited"_s, u"بله"_s, u"بله"_s},
        {u"unlimited"_s, u"yes"_s, u"خیر"_s},
        {u"taxcode"_s, u"2-710-00-1234567"_s, u"2710001234567"_s},
        {u"taxcode"_s, u"none"_s, u"0"_s},
        {u"tax"_s, u"10"_s, u"10"_s},
        {u"tax"_s, u"255"_s, u"255"_s},
        {u"sharh3"_s, u"c1"_s, u"c1"_s},
        {u"sharh11"_s, u"c9"_s, u"c9"_s},
        {u"count"_s, u"2.5"_s, u"2.5"_s},
    };
    for (const Case &c : cases)
    {
        TDataMem item;
        const int index = BankFieldIndex(c.field);
        // A successful write returns an empty text. With the read flag true, the same call ignores
        // its text argument and returns the field.
        EXPECT_EQ(item.GetSetByIndex(index, false, c.written), QString()) << c.field.toStdString();
        EXPECT_EQ(item.GetSetByIndex(index, true, QString()), c.read) << c.field.toStdString();
    }
}

TEST(GetSetByIndex, LandsInTheNamedMembers)
{
    TDataMem item;
    // Writes by raw index and then checks the members directly, so the index-to-member mapping is
    // tested and not only the round trip through text; 15 and 23 land in c1 and c9.
    item.GetSetByIndex(6, false, u"1,000.5"_s);
    item.GetSetByIndex(13, false, u"12-34"_s);
    item.GetSetByIndex(12, false, u"بله"_s);
    item.GetSetByIndex(15, false, u"third"_s);
    item.GetSetByIndex(23, false, u"eleventh"_s);
    EXPECT_EQ(item.Price0.raw(), 10005000);
    EXPECT_EQ(item.TaxCode, 1234u);
    EXPECT_TRUE(item.Unlimited);
    EXPECT_EQ(item.c1, u"third"_s);
    EXPECT_EQ(item.c9, u"eleventh"_s);
}

TEST(GetSetByIndex, NumberTextsAtTheEndsOfTheirRanges)
{
    TDataMem item;
    // Each number field sits at an end of its stored type: the unsigned 64-bit maximum, 255, the
    // qint16 minimum and the largest amount. This shows that the text form neither truncates nor
    // wraps.
    item.TaxCode = std::numeric_limits<quint64>::max();
    item.Tax = 255;
    item.CountMin = std::numeric_limits<qint16>::min();
    item.Price1 = Currency::fromRaw(std::numeric_limits<qint64>::max());
    item.CountEx = -0.25f;
    EXPECT_EQ(item.GetByIndex(13), u"18446744073709551615"_s);
    EXPECT_EQ(item.GetByIndex(14), u"255"_s);
    EXPECT_EQ(item.GetByIndex(10), u"-32768"_s);
    EXPECT_EQ(item.GetByIndex(7), u"922337203685477.5807"_s);
    EXPECT_EQ(item.GetByIndex(11), u"-0.25"_s);
    // Field 24 was never set and reads as 0.
    EXPECT_EQ(item.GetByIndex(24), u"0"_s);
    // The search finds numbers by the same texts.
    EXPECT_TRUE(item.Search(u"073709551615"_s, false, QString(), 3, TAdvSearchLogic::alEqual, false, -1, 24));
    EXPECT_TRUE(item.Search(u"-0.2"_s, false, QString(), 3, TAdvSearchLogic::alEqual, true, 11, 24));
}

TEST(GetSetByIndex, OutsideTheTableDoesNothing)
{
    TDataMem item;
    item.Code = u"X"_s;
    // The copy lets TDataMem's equality prove that out-of-range indices leave every field
    // untouched, for reads and writes alike.
    const TDataMem before = item;
    EXPECT_EQ(item.GetSetByIndex(25, false, u"Y"_s), QString());
    EXPECT_EQ(item.GetSetByIndex(-1, false, u"Y"_s), QString());
    EXPECT_EQ(item.GetSetByIndex(25, true, QString()), QString());
    EXPECT_EQ(item, before);
}

TEST(GetSetByIndex, NumbersBeyondTheStoredWidthAreRefusedNotWrapped)
{
    struct Case
    {
        QString field;
        QString text;
    };
    // Each text lies just past what its field stores: 16 bits for the counts, 0 to 255 for tax and
    // 64 bits for the tax code. The fe case is a 401-digit figure that no amount can hold.
    const Case cases[] = {
        {u"countmin"_s, u"40000"_s},
        {u"countmin"_s, u"-32769"_s},
        {u"countex"_s, u"40000"_s},
        {u"countex"_s, u"-32769"_s},
        {u"tax"_s, u"256"_s},
        {u"tax"_s, u"-1"_s},
        {u"taxcode"_s, u"99999999999999999999"_s},
        {u"fe"_s, u"1"_s + QString(400, u'0')},
        {u"price0"_s, u"99999999999999999999"_s},
    };
    for (const Case &c : cases)
    {
        // The fields start at known non-zero values, so a wrapped or clamped store would show as a
        // change.
        TDataMem item;
        item.CountMin = 5;
        item.CountEx = 6;
        item.Tax = 9;
        item.TaxCode = 77;
        item.Fe = Currency::fromRaw(10000);
        item.Price0 = Currency::fromRaw(20000);
        const TDataMem before = item;
        // SetByIndex returns a Result with an error code and message, while GetSetByIndex flattens
        // the same failure into its returned text.
        const Result<void> stored = item.SetByIndex(BankFieldIndex(c.field), c.text);
        ASSERT_FALSE(stored.ok()) << c.field.toStdString() << " " << c.text.toStdString();
        EXPECT_EQ(stored.error().code, beNumberOutOfRange);
        EXPECT_FALSE(stored.error().message.isEmpty());
        EXPECT_EQ(item, before) << c.field.toStdString();
        // The get-or-set call hands the message back instead of an empty text.
        EXPECT_EQ(item.GetSetByIndex(BankFieldIndex(c.field), false, c.text), stored.error().message);
    }
}

// The number fields read "1/2" as 12 and "2x3" as 23, and stored "abc" as 0, where the invoice
// reads 0.5 and 6 and refuses "abc". Every text a user may type for a number is read here as the
// invoice reads it, or refused with a message that names it, the field keeping its value.
TEST(SetByIndex, NumberFieldsReadTypedTextsAsTheInvoiceDoes)
{
    // Each reading pairs a typed text with the value the invoice takes from it, or none where the
    // invoice refuses it. The list is extended with a fraction, a grouped figure and the empty
    // text, which must read as 0.
    QList<TypedNumbers::Reading> readings = TypedNumbers::Readings();
    readings.append({u"1/2"_s, 0.5});
    readings.append({u"1,000.5"_s, 1000.5});
    readings.append({QString(), 0});
    for (const auto &[typed, value] : readings)
    {
        SCOPED_TRACE(typed.toStdString());
        for (const QString &field : {u"price0"_s, u"fe"_s, u"countex"_s, u"count"_s})
        {
            SCOPED_TRACE(field.toStdString());
            TDataMem item;
            item.Fe = Currency::fromRaw(10000);
            item.Price0 = Currency::fromRaw(20000);
            item.CountEx = 6;
            item.Count = 1;
            const TDataMem before = item;
            const Result<void> stored = item.SetByIndex(BankFieldIndex(field), typed);
            // The stock's whole part is 16 bits in the file.
            const bool fits = value && (field != u"countex"_s || std::abs(*value) < 32768);
            ASSERT_EQ(stored.ok(), fits) << (stored ? QString() : stored.error().message).toStdString();
            if (!fits)
            {
                // A refused text leaves the item equal to its copy, and a text with no value must
                // be quoted in the message.
                EXPECT_EQ(item, before);
                // A figure no amount holds ("1e400") is told as too large, a word as no number.
                EXPECT_TRUE(stored.error().code == beNumberOutOfRange || stored.error().code == beNotANumber);
                if (!value)
                    EXPECT_TRUE(stored.error().message.contains(typed)) << stored.error().message.toStdString();
                continue;
            }
            // Reads back, as a double, the member that the tested field writes.
            const double kept = field == u"price0"_s    ? item.Price0.toDouble()
                                : field == u"fe"_s      ? item.Fe.toDouble()
                                : field == u"countex"_s ? item.CountEx
                                                        : item.Count;
            // The tolerance is a millionth of the value plus one raw ten-thousandth, since amounts
            // round to four places and countex holds a float.
            EXPECT_NEAR(kept, *value, std::abs(*value) * 1e-6 + 1e-4);
        }
    }
    // Whole numbers round as they always did.
    TDataMem item;
    // countmin and tax accept the same typed forms but keep whole numbers, so 2x3 gives 6 and 20/2
    // gives 10. A word is refused, and the tax stays at 10.
    ASSERT_TRUE(item.SetByIndex(BankFieldIndex(u"countmin"_s), u"2x3"_s));
    EXPECT_EQ(item.CountMin, 6);
    ASSERT_TRUE(item.SetByIndex(BankFieldIndex(u"tax"_s), u"20/2"_s));
    EXPECT_EQ(item.Tax, 10);
    EXPECT_EQ(item.SetByIndex(BankFieldIndex(u"tax"_s), u"ده"_s).error().code, beNotANumber);
    EXPECT_EQ(item.Tax, 10);
}

TEST(CutToUtf8Bytes, PersianTextsStopBetweenCharactersAtTheByteLimit)
{
    const QString beh = u"ب"_s; // two bytes in UTF-8
    struct Case
    {
        QString text;
        int limit;
        int expectedBytes;
    };
    // Each case gives a byte limit and the bytes kept. Sixty-four two-byte letters need 128 bytes,
    // so a limit of 127 cuts after 63 letters, at 126, rather than splitting one. Under a limit of
    // 7, two four-byte emoji keep one, which is 4 bytes, and a limit of 0 keeps nothing.
    const Case cases[] = {
        {beh.repeated(63) + u"a"_s, 127, 127}, // exactly full
        {beh.repeated(64), 127, 126},          // the 64th letter would be torn
        {beh.repeated(200), 255, 254},
        {u"a"_s + beh.repeated(127), 255, 255},
        {u"😀😀"_s, 7, 4}, // four-byte characters
        {u"ab"_s, 0, 0},
    };
    for (const Case &c : cases)
    {
        // The kept bytes must decode without replacement characters, form a prefix of the input
        // and equal what CutToUtf8Bytes returns as text.
        const QByteArray bytes = Utf8Prefix(c.text, c.limit);
        EXPECT_EQ(bytes.size(), c.expectedBytes);
        EXPECT_TRUE(c.text.startsWith(QString::fromUtf8(bytes)));
        EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
        EXPECT_EQ(CutToUtf8Bytes(c.text, c.limit).toUtf8(), bytes);
    }
}

TEST(SetByIndex, TextsAreCutToWhatTheFileKeeps)
{
    TDataMem item;
    // Code holds 255 bytes, so 200 two-byte letters are cut to 127. c1 holds 127 bytes, so 100
    // letters become 63.
    ASSERT_TRUE(item.SetByIndex(0, u"ک"_s.repeated(200)).ok());
    EXPECT_EQ(item.Code.size(), 127); // 254 of 255 bytes
    ASSERT_TRUE(item.SetByIndex(15, u"ک"_s.repeated(100)).ok());
    EXPECT_EQ(item.c1.size(), 63); // 126 of 127 bytes
    EXPECT_EQ(BankFieldByteCapacity(0), 255);
    EXPECT_EQ(BankFieldByteCapacity(15), 127);
    // fe, a number field, reports a byte capacity of 0.
    EXPECT_EQ(BankFieldByteCapacity(9), 0);
}

TEST(Search, EmptyTextWithoutPriceConditionPassesEveryItem)
{
    // With a blank text and the advanced price condition off, every item passes, including a
    // default one.
    const QList<TDataMem> items = {itemWithFe(u"1"_s, 0), TDataMem(), itemWithFe(u"x"_s, -5)};
    for (const TDataMem &item : items)
        EXPECT_TRUE(item.Search(u"  "_s, false, QString(), 3, TAdvSearchLogic::alEqual, false, -1, 24));
}

TEST(Search, PriceConditionOnTheSalePriceWithEmptyText)
{
    // The prices straddle 1000 by one raw unit on each side, so each comparison's boundary is
    // tested. The condition text "1,000" must compare as 1000 despite its comma.
    const QList<TDataMem> items = {itemWithFe(u"a"_s, 999 * 10000), itemWithFe(u"b"_s, 1000 * 10000),
                                   itemWithFe(u"c"_s, 1000 * 10000 + 1), itemWithFe(u"d"_s, 5000 * 10000)};
    struct Case
    {
        TAdvSearchLogic logic;
        QString passing;
    };
    const Case cases[] = {
        {TAdvSearchLogic::alMore, u"cd"_s},      {TAdvSearchLogic::alEqual, u"b"_s},
        {TAdvSearchLogic::alLess, u"a"_s},       {TAdvSearchLogic::alMoreEqual, u"bcd"_s},
        {TAdvSearchLogic::alLessEqual, u"ab"_s}, {TAdvSearchLogic::alNotEqual, u"acd"_s},
    };
    for (const Case &c : cases)
    {
        QString passing;
        for (const TDataMem &item : items)
        {
            // The arguments are the text, the advanced flag, the price text, the price selector,
            // the comparison, startWith, the single field and the last field. Selector 3 compares
            // Fe, and the passing codes spell the expected set, so alMoreEqual gives bcd.
            if (item.Search(QString(), true, u"1,000"_s, 3, c.logic, false, -1, 24))
                passing += item.Code;
        }
        EXPECT_EQ(passing, c.passing) << static_cast<int>(c.logic);
    }
    // Without advanced search, or with a blank price, the condition is off.
    EXPECT_TRUE(items[0].Search(QString(), false, u"1000"_s, 3, TAdvSearchLogic::alMore, false, -1, 24));
    EXPECT_TRUE(items[0].Search(QString(), true, u"  "_s, 3, TAdvSearchLogic::alMore, false, -1, 24));
}

TEST(Search, ChoosesThePriceToCompareBySelector)
{
    TDataMem item;
    item.Price0 = Currency::fromRaw(10000);
    item.Price1 = Currency::fromRaw(20000);
    item.Price2 = Currency::fromRaw(30000);
    item.Fe = Currency::fromRaw(40000);
    // Selectors 0 to 3 compare Price0, Price1, Price2 and Fe, each set to a different whole value.
    // Selector 7 is expected to match a price text of 0.
    const std::pair<int, QString> cases[] = {{0, u"1"_s}, {1, u"2"_s}, {2, u"3"_s}, {3, u"4"_s}, {7, u"0"_s}};
    for (const auto &[sel, price] : cases)
        EXPECT_TRUE(item.Search(QString(), true, price, sel, TAdvSearchLogic::alEqual, false, -1, 24)) << sel;
}

TEST(Search, MatchesTextInTheTestedFieldsOnly)
{
    TDataMem item;
    item.Code = u"AB-12"_s;
    item.Sharh1 = u"Blue Paint"_s;
    item.Vahed = u"Litre"_s;
    item.Fe = Currency::fromRaw(125000000);
    item.c9 = u"hidden note"_s;
    struct Case
    {
        QString text;
        bool startWith;
        int inItem;
        int lastItem;
        bool skipVahed;
        bool expected;
    };
    // The cases vary the text, startWith, the single field tested (-1 for all), the last field
    // tested and whether the unit field is skipped. Matching ignores case, numbers and the
    // unlimited flag match by their printed text, and a match may not run across two fields.
    const Case cases[] = {
        {u"paint"_s, false, -1, 24, false, true}, // case ignored
        {u"paint"_s, true, -1, 24, false, false}, // does not start a field
        {u"blue"_s, true, -1, 24, false, true},
        {u"ab-"_s, true, 0, 24, false, true}, // one field only
        {u"blue"_s, false, 0, 24, false, false},
        {u"12500"_s, false, -1, 24, false, true}, // the sale price's text
        {u"125"_s, true, 9, 24, false, true},
        {u"hidden"_s, false, -1, 24, false, true},
        {u"hidden"_s, false, -1, 14, false, false}, // beyond the last tested field
        {u"litre"_s, false, -1, 24, false, true},
        {u"litre"_s, false, -1, 24, true, false}, // the unit field is hidden
        {u"zzz"_s, false, -1, 24, false, false},
        {u"x"_s, false, 30, 24, false, false},
        {u"12blue"_s, false, -1, 24, false, false}, // across two fields
        {u"خیر"_s, false, 12, 24, false, true},     // the unlimited field's text
        {u"blue"_s, false, -1, -1, false, false},   // no field tested
    };
    // The same from the texts an index keeps, all of an item's fields one after another; and of
    // an item too long for the index, which is searched field by field.
    TDataMem longItem;
    longItem.Note = QString(70000, u'x') + u"hidden"_s;
    const QList<TDataMem> items = {item, longItem};
    BankSearchIndex index;
    // update must run before matches is given an item's position in this list, 0 for the short
    // item and 1 for the long one.
    index.update(items);
    for (const Case &c : cases)
    {
        EXPECT_EQ(item.Search(c.text, false, QString(), 3, TAdvSearchLogic::alEqual, c.startWith, c.inItem, c.lastItem,
                              c.skipVahed),
                  c.expected)
            << c.text.toStdString() << " in " << c.inItem;
        BankSearch::Options options;
        options.text = c.text;
        options.startWith = c.startWith;
        options.inItem = c.inItem;
        options.lastItem = c.lastItem;
        options.skipVahed = c.skipVahed;
        EXPECT_EQ(BankSearch(options).matches(item, index, 0), c.expected) << c.text.toStdString() << " (index)";
        // The long item's note holds the text.
        if (c.text == u"hidden"_s)
        {
            EXPECT_TRUE(BankSearch(options).matches(longItem, index, 1)) << "long item";
        }
    }
}

TEST(Search, TextAndPriceMustBothHold)
{
    TDataMem cheap = itemWithFe(u"bolt"_s, 500 * 10000);
    TDataMem dear = itemWithFe(u"bolt-xl"_s, 5000 * 10000);
    // The text matches both codes, but only the 5000 item passes "more than 1000". A text found in
    // neither fails even where the price passes.
    EXPECT_FALSE(cheap.Search(u"bolt"_s, true, u"1000"_s, 3, TAdvSearchLogic::alMore, false, -1, 24));
    EXPECT_TRUE(dear.Search(u"bolt"_s, true, u"1000"_s, 3, TAdvSearchLogic::alMore, false, -1, 24));
    EXPECT_FALSE(dear.Search(u"nut"_s, true, u"1000"_s, 3, TAdvSearchLogic::alMore, false, -1, 24));
}

TEST(Search, UnlimitedFieldMatchesItsYesNoText)
{
    TDataMem item;
    item.Unlimited = true;
    // The true flag prints as its yes word, so a search of field 12 for that word matches. The
    // filter call with the no word and its last argument false does not match this item.
    EXPECT_TRUE(item.Search(u"بله"_s, false, QString(), 3, TAdvSearchLogic::alEqual, false, 12, 24));
    EXPECT_TRUE(item.MatchBankFilter(u"بله"_s, 12, true));
    EXPECT_FALSE(item.MatchBankFilter(u"خیر"_s, 12, false));
}

TEST(BankSearch, AgreesWithTheCaseBlindComparisonOfEveryField)
{
    // These texts make case-blind matching hard: a final sigma, a sharp s, the Kelvin sign, a
    // dotted capital I, surrogate pairs, emoji and a titlecase digraph.
    const QStringList fieldTexts = {
        u"Blue PAINT"_s, u"ΣΊΣΥΦΟΣ"_s,    u"straße"_s,     u"KELVIN \u212A"_s,
        u"İstanbul"_s,   u"پیچ و مهره"_s, u"𐐀𐐨 deseret"_s, u"x😀y"_s,
        u"12500.75"_s,   u""_s,           u"ǅungla"_s,
    };
    const QStringList texts = {
        u"paint"_s,    u"PAINT"_s,    u"σίσυφος"_s,  u"ς"_s,    u"STRASSE"_s, u"STRAßE"_s, u"k"_s,
        u"kelvin k"_s, u"istanbul"_s, u"i̇stanbul"_s, u"مهره"_s, u"𐐨𐐨"_s,      u"😀"_s,      u"500.7"_s,
        u"-"_s,        u"ǆ"_s,        u"Ǆungla"_s,   u"x"_s,    u"a"_s,
    };
    for (const QString &fieldText : fieldTexts)
    {
        TDataMem item;
        item.Sharh2 = fieldText;
        const QList<TDataMem> items = {item};
        BankSearchIndex index;
        index.update(items);
        for (const QString &text : texts)
        {
            for (const bool startWith : {false, true})
            {
                // The expected result is QString's own case-insensitive startsWith or contains.
                // BankSearch is held to those rules, both directly and from the index.
                const bool expected = startWith ? fieldText.startsWith(text, Qt::CaseInsensitive)
                                                : fieldText.contains(text, Qt::CaseInsensitive);
                BankSearch::Options options;
                options.text = text;
                options.startWith = startWith;
                // Field 2 is the only field searched, and it holds Sharh2, where the text was put.
                options.inItem = 2;
                EXPECT_EQ(BankSearch(options).matches(item), expected)
                    << fieldText.toStdString() << " / " << text.toStdString() << " / " << startWith;
                // The same from the texts an index keeps.
                EXPECT_EQ(BankSearch(options).matches(item, index, 0), expected)
                    << fieldText.toStdString() << " / " << text.toStdString() << " / " << startWith << " (index)";
            }
        }
    }
}
