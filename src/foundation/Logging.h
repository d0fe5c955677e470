#pragma once

#include <QLoggingCategory>

#include "foundation/Result.h"

// One category per subsystem; debug lines are compiled out of release builds.
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
Q_DECLARE_LOGGING_CATEGORY(lcSheet)
Q_DECLARE_LOGGING_CATEGORY(lcReport)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcTax)
Q_DECLARE_LOGGING_CATEGORY(lcBooks)
Q_DECLARE_LOGGING_CATEGORY(lcCardPay)
Q_DECLARE_LOGGING_CATEGORY(lcExplorer)
Q_DECLARE_LOGGING_CATEGORY(lcExchange)

namespace Durvan
{
// A step that failed is logged as a warning in that category with what it was; one that worked
// says nothing. For steps whose failure the program goes on without.
void LogFailure(const QLoggingCategory &(*category)(), const char *what, const Result<void> &result);
} // namespace Durvan
