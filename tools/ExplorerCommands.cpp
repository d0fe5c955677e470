/*
 * Implements explorer list, which prints a folder's entries sorted and filtered the way the folder
 * view does it. It also implements explorer thumb, which has the thumbnail worker pool draw one
 * file and saves the result as PNG. Both parse their own arguments: each takes one positional path
 * and refuses any repeat or unknown word with the usage text and exit 2. Thumbnailing runs a local
 * event loop that ends on the pool's ready or failed signal, or when a timer fires.
 */
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include "ToolCommand.h"
#include "explorer/qvxExtentionLoadManager.h"
#include "explorer/qvxFolderContents.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Longer than the pool allows one file, so the pool's own limit decides.
constexpr int THUMB_WAIT_MS = 3 * ThumbnailWorkerPool::FileTimeoutMs;

int usage(ToolIo &io)
{
    io.err << "usage: durvan-tool explorer list FOLDER [--sort name|type|size|modified] [--desc] [--filter 0-6]"
              " [--search TEXT]\n"
              "       durvan-tool explorer thumb FILE [--box N] -o OUT.png\n";
    return 2;
}

// The names the folder view shows, in its order.
int listFolder(const QStringList &args, ToolIo &io)
{
    QString folder;
    TQVXColumn column = TQVXColumn::mecName;
    bool ascending = true;
    QStringList extensions;
    QString search;
    // --sort, --filter and --search need a following word. Without one, they fall to the last
    // branch and print the usage text.
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--sort"_s && hasValue)
        {
            const QString key = args.at(++i);
            if (key == u"name"_s)
                column = TQVXColumn::mecName;
            else if (key == u"type"_s)
                column = TQVXColumn::mecType;
            else if (key == u"size"_s)
                column = TQVXColumn::mecSize;
            else if (key == u"modified"_s)
                column = TQVXColumn::mecDateModified;
            else
                return usage(io);
        }
        else if (arg == u"--desc"_s)
        {
            ascending = false;
        }
        else if (arg == u"--filter"_s && hasValue)
        {
            bool ok = false;
            const int kind = args.at(++i).toInt(&ok);
            // The filter number indexes FileTypeFilters, so its range is set by that list's size.
            // Its extensions replace those of any earlier --filter.
            if (!ok || kind < 0 || kind >= FileTypeFilters().size())
                return usage(io);
            extensions = FileTypeFilters().at(kind).Extensions;
        }
        else if (arg == u"--search"_s && hasValue)
        {
            // The text is lowered once here. Both the pattern and the filter test use this form.
            search = args.at(++i).toLower();
        }
        else if (folder.isEmpty() && !arg.startsWith(u"--"_s))
        {
            folder = arg;
        }
        else
        {
            return usage(io);
        }
    }
    if (folder.isEmpty())
        return usage(io);
    if (!QFileInfo(folder).isDir())
    {
        io.err << "explorer list: no such folder: " << folder << '\n';
        return 1;
    }
    QList<TQVXFolderEntry> entries = LoadFolderEntries(folder);
    // Entries are sorted first and filtered while printing, so the printed names keep the sorted
    // order.
    SortByColumn(
        entries, [](const TQVXFolderEntry &entry) -> const TQVXFileInfo & { return entry.FileInfo; }, column,
        ascending);
    const QRegularExpression pattern = SearchPattern(search);
    for (const TQVXFolderEntry &entry : std::as_const(entries))
    {
        if (PassesFilter(entry.FileExt, entry.FileInfo.DisplayName, extensions, search, pattern))
            io.out << entry.FileInfo.DisplayName << '\n';
    }
    return 0;
}

// One file's thumbnail, drawn by the same worker program the window uses.
int thumbnail(const QStringList &args, ToolIo &io)
{
    QString file;
    QString output;
    int box = 128;
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--box"_s && hasValue)
        {
            bool ok = false;
            box = args.at(++i).toInt(&ok);
            // The box is the width and height given to the load manager, from 1 to 1024.
            if (!ok || box < 1 || box > 1024)
                return usage(io);
        }
        else if (arg == u"-o"_s && hasValue)
        {
            output = args.at(++i);
        }
        else if (file.isEmpty() && !arg.startsWith(u'-'))
        {
            file = arg;
        }
        else
        {
            return usage(io);
        }
    }
    if (file.isEmpty() || output.isEmpty())
        return usage(io);
    ThumbnailWorkerPool pool;
    if (!pool.IsAvailable())
    {
        io.err << "explorer thumb: the worker program durvan-thumbnailer is not beside durvan-tool\n";
        return 1;
    }
    QImage result;
    QEventLoop loop;
    // The connections and the timer are set up before StartAll, so no outcome can arrive unheard.
    QObject::connect(&pool, &ThumbnailWorkerPool::ThumbnailReady, &loop,
                     [&](quint64, quint64, const QImage &thumbnail) {
                         result = thumbnail;
                         loop.quit();
                     });
    QObject::connect(&pool, &ThumbnailWorkerPool::ThumbnailFailed, &loop, &QEventLoop::quit);
    // Whichever of ready, failed or the timer comes first ends the loop.
    QTimer::singleShot(THUMB_WAIT_MS, &loop, &QEventLoop::quit);
    TQVXExtentionLoadManager manager(pool, box, box);
    manager.AddFile(QFileInfo(file).absoluteFilePath(), 1);
    manager.StartAll();
    loop.exec();
    // No image, whether from failure or timeout, prints none and still exits with 0.
    if (result.isNull())
    {
        io.out << "none\n";
        return 0;
    }
    if (!result.save(output, "PNG"))
    {
        io.err << "explorer thumb: cannot write " << output << '\n';
        return 1;
    }
    // Prints the saved image's size as WIDTHxHEIGHT.
    io.out << result.width() << 'x' << result.height() << '\n';
    return 0;
}
} // namespace

int runExplorerCommand(const QStringList &args, ToolIo &io)
{
    if (args.isEmpty())
        return usage(io);
    if (args.first() == u"list"_s)
        return listFolder(args.mid(1), io);
    if (args.first() == u"thumb"_s)
        return thumbnail(args.mid(1), io);
    return usage(io);
}
