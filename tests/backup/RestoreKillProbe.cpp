// Restores a pack into a profile folder laid out as the backup tests lay theirs, and ends the
// process at once (as a kill would: nothing is cleaned up) right after the step numbered on the
// command line. The journal test then looks at what the next start makes of the folder.
//
// Options: "--passphrase=..." opens the pack's secrets; "--fail-rename=N" makes the system's
// N-th rename of a restore's file (counted over rename, renameat and renameat2, whoever calls
// them, Qt included) fail as a disk refusing it would, with EACCES.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>

#include <QCoreApplication>
#include <QTextStream>

#include "BackupTestSupport.h"
#include "backup/UnitBackup.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
int failingRename = 0;
int restoreRenames = 0;

// True when this rename is the one to fail: only the restore's own names count.
bool refuse(const char *from, const char *to)
{
    if (failingRename <= 0 || (!std::strstr(from, ".restore-") && !std::strstr(to, ".restore-")))
        return false;
    if (++restoreRenames != failingRename)
        return false;
    errno = EACCES;
    return true;
}

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int rename(const char *from, const char *to) noexcept
{
    if (refuse(from, to))
        return -1;
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    if (refuse(from, to))
        return -1;
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

extern "C" int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags) noexcept
{
    if (refuse(from, to))
        return -1;
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString passphrase;
    for (const QString &arg : QStringList(args))
    {
        if (arg.startsWith(u"--passphrase="_s))
            passphrase = arg.mid(13);
        else if (arg.startsWith(u"--fail-rename="_s))
            failingRename = arg.mid(14).toInt();
        else
            continue;
        args.removeOne(arg);
    }
    if (args.size() != 3)
        return 2;
    const int stopAfter = args.at(2).toInt();
    SecretStore secrets(args.at(1) + u"/secrets"_s, SecretStore::Backend::OwnerOnlyFiles);
    Durvan::BackupContext context;
    context.paths = BackupTestSupport::pathsUnder(args.at(1));
    context.secretStore = &secrets;
    context.passphrase = passphrase;
    context.afterStep = [stopAfter](int step) {
        if (step == stopAfter)
            std::_Exit(9);
    };
    QString log;
    const bool ok = Durvan::RestoreBackup(args.at(0), log, {}, context);
    QTextStream(stdout) << log << '\n';
    return ok ? 0 : 1;
}
