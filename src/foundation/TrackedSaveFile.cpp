#include "foundation/TrackedSaveFile.h"

#include <optional>
#include <utility>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "foundation/DurvanDefines.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
using FileStatus = struct stat;

const QString NOTE_SUFFIX = u".saving"_s;
constexpr qint64 MAX_NOTE_BYTES = 64 * 1024;
// QTemporaryFile's placeholder: six letters after the dot it adds.
constexpr qsizetype PLACEHOLDER_LENGTH = 6;

// When the process started, in clock ticks since boot (/proc/<pid>/stat, field 22): with the
// process id, it names one process, whatever id a later one is given. Empty when it is gone.
QByteArray startOf(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.read(4096);
    // The command name in parentheses may hold spaces and parentheses of its own.
    const qsizetype end = line.lastIndexOf(')');
    if (end < 0)
        return {};
    const QList<QByteArray> fields = line.mid(end + 2).split(' ');
    constexpr qsizetype START_TIME = 22 - 3;
    return fields.size() > START_TIME ? fields.at(START_TIME) : QByteArray();
}

struct Note
{
    QString target;
    qint64 pid = 0;
    QByteArray start;
    quint64 device = 0;
    quint64 inode = 0;
};

QByteArray noteBytes(const Note &note)
{
    return note.target.toUtf8() + '\n' + QByteArray::number(note.pid) + '\n' + note.start + '\n'
           + QByteArray::number(note.device) + '\n' + QByteArray::number(note.inode) + '\n';
}

std::optional<Note> readNote(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.read(MAX_NOTE_BYTES).split('\n');
    if (lines.size() < 5)
        return std::nullopt;
    Note note{QString::fromUtf8(lines.at(0)), lines.at(1).toLongLong(), lines.at(2), lines.at(3).toULongLong(),
              lines.at(4).toULongLong()};
    if (!QDir::isAbsolutePath(note.target) || note.pid <= 0 || note.inode == 0)
        return std::nullopt;
    return note;
}

bool writeOwnerOnly(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written)
        QFile::remove(path);
    return written;
}

// The saving process is still running: its temporary may be on its way in.
bool stillRunning(const Note &note)
{
    return startOf(note.pid) == note.start;
}
} // namespace

TrackedSaveFile::TrackedSaveFile(const QString &name, QObject *parent) : QSaveFile(name, parent)
{
}

TrackedSaveFile::~TrackedSaveFile()
{
    // Committed, cancelled or abandoned: there is no temporary of this save left to find.
    if (!m_note.isEmpty())
        QFile::remove(m_note);
}

bool TrackedSaveFile::open(OpenMode flags)
{
    if (!QSaveFile::open(flags))
        return false;
    // A save made again with the same object has a temporary of its own.
    if (!m_note.isEmpty())
        QFile::remove(std::exchange(m_note, QString()));
    // The note is a help for the next start, never a condition of the save.
    FileStatus opened{};
    const QString folder = UnfinishedSaveNotesFolder();
    if (::fstat(handle(), &opened) != 0 || !QDir().mkpath(folder))
        return true;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const Note note{QFileInfo(fileName()).absoluteFilePath(), QCoreApplication::applicationPid(),
                    startOf(QCoreApplication::applicationPid()), static_cast<quint64>(opened.st_dev),
                    static_cast<quint64>(opened.st_ino)};
    const QString path = folder + QString::number(QRandomGenerator::global()->generate64(), 36) + NOTE_SUFFIX;
    if (writeOwnerOnly(path, noteBytes(note)))
        m_note = path;
    return true;
}

QString UnfinishedSaveNotesFolder()
{
    return GetTempDataFolder() + u"saving/"_s;
}

bool IsUnfinishedSaveName(const QString &fileName, const QString &savedFileName)
{
    if (savedFileName.isEmpty() || fileName.size() != savedFileName.size() + 1 + PLACEHOLDER_LENGTH
        || !fileName.startsWith(savedFileName) || fileName.at(savedFileName.size()) != u'.')
        return false;
    for (qsizetype i = fileName.size() - PLACEHOLDER_LENGTH; i < fileName.size(); ++i)
    {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

QStringList RemoveUnfinishedSaves(const QString &notesFolder)
{
    QStringList removed;
    const QFileInfoList notes =
        QDir(notesFolder).entryInfoList({u"*"_s + NOTE_SUFFIX}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &noteFile : notes)
    {
        const std::optional<Note> note = readNote(noteFile.absoluteFilePath());
        if (note && stillRunning(*note))
            continue;
        if (note)
        {
            const QFileInfo target(note->target);
            // No name filter: the file's own name may hold wildcard characters.
            const QFileInfoList beside =
                QDir(target.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
            for (const QFileInfo &file : beside)
            {
                FileStatus found{};
                const QByteArray native = QFile::encodeName(file.absoluteFilePath());
                if (!IsUnfinishedSaveName(file.fileName(), target.fileName())
                    || ::lstat(native.constData(), &found) != 0 || !S_ISREG(found.st_mode)
                    || static_cast<quint64>(found.st_dev) != note->device
                    || static_cast<quint64>(found.st_ino) != note->inode)
                    continue;
                if (QFile::remove(file.absoluteFilePath()))
                    removed.append(file.absoluteFilePath());
            }
        }
        QFile::remove(noteFile.absoluteFilePath());
    }
    return removed;
}
} // namespace Durvan
