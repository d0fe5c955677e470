/*
 * Drives one card payment over TCP as an event-driven sequence. Pay checks the settings and starts
 * connecting. handleConnected asks the snapshotted driver for the request bytes and sends them.
 * handleReadyRead gathers the answer until the driver calls it complete, and ProcessAnswer turns
 * it into OnResponse. Every ending passes through closeConnection or failConnect, and clearing
 * m_open there makes every later socket or timer signal a no-op. m_answered keeps OnResponse to at
 * most one per payment. One single-shot timer covers first the connect and then the wait for the
 * answer.
 */
#include "cardpay/QVPCPOS.h"

#include <exception>

#include <QLocale>
#include <QTcpSocket>
#include <QTime>
#include <QTimer>

#include "cardpay/CardPayRules.h"
#include "cardpay/CardPayTexts.h"
#include "cardpay/QVPCPOS.Asanpardakht.h"
#include "cardpay/QVPCPOS.Irankish.h"
#include "cardpay/QVPCPOS.Mabnacard.h"
#include "cardpay/QVPCPOS.Mellat.h"
#include "cardpay/QVPCPOS.Parsian.h"
#include "cardpay/QVPCPOS.Pasargad_Mehr.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;

TQVPCPOS::TQVPCPOS(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this)), m_timeout(new QTimer(this))
{
    // Each RestartTimeout arms exactly one expiry; handleTimeout tells the connect phase from the
    // answer phase by m_status.
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &TQVPCPOS::handleTimeout);
    connect(m_socket, &QTcpSocket::connected, this, &TQVPCPOS::handleConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &TQVPCPOS::handleDisconnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TQVPCPOS::handleReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TQVPCPOS::handleSocketError);

    // The two entries sharing the Pasargad_Mehr driver class get explicit keys and names; the
    // others take the driver's DefKey and DefName.
    PCPosTerminals = {
        TQVPCPosTerminalsItem(std::make_shared<TQVPCPOS_Mellat>()),
        TQVPCPosTerminalsItem(std::make_shared<TQVPCPOS_Asanpardakht>()),
        TQVPCPosTerminalsItem(std::make_shared<TQVPCPOS_Parsian>()),
        TQVPCPosTerminalsItem(std::make_shared<TQVPCPOS_Pasargad_Mehr>(), u"pasargad"_s, u"پاسارگاد"_s),
        TQVPCPosTerminalsItem(std::make_shared<TQVPCPOS_Pasargad_Mehr>(), u"mehr"_s, u"مهر"_s),
        TQVPCPosTerminalsItem(std::make_shared<TQVPCPOS_Mabnacard>()),
        TQVPCPosTerminalsItem(std::make_shared<TQVPCPOS_Irankish>()),
    };
}

TQVPCPOS::~TQVPCPOS()
{
    // Nobody listens any more; closing only has to release the socket quietly.
    blockSignals(true);
    Disconnect();
}

bool TQVPCPOS::Pay(const TQVPCPOSPayData &APayData)
{
    // A payment still waiting is reported as failed before its state below is overwritten by the
    // new one.
    Disconnect();
    m_payData = APayData;
    m_payTerminal = m_selectedTerminal;
    m_received.clear();
    m_answered = false;

    // This returns before m_open is set, so nothing connects and no OnResponse follows; only the
    // error status is raised.
    if (!m_payTerminal.Terminal)
    {
        changeStatus(TQVPCPOSStatus::pcpError, u"خطا : "_s + Durvan::CardPay::textNoTerminalSelected());
        return false;
    }
    // What is missing or wrong in the device's settings is named, rather than an empty address
    // shown as the reason a connection failed, or a mistyped one reaching some other machine.
    const std::optional<QString> host = Durvan::CardPay::readerAddress(m_host);
    QString refusal;
    // Blank is checked first, so an unset address is reported as missing rather than wrong.
    if (m_host.trimmed().isEmpty())
        refusal = Durvan::CardPay::textNoAddress();
    else if (!host)
        refusal = Durvan::CardPay::textWrongAddress(m_host.trimmed());
    else if (!Durvan::CardPay::isValidPort(m_port))
        refusal = Durvan::CardPayTexts::PortOutOfRange();
    if (!refusal.isEmpty())
    {
        LogLine(u"Error On Connect :"_s + address());
        changeStatus(TQVPCPOSStatus::pcpError, u"خطا : "_s + refusal);
        return false;
    }

    LogLine(u"Connnecting to "_s + address());
    changeStatus(TQVPCPOSStatus::pcpConnecting, u"درحال اتصال به کارتخوان"_s);
    // This must be set before connectToHost: every handler returns at once while it is false and
    // would ignore the outcome.
    m_open = true;
    // This covers lookup and connect; handleConnected replaces it with the answer time-out.
    RestartTimeout(m_connectTimeoutMs);
    m_socket->connectToHost(*host, static_cast<quint16>(m_port));
    return true;
}

