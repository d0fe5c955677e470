#include "backup/UnitBackup.h"

#include <cstdio>
#include <cstdlib>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "backup/BackupEntries.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "backup/SqliteFile.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVFilePack.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
namespace T = BackupTexts;
using namespace BackupEntries;

QString accessLine(const QString &fileName, const QString &why)
{
    return T::NoAccess + fileName + u" : "_s + why;
}

Result<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return makeError(1, T::FileNotFound);
    if (QFileInfo(path).isDir())
        return makeError(1, T::NotAFile);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(1, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return makeError(1, file.errorString());
    return bytes;
}

// Owner-only from the first byte: the pack may carry sealed secrets. Written as it is scrambled,
// in one pass over each entry.
Result<void> savePrivately(const QString &fileName, const TQVFilePack &pack)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(1, file.errorString());
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return makeError(1, file.errorString());
    if (const Result<void> written = pack.WriteTo(file); !written)
    {
        file.cancelWriting();
        return written.error();
    }
    if (!file.commit())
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
        const Result<QByteArray> bytes = database ? ConsistentDatabaseCopy(path) : readFile(path);
        if (!bytes)
        {
            line(accessLine(QFileInfo(path).fileName(), bytes.error().message));
            m_failed = true;
            return;
        }
        m_pack.AddFile(entryName, bytes.value());
        m_files.append(path);
        if (scanSecrets)
            m_secretNames.unite(database ? SecretNamesInQueue(bytes.value()) : SecretNamesIn(bytes.value()));
    }

    // Without a passphrase no secret goes in: a pack travels on sticks and in mails, where its
    // owner-only mode is lost.
    void addSecrets()
    {
        if (m_secretNames.isEmpty())
            return;
        if (m_context.passphrase.isEmpty())
        {
            line(T::SecretsLeftOut);
            return;
        }
        QHash<QString, QByteArray> secrets;
        for (const QString &name : std::as_const(m_secretNames))
        {
            if (!m_context.secrets.contains(name))
            {
                line(T::SecretsNoAccess + BackupSecrets::Describe(name));
                m_failed = true;
                continue;
            }
            secrets.insert(name, m_context.secrets.value(name));
        }
        if (m_failed)
            return;
        const Result<QByteArray> sealed = BackupSecrets::Seal(secrets, m_context.passphrase);
        if (!sealed)
        {
            line(T::SecretsNoAccess + sealed.error().message);
            m_failed = true;
            return;
        }
        m_pack.AddFile(BackupSecrets::SEALED_ENTRY, sealed.value());
        line(T::SecretsSealed);
    }

    void reportFiles() const
    {
        if (!m_context.fileDone)
            return;
        for (const QString &file : m_files)
            m_context.fileDone(file);
    }

    void fail() { m_failed = true; }

private:
    QString &m_log;
    const BackupContext &m_context;
    TQVFilePack m_pack;
    QSet<QString> m_secretNames;
    QStringList m_files;
    bool m_failed = false;
};

QByteArray readQuietly(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(BackupEntries::SETTINGS_ENTRY_LIMIT) : QByteArray();
}
} // namespace

BackupPaths BackupPaths::current()
{
    return BackupPaths{GetAppDataFolder(),  GetSettingsFolder(), GetTemplatesFolder(),
                       WarehouseFilePath(), CustomerDbPath(),    TaxDbPath()};
}

QSet<QString> ProfileSecretNames(const BackupPaths &paths)
{
    QSet<QString> names;
    for (const NamedEntry &entry : NamedEntries(paths))
    {
        if (entry.group == Group::Settings)
            names.unite(SecretNamesIn(readQuietly(entry.path)));
    }
    QSet<QString> used;
    for (const FileEntry &file : SheetSettingsFiles(paths.settingsFolder, used))
        names.unite(SecretNamesIn(readQuietly(paths.settingsFolder + file.fileName)));
    // A seller key queued from the tax window alone is named by the queue's rows only.
    if (!paths.taxDb.isEmpty() && QFileInfo::exists(paths.taxDb))
        names.unite(SecretNamesInQueue(ConsistentDatabaseCopy(paths.taxDb).valueOr({})));
    return names;
}

Result<QHash<QString, QByteArray>> CollectProfileSecrets(const BackupPaths &paths, ISecretStore &store)
{
    return BackupSecrets::Collect(ProfileSecretNames(paths), store);
}

bool CreateBackup(const QString &fileName, QString &log, const BackupContext &context)
{
    log.clear();
    BackupRun run(log, context);
    const BackupPaths &paths = context.paths;
    const QList<NamedEntry> named = NamedEntries(paths);
    int step = 0;
    const int steps = static_cast<int>(named.size()) + 3;
    for (const NamedEntry &entry : named)
    {
        run.progress(step++ * 100 / steps);
        if (entry.group == Group::Templates)
            continue; // with its template files below
        // A file the profile has not made yet (the SMS settings before the SMS window first
        // opened) is no failure; one that is there and cannot be read is.
        if (!entry.path.isEmpty() && (QFileInfo::exists(entry.path) || QFileInfo(entry.path).isSymLink()))
            run.addFile(entry.name, entry.path, entry.database,
                        entry.group == Group::Settings || entry.name == TAX_QUEUE_ENTRY);
    }

    QSet<QString> used;
    for (const NamedEntry &entry : named)
        used.insert(entry.name.toLower());
    used.insert(BackupSecrets::SEALED_ENTRY.toLower());
    used.insert(BackupSecrets::LEGACY_ENTRY.toLower());
    used.insert(MANIFEST_ENTRY.toLower());
    run.progress(step++ * 100 / steps);
    QList<FileEntry> files = SheetSettingsFiles(paths.settingsFolder, used);
    for (const FileEntry &file : std::as_const(files))
        run.addFile(file.entryName, paths.settingsFolder + file.fileName, false, true);

    // Without the list the template files mean nothing, so they are taken only with it.
    run.progress(step++ * 100 / steps);
    const NamedEntry &list = named.last();
    if (QFileInfo::exists(list.path))
    {
        run.addFile(list.name, list.path, false, false);
        const QList<FileEntry> templates = TemplateFiles(paths.templatesFolder, used);
        for (const FileEntry &file : templates)
            run.addFile(file.entryName, paths.templatesFolder + file.fileName, false, false);
        files += templates;
    }
    const QByteArray manifest = ManifestBytes(files);
    if (!manifest.isEmpty())
        run.pack().AddFile(MANIFEST_ENTRY, manifest);
    run.addSecrets();

    run.progress(step * 100 / steps);
    if (!run.failed())
    {
        if (savePrivately(fileName, run.pack()))
        {
            run.line(T::BackupDone);
            run.reportFiles();
        }
        else
        {
            run.line(T::CannotWriteTarget);
            run.fail();
        }
    }
    run.pack().Clear();
    if (run.failed())
        run.line(T::BackupFailed);
    run.progress(100);
    return !run.failed();
}

void EndProgramNow(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
} // namespace Durvan
