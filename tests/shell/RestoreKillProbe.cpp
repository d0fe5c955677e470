// Restores a pack into a profile folder laid out as the backup tests lay theirs, and ends the
// process at once (as a kill would: nothing is cleaned up) right after the rename numbered on
// the command line. The journal test then looks at what the next start makes of the folder.
#include <cstdlib>

#include <QCoreApplication>
#include <QTextStream>

#include "BackupTestSupport.h"
#include "foundation/SecretStore.h"
#include "shell/UnitBackup.h"

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 3)
        return 2;
    const int stopAfter = args.at(2).toInt();
    SecretStore secrets(args.at(1) + u"/secrets"_s, SecretStore::Backend::OwnerOnlyFiles);
    Durvan::BackupContext context;
    context.paths = BackupTestSupport::pathsUnder(args.at(1));
    context.secretStore = &secrets;
    context.afterRename = [stopAfter](int rename) {
        if (rename == stopAfter)
            std::_Exit(9);
    };
    QString log;
    const bool ok = Durvan::RestoreBackup(args.at(0), log, {}, context);
    QTextStream(stdout) << log << '\n';
    return ok ? 0 : 1;
}
