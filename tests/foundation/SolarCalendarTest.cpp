#include <gtest/gtest.h>

#include <vector>

#include <QDate>

#include "foundation/QVDateTimeUtils.h"
#include "foundation/SolarCalendar.h"
#include "foundation/SolarCalendarPackage.h"
#include "foundation/UnitDate.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// An independent reckoning of the official calendar's leap years: the published break-year
// rule written out again here, answering only whether a year has 366 days.
bool referenceLeap(int year)
{
    static const int breaks[] = {-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                 1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};
    int previous = breaks[0];
    int span = 0;
    for (int next : breaks)
    {
        if (next == breaks[0])
            continue;
        span = next - previous;
        if (year < next)
            break;
        previous = next;
    }
    int n = year - previous;
    if (span - n < 6)
        n = n - span + ((span + 4) / 33) * 33;
    return ((n + 1) % 33 - 1) % 4 == 0;
}

struct Day
{
    int sy, sm, sd;
    QDate gregorian;
};

// Every day from 1300/01/01 to 1499/12/29, walked one day at a time from the known first day.
std::vector<Day> referenceDays()
{
    std::vector<Day> days;
    days.reserve(73100);
    QDate g(1921, 3, 21);
    for (int y = 1300; y <= 1499; ++y)
    {
        for (int m = 1; m <= 12; ++m)
        {
            const int length = m <= 6 ? 31 : m <= 11 ? 30 : (referenceLeap(y) ? 30 : 29);
            for (int d = 1; d <= length; ++d)
            {
                days.push_back({y, m, d, g});
                g = g.addDays(1);
            }
        }
    }
    return days;
}

QString solarText(const Day &day)
{
    return QStringLiteral("%1/%2/%3").arg(day.sy).arg(day.sm, 2, 10, QChar(u'0')).arg(day.sd, 2, 10, QChar(u'0'));
}
} // namespace

TEST(SolarCalendar, EveryDayFrom1300To1499AgreesWithAnIndependentWalkBothWays)
{
    const std::vector<Day> days = referenceDays();
    ASSERT_EQ(days.back().sy, 1499);
    const qint64 firstRecordDay = DateRecToDayNumber({1300, 1, 1, false});
    for (std::size_t i = 0; i < days.size(); ++i)
    {
        const Day &day = days[i];
        const QString solar = solarText(day);
        const QString gregorian = day.gregorian.toString(u"yyyy/MM/dd"_s);

        const std::optional<CalendarDate> g = solarToGregorian({day.sy, day.sm, day.sd});
        ASSERT_TRUE(g.has_value()) << solar.toStdString();
        ASSERT_EQ(QDate(g->year, g->month, g->day), day.gregorian) << solar.toStdString();
        const std::optional<CalendarDate> back = gregorianToSolar(*g);
        ASSERT_TRUE(back && *back == (CalendarDate{day.sy, day.sm, day.sd})) << solar.toStdString();

        // The three date interfaces sit on the same calendar.
        ASSERT_EQ(TPublicUtils::SolarToGregorian(solar), gregorian) << solar.toStdString();
        ASSERT_EQ(TPublicUtils::GregorianToSolar(gregorian), solar) << gregorian.toStdString();
        ASSERT_EQ(JalaliToGregorianText(solar), gregorian) << solar.toStdString();
        ASSERT_EQ(GregorianToJalaliText(gregorian), solar) << gregorian.toStdString();
        ASSERT_EQ(DateRecToDayNumber({day.sy, day.sm, day.sd, false}) - firstRecordDay, static_cast<qint64>(i));
    }
}

TEST(SolarCalendar, OfficialCalendarFactsHold)
{
    const struct
    {
        CalendarDate solar;
        QDate gregorian;
    } facts[] = {
        {{1403, 12, 30}, QDate(2025, 3, 20)}, {{1404, 12, 29}, QDate(2026, 3, 20)}, {{1405, 1, 1}, QDate(2026, 3, 21)},
        {{1408, 1, 1}, QDate(2029, 3, 20)},   {{1436, 12, 30}, QDate(2058, 3, 20)}, {{1300, 1, 1}, QDate(1921, 3, 21)},
        {{1403, 1, 1}, QDate(2024, 3, 20)},   {{1399, 12, 30}, QDate(2021, 3, 20)},
    };
    for (const auto &fact : facts)
    {
        const std::optional<CalendarDate> g = solarToGregorian(fact.solar);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(QDate(g->year, g->month, g->day), fact.gregorian) << fact.solar.year << '/' << fact.solar.month;
        EXPECT_EQ(gregorianToSolar({fact.gregorian.year(), fact.gregorian.month(), fact.gregorian.day()}), fact.solar);
    }
}

