#include <gtest/gtest.h>

#include <QColor>

#include "foundation/SolarCalendarPackage.h"

using namespace Qt::Literals::StringLiterals;
using Word = TPublicUtils::Word;

namespace
{
constexpr TDateKind SOLAR = TDateKind::dkSolar;
constexpr TDateKind GREGORIAN = TDateKind::dkGregorian;

struct TextCase
{
    QString input;
    QString expected;
};

struct Parts
{
    Word y = 0, m = 0, d = 0;
};

Parts split(const QString &text, TDateKind kind)
{
    Parts p;
    TPublicUtils::SeparateYMD(text, p.y, p.m, p.d, kind);
    return p;
}
} // namespace

TEST(TPublicUtils, ConvertsTextsBothWaysOnTheOfficialCalendar)
{
    const TextCase toGregorian[] = {
        {u"1403/01/01"_s, u"2024/03/20"_s}, {u"1403/01/02"_s, u"2024/03/21"_s}, {u"1399/12/30"_s, u"2021/03/20"_s},
        {u"1402/12/10"_s, u"2024/02/29"_s}, {u"1403/12/30"_s, u"2025/03/20"_s}, {u"1404/01/01"_s, u"2025/03/21"_s},
        {u"1402/1/5"_s, u"2023/03/25"_s},
    };
    for (const TextCase &c : toGregorian)
        EXPECT_EQ(TPublicUtils::SolarToGregorian(c.input), c.expected) << c.input.toStdString();
    const TextCase toSolar[] = {
        {u"2024/03/20"_s, u"1403/01/01"_s}, {u"2024/03/21"_s, u"1403/01/02"_s}, {u"2025/03/20"_s, u"1403/12/30"_s},
        {u"2025/03/21"_s, u"1404/01/01"_s}, {u"2024/3/5"_s, u"1402/12/15"_s},
    };
    for (const TextCase &c : toSolar)
        EXPECT_EQ(TPublicUtils::GregorianToSolar(c.input), c.expected) << c.input.toStdString();
    EXPECT_EQ(TPublicUtils::ConvertDate(u"1403/12/30"_s, SOLAR), u"2025/03/20"_s);
    EXPECT_EQ(TPublicUtils::ConvertDate(u"2025/03/20"_s, GREGORIAN), u"1403/12/30"_s);
    EXPECT_EQ(TPublicUtils::ConvertYear(u"1403/12/30"_s, SOLAR), 2025);
    EXPECT_EQ(TPublicUtils::ConvertMonth(u"2025/03/21"_s, GREGORIAN), 1);
    EXPECT_EQ(TPublicUtils::GregorianToSolar(QDate(2026, 3, 21)), u"1405/01/01"_s);
    EXPECT_EQ(TPublicUtils::MiladiDate(QDate(2026, 3, 21)), u"2026/03/21"_s);
}

TEST(TPublicUtils, InvalidSolarDateIsNeverTakenForAGregorianOne)
{
    for (const QString &bad : {u"1400/12/30"_s, u"1404/12/30"_s, u"1402/07/31"_s, u""_s, u"1402/13/01"_s})
    {
        EXPECT_TRUE(TPublicUtils::SolarToGregorian(bad).isEmpty()) << bad.toStdString();
        EXPECT_TRUE(TPublicUtils::ConvertDate(bad, SOLAR).isEmpty()) << bad.toStdString();
        EXPECT_TRUE(TPublicUtils::IncDay(bad, SOLAR, 1).isEmpty()) << bad.toStdString();
        EXPECT_TRUE(TPublicUtils::DecDay(bad, SOLAR, 1).isEmpty()) << bad.toStdString();
        EXPECT_THROW(TPublicUtils::DaysBetween(bad, u"1402/01/01"_s, SOLAR), Durvan::DateConversionError);
    }
    EXPECT_TRUE(TPublicUtils::GregorianToSolar(u"2023/02/29"_s).isEmpty());
    Word y = 1404, m = 12, d = 30;
    EXPECT_FALSE(TPublicUtils::SolarToGregorian(y, m, d));
    EXPECT_EQ(y, 1404);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 30);
}

