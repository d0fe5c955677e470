// ".xls" workbooks are read by the reader program, never in this process (see XlsReaderProtocol.h).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "exchange/WorkbookParts.h"
#include "exchange/XlsReaderProtocol.h"

using namespace Qt::Literals::StringLiterals;
namespace Protocol = Durvan::XlsReaderProtocol;

namespace Durvan::WorkbookParts
{
namespace
{
// START_MS bounds the wait for the reader to start and each wait for it to exit. READING_MS bounds
// the whole reading, counted from the start.
constexpr int START_MS = 10'000;
// A reading of the largest sheet the cell cap allows takes well under a minute.
constexpr qint64 READING_MS = 120'000;
constexpr int WAIT_STEP_MS = 250;
constexpr qint64 MAX_FRAME_BYTES = 1LL << 30;

// This is the folder where XlsReaderProgram looks for the reader.
QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object (a fuzz harness), the running file itself says where.
    return QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).absolutePath();
}

Error stopped(const QString &detail)
{
    return error(ExchangeError::ReaderStopped, detail);
}

// The payload of the reader's answer of the expected kind, or why there is none.
Result<QByteArray> runReader(const QStringList &arguments, Protocol::Frame expected, const ReadProgress &progress)
{
    const QString program = XlsReaderProgram();
    if (program.isEmpty())
        return stopped(u"the .xls reader program is missing beside the program"_s);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The reader's error output goes straight to this process's own, so only frames arrive on its
    // standard output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(START_MS))
        return stopped(u"the .xls reader does not start: %1"_s.arg(process.errorString()));
    // Every return while the reader may still run goes through end, which kills the reader and
    // waits for it, so no child process is left behind.
    const auto end = [&process](Error why) -> Result<QByteArray> {
        process.kill();
        process.waitForFinished(START_MS);
        return why;
    };

    QElapsedTimer clock;
    clock.start();
    qint64 lastAsked = 0;
    int percent = 0;
    QByteArray buffer;
    bool ended = false;
    for (;;)
    {
        // Each wait lasts at most 250 ms, so the timeout and the cancel are still checked while
        // the reader is silent. Bytes are appended and then split into whole frames.
        const bool more = process.waitForReadyRead(WAIT_STEP_MS);
        buffer += process.readAllStandardOutput();
        for (;;)
        {
            Protocol::Frame kind{};
            QByteArray payload;
            const Protocol::Take taken = Protocol::TakeFrame(buffer, MAX_FRAME_BYTES, kind, payload);
            if (taken == Protocol::Take::NeedMore)
                break;
            if (taken == Protocol::Take::Broken)
                return end(stopped(u"the .xls reader answered out of turn"_s));
            // Progress frames keep the loop going and hand the latest percent to the callback. A
            // false return from the callback cancels the reading and kills the reader.
            if (kind == Protocol::Frame::Progress)
            {
                if (!Protocol::DecodeProgress(payload, percent))
                    return end(stopped(u"the .xls reader answered out of turn"_s));
                lastAsked = clock.elapsed();
                if (progress && !progress(percent))
                    return end(error(ExchangeError::Cancelled, u"cancelled"_s));
                continue;
            }
            // Any other frame is the final answer, so the reader gets time to exit on its own
            // rather than being killed.
            process.waitForFinished(START_MS);
            if (kind == Protocol::Frame::Failure)
            {
                Error failure;
                if (!Protocol::DecodeFailure(payload, failure))
                    return end(stopped(u"the .xls reader answered out of turn"_s));
                // Only the kinds a reading can end in; anything else is the reader gone wrong.
                const bool known = failure.code == ExchangeErrorCode(ExchangeError::FileAccess)
                                   || failure.code == ExchangeErrorCode(ExchangeError::Unreadable)
                                   || failure.code == ExchangeErrorCode(ExchangeError::TooLarge);
                return known ? failure : stopped(failure.message);
            }
            // A well-formed answer of the wrong kind, such as names when a sheet was asked for,
            // counts as a broken reader.
            if (kind != expected)
                return end(stopped(u"the .xls reader answered out of turn"_s));
            return payload;
        }
        // Once the reader has exited and no more output is coming, the last bytes are gathered. An
        // empty buffer, or a second round that still found no whole frame, means the reader died
        // without answering, reported as a crash or by its exit code.
        if (!more && process.state() == QProcess::NotRunning)
        {
            buffer += process.readAllStandardOutput();
            if (ended || buffer.isEmpty())
                return stopped(process.exitStatus() == QProcess::CrashExit
                                   ? u"the .xls reader crashed on the file"_s
                                   : u"the .xls reader ended with %1 and no answer"_s.arg(process.exitCode()));
            // Frames that came with the end are taken on one more round.
            ended = true;
            continue;
        }
        // The limit counts from the start, so steady progress frames do not extend it.
        if (clock.elapsed() > READING_MS)
            return end(stopped(u"the .xls reader took longer than %1 s"_s.arg(READING_MS / 1000)));
        // A long opening sends no progress; the cancel is still asked now and then.
        if (progress && clock.elapsed() - lastAsked >= 1000)
        {
            lastAsked = clock.elapsed();
            if (!progress(percent))
                return end(error(ExchangeError::Cancelled, u"cancelled"_s));
        }
    }
}
} // namespace

// The file is checked in this process before any reader is started, and that check's error is
// returned unchanged.
Result<QStringList> xlsSheetNames(const QString &path, const WorkbookLimits &limits)
{
    QFile file;
    if (const Result<void> ok = openChecked(path, file, limits); !ok)
        return ok.error();
    // A names reading has no progress callback, so it cannot be cancelled and is bounded only by
    // the time limit.
    const Result<QByteArray> answer = runReader(Protocol::Arguments(path, 0, true, limits), Protocol::Frame::Names, {});
    if (!answer)
        return answer.error();
    QStringList names;
    if (!Protocol::DecodeNames(answer.value(), names))
        return stopped(u"the .xls reader's answer does not read"_s);
    return names;
}

Result<Worksheet> xlsWorksheet(const QString &path, int sheetIndex, const WorkbookLimits &limits,
                               const ReadProgress &progress)
{
    QFile file;
    if (const Result<void> ok = openChecked(path, file, limits); !ok)
        return ok.error();
    const Result<QByteArray> answer =
        runReader(Protocol::Arguments(path, sheetIndex, false, limits), Protocol::Frame::Sheet, progress);
    if (!answer)
        return answer.error();
    Worksheet sheet;
    if (!Protocol::DecodeSheet(answer.value(), limits, sheet))
        return stopped(u"the .xls reader's answer does not read"_s);
    return sheet;
}
} // namespace Durvan::WorkbookParts

namespace Durvan
{
// Returns an empty string when no executable file of that name sits beside the program, which
// runReader reports as the reader missing.
QString XlsReaderProgram()
{
    const QFileInfo info(QDir(WorkbookParts::programFolder()).filePath(u"durvan-xls-reader"_s));
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}
} // namespace Durvan
