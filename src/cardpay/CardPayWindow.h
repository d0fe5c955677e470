#pragma once

#include <QString>

#include "cardpay/QVPCPOS.h"

class QObject;

// What the card-reader engine reports to the main window. The shell implements it; this
// library never sees the window itself.
class ICardPayWindow
{
public:
    virtual ~ICardPayWindow() = default;

    // A payment ended: booked only when APayed is true.
    virtual void cardPayResponse(bool APayed, const QString &AMsg, const TQVPCPOSResponseData &AData) = 0;
    virtual void cardPayStatusChanged(TQVPCPOSStatus AStatus, const QString &AMessage) = 0;
    virtual void cardPayLog(const QString &ALog) = 0;

protected:
    ICardPayWindow() = default;
};

namespace Durvan::CardPay
{
// Routes the engine's three events to the window for as long as context lives.
void bindCardPayWindow(TQVPCPOS &engine, ICardPayWindow &window, QObject *context);
} // namespace Durvan::CardPay