TEST(SolarCalendar, LeapYearsFollowTheOfficialCalendarNotTheOldFormula)
{
    for (int year : {1399, 1403, 1408, 1412, 1416, 1436})
        EXPECT_TRUE(isSolarLeapYear(year)) << year;
    for (int year : {1400, 1401, 1402, 1404, 1405, 1437})
        EXPECT_FALSE(isSolarLeapYear(year)) << year;
    EXPECT_EQ(solarMonthLength(1403, 12), 30);
    EXPECT_EQ(solarMonthLength(1404, 12), 29);
    EXPECT_FALSE(isValidSolarDate(1404, 12, 30));
    EXPECT_TRUE(isValidSolarDate(1403, 12, 30));
}

TEST(SolarCalendar, MonthLengthsAndRangeEdges)
{
    EXPECT_EQ(solarMonthLength(1402, 6), 31);
    EXPECT_EQ(solarMonthLength(1402, 7), 30);
    EXPECT_EQ(solarMonthLength(1402, 0), 0);
    EXPECT_EQ(solarMonthLength(1402, 13), 0);
    EXPECT_EQ(gregorianMonthLength(2024, 2), 29);
    EXPECT_EQ(gregorianMonthLength(1900, 2), 28);
    EXPECT_EQ(gregorianMonthLength(2000, 2), 29);

    EXPECT_FALSE(solarYearStart(3178).has_value());
    EXPECT_TRUE(solarYearStart(3177).has_value());
    EXPECT_FALSE(solarToGregorian({0, 1, 1}).has_value());
    EXPECT_FALSE(solarToGregorian({3178, 1, 1}).has_value());
    EXPECT_TRUE(solarToGregorian({SOLAR_LAST_YEAR, 12, 29}).has_value());
    EXPECT_FALSE(gregorianToSolar({2023, 2, 29}).has_value());
    // The day before the first solar year lies outside the calendar.
    EXPECT_FALSE(gregorianToSolar({622, 3, 20}).has_value());
    EXPECT_EQ(gregorianToSolar({622, 3, 22}), (CalendarDate{1, 1, 1}));
}

TEST(SolarCalendar, WeekdaysAndTodayComeFromTheSameDayCount)
{
    // 1403/01/01 was a Wednesday.
    EXPECT_EQ(dayOfWeekOfDayNumber(*solarToDayNumber(1403, 1, 1)), Qt::Wednesday);
    EXPECT_EQ(dayOfWeekOfDayNumber(QDate(2026, 12, 13).toJulianDay()), Qt::Sunday);
    EXPECT_EQ(solarDayOfWeek({1405, 1, 1}), Qt::Saturday);
    EXPECT_EQ(gregorianDayOfWeek({2026, 3, 21}), Qt::Saturday);
    EXPECT_EQ(solarDayOfWeek({1404, 12, 30}), 0);
    EXPECT_EQ(gregorianDayOfWeek({2026, 2, 29}), 0);

    const QDate before = QDate::currentDate();
    const CalendarDate today = todaySolar();
    const QDate after = QDate::currentDate();
    const std::optional<CalendarDate> g = solarToGregorian(today);
    ASSERT_TRUE(g.has_value());
    const QDate asDate(g->year, g->month, g->day);
    EXPECT_TRUE(asDate == before || asDate == after);
}

TEST(SolarCalendar, MonthNamesForTheControls)
{
    EXPECT_EQ(gregorianMonthName(1), u"January"_s);
    EXPECT_EQ(gregorianMonthName(12), u"December"_s);
    EXPECT_TRUE(gregorianMonthName(0).isEmpty());
    EXPECT_TRUE(solarMonthName(13).isEmpty());
    // The long name is the short one followed by the word for month.
    for (int m = 1; m <= 12; ++m)
    {
        EXPECT_TRUE(solarMonthName(m).startsWith(solarMonthShortName(m) + u' ')) << m;
        EXPECT_FALSE(solarMonthShortName(m).isEmpty());
    }
}
