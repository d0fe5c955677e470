#include "backup/BackupRestore.h"

#include <optional>

#include <QFileInfo>

#include "backup/BackupEntries.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "backup/FileReplacement.h"
#include "backup/RestoreSecrets.h"
#include "backup/SqliteFile.h"
#include "foundation/QVFilePack.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
namespace T = BackupTexts;
using namespace BackupEntries;

// One file to put back: its lines are known now, whether they are logged once the whole restore
// is in or has failed.
struct Planned
{
    int entry = -1;
    QString target;
    bool database = false;
    QString restoredLine;
    QString notRestoredLine;
    // The log line this entry's outcome goes into; -1 for entries that log nothing.
    int slot = -1;
    // A settings file, whose values may refer to secrets.
    bool settings = false;
};

QString journalPathOf(const BackupPaths &paths)
{
    return paths.appDataFolder + u"Restore.journal"_s;
}

// The secrets put in with the files. When a wait for the store ends unanswered, the secrets not
// put in yet are left out, and what the store holds under their names is the old profile's: the
// settings files going in stop referring to them, before the first of them is renamed into
// place, so that no old secret answers for a restored setting. The store is not asked again.
class SecretsWithTheirReferences final : public FileReplacement::Companion
{
public:
    SecretsWithTheirReferences(RestoreSecrets &secrets, std::function<Result<void>()> dropReferencesLeftOut)
        : m_secrets(secrets), m_dropReferencesLeftOut(std::move(dropReferencesLeftOut))
    {
    }

    Result<void> apply() override
    {
        const Result<void> applied = m_secrets.apply();
        if (!applied || m_secrets.skipped().isEmpty())
            return applied;
        return m_dropReferencesLeftOut();
    }
    bool undo() override { return m_secrets.undo(); }
    void settle() override { m_secrets.settle(); }

private:
    RestoreSecrets &m_secrets;
    std::function<Result<void>()> m_dropReferencesLeftOut;
};
} // namespace

class RestorePlan
{
public:
    RestorePlan(const RestoreChoice &choice, BackupContext context)
        : m_choice(choice), m_context(std::move(context)),
          m_files(m_context.renameFile, journalPathOf(m_context.paths), [this] { step(); })
    {
    }

    bool prepare(const QString &fileName)
    {
        m_log.clear();
        const Result<void> loaded = m_pack.LoadFromFile(fileName, BACKUP_PACK_SIZE_LIMIT, &EntryLimit);
        if (!loaded || m_pack.Header() != BACKUP_PACK_HEADER)
        {
            m_pack.Clear();
            line(loaded || loaded.error().code != TQVFilePack::TOO_LARGE ? T::PackUnreadable
                                                                         : T::EntryTooLarge + loaded.error().message);
            line(T::RestoreFailed);
            return false;
        }
        m_manifest = ParseManifest(entryBytes(MANIFEST_ENTRY));
        planNamedEntries();
        planFolder(SHEET_SETTINGS_ENDING, m_choice.sheetSettings, m_context.paths.settingsFolder, true,
                   [&](const QString &name) { return SheetSettingsFileOf(name, m_manifest); });
        if (!databasesWhole())
        {
            writeLines(false);
            return false;
        }
        if (!openSecrets())
        {
            m_pack.Clear();
            line(T::WrongPassphrase);
            line(T::RestoreFailed);
            return false;
        }
        if (!stageAll())
        {
            writeLines(false);
            return false;
        }
        if (!planSecrets())
        {
            m_files.discard();
            writeLines(false);
            return false;
        }
        m_pack.Clear();
        return true;
    }

    bool finish()
    {
        const bool done = commit();
        if (done)
            noteSecretsToEnterAgain();
        writeLines(done);
        return done && !m_failed;
    }

    bool wrongPassphrase() const { return m_wrongPassphrase; }
    const QString &log() const { return m_log; }

private:
    void line(const QString &text) { m_log += u'\n' + text; }

    void writeLines(bool done)
    {
        for (const Planned &p : std::as_const(m_planned))
        {
            if (p.slot >= 0)
                m_lines[p.slot] = done ? p.restoredLine : p.notRestoredLine;
        }
        // The templates came back only if everything did.
        if (!done && m_templatesDoneLine >= 0)
            m_lines.removeAt(m_templatesDoneLine);
        if (done && !m_secretsStored.isEmpty())
            m_lines.append(T::SecretsRestored + u" : "_s + BackupSecrets::DescribeAll(m_secretsStored.values()));
        if (!done && !m_secrets.isEmpty())
            m_lines.append(T::SecretsNotRestored);
        if (!m_failureDetail.isEmpty())
            m_lines.append(m_failureDetail);
        // A restore whose files were being put in place and were taken back says so: the box the
        // window shows after it must not read as a restore that completed.
        if (!done && m_committing)
            m_lines.append(QFileInfo::exists(journalPathOf(m_context.paths)) ? T::RestoreUndoneAtNextStart
                                                                             : T::RestoreUndone);
        for (const QString &text : std::as_const(m_lines))
            line(text);
        m_pack.Clear();
        line(done && !m_failed ? T::RestoreDone : T::RestoreFailed);
    }

