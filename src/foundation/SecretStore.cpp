#include "foundation/SecretStore.h"

#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <qt6keychain/keychain.h>

#include "foundation/FileFunctions.h"
#include "foundation/KeychainCall.h"
#include "foundation/Logging.h"
#include "foundation/SaveWhole.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::Error;
using Durvan::KeychainAnswer;
using Durvan::makeError;
using Durvan::Result;
using Durvan::RunKeychainJob;
using Durvan::SecretError;

namespace
{
const QString REFERENCE_PREFIX = u"secret:"_s;
const QString KEYCHAIN_SERVICE = u"Durvan"_s;
const QString PROBE_KEY = u"durvan-store-probe"_s;

int code(SecretError error)
{
    return static_cast<int>(error);
}

Error waitStopped()
{
    return makeError(code(SecretError::WaitStopped),
                     u"انتظار برای پاسخ انبار رمزهای میزکار متوقف شد؛ کار با رمز انجام نشد"_s);
}

Error keyringGone()
{
    return makeError(code(SecretError::WaitStopped),
                     u"انبار رمزهای میزکار هنگام پرسش از شما بسته شد؛ کار با رمز انجام نشد"_s);
}

Error programEndingError()
{
    return makeError(code(SecretError::ProgramEnding), u"برنامه در حال بسته شدن است؛ کار با رمز انجام نشد"_s);
}

// The error of a call whose wait ended without an answer; none for an answer or a silent keyring.
// Once the program is ending, a wait that ended (its window closed on the way out) is that end.
std::optional<Error> waitEnded(const KeychainAnswer &answer, bool ending)
{
    switch (answer.kind)
    {
    case KeychainAnswer::Kind::Stopped:
        return ending ? programEndingError() : waitStopped();
    case KeychainAnswer::Kind::Gone:
        return ending ? programEndingError() : keyringGone();
    case KeychainAnswer::Kind::Ending:
        return programEndingError();
    case KeychainAnswer::Kind::Answered:
    case KeychainAnswer::Kind::Silent:
        break;
    }
    return std::nullopt;
}

// The probe is removed again whenever the keyring wrote it, also when that comes after the store
// gave up on it: it would stay in the user's keyring for ever.
void removeProbeLater(QKeychain::Job *)
{
    auto *remove = new QKeychain::DeletePasswordJob(KEYCHAIN_SERVICE);
    remove->setKey(PROBE_KEY);
    Durvan::StartKeychainJob(remove);
}

bool sessionBusReachable()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + u"/bus"_s);
}
} // namespace

namespace Durvan
{
QString SecretReference(const QString &name)
{
    return REFERENCE_PREFIX + name;
}

bool IsSecretReference(const QString &text)
{
    return text.startsWith(REFERENCE_PREFIX) && IsValidSecretName(text.mid(REFERENCE_PREFIX.size()));
}

QString SecretNameOfReference(const QString &reference)
{
    return IsSecretReference(reference) ? reference.mid(REFERENCE_PREFIX.size()) : QString();
}

bool WaitEndedUnanswered(const Error &error)
{
    return error.code == code(SecretError::WaitStopped) || error.code == code(SecretError::ProgramEnding);
}

bool IsValidSecretName(const QString &name)
{
    if (name.isEmpty() || name.size() > 100 || name.startsWith(u'.'))
        return false;
    for (const QChar c : name)
    {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                             || c == u'-' || c == u'_' || c == u'.';
        if (!allowed)
            return false;
    }
    return true;
}
} // namespace Durvan

SecretStore::SecretStore(QString fileFolder, Backend backend)
    : m_fileFolder(Durvan::SetPathDelimiter(std::move(fileFolder), true)), m_requested(backend)
{
}

QString SecretStore::DefaultFileFolder()
{
    // Not inside the settings folder: a copy of the settings never takes the secrets with it.
    return Durvan::GetLocalAppDataPath() + u"Quarvelton/DurvanSecrets/"_s;
}

void SecretStore::setFallbackNotice(std::function<void(const QString &)> notice)
{
    m_notice = std::move(notice);
}

QString SecretStore::FallbackNoticeText(const QString &folder)
{
    return u"انبار رمزهای میزکار در دسترس نیست یا رمز را نگه نمیدارد؛ کلیدها و رمزهای ذخیره شده در پوشه زیر "
           u"نگه داشته میشوند که فقط کاربر فعلی به آن دسترسی دارد:\n"_s
           + QDir::toNativeSeparators(folder);
}

void SecretStore::setPromptWait(ISecretPromptWait *wait)
{
    m_wait = wait;
}

void SecretStore::setProgramEnding()
{
    m_programEnding = true;
}

SecretStore::Backend SecretStore::backend() const
{
    const Result<Backend> chosen = chosenBackend();
    return chosen ? chosen.value() : Backend::Automatic;
}

