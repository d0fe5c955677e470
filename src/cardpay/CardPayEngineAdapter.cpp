/*
 * Wraps one owned TQVPCPOS engine behind ICardPayEngine. Every getter, setter, Pay and Disconnect
 * call passes straight to the engine, and the engine's three signals are relayed to whichever
 * handler functions are set when each signal arrives. The handlers start empty, and an empty
 * handler turns its signal into a no-op.
 */
#include "cardpay/CardPayEngineAdapter.h"

// The engine object is also the context of each connection, so the connections end when m_engine
// destroys the engine. Each lambda tests its handler first, because calling an empty std::function
// would throw std::bad_function_call.
TCardPayEngineAdapter::TCardPayEngineAdapter() : m_engine(std::make_unique<TQVPCPOS>())
{
    // The handlers are read when the engine reports, so they may be set at any time.
    QObject::connect(m_engine.get(), &TQVPCPOS::OnChangeStatus, m_engine.get(),
                     [this](TQVPCPOSStatus status, const QString &message) {
                         if (m_onStatus)
                             m_onStatus(status, message);
                     });
    QObject::connect(m_engine.get(), &TQVPCPOS::OnResponse, m_engine.get(),
                     [this](bool payed, const QString &message, const TQVPCPOSResponseData &data) {
                         if (m_onResponse)
                             m_onResponse(payed, message, data);
                     });
    QObject::connect(m_engine.get(), &TQVPCPOS::OnLog, m_engine.get(), [this](const QString &log) {
        if (m_onLog)
            m_onLog(log);
    });
}

TCardPayEngineAdapter::~TCardPayEngineAdapter() = default;

TQVPCPOSStatus TCardPayEngineAdapter::Status() const
{
    return m_engine->Status();
}

TQVPCPosTerminalsItem TCardPayEngineAdapter::SelectedTerminal() const
{
    return m_engine->SelectedTerminal();
}

void TCardPayEngineAdapter::setSelectedTerminal(const TQVPCPosTerminalsItem &terminal)
{
    m_engine->setSelectedTerminal(terminal);
}

QString TCardPayEngineAdapter::Host() const
{
    return m_engine->Host();
}

void TCardPayEngineAdapter::setHost(const QString &host)
{
    m_engine->setHost(host);
}

int TCardPayEngineAdapter::Port() const
{
    return m_engine->Port();
}

void TCardPayEngineAdapter::setPort(int port)
{
    m_engine->setPort(port);
}

QList<TQVPCPosTerminalsItem> TCardPayEngineAdapter::Terminals() const
{
    // The list is the engine's public PCPosTerminals member, returned by value as it stands at the
    // call.
    return m_engine->PCPosTerminals;
}

Durvan::Result<TQVPCPosTerminalsItem> TCardPayEngineAdapter::GetTerminal(const QString &key) const
{
    return m_engine->GetTerminal(key);
}

bool TCardPayEngineAdapter::Pay(const TQVPCPOSPayData &payData)
{
    return m_engine->Pay(payData);
}

bool TCardPayEngineAdapter::Disconnect()
{
    return m_engine->Disconnect();
}

// Replacing a handler affects only later signals, and passing an empty function silences that
// signal.
void TCardPayEngineAdapter::setOnChangeStatus(ChangeStatusHandler handler)
{
    m_onStatus = std::move(handler);
}

void TCardPayEngineAdapter::setOnResponse(ResponseHandler handler)
{
    m_onResponse = std::move(handler);
}

void TCardPayEngineAdapter::setOnLog(LogHandler handler)
{
    m_onLog = std::move(handler);
}
