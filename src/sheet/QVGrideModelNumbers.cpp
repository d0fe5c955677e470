/*
 * Reads numeric text, formats figures for cells and builds the series a two-value paste or fill
 * runs on. PastedSeries tries decimals, then dates, then times, then whole numbers, and otherwise
 * alternates the two texts; an empty list from any of these means "not this kind". Dates are read
 * as year, month and day in a Gregorian or solar calendar and stepped by day number. Times are
 * stepped in seconds and wrap at midnight.
 */
#include "sheet/QVGrideModel.h"

// Numbers in grid cells and the series filled from two pasted values.

#include <algorithm>
#include <cmath>
#include <optional>

#include <QRegularExpression>

#include "foundation/CurrencyFunctions.h"
#include "foundation/SolarCalendar.h"
#include "sheet/ECAmount.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
bool ReadsAsNumber(const QString &text)
{
    // An optional sign, digits with an optional point or a leading point, an optional exponent,
    // and surrounding spaces: ".5", "5." and "-2e3" read as numbers, while "1,000" and "1.5x2" do
    // not.
    static const QRegularExpression number(u"^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"_s);
    return number.match(text).hasMatch();
}

QString FloatCellText(double value, int decimals)
{
    // Figures outside the amount range show as the AmountOutOfRange text.
    if (!FitsAmount(value))
        return SheetTexts::AmountOutOfRange;
    return ShownFigureText(FloatToGeneralText(value), value, decimals);
}

QString ShownFigureText(const QString &text, double value, int decimals)
{
    // A count of 0.001 read 0 beside the amount of 1 it makes. A remainder of the arithmetic far
    // below any typed figure still shows as 0.
    constexpr int SMALL_FIGURE_DECIMALS = 6;
    const QString shown = AutoFormatNumberText(text, decimals);
    // The usual rounding stands unless it turns a non-zero value into 0; then up to six decimals
    // are tried instead.
    if (value == 0 || StrToFloatLoose(shown, 0) != 0)
        return shown;
    return AutoFormatNumberText(text, std::max(decimals, SMALL_FIGURE_DECIMALS));
}

QStringList DecimalSeries(const QString &first, const QString &second, int count, int decimals)
{
    // Only seeds written with a '.' make a decimal series: "1.5" and "2" over four cells give 1.5,
    // 2, 2.5, 3.
    if (!first.contains(u'.') && !second.contains(u'.'))
        return {};
    const double a = StrToFloatLoose(first, 0);
    const double step = StrToFloatLoose(second, 0) - a;
    QStringList series;
    double v = a;
    for (int i = 0; i < count; ++i)
    {
        series.append(FloatCellText(v, decimals));
        v += step;
    }
    return series;
}

QStringList NumberSeries(double first, double second, int count, int decimals, bool decimal)
{
    const double step = second - first;
    // Exactly whole in a double, so that the series counts on without drifting.
    constexpr double WHOLE_LIMIT = 9007199254740992.0; // 2^53
    const auto whole = [&](double v) { return std::abs(v) < WHOLE_LIMIT && std::nearbyint(v) == v; };
    // A series is whole only when it is not decimal and the first value, the step and the last
    // value are exact integers below 2^53; it is then printed as integers, so 1 and 4 give 1, 4,
    // 7. Any other series goes through FloatCellText.
    const bool wholeSeries = !decimal && whole(first) && whole(step) && whole(first + step * std::max(count - 1, 0));
    QStringList series;
    for (int i = 0; i < count; ++i)
    {
        const double v = first + static_cast<double>(i) * step;
        series.append(wholeSeries ? QString::number(static_cast<qint64>(v)) : FloatCellText(v, decimals));
    }
    return series;
}

namespace
{
// A date's parts and how its text was written, so the series keeps that form.
struct WrittenDate
{
    // The calendar's day number, so steps are counted in days whichever calendar wrote the date.
    qint64 day = 0;
    QChar separator;
    // Month and day with two digits each, as a date format writes both or neither.
    bool padded = false;
};

std::optional<WrittenDate> readDate(const QString &text, TSeriesCalendar calendar)
{
    // A four-digit year, then month and day of one or two digits, with both separators the same
    // '/' or '-' (the \2 back-reference).
    static const QRegularExpression date(u"^\\s*(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})\\s*$"_s);
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int y = m.captured(1).toInt();
    const int mo = m.captured(3).toInt();
    const int d = m.captured(4).toInt();
    // A date that does not exist in the chosen calendar is not a date.
    const std::optional<qint64> day =
        calendar == TSeriesCalendar::Gregorian
            ? (isValidGregorianDate(y, mo, d) ? gregorianToDayNumber(y, mo, d) : std::nullopt)
            : (isValidSolarDate(y, mo, d) ? solarToDayNumber(y, mo, d) : std::nullopt);
    if (!day)
        return std::nullopt;
    // Both month and day must be two digits to count as padded; one two-digit part alone writes
    // the series unpadded.
    return WrittenDate{*day, m.captured(2).at(0), m.capturedLength(3) == 2 && m.capturedLength(4) == 2};
}

// A time of day in seconds, and whether its text had seconds and a two-digit hour.
struct WrittenTime
{
    int seconds = 0;
    bool withSeconds = false;
    bool paddedHour = false;
};

std::optional<WrittenTime> readTime(const QString &text)
{
    // An hour of one or two digits, then two-digit minutes, and optionally two-digit seconds.
    static const QRegularExpression time(u"^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"_s);
    const QRegularExpressionMatch m = time.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int se = m.hasCaptured(3) ? m.captured(3).toInt() : 0;
    if (h > 23 || mi > 59 || se > 59)
        return std::nullopt;
    return WrittenTime{h * 3600 + mi * 60 + se, m.hasCaptured(3), m.capturedLength(1) == 2};
}

QString twoDigits(int value, bool padded)
{
    // With padded set, 5 becomes "05"; without it, "5".
    return padded ? u"%1"_s.arg(value, 2, 10, QChar(u'0')) : QString::number(value);
}
} // namespace

