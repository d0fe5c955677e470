/*
 * Spells numbers in Persian, English or Arabic words, and solar dates in Persian words.
 * NumberOrDateToWords and NumberToWords choose the date path or a language by its number. Persian
 * words are built from the digit text itself, three digits at a time. English and Arabic first
 * read the text as a double and clamp its whole part to qint32. All words come from WordTexts'
 * UTF-16 tables, indexed by digit or by group position, and w turns each into a QString.
 */
#include "foundation/UnitNumberToStr.h"

#include <cmath>
#include <limits>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DateWordTexts.h"
#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
// Farsi, and any value outside the enumerators, leaves the switch and gives 0, Persian.
int WordsLanguage(TQVLanguageType language)
{
    switch (language)
    {
    case TQVLanguageType::lnEnglish:
        return 1;
    case TQVLanguageType::lnArabic:
        return 2;
    case TQVLanguageType::lnFarsi:
        break;
    }
    return 0;
}

namespace
{
using namespace WordTexts;

QString w(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The letter that joins words; a group spelled with a trailing joiner loses it at the end.
const QChar JOIN_LETTER = QChar(0x0648);

bool endsWithJoin(const QString &text)
{
    return !text.isEmpty() && text.back() == JOIN_LETTER;
}

// Expects exactly three digit characters. The hundreds word comes first, then either a teen word
// indexed by the unit or a tens word and a unit word. Ordinal takes the ordinal tables for teens,
// units and round 20 and 30, and "000" gives the empty text.
QString persianGroup(const QString &three, bool ordinal)
{
    const int h = three.at(0).digitValue();
    const int t = three.at(1).digitValue();
    const int u = three.at(2).digitValue();
    QString words = (h > 0 ? w(FA_HUNDREDS[h - 1]) : QString()) + u' ';
    if (t == 1)
        words += w(ordinal ? FA_TEENS_ORDINAL[u] : FA_TEENS[u]) + u' ';
    else if (ordinal && u == 0 && t >= 2 && t <= 3)
        // Days 20 and 30 are ordinals like every other day.
        words += w(FA_TENS_ORDINAL[t - 2]) + u' ';
    else
    {
        words += (t > 0 ? w(FA_TENS[t - 1]) : QString()) + u' ';
        words += (u > 0 ? w(ordinal ? FA_UNITS_ORDINAL[u - 1] : FA_UNITS[u - 1]) : QString()) + u' ';
    }
    words = TrimText(words);
    if (endsWithJoin(words))
        words = TrimText(words.chopped(1));
    return words;
}

double readFloat(const QString &text)
{
    return StrToFloatDef(text, 0);
}

// Maps NaN to 0 and saturates to the qint32 range, since converting an out-of-range double to an
// integer is undefined in C++.
qint32 clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(value);
}

QString arabicTensWord(int digit)
{
    // AR_TENS starts at thirty, hence digit - 3; twenty is the last of the one-to-twenty words.
    return digit == 2 ? w(AR_ONE_TO_TWENTY[19]) : w(AR_TENS[digit - 3]);
}

QString arabicSmall(int n)
{
    if (n >= 1 && n <= 20)
        return w(AR_ONE_TO_TWENTY[n - 1]);
    if (n % 10 == 0)
        return w(AR_TENS[n / 10 - 3]);
    // The unit word comes before the tens word: 35 gives AR_UNIT_PREFIXES[4] then AR_TENS[0], and
    // 21 gives AR_UNIT_PREFIXES[0] then AR_ONE_TO_TWENTY[19].
    return w(AR_UNIT_PREFIXES[n % 10 - 1]) + arabicTensWord(n / 10);
}

QString arabicHundreds(int n)
{
    if (n == 0)
        return {};
    if (n <= 100)
        return arabicSmall(n);
    if (n % 100 == 0)
        return w(AR_ROUND_HUNDREDS[n / 100 - 1]);
    // The round-hundreds branch takes a zero remainder, so arabicSmall never gets 0. 250 gives
    // AR_HUNDRED_PREFIXES[1] then arabicSmall(50).
    return w(AR_HUNDRED_PREFIXES[n / 100 - 1]) + arabicSmall(n % 100);
}

QString arabicThousands(int n)
{
    if (n >= 1000 && n <= 9000 && n % 1000 == 0)
        return w(AR_ROUND_THOUSANDS[n / 1000 - 1]);
    const int t = n / 1000;
    const int r = n % 1000;
    // AR_FURTHER[7] joins only when hundreds follow. 3-9 thousands take AR_FURTHER[0] and other
    // counts AR_FURTHER[1], so 15020 gives arabicHundreds(15), AR_FURTHER[1], AR_FURTHER[7] and
    // arabicSmall(20).
    const QString join = r != 0 ? w(AR_FURTHER[7]) : QString();
    const QString thousandWord = t >= 3 && t <= 9 ? w(AR_FURTHER[0]) : w(AR_FURTHER[1]);
    if (t == 0)
        return arabicHundreds(r);
    if (t == 1)
        return w(AR_FURTHER[2]) + join + arabicHundreds(r);
    if (t == 2)
        return w(AR_FURTHER[3]) + join + arabicHundreds(r);
    return arabicHundreds(t) + thousandWord + join + arabicHundreds(r);
}
} // namespace

