/*
 * Runs the fake card reader script as a child process through FakePeerProcess and sorts its output
 * lines into fields: "PORT n" sets the listening port, "REQUEST <hex>" stores the decoded request
 * bytes, and "BADREQUEST" keeps the whole line as the complaint. port() and request() pump the
 * process output until the line they need has come or time runs out. closedLocalPort() binds port
 * 0 on loopback, reads the port it got and closes again.
 */
#include "FakeCardReader.h"

#include <gtest/gtest.h>

#include <QTcpServer>

using namespace Qt::Literals::StringLiterals;

FakeCardReader::FakeCardReader(const QString &protocol, const QString &scenario, int delayMs)
    : m_process(QString::fromUtf8(DURVAN_FAKE_CARD_READER),
                {u"--protocol"_s, protocol, u"--scenario"_s, scenario, u"--delay"_s, QString::number(delayMs)},
                [this](const QByteArray &line) { takeLine(line); })
{
}

quint16 FakeCardReader::port()
{
    if (!m_process.readUntil([this] { return m_port != 0; }, 30000))
        ADD_FAILURE() << "the fake card reader did not start: " << m_process.errorString().toStdString();
    return m_port;
}

QByteArray FakeCardReader::request()
{
    // Stops at a good request or a complaint, so a malformed request returns empty without waiting
    // the full five seconds.
    m_process.readUntil([this] { return !m_request.isEmpty() || !m_complaint.isEmpty(); }, 5000, 50);
    return m_request;
}

void FakeCardReader::takeLine(const QByteArray &line)
{
    if (line.startsWith("PORT "))
        m_port = static_cast<quint16>(line.mid(5).toUInt());
    else if (line.startsWith("REQUEST "))
        m_request = QByteArray::fromHex(line.mid(8));
    else if (line.startsWith("BADREQUEST"))
        m_complaint = QString::fromUtf8(line);
}

quint16 closedLocalPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
