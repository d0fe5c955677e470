// Saves the file named on the command line as the program saves its files, with the text given
// after it, and ends the process at once (as a kill would: nothing is cleaned up) when the save
// renames its temporary over the file. The test then finds the temporary QSaveFile left behind.
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>

#include "foundation/TrackedSaveFile.h"

namespace
{
std::string target;

// The save's last step: its temporary renamed onto the file.
void stopAtTheFinalRename(const char *to)
{
    if (!target.empty() && target == to)
        _exit(9);
}

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int rename(const char *from, const char *to) noexcept
{
    stopAtTheFinalRename(to);
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    stopAtTheFinalRename(to);
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags) noexcept
{
    stopAtTheFinalRename(to);
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    target = argv[1];
    Durvan::TrackedSaveFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray text(argv[2]);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return 1;
    return 0;
}
