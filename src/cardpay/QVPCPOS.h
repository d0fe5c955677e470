#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "cardpay/QVPCPOSTerminal.h"
#include "cardpay/QVPCPOSTypes.h"
#include "foundation/Result.h"

class QTcpSocket;
class QTimer;

// Charges one amount at a time on a card reader on the local network. It knows no protocol: the
// selected terminal's driver builds the request and reads the answer. Nothing here blocks; every
// outcome arrives through the signals, and a payment counts only when OnResponse says APayed.
class TQVPCPOS final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQVPCPOS)
    Q_PROPERTY(QString Host READ Host WRITE setHost)
    Q_PROPERTY(int Port READ Port WRITE setPort)
    Q_PROPERTY(TQVPCPOSStatus Status READ Status)

public:
    enum class TQVPCPOSStatus
    {
        pcpReady,
        pcpConnecting,
        pcpConnected,
        pcpPaying,
        pcpError
    };
    Q_ENUM(TQVPCPOSStatus)

    // A customer typing a PIN takes longer than a few seconds; the answer may come late.
    static constexpr int DEFAULT_ANSWER_TIMEOUT_MS = 90000;
    static constexpr int DEFAULT_CONNECT_TIMEOUT_MS = 15000;
    // No reader answers with more; anything longer is handed to the driver to refuse.
    static constexpr qsizetype MAX_ANSWER_BYTES = 64 * 1024;

    explicit TQVPCPOS(QObject *parent = nullptr);
    ~TQVPCPOS() override;

    // Starts one payment on SelectedTerminal at Host:Port, dropping a connection still open.
    bool Pay(const TQVPCPOSPayData &APayData);
    // Closes the connection; a payment still awaiting its answer is reported as not made.
    bool Disconnect();
    // The entry whose key matches, ignoring surrounding blanks and letter case.
    Durvan::Result<TQVPCPosTerminalsItem> GetTerminal(const QString &Key) const;

    QString Host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    int Port() const { return m_port; }
    void setPort(int port) { m_port = port; }
    TQVPCPOSStatus Status() const { return m_status; }
    TQVPCPosTerminalsItem SelectedTerminal() const { return m_selectedTerminal; }
    void setSelectedTerminal(const TQVPCPosTerminalsItem &terminal) { m_selectedTerminal = terminal; }

    int answerTimeout() const { return m_answerTimeoutMs; }
    void setAnswerTimeout(int ms) { m_answerTimeoutMs = ms; }
    int connectTimeout() const { return m_connectTimeoutMs; }
    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }

    // The seven supported terminals, in menu order.
    QList<TQVPCPosTerminalsItem> PCPosTerminals;

signals:
    void OnChangeStatus(TQVPCPOS::TQVPCPOSStatus AStatus, const QString &AMessage);
    void OnResponse(bool APayed, const QString &AMsg, const TQVPCPOSResponseData &AData);
    void OnLog(const QString &ALog);

private:
    void handleConnected();
    void handleDisconnected();
    void handleReadyRead();
    void handleSocketError();
    void handleTimeout();

    void SendRequest();
    void ProcessAnswer();
    void RestartTimeout(int ms);
    void LogLine(const QString &text);
    void changeStatus(TQVPCPOSStatus status, const QString &message);
    // shown: what the user is told; empty: that the reader cannot be reached, and the reason.
    void failConnect(const QString &reason, const QString &shown = QString());
    // Reports the payment under way as not made, once, then closes the connection.
    void reportFailure(const QString &message);
    void closeConnection();
    QString address() const;

    QTcpSocket *m_socket = nullptr;
    QTimer *m_timeout = nullptr;
    TQVPCPosTerminalsItem m_selectedTerminal;
    // The terminal of the payment under way: choosing another device while the reader waits for
    // the card must not hand its answer to another protocol.
    TQVPCPosTerminalsItem m_payTerminal;
    TQVPCPOSPayData m_payData;
    TQVPCPOSStatus m_status = TQVPCPOSStatus::pcpReady;
    QString m_host;
    int m_port = 0;
    int m_answerTimeoutMs = DEFAULT_ANSWER_TIMEOUT_MS;
    int m_connectTimeoutMs = DEFAULT_CONNECT_TIMEOUT_MS;
    QByteArray m_received;
    // True from Pay until the connection is closed; the closing is reported once.
    bool m_open = false;
    // True once OnResponse has been raised for the payment under way.
    bool m_answered = false;
};

using TQVPCPOSStatus = TQVPCPOS::TQVPCPOSStatus;
