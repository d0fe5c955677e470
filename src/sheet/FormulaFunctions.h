#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "sheet/FormulaValue.h"

struct FormulaContext;

namespace Durvan
{
// Runs one call of the function library, written "__NAME.arg1.arg2.arg3.arg4". Names are the
// column names of the calling formula set, DestValue the current text of its destination slot,
// TableIndex the table whose grid the colour and row functions act on. An unknown function
// gives the integer 0. Raises FormulaCalcError for a domain error or an overflow.
FormulaValue EvaluateFormulaFunction(const FormulaContext &Context, const QString &Token, const QStringList &Names,
                                     const QString &DestValue, int TableIndex);

// The same in two steps, so a formula reads its calls once and runs them on every row. A call
// that is no function, or names an unknown one, evaluates to 0 (after storing its arguments).
// DestSlot is the calling formula's destination slot, whose text is read only by the functions
// that need it.
struct ParsedFormulaCall;
std::shared_ptr<const ParsedFormulaCall> ParseFormulaCall(const QString &Token, const QStringList &Names);
FormulaValue EvaluateFormulaCall(const FormulaContext &Context, const ParsedFormulaCall &Parsed, int DestSlot,
                                 int TableIndex);
} // namespace Durvan
