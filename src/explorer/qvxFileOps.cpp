/*
 * Puts lists of files on the clipboard and takes them off, and copies, deletes and classifies
 * files for the explorer. Copying writes both a URL list and GNOME's copied-files text. Pasting
 * reads them back through FileListFromMimeData and hands the local paths to PasteFiles. PasteFiles
 * asks the prompts object about overwrites and copies each file with CopyFileThroughTemporary.
 * DeleteToTrash tries the trash and then a permanent delete after asking, and OpenKindOf decides
 * whether a path is opened by the desktop, by the program, or not at all.
 */
#include "explorer/qvxFileOps.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

#include "explorer/IExplorerPrompts.h"
#include "explorer/qvxTexts.h"
#include "foundation/DiskFull.h"
#include "foundation/SaveWhole.h"
#include "foundation/TrackedSaveFile.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::ExplorerTexts;

namespace
{
// The format's first line is the action, here "copy", followed by one encoded URL per line.
const QString GNOME_COPIED_FILES = u"x-special/gnome-copied-files"_s;
// Copying in 1 MiB chunks keeps memory flat whatever the file's size.
constexpr qint64 COPY_CHUNK = 1024 * 1024;

QString withoutTrailingSlash(QString path)
{
    // A lone "/" is kept, so the root stays the root; "/a/b//" becomes "/a/b", whose fileName() is
    // "b" and not empty.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString folderOf(const QString &path)
{
    // "/home/u/pics/" gives "/home/u", the folder that holds the item, cleaned so that it compares
    // equal to PasteFiles' cleaned target.
    return QDir::cleanPath(QFileInfo(withoutTrailingSlash(path)).absolutePath());
}
} // namespace

QMimeData *MakeFileListMimeData(const QStringList &paths)
{
    // The object is returned raw; CopyFilesToClipboard passes it to QClipboard::setMimeData, which
    // takes ownership of it.
    auto *data = new QMimeData;
    QList<QUrl> urls;
    QByteArray gnome = "copy";
    for (const QString &path : paths)
    {
        const QUrl url = QUrl::fromLocalFile(withoutTrailingSlash(path));
        urls.append(url);
        gnome += '\n' + url.toEncoded();
    }
    data->setUrls(urls);
    data->setData(GNOME_COPIED_FILES, gnome);
    return data;
}

QStringList FileListFromMimeData(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    QList<QUrl> urls = data->urls();
    // The GNOME list is read only when there are no URLs. Its first line is the action and is
    // skipped.
    if (urls.isEmpty() && data->hasFormat(GNOME_COPIED_FILES))
    {
        const QList<QByteArray> lines = data->data(GNOME_COPIED_FILES).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            urls.append(QUrl::fromEncoded(lines.at(i).trimmed()));
    }
    for (const QUrl &url : std::as_const(urls))
    {
        // Remote URLs and URLs whose local path is empty are left out.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void CopyFilesToClipboard(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QGuiApplication::clipboard()->setMimeData(MakeFileListMimeData(paths));
}

void PasteFilesFromClipboard(const QString &target, IExplorerPrompts &prompts)
{
    PasteFiles(FileListFromMimeData(QGuiApplication::clipboard()->mimeData()), target, prompts);
}

Durvan::Result<void> CopyFileThroughTemporary(const QString &source, const QString &target)
{
    QFile in(source);
    // The error codes mark the stage that failed: 1 opening the source, 2 opening the target, 3
    // reading, 4 writing, 5 committing. Each early return skips CommitWhole.
    if (!in.open(QIODevice::ReadOnly))
        return Durvan::makeError(1, in.errorString());
    Durvan::TrackedSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return Durvan::makeError(2, out.errorString());
    while (!in.atEnd())
    {
        const QByteArray chunk = in.read(COPY_CHUNK);
        // An empty chunk without an error is written as zero bytes; only an empty chunk with an
        // error counts as a failed read.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return Durvan::makeError(3, in.errorString());
        if (out.write(chunk) != chunk.size())
            return Durvan::makeError(4, Durvan::RoomOr(out.errorString(), &out, QFileInfo(target).absolutePath(),
                                                       chunk.size()));
    }
    if (const Durvan::Result<void> saved = Durvan::CommitWhole(out); !saved)
        return Durvan::makeError(5, saved.error().message);
    // The source's permissions are copied after the commit, so a copied executable keeps its
    // execute bits; the result of setPermissions is not checked.
    QFile::setPermissions(target, in.permissions());
    return {};
}

void PasteFiles(const QStringList &sources, const QString &target, IExplorerPrompts &prompts)
{
    if (sources.isEmpty())
        return;
    if (target.isEmpty() || !QFileInfo(target).isDir())
    {
        prompts.ShowError(Texts::TargetFolderMissing());
        return;
    }
    const QString targetFolder = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    // Cancel, a folder in the list, a pasted file's own folder or a failed copy stops the rest of
    // the paste; No or an unusable name skips only that one source.
    for (const QString &source : sources)
    {
        // Only the last name of what the clipboard names becomes part of the new path.
        const QString name = QFileInfo(withoutTrailingSlash(source)).fileName();
        // "/tmp/." gives the name ".", which would make the copy's path the target folder itself.
        if (name.isEmpty() || name == u"."_s || name == u".."_s)
            continue;
        if (folderOf(source) == targetFolder)
        {
            prompts.ShowError(Texts::SourceIsTarget());
            return;
        }
        const QString copy = targetFolder + u'/' + name;
        // isSymLink also catches a dangling link, for which exists() is false, so it is not
        // overwritten without asking.
        if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        {
            const IExplorerPrompts::Answer answer =
                prompts.AskYesNoCancel(Texts::OverwriteFileLabel() + u'\n' + name + u'\n' + Texts::OverwriteQuestion());
            if (answer == IExplorerPrompts::Answer::Cancel)
                return;
            if (answer == IExplorerPrompts::Answer::No)
                continue;
        }
        // Folders are not copied: one in the list stops the paste, after the overwrite question
        // for its name has already been asked.
        if (!QFileInfo(source).isFile())
        {
            prompts.ShowError(Texts::CopyFailed());
            return;
        }
        if (const Durvan::Result<void> copied = CopyFileThroughTemporary(source, copy); !copied)
        {
            prompts.ShowError(Durvan::WithDiskFull(Texts::CopyFailed(), copied.error()));
            return;
        }
    }
}

void DeleteToTrash(const QStringList &paths, IExplorerPrompts &prompts, const TrashFunction &trash)
{
    for (const QString &path : paths)
    {
        const QString bare = withoutTrailingSlash(path);
        const QFileInfo info(bare);
        // A dangling link fails exists() but isSymLink() keeps it, so such a link can still be
        // deleted.
        if (!info.exists() && !info.isSymLink())
            continue;
        // An injected trash function, when set, replaces QFile::moveToTrash; either way true means
        // the path is done.
        if (trash ? trash(bare) : QFile::moveToTrash(bare))
            continue;
        // No here skips only this path.
        if (!prompts.AskYesNo(Texts::TrashRefusedQuestion(info.fileName()), Texts::DeleteCaption()))
            continue;
        // A real folder is removed with its contents; a link to a folder is removed as a file, so
        // what it points to is untouched.
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(bare).removeRecursively() : QFile::remove(bare);
        if (removed)
            continue;
        const QString question = Texts::DeleteProblemStart() + u" \""_s + info.fileName() + u"\" "_s
                                 + Texts::DeleteProblemEnd() + u'\n' + Texts::DeleteGoOn();
        // No stops every path still to come; Yes goes on with the next.
        if (!prompts.AskYesNo(question, Texts::DeleteCaption()))
            return;
    }
}

bool IsDurvanFileType(const QString &ext)
{
    // The comparison is case-insensitive, because ext is lowered first.
    static const QStringList OWN{u"qkf"_s, u"qvd"_s, u"qvdi"_s, u"qvdt"_s, u"qvdb"_s, u"qkdf"_s};
    return OWN.contains(ext.toLower());
}

TQVXOpenKind OpenKindOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return TQVXOpenKind::okDesktop;
    if (IsDurvanFileType(info.suffix()))
        return TQVXOpenKind::okDurvan;
    // Whatever would run rather than open: programs, scripts, launchers, installers.
    static const QStringList RUNNABLE{
        u"application/x-executable"_s,
        u"application/x-sharedlib"_s,
        u"application/x-pie-executable"_s,
        u"application/x-shellscript"_s,
        u"application/x-desktop"_s,
        u"application/x-ms-dos-executable"_s,
        u"application/x-msdownload"_s,
        u"application/x-msi"_s,
        u"application/x-ms-shortcut"_s,
        u"application/x-java-archive"_s,
        u"application/vnd.appimage"_s,
        u"application/x-perl"_s,
        u"text/x-python"_s,
        u"text/x-python3"_s,
        u"application/x-ruby"_s,
        u"application/x-csh"_s,
        u"application/x-executable-script"_s,
        u"application/x-bat"_s,
    };
    static const QMimeDatabase mimes;
    // Both the extension and the content are matched, so a renamed program or a script with a
    // harmless suffix is still caught; inherits() also matches subtypes.
    const QMimeType byName = mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QMimeType byContent = mimes.mimeTypeForFile(info, QMimeDatabase::MatchContent);
    for (const QString &runnable : RUNNABLE)
    {
        if (byName.inherits(runnable) || byContent.inherits(runnable))
            return TQVXOpenKind::okRefused;
    }
    // Even when no MIME type matched, any .desktop suffix and any file with an execute bit are
    // refused.
    if (info.suffix().compare(u"desktop"_s, Qt::CaseInsensitive) == 0 || info.isExecutable())
        return TQVXOpenKind::okRefused;
    return TQVXOpenKind::okDesktop;
}
