#include "tax/TaxQueueLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace
{
// What the lock file holds: the holder's process id, or nothing once it let go.
QByteArray readHolder(int fd)
{
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    return got > 0 ? QByteArray(text, static_cast<qsizetype>(got)).trimmed() : QByteArray();
}
} // namespace

TaxQueueLock::TaxQueueLock(QString databasePath) : m_path(std::move(databasePath) + u".lock"_s)
{
}

TaxQueueLock::~TaxQueueLock()
{
    unlock();
}

bool TaxQueueLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return false;
    }
    // The lock is free, so whoever wrote an id here no longer holds it: it ended holding the queue.
    const QByteArray ours = QByteArray::number(static_cast<qint64>(::getpid()));
    const QByteArray holder = readHolder(fd);
    m_takenOver = !holder.isEmpty() && holder != ours;
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, ours.constData(), static_cast<size_t>(ours.size()), 0);
    m_fd = fd;
    return true;
}

void TaxQueueLock::unlock()
{
    if (m_fd < 0)
        return;
    (void)!::ftruncate(m_fd, 0);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

bool TaxQueueLock::takeTakenOver()
{
    const bool taken = m_takenOver;
    m_takenOver = false;
    return taken;
}
