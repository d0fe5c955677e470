#pragma once

#include <functional>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace DurvanTest
{
// One of the fake peers of tests/fakes (a Python program) run as a process of its own. A fake tells
// the test what it did on its standard output, one line at a time ("PORT 40111", "LOG {...}"); each
// whole line, trimmed, goes to the owner's handler in the order written, and a line still on its way
// waits for its end. The fake's complaints go to the test's own error output. The process is killed
// when this object goes.
class FakePeerProcess
{
public:
    using LineHandler = std::function<void(const QByteArray &line)>;

    // script: the fake's path; it runs on the Python the build found.
    FakePeerProcess(const QString &script, const QStringList &arguments, LineHandler handler);
    ~FakePeerProcess();
    FakePeerProcess(const FakePeerProcess &) = delete;
    FakePeerProcess &operator=(const FakePeerProcess &) = delete;

    // Hands over the lines the fake has written so far; with none waiting, first waits up to waitMs
    // for more.
    void readLines(int waitMs = 0);
    // Reads lines until done() holds, timeoutMs has passed or the fake has ended, then reads what
    // it wrote last; done() at the end.
    bool readUntil(const std::function<bool()> &done, int timeoutMs, int stepMs = 100);
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QString errorString() const { return m_process.errorString(); }

private:
    QProcess m_process;
    LineHandler m_handler;
    QByteArray m_pending;
};
} // namespace DurvanTest
