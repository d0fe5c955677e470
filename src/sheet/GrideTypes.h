#pragma once

#include <array>
#include <functional>

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "sheet/QVECTypes.h"

// The kinds of invoice table a sheet declares.
class GrideTypes
{
    Q_GADGET
public:
    enum class TTableType { ttNormal, ttAutoDistinct, ttAutoFromTables };
    Q_ENUM(TTableType)
};
using TTableType = GrideTypes::TTableType;

// Column pairs (source, destination) and exchange columns that say when two rows of an
// automatic table are the same row. The sheet loader fills it from the sheet's table section.
struct TAutoDistinctData
{
    using TDistinctSrcDstArray = QList<QPair<int, int>>;

    TDistinctSrcDstArray DistinctCols;
    TDistinctSrcDstArray MergeSumCols;
    TDistinctSrcDstArray MergeStrCols;
    QList<int> ExchangeDistinct;
};

// Row cursors of one grid, one per column number, that report data sets walk by name.
struct TTableAccess
{
    static constexpr int CursorCount = 100;

    qint64 LastTime = 0;
    std::array<int, CursorCount> Indexs{};

    void Reset();
    void GetTime();
    // Resets when the last use is more than two seconds ago.
    void CheckTime();
    // Cursor iIndex, moved one row on first when iGoNext; -1 for a cursor outside the table.
    int AccessIndex(int iIndex, bool iGoNext);

    // Milliseconds of a steady clock; tests replace it.
    static std::function<qint64()> TickCount;
};

// One column of an invoice grid.
struct TQVGrideCol
{
    QString Name;
    QString Caption;
    QString Width;
    QString DefValue;
    bool IsConst = false;
    TECType ECType = TECType::etNormal;
    TECATTRIB ECAttrib;

    // DefValue with its list definition or template variables read through the value resolver.
    QString GetResolvedDefValue() const;
};

namespace Durvan
{
// The flags and kind of one item of a table's attribute text. Letters are taken as written:
// a grid column's "F" is not "f".
TECATTRIB GrideAttribOfText(const QString &item);
TECType GrideTypeOfAttrib(const QString &item);
} // namespace Durvan
