#pragma once

// Digits as searches compare them: Persian and Arabic-Indic digits count as the ASCII digit of
// the same value, so a number typed in either form finds the other.

#include <QString>

namespace Durvan
{
// One UTF-16 unit with a Persian or Arabic-Indic digit made the ASCII digit of the same value;
// any other unit as it is.
constexpr char16_t LatinDigitUnit(char16_t c)
{
    if (c >= 0x06F0 && c <= 0x06F9)
        return static_cast<char16_t>(u'0' + (c - 0x06F0));
    if (c >= 0x0660 && c <= 0x0669)
        return static_cast<char16_t>(u'0' + (c - 0x0660));
    return c;
}

// The text with every Persian and Arabic-Indic digit made ASCII.
inline QString LatinDigits(QString text)
{
    for (QChar &c : text)
        c = QChar(LatinDigitUnit(c.unicode()));
    return text;
}
} // namespace Durvan
