/*
 * Connects the engine's response, status and log signals to the matching ICardPayWindow calls,
 * with context as receiver, so the connections end when context is destroyed.
 */
#include "cardpay/CardPayWindow.h"

namespace Durvan::CardPay
{
void bindCardPayWindow(TQVPCPOS &engine, ICardPayWindow &window, QObject *context)
{
    // The lambdas hold the window by reference, so the window must outlive context.
    QObject::connect(&engine, &TQVPCPOS::OnResponse, context,
        [&window](bool payed, const QString &message, const TQVPCPOSResponseData &data) {
            window.cardPayResponse(payed, message, data);
        });
    QObject::connect(&engine, &TQVPCPOS::OnChangeStatus, context,
        [&window](TQVPCPOSStatus status, const QString &message) { window.cardPayStatusChanged(status, message); });
    QObject::connect(&engine, &TQVPCPOS::OnLog, context,
        [&window](const QString &line) { window.cardPayLog(line); });
}
} // namespace Durvan::CardPay