    QByteArray entryBytes(const QString &name) const
    {
        const int index = m_pack.GetFileIndex(name);
        return index < 0 ? QByteArray() : m_pack.FileItems.at(index).Stream;
    }

    void plan(int entry, const QString &target, bool database, const QString &restored, const QString &notRestored,
              bool logs, bool settings)
    {
        Planned p{entry, target, database, restored, notRestored, -1, settings};
        if (logs)
        {
            p.slot = static_cast<int>(m_lines.size());
            m_lines.append(QString());
        }
        m_planned.append(p);
    }

    void planNamedEntries()
    {
        for (const NamedEntry &entry : NamedEntries(m_context.paths))
        {
            if (!Chosen(entry.group, m_choice))
                continue;
            const int index = m_pack.GetFileIndex(entry.name);
            if (index < 0 || entry.path.isEmpty())
            {
                // A file the profile had not made when the pack was made stays absent: no failure.
                if (!entry.missingLine.isEmpty())
                    m_lines.append(entry.missingLine);
                continue;
            }
            plan(index, entry.path, entry.database, entry.restoredLine, entry.notRestoredLine, true,
                 entry.group == Group::Settings);
            if (entry.group == Group::Templates)
            {
                // The list and its templates go back together or not at all.
                const qsizetype before = m_planned.size();
                planFolder(TEMPLATE_ENDING, true, m_context.paths.templatesFolder, false,
                           [&](const QString &name) { return TemplateFileOf(name, m_manifest); });
                if (m_planned.size() > before)
                    m_templatesDoneLine = static_cast<int>(m_lines.size());
                m_lines.append(m_planned.size() > before ? T::TemplatesDone : T::NoTemplates);
            }
        }
    }

    void planFolder(const QString &ending, bool chosen, const QString &folder, bool settings,
                    const std::function<QString(const QString &)> &fileOf)
    {
        if (!chosen)
            return;
        for (int i = 0; i < m_pack.FileItems.size(); ++i)
        {
            const QString &name = m_pack.FileItems.at(i).Name;
            if (name.size() <= ending.size() || !name.endsWith(ending, Qt::CaseInsensitive))
                continue;
            const QString file = fileOf(name);
            const QString target = folder + file;
            if (file.isEmpty() || !LiesIn(target, folder))
            {
                m_lines.append(T::UnsafeEntrySkipped + name);
                continue;
            }
            // A later entry of the same name replaces an earlier one, as a lookup would.
            m_planned.removeIf([&](const Planned &p) { return p.slot < 0 && p.target == target; });
            plan(i, target, false, {}, {}, false, settings);
        }
    }

    // The databases to put back pass the check their staged files get, before any file is written:
    // a damaged one is named in the user's words, with what they can still restore.
    bool databasesWhole()
    {
        for (const Planned &p : std::as_const(m_planned))
        {
            if (!p.database)
                continue;
            if (const Result<void> checked = CheckDatabaseImage(m_pack.FileItems.at(p.entry).Stream); !checked)
            {
                m_failureDetail = damagedInPack(p.target, checked.error());
                return false;
            }
        }
        return true;
    }

    // A database of the pack that SQLite finds damaged, named, with what the user can still
    // restore.
    static QString damagedInPack(const QString &target, const Error &failure)
    {
        return T::DatabaseDamagedInPack + QFileInfo(target).fileName() + u'\n' + FailureDetailLine(failure.message)
               + u'\n' + T::LeaveOutDamagedGroup;
    }

    // The pack's secrets, opened before anything is written. False when the passphrase given
    // does not open them: the user meant them to come back, so nothing is written.
    bool openSecrets()
    {
        m_packed = ParseSecrets(entryBytes(BackupSecrets::LEGACY_ENTRY));
        const QByteArray sealed = entryBytes(BackupSecrets::SEALED_ENTRY);
        if (!sealed.isEmpty() && !m_context.passphrase.isEmpty())
        {
            const Result<QHash<QString, QByteArray>> opened = BackupSecrets::Open(sealed, m_context.passphrase);
            if (!opened && opened.error().code == static_cast<int>(BackupSecrets::OpenError::WrongPassphrase))
            {
                m_wrongPassphrase = true;
                return false;
            }
            if (!opened)
                m_secretsDetail = opened.error().message;
            else
                m_packed.insert(opened.value());
        }
        return true;
    }

