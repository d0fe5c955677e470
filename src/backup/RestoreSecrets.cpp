#include "backup/RestoreSecrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include "backup/BackupSecrets.h"
#include "backup/DurableFiles.h"
#include "foundation/Logging.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
enum RestoreSecretsError
{
    NoStore = 1,
    KeepFailed,
};

// The key that seals what a restore keeps; it lives in the store only while a restore runs.
const QString KEPT_KEY_NAME = QStringLiteral("restore-undo-key");
constexpr qint64 MAX_KEPT_SIZE = 8 * 1024 * 1024;
constexpr int KEY_BYTES = 32;

QString newKey()
{
    QByteArray bytes(KEY_BYTES, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toBase64());
}
} // namespace

RestoreSecrets::RestoreSecrets(ISecretStore *store, QString keptPath, QHash<QString, QByteArray> secrets,
                               std::function<void()> afterStep)
    : m_store(store), m_keptPath(std::move(keptPath)), m_secrets(std::move(secrets)), m_afterStep(std::move(afterStep))
{
}

QString RestoreSecrets::KeptPathOf(const QString &journalPath)
{
    return QFileInfo(journalPath).absolutePath() + u"/Restore.secrets"_s;
}

void RestoreSecrets::step() const
{
    if (m_afterStep)
        m_afterStep();
}

bool RestoreSecrets::answered(const Error &error)
{
    if (WaitEndedUnanswered(error))
        m_stopped = true;
    return !m_stopped;
}

Result<void> RestoreSecrets::skipRestOr(const Error &error)
{
    answered(error);
    if (error.code != static_cast<int>(SecretError::WaitStopped))
        return error;
    m_skipped = error.message;
    return {};
}

Result<void> RestoreSecrets::apply()
{
    if (m_secrets.isEmpty())
        return {};
    if (!m_store)
        return makeError(NoStore, u"no secret store"_s);
    Previous previous;
    for (auto it = m_secrets.cbegin(); it != m_secrets.cend(); ++it)
    {
        const Result<QByteArray> old = m_store->fetch(SecretReference(it.key()));
        if (!old && old.error().code != static_cast<int>(SecretError::NotFound))
            return skipRestOr(old.error());
        previous.insert(it.key(), old ? std::optional<QByteArray>(old.value()) : std::nullopt);
    }
    if (const Result<void> kept = keep(previous); !kept)
        return skipRestOr(kept.error());
    for (auto it = m_secrets.cbegin(); it != m_secrets.cend(); ++it)
    {
        if (const Result<QString> stored = m_store->store(it.key(), it.value()); !stored)
            return skipRestOr(stored.error());
        m_stored.insert(it.key());
        step();
    }
    return {};
}

// Sealed with a fresh key kept in the store, written whole to the disk, before the first secret
// changes: from then on the old values can always come back. The file is named before the key
// goes into the store (holding nothing yet), so a key in the store always has a file that names
// it, and no file means no key: undoing a restore stopped before then needs no store.
Result<void> RestoreSecrets::keep(const Previous &previous)
{
    QHash<QString, QByteArray> held;
    QJsonArray absent;
    for (auto it = previous.cbegin(); it != previous.cend(); ++it)
    {
        if (it.value())
            held.insert(it.key(), *it.value());
        else
            absent.append(it.key());
    }
    const QString folder = QFileInfo(m_keptPath).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto writeKept = [this](const QByteArray &bytes) -> Result<void> {
        if (const Result<void> written =
                DurableFiles::WriteWhole(m_keptPath, bytes, QFile::ReadOwner | QFile::WriteOwner);
            !written)
            return makeError(KeepFailed, written.error().message);
        step();
        return {};
    };
    if (const Result<void> named = writeKept("{}"); !named)
        return named;
    const QString key = newKey();
    if (const Result<QString> stored = m_store->store(KEPT_KEY_NAME, key.toLatin1()); !stored)
    {
        answered(stored.error());
        return stored.error();
    }
    step();
    const Result<QByteArray> sealed = BackupSecrets::Seal(held, key);
    if (!sealed)
        return sealed.error();
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{u"sealed"_s, QString::fromLatin1(sealed.value())}, {u"absent"_s, absent}})
            .toJson(QJsonDocument::Compact);
    if (const Result<void> written = writeKept(bytes); !written)
        return written;
    m_previous = previous;
    return {};
}

