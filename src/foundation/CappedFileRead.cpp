#include "foundation/CappedFileRead.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString FileTooLargeMessage(const QString &path, qint64 limit)
{
    const QString size = limit % (1024 * MEGABYTE) == 0 ? u"%1 گیگابایت"_s.arg(limit / (1024 * MEGABYTE))
                                                        : u"%1 مگابایت"_s.arg(limit / MEGABYTE);
    return u"فایل «%1» بزرگ‌تر از %2 است و خوانده نمی‌شود؛ شاید فایل آسیب دیده باشد."_s
        .arg(path, size);
}

Result<QByteArray> ReadFileCapped(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(CappedReadUnreadable, u"فایل «%1» باز نشد: %2"_s.arg(path, file.errorString()));
    if (file.size() > limit)
        return makeError(CappedReadTooLarge, FileTooLargeMessage(path, limit));
    // Read in steps rather than asking for `limit` bytes at once: a file whose size is not known
    // in advance (a pipe, a device, /proc) reports 0 and may never end.
    QByteArray bytes;
    const qint64 step = file.size() > 0 ? file.size() + 1 : MEGABYTE;
    while (bytes.size() <= limit)
    {
        const QByteArray piece = file.read(qMin(step, limit + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return makeError(CappedReadUnreadable, u"فایل «%1» خوانده نشد: %2"_s.arg(path, file.errorString()));
    if (bytes.size() > limit)
        return makeError(CappedReadTooLarge, FileTooLargeMessage(path, limit));
    return bytes;
}
} // namespace Durvan
