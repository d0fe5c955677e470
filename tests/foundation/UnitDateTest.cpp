/*
 * Checks the conversions between solar and Gregorian date texts in yyyy/mm/dd form, the validity
 * and month-length rules of both calendars, day arithmetic and the formatting of date and time
 * stamps. Most helpers take a final flag that picks the calendar: false for solar and true for
 * Gregorian, as the month lengths below show. Bad input is answered in two ways that the tests pin
 * down. Conversions return the empty text, while validity and arithmetic helpers throw
 * DateConversionError on unreadable parts or years out of range.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "foundation/SolarCalendar.h"
#include "foundation/UnitDate.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// One conversion check; an empty expected text means the input must be refused.
struct TextCase
{
    QString input;
    QString expected;
};
} // namespace

TEST(UnitDate, SolarTextsToGregorian)
{
    // Valid inputs run from before year 1300 up to 3177, the last year the calendar rule accepts.
    // Invalid days, months or zero parts give the empty text, and so does a one-digit month such
    // as 1402/1/1, because the parts are read at fixed widths.
    const TextCase cases[] = {
        {u"1300/01/01"_s, u"1921/03/21"_s},
        // Before the old lower bound the calendar still answers, one day earlier.
        {u"1299/12/29"_s, u"1921/03/20"_s},
        {u"1402/01/01"_s, u"2023/03/21"_s},
        {u"1403/12/30"_s, u"2025/03/20"_s},
        {u"1404/12/29"_s, u"2026/03/20"_s},
        {u"1436/12/30"_s, u"2058/03/20"_s},
        {u"3177/01/01"_s, u"3798/03/20"_s},
        // Not dates of the solar calendar: the empty text, never a fixed fallback date.
        {u"1404/12/30"_s, u""_s},
        {u"1402/07/31"_s, u""_s},
        {u"1402/00/00"_s, u""_s},
        {u"1402/1/1"_s, u""_s},
        {u"0000/01/01"_s, u""_s},
    };
    // The input is streamed into each failure so the failing row can be found.
    for (const TextCase &c : cases)
        EXPECT_EQ(JalaliToGregorianText(c.input), c.expected) << c.input.toStdString();
    // With the second argument true, a text holding a zero part comes back as 0000/00/00 instead
    // of the empty text, while a full date still converts normally.
    EXPECT_EQ(JalaliToGregorianText(u"1402/00/00"_s, true), u"0000/00/00"_s);
    EXPECT_EQ(JalaliToGregorianText(u"0000/05/10"_s, true), u"0000/00/00"_s);
    EXPECT_EQ(JalaliToGregorianText(u"1402/05/10"_s, true), u"2023/08/01"_s);
}

TEST(UnitDate, GregorianTextsToSolar)
{
    const TextCase cases[] = {
        {u"2023/03/21"_s, u"1402/01/01"_s}, {u"1921/03/21"_s, u"1300/01/01"_s},
        {u"1921/03/20"_s, u"1299/12/29"_s}, {u"2025/03/20"_s, u"1403/12/30"_s},
        {u"2026/03/21"_s, u"1405/01/01"_s}, {u"2029/03/20"_s, u"1408/01/01"_s},
        {u"2023/02/30"_s, u""_s},           {u"2023/2/3"_s, u""_s},
        {u"0000/01/01"_s, u""_s},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(GregorianToJalaliText(c.input), c.expected) << c.input.toStdString();
    EXPECT_EQ(GregorianPartsToSolarText(2025, 3, 20), u"1403/12/30"_s);
    // Parts are zero-padded to four, two and two digits, so 24, 3, 5 becomes 0024/03/05.
    EXPECT_EQ(GregorianPartsToText(24, 3, 5), u"0024/03/05"_s);
}

TEST(UnitDate, ValidityAndMonthLengths)
{
    // Month 12 has 30 days only in a 366-day year such as 1403, not in 1402. Months 1 to 6 have 31
    // days and month 7 has 30.
    EXPECT_FALSE(IsValidDateText(u"1402/12/30"_s, false));
    EXPECT_TRUE(IsValidDateText(u"1403/12/30"_s, false));
    EXPECT_FALSE(IsValidDateText(u"1402/07/31"_s, false));
    EXPECT_TRUE(IsValidDateText(u"1402/06/31"_s, false));
    EXPECT_FALSE(IsValidDateText(u"1402/1/15"_s, false));
    // The separators are not examined.
    EXPECT_TRUE(IsValidDateText(u"1402-01-15"_s, false));
    EXPECT_TRUE(IsValidDateText(u"2024/02/29"_s, true));
    EXPECT_FALSE(IsValidDateText(u"2023/02/29"_s, true));
    // A part that is not digits throws instead of returning false.
    EXPECT_THROW(IsValidDateText(u"1402/ab/15"_s, false), DateConversionError);

    EXPECT_EQ(DaysInMonthOf(1403, 12, false), 30);
    EXPECT_EQ(DaysInMonthOf(1402, 12, false), 29);
    EXPECT_EQ(DaysInMonthOf(1402, 7, false), 30);
    EXPECT_EQ(DaysInMonthOf(2024, 2, true), 29);
    EXPECT_EQ(DaysInYearOf(1403, false), 366);
    EXPECT_EQ(DaysInYearOf(1404, false), 365);
    EXPECT_TRUE(IsLeapYearOf(2000, true));

    // In the solar calendar a zero in any of day, month or year marks the text as a zero date.
    // With the flag true, the same text is not reported as one.
    EXPECT_TRUE(IsZeroDateText(u"1402/05/00"_s, false));
    EXPECT_TRUE(IsZeroDateText(u"1402/00/31"_s, false));
    EXPECT_TRUE(IsZeroDateText(u"0000/12/31"_s, false));
    EXPECT_FALSE(IsZeroDateText(u"1402/05/10"_s, false));
    EXPECT_FALSE(IsZeroDateText(u"1402/05/00"_s, true));

    // Six 31-day months make 186 days, so 1402/07/01 is day 187. Month 13 gives 0 rather than
    // throwing. For 2024/03/01 the count is 31 + 29 + 1 = 61.
    EXPECT_EQ(DayOfYearOfDateText(u"1402/07/01"_s, false), 187);
    EXPECT_EQ(DayOfYearOfDateText(u"1402/13/01"_s, false), 0);
    EXPECT_EQ(DayOfYearOfDateText(u"2024/03/01"_s, true), 61);
}

TEST(UnitDate, BreakYearRuleAndItsRange)
{
    // JalCal returns true for 1403, the 366-day year, and false for 1404. It fills in the
    // Gregorian year and the March day on which the solar year begins: 2024/03/20 for 1403 and
    // March 21 for 1404. Years from -61 to 3177 are accepted, and anything outside throws, even
    // when the year is reached through IsValidDateText.
    int gy = 0, marchDay = 0;
    EXPECT_TRUE(JalCal(1403, gy, marchDay));
    EXPECT_EQ(gy, 2024);
    EXPECT_EQ(marchDay, 20);
    EXPECT_FALSE(JalCal(1404, gy, marchDay));
    EXPECT_EQ(marchDay, 21);
    EXPECT_NO_THROW(JalCal(-61, gy, marchDay));
    EXPECT_NO_THROW(JalCal(3177, gy, marchDay));
    EXPECT_THROW(JalCal(-62, gy, marchDay), DateConversionError);
    EXPECT_THROW(JalCal(3178, gy, marchDay), DateConversionError);
    EXPECT_THROW(IsValidDateText(u"3178/12/01"_s, false), DateConversionError);
}

TEST(UnitDate, DayArithmetic)
{
    // For solar texts the result is the second date minus the first, so reversing the order flips
    // the sign. From 1403/12/30 to 1405/01/01 is 1 day plus 365.
    EXPECT_EQ(DaysBetweenDateTexts(u"1402/01/01"_s, u"1403/01/01"_s, false), 365);
    EXPECT_EQ(DaysBetweenDateTexts(u"1403/01/01"_s, u"1402/01/01"_s, false), -365);
    EXPECT_EQ(DaysBetweenDateTexts(u"1402/05/10"_s, u"1402/05/01"_s, false), -9);
    EXPECT_EQ(DaysBetweenDateTexts(u"1403/01/01"_s, u"1404/01/01"_s, false), 366);
    EXPECT_EQ(DaysBetweenDateTexts(u"1403/12/30"_s, u"1405/01/01"_s, false), 366);
    EXPECT_EQ(DaysBetweenDateTexts(u"2024/01/01"_s, u"2023/01/01"_s, true), 365);
    EXPECT_THROW(DaysBetweenDateTexts(u"2023/02/29"_s, u"2023/01/01"_s, true), DateConversionError);

    // Adding days crosses month and year ends by the real month lengths. 1402/06/31 + 1 gives
    // 07/01, and 30 more give 08/01. Four years of 365 × 3 + 366 = 1461 days carry 1399/12/30 to
    // 1403/12/30. An invalid start date gives the empty text.
    EXPECT_EQ(AddDaysToSolarText(u"1403/12/29"_s, 1), u"1403/12/30"_s);
    EXPECT_EQ(AddDaysToSolarText(u"1403/12/29"_s, 2), u"1404/01/01"_s);
    EXPECT_EQ(AddDaysToSolarText(u"1402/06/31"_s, 31), u"1402/08/01"_s);
    EXPECT_EQ(AddDaysToSolarText(u"1399/12/30"_s, 1461), u"1403/12/30"_s);
    EXPECT_EQ(AddDaysToSolarText(u"1404/12/30"_s, 1), u""_s);
    EXPECT_EQ(AddDaysToDateText(u"1405/01/01"_s, -1, false), u"1404/12/29"_s);
    EXPECT_EQ(AddDaysToDateText(u"2024/03/01"_s, -1, true), u"2024/02/29"_s);
}

TEST(UnitDate, DateAndTimeStampTexts)
{
    // A fixed moment keeps every stamp predictable. SystemTimeToText joins the date and HH:mm with
    // two blanks and drops the seconds. DateDigits and DateTimeDigits zero-pad each part without
    // separators.
    const QDateTime moment(QDate(2025, 3, 20), QTime(7, 5, 30));
    EXPECT_EQ(DateTimeToDateText(true, moment), u"2025/03/20"_s);
    EXPECT_EQ(DateTimeToDateText(false, moment), u"1403/12/30"_s);
    EXPECT_EQ(SystemDateToText(moment, false), u"1403/12/30"_s);
    EXPECT_EQ(SystemTimeToText(moment, true), u"2025/03/20  07:05"_s);
    EXPECT_EQ(SystemTimeToText(moment, false), u"1403/12/30  07:05"_s);
    EXPECT_EQ(DateDigits(1403, 1, 5), u"14030105"_s);
    EXPECT_EQ(DateTimeDigits(1403, 1, 5, 9, 7), u"140301050907"_s);
}