bool TQVPCPOS::Disconnect()
{
    if (!m_open)
        return false;
    // Once connected, the request may have reached the reader, so the caller must get a failed
    // OnResponse. While still connecting, only the status returns to pcpReady.
    if (m_status == TQVPCPOSStatus::pcpConnected || m_status == TQVPCPOSStatus::pcpPaying)
        reportFailure(Durvan::CardPay::textClosedBeforeAnswer());
    else
        closeConnection();
    return true;
}

Durvan::Result<TQVPCPosTerminalsItem> TQVPCPOS::GetTerminal(const QString &Key) const
{
    const QLocale locale;
    // Both sides go through the default locale's lowercasing; " Mehr " finds the entry keyed
    // "mehr". Only the asked key is trimmed.
    const QString wanted = locale.toLower(Key.trimmed());
    for (const TQVPCPosTerminalsItem &item : PCPosTerminals)
    {
        if (locale.toLower(item.Key) == wanted)
            return item;
    }
    return Durvan::makeError(-1, Durvan::CardPayTexts::NoSuchTerminal(Key));
}

void TQVPCPOS::handleConnected()
{
    if (!m_open)
        return;
    LogLine(u"Connnected to "_s + address());
    changeStatus(TQVPCPOSStatus::pcpConnected, u"متصل شد"_s);
    // The answer wait is armed before sending, so it counts the customer's whole time at the
    // reader.
    RestartTimeout(m_answerTimeoutMs);
    SendRequest();
}

void TQVPCPOS::SendRequest()
{
    QByteArray body;
    try
    {
        body = m_payTerminal.Terminal->MakeBody(m_payData);
    }
    catch (const std::exception &e)
    {
        changeStatus(TQVPCPOSStatus::pcpError, u"خطا : "_s + QString::fromUtf8(e.what()));
        // Failures here end through pcpError with no OnResponse, and closeConnection then moves
        // the status on to pcpReady.
        m_answered = true; // nothing was sent, so nothing can have been charged
        closeConnection();
        return;
    }
    // A short write counts as a failed send, like an exception from MakeBody.
    if (m_socket->write(body) != body.size())
    {
        changeStatus(TQVPCPOSStatus::pcpError, u"خطا : "_s + m_socket->errorString());
        m_answered = true;
        closeConnection();
        return;
    }
    // This is set directly, with no OnChangeStatus; only from here does handleReadyRead accept
    // bytes.
    m_status = TQVPCPOSStatus::pcpPaying;
}

void TQVPCPOS::handleReadyRead()
{
    // The read comes before the guard, so bytes outside a payment are drained and dropped instead
    // of piling up in the socket.
    const QByteArray piece = m_socket->readAll();
    if (!m_open || m_answered || m_status != TQVPCPOSStatus::pcpPaying)
        return;
    m_received += piece;
    LogLine(u"Recived piece Len:"_s + QString::number(piece.size()));
    // Once 65536 bytes have gathered, the driver gets them whatever AnswerState says.
    if (m_received.size() < MAX_ANSWER_BYTES
        && m_payTerminal.Terminal->AnswerState(m_received) == IQVPCPOSTerminal::TAnswerState::NeedMore)
        return;
    ProcessAnswer();
}

void TQVPCPOS::ProcessAnswer()
{
    IQVPCPOSTerminal &driver = *m_payTerminal.Terminal;
    // Only the log sees the masked copy; the driver reads the raw bytes.
    const QByteArray logged = driver.MaskForLog(m_received);
    if (driver.ByteData())
    {
        QString dump;
        // Each byte becomes two uppercase hex digits and an "x": bytes 0x02 0x1C log as "02x1Cx".
        for (const char byte : logged)
            dump += QString::number(static_cast<uchar>(byte), 16).rightJustified(2, u'0').toUpper() + u'x';
        LogLine(u"Recived Byte Len:"_s + QString::number(m_received.size()) + u" :"_s + dump);
    }
    else
    {
        LogLine(u"Recived Len:"_s + QString::number(m_received.size()) + u" :"_s + QString::fromLatin1(logged));
    }

    TQVPCPOSResponseData result;
    bool payed = false;
    QString message;
    try
    {
        // A byte driver gets the frame in ASData; a text driver gets it as Latin-1 text in AData.
        // The other argument is left empty.
        if (driver.ByteData())
            result = driver.ProceResponse(QString(), m_received, m_payData);
        else
            result = driver.ProceResponse(QString::fromLatin1(m_received), QByteArray(), m_payData);
        // A payment counts only when ProceResponse returns without throwing.
        payed = true;
    }
    catch (const TQVPCPOSError &e)
    {
        message = e.message();
        LogLine(u"Refused, code "_s + QString::number(e.ErrorCode()));
    }
    catch (const std::exception &e)
    {
        message = QString::fromUtf8(e.what());
    }
    // A partly filled result is discarded, and an exception with empty text still gives the user a
    // reason.
    if (!payed)
    {
        result = TQVPCPOSResponseData();
        if (message.isEmpty())
            message = Durvan::CardPay::textUnreadableAnswer();
    }
    // This is set before the emit, so a slot that calls Disconnect cannot raise a second
    // OnResponse for this payment.
    m_answered = true;
    emit OnResponse(payed, message, result);
    closeConnection();
}

