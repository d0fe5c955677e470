#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "backup/UnitBackup.h"
#include "foundation/DatabaseDamage.h"
#include "foundation/Result.h"

// The entries of a backup pack and the files they stand for, shared by backup and restore.
namespace Durvan::BackupEntries
{
enum class Group
{
    Settings,
    WarehouseAndCustomers,
    Templates,
    SheetSettings
};

// What a backup does with a file of the profile.
enum class Carried
{
    // An entry of its own, named after the file.
    Entry,
    // One entry per file of a family in a folder (".s", ".t" entries).
    SheetSettings,
    Templates,
    // Not a backup's: what it holds is elsewhere, or it belongs to the running program.
    LeftOut,
};

// One row of the table of the files a profile holds. The table is the one place that says which
// files a backup carries: the backup takes its entries from it, and a test finds every file the
// program writes in it, so a new file cannot be left out of backups unnoticed.
struct ProfileFile
{
    Carried carried = Carried::LeftOut;
    // The file; for a family or a left-out kind, the folder and a wildcard ("*" also crosses
    // into subfolders).
    QString path;
    // Entry only: its name in the pack, its restore group and the lines a restore logs for it.
    QString name;
    Group group = Group::Settings;
    bool database = false;
    QString restoredLine;
    QString notRestoredLine;
    QString missingLine;
};
QList<ProfileFile> ProfileFiles(const BackupPaths &paths);
// The row a file of the profile belongs to; null when no row declares it.
const ProfileFile *ProfileFileOf(const QList<ProfileFile> &table, const QString &path);

// The files with an entry of their own, in pack order.
using NamedEntry = ProfileFile;
QList<NamedEntry> NamedEntries(const BackupPaths &paths);
// The tax send queue's entry, whose rows may name seller keys.
inline const QString TAX_QUEUE_ENTRY = QStringLiteral("qtax.db3");
bool Chosen(Group group, const RestoreChoice &choice);

// A per-sheet settings file or a template file and the entry it travels in: the file's id and
// the ending (".s", ".t") where that fits an entry name, else a made-up name the manifest
// resolves.
struct FileEntry
{
    QString fileName; // inside its folder
    QString entryName;
    bool inManifest = false;
};
inline const QString SHEET_SETTINGS_ENDING = QStringLiteral(".s");
inline const QString TEMPLATE_ENDING = QStringLiteral(".t");

// Every settings file ("*.ini") of the folder, and every "QVDT*.qvdt" template, by name.
QList<FileEntry> SheetSettingsFiles(const QString &folder, QSet<QString> &usedNames);
QList<FileEntry> TemplateFiles(const QString &folder, QSet<QString> &usedNames);

// The file an entry goes back to: the manifest's name, else the one its name gives. Empty when
// the result would not be a plain name of the right kind inside the folder.
QString SheetSettingsFileOf(const QString &entryName, const QHash<QString, QString> &manifest);
QString TemplateFileOf(const QString &entryName, const QHash<QString, QString> &manifest);

// Lines "entry<TAB>file name", UTF-8.
QByteArray ManifestBytes(const QList<FileEntry> &entries);
QHash<QString, QString> ParseManifest(const QByteArray &bytes);

// The most bytes an entry of each kind may hold, far above any real file of its kind; a pack
// whose entry is larger is refused before the entry is read.
inline constexpr qint64 SETTINGS_ENTRY_LIMIT = 16 * 1024 * 1024;
qint64 EntryLimit(const QString &entryName);

// The secret names the values of a settings file refer to ("secret:<name>").
QSet<QString> SecretNamesIn(const QByteArray &iniBytes);
// The settings file with every value that refers to one of those secrets left empty, as a
// setting that has none; every other byte as it was.
QByteArray WithoutSecretReferences(const QByteArray &iniBytes, const QSet<QString> &names);
// The secret names the rows of a tax send queue refer to (each row's seller key, "secret:<name>"),
// from the database's bytes; none when they hold no queue table. An image that cannot be read is
// an error (SQLite's, damaged where SQLite says so, see SqliteFile.h): the keys it names would
// otherwise be left out unsaid.
Result<QSet<QString>> SecretNamesInQueue(const QByteArray &databaseImage);
// Why a profile's database could not be taken into a backup, in the user's words, the file named:
// damaged (with SQLite's words as a detail), the disk full, or `otherwise` followed by what was
// said.
QString DatabaseNotTaken(const QString &fileName, const Error &failure, const QString &otherwise);
// The secrets entry: a JSON object of names and their bytes in base 64.
QByteArray SecretsBytes(const QHash<QString, QByteArray> &secrets);
QHash<QString, QByteArray> ParseSecrets(const QByteArray &bytes);

using Durvan::FailureDetailLine;

// Whether `path` lies directly inside `folder`.
bool LiesIn(const QString &path, const QString &folder);
} // namespace Durvan::BackupEntries
