/*
 * Runs the fake card reader script with python3 as a child process and reads the lines it prints
 * on standard output. readLines keeps any unfinished line in m_pending and records the PORT,
 * REQUEST (hex-decoded) and BADREQUEST lines; port() and request() poll it with deadlines, and the
 * destructor kills a process still running. closedLocalPort has the system choose a free local
 * port and closes it again.
 */
#include "FakeCardReader.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

using namespace Qt::Literals::StringLiterals;

FakeCardReader::FakeCardReader(const QString &protocol, const QString &scenario, int delayMs)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(u"python3"_s,
        {QString::fromUtf8(DURVAN_FAKE_CARD_READER), u"--protocol"_s, protocol, u"--scenario"_s, scenario,
            u"--delay"_s, QString::number(delayMs)});
}

quint16 FakeCardReader::port()
{
    QElapsedTimer timer;
    timer.start();
    // Waits up to 30 seconds, but stops early once the script has exited.
    while (m_port == 0 && timer.elapsed() < 30000 && m_process.state() != QProcess::NotRunning)
        readLines(100);
    // One read without waiting picks up a PORT line printed just before the process ended.
    if (m_port == 0)
        readLines(0);
    if (m_port == 0)
        ADD_FAILURE() << "the fake card reader did not start: " << m_process.errorString().toStdString();
    return m_port;
}

FakeCardReader::~FakeCardReader()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QByteArray FakeCardReader::request()
{
    QElapsedTimer timer;
    timer.start();
    while (m_request.isEmpty() && m_complaint.isEmpty() && timer.elapsed() < 5000
           && m_process.state() != QProcess::NotRunning)
        readLines(50);
    readLines(0);
    return m_request;
}

void FakeCardReader::readLines(int waitMs)
{
    if (waitMs > 0)
        m_process.waitForReadyRead(waitMs);
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = 0;
    // An unfinished last line stays in m_pending until a later read completes it.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line.startsWith("PORT "))
            m_port = static_cast<quint16>(line.mid(5).toUInt());
        else if (line.startsWith("REQUEST "))
            m_request = QByteArray::fromHex(line.mid(8));
        else if (line.startsWith("BADREQUEST"))
            m_complaint = QString::fromUtf8(line);
    }
}

quint16 closedLocalPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
