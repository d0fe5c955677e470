/*
 * Turns SIGTERM and SIGHUP into a Qt signal on the main thread. The constructor makes a
 * non-blocking socket pair, puts a read notifier on one end, gives the other end to the
 * process-wide handler and installs that handler for both signals, keeping the earlier actions.
 * readSignal drains the bytes and emits shutdownRequested once. Because writeFd is shared, only
 * one instance holds the handlers; the destructor restores the earlier actions before closing the
 * sockets.
 */
#include "app/ShutdownSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "foundation/Logging.h"

namespace
{
constexpr std::array<int, 2> SIGNALS{SIGTERM, SIGHUP};

// The write end for the handler; -1 while no instance listens.
volatile sig_atomic_t writeFd = -1;
std::array<struct sigaction, SIGNALS.size()> previous{};

void onSignal(int signal)
{
    // write may change errno, and the code the signal interrupted must find its own value again.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // A full pipe means a signal is already on its way; that one is enough.
    if (writeFd >= 0)
        (void)!::write(writeFd, &number, 1);
    errno = saved;
}
} // namespace

ShutdownSignals::ShutdownSignals(QObject *parent) : QObject(parent)
{
    if (writeFd >= 0)
    {
        qCWarning(lcShell) << "the shutdown signals are already handled";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0)
    {
        qCWarning(lcShell) << "no socket pair for the shutdown signals:" << strerror(errno);
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::readSignal);
    writeFd = m_fds[0];
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < SIGNALS.size(); ++i)
        ::sigaction(SIGNALS[i], &action, &previous[i]);
    m_installed = true;
}

ShutdownSignals::~ShutdownSignals()
{
    if (m_installed)
    {
        for (std::size_t i = 0; i < SIGNALS.size(); ++i)
            ::sigaction(SIGNALS[i], &previous[i], nullptr);
        writeFd = -1;
    }
    for (const int fd : m_fds)
    {
        if (fd >= 0)
            ::close(fd);
    }
}

void ShutdownSignals::readSignal()
{
    char numbers[16];
    int last = 0;
    for (;;)
    {
        const ssize_t got = ::read(m_fds[1], numbers, sizeof numbers);
        if (got <= 0)
            break;
        // Only the last byte counts, so two signals that arrive before the notifier fires give one
        // emit, with the later number.
        last = numbers[got - 1];
    }
    if (last == 0)
        return;
    qCInfo(lcShell) << "signal" << last << "received: closing as the user would, asking nothing";
    m_received = true;
    emit shutdownRequested(last);
}
