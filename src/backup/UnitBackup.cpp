#include "backup/UnitBackup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <QFile>
#include <QFileInfo>

#include "backup/BackupEntries.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "backup/SqliteFile.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVFilePack.h"
#include "foundation/SaveWhole.h"
#include "foundation/SecretStore.h"
#include "foundation/TrackedSaveFile.h"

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
// in one pass over each entry. A disk without room for it is named as such.
Result<void> savePrivately(const QString &fileName, const TQVFilePack &pack)
{
    Durvan::TrackedSaveFile file(fileName);
    // The pack's size: its head (header text and count) and each entry's head and bytes.
    constexpr qint64 PACK_HEAD = 34;
    constexpr qint64 ENTRY_HEAD = 24;
    qint64 needed = PACK_HEAD;
    for (const TQVFileItem &item : pack.FileItems)
        needed += ENTRY_HEAD + item.Stream.size();
    const auto failed = [&](const QString &why) {
        const QString said = RoomOr(why, &file, QFileInfo(fileName).absolutePath(), needed);
        file.cancelWriting();
        return makeError(1, said);
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failed(file.errorString());
    if (const Result<void> written = pack.WriteTo(file); !written)
        return failed(written.error().message);
    if (const Result<void> saved = CommitWhole(file); !saved)
        return makeError(1, saved.error().message);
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
        const QString fileName = QFileInfo(path).fileName();
        const Result<QByteArray> bytes = database ? ConsistentDatabaseCopy(path) : readFile(path);
        if (!bytes)
        {
            line(database ? DatabaseNotTaken(fileName, bytes.error(), T::NoAccess + fileName + u" : "_s)
                          : accessLine(fileName, bytes.error().message));
            m_failed = true;
            return;
        }
        // A damaged database would be refused whole by the restore, with every good file packed
        // beside it: the backup says so now, while the user still has the file.
        if (const Result<void> checked = database ? CheckDatabaseImage(bytes.value()) : Result<void>(); !checked)
        {
            line(T::DatabaseDamagedNotTaken + fileName);
            line(FailureDetailLine(checked.error().message));
            m_failed = true;
            return;
        }
        const QByteArray carried = scanSecrets && !database ? withoutClearSecrets(bytes.value()) : bytes.value();
        m_pack.AddFile(entryName, carried);
        m_files.append(path);
        if (!scanSecrets)
            return;
        if (!database)
        {
            m_secretNames.unite(SecretNamesIn(carried));
            return;
        }
        const Result<QSet<QString>> named = SecretNamesInQueue(bytes.value());
        if (!named)
        {
            line(DatabaseNotTaken(fileName, named.error(), T::QueueKeysUnreadable));
            m_failed = true;
            return;
        }
        m_secretNames.unite(named.value());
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
        QHash<QString, QByteArray> secrets = m_clearSecrets;
        for (const QString &name : std::as_const(m_secretNames))
        {
            if (secrets.contains(name))
                continue;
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
    // The settings file with its secrets in the clear (an older file's gateway password) turned
    // into references; the secrets go with the others, never in the clear.
    QByteArray withoutClearSecrets(const QByteArray &settings)
    {
        BackupSecrets::ClearSecrets clear = BackupSecrets::TakeClearSecrets(settings);
        m_clearSecrets.insert(clear.secrets);
        return clear.settingsBytes;
    }

    QString &m_log;
    const BackupContext &m_context;
    TQVFilePack m_pack;
    QSet<QString> m_secretNames;
    QHash<QString, QByteArray> m_clearSecrets;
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

Result<QSet<QString>> ProfileSecretNames(const BackupPaths &paths)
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
    {
        // Worded as the backup words the file, which it reads the same way.
        const QString fileName = QFileInfo(paths.taxDb).fileName();
        const Result<QByteArray> queue = ConsistentDatabaseCopy(paths.taxDb);
        if (!queue)
            return makeError(queue.error().code, DatabaseNotTaken(fileName, queue.error(), T::QueueKeysUnreadable));
        const Result<QSet<QString>> queued = SecretNamesInQueue(queue.value());
        if (!queued)
            return makeError(queued.error().code, DatabaseNotTaken(fileName, queued.error(), T::QueueKeysUnreadable));
        names.unite(queued.value());
    }
    return names;
}

Result<QHash<QString, QByteArray>> CollectProfileSecrets(const BackupPaths &paths, ISecretStore &store)
{
    const Result<QSet<QString>> names = ProfileSecretNames(paths);
    if (!names)
        return names.error();
    Result<QHash<QString, QByteArray>> collected = BackupSecrets::Collect(names.value(), store);
    if (!collected)
        return makeError(collected.error().code, T::SecretsUnavailable + collected.error().message);
    return collected;
}

bool CreateBackup(const QString &fileName, QString &log, const BackupContext &context)
{
    log.clear();
    BackupRun run(log, context);
    const BackupPaths &paths = context.paths;
    const QList<ProfileFile> table = ProfileFiles(paths);
    QSet<QString> used;
    for (const ProfileFile &file : table)
    {
        if (file.carried == Carried::Entry)
            used.insert(file.name.toLower());
    }
    used.insert(BackupSecrets::SEALED_ENTRY.toLower());
    used.insert(BackupSecrets::LEGACY_ENTRY.toLower());
    used.insert(MANIFEST_ENTRY.toLower());

    // The table's order is the pack's: the named files, the sheet settings, the template list
    // and its templates.
    QList<FileEntry> files;
    bool templateList = false;
    int step = 0;
    const int steps = static_cast<int>(table.size()) + 1;
    for (const ProfileFile &file : table)
    {
        run.progress(step++ * 100 / steps);
        switch (file.carried)
        {
        case Carried::Entry:
            // A file the profile has not made yet (the SMS settings before the SMS window first
            // opened) is no failure; one that is there and cannot be read is.
            if (file.path.isEmpty() || (!QFileInfo::exists(file.path) && !QFileInfo(file.path).isSymLink()))
                break;
            run.addFile(file.name, file.path, file.database,
                        file.group == Group::Settings || file.name == TAX_QUEUE_ENTRY);
            templateList = templateList || file.group == Group::Templates;
            break;
        case Carried::SheetSettings:
        {
            const QList<FileEntry> sheets = SheetSettingsFiles(paths.settingsFolder, used);
            for (const FileEntry &entry : sheets)
                run.addFile(entry.entryName, paths.settingsFolder + entry.fileName, false, true);
            files += sheets;
            break;
        }
        case Carried::Templates:
        {
            // Without the list the template files mean nothing, so they are taken only with it.
            if (!templateList)
                break;
            const QList<FileEntry> templates = TemplateFiles(paths.templatesFolder, used);
            for (const FileEntry &entry : templates)
                run.addFile(entry.entryName, paths.templatesFolder + entry.fileName, false, false);
            files += templates;
            break;
        }
        case Carried::LeftOut:
            break;
        }
    }
    const QByteArray manifest = ManifestBytes(files);
    if (!manifest.isEmpty())
        run.pack().AddFile(MANIFEST_ENTRY, manifest);
    run.addSecrets();

    run.progress(step * 100 / steps);
    if (!run.failed())
    {
        if (const Result<void> saved = savePrivately(fileName, run.pack()); saved)
        {
            run.line(T::BackupDone);
            run.reportFiles();
        }
        else
        {
            run.line(T::CannotWriteTarget);
            run.line(FailureDetailLine(saved.error().message));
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