Result<SecretStore::Backend> SecretStore::chosenBackend() const
{
    // The keyring is not asked while the program ends: nobody would see its window.
    if (!m_backend && m_programEnding)
        return programEndingError();
    if (!m_backend)
    {
        const Result<Backend> chosen = chooseBackend();
        // The user stopped waiting for the keyring: nothing is decided, the next use asks again.
        if (!chosen)
            return chosen.error();
        m_backend = chosen.value();
        qCInfo(lcFoundation) << "secrets are kept in" << backendName();
        if (*m_backend == Backend::OwnerOnlyFiles && m_requested == Backend::Automatic
            && qEnvironmentVariableIsEmpty("DURVAN_SECRET_STORE"))
            tellFallbackOnce();
    }
    return *m_backend;
}

Result<SecretStore::Backend> SecretStore::backendForCall() const
{
    const Result<Backend> chosen = chosenBackend();
    // Nor is it asked to keep, give or drop a secret then.
    if (chosen && chosen.value() == Backend::SecretService && m_programEnding)
        return programEndingError();
    return chosen;
}

Result<SecretStore::Backend> SecretStore::chooseBackend() const
{
    if (m_requested != Backend::Automatic)
        return m_requested;
    const QString forced = qEnvironmentVariable("DURVAN_SECRET_STORE");
    if (forced == u"file"_s)
        return Backend::OwnerOnlyFiles;
    if (forced == u"secret-service"_s)
        return Backend::SecretService;
    if (!sessionBusReachable())
        return Backend::OwnerOnlyFiles;
    const Result<bool> keeps = secretServiceKeeps();
    if (!keeps)
        return keeps.error();
    return keeps.value() ? Backend::SecretService : Backend::OwnerOnlyFiles;
}

// A keyring that answers a read may still refuse every write (locked, read-only, a broken
// collection): only a secret written, read back whole and deleted again proves it keeps them. A
// keyring that first asks the user (to unlock it, or to make its first keyring) is waited for.
Result<bool> SecretStore::secretServiceKeeps() const
{
    QByteArray probe(32, Qt::Uninitialized);
    for (char &c : probe)
        c = static_cast<char>(QRandomGenerator::system()->generate());
    auto *write = new QKeychain::WritePasswordJob(KEYCHAIN_SERVICE);
    write->setKey(PROBE_KEY);
    write->setBinaryData(probe);
    const KeychainAnswer written = RunKeychainJob(write, m_wait, [](QKeychain::Job *job) {
        if (job->error() == QKeychain::NoError)
            removeProbeLater(job);
    });
    if (const std::optional<Error> ended = waitEnded(written, m_programEnding))
        return *ended;
    if (!written.answeredWithoutError())
    {
        qCInfo(lcFoundation) << "the Secret Service does not keep a secret:" << written.errorString;
        return false;
    }
    // Once the probe is written, a wait the user stops is the last: the probe goes when the
    // keyring answers, and the user is not asked again.
    auto *read = new QKeychain::ReadPasswordJob(KEYCHAIN_SERVICE);
    read->setKey(PROBE_KEY);
    const KeychainAnswer readBack = RunKeychainJob(read, m_wait, removeProbeLater);
    if (const std::optional<Error> ended = waitEnded(readBack, m_programEnding))
        return *ended;
    auto *remove = new QKeychain::DeletePasswordJob(KEYCHAIN_SERVICE);
    remove->setKey(PROBE_KEY);
    const KeychainAnswer removed = RunKeychainJob(remove, m_wait);
    if (const std::optional<Error> ended = waitEnded(removed, m_programEnding))
        return *ended;
    const bool kept = readBack.answeredWithoutError() && readBack.data == probe && removed.answeredWithoutError();
    if (!kept)
        qCInfo(lcFoundation) << "the Secret Service did not give a secret back or delete it";
    return kept;
}

