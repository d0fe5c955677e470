/*
 * Exercises the QVDateTimeUtils helpers. On the date side, it checks recognising and parsing
 * slash-separated date texts, validating them against real month lengths in the solar and
 * Gregorian calendars, and converting between date records, day numbers and fractional day counts.
 * It also checks day arithmetic that crosses Esfand or mixes the two calendars. On the time side,
 * it checks hour-minute records: recognising and parsing time texts, formatting, arithmetic that
 * saturates instead of wrapping, and comparison by total minutes. The two local helpers build
 * TSolarDateRec values that differ only in the fourth field, false in solar and true in gregorian;
 * parsed and computed records are compared against them.
 */
#include <limits>

#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/QVDateTimeUtils.h"
#include "foundation/SolarCalendar.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
TSolarDateRec solar(int y, int m, int d)
{
    return {y, m, d, false};
}

TSolarDateRec gregorian(int y, int m, int d)
{
    return {y, m, d, true};
}
} // namespace

TEST(QVDateTimeUtils, RecognisesDateTexts)
{
    // With the second argument false, the year needs four digits and the month one or two.
    // Surrounding spaces are accepted, and even a three-digit day such as 123 passes.
    for (const QString &text : {u"1402/1/5"_s, u"1402/01/05"_s, u" 1402/01/05 "_s, u"1402/1/123"_s})
        EXPECT_TRUE(IsDateText(text, false)) << text.toStdString();
    // Each text fails for its own reason: dashes instead of slashes, a two-digit year, a space
    // inside the text, a three-digit month, and a trailing slash.
    for (const QString &text : {u"1402-01-05"_s, u"02/1/5"_s, u"1402/ 1/05"_s, u"1402/011/5"_s, u"1402/1/5/"_s})
        EXPECT_FALSE(IsDateText(text, false)) << text.toStdString();
    // With the second argument true, 1402/1/123 is refused while 1403/12/30 is accepted, so the
    // flag also holds the text to a real date.
    EXPECT_FALSE(IsDateText(u"1402/1/123"_s, true));
    EXPECT_FALSE(IsDateText(QVariant(), false));
    EXPECT_TRUE(IsDateText(QVariant(u"1403/12/30"_s), true));
}

TEST(QVDateTimeUtils, ValidDatesUseTheRealMonthLengths)
{
    EXPECT_TRUE(IsValidDateRec(solar(1403, 12, 30)));
    // Esfand has 30 days only in a leap year.
    EXPECT_FALSE(IsValidDateRec(solar(1402, 12, 30)));
    // 1404 is not a leap year either, so the 29th is its last Esfand day.
    EXPECT_FALSE(IsValidDateRec(solar(1404, 12, 30)));
    EXPECT_TRUE(IsValidDateRec(solar(1404, 12, 29)));
    // The seventh month has 30 days, so day 31 is refused.
    EXPECT_FALSE(IsValidDateRec(solar(1402, 7, 31)));
    // Year 1200 is refused even on 1200/1/1, though that is the date day number 1 maps to below;
    // 3000 is refused as well.
    EXPECT_FALSE(IsValidDateRec(solar(1200, 1, 1)));
    EXPECT_FALSE(IsValidDateRec(solar(3000, 1, 1)));
    // Gregorian records follow Gregorian leap years: 2024 has 29 February and 2023 does not.
    EXPECT_TRUE(IsValidDateRec(gregorian(2024, 2, 29)));
    EXPECT_FALSE(IsValidDateRec(gregorian(2023, 2, 29)));

    EXPECT_TRUE(IsSolarLeapYear(1403));
    EXPECT_FALSE(IsSolarLeapYear(1404));
    // 1391, 1395, 1399 and 1403 are four years apart, and each is a leap year.
    for (int year : {1391, 1395, 1399})
        EXPECT_TRUE(IsSolarLeapYear(year)) << year;
    EXPECT_FALSE(IsSolarLeapYear(0));
}

