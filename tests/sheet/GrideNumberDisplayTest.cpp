/*
 * Checks how number texts are shown, recognised and continued. Float columns display values with
 * separators while edit text stays as stored. The tests also cover which texts ReadsAsNumber
 * accepts, FloatCellText formatting, and the series that fill and paste extend for numbers, dates
 * and times. The last test covers ReformatTypedNumber keeping the caret beside the same digit.
 * Each case table runs under SCOPED_TRACE so a failure names its input.
 */
#include <gtest/gtest.h>

#include "foundation/CurrencyFunctions.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
TEST(GrideNumberDisplay, OnlyFloatColumnsShowNumbersWithSeparators)
{
    TQVGrideModel grid(0);
    grid.setColCount(3);
    // Only column 1 is a float column; column 2 is a plain number column and serves as the
    // contrast.
    grid.SetAttribs(u"n,f,n"_s);
    // The first cell of each row covers a plain decimal, a negative, an exponent past the range, a
    // text that already has separators, Persian digits and a text with trailing letters.
    const QList<QStringList> rows = {{u"1000000.5"_s, u"1000000.5"_s}, {u"-1234"_s, u"x"_s},   {u"1E21"_s, QString()},
                                     {u"1,234"_s, QString()},          {u"۱۲۳۴"_s, QString()}, {u"12abc"_s, QString()}};
    grid.SetDataRows(rows);
    // "1,234" and the Persian-digit text both display as "1,234", "1E21" displays the out-of-range
    // text, and "12abc" displays as typed.
    const QStringList shown = {u"1,000,000.5"_s, u"-1,234"_s, Durvan::SheetTexts::AmountOutOfRange,
                               u"1,234"_s,       u"1,234"_s,  u"12abc"_s};
    for (int r = 0; r < rows.size(); ++r)
    {
        SCOPED_TRACE(rows.at(r).at(0).toStdString());
        EXPECT_EQ(grid.data(grid.index(r, 1), Qt::DisplayRole).toString(), shown.at(r));
        // EditRole returns the stored text unchanged, so an editor starts from what was typed and
        // not from the separated form.
        EXPECT_EQ(grid.data(grid.index(r, 1), Qt::EditRole).toString(), rows.at(r).at(0));
        // The "n" column displays exactly what is stored, even "1000000.5" without separators.
        EXPECT_EQ(grid.data(grid.index(r, 2), Qt::DisplayRole).toString(), rows.at(r).at(1));
    }
    EXPECT_TRUE(grid.data(grid.index(0, 1), TQVGrideModel::FloatCellRole).toBool());
    EXPECT_FALSE(grid.data(grid.index(0, 2), TQVGrideModel::FloatCellRole).toBool());
}

TEST(GrideNumberDisplay, NumberFormsThatReadAsNumbers)
{
    // Accepted forms are plain ASCII decimals with an optional sign, a bare leading or trailing
    // point, and an exponent after a mantissa.
    for (const QString &yes : {u"12"_s, u"-3.5"_s, u"+7."_s, u".25"_s, u"1e5"_s, u"2.5E-3"_s})
        EXPECT_TRUE(Durvan::ReadsAsNumber(yes)) << yes.toStdString();
    // Separators, Persian digits, a second point, a lone sign and an exponent with no mantissa are
    // all refused.
    for (const QString &no : {u""_s, u"1,000"_s, u"e5"_s, u"1.2.3"_s, u"۱۲"_s, u"abc"_s, u"-"_s})
        EXPECT_FALSE(Durvan::ReadsAsNumber(no)) << no.toStdString();
}

TEST(GrideNumberDisplay, FloatValuesWrittenIntoCells)
{
    // The second argument is 2, yet 1234.5 is written with one decimal and no trailing zero.
    EXPECT_EQ(Durvan::FloatCellText(1234.5, 2), u"1,234.5"_s);
    EXPECT_EQ(Durvan::FloatCellText(1e21, 2), Durvan::SheetTexts::AmountOutOfRange);
    EXPECT_EQ(Durvan::FloatCellText(-1000, 2), u"-1,000"_s);
}