// A date is written anew in the other calendar only from the calendar it is really in: a solar
// text read as Gregorian gave 784/07/03 for 1405/09/25. Anything else comes back as it is.
TEST(DateInOtherCalendar, ConvertsOnlyADateOfItsOwnCalendar)
{
    const struct
    {
        QString text;
        TDateKind from;
        QString expected;
    } cases[] = {
        {u"1405/09/25"_s, SOLAR, u"2026/12/16"_s},
        {u"2026/12/16"_s, GREGORIAN, u"1405/09/25"_s},
        {u"1403/12/30"_s, SOLAR, u"2025/03/20"_s},
        {u" 2025/03/21 "_s, GREGORIAN, u"1404/01/01"_s},
        // The text is in the other calendar: its year says so.
        {u"1405/09/25"_s, GREGORIAN, u"1405/09/25"_s},
        {u"2026/12/16"_s, SOLAR, u"2026/12/16"_s},
        // No date of its calendar, or no date at all.
        {u"1404/12/30"_s, SOLAR, u"1404/12/30"_s},
        {u"1405/09/"_s, SOLAR, u"1405/09/"_s},
        {u"2026/02/30"_s, GREGORIAN, u"2026/02/30"_s},
        {u"abc"_s, GREGORIAN, u"abc"_s},
        {u"ab/cd/ef"_s, SOLAR, u"ab/cd/ef"_s},
        {QString(), SOLAR, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Durvan::DateInOtherCalendar(c.text, c.from), c.expected) << c.text.toStdString();
    EXPECT_EQ(Durvan::DateKindOf(true), GREGORIAN);
    EXPECT_EQ(Durvan::DateKindOf(false), SOLAR);
}

TEST(TPublicUtils, ConvertsPartsInPlace)
{
    Word y = 1403, m = 12, d = 30;
    ASSERT_TRUE(TPublicUtils::SolarToGregorian(y, m, d));
    EXPECT_EQ(QDate(y, m, d), QDate(2025, 3, 20));
    ASSERT_TRUE(TPublicUtils::GregorianToSolar(y, m, d));
    EXPECT_EQ(y, 1403);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 30);
    y = 2023, m = 2, d = 29;
    EXPECT_FALSE(TPublicUtils::GregorianToSolar(y, m, d));
    EXPECT_EQ(d, 29);
}

TEST(TPublicUtils, ValidityAndMonthLengths)
{
    EXPECT_TRUE(TPublicUtils::IsLeapYear(SOLAR, 1403));
    EXPECT_FALSE(TPublicUtils::IsLeapYear(SOLAR, 1404));
    EXPECT_TRUE(TPublicUtils::IsLeapYear(GREGORIAN, 2000));
    EXPECT_FALSE(TPublicUtils::IsLeapYear(GREGORIAN, 1900));
    EXPECT_EQ(TPublicUtils::DaysOfMonth(SOLAR, 1403, 12), 30);
    EXPECT_EQ(TPublicUtils::DaysOfMonth(SOLAR, 1404, 12), 29);
    EXPECT_EQ(TPublicUtils::DaysOfMonth(GREGORIAN, 2024, 2), 29);
    EXPECT_EQ(TPublicUtils::DaysOfMonth(SOLAR, 0, 1), 0);
    EXPECT_EQ(TPublicUtils::DaysOfMonth(SOLAR, 1402, 13), 0);
    EXPECT_TRUE(TPublicUtils::IsDateValid(SOLAR, u"1399/12/30"_s));
    EXPECT_FALSE(TPublicUtils::IsDateValid(SOLAR, u"1400/12/30"_s));
    EXPECT_FALSE(TPublicUtils::IsDateValid(SOLAR, u""_s));
    EXPECT_EQ(TPublicUtils::DaysToDate(SOLAR, 1403, 12, 30), 366);
    EXPECT_EQ(TPublicUtils::DaysToDate(GREGORIAN, 2024, 3, 1), 61);
    EXPECT_EQ(TPublicUtils::DaysToDate(SOLAR, 1404, 12, 30), 0);

    Word m = 0, d = 0;
    EXPECT_TRUE(TPublicUtils::DateOfDay(GREGORIAN, 60, 2024, m, d));
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 29);
    EXPECT_TRUE(TPublicUtils::DateOfDay(SOLAR, 366, 1403, m, d));
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 30);
    EXPECT_FALSE(TPublicUtils::DateOfDay(SOLAR, 366, 1404, m, d));
    EXPECT_EQ(m, 0);

    EXPECT_TRUE(TPublicUtils::MonthValidityCheck(u""_s));
    EXPECT_TRUE(TPublicUtils::MonthValidityCheck(u"0"_s));
    EXPECT_TRUE(TPublicUtils::MonthValidityCheck(u"12"_s));
    EXPECT_FALSE(TPublicUtils::MonthValidityCheck(u"13"_s));
    EXPECT_FALSE(TPublicUtils::MonthValidityCheck(u"00"_s));
    EXPECT_THROW(TPublicUtils::MonthValidityCheck(u"1a"_s), Durvan::DateConversionError);
}

