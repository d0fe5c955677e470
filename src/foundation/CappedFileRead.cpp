/*
 * Opens a path only when it turns out to be a regular file and reads it whole without ever taking
 * more than a set number of bytes. OpenRegularFile opens without blocking, checks the opened
 * descriptor with fstat, restores blocking reads and hands the descriptor to a QFile.
 * ReadFileCapped refuses by size before reading, then reads in steps up to limit + 1 bytes, so a
 * file that grows during the read is still caught. Every failure comes back as a Result error with
 * a Persian message naming the path.
 */
#include "foundation/CappedFileRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString FileTooLargeMessage(const QString &path, qint64 limit)
{
    // Whole gigabytes are shown in gigabytes, anything else in truncated megabytes: a 1024 MB
    // limit shows as 1, a 64 MB limit as 64.
    const QString size = limit % (1024 * MEGABYTE) == 0 ? u"%1 گیگابایت"_s.arg(limit / (1024 * MEGABYTE))
                                                        : u"%1 مگابایت"_s.arg(limit / MEGABYTE);
    return u"فایل «%1» بزرگ‌تر از %2 است و خوانده نمی‌شود؛ شاید فایل آسیب دیده باشد."_s
        .arg(path, size);
}

Result<void> OpenRegularFile(const QString &path, QFile &file)
{
    // Without O_NONBLOCK, opening a pipe nobody writes to waits for ever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return makeError(CappedReadUnreadable,
                         u"فایل «%1» باز نشد: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
    {
        ::close(fd);
        return makeError(
            CappedReadNotAFile,
            u"«%1» یک فایل معمولی نیست (دستگاه، لوله یا پوشه است) و خوانده نمی‌شود."_s
                .arg(path));
    }
    // Blocking is restored once the file is known to be regular, so later reads wait normally. If
    // F_GETFL fails, the descriptor is left as it is.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(fd);
        return makeError(CappedReadUnreadable, u"فایل «%1» باز نشد: %2"_s.arg(path, file.errorString()));
    }
    return {};
}

Result<QByteArray> ReadFileCapped(const QString &path, qint64 limit)
{
    QFile file;
    if (const Result<void> opened = OpenRegularFile(path, file); !opened)
        return opened.error();
    if (file.size() > limit)
        return makeError(CappedReadTooLarge, FileTooLargeMessage(path, limit));
    // Read in steps rather than asking for `limit` bytes at once: the file may grow while it is
    // read, and no more than limit + 1 bytes are ever taken.
    QByteArray bytes;
    constexpr qint64 SMALLEST_STEP = 64 * 1024;
    // The step is at least the size plus one, so a file that does not grow comes in one read,
    // followed by one empty read that ends the loop. A 10 KB file uses 64 KiB steps.
    const qint64 step = qMax(file.size() + 1, SMALLEST_STEP);
    while (bytes.size() <= limit)
    {
        // Each read asks only for what remains up to limit + 1: with a limit of 100 and 90 bytes
        // already read, it asks for 11.
        const QByteArray piece = file.read(qMin(step, limit + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return makeError(CappedReadUnreadable, u"فایل «%1» خوانده نشد: %2"_s.arg(path, file.errorString()));
    // Going past the limit here means the file grew during the read after passing the size check.
    if (bytes.size() > limit)
        return makeError(CappedReadTooLarge, FileTooLargeMessage(path, limit));
    return bytes;
}
} // namespace Durvan
