// The thumbnail worker: reads requests on its standard input and answers each with a picture or
// "NONE". The window runs up to five of these, so that a file that crashes a decoder or eats
// memory takes down a worker and not the window.
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <malloc.h>
#include <sys/resource.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include "explorer/ThumbnailProtocol.h"
#include "explorer/qvxExtention.h"
#include "foundation/Sanitizers.h"

using namespace Qt::Literals::StringLiterals;
namespace Protocol = Durvan::ThumbnailProtocol;

namespace
{
constexpr int DEFAULT_MEMORY_MB = 1024;
constexpr int IMAGE_ALLOCATION_LIMIT_MB = 256;

void limitResources(int memoryMb)
{
#if !DURVAN_ADDRESS_SANITIZER
    const rlimit memory{static_cast<rlim_t>(memoryMb) * 1024 * 1024, static_cast<rlim_t>(memoryMb) * 1024 * 1024};
    setrlimit(RLIMIT_AS, &memory);
#else
    // AddressSanitizer reserves terabytes of address space for its shadow memory; a limit on the
    // address space would stop the worker before it starts.
    Q_UNUSED(memoryMb)
#endif
    // A crash on a damaged file leaves no core behind.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    // The window's own work comes first.
    setpriority(PRIO_PROCESS, 0, 5);
    // Every picture allocates and frees large buffers; kept in the heap they cost no page faults
    // the next time.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}
} // namespace

int main(int argc, char *argv[])
{
    int memoryMb = DEFAULT_MEMORY_MB;
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::string(argv[i]) == "--memory-mb")
            memoryMb = std::max(256, std::atoi(argv[i + 1]));
    }
    limitResources(memoryMb);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts for texts and drawings need a GUI application; it never shows anything.
    QGuiApplication app(argc, argv);
    QImageReader::setAllocationLimit(IMAGE_ALLOCATION_LIMIT_MB);
    // The picture readers load before the worker says it is ready, so that the first file's time
    // is the file's own.
    (void)QImageReader::supportedImageFormats();
    // Tests stand in for a file whose decoder never returns.
    const QString stallOn = qEnvironmentVariable("DURVAN_THUMBNAILER_TEST_STALL");

    const QByteArray ready = Protocol::Ready();
    if (std::fwrite(ready.constData(), 1, static_cast<size_t>(ready.size()), stdout)
            != static_cast<size_t>(ready.size())
        || std::fflush(stdout) != 0)
        return 1;

    std::string line;
    while (std::getline(std::cin, line))
    {
        QString path;
        QSize box;
        QImage thumbnail;
        if (Protocol::DecodeRequest(QByteArray::fromStdString(line), path, box))
        {
            if (!stallOn.isEmpty() && QFileInfo(path).fileName() == stallOn)
            {
                for (;;)
                    std::this_thread::sleep_for(std::chrono::hours(1));
            }
            thumbnail = RenderThumbnail(path, box);
        }
        const QByteArray answer = Protocol::EncodeAnswer(thumbnail);
        if (std::fwrite(answer.constData(), 1, static_cast<size_t>(answer.size()), stdout)
                != static_cast<size_t>(answer.size())
            || std::fflush(stdout) != 0)
            return 1;
    }
    return 0;
}
