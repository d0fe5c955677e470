// The ".xls" reader program: reads one workbook with freexl and answers on its standard output
// (XlsReaderProtocol.h). It runs once per reading under limits of memory and time, so that a
// damaged file that turns freexl ends this process and not the program.
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

#include <QFileInfo>
#include <QStringList>

#include "exchange/XlsDirect.h"
#include "exchange/XlsReaderProtocol.h"
#include "foundation/Sanitizers.h"

using namespace Qt::Literals::StringLiterals;
namespace Protocol = Durvan::XlsReaderProtocol;

namespace
{
constexpr rlim_t MEMORY_BYTES = 2048ULL * 1024 * 1024;
constexpr rlim_t CPU_SECONDS = 120;

void limitResources()
{
    // AddressSanitizer reserves terabytes of address space for its shadow memory; a limit on the
    // address space would stop the reader before it starts.
#if !DURVAN_ADDRESS_SANITIZER
    const rlimit memory{MEMORY_BYTES, MEMORY_BYTES};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit cpu{CPU_SECONDS, CPU_SECONDS};
    setrlimit(RLIMIT_CPU, &cpu);
    // A crash on a damaged file leaves no core behind.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
}

bool send(const QByteArray &frame)
{
    return std::fwrite(frame.constData(), 1, static_cast<size_t>(frame.size()), stdout)
               == static_cast<size_t>(frame.size())
           && std::fflush(stdout) == 0;
}
} // namespace

int main(int argc, char *argv[])
{
    limitResources();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Protocol::Request request;
    if (!Protocol::ParseArguments(arguments, request))
    {
        std::fputs("usage: durvan-xls-reader names|sheet PATH INDEX MAX-FILE MAX-UNPACKED MAX-COLUMNS MAX-CELLS\n",
                   stderr);
        return 2;
    }
    // Tests stand in for a file that turns freexl.
    const QString crashOn = qEnvironmentVariable("DURVAN_XLS_READER_TEST_CRASH");
    if (!crashOn.isEmpty() && QFileInfo(request.path).fileName() == crashOn)
        std::abort();
    if (request.namesOnly)
    {
        const Durvan::Result<QStringList> names = Durvan::XlsDirect::sheetNames(request.path, request.limits);
        return send(names ? Protocol::EncodeNames(names.value()) : Protocol::EncodeFailure(names.error())) ? 0 : 1;
    }
    const Durvan::Result<Durvan::Worksheet> sheet =
        Durvan::XlsDirect::worksheet(request.path, request.sheetIndex, request.limits,
                                     [](int percent) { return send(Protocol::EncodeProgress(percent)); });
    return send(sheet ? Protocol::EncodeSheet(sheet.value()) : Protocol::EncodeFailure(sheet.error())) ? 0 : 1;
}