TEST(TPublicUtils, SplitsAndJoinsTexts)
{
    const struct
    {
        QString text;
        Word y, m, d;
    } solar[] = {
        {u""_s, 0, 0, 0},
        {u"140/01/01"_s, 0, 1, 1},
        {u"1402/13/01"_s, 1402, 0, 1},
        {u"1402/01/32"_s, 1402, 1, 0},
        {u"1402/5/7"_s, 1402, 5, 7},
        {u"1402"_s, 0, 0, 0},
    };
    for (const auto &c : solar)
    {
        const Parts p = split(c.text, SOLAR);
        EXPECT_EQ(p.y, c.y) << c.text.toStdString();
        EXPECT_EQ(p.m, c.m) << c.text.toStdString();
        EXPECT_EQ(p.d, c.d) << c.text.toStdString();
    }
    Word y = 9, m = 9, d = 9;
    TPublicUtils::ResetYMD(u"1402/5"_s, y, m, d, SOLAR);
    EXPECT_EQ(y + m + d, 0);

    // A Gregorian text that is no date is read by position and stops at the first non-number.
    y = 7, m = 7, d = 7;
    TPublicUtils::SeparateYMD(u"2024/xx/05"_s, y, m, d, GREGORIAN);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(d, 7);

    QString yp, mp, dp;
    TPublicUtils::SeparateParts(u"1402/01/05"_s, yp, mp, dp, SOLAR);
    EXPECT_EQ(yp + u'|' + mp + u'|' + dp, u"1402|01|05"_s);
    TPublicUtils::SeparateParts(u"2024/03/05"_s, yp, mp, dp, GREGORIAN);
    EXPECT_EQ(yp + u'|' + mp + u'|' + dp, u"2024|03|05"_s);
    EXPECT_THROW(TPublicUtils::SeparateParts(u"2024/02/30"_s, yp, mp, dp, GREGORIAN), Durvan::DateConversionError);

    EXPECT_EQ(TPublicUtils::ConcatenateDate(1400, 12, 30, SOLAR), u"1400/12/30"_s);
    EXPECT_EQ(TPublicUtils::ConcatenateDate(2023, 2, 31, GREGORIAN), u"2023/02/28"_s);
    EXPECT_EQ(TPublicUtils::ConcatenateDate(24, 1, 5, GREGORIAN), u"0024/01/05"_s);
    EXPECT_THROW(TPublicUtils::ConcatenateDate(2023, 0, 1, GREGORIAN), Durvan::DateConversionError);

    EXPECT_EQ(TPublicUtils::YearPartOf(u"1402/05/07"_s, SOLAR), 1402);
    EXPECT_EQ(TPublicUtils::MonthPartOf(u"1402/05/07"_s, SOLAR), 5);
    EXPECT_EQ(TPublicUtils::DayPartOf(u"1402/05/07"_s, SOLAR), 7);
    EXPECT_EQ(TPublicUtils::IntGetRawDate(u"1402/05/07/9"_s), u"140205079"_s);
    EXPECT_EQ(TPublicUtils::IntGetRawDate(u"  "_s), u""_s);
    EXPECT_EQ(TPublicUtils::IntGetDateWithDiv(u"1402/05/07"_s, u"-"_s), u"1402-05-07"_s);
    EXPECT_EQ(TPublicUtils::CountsSeparator(u"1402/05/07"_s), 2);
    EXPECT_TRUE(TPublicUtils::CheckPrevChar(u"1402/"_s, 5, u"/"_s));
    EXPECT_FALSE(TPublicUtils::CheckPrevChar(u"1402/"_s, 4, u"/"_s));
    EXPECT_FALSE(TPublicUtils::CheckPrevChar(u"1402/"_s, 0, u"/"_s));
}