RestoreSecrets::Kept RestoreSecrets::readKept()
{
    QFile file(m_keptPath);
    if (!m_store || !file.open(QIODevice::ReadOnly))
        return {KeptState::Unavailable, {}};
    // The file goes in whole under its name (written aside, then renamed), after the key that
    // seals it and before the first secret changes. One that is empty or says nothing (left
    // by an older build stopped while writing it), or whose key is gone (dropped once the old
    // values were back or no longer needed), holds nothing to put back.
    if (file.size() > MAX_KEPT_SIZE)
        return {KeptState::Nothing, {}};
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (!object.value(u"sealed"_s).isString())
        return {KeptState::Nothing, {}};
    const Result<QByteArray> key = m_store->fetch(SecretReference(KEPT_KEY_NAME));
    if (!key)
    {
        const bool gone = key.error().code == static_cast<int>(SecretError::NotFound);
        if (!gone)
            answered(key.error());
        return {gone ? KeptState::Nothing : KeptState::Unavailable, {}};
    }
    const Result<QHash<QString, QByteArray>> held =
        BackupSecrets::Open(object.value(u"sealed"_s).toString().toLatin1(), QString::fromLatin1(key.value()));
    if (!held)
        return {KeptState::Nothing, {}};
    Previous previous;
    for (auto it = held.value().cbegin(); it != held.value().cend(); ++it)
        previous.insert(it.key(), it.value());
    for (const QJsonValue &name : object.value(u"absent"_s).toArray())
    {
        if (IsValidSecretName(name.toString()))
            previous.insert(name.toString(), std::nullopt);
    }
    return {KeptState::Read, previous};
}

bool RestoreSecrets::putBackAll(const Previous &previous)
{
    bool ok = true;
    for (auto it = previous.cbegin(); it != previous.cend() && !m_stopped; ++it)
    {
        Result<void> back;
        if (!it.value())
            back = m_store->remove(SecretReference(it.key()));
        else if (const Result<QString> stored = m_store->store(it.key(), *it.value()); !stored)
            back = stored.error();
        if (!back)
        {
            answered(back.error());
            qCWarning(lcShell) << "could not put back the secret" << it.key();
        }
        ok = back.ok() && ok;
    }
    m_putBack = m_putBack || !previous.isEmpty();
    return ok && !m_stopped;
}

bool RestoreSecrets::undo()
{
    // Once a wait for the store ended unanswered (the user stopped it, the keyring left, the
    // program is ending), the store is not asked again: the journal stays, and the next start
    // puts back what is kept on the disk.
    if (m_stopped)
        return false;
    // Kept in this run, or by a run a kill stopped; nothing kept means no secret was written.
    std::optional<Previous> previous = m_previous;
    if (!previous && QFileInfo::exists(m_keptPath))
    {
        const Kept kept = readKept();
        // A store that does not answer now may later: the journal stays for the next start.
        if (kept.state == KeptState::Unavailable)
            return false;
        if (kept.state == KeptState::Read)
            previous = kept.previous;
    }
    if (previous && !putBackAll(*previous))
        return false;
    return dropKept();
}

void RestoreSecrets::settle()
{
    (void)dropKept();
}

bool RestoreSecrets::dropKept()
{
    // The key goes first: a stop in between leaves the file, which the next start drops with
    // whatever key is left; never a key that no file names. Without the file no key was stored.
    // After a wait that ended unanswered the store is not asked: the next start drops them.
    if (m_stopped && QFileInfo::exists(m_keptPath))
        return false;
    if (m_store && QFileInfo::exists(m_keptPath))
    {
        const Result<void> removed = m_store->remove(SecretReference(KEPT_KEY_NAME));
        if (!removed && !answered(removed.error()))
            return false;
    }
    QFile::remove(m_keptPath);
    QFile::remove(WritingPathOf(m_keptPath));
    DurableFiles::SyncFolder(QFileInfo(m_keptPath).absolutePath());
    m_previous.reset();
    return true;
}

bool RestoreSecrets::LeftOver(const QString &keptPath)
{
    return QFileInfo::exists(keptPath) || QFileInfo::exists(WritingPathOf(keptPath));
}

QString RestoreSecrets::WritingPathOf(const QString &keptPath)
{
    return DurableFiles::WritingPathOf(keptPath);
}
} // namespace Durvan
