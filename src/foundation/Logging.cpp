/*
 * Defines one logging category per subsystem, each named under "durvan.", plus a helper that turns
 * a failed Result into a single warning line in a chosen category.
 */
#include "foundation/Logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "durvan.foundation")
Q_LOGGING_CATEGORY(lcSheet, "durvan.sheet")
Q_LOGGING_CATEGORY(lcReport, "durvan.report")
Q_LOGGING_CATEGORY(lcShell, "durvan.shell")
Q_LOGGING_CATEGORY(lcTax, "durvan.tax")
Q_LOGGING_CATEGORY(lcBooks, "durvan.books")
Q_LOGGING_CATEGORY(lcCardPay, "durvan.cardpay")
Q_LOGGING_CATEGORY(lcExplorer, "durvan.explorer")
Q_LOGGING_CATEGORY(lcExchange, "durvan.exchange")

namespace Durvan
{
void LogFailure(const QLoggingCategory &(*category)(), const char *what, const Result<void> &result)
{
    // A success logs nothing; a failure logs the caller's label followed by the error's message.
    if (!result.ok())
        qCWarning(category) << what << result.error().message;
}
} // namespace Durvan