TEST(QVDateTimeUtils, ParsesDatesAndDayNumbers)
{
    // The same parser returns a solar record for 1402 and a Gregorian one for 2024.
    EXPECT_EQ(ParseDateRec(u"1402/05/17"_s), solar(1402, 5, 17));
    EXPECT_EQ(ParseDateRec(u"2024/3/20"_s), gregorian(2024, 3, 20));
    // A bare number is a day count from the start of 1200, so 12 becomes 1200/1/12. Unreadable
    // text gives day 0 of that month.
    EXPECT_EQ(ParseDateRec(u"12"_s), solar(1200, 1, 12));
    EXPECT_EQ(ParseDateRec(u"abc"_s), solar(1200, 1, 0));
    // Formatting drops leading zeros from month and day.
    EXPECT_EQ(DateRecToText(solar(1402, 5, 7)), u"1402/5/7"_s);

    // Day number 1 is 1200/1/1, and 1200/2/1 is 32 because the first month has 31 days.
    EXPECT_EQ(DayNumberToDateRec(1), solar(1200, 1, 1));
    EXPECT_EQ(DateRecToDayNumber(solar(1200, 2, 1)), 32);
    // Day numbers below 1 are not normalised; they stay as the day of 1200/1.
    EXPECT_EQ(DayNumberToDateRec(-3), solar(1200, 1, -3));
    // lastDay is the final day of 2020: the day number of Esfand 29, plus one in a leap year.
    const qint64 lastDay = DateRecToDayNumber(solar(2020, 12, 29)) + (IsSolarLeapYear(2020) ? 1 : 0);
    EXPECT_EQ(DayNumberToDateRec(lastDay).Year, 2020);
    // One day past that, Year becomes 0 and the raw day number is left in Day, which marks the
    // result as out of range.
    const TSolarDateRec beyond = DayNumberToDateRec(lastDay + 1);
    EXPECT_EQ(beyond.Day, lastDay + 1);
    EXPECT_EQ(beyond.Year, 0);

    // SolarDaysBeforeYear(y) totals the days of years 1200 through y, so 1199 gives 0 and 1200
    // gives the length of 1200 itself.
    EXPECT_EQ(SolarDaysBeforeYear(1199), 0);
    EXPECT_EQ(SolarDaysBeforeYear(1200), IsSolarLeapYear(1200) ? 366 : 365);
    // SolarDaysBeforeMonth(m) totals months 1 through m. Six 31-day months give 186; adding five
    // 30-day months gives 336.
    EXPECT_EQ(SolarDaysBeforeMonth(6), 186);
    EXPECT_EQ(SolarDaysBeforeMonth(11), 336);
}

TEST(QVDateTimeUtils, SolarDayArithmeticCrossesEsfandByTheOfficialCalendar)
{
    // 1403 is a leap year, so one day after Esfand 29 is Esfand 30 and two days reach 1404/1/1. In
    // 1404, the 29th is followed directly by 1405/1/1.
    EXPECT_EQ(AddDaysToDateRec(solar(1403, 12, 29), 1), solar(1403, 12, 30));
    EXPECT_EQ(AddDaysToDateRec(solar(1403, 12, 29), 2), solar(1404, 1, 1));
    EXPECT_EQ(AddDaysToDateRec(solar(1404, 12, 29), 1), solar(1405, 1, 1));
    EXPECT_EQ(AddDaysToDateRec(solar(1402, 5, 17), 10), solar(1402, 5, 27));
    EXPECT_EQ(SubtractDaysFromDateRec(solar(1405, 1, 1), 1), solar(1404, 12, 29));
    // More days than the date's own day number: the date of the difference's size.
    EXPECT_EQ(SubtractDaysFromDateRec(solar(1200, 1, 10), 15), solar(1200, 1, 5));
    // The result is first minus second, signed; 1403 is a leap year, hence 366.
    EXPECT_EQ(DateRecDaysBetween(solar(1404, 1, 1), solar(1403, 1, 1)), 366);
    EXPECT_EQ(DateRecDaysBetween(solar(1403, 1, 1), solar(1404, 1, 1)), -366);
    // Multiplication works on day numbers: days 2 and 3 give day 6, which is 1200/1/6.
    EXPECT_EQ(MultiplyDateRecs(solar(1200, 1, 2), solar(1200, 1, 3)), solar(1200, 1, 6));
}

