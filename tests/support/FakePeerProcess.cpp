#include "FakePeerProcess.h"

#include <QElapsedTimer>

namespace DurvanTest
{
FakePeerProcess::FakePeerProcess(const QString &script, const QStringList &arguments, LineHandler handler)
    : m_handler(std::move(handler))
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QString::fromUtf8(DURVAN_PYTHON3), QStringList{script} + arguments);
}

FakePeerProcess::~FakePeerProcess()
{
    if (running())
    {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void FakePeerProcess::readLines(int waitMs)
{
    // Without a wait of 0 only what the event loop happened to fetch would count as come.
    if (m_process.bytesAvailable() == 0)
        m_process.waitForReadyRead(waitMs);
    m_pending += m_process.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0)
    {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        m_handler(line);
    }
}

bool FakePeerProcess::readUntil(const std::function<bool()> &done, int timeoutMs, int stepMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs && running())
        readLines(stepMs);
    // A fake that has ended may have written its last lines after the last wait.
    readLines(0);
    return done();
}
} // namespace DurvanTest
