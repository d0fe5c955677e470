/*
 * Starts one private D-Bus session daemon per test process and runs the fake secret service script
 * on it, one child process per FakeSecretService. startBus() keeps its result in a function-local
 * static, so the daemon is launched only at the first start(); it points DBUS_SESSION_BUS_ADDRESS
 * at the new bus and registers stopBus to end the daemon at exit. start() then launches the script
 * and waits for its "READY" line. Each output line is appended to m_lines, which lines(), said()
 * and waitFor() read. The destructor ends the process and polls the bus until the secrets name has
 * no owner, so the next keyring can take it.
 */
#include "FakeSecretService.h"

#include <csignal>
#include <cstdlib>

#include <QProcess>
#include <QThread>

#include "support/FakePeerProcess.h"
#include "support/WaitUntil.h"

using namespace Qt::Literals::StringLiterals;

namespace DurvanTest
{
namespace
{
// Process id of the forked daemon, set by startBus(). It stays zero until then, so stopBus() does
// nothing if no bus was started.
qint64 busPid = 0;

void stopBus()
{
    if (busPid > 0)
        ::kill(static_cast<pid_t>(busPid), SIGTERM);
}

// The private bus, started once per process; empty when it runs, else why not.
QString startBus()
{
    // The lambda runs only on the first call. Later calls return the same stored text, success or
    // failure, and never retry.
    static const QString failure = []() -> QString {
        QProcess bus;
        // It forks and leaves its address and process id behind, one a line.
        bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--fork"_s, u"--print-address=1"_s, u"--print-pid=1"_s});
        if (!bus.waitForFinished(10000) || bus.exitCode() != 0)
            return u"dbus-daemon did not start: "_s + bus.errorString()
                   + QString::fromLocal8Bit(bus.readAllStandardError());
        const QList<QByteArray> lines = bus.readAllStandardOutput().trimmed().split('\n');
        if (lines.size() < 2)
            return u"dbus-daemon gave no address"_s;
        busPid = lines.at(1).trimmed().toLongLong();
        std::atexit(stopBus);
        std::at_quick_exit(stopBus);
        qputenv("DBUS_SESSION_BUS_ADDRESS", lines.at(0).trimmed());
        // The keyring library picks its keyring by the desktop; the Secret Service is the one here.
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DURVAN_SECRET_STORE");
        return QString();
    }();
    return failure;
}
} // namespace

FakeSecretService::FakeSecretService(QString scenario, double answerAfterSeconds,
                                     std::optional<double> leaveAfterSeconds)
    : m_scenario(std::move(scenario)), m_answerAfter(answerAfterSeconds), m_leaveAfter(leaveAfterSeconds)
{
}

FakeSecretService::~FakeSecretService()
{
    if (!m_process)
        return;
    m_process.reset();
    // The next keyring takes the same name: wait until this one has let go of it.
    QProcess ask;
    // Polls up to 50 times with 100 ms between tries, plus each call's own time. It returns early
    // when dbus-send fails or no longer reports an owner.
    for (int tries = 0; tries < 50; ++tries)
    {
        ask.start(u"dbus-send"_s,
                  {u"--session"_s, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                   u"org.freedesktop.DBus.NameHasOwner"_s, u"string:org.freedesktop.secrets"_s});
        if (!ask.waitForFinished(5000) || !ask.readAllStandardOutput().contains("boolean true"))
            return;
        QThread::msleep(100);
    }
}

QString FakeSecretService::start()
{
    if (const QString failure = startBus(); !failure.isEmpty())
        return failure;
    QStringList arguments{u"--scenario"_s, m_scenario, u"--answer-after"_s, QString::number(m_answerAfter)};
    if (m_leaveAfter)
        arguments += QStringList{u"--leave-after"_s, QString::number(*m_leaveAfter)};
    m_process = std::make_unique<FakePeerProcess>(QStringLiteral(DURVAN_FAKE_SECRET_SERVICE), arguments,
                                                  [this](const QByteArray &line) { m_lines.append(line); });
    if (!m_process->readUntil([this] { return m_lines.contains("READY"); }, 15000))
        return u"the stand-in keyring did not start (python3-dbus and python3-gi?): "_s + m_process->errorString();
    return QString();
}

const QByteArrayList &FakeSecretService::lines()
{
    if (m_process)
        m_process->readLines(0);
    return m_lines;
}

bool FakeSecretService::said(const QByteArray &line)
{
    return lines().contains(line);
}

bool FakeSecretService::waitFor(const QByteArray &line, int timeoutMs)
{
    return waitUntil([this, &line] { return said(line); }, timeoutMs);
}
} // namespace DurvanTest
