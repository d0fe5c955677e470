#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include "backup/FileReplacement.h"

class ISecretStore;

namespace Durvan
{
// The secrets a restore puts into the store, replaced together with its files. Before the first
// one is written, what the store held under each name is kept beside the restore's journal,
// sealed (never in the clear) under a key of its own that only the secret store holds, in an
// owner-only file. A restore that fails, or that a kill stopped before its files were all in, is
// undone with its secrets by putting those back; one that is whole drops them. Once a wait for
// the store ends unanswered (the user stops it, the keyring leaves, the program is ending), the
// store is asked nothing more in this run; what it was to do is left on the disk for the next
// start. A wait the user stops, or a keyring that leaves while it asks, ends the work with the
// secrets alone, as the wait's window promises: the files still go in, and the secrets not put in
// are for the user to enter again. The program's end stops the whole restore, which the next
// start undoes.
class RestoreSecrets final : public FileReplacement::Companion
{
public:
    // secrets: what the restore puts in (empty at the next start, when only what a stopped
    // restore kept is to be undone or dropped). afterStep is told after each step that reached
    // the store or the disk.
    RestoreSecrets(ISecretStore *store, QString keptPath, QHash<QString, QByteArray> secrets = {},
                   std::function<void()> afterStep = {});

    Result<void> apply() override;
    bool undo() override;
    void settle() override;

    // Whether undo put any secret back.
    bool putBack() const { return m_putBack; }
    // The secrets apply put into the store.
    const QSet<QString> &stored() const { return m_stored; }
    // Why apply left the rest of the secrets out (the wait's words), empty when it did not.
    const QString &skipped() const { return m_skipped; }
    // Where the old secrets are kept for a journal.
    static QString KeptPathOf(const QString &journalPath);
    // Whether a restore left what it keeps (or the file while it was written) behind.
    static bool LeftOver(const QString &keptPath);
    static QString WritingPathOf(const QString &keptPath);

private:
    using Previous = QHash<QString, std::optional<QByteArray>>;
    enum class KeptState
    {
        Read,
        // Nothing in it can be put back: it is dropped without a word.
        Nothing,
        // The store does not answer: tried again at the next start.
        Unavailable,
    };
    struct Kept
    {
        KeptState state = KeptState::Nothing;
        Previous previous;
    };
    Result<void> keep(const Previous &previous);
    Kept readKept();
    bool putBackAll(const Previous &previous);
    // False when the key could not be removed because the store's wait ended: the file stays.
    bool dropKept();
    void step() const;
    // Notes a wait for the store that ended unanswered; false from then on.
    bool answered(const Error &error);
    // apply's end at a failed call: nothing more for a wait the user or the keyring ended, the
    // error for any other.
    Result<void> skipRestOr(const Error &error);

    ISecretStore *m_store = nullptr;
    QString m_keptPath;
    QHash<QString, QByteArray> m_secrets;
    std::function<void()> m_afterStep;
    // What the store held before this run wrote, once kept; nothing before.
    std::optional<Previous> m_previous;
    QSet<QString> m_stored;
    QString m_skipped;
    bool m_putBack = false;
    bool m_stopped = false;
};
} // namespace Durvan