void TQVPCPOS::handleDisconnected()
{
    if (!m_open)
        return;
    // Only a close during the wait for the answer is a failed payment; a close after the answer,
    // or before the request went out, just closes.
    if (!m_answered && m_status == TQVPCPOSStatus::pcpPaying)
        reportFailure(Durvan::CardPay::textClosedBeforeAnswer());
    else
        closeConnection();
}

void TQVPCPOS::handleSocketError()
{
    if (!m_open)
        return;
    if (m_status == TQVPCPOSStatus::pcpConnecting)
    {
        // A name no machine answers to is a wrong address, not a reader that cannot be reached.
        if (m_socket->error() == QAbstractSocket::HostNotFoundError)
            failConnect(m_socket->errorString(), u"خطا : "_s + Durvan::CardPay::textWrongAddress(m_host.trimmed()));
        else
            failConnect(m_socket->errorString());
        return;
    }
    // The peer closing is reported through disconnected; any other error ends the payment.
    if (m_socket->error() != QAbstractSocket::RemoteHostClosedError)
    {
        LogLine(u"Error :"_s + m_socket->errorString());
        // After the answer has been delivered, an error only closes the connection.
        if (!m_answered)
            reportFailure(Durvan::CardPay::textClosedBeforeAnswer());
        else
            closeConnection();
    }
}

void TQVPCPOS::handleTimeout()
{
    if (!m_open)
        return;
    // A connect time-out ends through failConnect with no OnResponse, because no request was sent.
    if (m_status == TQVPCPOSStatus::pcpConnecting)
    {
        failConnect(Durvan::CardPay::textConnectTimeout());
        return;
    }
    LogLine(u"Time out waiting for "_s + address());
    if (!m_answered)
        reportFailure(Durvan::CardPay::textAnswerTimeout());
    else
        closeConnection();
}

void TQVPCPOS::failConnect(const QString &reason, const QString &shown)
{
    // Unlike closeConnection, this leaves the status at pcpError rather than pcpReady. m_open is
    // cleared before the abort, so the abort's signals are ignored.
    m_timeout->stop();
    m_open = false;
    m_answered = true;
    m_socket->abort();
    LogLine(u"Error On Connect :"_s + reason);
    changeStatus(TQVPCPOSStatus::pcpError,
                 shown.isEmpty()
                     ? u"خطا، امکان اتصال وجود ندارد، مشخصات اتصال، ارتباط و دستگاه را کنترل کنید : "_s + reason
                     : shown);
}

void TQVPCPOS::reportFailure(const QString &message)
{
    // The guard lets time-out, error, disconnect and Disconnect all call this without a second
    // OnResponse.
    if (!m_answered)
    {
        m_answered = true;
        emit OnResponse(false, message, TQVPCPOSResponseData());
    }
    closeConnection();
}

void TQVPCPOS::closeConnection()
{
    if (!m_open)
        return;
    // m_open is cleared before the abort, so the disconnected or error signal it may raise reaches
    // handlers that return at once.
    m_open = false;
    m_timeout->stop();
    m_socket->abort();
    changeStatus(TQVPCPOSStatus::pcpReady, u"ارتباط پایان یافت"_s);
    LogLine(u"DisConnnected From "_s + address());
}

void TQVPCPOS::RestartTimeout(int ms)
{
    m_timeout->stop();
    m_timeout->start(ms);
}

void TQVPCPOS::changeStatus(TQVPCPOSStatus status, const QString &message)
{
    m_status = status;
    // Only error statuses also go to the category log.
    if (status == TQVPCPOSStatus::pcpError)
        qCWarning(lcCardPay).noquote() << message;
    emit OnChangeStatus(status, message);
}

void TQVPCPOS::LogLine(const QString &text)
{
    // Lines look like "[09:05:03:042]: Connnected to host:port."
    emit OnLog(u"[%1]: %2."_s.arg(QTime::currentTime().toString(u"HH:mm:ss:zzz"_s), text));
}

QString TQVPCPOS::address() const
{
    // This is the address as typed, untrimmed, with port 0 when none is set.
    return m_host + u":"_s + QString::number(m_port);
}
