#include "foundation/CurrencyFunctions.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/QVStringTools.h"

namespace Durvan
{

namespace
{
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The value as 15 significant decimal digits and the position of the decimal point in them
// (digits before the point; may be zero, negative or larger than the digit count).
struct DecimalDigits
{
    QString digits;
    int pointPos = 0;
    bool negative = false;
};

DecimalDigits toDecimalDigits(double value)
{
    DecimalDigits result;
    result.negative = std::signbit(value);
    const QString scientific = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
    result.digits = scientific.left(1) + scientific.mid(2, 14);
    const qsizetype ePos = scientific.indexOf(u'e');
    result.pointPos = scientific.mid(ePos + 1).toInt() + 1;
    return result;
}

QString groupThousands(const QString &integerDigits)
{
    QString grouped;
    const qsizetype n = integerDigits.size();
    grouped.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i)
    {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += u',';
        grouped += integerDigits.at(i);
    }
    return grouped;
}

// The walk of StrToFloatLoose: '-' and digits wherever they stand, the first point, stop at
// the second point, skip everything else.
QString looseNumberCharacters(const QString &text)
{
    QString clean;
    bool seenPoint = false;
    for (const QChar c : text)
    {
        if (c == u'-' || isAsciiDigit(c))
            clean += c;
        else if (c == u'.')
        {
            if (seenPoint)
                break;
            seenPoint = true;
            clean += c;
        }
    }
    return clean;
}

bool parsePlainDecimal(const QString &clean, double &out)
{
    qsizetype i = 0;
    if (i < clean.size() && clean.at(i) == u'-')
        ++i;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < clean.size(); ++i)
    {
        const QChar c = clean.at(i);
        if (isAsciiDigit(c))
            anyDigit = true;
        else if (c == u'.' && !seenPoint)
            seenPoint = true;
        else
            return false;
    }
    if (!anyDigit)
        return false;
    // from_chars, not strtod: strtod follows the process locale, which Qt sets from the
    // environment, and under a locale with a decimal comma "12.5" would read as 12.
    const QByteArray latin = clean.toLatin1();
    const auto [end, error] = std::from_chars(latin.constData(), latin.constData() + latin.size(), out);
    Q_UNUSED(end)
    if (error == std::errc::result_out_of_range)
        out = latin.startsWith('-') ? -HUGE_VAL : HUGE_VAL;
    return true;
}
// "-1.5E20", "2E-7": the whole text one number in exponent form, nothing else around it.
bool readExponentForm(const QString &text, double &out)
{
    const QString trimmed = text.trimmed();
    const qsizetype e = trimmed.indexOf(u'E', 0, Qt::CaseInsensitive);
    if (e <= 0 || trimmed.size() > 40)
        return false;
    for (const QChar c : trimmed)
    {
        if (!(isAsciiDigit(c) || c == u'-' || c == u'+' || c == u'.' || c == u'e' || c == u'E'))
            return false;
    }
    const QByteArray latin = trimmed.toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    if (*begin == '+')
        return false;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::scientific);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return false;
    if (error == std::errc::result_out_of_range)
        value =
            trimmed.contains(QStringView(u"E-"), Qt::CaseInsensitive) ? 0.0 : (*begin == '-' ? -HUGE_VAL : HUGE_VAL);
    out = value;
    return true;
}
// The digits written after a number's point: how many, and how many of them are zeros at the end.
struct Decimals
{
    qsizetype count = 0;
    qsizetype trailingZeros = 0;
    qsizetype significant = 0;
};

Decimals decimalsOf(const QString &text, qsizetype point)
{
    Decimals result;
    for (qsizetype i = point + 1; i < text.size(); ++i)
    {
        const QChar c = text.at(i);
        if (c == u',')
            continue;
        if (!isAsciiDigit(c))
            break;
        ++result.count;
        result.trailingZeros = c == u'0' ? result.trailingZeros + 1 : 0;
    }
    result.significant = result.count - result.trailingZeros;
    return result;
}
} // namespace

