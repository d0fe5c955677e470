/*
 * Implements the formula functions that choose between arguments, read and write named values, and
 * colour or extend the grid of a sheet table. Every IF variant reduces its test to one boolean
 * that `choose` turns into the result. The five comparing IFs share compareOperands and a mask of
 * COMPARED_ bits, which ComparisonChoice exposes so a caller can compare plain numbers itself
 * through ComparisonChooses. Sheet functions reach the grid through the context's host for the
 * call's tableIndex, do nothing without a host or grid, and return integer 0.
 */
#include "sheet/FormulaLibrary.h"

#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaCalendar.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaHost.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::FormulaLibrary
{
// --- conditions

FormulaValue fnIf(const Call &c)
{
    // Only a first argument that trims and lowercases to "true" picks a2, so " TRUE " does;
    // anything else, empty included, picks a3.
    return text(TrimText(c.a1).toLower() == u"true"_s ? c.a2() : c.a3());
}

namespace
{
// Returns only -1, 0 or 1; a NaN operand is neither less nor more, so it counts as equal.
int orderOf(double x, double y)
{
    return x < y ? -1 : (x > y ? 1 : 0);
}
} // namespace

// Times when the pair reads as times, numbers when the first is a number, else texts.
int compareOperands(const QString &a, const QString &b)
{
    // Two plain numbers, as most rows compare: no time, and read as below, without the passes.
    double x = 0;
    double y = 0;
    // Fast path: "12.5" and "-3" both read as plain decimals and compare as numbers, skipping the
    // time and number checks below.
    if (ReadPlainDecimal(a, x) && ReadPlainDecimal(b, y))
        return orderOf(x, y);
    if (FormulaCalendar::IsTimePair(a, b))
        return FormulaCalendar::CompareTimes(a, b);
    // Only the first operand is tested; the second is then read by num whatever its text.
    if (IsCalcNumber(a))
        return orderOf(num(a), num(b));
    // Case-insensitive comparison of the trimmed texts; QString::compare gives any negative or
    // positive value, which chooses reads by sign only.
    return TrimText(a).compare(TrimText(b), Qt::CaseInsensitive);
}

namespace
{
bool chooses(int choice, int order)
{
    // Maps the sign to one COMPARED_ bit and tests it against the mask: LESS|EQUAL is 3, order 0
    // gives EQUAL (2), and 3 & 2 is nonzero, so it chooses.
    return (choice & (order < 0 ? COMPARED_LESS : (order > 0 ? COMPARED_MORE : COMPARED_EQUAL))) != 0;
}

// The mask is a template argument, so each comparing IF is a separate instantiation with its own
// fixed mask.
template <int Choice>
FormulaValue compareAndChoose(const Call &c)
{
    return choose(chooses(Choice, compareOperands(c.a1, c.a2())), c);
}
} // namespace

FormulaValue fnIfE(const Call &c)
{
    return compareAndChoose<COMPARED_EQUAL>(c);
}
FormulaValue fnIfM(const Call &c)
{
    return compareAndChoose<COMPARED_MORE>(c);
}
FormulaValue fnIfME(const Call &c)
{
    return compareAndChoose<COMPARED_MORE | COMPARED_EQUAL>(c);
}
FormulaValue fnIfL(const Call &c)
{
    return compareAndChoose<COMPARED_LESS>(c);
}
FormulaValue fnIfLE(const Call &c)
{
    return compareAndChoose<COMPARED_LESS | COMPARED_EQUAL>(c);
}

int ComparisonChoice(Handler handler)
{
    // Must list the same masks as the template arguments of fnIfE to fnIfLE, or a caller's
    // shortcut through ComparisonChooses would decide differently from the handler.
    static const std::pair<Handler, int> comparisons[] = {{&fnIfE, COMPARED_EQUAL},
                                                          {&fnIfM, COMPARED_MORE},
                                                          {&fnIfME, COMPARED_MORE | COMPARED_EQUAL},
                                                          {&fnIfL, COMPARED_LESS},
                                                          {&fnIfLE, COMPARED_LESS | COMPARED_EQUAL}};
    for (const auto &[function, choice] : comparisons)
    {
        if (function == handler)
            return choice;
    }
    return 0;
}

bool ComparisonChooses(int choice, double left, double right)
{
    return chooses(choice, orderOf(left, right));
}

// Length of a1, trimmed when asked, minus a2 read as a whole number: for a1 " ab " and a2 "2",
// untrimmed gives 4 - 2 = 2 (more) and trimmed gives 0 (equal).
qint64 lengthDiff(const Call &c, bool trimmed)
{
    const qint64 length = trimmed ? TrimText(c.a1).size() : c.a1.size();
    return length - toInt(c.a2(), -1);
}

FormulaValue fnIfLenE(const Call &c)
{
    return choose(lengthDiff(c, false) == 0, c);
}
FormulaValue fnIfLenM(const Call &c)
{
    return choose(lengthDiff(c, false) > 0, c);
}
FormulaValue fnIfLenL(const Call &c)
{
    return choose(lengthDiff(c, false) < 0, c);
}
FormulaValue fnIfLenME(const Call &c)
{
    return choose(lengthDiff(c, false) >= 0, c);
}
FormulaValue fnIfLenLE(const Call &c)
{
    return choose(lengthDiff(c, false) <= 0, c);
}
FormulaValue fnIfTLenE(const Call &c)
{
    return choose(lengthDiff(c, true) == 0, c);
}
FormulaValue fnIfTLenM(const Call &c)
{
    return choose(lengthDiff(c, true) > 0, c);
}
FormulaValue fnIfTLenL(const Call &c)
{
    return choose(lengthDiff(c, true) < 0, c);
}
FormulaValue fnIfTLenME(const Call &c)
{
    return choose(lengthDiff(c, true) >= 0, c);
}
FormulaValue fnIfTLenLE(const Call &c)
{
    return choose(lengthDiff(c, true) <= 0, c);
}
FormulaValue fnIfCon(const Call &c)
{
    // positionOf is 0 when a2 is not found, and an empty a2 is found nowhere, so IFCON is false
    // and IFNCON true for it.
    return choose(positionOf(c.a2(), c.a1) > 0, c);
}
FormulaValue fnIfNCon(const Call &c)
{
    return choose(positionOf(c.a2(), c.a1) == 0, c);
}
FormulaValue fnIfHmTime(const Call &c)
{
    return choose(FormulaCalendar::IsTime(c.a1), c);
}

FormulaValue fnSwitch(const Call &c)
{
    // Selectors 0 to 2 pick a2 to a4; every other value, negative ones included, returns the
    // call's destination text.
    switch (toInt(c.a1, 0))
    {
    case 0:
        return text(c.a2());
    case 1:
        return text(c.a3());
    case 2:
        return text(c.a4());
    default:
        return text(c.dest());
    }
}

FormulaValue fnSwitchE(const Call &c)
{
    // Unlike fnSwitch, every selector other than 0 or 1 falls to a4.
    switch (toInt(c.a1, 0))
    {
    case 0:
        return text(c.a2());
    case 1:
        return text(c.a3());
    default:
        return text(c.a4());
    }
}

// --- named values and the sheet

FormulaValue fnGet(const Call &c)
{
    return text(c.ctx->resolver.Read(c.a1));
}

FormulaValue fnSet(const Call &c)
{
    ValueResolver &resolver = c.ctx->resolver;
    // Writes to the name a1 what Read gives for a2, not the text of a2 itself.
    resolver.Write(c.a1, resolver.Read(c.a2()));
    return integer(0);
}

FormulaGrid *gridOf(const Call &c)
{
    FormulaSheetHost *host = c.ctx->host;
    // Null without a host; otherwise whatever GridOfTable gives for the call's table.
    return host ? host->GridOfTable(c.tableIndex) : nullptr;
}

FormulaValue fnCellColor(const Call &c)
{
    // Marks the cell in the table's last calculated row; a negative column or colour leaves the
    // grid untouched.
    const qint32 column = toInt(c.a1, -1);
    const qint32 color = StrToIntDef(c.a2(), -1);
    FormulaGrid *grid = gridOf(c);
    if (column >= 0 && color >= 0 && grid)
        grid->SetCellColor(column, c.ctx->host->LastCalculatedRow(c.tableIndex), color);
    return integer(0);
}

FormulaValue fnRowColor(const Call &c)
{
    // "clnone" in any case becomes clNone, which is positive and so passes the colour check below.
    const TColor color = c.a1.compare(u"clnone"_s, Qt::CaseInsensitive) == 0 ? clNone : StrToIntDef(c.a1, -1);
    FormulaSheetHost *host = c.ctx->host;
    if (color >= 0 && host)
        host->SetGrideRowColor(c.tableIndex, host->LastCalculatedRow(c.tableIndex), color);
    return integer(0);
}

FormulaValue fnColColor(const Call &c)
{
    const qint32 column = toInt(c.a1, 0);
    const qint32 color = StrToIntDef(c.a2(), -1);
    FormulaGrid *grid = gridOf(c);
    if (column >= 0 && color >= 0 && grid)
    {
        // Skips the first and last row: with RowCount 10, rows 1 to 8 are coloured.
        for (int row = 1; row <= grid->RowCount() - 2; ++row)
            grid->SetCellColor(column, row, color);
    }
    return integer(0);
}

FormulaValue fnAddToRow(const Call &c)
{
    // Columns 0 to 22 of the new row come from memory slots 10 to 32.
    constexpr int FIRST_SLOT = 10;
    constexpr int COLUMNS = 23;
    FormulaGrid *grid = gridOf(c);
    if (grid)
    {
        QStringList cells;
        for (int k = 0; k < COLUMNS; ++k)
            cells.append(c.ctx->values.Get(-(FIRST_SLOT + k)));
        // Both flags are true only for "true" in any case, untrimmed, unlike fnIf, which trims.
        grid->AddBufferToRow(cells, c.a1.compare(u"true"_s, Qt::CaseInsensitive) == 0,
                             c.a2().compare(u"true"_s, Qt::CaseInsensitive) == 0, StrToIntDef(c.a3(), -1));
    }
    return integer(0);
}

FormulaValue fnCurTable(const Call &c)
{
    FormulaSheetHost *host = c.ctx->host;
    // Without a host the active table counts as 0.
    return integer(host ? host->ActiveTableIndex() : 0);
}

} // namespace Durvan::FormulaLibrary