bool IsDateLikeText(QString &Text)
{
    // Separators are counted before backslashes are replaced, so two of one kind are needed:
    // "1400\1\5" qualifies but "1400/1\5" does not. The replacement happens either way.
    const bool dateLike = (Text.count(u'/') == 2 || Text.count(u'\\') == 2) && Text.size() >= 6 && Text.size() <= 10;
    Text.replace(u'\\', u'/');
    return dateLike;
}

QString NumberOrDateToWords(const QString &Text, int Language)
{
    QString t = TrimText(Text);
    // A date-like text is spelled as a Persian date whatever Language says. A text that is neither
    // a date nor a number comes back trimmed.
    if (IsDateLikeText(t))
        return DateToWords(t);
    if (IsValidNumber(t))
        return NumberToWords(t, Language);
    return t;
}

QString NumberToWords(const QString &Text, int Language)
{
    const QString clean = CleanNumberText(Text, true, false);
    switch (Language)
    {
    case 0:
        return PersianNumberToWords(clean, false);
    case 1:
        return EnglishNumberToWords(clean);
    case 2:
        return ArabicNumberToWords(clean);
    default:
        return {};
    }
}

QString DateToWords(const QString &Text)
{
    QString t = TrimText(Text);
    if (!IsDateLikeText(t))
        return w(FA_WRONG_DATE);
    const QStringList items = t.split(u'/');
    const int year = StrToIntDef(items.value(0), 0);
    const int month = StrToIntDef(items.value(1), 0);
    const int day = StrToIntDef(items.value(2), 0);
    if (year < 1 || year > 2050 || month < 1 || month > 12 || day < 1 || day > 31)
        return w(FA_WRONG_DATE);
    // The day is spelled as an ordinal single group whose result ends in a space, which parts it
    // from the month name. The year is a cardinal.
    return PersianNumberToWords(QString::number(day), true) + w(FA_MONTHS[month - 1]) + u' '
           + NumberToWords(QString::number(year), 0);
}

QString PersianNumberToWords(const QString &Text, bool Ordinal)
{
    if (Text.isEmpty())
        return {};
    QString text = Text;
    QString sign;
    if (text.contains(u'-'))
    {
        sign = w(FA_MINUS);
        text.remove(u'-');
    }
    const qsizetype point = text.indexOf(u'.');
    QString integer = TrimText(point < 0 ? text : text.left(point));
    const QString fraction = point < 0 ? QString() : TrimText(text.mid(point + 1));
    if (integer.isEmpty())
        integer = u"0"_s;
    // Padded on the left to whole groups of three: "12345" becomes "012345", two groups.
    if (integer.size() % 3 != 0)
        integer.prepend(QString(3 - integer.size() % 3, u'0'));

    QString result;
    if (integer.size() == 3)
        result = sign + persianGroup(integer, Ordinal) + u' ';
    else
    {
        const qsizetype groups = integer.size() / 3;
        QString words;
        for (qsizetype g = 0; g < groups; ++g)
        {
            const QString groupWords = PersianNumberToWords(integer.mid(g * 3, 3), false);
            if (TrimText(groupWords).isEmpty())
                continue;
            // The last group has no word; the ones before it count up thousands, millions, ...
            const qsizetype fromEnd = groups - 1 - g;
            // Groups are spelled one by one with Ordinal false, and all-zero groups are skipped
            // along with their scale word. FA_GROUPS is read backwards: the group above the last
            // takes index 3, the fifth from the end index 0, and higher groups get no word.
            const QString groupWord = fromEnd >= 1 && fromEnd <= 4 ? w(FA_GROUPS[4 - fromEnd]) : QString();
            words += groupWords + groupWord + u' ';
        }
        words = TrimText(words);
        // The word for 2 ends in the joining letter itself.
        if (integer.back() != u'2' && endsWithJoin(words))
            words.chop(1);
        result = sign + words;
    }

    // A fraction is spelled only when nonzero, then named by its digit count: "3.25" adds
    // FA_POINT, the words for 25 and FA_FRACTIONS[1].
    if (!fraction.isEmpty() && StrToIntDef(CleanNumberText(fraction, false, false), 0) != 0)
    {
        const qsizetype digits = fraction.size();
        result += w(FA_POINT) + PersianNumberToWords(fraction, false)
                  + (digits >= 1 && digits <= 7 ? w(FA_FRACTIONS[digits - 1]) : QString());
    }
    return result;
}

