#pragma once

class QDateTimeEdit;

namespace Durvan
{
// Lets a time edit of hours and minutes take the time as typed: a click or the focus puts the
// typing on the section under the caret; digits, Latin or Persian, fill it as on a clock ("0",
// "0", "1", "0" gives 00:10 from any time shown) and move on to the minutes once the hour is
// whole. Left alone, the edit refuses a digit typed into a section that is already full, which is
// every section after a click, so only the arrow keys changed it.
void TypeTimeByDigits(QDateTimeEdit *edit);
} // namespace Durvan
