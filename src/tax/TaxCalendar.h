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
} // namespace Durvan::Tax
