/*
 * Checks how numbers and dates are spelled out in words in Persian, English and Arabic, including
 * the exact blanks the spellers leave behind. Expected Persian and Arabic texts come from
 * WordVectors, or are assembled from the program's own word tables by index. So several checks
 * test how the pieces are joined rather than what the words are. Every non-Latin comparison goes
 * through code points, so that two letters that look alike but are different characters fail the
 * test.
 */
#include <gtest/gtest.h>

#include <QList>

#include "WordVectors.h"
#include "foundation/DateWordTexts.h"
#include "foundation/UnitNumberToStr.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;
using namespace WordVectors;

namespace
{
// Language codes passed to NumberToWords and NumberOrDateToWords. An unknown code such as 7 yields
// the empty text.
constexpr int PERSIAN = 0;
constexpr int ENGLISH = 1;
constexpr int ARABIC = 2;

// Compared as code points, so a Persian yeh never passes for an Arabic one.
QList<char16_t> codePoints(const QString &text)
{
    QList<char16_t> units;
    // QChar::unicode gives each UTF-16 unit, so a character outside the basic plane is compared as
    // its two surrogate units.
    for (const QChar c : text)
        units.append(c.unicode());
    return units;
}

// On failure gtest prints the two lists of code units, which shows exactly where the texts differ.
#define EXPECT_SAME_TEXT(actual, expected) EXPECT_EQ(codePoints(actual), codePoints(expected))

// Turns a null-terminated UTF-16 entry of a word table into a QString, so that table entries can
// be concatenated.
QString table(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The words of 1402 as the number speller writes them: the empty tens place of 402 leaves its
// blank, so two blanks stand before the two.
QString wordsOf1402()
{
    using namespace Durvan::WordTexts;
    return table(FA_UNITS[0]) + u' ' + table(FA_GROUPS[3]) + u' ' + table(FA_HUNDREDS[3]) + u"  "_s + W_102_TAIL;
}
} // namespace

TEST(UnitNumberToStr, PersianNumbers)
{
    // The speller leaves a trailing blank after most numbers, but not after 1002. A minus sign
    // becomes a leading word. "0" gives a single blank and the empty text gives the empty text.
    EXPECT_SAME_TEXT(PersianNumberToWords(IN_5, false), W_5 + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(IN_MINUS_5, false), W_MINUS_5 + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(IN_102, false), W_102_HEAD + u"  "_s + W_102_TAIL + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(IN_2000, false), W_2000 + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(IN_1002, false), W_1002);
    // A zero integer part is spelled as nothing, which leaves a leading blank before the point
    // word. Then come the fraction digits and the word for the tenths place.
    EXPECT_SAME_TEXT(PersianNumberToWords(IN_0_5, false), u' ' + W_POINT + W_0_5_UNITS + u' ' + W_0_5_FRACTION);
    EXPECT_SAME_TEXT(PersianNumberToWords(u"1402"_s, false), wordsOf1402());
    EXPECT_SAME_TEXT(PersianNumberToWords(u"0"_s, false), u" "_s);
    EXPECT_SAME_TEXT(PersianNumberToWords(u""_s, false), u""_s);
    // Hundredths: 0.05 reads as five hundredths.
    EXPECT_SAME_TEXT(PersianNumberToWords(u"0.05"_s, false),
                     u' ' + W_POINT + W_5 + u' ' + table(Durvan::WordTexts::FA_FRACTIONS[1]));
    // A fraction of zeros is not spelled.
    EXPECT_SAME_TEXT(PersianNumberToWords(u"5.00"_s, false), W_5 + u' ');
}

TEST(UnitNumberToStr, NoDoubleBlankAfterTheJoinerIsCut)
{
    EXPECT_SAME_TEXT(PersianNumberToWords(IN_20, false), W_20 + u' ');
    EXPECT_SAME_TEXT(NumberToWords(IN_20, PERSIAN), W_20 + u' ');
    // Inside a larger number the group keeps a single blank before its group word.
    EXPECT_SAME_TEXT(PersianNumberToWords(u"20000"_s, false),
                     W_20 + u' ' + table(Durvan::WordTexts::FA_GROUPS[3]).chopped(1));
}

TEST(UnitNumberToStr, PersianOrdinalDaysIncludingTwentyAndThirty)
{
    EXPECT_SAME_TEXT(PersianNumberToWords(u"1"_s, true), ORD_1 + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(u"12"_s, true), ORD_12 + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(u"21"_s, true), ORD_21 + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(u"20"_s, true), ORD_20 + u' ');
    EXPECT_SAME_TEXT(PersianNumberToWords(u"30"_s, true), ORD_30 + u' ');
    // The ordinal of 20 must differ from the plain cardinal form.
    EXPECT_NE(codePoints(PersianNumberToWords(u"20"_s, true)), codePoints(ORD_20_OLD + u' '));
}

TEST(UnitNumberToStr, DatesInWords)
{
    // A date reads as the ordinal day, the month name and the year in words. Backslashes and
    // zero-padded parts give the same words. NumberOrDateToWords trims the blanks around a date
    // and sends it to DateToWords even when the English code is given.
    const QString expected = DATE_DAY + u' ' + DATE_MONTH + u' ' + wordsOf1402();
    EXPECT_SAME_TEXT(DateToWords(DATE_IN), expected);
    EXPECT_SAME_TEXT(DateToWords(DATE_IN_BACKSLASH), expected);
    EXPECT_SAME_TEXT(NumberOrDateToWords(u" "_s + DATE_IN + u" "_s, ENGLISH), expected);
    // A month above 12, a year past the accepted range, day 32, dashes and a zero month all give
    // the one fixed wrong-date text.
    for (const QString &bad : {BAD_MONTH, BAD_YEAR, BAD_DAY, BAD_SEPARATOR, u"1402/00/05"_s})
        EXPECT_SAME_TEXT(DateToWords(bad), WRONG_DATE) << bad.toStdString();
    // Day 30 of a month: an ordinal like the others.
    const QString thirtieth = DateToWords(u"1402/07/30"_s);
    EXPECT_TRUE(thirtieth.startsWith(ORD_30 + u' ')) << thirtieth.toStdString();
    EXPECT_FALSE(thirtieth.contains(u"  "_s + table(Durvan::WordTexts::FA_MONTHS[6])));
}

TEST(UnitNumberToStr, NumberOrDateChoosesByTheTextsShape)
{
    // Text with a slash that is not a date comes back unchanged, with backslashes turned into
    // slashes. Text that is not a number is only trimmed, and thousands separators are dropped
    // before spelling.
    EXPECT_SAME_TEXT(NumberOrDateToWords(u"12/5"_s, PERSIAN), u"12/5"_s);
    EXPECT_SAME_TEXT(NumberOrDateToWords(u"a\\b"_s, PERSIAN), u"a/b"_s);
    EXPECT_SAME_TEXT(NumberOrDateToWords(u"  abc "_s, PERSIAN), u"abc"_s);
    EXPECT_SAME_TEXT(NumberOrDateToWords(u"21"_s, ENGLISH), u"Twenty One"_s);
    EXPECT_SAME_TEXT(NumberOrDateToWords(IN_5, PERSIAN), W_5 + u' ');
    EXPECT_SAME_TEXT(NumberOrDateToWords(u"2000"_s, ARABIC), AR_2000);
    EXPECT_SAME_TEXT(NumberToWords(u"1,002"_s, PERSIAN), W_1002);
    EXPECT_SAME_TEXT(NumberToWords(u"5"_s, 7), u""_s);

    // IsDateLikeText takes the text by reference and rewrites backslashes into slashes in place. A
    // one-digit year and a trailing slash are both refused.
    QString text = u"1402\\1\\5"_s;
    EXPECT_TRUE(IsDateLikeText(text));
    EXPECT_EQ(text, u"1402/1/5"_s);
    text = u"1/2/3"_s;
    EXPECT_FALSE(IsDateLikeText(text));
    text = u"1402/01/01/"_s;
    EXPECT_FALSE(IsDateLikeText(text));
}

TEST(UnitNumberToStr, EnglishNumbers)
{
    // English words are capitalised, and round hundreds or tens keep a trailing blank. "0" gives
    // nothing. Fraction digits are read as tenths or hundredths after trailing zeros are dropped,
    // so 2.50 reads like 2.5. The largest 32-bit integer is spelled in full.
    const struct
    {
        QString input;
        QString expected;
    } cases[] = {
        {u"21"_s, u"Twenty One"_s},
        {u"100"_s, u"One hundred "_s},
        {u"1001"_s, u"One thousand One"_s},
        {u"0"_s, u""_s},
        {u"20"_s, u"Twenty "_s},
        {u"2.5"_s, u"Two point Five tenth"_s},
        {u"1.25"_s, u"One point Twenty Five hundredth"_s},
        {u"2.50"_s, u"Two point Five tenth"_s},
        {u"2147483647"_s,
         u"Two billion One hundred Forty Seven million Four hundred Eighty Three thousand Six hundred Forty Seven"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NumberToWords(c.input, ENGLISH), c.expected) << c.input.toStdString();
}

TEST(UnitNumberToStr, ArabicNumbers)
{
    // Negative numbers give the empty text, whether they come as an integer or as text with an
    // Arabic code.
    EXPECT_SAME_TEXT(ArabicIntegerToWords(0), AR_0);
    EXPECT_SAME_TEXT(ArabicIntegerToWords(21), AR_21);
    EXPECT_SAME_TEXT(ArabicIntegerToWords(2000), AR_2000);
    EXPECT_SAME_TEXT(ArabicIntegerToWords(1500), AR_1500);
    EXPECT_SAME_TEXT(NumberToWords(AR_IN_3_25, ARABIC), AR_3_25);
    EXPECT_SAME_TEXT(ArabicIntegerToWords(-1), u""_s);
    EXPECT_SAME_TEXT(NumberToWords(u"-3"_s, ARABIC), u""_s);

    using namespace Durvan::WordTexts;
    // Expected forms are built from table entries by index, so these lines check which entries are
    // chosen and how they are joined for hundreds, thousands and millions.
    EXPECT_SAME_TEXT(ArabicIntegerToWords(300), table(AR_ROUND_HUNDREDS[2]));
    EXPECT_SAME_TEXT(ArabicIntegerToWords(121), table(AR_HUNDRED_PREFIXES[0]) + AR_21);
    EXPECT_SAME_TEXT(ArabicIntegerToWords(3021),
                     table(AR_ONE_TO_TWENTY[2]) + table(AR_FURTHER[0]) + table(AR_FURTHER[7]) + AR_21);
    EXPECT_SAME_TEXT(ArabicIntegerToWords(1000000), table(AR_FURTHER[4]) + u' ');
    EXPECT_SAME_TEXT(ArabicIntegerToWords(2000021), table(AR_FURTHER[5]) + table(AR_FURTHER[7]) + AR_21);
    EXPECT_SAME_TEXT(ArabicIntegerToWords(5000000),
                     table(AR_ONE_TO_TWENTY[4]) + table(AR_FURTHER[6]) + table(AR_FURTHER[7]));
}
