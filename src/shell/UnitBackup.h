#pragma once

#include <functional>

#include <QString>

class ISecretStore;

// Backup packs (".qvdb"): the user's settings, the warehouse file, the customer and tax
// databases, the per-sheet settings and the saved templates in one container file, and the
// secrets the settings refer to. Both directions work on plain files and may run on any thread;
// the log is built line by line as the user reads it. See docs/file-formats.md for the entries.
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
    // Where the secrets the settings refer to are fetched from and put back; without one, a
    // setting that refers to a secret fails the backup.
    ISecretStore *secrets = nullptr;
    // 0..100 as the work goes on.
    std::function<void(int percent)> progress;
    // Moves one file onto a name that is free; a test replaces it to fail a step.
    std::function<bool(const QString &from, const QString &to)> renameFile;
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
inline const QString SECRETS_ENTRY = QStringLiteral("Secrets.key");
inline const QString MANIFEST_ENTRY = QStringLiteral("Manifest.lst");

// Writes the pack (readable by its owner alone). True when it was written; a backup that fails
// before the end writes no file.
bool CreateBackup(const QString &fileName, QString &log, const BackupContext &context = {});

// Puts the chosen groups back. Every entry is written beside its file and checked first (a
// database must pass SQLite's quick check); then all are renamed into place together, and any
// failure puts every replaced file back: the profile is never left half restored. The databases
// must not be open in this process while it runs. True when nothing failed.
bool RestoreBackup(const QString &fileName, QString &log, const RestoreChoice &choice,
                   const BackupContext &context = {});

// Ends the process with the code straight away, after a restore: no close sequence runs, so no
// settings, warehouse or sheet settings are written over the files just put in place.
[[noreturn]] void EndProgramNow(int exitCode);
} // namespace Durvan
