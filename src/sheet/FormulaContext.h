#pragma once

#include "sheet/MoneyFormat.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"

class FormulaSheetHost;

// Everything a formula reaches besides its own text: the resolver that answers the names it
// reads and writes, the value buffer its slots and memory live in, and the sheet its grid
// functions act on (nullptr: they do nothing, and numbers are written in Persian words). An
// invoice is one such context; a second sheet, the command line or a test makes its own.
struct FormulaContext
{
    ValueResolver &resolver;
    Durvan::TCalcValues &values;
    FormulaSheetHost *host = nullptr;
    // The invoice's number format; none: the default decimals.
    const MoneyFormat *money = nullptr;

    int moneyDecimals() const { return Durvan::DecimalsOf(money); }
};

// A context of its own: a buffer, the given sheet (or none) and a resolver that knows only the
// engine's names (literals, memory slots, functions), or one handed in.
class FormulaScope
{
public:
    explicit FormulaScope(FormulaSheetHost *host = nullptr);
    explicit FormulaScope(ValueResolver &resolver, FormulaSheetHost *host = nullptr);
    FormulaScope(const FormulaScope &) = delete;
    FormulaScope &operator=(const FormulaScope &) = delete;

    const FormulaContext &context() const { return m_context; }
    Durvan::TCalcValues &values() { return m_values; }

private:
    Durvan::TCalcValues m_values;
    EngineValueResolver m_engine;
    FormulaContext m_context;
};
