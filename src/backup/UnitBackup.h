#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include "foundation/Result.h"

class ISecretStore;

// Backup packs (".qvdb"): the user's settings, the warehouse file, the customer and tax
// databases, the per-sheet settings and the saved templates in one container file, and, when the
// user asks for them and gives a passphrase, the secrets the settings refer to, sealed with it.
// The files are read and written on any thread; the secret store is used only on its own thread
// (the desktop's keyring answers through that thread's events), before a backup and at the end
// of a restore. The log is built line by line as the user reads it. See docs/file-formats.md.
namespace Durvan
{
// Where one profile's files live. current() is the running program's.
struct BackupPaths
{
    QString appDataFolder;   // holds "Options.ini" and "Service.SMS.ini"
    QString settingsFolder;  // one settings file per sheet
    QString templatesFolder; // "Templates.ini" and the template files
    QString warehouseFile;
    QString customerDb;
    QString taxDb;

    static BackupPaths current();
};

struct BackupContext
{
    BackupPaths paths = BackupPaths::current();
    // Backup: the secrets to seal into the pack, fetched beforehand on the store's thread
    // (CollectProfileSecrets). They go in only with a passphrase.
    QHash<QString, QByteArray> secrets;
    // Backup: seals the secrets; empty, the pack carries none. Restore: opens them; empty, every
    // other file goes back and the log names the secrets to enter again.
    QString passphrase;
    // Restore: where the secrets go back, used only while the restore finishes.
    ISecretStore *secretStore = nullptr;
    // 0..100 as the work goes on.
    std::function<void(int percent)> progress;
    // Moves one file onto a name that is free; a test replaces it to fail a step.
    std::function<bool(const QString &from, const QString &to)> renameFile;
    // Called with each file that went into the pack (or came back) once the whole run succeeded.
    std::function<void(const QString &file)> fileDone;
    // Called after each step of a restore that reached the disk or the secret store (the file
    // that will keep what the store held named, the key that seals it, that kept aside, the
    // journal written, each secret, each rename) with its number from 1; a test stops the
    // process there.
    std::function<void(int step)> afterStep;
};

// The groups a restore can choose, in the wizard's order.
struct RestoreChoice
{
    bool settings = true;
    bool warehouseAndCustomers = true;
    bool templates = true;
    bool sheetSettings = true;
};

// Entries of a pack that the two directions share.
inline const QString MANIFEST_ENTRY = QStringLiteral("Manifest.lst");

// The names of the secrets the profile refers to ("secret:<name>"): from its settings files and
// from the rows of its tax send queue. A queue that cannot be read is an error, never no names.
Result<QSet<QString>> ProfileSecretNames(const BackupPaths &paths);
// Those secrets, fetched from the store; run on the store's thread before the backup starts. A
// failure is worded for the user as it is: the queue's database named, or the store's refusal.
Result<QHash<QString, QByteArray>> CollectProfileSecrets(const BackupPaths &paths, ISecretStore &store);

// Writes the pack (readable by its owner alone). True when it was written; a backup that fails
// before the end writes no file. A file the profile has not made yet is left out; one that is
// there and cannot be read fails the backup.
bool CreateBackup(const QString &fileName, QString &log, const BackupContext &context = {});

// Puts the chosen groups back: RestoreRun's two steps on the calling thread, which must own the
// secret store. The databases must not be open in this process while it runs. True when nothing
// failed.
bool RestoreBackup(const QString &fileName, QString &log, const RestoreChoice &choice,
                   const BackupContext &context = {});

// A restore stopped part way (the process killed, the machine off) left a journal beside the
// settings: this finishes it when every new file is whole, or else puts every file and secret
// back, so the profile is whole, old or restored; it also removes files a restore was still
// writing beside the profile when it stopped. Run at start, before anything reads the profile,
// with the store the secrets go back to. The lines say what was done; empty when there was
// nothing to do.
QStringList FinishInterruptedRestore(const BackupPaths &paths = BackupPaths::current(),
                                     ISecretStore *secrets = nullptr);
// Where that journal lives.
QString RestoreJournalPath(const BackupPaths &paths);

// Ends the process with the code straight away, after a restore: no close sequence runs, so no
// settings, warehouse or sheet settings are written over the files just put in place.
[[noreturn]] void EndProgramNow(int exitCode);
} // namespace Durvan