QStringList DateSeries(const QString &first, const QString &second, int count, TSeriesCalendar calendar)
{
    const std::optional<WrittenDate> a = readDate(first, calendar);
    const std::optional<WrittenDate> b = readDate(second, calendar);
    if (!a || !b)
        return {};
    // The step may be negative, or zero when both texts name the same day.
    const qint64 step = b->day - a->day;
    QStringList series;
    for (int i = 0; i < count; ++i)
    {
        const qint64 day = a->day + static_cast<qint64>(i) * step;
        const std::optional<CalendarDate> date = calendar == TSeriesCalendar::Gregorian
                                                     ? std::optional(gregorianFromDayNumber(day))
                                                     : solarFromDayNumber(day);
        // A series running out of the calendar is no date series.
        if (!date || date->year < 1 || date->year > 9999)
            return {};
        // Every date is written with the first seed's separator and padding, and a four-digit
        // year.
        series.append(u"%1%2%3%2%4"_s.arg(date->year, 4, 10, QChar(u'0'))
                          .arg(a->separator)
                          .arg(twoDigits(date->month, a->padded), twoDigits(date->day, a->padded)));
    }
    return series;
}

QStringList TimeSeries(const QString &first, const QString &second, int count)
{
    const std::optional<WrittenTime> a = readTime(first);
    const std::optional<WrittenTime> b = readTime(second);
    if (!a || !b)
        return {};
    constexpr qint64 Day = 24 * 3600;
    const qint64 step = b->seconds - a->seconds;
    QStringList series;
    for (int i = 0; i < count; ++i)
    {
        // A time of day: past midnight the clock starts again.
        const qint64 t = ((a->seconds + static_cast<qint64>(i) * step) % Day + Day) % Day;
        // The hour keeps the first seed's padding, minutes always have two digits, and seconds
        // appear only when the first seed had them.
        QString text = twoDigits(static_cast<int>(t / 3600), a->paddedHour) + u':'
                       + twoDigits(static_cast<int>(t / 60 % 60), true);
        if (a->withSeconds)
            text += u':' + twoDigits(static_cast<int>(t % 60), true);
        series.append(text);
    }
    return series;
}

QStringList PastedSeries(const QString &first, const QString &second, int count, int decimals, TSeriesCalendar calendar)
{
    QStringList series = DecimalSeries(first, second, count, decimals);
    // A decimal series wins; with a count of 0 or less there is nothing to fill.
    if (!series.isEmpty() || count <= 0)
        return series;
    series = DateSeries(first, second, count, calendar);
    if (!series.isEmpty())
        return series;
    series = TimeSeries(first, second, count);
    if (!series.isEmpty())
        return series;
    // Seeds that both parse as whole numbers count on ("7" and "4" give 7, 4, 1, -2); any other
    // pair alternates as written ("a", "b", "a", "b").
    bool wholeA = false, wholeB = false;
    const qint64 a = first.trimmed().toLongLong(&wholeA);
    const qint64 b = second.trimmed().toLongLong(&wholeB);
    for (int i = 0; i < count; ++i)
    {
        if (wholeA && wholeB)
            series.append(QString::number(a + static_cast<qint64>(i) * (b - a)));
        else
            series.append(i % 2 == 0 ? first : second);
    }
    return series;
}

TypedNumber ReformatTypedNumber(const QString &text, int caret, int decimals)
{
    const QString formatted = AutoFormatNumberText(text, decimals);
    if (formatted == text)
        return {text, caret};
    // When formatting adds or drops one character, such as a separator, the caret moves by one;
    // any other change in length keeps it as far from the end as before. It is then clamped inside
    // the new text.
    int p = caret;
    if (formatted.size() == text.size() - 1)
        --p;
    else if (formatted.size() == text.size() + 1)
        ++p;
    else if (formatted.size() != text.size())
        p = static_cast<int>(formatted.size() - (text.size() - caret)); // "2e3" became "2,000": as far from the end
    return {formatted, std::clamp(p, 0, static_cast<int>(formatted.size()))};
}
} // namespace Durvan
