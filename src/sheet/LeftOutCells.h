#pragma once

#include <QList>
#include <QString>

// The cells a write into an invoice table left out, and how the user is told of them.
namespace Durvan
{
// A text a number column of a table did not take: neither a number nor a calculation the grid
// works out ("(1+2)*2", "2×3", "abc"). Taken in, the formulas would join it to the numbers beside
// it as text and the sums would leave its row out without a word.
struct LeftOutCell
{
    int row = 0;    // the row as the user counts it: the table's row number, or a worksheet's row
    QString column; // the caption of the column it was meant for
    QString text;   // the text as it came

    bool operator==(const LeftOutCell &) const = default;
};

// What the user is told once of the cells a paste, a fill, goods or an import left out: each
// with its row, its column's caption and its text, the first few only when there are many.
// Empty for none.
QString LeftOutCellsMessage(const QList<LeftOutCell> &cells);
} // namespace Durvan

// The message's lines: the cells, one per cell (%1 the row, %2 the column's caption, %3 the
// text), the count of those not listed, and what to do.
namespace Durvan::LeftOutTexts
{
inline const QString Cells = QStringLiteral(
    "این خانه‌ها عدد نیستند و در ستون‌های عددی فاکتور وارد نشدند:");
inline const QString Cell = QStringLiteral("سطر %1، ستون «%2»: «%3»");
inline const QString More = QStringLiteral("و %1 خانه دیگر");
inline const QString Hint = QStringLiteral(
    "این خانه‌ها را در فاکتور با عددی یا محاسبه‌ای ساده مانند 2x3 پر کنید.");
} // namespace Durvan::LeftOutTexts