    // Only the secrets the files being restored refer to go back: the settings files' and the
    // tax queue's rows'. False, with the reason, when the queue's names cannot be read: its keys
    // would silently stay behind.
    bool planSecrets()
    {
        for (const Planned &p : std::as_const(m_planned))
        {
            const QByteArray &bytes = m_pack.FileItems.at(p.entry).Stream;
            if (p.settings)
            {
                const QSet<QString> named = SecretNamesIn(bytes);
                if (!named.isEmpty())
                    m_referring.insert(p.target, bytes);
                m_wanted.unite(named);
            }
            else if (p.database && m_pack.FileItems.at(p.entry).Name.compare(TAX_QUEUE_ENTRY, Qt::CaseInsensitive) == 0)
            {
                const Result<QSet<QString>> queued = SecretNamesInQueue(bytes);
                if (!queued)
                {
                    m_failureDetail = IsDatabaseDamaged(queued.error())
                                          ? damagedInPack(p.target, queued.error())
                                          : T::QueueKeysUnreadable + queued.error().message;
                    return false;
                }
                m_wanted.unite(queued.value());
            }
        }
        for (auto it = m_packed.cbegin(); it != m_packed.cend(); ++it)
        {
            if (m_wanted.contains(it.key()))
                m_secrets.insert(it.key(), it.value());
        }
        m_packed.clear();
        return true;
    }

    void step()
    {
        ++m_stepsDone;
        if (m_context.afterStep)
            m_context.afterStep(m_stepsDone);
    }

    // The secrets the restored settings refer to that did not come back with them. Those the
    // store holds already under the same name stay in use, and are named: the pack may come from
    // another computer or user, and a name such as the SMS gateway password's is the same on
    // every computer, whatever the password. The rest the user has to enter again. A wait for the
    // store that ends unanswered is the last: the names not looked up yet count as missing. The
    // pack's secrets that the store was not given (its wait stopped) count as missing too: what
    // the store holds under their names is the old profile's.
    void noteSecretsToEnterAgain()
    {
        QStringList missing;
        QStringList heldHere;
        bool storeAnswers = m_context.secretStore != nullptr && m_secretsSkipped.isEmpty();
        for (const QString &name : std::as_const(m_wanted))
        {
            if (m_secretsStored.contains(name))
                continue;
            if (storeAnswers && !m_secrets.contains(name))
            {
                const Result<QByteArray> held = m_context.secretStore->fetch(SecretReference(name));
                if (held)
                {
                    heldHere.append(name);
                    continue;
                }
                storeAnswers = !WaitEndedUnanswered(held.error());
            }
            const QString what = BackupSecrets::Describe(name);
            if (!missing.contains(what))
                missing.append(what);
        }
        if (!m_secretsDetail.isEmpty())
            m_lines.append(m_secretsDetail);
        if (!m_secretsSkipped.isEmpty())
            m_lines.append(m_secretsSkipped);
        if (!heldHere.isEmpty())
            m_lines.append(T::SecretsKeptFromThisComputer + BackupSecrets::DescribeAll(heldHere));
        if (!missing.isEmpty())
        {
            missing.sort();
            m_lines.append(T::SecretsToEnterAgain + missing.join(u"، "_s));
        }
    }

    void progress(int percent) const
    {
        if (m_context.progress)
            m_context.progress(percent);
    }

    bool stageAll()
    {
        for (qsizetype i = 0; i < m_planned.size(); ++i)
        {
            progress(static_cast<int>(i * 90 / std::max<qsizetype>(1, m_planned.size())));
            const Planned &p = m_planned.at(i);
            const Result<void> staged = m_files.stage(p.target, m_pack.FileItems.at(p.entry).Stream, p.database);
            if (!staged)
            {
                m_failureDetail = T::StagedNotWritten + QFileInfo(p.target).fileName() + u'\n'
                                  + FailureDetailLine(staged.error().message);
                m_files.discard();
                return false;
            }
            m_targets.append(p.target);
        }
        return true;
    }

    bool commit()
    {
        progress(95);
        m_committing = true;
        RestoreSecrets secrets(m_context.secretStore, RestoreSecrets::KeptPathOf(journalPathOf(m_context.paths)),
                               m_secrets, [this] { step(); });
        SecretsWithTheirReferences companion(secrets, [this, &secrets] { return dropReferencesLeftOut(secrets); });
        const Result<void> committed = m_files.commit(m_secrets.isEmpty() ? nullptr : &companion);
        m_secretsStored = secrets.stored();
        m_secretsSkipped = secrets.skipped();
        if (!committed)
        {
            m_failureDetail = committed.error().message;
            return false;
        }
        if (m_context.fileDone)
        {
            for (const QString &target : std::as_const(m_targets))
                m_context.fileDone(target);
        }
        progress(100);
        return true;
    }

