/*
 * Checks a delimiter-separated text list that is parsed once and then read by index, as text or as
 * numbers, and can also be split in a way that skips delimiters between paired tags. It also
 * checks a second list kind that splits once at construction and protects its first item, plus
 * free text helpers for digits, line breaks, spaces, bidi isolates and a reversible hex
 * scrambling. Each test builds its list through the local helper, so the comma delimiter and the
 * marker check are set before the text is read.
 */
#include <gtest/gtest.h>

#include "foundation/QVStringTools.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Init sets the comma delimiter and whether a leading list marker is looked for, before SetText
// hands over the text.
TQKStrings list(const QString &text, bool checkIsList = false)
{
    TQKStrings value;
    value.Init(u',', checkIsList);
    value.SetText(text);
    return value;
}
} // namespace

TEST(TQKStrings, CountsAndReadsItems)
{
    struct Case
    {
        QString text;
        int count;
        QStringList items;
    };
    // An empty text has no items, but any other text has one item more than it has delimiters:
    // "a," gives 2 items, the second empty. With trimming, " x , y " reads as "x" and "y".
    const Case cases[] = {
        {u""_s, 0, {}},
        {u"a"_s, 1, {u"a"_s}},
        {u"a,"_s, 2, {u"a"_s, u""_s}},
        {u","_s, 2, {u""_s, u""_s}},
        {u"a,,b"_s, 3, {u"a"_s, u""_s, u"b"_s}},
        {u" x , y "_s, 2, {u"x"_s, u"y"_s}},
    };
    for (const Case &c : cases)
    {
        TQKStrings value = list(c.text);
        EXPECT_EQ(value.GetCount(), c.count) << c.text.toStdString();
        EXPECT_EQ(value.GetArray(), c.items) << c.text.toStdString();
        for (int i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(value.GetItem(i, u"?"_s, true), c.items.at(i));
        // An index one past the end, or a negative one, gives back the default passed in.
        EXPECT_EQ(value.GetItem(static_cast<int>(c.items.size()), u"?"_s, true), u"?"_s);
        EXPECT_EQ(value.GetItem(-1, u"?"_s, true), u"?"_s);
    }
}

TEST(TQKStrings, EmptyTextGivesTheDefaultUntrimmed)
{
    TQKStrings value = list(u""_s);
    // The default comes back as given, spaces included, although trimming was asked for.
    EXPECT_EQ(value.GetItem(0, u" d "_s, true), u" d "_s);
    EXPECT_FALSE(value.Delete(0));
}

TEST(TQKStrings, RemembersWhereTheLastItemEnded)
{
    TQKStrings value = list(u" x , y "_s);
    EXPECT_EQ(value.GetItem(0, QString(), true), u"x"_s);
    // In " x , y " the comma stands at 3, so after item 0 the position is 4, one past it. After
    // the last item it is 7, the text's length.
    EXPECT_EQ(value.LastDelimiterPos, 4);
    EXPECT_EQ(value.GetItem(1, QString(), true), u"y"_s);
    EXPECT_EQ(value.LastDelimiterPos, 7);
    EXPECT_EQ(value.GetItem(5, QString(), true), QString());
}

TEST(TQKStrings, ReadsNumbersWithDefaults)
{
    TQKStrings value = list(u"12, 2.5 ,x"_s);
    EXPECT_EQ(value.GetItem(0, qint32(-1)), 12);
    EXPECT_DOUBLE_EQ(value.GetItem(1, 0.0), 2.5);
    // "x" is not a number, so the default -1 comes back.
    EXPECT_EQ(value.GetItem(2, qint32(-1)), -1);
    EXPECT_DOUBLE_EQ(value.GetItem(9, 7.25), 7.25);
    TQKStrings semicolons = list(u"1;2"_s);
    // A delimiter passed to this read splits on ';' although the list was set up with ','.
    EXPECT_EQ(semicolons.GetItem(1, qint32(0), u';'), 2);
}

TEST(TQKStrings, AddDeleteAndContains)
{
    TQKStrings value = list(u"a"_s);
    value.Add(QString());
    // Appending an empty item gives "a, " rather than "a,".
    EXPECT_EQ(value.Text(), u"a, "_s);
    TQKStrings empty = list(QString());
    empty.Add(u"b"_s);
    // Adding to an empty list puts no delimiter in front of the first item.
    EXPECT_EQ(empty.Text(), u"b"_s);

    TQKStrings three = list(u" a , b ,c"_s);
    EXPECT_TRUE(three.Delete(1));
    // The text is rebuilt from the trimmed items that remain, joined by a bare comma: " a , b ,c"
    // becomes "a,c".
    EXPECT_EQ(three.Text(), u"a,c"_s);
    TQKStrings one = list(u"a"_s);
    EXPECT_TRUE(one.Delete(0));
    EXPECT_EQ(one.Text(), QString());

    TQKStrings ab = list(u"a, b"_s);
    // With false, " B " matches "b" despite case and spaces, giving index 1. With true nothing
    // matches and the result is -1.
    EXPECT_EQ(ab.Contains(u" B "_s, false), 1);
    EXPECT_EQ(ab.Contains(u" B "_s, true), -1);
}

TEST(TQKStrings, ListMarkers)
{
    // With the check on, '#' marks an editable list and is stripped from the items.
    TQKStrings editable = list(u"#a,b"_s, true);
    EXPECT_TRUE(editable.FIsList);
    EXPECT_FALSE(editable.FIsConst);
    EXPECT_EQ(editable.GetArray(), (QStringList{u"a"_s, u"b"_s}));

    // '^' marks a list that is also constant.
    TQKStrings fixed = list(u"^a"_s, true);
    EXPECT_TRUE(fixed.FIsList);
    EXPECT_TRUE(fixed.FIsConst);
    EXPECT_EQ(fixed.Text(), u"a"_s);

    // A marker with nothing after it is not taken as a list and stays in the text.
    TQKStrings lone = list(u"#"_s, true);
    EXPECT_FALSE(lone.FIsList);
    EXPECT_EQ(lone.Text(), u"#"_s);

    TQKStrings unchecked = list(u"#a"_s, false);
    EXPECT_FALSE(unchecked.FIsList);

    // Assigning a string turns the marker check off and keeps the delimiter.
    TQKStrings assigned;
    assigned.Init(u';', true);
    // The assignment reads "#x;y" without the marker check, so '#' stays text and ';' still splits
    // it into 2 items.
    assigned = u"#x;y"_s;
    EXPECT_FALSE(assigned.FIsList);
    EXPECT_EQ(assigned.GetCount(), 2);
}

TEST(TQKStrings, TagAwareSplitIgnoresDelimitersInsideTags)
{
    // Each tag is a two-character string of its opening and closing character. Backquotes open and
    // close with the same character.
    const QStringList tags{u"``"_s, u"()"_s};
    TQKStrings value = list(u"a , `x,y` , f(1,2)"_s);
    // The commas in `x,y` and in f(1,2) lie inside tags, so only two commas split and there are 3
    // items.
    EXPECT_EQ(value.GetCountSkipBetwenTagsByDelimiters({u','}, tags, true), 3);
    EXPECT_EQ(value.GetItemSkipBetwenTags(0, tags, true, QString(), u','), u"a"_s);
    EXPECT_EQ(value.GetItemSkipBetwenTags(1, tags, true, QString(), u','), u"`x,y`"_s);
    EXPECT_EQ(value.GetItemSkipBetwenTags(2, tags, true, QString(), u','), u"f(1,2)"_s);
    // Unlike GetItem above, this default comes back trimmed.
    EXPECT_EQ(value.GetItemSkipBetwenTags(3, tags, true, u" d "_s, u','), u"d"_s);

    // With priority, brackets inside quotes do not count; without it they do.
    TQKStrings quoted = list(u"`(`,b"_s);
    EXPECT_EQ(quoted.GetItemSkipBetwenTags(1, tags, true, QString(), u','), u"b"_s);
    // Without priority, the '(' inside the backquotes opens a bracket that never closes. Item 1
    // then does not exist, and the default comes back.
    EXPECT_EQ(quoted.GetItemSkipBetwenTags(1, tags, false, u"none"_s, u','), u"none"_s);

    TQKStrings several = list(u"a+(b-c)*d"_s);
    EXPECT_EQ(several.GetItemSkipBetwenTagsByDelimiters(1, {u'+', u'*'}, tags, true, QString()), u"(b-c)"_s);
    // In "a+(b-c)*d" the '-' at 4 is inside brackets, so the first delimiter is '*' at 7. The
    // result and LastDelimiterPos are 8, one past it.
    EXPECT_EQ(several.PosSkipBetwenTagsByDelimiters({u'-', u'*'}, tags, true), 8);
    EXPECT_EQ(several.LastDelimiterPos, 8);
    // The only '-' is inside brackets, so no delimiter is found and the result is 0.
    EXPECT_EQ(list(u"(a-b)"_s).PosSkipBetwenTagsByDelimiters({u'-'}, tags, true), 0);
}

TEST(TQVStrings, SplitsOnceAndProtectsTheFirstItem)
{
    TQVStrings strings(u"a;b"_s, u';');
    EXPECT_EQ(strings.Count(), 2);
    // Index 0 can be neither removed nor overwritten: the SetItem below leaves "a" in place.
    EXPECT_FALSE(strings.RemoveIndex(0));
    strings.SetItem(0, u"z"_s);
    EXPECT_EQ(strings.GetItem(0), u"a"_s);
    strings.SetItem(1, u"c"_s);
    EXPECT_EQ(strings.GetItem(1), u"c"_s);
    // "A" is found although the items are lower case, and the count drops from 2 to 1.
    EXPECT_TRUE(strings.Remove(u"A"_s));
    EXPECT_EQ(strings.Count(), 1);
    EXPECT_EQ(strings.GetItem(5), QString());
    EXPECT_EQ(strings.GetItemDef(5, qint32(9)), 9);

    TQVStrings trailing(u"a,b,"_s, u',');
    // A trailing delimiter keeps an empty last item.
    EXPECT_EQ(trailing.Items(), (QStringList{u"a"_s, u"b"_s, u""_s}));
    trailing.setText(QString());
    EXPECT_EQ(trailing.Count(), 0);
}

TEST(TextTools, DigitsLineBreaksAndSpaces)
{
    EXPECT_EQ(PersianDigitsToLatin(u"۱۲۳"_s), u"123"_s);
    // Only the Persian digit forms are converted. The Arabic-Indic forms are left as they are.
    EXPECT_EQ(PersianDigitsToLatin(u"١٢٣"_s), u"١٢٣"_s);
    // Only CR LF pairs become LF. A lone CR stays.
    EXPECT_EQ(LineBreaksToLF(u"a\r\nb\rc"_s), u"a\nb\rc"_s);
    // A lone LF gains a CR, and an existing CR LF is not doubled.
    EXPECT_EQ(LineBreaksToCRLF(u"a\r\nb\nc"_s), u"a\r\nb\r\nc"_s);
    EXPECT_EQ(RemoveSpacesOutsideBackquotes(u"a + `b c` "_s), u"a+`b c`"_s);
    EXPECT_TRUE(TextInArray(u"b"_s, {u"a"_s, u"b"_s}));
    // The lookup is case-sensitive.
    EXPECT_FALSE(TextInArray(u"B"_s, {u"a"_s, u"b"_s}));
}

// A text set apart in its own direction: Qt's layout reads a first-strong isolate without a strong
// letter in the line's direction, so "(1+2)*2" in a Persian message read "2*(2+1)". The isolate is
// chosen from the text's first strong letter, left to right when there is none.
TEST(TextTools, ATextIsSetApartInTheDirectionItReadsIn)
{
    // LRI, RLI and PDI are the Unicode left-to-right isolate, right-to-left isolate and pop
    // directional isolate.
    const QString lri(QChar(0x2066)), rli(QChar(0x2067)), pdi(QChar(0x2069));
    const QList<std::pair<QString, QString>> cases = {
        {u"(1+2)*2"_s, lri}, {u"N/A"_s, lri}, {u"12 kg"_s, lri}, {u"۱۲ عدد"_s, rli}, {u"2 عدد"_s, rli},
    };
    for (const auto &[text, isolate] : cases)
        EXPECT_EQ(IsolatedInItsOwnDirection(text), isolate + text + pdi) << text.toStdString();
    // An empty text gets no isolate marks at all.
    EXPECT_EQ(IsolatedInItsOwnDirection(QString()), QString());
}

TEST(TextTools, ScramblingRoundTripsAnyText)
{
    const QString texts[] = {u""_s, u"token-123"_s, u"فاکتور فروش ۱۴۰۳"_s, u"😀 mixed ي ی ك ک"_s};
    for (const QString &text : texts)
    {
        const QString hex = ScrambleTextHex(text, 0x1234);
        // The hex comes out upper case. Unscrambling also accepts it in lower case.
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(UnscrambleTextHex(hex, 0x1234), text);
        EXPECT_EQ(UnscrambleTextHex(hex.toLower(), 0x1234), text);
        EXPECT_EQ(UnscrambleTextHexEx(ScrambleTextHexEx(text, 7, 3, 5), 7, 3, 5), text);
    }
    EXPECT_NE(ScrambleTextHex(u"abc"_s, 1), ScrambleTextHex(u"abc"_s, 2));
    // Text that is not hex digits gives back an empty string.
    EXPECT_EQ(UnscrambleTextHex(u"ZZ"_s, 1), QString());
    EXPECT_EQ(UnscrambleTextHex(u"+1"_s, 1), QString());
}

TEST(TextTools, ScramblingGivesTheStoredBytesWithLargeKeyWords)
{
    // Worked out by hand from the chain: large words make the step's product pass 2^31, which
    // must neither change the bytes nor be undefined.
    struct Case
    {
        QString text;
        quint16 key, multiplier, addend;
        QString hex;
    };
    // There are two hex digits per byte: nine ASCII characters give 18 digits, and six Persian
    // letters give 24.
    const Case cases[] = {
        {u"token-123"_s, 0x1234, 52845, 22719, u"665FD8BD157B7525C0"_s},
        {u"فاکتور"_s, 0xBE46, 52845, 22719, u"673F3FEE237580FC4D3A2E15"_s},
        {u"abc"_s, 65535, 65535, 65535, u"9E9D63"_s},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(ScrambleTextHexEx(c.text, c.key, c.multiplier, c.addend), c.hex);
        EXPECT_EQ(UnscrambleTextHexEx(c.hex, c.key, c.multiplier, c.addend), c.text);
    }
    // With key 0x1234 the short form gives the same bytes as the Ex form with multiplier 52845 and
    // addend 22719.
    EXPECT_EQ(ScrambleTextHex(u"token-123"_s, 0x1234), u"665FD8BD157B7525C0"_s);
}
