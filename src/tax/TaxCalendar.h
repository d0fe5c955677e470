#pragma once

#include <optional>

#include <QDate>
#include <QString>

// Solar date texts of the tax client, through the program's one calendar.
namespace Durvan::Tax
{
// "yyyy/mm/dd" (single-digit month and day accepted) to a day; nothing when it is not a date.
std::optional<QDate> solarTextToDate(const QString &text);
// The solar date text "yyyy/mm/dd" with two-digit month and day; empty outside the calendar.
QString dateToSolarText(const QDate &date);
// The invoice's date as the tax system takes it: its date box writes Gregorian dates while the
// window shows them, and the tax invoice is dated in solar ones. A Gregorian text that is no
// date gives nothing; a solar one (solar text, or a year before 1800 whatever the switch shows,
// as the date box reads it) stays as typed, for the editor to judge.
QString invoiceSolarDate(const QString &dateBox, bool gregorian);
} // namespace Durvan::Tax
