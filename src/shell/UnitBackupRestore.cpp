/*
 * Restores a backup pack in three phases: planning maps each chosen pack entry to a target file
 * and reserves its log line, staging writes every planned entry beside its target, and commit
 * renames them all into place. Between staging and commit, the secrets named by the restored
 * settings files are stored, and SecretRestore keeps their earlier values so they can be undone.
 * RestoreRun holds one restore's state. Its log lines collect in m_lines and reach the caller's
 * log only once the outcome is known.
 */
#include "shell/UnitBackup.h"

#include <optional>

#include <QFileInfo>

#include "foundation/QVFilePack.h"
#include "foundation/SecretStore.h"
#include "shell/BackupEntries.h"
#include "shell/BackupTexts.h"
#include "shell/FileReplacement.h"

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
    // Index into the pack's FileItems; the stream at that index is what gets staged.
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

// The secrets put back, and what each held before, so a failure can undo them.
class SecretRestore
{
public:
    explicit SecretRestore(ISecretStore *store) : m_store(store) {}

    // An empty map succeeds even without a store. Each secret's old value is recorded before the
    // new one is stored, so undo also covers a secret whose store call failed. A NotFound fetch is
    // recorded as absent, and any other fetch or store error stops at once.
    Result<void> put(const QHash<QString, QByteArray> &secrets)
    {
        if (secrets.isEmpty())
            return {};
        if (!m_store)
            return makeError(1, u"no secret store"_s);
        for (auto it = secrets.cbegin(); it != secrets.cend(); ++it)
        {
            const QString reference = SecretReference(it.key());
            const Result<QByteArray> old = m_store->fetch(reference);
            if (!old && old.error().code != static_cast<int>(SecretError::NotFound))
                return old.error();
            m_previous.append({it.key(), old ? std::optional<QByteArray>(old.value()) : std::nullopt});
            if (const Result<QString> stored = m_store->store(it.key(), it.value()); !stored)
                return stored.error();
        }
        return {};
    }

    // Puts old values back in reverse order, or removes secrets that did not exist before; the
    // results are ignored. m_previous stays empty when m_store is null, because put returns before
    // recording anything, and clearing it makes a second undo do nothing.
    void undo()
    {
        for (auto it = m_previous.crbegin(); it != m_previous.crend(); ++it)
        {
            if (it->second)
                (void)m_store->store(it->first, *it->second);
            else
                (void)m_store->remove(SecretReference(it->first));
        }
        m_previous.clear();
    }

private:
    ISecretStore *m_store;
    QList<std::pair<QString, std::optional<QByteArray>>> m_previous;
};

class RestoreRun
{
public:
    // log, choice and context are held by reference and must outlive the run; m_secretStore's
    // initializer reads m_context, which works because m_context is declared before it.
    RestoreRun(QString &log, const RestoreChoice &choice, const BackupContext &context)
        : m_log(log), m_choice(choice), m_context(context), m_files(context.renameFile)
    {
    }

    bool run(const QString &fileName)
    {
        if (!m_pack.LoadFromFile(fileName) || m_pack.Header() != BACKUP_PACK_HEADER)
        {
            m_pack.Clear();
            line(T::PackUnreadable);
            line(T::RestoreFailed);
            return false;
        }
        m_manifest = ParseManifest(entryBytes(MANIFEST_ENTRY));
        planNamedEntries();
        planFolder(SHEET_SETTINGS_ENDING, m_choice.sheetSettings, m_context.paths.settingsFolder, true,
                   [&](const QString &name) { return SheetSettingsFileOf(name, m_manifest); });
        // Must come after all other planning, because it reads the settings files already planned.
        planSecrets();

        // Short-circuits: a staging failure stores no secret, and a secret failure commits
        // nothing.
        const bool done = stageAll() && putSecrets() && commit();
        for (const Planned &p : std::as_const(m_planned))
        {
            // Each reserved slot takes its text only now, so the lines keep planning order even
            // though the outcome is known only here.
            if (p.slot >= 0)
                m_lines[p.slot] = done ? p.restoredLine : p.notRestoredLine;
        }
        if (done && m_secretCount > 0)
            m_lines.append(T::SecretsRestored);
        if (!done && !m_secrets.isEmpty())
            m_lines.append(T::SecretsNotRestored);
        if (!m_failureDetail.isEmpty())
            m_lines.append(m_failureDetail);
        for (const QString &text : std::as_const(m_lines))
            line(text);
        m_pack.Clear();
        // A required entry missing from the pack sets m_failed; the other files are still
        // restored, but the run reports failure.
        const bool ok = done && !m_failed;
        line(ok ? T::RestoreDone : T::RestoreFailed);
        return ok;
    }

private:
    void line(const QString &text) { m_log += u'\n' + text; }

