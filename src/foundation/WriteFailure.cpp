#include "foundation/WriteFailure.h"

#include <QFileInfo>

#include "foundation/DatabaseDamage.h"
#include "foundation/DiskFull.h"
#include "foundation/FileFunctions.h"

namespace Durvan
{
namespace
{
// CannotWrite's framing, "cannot write PATH: why", cut to the system's why. The path runs on
// past its folder to the first ": " (a picture export's later page has a name of its own).
QString systemWords(const QString &folder, const QString &said)
{
    const QString frame = QStringLiteral("cannot write ");
    if (!said.startsWith(frame))
        return said;
    const qsizetype colon = said.indexOf(QStringLiteral(": "), frame.size() + folder.size());
    return colon < 0 ? said : said.mid(colon + 2);
}
} // namespace

QString FolderWriteFailureLine(const QString &folder, const QString &said)
{
    // Asked without errno: by the time a failure is told, errno belongs to whatever ran since.
    if (said.endsWith(DISK_FULL_TEXT) || HasNoRoom(folder))
        return DISK_FULL_TEXT;
    const QFileInfo info(folder);
    if (!info.isDir())
        return FOLDER_MISSING_TEXT.arg(FolderForReading(folder));
    if (!info.isWritable())
        return FOLDER_NOT_WRITABLE_TEXT.arg(FolderForReading(folder));
    return FailureDetailLine(systemWords(folder, said));
}

QString WriteFailureLine(const QString &path, const QString &said)
{
    return FolderWriteFailureLine(QFileInfo(path).absolutePath(), said);
}
} // namespace Durvan
