#pragma once

#include "foundation/CurrencyFunctions.h"

// The decimals an invoice shows its amounts with. The calculation driver sets them from its
// options at the start of each run; the invoice's grids, fields, formulas, template texts and
// reports read them here, so two invoices each show numbers with their own.
struct MoneyFormat
{
    int decimals = Durvan::DEFAULT_MONEY_DECIMALS;
};

namespace Durvan
{
// The decimals of format; the default ones where there is none (a grid or a formula outside any
// invoice).
inline int DecimalsOf(const MoneyFormat *format)
{
    return format ? format->decimals : DEFAULT_MONEY_DECIMALS;
}
} // namespace Durvan
