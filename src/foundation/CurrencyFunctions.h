#pragma once

#include <QChar>
#include <QString>

// The one place where typed or stored number text becomes a number and a number becomes text
// with thousands separators. "." is always the decimal point and "," the thousands separator.
namespace Durvan
{
// The text with Persian and Arabic digits and the Arabic thousands and decimal separators
// written as '0'..'9', ',' and '.'. Every reader below sees the text this way, so a number is
// read the same however an Iranian keyboard typed it.
QString LatinNumberText(const QString &text);
// A Persian or Arabic digit or separator as its Latin form; any other character unchanged.
QChar LatinNumberChar(QChar c);

// The decimals a number text shows where no invoice says otherwise (the options' default).
constexpr int DEFAULT_MONEY_DECIMALS = 2;

bool IsNumberText(const QString &text);
bool IsDigitsOnly(const QString &text);
QString CleanNumberText(const QString &text, bool allowSignAndPoint, bool allowPercent);
// Replaces a key that may not be typed into a number field by the null character.
void FilterNumberKey(QChar &key);
bool IsValidNumber(const QString &text);
// ",0" followed by "." and one "#" per decimal: thousands separators, at most `decimals`
// decimals, rounded half away from zero on the decimal text.
QString FormatNumberMask(unsigned char decimals, double value);
QString FloatToMoneyText(double value, int decimals);
double StrToFloatLoose(const QString &text, double defaultValue);
// A whole text that is one number in exponent form ("2e3", "1.5E+3", "-6.6E-10"), as a formula
// writes a very large or very small value and a spreadsheet or CSV file may write any number;
// false for anything else, a number written out included.
bool ReadExponentNumber(const QString &text, double &out);
qint64 DigitsToInt64(const QString &text, qint64 defaultValue);
// Rounds halves to the even neighbour and clamps to the 32-bit range.
qint32 StrToIntLoose(const QString &text, qint32 defaultValue);
// A typed or computed number with thousands separators and at most `decimals` decimals (those
// of the invoice it belongs to), keeping a point and trailing zeros the user is typing.
QString AutoFormatNumberText(const QString &text, int decimals);
// A number with thousands separators and exactly `decimals` decimals (at most 10), as the
// "%W.Pn" display format of report layouts asks: "1500" gives "1,500.00" for two. Text that is
// no number comes back unchanged.
QString FixedNumberText(const QString &text, int decimals);

// The general text of a value: up to 15 significant digits, "." as the point, exponent form for
// very large or very small magnitudes.
QString FloatToGeneralText(double value);
} // namespace Durvan
