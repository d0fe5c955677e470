#pragma once

#include <QObject>

class QSocketNotifier;

// The desktop ends a session (log-out, shut-down) with SIGTERM, a closed terminal with SIGHUP.
// Both are turned into an event of the main thread, where the program closes as usual: the
// handler itself only writes the signal's number into a socket pair, which is all a signal
// handler may safely do, and a notifier on the other end reads it. One at a time; the handlers
// that were there before come back when it goes.
class ShutdownSignals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShutdownSignals)

public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    // Whether the handlers are in place (a second instance, or a system that refused, has none).
    bool installed() const { return m_installed; }
    // Whether a signal has come since this was made.
    bool received() const { return m_received; }

signals:
    void shutdownRequested(int signal);

private:
    void readSignal();

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    bool m_installed = false;
    bool m_received = false;
};
