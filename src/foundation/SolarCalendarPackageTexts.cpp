/*
 * Spells a number out in words, picks the weekday and month names of either calendar by its kind,
 * and moves two colours apart in lightness. A number is read from its last digit toward its first,
 * in groups of three, and each word is put in front of the text built so far. A scale word goes in
 * front of each group that is not all zeros. The colour pair keeps each colour's hue and
 * saturation and changes only its lightness.
 */
#include "foundation/SolarCalendarPackage.h"

#include <cmath>
#include <cstdlib>

#include <QColor>

#include "foundation/DateWordTexts.h"
#include "foundation/QVStringTools.h"

// The calendar's words: numbers as letters, week-day and month names, and the colour pair
// its days are drawn with.

using namespace Qt::Literals::StringLiterals;

QString TPublicUtils::ConvertToPersianAlpha(quint32 Number)
{
    using namespace Durvan::WordTexts;
    // Zero has no words here and gives the empty text, so a caller that passes a zero part gets an
    // empty script.
    if (Number == 0)
        return {};
    const QString digits = QString::number(Number);
    const QString joiner = QString::fromUtf16(ALPHA_JOINER);
    QString result;
    bool wrote = false;
    // put writes a word in front of the text; when the text already starts with a word (wrote),
    // the joiner goes between the two. A scale word clears wrote, so the units word of its group
    // follows it with no joiner.
    auto put = [&](const char16_t *word) {
        if (wrote)
            result.prepend(joiner);
        result.prepend(QString::fromUtf16(word));
    };
    const int count = static_cast<int>(digits.size());
    // Trace for 1405: 5 gives a units word, 0 gives nothing, 4 gives a hundreds word, and the
    // leading 1 gives a scale word and then a units word with no joiner between them.
    for (int i = count - 1; i >= 0; --i)
    {
        const int fromEnd = count - 1 - i;
        const int position = fromEnd % 3; // 0 units, 1 tens, 2 hundreds
        const int group = fromEnd / 3;
        const int digit = digits.at(i).digitValue();
        if (position == 0)
        {
            // This takes the digits of the group that this units digit closes. A leading group may
            // be shorter, such as the "1" of 1405. An all-zero group, such as the middle group of
            // 1000000, gets no scale word.
            const QString three = digits.mid(std::max(0, i - 2), std::min(3, i + 1));
            if (group >= 1 && group <= 3 && three != QString(three.size(), u'0'))
            {
                put(ALPHA_SCALES[group - 1]);
                wrote = false;
            }
            // A tens digit of 1 makes a teen. The tens step then writes it from ALPHA_TEENS,
            // indexed by the units digit, so 13 uses entry 3 and the units step writes nothing.
            const bool teen = i > 0 && digits.at(i - 1) == u'1';
            if (!teen && digit >= 1)
            {
                put(ALPHA_UNITS[digit - 1]);
                wrote = true;
            }
        }
        else if (position == 1)
        {
            if (digit >= 2)
            {
                put(ALPHA_TENS[digit - 2]);
                wrote = true;
            }
            else if (digit == 1)
            {
                put(ALPHA_TEENS[digits.at(i + 1).digitValue()]);
                wrote = true;
            }
        }
        else if (digit >= 1)
        {
            put(ALPHA_HUNDREDS[digit - 1]);
            wrote = true;
        }
    }
    return result.trimmed();
}

// Returns the trimmed text with one trailing space, the form in which the date scripts join their
// day and month words.
QString TPublicUtils::FullDigitConvert(const QString &Alpha)
{
    return Durvan::TrimText(Alpha) + u' ';
}

void TPublicUtils::ChangeColor(TColor &Color1, TColor &Color2)
{
    // Lightness on the 0..240 scale the colour dialogs use.
    const QColor c1 = Durvan::colorFromTColor(Color1);
    const QColor c2 = Durvan::colorFromTColor(Color2);
    int l1 = static_cast<int>(std::lround(c1.lightnessF() * 240));
    int l2 = static_cast<int>(std::lround(c2.lightnessF() * 240));
    // Pushes the two lightnesses apart until they differ by at least 80 of 240. The lighter one
    // rises first and, once it reaches 240, the other one falls. For example, with 200 and 230 the
    // second rises to 240 and then the first falls to 160.
    while (std::abs(l1 - l2) < 80)
    {
        int &lighter = l1 >= l2 ? l1 : l2;
        int &other = l1 >= l2 ? l2 : l1;
        if (lighter < 240)
            ++lighter;
        else
            --other;
    }
    // An achromatic colour reports a negative hue, and that hue is passed to fromHslF as 0.
    auto withLightness = [](const QColor &color, int lightness) {
        float h = 0, s = 0, l = 0;
        color.getHslF(&h, &s, &l);
        return Durvan::tcolorFromColor(QColor::fromHslF(h < 0 ? 0 : h, s, static_cast<float>(lightness) / 240.0f));
    };
    Color1 = withLightness(c1, l1);
    Color2 = withLightness(c2, l2);
}

QString TPublicUtils::WeekDayName(TDateKind DateKind, int Index)
{
    using namespace Durvan::WordTexts;
    // An index outside 0..6 gives the empty text instead of reading past the tables.
    if (Index < 0 || Index > 6)
        return {};
    return QString::fromUtf16(DateKind == TDateKind::dkSolar ? WEEKDAY_NAMES_SOLAR[Index]
                                                             : WEEKDAY_NAMES_GREGORIAN[Index]);
}

QString TPublicUtils::ShortWeekDayName(TDateKind DateKind, int Index)
{
    using namespace Durvan::WordTexts;
    if (Index < 0 || Index > 6)
        return {};
    return QString::fromUtf16(DateKind == TDateKind::dkSolar ? SHORT_WEEKDAY_NAMES_SOLAR[Index]
                                                             : SHORT_WEEKDAY_NAMES_GREGORIAN[Index]);
}

QString TPublicUtils::MonthName(TDateKind DateKind, int Month)
{
    return DateKind == TDateKind::dkSolar ? Durvan::solarMonthName(Month) : Durvan::gregorianMonthName(Month);
}

QString TPublicUtils::ShortMonthName(TDateKind DateKind, int Month)
{
    return DateKind == TDateKind::dkSolar ? Durvan::solarMonthShortName(Month) : Durvan::gregorianMonthName(Month);
}