TEST(TPublicUtils, MonthAndYearArithmeticCapsAtTheCommonYearLength)
{
    EXPECT_EQ(TPublicUtils::DecMonth(u"1402/03/15"_s, SOLAR, 5), u"1401/10/15"_s);
    EXPECT_EQ(TPublicUtils::DecMonth(u"1402/03/15"_s, SOLAR, 3), u"1401/12/15"_s);
    EXPECT_EQ(TPublicUtils::DecMonth(u"1402/03/15"_s, SOLAR, 27), u"1399/12/15"_s);
    EXPECT_EQ(TPublicUtils::IncMonth(u"1402/11/15"_s, SOLAR, 14), u"1404/01/15"_s);
    EXPECT_EQ(TPublicUtils::IncMonth(u"1403/11/30"_s, SOLAR, 1), u"1403/12/29"_s);
    EXPECT_EQ(TPublicUtils::IncMonth(u"1402/06/31"_s, SOLAR, 1), u"1402/07/30"_s);
    EXPECT_EQ(TPublicUtils::IncMonth(u"2024/01/31"_s, GREGORIAN, 1), u"2024/02/28"_s);
    EXPECT_EQ(TPublicUtils::IncMonth(u"2024/12/31"_s, GREGORIAN, 1), u"2025/01/31"_s);
    EXPECT_EQ(TPublicUtils::IncYear(u"1402/05/07"_s, SOLAR, 3), u"1405/05/07"_s);
    EXPECT_EQ(TPublicUtils::DecYear(u"2024/02/29"_s, GREGORIAN, 1), u"2023/02/28"_s);
    EXPECT_EQ(TPublicUtils::GotoYear(u"1402/05/07"_s, 1410, SOLAR), u"1410/05/07"_s);
    EXPECT_EQ(TPublicUtils::GotoMonth(u"1402/05/31"_s, 8, SOLAR), u"1402/08/31"_s);
    EXPECT_EQ(TPublicUtils::GotoMonth(u"1402/05/07"_s, 13, SOLAR), u"1402/05/07"_s);
    EXPECT_EQ(TPublicUtils::GotoDay(u"1399/12/10"_s, 30, SOLAR), u"1399/12/10"_s);
    EXPECT_EQ(TPublicUtils::GotoDay(u"1399/12/10"_s, 29, SOLAR), u"1399/12/29"_s);
}