    // The settings files going in that refer to secrets the store was not given: what they say
    // of those secrets is dropped, and the user is named them to enter again.
    Result<void> dropReferencesLeftOut(const RestoreSecrets &secrets)
    {
        QSet<QString> leftOut = m_wanted;
        leftOut.subtract(secrets.stored());
        for (auto it = m_referring.cbegin(); it != m_referring.cend(); ++it)
        {
            const QByteArray without = WithoutSecretReferences(it.value(), leftOut);
            if (without == it.value())
                continue;
            if (const Result<void> restaged = m_files.restage(it.key(), without); !restaged)
                return makeError(restaged.error().code, T::StagedNotWritten + QFileInfo(it.key()).fileName() + u'\n'
                                                            + FailureDetailLine(restaged.error().message));
        }
        return {};
    }

    QString m_log;
    RestoreChoice m_choice;
    BackupContext m_context;
    TQVFilePack m_pack;
    FileReplacement m_files;
    int m_stepsDone = 0;
    QHash<QString, QByteArray> m_packed;
    QList<Planned> m_planned;
    QStringList m_targets;
    QStringList m_lines;
    QHash<QString, QString> m_manifest;
    QString m_failureDetail;
    QString m_secretsDetail;
    QSet<QString> m_wanted;
    // The settings files to put in that refer to secrets, by target, with their bytes.
    QHash<QString, QByteArray> m_referring;
    QHash<QString, QByteArray> m_secrets;
    // Of m_secrets, those the store took, and why it was not given the rest.
    QSet<QString> m_secretsStored;
    QString m_secretsSkipped;
    // The files were being put in place: a failure from then on was undone.
    bool m_committing = false;
    // Where the line that says the templates came back is, when one is planned.
    int m_templatesDoneLine = -1;
    bool m_wrongPassphrase = false;
    bool m_failed = false;
};

RestoreRun::RestoreRun(const RestoreChoice &choice, BackupContext context)
    : m_plan(std::make_unique<RestorePlan>(choice, std::move(context)))
{
}

RestoreRun::~RestoreRun() = default;

bool RestoreRun::prepare(const QString &fileName)
{
    return m_plan->prepare(fileName);
}

bool RestoreRun::finish()
{
    return m_plan->finish();
}

bool RestoreRun::wrongPassphrase() const
{
    return m_plan->wrongPassphrase();
}

const QString &RestoreRun::log() const
{
    return m_plan->log();
}

bool RestoreBackup(const QString &fileName, QString &log, const RestoreChoice &choice, const BackupContext &context)
{
    RestoreRun run(choice, context);
    const bool ok = run.prepare(fileName) && run.finish();
    log = run.log();
    return ok;
}

QString RestoreJournalPath(const BackupPaths &paths)
{
    return journalPathOf(paths);
}

QStringList FinishInterruptedRestore(const BackupPaths &paths, ISecretStore *secrets)
{
    const QString journal = journalPathOf(paths);
    RestoreSecrets kept(secrets, RestoreSecrets::KeptPathOf(journal));
    const Result<FileReplacement::Recovered> recovered = FileReplacement::Recover(journal, &kept);
    // Unfinished, everything the journal names stays for the next start to try again.
    if (!recovered)
        return {recovered.error().message};
    QStringList lines;
    switch (recovered.value().outcome)
    {
    case FileReplacement::Recovery::Nothing:
        // What a whole restore kept of the old secrets, if it stopped before dropping them.
        if (RestoreSecrets::LeftOver(RestoreSecrets::KeptPathOf(journal)))
            kept.settle();
        break;
    case FileReplacement::Recovery::Finished:
        lines.append(T::InterruptedRestoreFinished);
        break;
    case FileReplacement::Recovery::Undone:
        for (const QString &file : recovered.value().notWhole)
            lines.append(T::InterruptedRestoreNotWhole + QFileInfo(file).fileName());
        lines.append(T::InterruptedRestoreUndone);
        if (kept.putBack())
            lines.append(T::InterruptedRestoreSecretsBack);
        break;
    }
    // Files a restore was still writing when it stopped, before it named them in a journal.
    QStringList folders{paths.appDataFolder, paths.settingsFolder, paths.templatesFolder};
    for (const QString &file : {paths.warehouseFile, paths.customerDb, paths.taxDb})
    {
        if (!file.isEmpty())
            folders.append(QFileInfo(file).absolutePath());
    }
    const QStringList leftovers = FileReplacement::RemoveUnclaimedStaged(folders);
    if (!leftovers.isEmpty() && lines.isEmpty())
        lines.append(T::InterruptedRestoreCleared);
    return lines;
}
} // namespace Durvan
