/*
 * Builds a backup pack of the program's data and saves it as one file readable only by its owner.
 * `CreateBackup` adds, through `BackupRun`, the named entries, the sheet settings files, the
 * template list with its template files, a manifest, and the secrets that settings files refer to
 * by name. `BackupRun` appends to the caller's log and records any failure; one unreadable file or
 * secret means the pack is not written. Progress is reported through the context's optional
 * callback. `EndProgramNow` flushes stdio and exits at once.
 */
#include "shell/UnitBackup.h"

#include <cstdio>
#include <cstdlib>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/DurvanDefines.h"
#include "foundation/QVFilePack.h"
#include "foundation/SecretStore.h"
#include "shell/BackupEntries.h"
#include "shell/BackupTexts.h"
#include "shell/SqliteFile.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
namespace T = BackupTexts;
using namespace BackupEntries;

QString accessLine(const QString &fileName, const QString &why)
{
    // One log line per unreadable file: the no-access text, the file name, then the reason.
    return T::NoAccess + fileName + u" : "_s + why;
}

Result<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    // A missing file gets its own message rather than the open error.
    if (!file.exists())
        return makeError(1, T::FileNotFound);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(1, file.errorString());
    QByteArray bytes = file.readAll();
    // `readAll` can return partial data on a read error, so the device error is checked
    // afterwards.
    if (file.error() != QFileDevice::NoError)
        return makeError(1, file.errorString());
    return bytes;
}

// Owner-only from the first byte: the pack may carry private keys and passwords.
Result<void> savePrivately(const QString &fileName, const QByteArray &bytes)
{
    // `QSaveFile` writes to a temporary file and replaces the target only on `commit`, so a failed
    // backup leaves any earlier file at that path untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(1, file.errorString());
    // Permissions are set before any byte is written. The checks short-circuit, so a failed step
    // stops the rest, and without `commit` nothing replaces the target.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(bytes) != bytes.size() ||
        !file.commit())
        return makeError(1, file.errorString());
    return {};
}

class BackupRun
{
public:
    BackupRun(QString &log, const BackupContext &context) : m_log(log), m_context(context)
    {
        m_pack.setHeader(BACKUP_PACK_HEADER);
    }

    void line(const QString &text) { m_log += u'\n' + text; }
    bool failed() const { return m_failed; }
    TQVFilePack &pack() { return m_pack; }

    void progress(int percent) const
    {
        if (m_context.progress)
            m_context.progress(percent);
    }

    // A file a setting may refer to a secret from keeps its bytes for the secret scan.
    void addFile(const QString &entryName, const QString &path, bool database, bool scanSecrets)
    {
        // Databases are copied through SQLite so that a file in use by another connection is still
        // taken consistently.
        const Result<QByteArray> bytes = database ? ConsistentDatabaseCopy(path) : readFile(path);
        if (!bytes)
        {
            line(accessLine(QFileInfo(path).fileName(), bytes.error().message));
            m_failed = true;
            return;
        }
        m_pack.AddFile(entryName, bytes.value());
        // Names are collected in a set, so a secret referred to by several files is fetched once.
        if (scanSecrets)
            m_secretNames.unite(SecretNamesIn(bytes.value()));
    }

    void addSecrets()
    {
        // No secrets entry is added when no file referred to one.
        if (m_secretNames.isEmpty())
            return;
        QHash<QString, QByteArray> secrets;
        for (const QString &name : std::as_const(m_secretNames))
        {
            // Without a secret store, every referred-to name counts as a failure.
            const Result<QByteArray> secret = m_context.secrets ? m_context.secrets->fetch(SecretReference(name))
                                                                : Result<QByteArray>(makeError(1, u"no secret store"_s));
            if (!secret)
            {
                line(T::SecretsNoAccess + name + u" : "_s + secret.error().message);
                m_failed = true;
                continue;
            }
            secrets.insert(name, secret.value());
        }
        // The entry is added even after a failed fetch, but the failed flag keeps the pack from
        // being saved.
        m_pack.AddFile(SECRETS_ENTRY, SecretsBytes(secrets));
    }

