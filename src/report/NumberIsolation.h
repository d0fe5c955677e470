#pragma once

#include <QString>

// Amounts, counts, small calculations and codes ("1,050.5", "-5,000", "2*3x4/2", "AB-12") read
// left to right also in a right-to-left memo, as the grid shows them: left to the paragraph's
// direction, their signs and operators would move ("2.5*2" printed as "2*2.5"). A memo that is one
// such text is laid out left to right on one line by every output, never broken inside; among
// right-to-left words such a value is set apart by a left-to-right isolate (LRI ... PDI), which
// the painter and the HTML lay out as one stretch and the RTF export turns into a marked
// left-to-right run.
namespace Durvan::Report
{
inline constexpr QChar LEFT_TO_RIGHT_ISOLATE = QChar(0x2066);
inline constexpr QChar POP_DIRECTIONAL_ISOLATE = QChar(0x2069);

// Whether the text (markup aside when html) is one number-like stretch: digits with at least one
// of them, Latin letters, separators, signs and operators, no blank and no other letter.
bool isNumberLike(const QString &text, bool html);
// The value set apart left to right when it is number-like; otherwise unchanged.
QString isolateNumberLike(const QString &value, bool html);
// Whether a memo's whole text is one number-like value, isolated or not.
bool isOneNumberLike(const QString &text, bool html);
} // namespace Durvan::Report
