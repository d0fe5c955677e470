/*
 * Runs the backup tool command, creating a pack from a home folder's profile or restoring a pack
 * into one. The words are checked after the optional passphrase is taken out. profileOf then
 * points the environment at the home and settles the data paths from its options file. The create
 * or restore call reports each file through the context callback. finish prints those files
 * relative to the home and the trimmed log, and turns success into the exit code: 2 for bad words,
 * 1 for failure, 0 for success.
 */
#include "ToolCommand.h"

#include <QDir>
#include <QFileInfo>

#include "backup/UnitBackup.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "shell/DataFolder.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool backup create HOME OUT.qvdb [--passphrase P]"
                          " | backup restore PACK.qvdb HOME [--passphrase P]\n";

// The profile the program keeps under that home folder, with its databases wherever its options
// put them.
Durvan::BackupPaths profileOf(const QString &home)
{
    // HOME is replaced and XDG_DATA_HOME removed before the options path is read, so paths taken
    // from the environment resolve under the given home and not the caller's.
    qputenv("HOME", QFileInfo(home).absoluteFilePath().toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
    TQVIniFiles options;
    QString databaseFolder;
    // With no options file, or one that fails to load, databaseFolder stays empty and
    // SettleDataPaths is given an empty folder.
    if (QFileInfo::exists(Durvan::OptionsIniPath()) && options.LoadFromFile(Durvan::OptionsIniPath()).ok())
        options.ReadString(Durvan::SettingsSection(), Durvan::DatabaseFolderSettingsKey().key, QString(),
                           databaseFolder);
    Durvan::SettleDataPaths(databaseFolder);
    return Durvan::BackupPaths::current();
}

// The passphrase after "--passphrase", taken out of the words.
QString takePassphrase(QStringList &args)
{
    // For "create h o.qvdb --passphrase p" this returns "p" and leaves three words. A trailing
    // "--passphrase" with no value returns empty and stays in the words, so the count check then
    // prints the usage.
    const qsizetype at = args.indexOf(u"--passphrase"_s);
    if (at < 0 || at + 1 >= args.size())
        return {};
    const QString passphrase = args.at(at + 1);
    args.remove(at, 2);
    return passphrase;
}

int finish(bool ok, const QString &log, const QStringList &files, const QString &home, ToolIo &io)
{
    // The home is made absolute so relativeFilePath gives the same result whatever the working
    // folder is.
    const QDir base(QFileInfo(home).absoluteFilePath());
    for (const QString &file : files)
        io.out << base.relativeFilePath(file) << '\n';
    io.err << log.trimmed() << '\n';
    return ok ? 0 : 1;
}
} // namespace

int runBackupCommand(const QStringList &words, ToolIo &io)
{
    QStringList args = words;
    const QString passphrase = takePassphrase(args);
    // Exactly three words must remain: the action and its two paths.
    if (args.size() != 3 || (args.at(0) != u"create"_s && args.at(0) != u"restore"_s))
    {
        io.err << USAGE;
        return 2;
    }
    const bool create = args.at(0) == u"create"_s;
    // create takes HOME then OUT, while restore takes PACK then HOME. The pack path is made
    // absolute against the current working folder.
    const QString home = create ? args.at(1) : args.at(2);
    const QString pack = QFileInfo(create ? args.at(2) : args.at(1)).absoluteFilePath();
    if (!QFileInfo(home).isDir())
    {
        io.err << "backup: " << home << " is no folder\n";
        return 1;
    }
    Durvan::BackupContext context;
    context.paths = profileOf(home);
    SecretStore secrets(SecretStore::DefaultFileFolder());
    QStringList files;
    // Each file the backup or restore reports is collected here and printed by finish.
    context.fileDone = [&files](const QString &file) { files.append(file); };
    context.passphrase = passphrase;
    QString log;
    if (create)
    {
        // Secrets go into the pack only when a passphrase is given. A collection error stops the
        // command before CreateBackup runs.
        if (!passphrase.isEmpty())
        {
            const Durvan::Result<QHash<QString, QByteArray>> collected =
                Durvan::CollectProfileSecrets(context.paths, secrets);
            if (!collected)
            {
                io.err << "backup: " << collected.error().message << '\n';
                return 1;
            }
            context.secrets = collected.value();
        }
        const bool ok = Durvan::CreateBackup(pack, log, context);
        return finish(ok, log, files, home, io);
    }
    // Any notes from FinishInterruptedRestore go to the error stream before the new restore
    // starts. Only restore hands the secret store to the context.
    for (const QString &line : Durvan::FinishInterruptedRestore(context.paths, &secrets))
        io.err << line << '\n';
    context.secretStore = &secrets;
    const bool ok = Durvan::RestoreBackup(pack, log, {}, context);
    return finish(ok, log, files, home, io);
}