QString EnglishNumberToWords(const QString &Text)
{
    const double value = readFloat(Text);
    QString result = EnglishIntegerToWords(clampToInt(std::trunc(value)));
    const QString general = FloatToGeneralText(value);
    const qsizetype point = general.indexOf(u'.');
    if (point >= 0)
    {
        const QString fraction = general.mid(point + 1);
        const qint32 c = StrToIntDef(fraction, 0);
        if (!fraction.isEmpty() && c != 0)
        {
            const qsizetype digits = fraction.size();
            // The fraction is read from FloatToGeneralText of the same double, not from the input,
            // and is named by EN_SCALES[digits - 1] plus "th".
            result += u" point "_s + EnglishIntegerToWords(c) + u' '
                      + (digits >= 1 && digits <= 7 ? w(EN_SCALES[digits - 1]) + u"th"_s : QString());
        }
    }
    return result;
}

QString EnglishIntegerToWords(qint32 N)
{
    if (N <= 0)
        return {};
    if (N <= 19)
        return w(EN_UNITS[N - 1]);
    if (N <= 99)
        return w(EN_TENS[N / 10 - 2]) + u' ' + EnglishIntegerToWords(N % 10);
    // Each range splits off its leading part recursively. 1205 gives words(1), EN_SCALES[2] and
    // words(205), which is EN_UNITS[1], EN_SCALES[1] and words(5).
    if (N <= 999)
        return w(EN_UNITS[N / 100 - 1]) + u' ' + w(EN_SCALES[1]) + u' ' + EnglishIntegerToWords(N % 100);
    if (N <= 999999)
        return EnglishIntegerToWords(N / 1000) + u' ' + w(EN_SCALES[2]) + u' ' + EnglishIntegerToWords(N % 1000);
    if (N <= 999999999)
        return EnglishIntegerToWords(N / 1000000) + u' ' + w(EN_SCALES[3]) + u' ' + EnglishIntegerToWords(N % 1000000);
    return EnglishIntegerToWords(N / 1000000000) + u' ' + w(EN_SCALES[4]) + u' '
           + EnglishIntegerToWords(N % 1000000000);
}

QString ArabicNumberToWords(const QString &Text)
{
    const double x = readFloat(Text);
    if (x < 0)
        return {};
    const double whole = std::trunc(x);
    const qint32 n = clampToInt(whole);
    // Only two decimal places are kept, rounded: 7.25 gives the words for 7 and 25 joined by
    // AR_FURTHER[9] and followed by AR_FURTHER[10].
    const qint32 cents = clampToInt(std::nearbyint((x - whole) * 100));
    if (cents > 0)
        return ArabicIntegerToWords(n) + w(AR_FURTHER[9]) + ArabicIntegerToWords(cents) + w(AR_FURTHER[10]);
    return ArabicIntegerToWords(n);
}

QString ArabicIntegerToWords(qint32 N)
{
    if (N == 0)
        return w(AR_FURTHER[8]);
    if (N < 0)
        return {};
    if (N <= 100)
        return arabicSmall(N);
    if (N <= 999)
        return arabicHundreds(N);
    if (N <= 999999)
        return arabicThousands(N);
    const int m = N / 1000000;
    const int r = N % 1000000;
    // For one or two millions, AR_FURTHER[7] joins only a nonzero remainder. 3,000,500 gives
    // words(3), AR_FURTHER[6], AR_FURTHER[7], then the round-hundreds word for 500.
    const QString join = r != 0 ? w(AR_FURTHER[7]) : u" "_s;
    if (m == 1)
        return w(AR_FURTHER[4]) + join + arabicThousands(r);
    if (m == 2)
        return w(AR_FURTHER[5]) + join + arabicThousands(r);
    return ArabicIntegerToWords(m) + (m >= 3 && m <= 9 ? w(AR_FURTHER[6]) : w(AR_FURTHER[4])) + w(AR_FURTHER[7])
           + arabicThousands(r);
}
} // namespace Durvan