    QByteArray entryBytes(const QString &name) const
    {
        const int index = m_pack.GetFileIndex(name);
        return index < 0 ? QByteArray() : m_pack.FileItems.at(index).Stream;
    }

    void plan(int entry, const QString &target, bool database, const QString &restored, const QString &notRestored,
              bool logs, bool settings)
    {
        // A logging entry reserves an empty line at its place in the order now; run fills in its
        // text later.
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
            // An entry absent from the pack, or with no path in this profile, logs its missing
            // line; only a required one fails the run.
            if (index < 0 || entry.path.isEmpty())
            {
                m_lines.append(entry.missingLine);
                // The files a backup takes only when they exist may be missing from a pack.
                m_failed = m_failed || entry.required;
                continue;
            }
            plan(index, entry.path, entry.database, entry.restoredLine, entry.notRestoredLine, true,
                 entry.group == Group::Settings);
            if (entry.group == Group::Templates)
            {
                // The list and its templates go back together or not at all.
                const qsizetype before = m_planned.size();
                // chosen is true because the Templates group already passed the check above. The
                // template files get no slot; the single TemplatesDone or NoTemplates line stands
                // for all of them.
                planFolder(TEMPLATE_ENDING, true, m_context.paths.templatesFolder, false,
                           [&](const QString &name) { return TemplateFileOf(name, m_manifest); });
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
            // The name must be longer than the ending, so an entry named only the ending is
            // skipped.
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

    // Only the secrets the files being restored refer to go back.
    void planSecrets()
    {
        // Example: the pack holds secrets A and B, and the one restored settings file names A;
        // only A goes back. With no settings file planned, none go back.
        const QHash<QString, QByteArray> packed = ParseSecrets(entryBytes(SECRETS_ENTRY));
        if (packed.isEmpty())
            return;
        QSet<QString> wanted;
        for (const Planned &p : std::as_const(m_planned))
        {
            if (p.settings)
                wanted.unite(SecretNamesIn(m_pack.FileItems.at(p.entry).Stream));
        }
        for (auto it = packed.cbegin(); it != packed.cend(); ++it)
        {
            if (wanted.contains(it.key()))
                m_secrets.insert(it.key(), it.value());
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
            // Staging covers 0 to 89 percent: with four entries the steps report 0, 22, 45 and 67.
            progress(static_cast<int>(i * 90 / std::max<qsizetype>(1, m_planned.size())));
            const Planned &p = m_planned.at(i);
            const Result<void> staged = m_files.stage(p.target, m_pack.FileItems.at(p.entry).Stream, p.database);
            if (!staged)
            {
                // The detail names the file without its folder, followed by the message; every
                // file staged so far is discarded.
                m_failureDetail = QFileInfo(p.target).fileName() + u" : "_s + staged.error().message;
                m_files.discard();
                return false;
            }
        }
        return true;
    }

    bool putSecrets()
    {
        // No secret changes unless every file staged. A failure undoes the secrets already stored
        // and discards the staged files.
        if (const Result<void> put = m_secretStore.put(m_secrets); !put)
        {
            m_failureDetail = put.error().message;
            m_secretStore.undo();
            m_files.discard();
            return false;
        }
        // Counted only on success, so SecretsRestored is logged only when some secret actually
        // went back.
        m_secretCount = static_cast<int>(m_secrets.size());
        return true;
    }

    bool commit()
    {
        progress(95);
        if (const Result<void> committed = m_files.commit(); !committed)
        {
            // A failed commit undoes the secrets that putSecrets stored.
            m_secretStore.undo();
            m_failureDetail = committed.error().message;
            return false;
        }
        progress(100);
        return true;
    }

    QString &m_log;
    const RestoreChoice &m_choice;
    const BackupContext &m_context;
    TQVFilePack m_pack;
    FileReplacement m_files;
    SecretRestore m_secretStore{m_context.secrets};
    QList<Planned> m_planned;
    QStringList m_lines;
    QHash<QString, QString> m_manifest;
    QString m_failureDetail;
    QHash<QString, QByteArray> m_secrets;
    int m_secretCount = 0;
    bool m_failed = false;
};
} // namespace

bool RestoreBackup(const QString &fileName, QString &log, const RestoreChoice &choice, const BackupContext &context)
{
    // Cleared first, so the log holds only this restore's lines.
    log.clear();
    RestoreRun run(log, choice, context);
    return run.run(fileName);
}
} // namespace Durvan