TEST(TPublicUtils, DayArithmeticRunsOnTheRealCalendar)
{
    EXPECT_EQ(TPublicUtils::IncDay(u"1403/12/29"_s, SOLAR, 1), u"1403/12/30"_s);
    EXPECT_EQ(TPublicUtils::IncDay(u"1403/12/30"_s, SOLAR, 1), u"1404/01/01"_s);
    EXPECT_EQ(TPublicUtils::IncDay(u"1404/12/29"_s, SOLAR, 1), u"1405/01/01"_s);
    EXPECT_EQ(TPublicUtils::DecDay(u"1405/01/01"_s, SOLAR, 365), u"1404/01/01"_s);
    EXPECT_EQ(TPublicUtils::DecDay(u"1405/01/01"_s, SOLAR, 366), u"1403/12/30"_s);
    EXPECT_EQ(TPublicUtils::IncDay(u"2024/02/28"_s, GREGORIAN, 2), u"2024/03/01"_s);
    EXPECT_EQ(TPublicUtils::DecDay(u"2024/03/01"_s, GREGORIAN, 1), u"2024/02/29"_s);
    EXPECT_THROW(TPublicUtils::IncDay(u"2023/02/29"_s, GREGORIAN, 1), Durvan::DateConversionError);
    EXPECT_EQ(TPublicUtils::DaysBetween(u"1403/01/01"_s, u"1404/01/01"_s, SOLAR), 366);
    EXPECT_EQ(TPublicUtils::DaysBetween(u"1404/01/01"_s, u"1403/01/01"_s, SOLAR), 366);
    EXPECT_EQ(TPublicUtils::DaysBetween(u"2024/01/01"_s, u"2025/01/01"_s, GREGORIAN), 366);
}

TEST(TPublicUtils, WeekdaysWeeksAndRemainingDays)
{
    // 1402/01/04 was a Friday, 1402/01/05 a Saturday, 1402/01/10 a Thursday.
    EXPECT_EQ(TPublicUtils::IntDayOfWeek(u"1402/01/04"_s, SOLAR), 1);
    EXPECT_EQ(TPublicUtils::IntDayOfWeek(u"1402/01/10"_s, SOLAR), 7);
    EXPECT_EQ(TPublicUtils::IntGetWeekRemainDays(u"1402/01/05"_s, SOLAR), 5);
    EXPECT_EQ(TPublicUtils::IntGetWeekRemainDays(u"1402/01/04"_s, SOLAR), 6);
    EXPECT_EQ(TPublicUtils::IntDayOfWeek(u"2023/03/26"_s, GREGORIAN), 1); // a Sunday
    EXPECT_EQ(TPublicUtils::IntDayOfWeek(u"2023/03/25"_s, GREGORIAN), 7);
    EXPECT_EQ(TPublicUtils::IntDayOfWeek(u"1404/12/30"_s, SOLAR), 0);

    EXPECT_EQ(TPublicUtils::GetWeekOfTheYear(u"1402/01/07"_s, SOLAR), 1);
    EXPECT_EQ(TPublicUtils::GetWeekOfTheYear(u"1402/01/08"_s, SOLAR), 2);
    EXPECT_EQ(TPublicUtils::GetWeekOfTheYear(u"2021/01/01"_s, GREGORIAN), 53);

    EXPECT_EQ(TPublicUtils::IntGetMonthRemainDay(u"1399/12/30"_s, SOLAR), 0);
    EXPECT_EQ(TPublicUtils::IntGetMonthRemainDay(u"1404/12/20"_s, SOLAR), 9);
    EXPECT_EQ(TPublicUtils::IntGetYearRemainDays(u"1399/12/29"_s, SOLAR), 1);
    EXPECT_EQ(TPublicUtils::IntGetYearRemainDays(u"1403/01/01"_s, SOLAR), 365);
    EXPECT_EQ(TPublicUtils::IntGetYearRemainDays(u"2024/01/01"_s, GREGORIAN), 365);
}

TEST(TPublicUtils, TodayInBothCalendars)
{
    const QDate before = QDate::currentDate();
    const QString solar = TPublicUtils::FillDate(SOLAR);
    const QString gregorian = TPublicUtils::FillDate(GREGORIAN);
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(solar == TPublicUtils::GregorianToSolar(before) || solar == TPublicUtils::GregorianToSolar(after));
    EXPECT_TRUE(gregorian == before.toString(u"yyyy/MM/dd"_s) || gregorian == after.toString(u"yyyy/MM/dd"_s));
}