TEST(GrideNumberDisplay, SeriesWithADecimalPointGetSeparators)
{
    // The step is the difference of the two values. 1000.5 to 2000.5 steps by 1000 and every value
    // keeps separators. 1 to 1.5 steps by 0.5, and the third value 2 drops its decimal part. Two
    // whole numbers give an empty list and are left to another series.
    EXPECT_EQ(Durvan::DecimalSeries(u"1000.5"_s, u"2000.5"_s, 5, 2),
              (QStringList{u"1,000.5"_s, u"2,000.5"_s, u"3,000.5"_s, u"4,000.5"_s, u"5,000.5"_s}));
    EXPECT_EQ(Durvan::DecimalSeries(u"1"_s, u"1.5"_s, 3, 2), (QStringList{u"1"_s, u"1.5"_s, u"2"_s}));
    EXPECT_TRUE(Durvan::DecimalSeries(u"1000"_s, u"2000"_s, 5, 2).isEmpty());
}

TEST(GrideNumberDisplay, PastedSeriesOfWholeNumbersAndTexts)
{
    // Whole numbers continue without separators. 10 then 7 steps by -3 to 4 and 1. "Kg" and "5"
    // form no series, so the two texts repeat in turn.
    EXPECT_EQ(Durvan::PastedSeries(u"1000.5"_s, u"2000.5"_s, 3, 2),
              (QStringList{u"1,000.5"_s, u"2,000.5"_s, u"3,000.5"_s}));
    EXPECT_EQ(Durvan::PastedSeries(u"1000"_s, u"2000"_s, 4, 2),
              (QStringList{u"1000"_s, u"2000"_s, u"3000"_s, u"4000"_s}));
    EXPECT_EQ(Durvan::PastedSeries(u"10"_s, u"7"_s, 4, 2), (QStringList{u"10"_s, u"7"_s, u"4"_s, u"1"_s}));
    EXPECT_EQ(Durvan::PastedSeries(u"Kg"_s, u"5"_s, 3, 2), (QStringList{u"Kg"_s, u"5"_s, u"Kg"_s}));
}

