#include <QFile>
#include <QTemporaryDir>

#include "FuzzTarget.h"
#include "exchange/Workbook.h"

#ifdef DURVAN_LIBFUZZER
#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/XlsDirect.h"
#include "exchange/XlsReaderProtocol.h"

namespace Protocol = Durvan::XlsReaderProtocol;

// Set by the sanitizers' runtime when it is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace
{
// What the reader program answers for the file, read by a forked copy of this process that stays
// for the next input. Starting the sanitized reader program twice per input allowed a few runs a
// second, far too few to test anything. freexl's own faults (and hangs) end the copy, as they end
// the reader program, and leave no finding; the next input gets a new copy.
class ReaderCopy
{
public:
    QByteArray ask(const QString &path, const Durvan::WorkbookLimits &limits)
    {
        if (m_child <= 0 && !start(path, limits))
            return {};
        quint32 length = 0;
        QByteArray answer;
        if (write(m_ask, "r", 1) == 1 && readWhole(reinterpret_cast<char *>(&length), sizeof length))
        {
            answer.resize(qsizetype(length));
            if (readWhole(answer.data(), length))
                return answer;
        }
        stop();
        return {};
    }

private:
    bool start(const QString &path, const Durvan::WorkbookLimits &limits)
    {
        // A copy that died leaves its pipe closed; asking it must not end this process.
        std::signal(SIGPIPE, SIG_IGN);
        int asks[2];
        int answers[2];
        if (pipe(asks) != 0)
            return false;
        if (pipe(answers) != 0)
        {
            close(asks[0]);
            close(asks[1]);
            return false;
        }
        m_child = fork();
        if (m_child == 0)
        {
            close(asks[1]);
            close(answers[0]);
            serve(asks[0], answers[1], path, limits);
        }
        close(asks[0]);
        close(answers[1]);
        m_ask = asks[1];
        m_answer = answers[0];
        if (m_child < 0)
            stop();
        return m_child > 0;
    }

    [[noreturn]] static void serve(int asks, int answers, const QString &path, const Durvan::WorkbookLimits &limits)
    {
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(nullptr);
        for (const int deadly : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE})
            std::signal(deadly, SIG_DFL);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        char asked = 0;
        while (read(asks, &asked, 1) == 1)
        {
            alarm(10);
            QByteArray answer;
            const Durvan::Result<QStringList> names = Durvan::XlsDirect::sheetNames(path, limits);
            answer += names ? Protocol::EncodeNames(names.value()) : Protocol::EncodeFailure(names.error());
            const Durvan::Result<Durvan::Worksheet> sheet =
                Durvan::XlsDirect::worksheet(path, 0, limits, [&](int percent) {
                    answer += Protocol::EncodeProgress(percent);
                    return true;
                });
            answer += sheet ? Protocol::EncodeSheet(sheet.value()) : Protocol::EncodeFailure(sheet.error());
            alarm(0);
            const quint32 length = quint32(answer.size());
            if (write(answers, &length, sizeof length) != sizeof length
                || write(answers, answer.constData(), size_t(answer.size())) != answer.size())
                break;
        }
        _exit(0);
    }

    bool readWhole(char *into, size_t size)
    {
        while (size > 0)
        {
            const ssize_t got = read(m_answer, into, size);
            if (got <= 0)
                return false;
            into += got;
            size -= size_t(got);
        }
        return true;
    }

    void stop()
    {
        close(m_ask);
        close(m_answer);
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
        m_child = -1;
        m_ask = -1;
        m_answer = -1;
    }

    pid_t m_child = -1;
    int m_ask = -1;
    int m_answer = -1;
};

// Reads the answer as the program reads the reader program's: frame by frame, each payload
// checked against the limits.
void readAnswer(QByteArray answer, const Durvan::WorkbookLimits &limits)
{
    for (;;)
    {
        Protocol::Frame kind{};
        QByteArray payload;
        if (Protocol::TakeFrame(answer, 1LL << 30, kind, payload) != Protocol::Take::Done)
            return;
        int percent = 0;
        QStringList names;
        Durvan::Worksheet sheet;
        Durvan::Error error;
        switch (kind)
        {
        case Protocol::Frame::Progress:
            (void)Protocol::DecodeProgress(payload, percent);
            break;
        case Protocol::Frame::Names:
            (void)Protocol::DecodeNames(payload, names);
            break;
        case Protocol::Frame::Sheet:
            (void)Protocol::DecodeSheet(payload, limits, sheet);
            break;
        case Protocol::Frame::Failure:
            (void)Protocol::DecodeFailure(payload, error);
            break;
        }
    }
}
} // namespace
#endif

// An ".xls" workbook, read as the program reads it: freexl runs in a process of its own, whose
// faults come back as an error; a fault here is one of ours. The test build reads through the
// reader program itself; the fuzzer reads in a forked copy (see ReaderCopy).
DURVAN_FUZZ_TARGET(workbook_xls)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.xls"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(DurvanFuzz::bytesOf(data, size)) != qint64(size))
        return 0;
    file.close();
    Durvan::WorkbookLimits limits;
    limits.maxCells = 100'000;
#ifdef DURVAN_LIBFUZZER
    static ReaderCopy reader;
    readAnswer(reader.ask(path, limits), limits);
#else
    (void)Durvan::ReadSheetNames(path, limits);
    (void)Durvan::ReadWorksheet(path, 0, limits);
#endif
    return 0;
}