    void fail() { m_failed = true; }

private:
    QString &m_log;
    const BackupContext &m_context;
    TQVFilePack m_pack;
    QSet<QString> m_secretNames;
    bool m_failed = false;
};
} // namespace

BackupPaths BackupPaths::current()
{
    return BackupPaths{GetAppDataFolder(), GetSettingsFolder(), GetTemplatesFolder(), WarehouseFilePath(),
                       CustomerDbPath(), TaxDbPath()};
}

bool CreateBackup(const QString &fileName, QString &log, const BackupContext &context)
{
    log.clear();
    BackupRun run(log, context);
    const BackupPaths &paths = context.paths;
    const QList<NamedEntry> named = NamedEntries(paths);
    int step = 0;
    // One step per named entry plus three: the settings files, the templates and the save. With 5
    // named entries there are 8 steps, reported as 0, 12, 25 and so on percent.
    const int steps = static_cast<int>(named.size()) + 3;
    for (const NamedEntry &entry : named)
    {
        run.progress(step++ * 100 / steps);
        // Template entries are taken further down, only together with the template list.
        if (entry.group == Group::Templates)
            continue; // with its template files below
        // Required entries are added even when missing, so their absence fails the backup;
        // optional ones are added only when they exist as a file.
        if (entry.required || (!entry.path.isEmpty() && QFileInfo(entry.path).isFile()))
            run.addFile(entry.name, entry.path, entry.database, entry.group == Group::Settings);
    }

    // Every reserved entry name, in lower case, is passed to both folder scans.
    QSet<QString> used;
    for (const NamedEntry &entry : named)
        used.insert(entry.name.toLower());
    used.insert(SECRETS_ENTRY.toLower());
    used.insert(MANIFEST_ENTRY.toLower());
    run.progress(step++ * 100 / steps);
    QList<FileEntry> files = SheetSettingsFiles(paths.settingsFolder, used);
    for (const FileEntry &file : std::as_const(files))
        run.addFile(file.entryName, paths.settingsFolder + file.fileName, false, true);

    // Without the list the template files mean nothing, so they are taken only with it.
    run.progress(step++ * 100 / steps);
    // Relies on `NamedEntries` returning a non-empty list whose last entry is the template list.
    const NamedEntry &list = named.last();
    if (QFileInfo(list.path).isFile())
    {
        run.addFile(list.name, list.path, false, false);
        const QList<FileEntry> templates = TemplateFiles(paths.templatesFolder, used);
        for (const FileEntry &file : templates)
            run.addFile(file.entryName, paths.templatesFolder + file.fileName, false, false);
        // Template files are appended to `files` so that the manifest covers both the settings
        // files and the template files.
        files += templates;
    }
    const QByteArray manifest = ManifestBytes(files);
    if (!manifest.isEmpty())
        run.pack().AddFile(MANIFEST_ENTRY, manifest);
    run.addSecrets();

    run.progress(step * 100 / steps);
    if (!run.failed())
    {
        // Uses the `Result`'s truth value: false means the pack could not be written.
        if (savePrivately(fileName, run.pack().SaveToBytes()))
            run.line(T::BackupDone);
        else
        {
            run.line(T::CannotWriteTarget);
            run.fail();
        }
    }
    // Drops the pack's contents, secrets included, before the function returns.
    run.pack().Clear();
    if (run.failed())
        run.line(T::BackupFailed);
    // 100 is reported on failure as well, so a progress display always reaches its end.
    run.progress(100);
    return !run.failed();
}

void EndProgramNow(int exitCode)
{
    // `std::_Exit` runs no destructors, no atexit handlers and no stdio flush, so buffered output
    // is flushed by hand first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
} // namespace Durvan
