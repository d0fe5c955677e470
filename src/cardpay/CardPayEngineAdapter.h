/*
 * Declares the adapter that owns one card-reader engine, forwards ICardPayEngine calls to it and
 * relays its events to the set handlers.
 */
#pragma once

#include <memory>

#include "cardpay/ICardPayEngine.h"

// The card-reader engine as the main window meets it.
class TCardPayEngineAdapter final : public ICardPayEngine
{
public:
    TCardPayEngineAdapter();
    ~TCardPayEngineAdapter() override;

    TQVPCPOSStatus Status() const override;
    TQVPCPosTerminalsItem SelectedTerminal() const override;
    void setSelectedTerminal(const TQVPCPosTerminalsItem &terminal) override;
    QString Host() const override;
    void setHost(const QString &host) override;
    int Port() const override;
    void setPort(int port) override;
    QList<TQVPCPosTerminalsItem> Terminals() const override;
    Durvan::Result<TQVPCPosTerminalsItem> GetTerminal(const QString &key) const override;
    bool Pay(const TQVPCPOSPayData &payData) override;
    bool Disconnect() override;
    void setOnChangeStatus(ChangeStatusHandler handler) override;
    void setOnResponse(ResponseHandler handler) override;
    void setOnLog(LogHandler handler) override;

private:
    // Created in the constructor and owned for the adapter's whole life, so every forwarding
    // method dereferences it without a check.
    std::unique_ptr<TQVPCPOS> m_engine;
    // Empty until set; each signal relay skips an empty handler.
    ChangeStatusHandler m_onStatus;
    ResponseHandler m_onResponse;
    LogHandler m_onLog;
};
