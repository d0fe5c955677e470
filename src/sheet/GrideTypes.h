#pragma once

#include <array>
#include <functional>

#include <QList>
#include <QString>

#include "sheet/QVECTypes.h"
#include "sheet/SheetConfig.h"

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
class ValueResolver;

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
    // The default with its template variables answered by the resolver.
    QString GetResolvedDefValue(ValueResolver &resolver) const;
};

namespace Durvan
{
// The flags and kind of one item of a table's attribute text. Letters are taken as written:
// a grid column's "F" is not "f".
TECATTRIB GrideAttribOfText(const QString &item);
TECType GrideTypeOfAttrib(const QString &item);
} // namespace Durvan