QChar LatinNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    if (u == 0x066C) // Arabic thousands separator
        return QChar(u',');
    if (u == 0x066B) // Arabic decimal separator
        return QChar(u'.');
    return c;
}

QString LatinNumberText(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = LatinNumberChar(c);
    return result;
}

bool IsNumberText(const QString &rawText)
{
    const QString text = LatinNumberText(rawText);
    for (const QChar c : text)
    {
        if (!(c == u'-' || c == u'.' || c == u',' || isAsciiDigit(c)))
            return false;
    }
    return true;
}

bool IsDigitsOnly(const QString &rawText)
{
    const QString text = LatinNumberText(rawText);
    for (const QChar c : text)
    {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

QString CleanNumberText(const QString &rawText, bool allowSignAndPoint, bool allowPercent)
{
    const QString text = LatinNumberText(rawText);
    QString result;
    bool seenPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text.at(i);
        if (isAsciiDigit(c))
            result += c;
        else if (allowSignAndPoint && c == u'-' && i == 0)
            result += c;
        else if (allowPercent && c == u'%')
            result += c;
        else if (allowSignAndPoint && c == u'.' && !seenPoint)
        {
            seenPoint = true;
            result += c;
        }
    }
    return result;
}

void FilterNumberKey(QChar &key)
{
    // A Persian digit or point typed into a number field is taken as its Latin form.
    key = LatinNumberChar(key);
    const char16_t code = key.unicode();
    const bool allowed = code == 8 || (code >= 37 && code <= 40) || code == u'-' || code == u'.' || isAsciiDigit(key);
    if (!allowed)
        key = QChar(0);
}

bool IsValidNumber(const QString &rawText)
{
    const QString text = TrimText(LatinNumberText(rawText));
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text.at(i);
        if (c == u'-')
        {
            if (i != 0 || text.size() < 2 || text.at(1) == u'0' || text.at(1) == u'.')
                return false;
        }
        else if (!(isAsciiDigit(c) || c == u',' || c == u'.'))
            return false;
    }
    return true;
}

QString FormatNumberMask(unsigned char decimals, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    DecimalDigits d = toDecimalDigits(value);
    QString digits = d.digits;
    int pointPos = d.pointPos;
    if (pointPos <= 0)
    {
        digits.prepend(QString(1 - pointPos, u'0'));
        pointPos = 1;
    }
    if (pointPos > digits.size())
        digits.append(QString(pointPos - digits.size(), u'0'));

    const int keep = pointPos + decimals;
    if (keep < digits.size())
    {
        const bool roundUp = digits.at(keep) >= u'5';
        digits.truncate(keep);
        if (roundUp)
        {
            int i = keep - 1;
            while (i >= 0 && digits.at(i) == u'9')
            {
                digits[i] = u'0';
                --i;
            }
            if (i >= 0)
                digits[i] = QChar(digits.at(i).unicode() + 1);
            else
            {
                digits.prepend(u'1');
                ++pointPos;
            }
        }
    }

    QString integerDigits = digits.left(pointPos);
    QString fraction = digits.mid(pointPos);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    qsizetype firstNonZero = 0;
    while (firstNonZero < integerDigits.size() - 1 && integerDigits.at(firstNonZero) == u'0')
        ++firstNonZero;
    integerDigits = integerDigits.mid(firstNonZero);

    const bool isZero = fraction.isEmpty() && integerDigits == u"0";
    QString result = (d.negative && !isZero) ? QStringLiteral("-") : QString();
    result += groupThousands(integerDigits);
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    return result;
}

QString FloatToGeneralText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    const DecimalDigits d = toDecimalDigits(value);
    QString digits = d.digits;
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    const QString sign = d.negative ? QStringLiteral("-") : QString();

    if (d.pointPos > 15 || std::fabs(value) < 0.00001)
    {
        QString mantissa = digits.left(1);
        if (digits.size() > 1)
            mantissa += u'.' + digits.mid(1);
        return sign + mantissa + u'E' + QString::number(d.pointPos - 1);
    }
    if (d.pointPos <= 0)
        return sign + u"0." + QString(-d.pointPos, u'0') + digits;
    if (d.pointPos >= digits.size())
        return sign + digits + QString(d.pointPos - digits.size(), u'0');
    return sign + digits.left(d.pointPos) + u'.' + digits.mid(d.pointPos);
}