TEST(QVDateTimeUtils, GregorianDateArithmetic)
{
    // 2024 is a leap year, so two days after 28 February is 1 March.
    EXPECT_EQ(AddDaysToDateRec(gregorian(2024, 2, 28), 2), gregorian(2024, 3, 1));
    EXPECT_EQ(SubtractDaysFromDateRec(gregorian(2024, 3, 1), 2), gregorian(2024, 2, 28));
    EXPECT_EQ(DateRecDaysBetween(gregorian(2025, 1, 1), gregorian(2024, 1, 1)), 366);
    // The fractional count puts 1899/12/31 at 1.0. Converting back truncates 45371.75 to its whole
    // day, 2024/3/20, and drops the time of day.
    EXPECT_DOUBLE_EQ(DateRecToDateTime(gregorian(1899, 12, 31)), 1.0);
    EXPECT_EQ(DateTimeToDateRec(45371.75), gregorian(2024, 3, 20));
    // A count too large for any date yields the all-zero Gregorian record, while an impossible
    // date such as 2023/2/29 throws DateConversionError instead.
    EXPECT_EQ(DateTimeToDateRec(1e300), gregorian(0, 0, 0));
    EXPECT_THROW(DateRecToDateTime(gregorian(2023, 2, 29)), DateConversionError);
}

TEST(QVDateTimeUtils, DaysBetweenConvertsASecondDateOfTheOtherCalendar)
{
    // 2025/03/21 is the day after 1403/12/30.
    EXPECT_EQ(DateRecDaysBetween(gregorian(2025, 3, 21), solar(1403, 12, 30)), 1);
    // With mixed calendars, the second date is converted into the first one's calendar before
    // subtracting. 1403/12/30 and 2025/3/20 are the same day, so their difference is 0.
    EXPECT_EQ(DateRecDaysBetween(solar(1404, 1, 1), gregorian(2025, 3, 20)), 1);
    EXPECT_EQ(DateRecDaysBetween(gregorian(2025, 3, 20), solar(1403, 12, 30)), 0);
    // 1404/12/30 does not exist, so converting it throws.
    EXPECT_THROW(DateRecDaysBetween(gregorian(2025, 3, 20), solar(1404, 12, 30)), DateConversionError);
}

TEST(QVDateTimeUtils, OperandPairs)
{
    // A pair qualifies when one side is a valid date and the other a day count, in either order,
    // or when both sides are dates.
    EXPECT_TRUE(IsDateOperandPair(u"1402/05/17"_s, u"10"_s));
    EXPECT_TRUE(IsDateOperandPair(u"10"_s, u"1402/05/17"_s));
    EXPECT_TRUE(IsDateOperandPair(u"1402/05/17"_s, u"1402/06/01"_s));
    // 1402/12/30 is not a real date, so its pair fails; two plain numbers have no date side at
    // all.
    EXPECT_FALSE(IsDateOperandPair(u"1402/12/30"_s, u"10"_s));
    EXPECT_FALSE(IsDateOperandPair(u"10"_s, u"20"_s));
    EXPECT_TRUE(IsTimeOperandPair(u"08:30"_s, u"15"_s));
    EXPECT_FALSE(IsTimeOperandPair(u"08:30"_s, u"x"_s));
}

