/*
 * Checks the number text functions against tables of input and expected output, naming the input
 * of each failing row. The tables pin the rules: thousands grouping, rounding half away from zero
 * to a given count of decimals, and keeping text still being typed (a trailing point, "-0", zeros
 * within the count). They also cover reading Persian and Arabic-Indic digits and separators as
 * Latin ones, and writing exponent values as plain digits. One test compiles a decimal-comma
 * locale with localedef and switches the C numeric locale, to show that parsing ignores it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/CurrencyFunctions.h"
#include "foundation/NumberTyping.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// An input and the exact text expected for it; also reused for pairs of computed text and expected
// text.
struct TextCase
{
    QString input;
    QString expected;
};
} // namespace

TEST(AutoFormatNumberText, KeepsWhatTheUserIsTyping)
{
    // Commas are regrouped, so "12,34" becomes "1,234". "1234.50" keeps its zero because it lies
    // within two decimals, while "100.500" is cut to "100.50". "999.999" rounds and carries into a
    // new group, "1,000". "1.2.3" stops at the second point, and "E5", with no digit before E,
    // stays as typed.
    const TextCase cases[] = {
        {u""_s, u""_s},
        {u"-"_s, u"-"_s},
        {u"-0"_s, u"-0"_s},
        {u"-0.5"_s, u"-0.5"_s},
        {u"-5000"_s, u"-5,000"_s},
        {u"12,34"_s, u"1,234"_s},
        {u"1,234.5"_s, u"1,234.5"_s},
        {u"5."_s, u"5."_s},
        {u"0.0"_s, u"0.0"_s},
        {u"00"_s, u"0"_s},
        {u"1234."_s, u"1,234."_s},
        {u"1234.0"_s, u"1,234.0"_s},
        {u"1234.50"_s, u"1,234.50"_s},
        {u"100.500"_s, u"100.50"_s},
        {u"1.000"_s, u"1.00"_s},
        {u"1234"_s, u"1,234"_s},
        {u"007"_s, u"7"_s},
        {u"1.234"_s, u"1.23"_s},
        {u"1.2.3"_s, u"1.2"_s},
        // A calculated value in exponent form is shown as any amount, never as "E".
        {u"1E20"_s, u"100,000,000,000,000,000,000"_s},
        {u"-6.6E-10"_s, u"0"_s},
        {u"1.5E-3"_s, u"0"_s},
        {u"-9.18518518518521E-6"_s, u"0"_s},
        {u"6E-3"_s, u"0.01"_s},
        {u"E5"_s, u"E5"_s},
        {u"۱۲"_s, u"12"_s},
        {u"1234567.891"_s, u"1,234,567.89"_s},
        {u"999.999"_s, u"1,000"_s},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(AutoFormatNumberText(c.input, 2), c.expected) << c.input.toStdString();
}

// A number rounded to its decimals kept the point of the digits it lost: a computed 1,049.995
// showed "1,050." in the grid and printed ".1,050"; a count of 2.001 left "2.".
TEST(AutoFormatNumberText, NoStrayPointAfterARoundedNumber)
{
    struct Case
    {
        QString input;
        int decimals;
        QString expected;
    };
    // 1049.995 at two decimals rounds to 1050.00, and the emptied fraction must go with its point,
    // giving "1,050". 9.96 at one decimal gives "10". Rows such as "1.10", "1." and "0.00" lost no
    // digits, so their typed zeros and point stay. "2.0004" at three did lose one, so it shows
    // "2".
    const Case cases[] = {
        {u"1049.995"_s, 2, u"1,050"_s}, {u"2.001"_s, 2, u"2"_s},
        {u"0.0000001"_s, 2, u"0"_s},    {u"1.2345"_s, 2, u"1.23"_s},
        {u"1.0049"_s, 2, u"1"_s},       {u"1.9990"_s, 2, u"2"_s},
        {u"2.0004"_s, 3, u"2"_s},       {u"۲٫۰۰۱"_s, 2, u"2"_s},
        {u"9.96"_s, 1, u"10"_s},        {u"1.10"_s, 2, u"1.10"_s},
        {u"1."_s, 2, u"1."_s},          {u"0.00"_s, 2, u"0.00"_s},
        {u"1234.5"_s, 4, u"1,234.5"_s}, {u"-1049.995"_s, 2, u"-1,050"_s},
    };
    for (const Case &c : cases)
    {
        const QString shown = AutoFormatNumberText(c.input, c.decimals);
        EXPECT_EQ(shown, c.expected) << c.input.toStdString() << " with " << c.decimals;
        EXPECT_FALSE(shown.startsWith(u'.')) << c.input.toStdString();
    }
    // Computed amounts never end in a point, whatever their digits.
    for (const double value : {1049.995, 2.001, 0.0000001, 999.999, 12.3456789, 0.005, 1e-12, 99999.9999})
    {
        // Every count from 0 to 4 is tried. For example 0.005 at zero decimals rounds to nothing
        // and must still not end in a point.
        for (int decimals = 0; decimals <= 4; ++decimals)
            EXPECT_FALSE(FloatToMoneyText(value, decimals).endsWith(u'.')) << value << " with " << decimals;
    }
}

// A negative number below one was left as it came, so that the one typing "-0.5" keeps it: a
// computed tax of "-0.33333" showed five decimals on a two-decimal invoice, its positive "0.33".
// It is rounded as its positive is; what is being typed stays.
TEST(AutoFormatNumberText, ANegativeNumberBelowOneIsRoundedAsItsPositive)
{
    struct Case
    {
        QString input;
        int decimals;
        QString expected;
    };
    // -0.66667 at zero decimals rounds to -1, and -0.005 at two rounds away from zero to -0.01.
    // "-.5" gains its leading zero, while "--0.5" is no number and stays as typed.
    const Case cases[] = {
        {u"-0.33333"_s, 2, u"-0.33"_s},
        {u"-0.66667"_s, 0, u"-1"_s},
        {u"-0.005"_s, 2, u"-0.01"_s},
        // Rounded to nothing: no minus, as "-6.6E-10" shows "0".
        {u"-0.001"_s, 2, u"0"_s},
        // Being typed.
        {u"-0"_s, 2, u"-0"_s},
        {u"-0."_s, 2, u"-0."_s},
        {u"-0.50"_s, 2, u"-0.50"_s},
        {u"-.5"_s, 2, u"-0.5"_s},
        {u"--0.5"_s, 2, u"--0.5"_s},
        {u"-"_s, 2, u"-"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AutoFormatNumberText(c.input, c.decimals), c.expected) << c.input.toStdString();
    // -1/3 is -0.333..., so two decimals give "-0.33" and four give "-0.3333": the sign stays and
    // the count limits the digits.
    EXPECT_EQ(FloatToMoneyText(-1.0 / 3, 2), u"-0.33"_s);
    EXPECT_EQ(FloatToMoneyText(-1.0 / 3, 4), u"-0.3333"_s);
}

TEST(TypedDecimals, CountsTheDigitsAfterThePointOfAPlainNumber)
{
    // -1 stands for no point, or text that is not a plain number (an expression, letters, empty).
    // A trailing point counts 0, and Persian digits with their decimal separator count like Latin
    // ones.
    const std::pair<QString, int> cases[] = {
        {u"12"_s, -1},    {u"12."_s, 0},     {u"1.25"_s, 2}, {u"1,234.500"_s, 3}, {u"۱٫۲۳"_s, 2},
        {u"2.5*2"_s, -1}, {u"abc.12"_s, -1}, {u"-1.5"_s, 1}, {u""_s, -1},
    };
    for (const auto &[text, count] : cases)
        EXPECT_EQ(TypedDecimals(text), count) << text.toStdString();
}

TEST(TakesMoreDecimals, RefusesADigitPastTheDecimalsOfAPlainNumber)
{
    struct Case
    {
        QString before;
        QString after;
        int decimals;
        bool refused;
    };
    // True means the edit is refused. This happens only when the digits after the point grow past
    // the count, as "1.23" to "1.234" at 2. "2.001" to "12.001" passes because its count did not
    // grow. At zero decimals even the point is refused, and an expression is never refused.
    const Case cases[] = {
        {u"1.23"_s, u"1.234"_s, 2, true},   {u"1.2"_s, u"1.23"_s, 2, false},
        {u"1.23"_s, u"11.23"_s, 2, false},  {u"2"_s, u"2."_s, 0, true},
        {u"2"_s, u"2."_s, 2, false},        {u"2.001"_s, u"12.001"_s, 2, false},
        {u"2.001"_s, u"2.0011"_s, 2, true}, {u"2.5*2"_s, u"2.5*2.125"_s, 2, false},
        {u"۱٫۲۳"_s, u"۱٫۲۳۴"_s, 2, true},   {u"1.23"_s, u"1.2"_s, 2, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TakesMoreDecimals(c.before, c.after, c.decimals), c.refused)
            << c.before.toStdString() << " -> " << c.after.toStdString() << " with " << c.decimals;
}

TEST(AutoFormatNumberText, WithoutDecimalsRoundsToWholeNumbers)
{
    // At zero decimals the trailing point goes, unlike "5." at two decimals, which stays.
    EXPECT_EQ(AutoFormatNumberText(u"5."_s, 0), u"5"_s);
    // 1234.56 rounds up to 1235 before grouping.
    EXPECT_EQ(AutoFormatNumberText(u"1234.56"_s, 0), u"1,235"_s);
}

TEST(FormatNumberMask, RoundsTheDecimalTextHalfAwayFromZero)
{
    struct Case
    {
        unsigned char decimals;
        double value;
        QString expected;
    };
    // 1.005 as a double lies slightly below 1.005, yet it must give "1.01", so rounding follows
    // the decimal text. 2.5 and -2.5 at zero give 3 and -3, not the even neighbour. -0.001 gives
    // "0" with no sign, and no zeros are padded ("1,234.5").
    const Case cases[] = {
        {2, 1234.5, u"1,234.5"_s},
        {2, 1234, u"1,234"_s},
        {2, 0.25, u"0.25"_s},
        {2, -1234.567, u"-1,234.57"_s},
        {2, 0.125, u"0.13"_s},
        {2, -0.125, u"-0.13"_s},
        {2, 1.005, u"1.01"_s},
        {0, 2.5, u"3"_s},
        {0, -2.5, u"-3"_s},
        {2, -0.001, u"0"_s},
        {0, 999999.5, u"1,000,000"_s},
        {3, 0, u"0"_s},
        {2, 1e20, u"100,000,000,000,000,000,000"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatNumberMask(c.decimals, c.value), c.expected) << c.value;
}

TEST(FixedNumberText, KeepsExactlyTheDecimalsAskedFor)
{
    struct Case
    {
        QString text;
        int decimals;
        QString expected;
    };
    // Pads or rounds to exactly the count, so "1500.5" at 2 gives "1,500.50". Text that is no
    // number comes back unchanged. The 40-decimal row expects only ten zeros, capping the count at
    // ten.
    const Case cases[] = {
        {u"1500"_s, 2, u"1,500.00"_s},   {u"1500.5"_s, 2, u"1,500.50"_s}, {u"1234.567"_s, 2, u"1,234.57"_s},
        {u"-2.5"_s, 2, u"-2.50"_s},      {u"0"_s, 2, u"0.00"_s},          {u"1500"_s, 0, u"1,500"_s},
        {u"۱۵۰۰"_s, 1, u"1,500.0"_s},    {u"abc"_s, 2, u"abc"_s},         {u""_s, 2, u""_s},
        {u"7"_s, 40, u"7.0000000000"_s}, {u"-6.6E-10"_s, 2, u"0.00"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FixedNumberText(c.text, c.decimals), c.expected) << c.text.toStdString() << " " << c.decimals;
}

TEST(FloatToMoneyText, UsesTheGeneralTextOfTheValue)
{
    // No padding: 1234567.5 shows one decimal though two are allowed.
    EXPECT_EQ(FloatToMoneyText(1234567.5, 2), u"1,234,567.5"_s);
    // 0.1 + 0.2 is 0.30000000000000004 as a double and must show "0.3".
    EXPECT_EQ(FloatToMoneyText(0.1 + 0.2, 2), u"0.3"_s);
    EXPECT_EQ(FloatToMoneyText(1e20, 2), u"100,000,000,000,000,000,000"_s);
    EXPECT_EQ(FloatToMoneyText(-6.6e-10, 2), u"0"_s);
    // The general text keeps an exponent with a capital E for small values; NumberReader reads
    // that form back.
    EXPECT_EQ(FloatToGeneralText(1e-7), u"1E-7"_s);
    EXPECT_EQ(FloatToGeneralText(-0.5), u"-0.5"_s);
    EXPECT_EQ(FloatToGeneralText(123456789012345.0), u"123456789012345"_s);
}

TEST(StrToFloatLoose, ReadsAnyTextWithADefault)
{
    struct Case
    {
        QString text;
        double defaultValue;
        double expected;
    };
    // Spaces and words are skipped ("12 000 Rial" is 12000), and a second point ends the number.
    // The default comes back when a minus stands inside or doubled, or when only a sign or point
    // remains.
    const Case cases[] = {
        {u"1,234.50"_s, 0, 1234.5},
        {u"12 000 Rial"_s, 0, 12000},
        {u"1.2.3"_s, 0, 1.2},
        {u"1e5"_s, 0, 100000},
        {u"12-3"_s, 9, 9},
        {u""_s, 4, 4},
        {u"۱۲"_s, 3, 12},
        {u"--5"_s, 7, 7},
        {u"-5"_s, 7, -5},
        {u"-"_s, 2, 2},
        {u"."_s, 2, 2},
        {u"-.5"_s, 0, -0.5},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatLoose(c.text, c.defaultValue), c.expected) << c.text.toStdString();
}

// Qt sets the process locale from the environment; a user whose locale writes a decimal comma
// must still have "12.5" read as twelve and a half.
TEST(StrToFloatLoose, ReadsThePointWhateverTheProcessLocale)
{
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    // localedef compiles the de_DE definition into the temporary folder, so no installed locale is
    // needed.
    const QString compiled = locales.filePath(u"de_DE.UTF-8"_s);
    QProcess localedef;
    localedef.start(u"localedef"_s, {u"-i"_s, u"de_DE"_s, u"-f"_s, u"UTF-8"_s, compiled});
    // Skipped rather than failed where localedef is missing or gives no numeric category.
    if (!localedef.waitForFinished(60000) || !QFileInfo::exists(compiled + u"/LC_NUMERIC"_s))
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // glibc looks for locales under LOCPATH, so setlocale can find the compiled one.
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    // Copied into a std::string because the pointer setlocale returns can be overwritten by the
    // next call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // Confirms the comma is in force, so a pass shows the parser ignored it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const double read = StrToFloatLoose(u"12.5"_s, 0);
    const double grouped = StrToFloatLoose(u"1,234.75"_s, 0);
    // Restored with LOCPATH before the checks, so later tests in this process run in the saved
    // locale.
    std::setlocale(LC_NUMERIC, before.c_str());
    qunsetenv("LOCPATH");
    EXPECT_DOUBLE_EQ(read, 12.5);
    EXPECT_DOUBLE_EQ(grouped, 1234.75);
}

TEST(StrToIntLoose, RoundsHalvesToEvenAndClampsToTheIntegerRange)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. Values outside
    // qint32 clamp to its ends instead of yielding the default.
    EXPECT_EQ(StrToIntLoose(u"2.5"_s, 0), 2);
    EXPECT_EQ(StrToIntLoose(u"3.5"_s, 0), 4);
    EXPECT_EQ(StrToIntLoose(u"-2.5"_s, 0), -2);
    EXPECT_EQ(StrToIntLoose(u"abc"_s, 11), 11);
    EXPECT_EQ(StrToIntLoose(u"99999999999"_s, 0), std::numeric_limits<qint32>::max());
    EXPECT_EQ(StrToIntLoose(u"-99999999999"_s, 0), std::numeric_limits<qint32>::min());
}

TEST(DigitsToInt64, KeepsOnlyTheDigits)
{
    // The minus and point are dropped, so "-12.5" reads as 125. Twenty nines exceed qint64 and
    // give the default.
    EXPECT_EQ(DigitsToInt64(u"-12.5"_s, 0), 125);
    EXPECT_EQ(DigitsToInt64(u"abc"_s, -1), -1);
    EXPECT_EQ(DigitsToInt64(u"99999999999999999999"_s, -1), -1);
}

TEST(NumberTextChecks, AcceptOnlyTheirCharacters)
{
    // Empty text passes both character checks, yet IsValidNumber refuses it below.
    EXPECT_TRUE(IsNumberText(u""_s));
    EXPECT_TRUE(IsDigitsOnly(u""_s));
    EXPECT_FALSE(IsNumberText(u"1 000"_s));
    EXPECT_TRUE(IsNumberText(u"-1,000.5"_s));
    EXPECT_FALSE(IsDigitsOnly(u"12.5"_s));

    // IsValidNumber wants a finished number. It refuses a lone or trailing minus and any negative
    // whose whole part is zero. It allows repeated points, odd grouping and surrounding spaces.
    const std::pair<QString, bool> valid[] = {
        {u"-"_s, false},    {u"5-"_s, false},   {u"-0"_s, false},   {u"-0.5"_s, false},   {u"-.5"_s, false},
        {u"--5"_s, false},  {u"-5"_s, true},    {u"-5.25"_s, true}, {u"-12,000"_s, true}, {u"1.2.3"_s, true},
        {u"12,34"_s, true}, {u"  12 "_s, true}, {u""_s, false},     {u"1a"_s, false},
    };
    for (const auto &[text, expected] : valid)
        EXPECT_EQ(IsValidNumber(text), expected) << text.toStdString();
}

TEST(CleanNumberText, KeepsNumberCharactersByTheFlags)
{
    // Grouping commas and every point after the first are dropped, and only a leading minus
    // survives.
    EXPECT_EQ(CleanNumberText(u"-1,234.5.6"_s, true, false), u"-1234.56"_s);
    EXPECT_EQ(CleanNumberText(u"12-3"_s, true, false), u"123"_s);
    EXPECT_EQ(CleanNumberText(u"۱۲"_s, true, true), u"12"_s);
    // With the first flag clear, minus and point both go, while the percent sign stays.
    EXPECT_EQ(CleanNumberText(u"-12.5%"_s, false, true), u"125%"_s);
}

TEST(FilterNumberKey, DropsKeysThatCannotBeTypedIntoANumber)
{
    // A refused key is set to QChar(0), and a kept one comes back unchanged. QChar(8) is backspace
    // and kept, while QChar(13) is carriage return and refused.
    const std::pair<QChar, bool> keys[] = {
        {u'%', true},     {u'(', true},  {u'5', true},  {u'-', true},  {u'.', true},
        {QChar(8), true}, {u'a', false}, {u' ', false}, {u'+', false}, {QChar(13), false},
    };
    for (const auto &[key, kept] : keys)
    {
        QChar k = key;
        FilterNumberKey(k);
        EXPECT_EQ(k, kept ? key : QChar(0)) << int(key.unicode());
    }
}

// Numbers as an Iranian keyboard types them, and the exponent form the program itself writes
// for results too large for plain digits, all read to the same value.
TEST(NumberReader, ReadsPersianArabicAndLatinFormsAlike)
{
    struct Case
    {
        QString text;
        double expected;
    };
    // The first rows use Persian and Arabic-Indic digits with the Persian separators. The last
    // three feed FloatToGeneralText output back in, which must read to the same double within four
    // ulps.
    const Case cases[] = {
        {u"۱۲۳٬۰۰۰"_s, 123000},
        {u"۱٫۵"_s, 1.5},
        {u"١٢٣"_s, 123},
        {u"12,345,678,901,234"_s, 12345678901234.0},
        {u"999999999999999"_s, 999999999999999.0},
        {FloatToGeneralText(1.2345678901234e20), 1.2345678901234e20},
        {FloatToGeneralText(-9.99999999999e17), -9.99999999999e17},
        {FloatToGeneralText(1.5e-7), 1.5e-7},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(StrToFloatLoose(c.text, -1), c.expected) << c.text.toStdString();
    // Exact equality after doubling shows the grouped Persian text reads as a whole 123000.
    EXPECT_EQ(StrToFloatLoose(u"۱۲۳٬۰۰۰"_s, 0) * 2, 246000);
    EXPECT_TRUE(IsValidNumber(u"۱۲۳٬۰۰۰"_s));
    EXPECT_EQ(AutoFormatNumberText(u"۱۲۳۴۵"_s, 2), u"12,345"_s);
    EXPECT_EQ(DigitsToInt64(u"۰۹۱۲"_s, -1), 912);
    // U+06F5 is the Extended Arabic-Indic digit five, which must become the Latin '5'.
    QChar key(0x06F5);
    FilterNumberKey(key);
    EXPECT_EQ(key, QChar(u'5'));
}

TEST(NumberReader, AmountsAnInvoiceHoldsAreWrittenInPlainDigits)
{
    const TextCase cases[] = {
        {FloatToMoneyText(10 * 12345678901234.0, 2), u"123,456,789,012,340"_s},
        {FloatToMoneyText(922337203685477.0, 2), u"922,337,203,685,477"_s},
        {FloatToMoneyText(999999999999999.0, 2), u"999,999,999,999,999"_s},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(c.input, c.expected);
    // Written and read back exactly.
    EXPECT_EQ(StrToFloatLoose(FloatToMoneyText(123456789012340.0, 2), 0), 123456789012340.0);
}