QString FloatToMoneyText(double value, int decimals)
{
    return AutoFormatNumberText(FloatToGeneralText(value), decimals);
}

double StrToFloatLoose(const QString &text, double defaultValue)
{
    double value = 0;
    const QString latin = LatinNumberText(text);
    // The exponent form FloatToGeneralText writes for very large and very small values is read
    // whole: walked like other text, "1.5E20" would come back as 1.52.
    if (readExponentForm(latin, value))
        return value;
    return parsePlainDecimal(looseNumberCharacters(latin), value) ? value : defaultValue;
}

bool ReadExponentNumber(const QString &text, double &out)
{
    return readExponentForm(LatinNumberText(text), out);
}

qint64 DigitsToInt64(const QString &text, qint64 defaultValue)
{
    QString digits;
    for (const QChar typed : text)
    {
        const QChar c = LatinNumberChar(typed);
        if (isAsciiDigit(c))
            digits += c;
    }
    if (digits.isEmpty())
        return defaultValue;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : defaultValue;
}

qint32 StrToIntLoose(const QString &text, qint32 defaultValue)
{
    const double value = StrToFloatLoose(text, defaultValue);
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    if (rounded >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(rounded);
}

QString FixedNumberText(const QString &rawText, int decimals)
{
    const QString text = LatinNumberText(rawText);
    double value = 0;
    if (IsValidNumber(text))
        value = StrToFloatLoose(text, 0);
    else if (!readExponentForm(text, value) || !std::isfinite(value))
        return text;
    decimals = std::clamp(decimals, 0, 10);
    QString result = FormatNumberMask(static_cast<unsigned char>(decimals), value);
    if (decimals == 0 || !std::isfinite(value))
        return result;
    qsizetype point = result.indexOf(u'.');
    if (point < 0)
    {
        result += u'.';
        point = result.size() - 1;
    }
    return result + QString(decimals - (result.size() - point - 1), u'0');
}

QString AutoFormatNumberText(const QString &rawText, int decimals)
{
    const QString text = LatinNumberText(rawText);
    const auto kept = static_cast<unsigned char>(std::clamp(decimals, 0, 255));
    if (!IsValidNumber(text))
    {
        // A negative number below one ("-0", "-0.5") is no valid number text, so that what the
        // user is typing stays; it is rounded to the decimals all the same, as its positive is: a
        // computed "-0.33333" shows as "-0.33", and one that rounds to nothing as "0".
        const QString positive = TrimText(text).mid(1);
        if (TrimText(text).startsWith(u'-') && !positive.startsWith(u'-') && IsValidNumber(positive))
        {
            const QString shown = AutoFormatNumberText(positive, decimals);
            const bool nothing =
                std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
            return nothing && shown != positive ? shown : u'-' + shown;
        }
        // A calculated value very small or very large comes in exponent form; an invoice shows
        // it as any other amount ("-6.6E-10" is 0 at two decimals), never as "E-10".
        double value = 0;
        if (readExponentForm(text, value) && std::isfinite(value))
            return FormatNumberMask(kept, value);
        return text;
    }
    QString result = FormatNumberMask(kept, StrToFloatLoose(text, 0));
    const qsizetype point = text.indexOf(u'.');
    if (kept == 0 || point < 0)
        return result;
    // What the user is typing stays as typed: a point just typed, and zeros after the point up to
    // the decimals. A number with more decimals was rounded to them: it shows without a point of
    // its own (1049.995 is "1,050", never "1,050.").
    const Decimals typed = decimalsOf(text, point);
    if (typed.significant > kept)
        return result;
    const qsizetype zeros = std::min<qsizetype>(typed.trailingZeros, kept - typed.significant);
    if (zeros == 0 && typed.count > 0)
        return result;
    if (!result.contains(u'.'))
        result += u'.';
    return result + QString(zeros, u'0');
}
} // namespace Durvan