TEST(QVDateTimeUtils, TimesOfDay)
{
    // A colon needs digits on both sides. Spaces around a single colon are allowed, but a
    // two-colon text with spaces is not, and a bare number is not a time text.
    EXPECT_FALSE(IsTimeText(u":30"_s));
    EXPECT_FALSE(IsTimeText(u"30:"_s));
    EXPECT_FALSE(IsTimeText(u"123"_s));
    EXPECT_FALSE(IsTimeText(u"1 : 2 : 3"_s));
    EXPECT_TRUE(IsTimeText(u"1:2"_s));
    EXPECT_TRUE(IsTimeText(u"8 : 30"_s));

    // A bare number counts minutes: 90 is 1 hour 30 minutes. -90 makes both parts negative, which
    // formats as -01:-30.
    EXPECT_EQ(ParseTimeRec(u"90"_s), (THourMinuteRec{1, 30}));
    EXPECT_EQ(ParseTimeRec(u"-90"_s), (THourMinuteRec{-1, -30}));
    EXPECT_EQ(TimeRecToText(ParseTimeRec(u"-90"_s)), u"-01:-30"_s);
    // With two colons, only the hours survive parsing.
    EXPECT_EQ(ParseTimeRec(u"10:20:30"_s), (THourMinuteRec{10, 0}));
    EXPECT_EQ(ParseTimeRec(u"8 : 30"_s), (THourMinuteRec{8, 30}));
    // Hours are not wrapped at 24, and each part is zero-padded to two digits.
    EXPECT_EQ(TimeRecToText({26, 5}), u"26:05"_s);
    EXPECT_EQ(TimeRecToText({8, 5}), u"08:05"_s);

    // The result is first minus second, with a negative difference taken across midnight: 08:00
    // minus 22:00 is -14 hours, and adding 24 gives 10:00.
    EXPECT_EQ(SubtractTimeRecs({8, 0}, {22, 0}), (THourMinuteRec{10, 0}));
    EXPECT_EQ(SubtractTimeRecs({22, 0}, {8, 30}), (THourMinuteRec{13, 30}));
    EXPECT_EQ(AddTimeRecs({8, 45}, {1, 30}), (THourMinuteRec{10, 15}));
    // Multiplication works on total minutes: 3 × 40 = 120 minutes, which is 2 hours.
    EXPECT_EQ(MultiplyTimeRecs({0, 3}, {0, 40}), (THourMinuteRec{2, 0}));
    // Spans of some 10^11 minutes multiply past 64 bits; the product is the longest span a
    // record holds, with the product's sign, never a wrapped one.
    constexpr qint32 MOST_HOURS = std::numeric_limits<qint32>::max();
    EXPECT_EQ(MultiplyTimeRecs({2000000000, 0}, {2000000000, 0}).Hours, MOST_HOURS);
    EXPECT_EQ(MultiplyTimeRecs({-2000000000, 0}, {2000000000, 0}).Hours, std::numeric_limits<qint32>::min());
    // 60000 × 60000 is 3.6 billion minutes, beyond 32 bits, yet the exact 60000000 hours comes
    // back.
    EXPECT_EQ(MultiplyTimeRecs({0, 60000}, {0, 60000}), (THourMinuteRec{60000000, 0}));
    // A minute total beyond what qint32 hours can hold saturates at the largest hour count.
    EXPECT_EQ(MinutesToTimeRec(std::numeric_limits<qint64>::max()).Hours, MOST_HOURS);
    // Comparisons go by total minutes, so 1:00 equals 0:60.
    EXPECT_TRUE(TimeRecEqual({1, 0}, {0, 60}));
    EXPECT_TRUE(TimeRecGreater({1, 1}, {1, 0}));
    EXPECT_TRUE(TimeRecGreaterOrEqual({1, 0}, {1, 0}));
    EXPECT_TRUE(TimeRecLess({0, 59}, {1, 0}));
    EXPECT_TRUE(TimeRecLessOrEqual({1, 0}, {1, 0}));
}

TEST(QVDateTimeUtils, Timestamps)
{
    const QDateTime moment(QDate(2024, 1, 31), QTime(13, 5, 9, 7));
    // The name is the prefix, trimmed and upper-cased to AB, followed by the moment's hex stamp of
    // 17 characters.
    EXPECT_EQ(MakeTimestampName(u" ab "_s, moment), u"AB07E811F0D05090007"_s);
    EXPECT_EQ(DateTimeToHexStamp(moment).size(), 17);
    EXPECT_EQ(DateTimeToYMDDigits(moment), u"20240131"_s);
    // Called without a moment, the name is one prefix character plus the 17-character stamp, 18 in
    // all.
    EXPECT_EQ(MakeTimestampName(u"x"_s).size(), 18);
}