TEST(TPublicUtils, NumberInWordsJoinsWithDoubleBlanks)
{
    EXPECT_EQ(TPublicUtils::ConvertToPersianAlpha(0), u""_s);
    EXPECT_EQ(TPublicUtils::FullDigitConvert(u" 5 "_s), u"5 "_s);
    // 1402: one, thousand, four hundred, two, each joined by the joining word.
    const QString one = TPublicUtils::ConvertToPersianAlpha(1);
    const QString thousand = TPublicUtils::ConvertToPersianAlpha(1000);
    const QString fourHundred = TPublicUtils::ConvertToPersianAlpha(400);
    const QString two = TPublicUtils::ConvertToPersianAlpha(2);
    const QChar joinLetter =
        TPublicUtils::ConvertToPersianAlpha(21).at(TPublicUtils::ConvertToPersianAlpha(20).size() + 2);
    ASSERT_TRUE(thousand.startsWith(one + u' '));
    EXPECT_EQ(TPublicUtils::ConvertToPersianAlpha(1402),
              thousand + u"  "_s + joinLetter + u' ' + fourHundred + u"  "_s + joinLetter + u' ' + two);
    EXPECT_FALSE(TPublicUtils::ConvertToPersianAlpha(15).endsWith(u' '));
    EXPECT_FALSE(TPublicUtils::ConvertToPersianAlpha(15).contains(u' '));
    // A zero group writes no scale word: one million and five.
    const QString thousandWord = thousand.mid(one.size() + 1);
    EXPECT_FALSE(TPublicUtils::ConvertToPersianAlpha(1000005).contains(thousandWord));
    EXPECT_TRUE(TPublicUtils::ConvertToPersianAlpha(1000005).endsWith(TPublicUtils::ConvertToPersianAlpha(5)));
}

TEST(TPublicUtils, ChangeColorMovesTheLighterColourUp)
{
    TColor c1 = Durvan::tcolorFromColor(QColor::fromHslF(0.5f, 0.5f, 0.5f));
    TColor c2 = Durvan::tcolorFromColor(QColor::fromHslF(0.0f, 0.5f, 0.5f));
    const float l2Before = Durvan::colorFromTColor(c2).lightnessF();
    TPublicUtils::ChangeColor(c1, c2);
    EXPECT_NEAR(Durvan::colorFromTColor(c1).lightnessF() * 240, 200, 1.0);
    EXPECT_NEAR(Durvan::colorFromTColor(c2).lightnessF(), l2Before, 0.01);

    TColor white = clWhite;
    TColor nearWhite = Durvan::tcolorFromColor(QColor::fromHslF(0.0f, 0.0f, 0.95f));
    TPublicUtils::ChangeColor(white, nearWhite);
    EXPECT_EQ(white, clWhite);
    EXPECT_NEAR(Durvan::colorFromTColor(nearWhite).lightnessF() * 240, 160, 1.0);
}

TEST(TPublicUtils, NameTablesForTheControls)
{
    EXPECT_EQ(TPublicUtils::WeekDayName(GREGORIAN, 0), u"Sun"_s);
    EXPECT_EQ(TPublicUtils::ShortWeekDayName(GREGORIAN, 6), u"Sat"_s);
    EXPECT_EQ(TPublicUtils::MonthName(GREGORIAN, 3), u"March"_s);
    EXPECT_EQ(TPublicUtils::ShortMonthName(GREGORIAN, 3), u"March"_s);
    EXPECT_EQ(TPublicUtils::CalendarSwitchLetter(SOLAR), u"C"_s);
    EXPECT_TRUE(TPublicUtils::WeekDayName(SOLAR, 7).isEmpty());
    // Solar weekday tables begin on Friday, whose short and long names are the same.
    EXPECT_EQ(TPublicUtils::WeekDayName(SOLAR, 0), TPublicUtils::ShortWeekDayName(SOLAR, 0));
    EXPECT_EQ(TPublicUtils::MonthName(SOLAR, 1), Durvan::solarMonthName(1));
    EXPECT_EQ(TPublicUtils::LeapMonth(SOLAR), 12);
    EXPECT_EQ(TPublicUtils::CommonMonthLength(SOLAR, 12), 29);
    EXPECT_EQ(TPublicUtils::CommonMonthLength(GREGORIAN, 2), 28);
}