void SecretStore::tellFallbackOnce() const
{
    if (!m_notice)
        return;
    // Once per profile: a mark beside the secret files says the user was told.
    const QString mark = m_fileFolder + u".told-where"_s;
    if (QFileInfo::exists(mark))
        return;
    QDir().mkpath(m_fileFolder);
    QFile::setPermissions(m_fileFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile file(mark);
    if (file.open(QIODevice::WriteOnly))
        file.close();
    m_notice(FallbackNoticeText(m_fileFolder));
}

QString SecretStore::backendName() const
{
    switch (backend())
    {
    case Backend::SecretService:
        return u"the desktop's Secret Service"_s;
    case Backend::OwnerOnlyFiles:
        return u"owner-only files in "_s + QDir::toNativeSeparators(m_fileFolder);
    case Backend::Automatic:
        break;
    }
    return u"none yet (the wait for the desktop's keyring was stopped)"_s;
}

Result<QString> SecretStore::store(const QString &name, const QByteArray &secret)
{
    if (!Durvan::IsValidSecretName(name))
        return makeError(code(SecretError::BadName), u"نام نادرست برای نگهداری رمز"_s);
    const Result<Backend> chosen = backendForCall();
    if (!chosen)
        return chosen.error();
    if (chosen.value() == Backend::SecretService)
    {
        auto *job = new QKeychain::WritePasswordJob(KEYCHAIN_SERVICE);
        job->setKey(name);
        job->setBinaryData(secret);
        const KeychainAnswer answer = RunKeychainJob(job, m_wait);
        if (const std::optional<Error> ended = waitEnded(answer, m_programEnding))
            return *ended;
        if (!answer.answeredWithoutError())
        {
            qCWarning(lcFoundation) << "the Secret Service did not keep a secret:" << answer.errorString;
            return makeError(code(SecretError::StoreFailed), u"ذخیره در انبار رمزها انجام نشد"_s);
        }
        // A copy left in a file by a run without a Secret Service must not outlive the new value.
        (void)removeFile(name);
    }
    else
    {
        const Result<void> written = storeInFile(name, secret);
        if (!written.ok())
            return written.error();
    }
    return Durvan::SecretReference(name);
}

Result<QByteArray> SecretStore::fetch(const QString &reference)
{
    const QString name = Durvan::SecretNameOfReference(reference);
    if (name.isEmpty())
        return makeError(code(SecretError::BadName), u"نام نادرست برای نگهداری رمز"_s);
    const Result<Backend> chosen = backendForCall();
    if (!chosen)
        return chosen.error();
    if (chosen.value() == Backend::SecretService)
    {
        auto *job = new QKeychain::ReadPasswordJob(KEYCHAIN_SERVICE);
        job->setKey(name);
        const KeychainAnswer answer = RunKeychainJob(job, m_wait);
        if (answer.answeredWithoutError())
            return answer.data;
        // Not "not found": a restore takes that for a name the store never held.
        if (const std::optional<Error> ended = waitEnded(answer, m_programEnding))
            return *ended;
        if (answer.kind != KeychainAnswer::Kind::Answered || answer.error != QKeychain::EntryNotFound)
            qCWarning(lcFoundation) << "the Secret Service did not give a secret back:" << answer.errorString;
    }
    // Also with a Secret Service: a secret kept while none ran is still in its file.
    return fetchFromFile(name);
}

Result<void> SecretStore::remove(const QString &reference)
{
    const QString name = Durvan::SecretNameOfReference(reference);
    if (name.isEmpty())
        return makeError(code(SecretError::BadName), u"نام نادرست برای نگهداری رمز"_s);
    const Result<Backend> chosen = backendForCall();
    if (!chosen)
        return chosen.error();
    if (chosen.value() == Backend::SecretService)
    {
        auto *job = new QKeychain::DeletePasswordJob(KEYCHAIN_SERVICE);
        job->setKey(name);
        const KeychainAnswer answer = RunKeychainJob(job, m_wait);
        if (const std::optional<Error> ended = waitEnded(answer, m_programEnding))
            return *ended;
        if (answer.kind != KeychainAnswer::Kind::Answered
            || (answer.error != QKeychain::NoError && answer.error != QKeychain::EntryNotFound))
            return makeError(code(SecretError::StoreFailed), u"حذف از انبار رمزها انجام نشد"_s);
    }
    return removeFile(name);
}

QString SecretStore::filePath(const QString &name) const
{
    return m_fileFolder + name + u".secret"_s;
}

Result<void> SecretStore::storeInFile(const QString &name, const QByteArray &secret) const
{
    const Error failed = makeError(code(SecretError::StoreFailed), u"ذخیره در انبار رمزها انجام نشد"_s);
    QDir folder(m_fileFolder);
    if (!folder.exists() && !folder.mkpath(u"."_s))
        return failed;
    const auto ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QFile::setPermissions(m_fileFolder, ownerOnlyFolder))
        return failed;
    // Owner-only before the first byte.
    if (const Result<void> saved =
            Durvan::SaveFileWhole(filePath(name), secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        !saved)
        return Durvan::IsDiskFull(saved.error())
                   ? makeError(failed.code, failed.message + u'\n' + saved.error().message)
                   : failed;
    // The rename keeps the temporary file's mode; make sure of it all the same.
    if (!QFile::setPermissions(filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failed;
    return {};
}

Result<QByteArray> SecretStore::fetchFromFile(const QString &name) const
{
    QFile file(filePath(name));
    if (!file.exists())
        return makeError(code(SecretError::NotFound), u"رمز در انبار رمزها پیدا نشد"_s);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(code(SecretError::StoreFailed), u"خواندن از انبار رمزها انجام نشد"_s);
    return file.readAll();
}

Result<void> SecretStore::removeFile(const QString &name) const
{
    const QString path = filePath(name);
    if (QFile::exists(path) && !QFile::remove(path))
        return makeError(code(SecretError::StoreFailed), u"حذف از انبار رمزها انجام نشد"_s);
    return {};
}
