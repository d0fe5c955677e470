#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"
#include "sheet/LeftOutCells.h"

class TQVGrideModel;

// Filling many selected cells of an invoice grid at once.
namespace Durvan
{
enum class GroupFillMode
{
    Text,
    Number,
    FileLines
};

struct GroupFillParams
{
    GroupFillMode mode = GroupFillMode::Text;
    QString text;
    qint64 firstNumber = 1;
    // Also the step between file lines.
    qint64 step = 1;
    QString filePath;
};

enum class GroupFillOutcome
{
    Filled,
    // Nothing was written; the dialog stays open.
    MissingFile,
    // The file could not be read whole; what was read was written.
    ReadFailed
};

// Cells as (column, row) in grid addresses, sorted row by row and within a row by column.
QList<QPoint> VisitingOrder(QList<QPoint> cells);

// The lines of a text file: UTF-8 when it starts with the byte-order mark or is valid UTF-8,
// else the Arabic Windows code page. An error when the file cannot be read; `lines` then holds
// what was read.
Result<void> ReadTextFileLines(const QString &path, QStringList &lines);

// Fills the cells as one user's write: a text a number column refuses leaves its cell as it was
// and is named in `leftOut` when given.
GroupFillOutcome GroupFillCells(TQVGrideModel &grid, const QList<QPoint> &cells, const GroupFillParams &params,
                                QList<LeftOutCell> *leftOut = nullptr);
} // namespace Durvan
