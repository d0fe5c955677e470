#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "cardpay/QVPCPOS.h"
#include "foundation/Result.h"

// What the main window uses of the card-reader engine: one engine per window, its terminals,
// a payment and its answer. The devices' settings files are kept by CardPayDeviceSettings.
class ICardPayEngine
{
public:
    using ChangeStatusHandler = std::function<void(TQVPCPOSStatus status, const QString &message)>;
    using ResponseHandler = std::function<void(bool payed, const QString &message, const TQVPCPOSResponseData &data)>;
    using LogHandler = std::function<void(const QString &log)>;

    virtual ~ICardPayEngine() = default;

    virtual TQVPCPOSStatus Status() const = 0;
    virtual TQVPCPosTerminalsItem SelectedTerminal() const = 0;
    virtual void setSelectedTerminal(const TQVPCPosTerminalsItem &terminal) = 0;
    virtual QString Host() const = 0;
    virtual void setHost(const QString &host) = 0;
    virtual int Port() const = 0;
    virtual void setPort(int port) = 0;

    // The supported terminals, in menu order.
    virtual QList<TQVPCPosTerminalsItem> Terminals() const = 0;
    virtual Durvan::Result<TQVPCPosTerminalsItem> GetTerminal(const QString &key) const = 0;

    // Keeps the data, connects and sends the request; the outcome comes through OnResponse.
    virtual bool Pay(const TQVPCPOSPayData &payData) = 0;
    virtual bool Disconnect() = 0;

    virtual void setOnChangeStatus(ChangeStatusHandler handler) = 0;
    virtual void setOnResponse(ResponseHandler handler) = 0;
    virtual void setOnLog(LogHandler handler) = 0;
};