TEST(GrideNumberDisplay, DateAndTimeSeriesCountOnByTheirDifference)
{
    using Durvan::TSeriesCalendar;
    constexpr TSeriesCalendar Solar = TSeriesCalendar::Solar;
    constexpr TSeriesCalendar Gregorian = TSeriesCalendar::Gregorian;
    struct Case
    {
        QString first;
        QString second;
        TSeriesCalendar calendar;
        QStringList series;
    };
    const QList<Case> cases = {
        {u"1403/01/15"_s, u"1403/01/17"_s, Solar, {u"1403/01/15"_s, u"1403/01/17"_s, u"1403/01/19"_s, u"1403/01/21"_s}},
        // over the end of a 31-day month, and of a common and a leap year
        {u"1403/06/30"_s, u"1403/06/31"_s, Solar, {u"1403/06/30"_s, u"1403/06/31"_s, u"1403/07/01"_s, u"1403/07/02"_s}},
        {u"1402/12/28"_s, u"1402/12/29"_s, Solar, {u"1402/12/28"_s, u"1402/12/29"_s, u"1403/01/01"_s, u"1403/01/02"_s}},
        {u"1403/12/29"_s, u"1403/12/30"_s, Solar, {u"1403/12/29"_s, u"1403/12/30"_s, u"1404/01/01"_s, u"1404/01/02"_s}},
        // the first value's form: no zeros before one digit, another separator, counting down
        {u"1403/1/12"_s, u"1403/1/19"_s, Solar, {u"1403/1/12"_s, u"1403/1/19"_s, u"1403/1/26"_s, u"1403/2/2"_s}},
        {u"1403-01-02"_s, u"1403-01-01"_s, Solar, {u"1403-01-02"_s, u"1403-01-01"_s, u"1402-12-29"_s, u"1402-12-28"_s}},
        {u"2024/02/27"_s,
         u"2024/02/28"_s,
         Gregorian,
         {u"2024/02/27"_s, u"2024/02/28"_s, u"2024/02/29"_s, u"2024/03/01"_s}},
        {u"2023/12/01"_s,
         u"2023/12/31"_s,
         Gregorian,
         {u"2023/12/01"_s, u"2023/12/31"_s, u"2024/01/30"_s, u"2024/02/29"_s}},
        // times by their difference in minutes, round the clock after midnight and before it
        {u"08:30"_s, u"09:15"_s, Solar, {u"08:30"_s, u"09:15"_s, u"10:00"_s, u"10:45"_s}},
        {u"22:00"_s, u"23:30"_s, Solar, {u"22:00"_s, u"23:30"_s, u"01:00"_s, u"02:30"_s}},
        {u"0:30"_s, u"0:10"_s, Solar, {u"0:30"_s, u"0:10"_s, u"23:50"_s, u"23:30"_s}},
        {u"10:00:30"_s, u"10:01:00"_s, Solar, {u"10:00:30"_s, u"10:01:00"_s, u"10:01:30"_s, u"10:02:00"_s}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(QString(c.first + u' ' + c.second).toStdString());
        // Four values are asked for with 2 decimals. In the "1403/1/12" case the step is 7 days:
        // 1/26 + 7 passes a 31-day month and gives 2/2. In the Gregorian case, 12/01 to 12/31 is
        // 30 days, landing on 2024/01/30 and then 2024/02/29 in a leap year.
        EXPECT_EQ(Durvan::PastedSeries(c.first, c.second, 4, 2, c.calendar), c.series);
    }

    // No date of the calendar, or no time: the texts are repeated in turn.
    const QList<std::pair<QString, TSeriesCalendar>> notDates = {
        {u"1403/07/31"_s, Solar},     // the seventh solar month has 30 days
        {u"1403/06/31"_s, Gregorian}, // June has 30
        {u"1403/13/01"_s, Solar},     {u"03/01/15"_s, Solar}, {u"24:00"_s, Solar}, {u"10:60"_s, Solar},
    };
    for (const auto &[text, calendar] : notDates)
    {
        SCOPED_TRACE(text.toStdString());
        // Each text is refused both as a date and as a time, so PastedSeries below falls back to
        // repeating the pair.
        EXPECT_TRUE(Durvan::DateSeries(text, text, 3, calendar).isEmpty());
        EXPECT_TRUE(Durvan::TimeSeries(text, text, 3).isEmpty());
        EXPECT_EQ(Durvan::PastedSeries(text, u"1403/01/01"_s, 3, 2, calendar),
                  (QStringList{text, u"1403/01/01"_s, text}));
    }
}

TEST(GrideNumberDisplay, TypedNumbersKeepTheCaretByTheSameDigit)
{
    struct Case
    {
        QString typed;
        int caret;
        QString text;
        int newCaret;
    };
    const QList<Case> cases = {
        {u"1234"_s, 4, u"1,234"_s, 5},    // one separator more
        {u"1,2345"_s, 6, u"12,345"_s, 6}, // a separator moved
        {u"1,234"_s, 1, u"1,234"_s, 1},   // nothing to change
        {u"12,34"_s, 3, u"1,234"_s, 3},   // a digit deleted before the separator
        {u"1,0000"_s, 6, u"10,000"_s, 6}, {u"abc"_s, 2, u"abc"_s, 2},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.typed.toStdString());
        // For "1234" with the caret after the 4, the result "1,234" moves the caret to 5, still
        // after the 4. For "12,34" with the caret after the 2, the regrouped "1,234" keeps the
        // caret at 3, which is also after the 2.
        const Durvan::TypedNumber result = Durvan::ReformatTypedNumber(c.typed, c.caret, 2);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.caret, c.newCaret);
    }
}
} // namespace
