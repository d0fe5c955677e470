#include "foundation/SecretStore.h"

#include <memory>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include "foundation/FileFunctions.h"
#include "foundation/Logging.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::Error;
using Durvan::makeError;
using Durvan::Result;
using Durvan::SecretError;

namespace
{
const QString REFERENCE_PREFIX = u"secret:"_s;
const QString KEYCHAIN_SERVICE = u"Durvan"_s;
const QString PROBE_KEY = u"durvan-store-probe"_s;
// A keychain that has not answered by then is taken as absent; a prompt to unlock it may take
// the user a while, so stores and reads wait longer than the probe.
constexpr int PROBE_TIMEOUT_MS = 5000;
constexpr int JOB_TIMEOUT_MS = 60000;

int code(SecretError error)
{
    return static_cast<int>(error);
}

// Runs a keychain job to its end. The job answers through the event loop (D-Bus), so a local
// loop turns until it has, or until the time runs out.
bool runJob(QKeychain::Job &job, int timeoutMs)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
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

SecretStore::Backend SecretStore::backend() const
{
    if (!m_backend)
    {
        m_backend = chooseBackend();
        qCInfo(lcFoundation) << "secrets are kept in" << backendName();
        if (*m_backend == Backend::OwnerOnlyFiles && m_requested == Backend::Automatic
            && qEnvironmentVariableIsEmpty("DURVAN_SECRET_STORE"))
            tellFallbackOnce();
    }
    return *m_backend;
}

SecretStore::Backend SecretStore::chooseBackend() const
{
    if (m_requested != Backend::Automatic)
        return m_requested;
    const QString forced = qEnvironmentVariable("DURVAN_SECRET_STORE");
    if (forced == u"file"_s)
        return Backend::OwnerOnlyFiles;
    if (forced == u"secret-service"_s)
        return Backend::SecretService;
    return sessionBusReachable() && secretServiceKeeps() ? Backend::SecretService : Backend::OwnerOnlyFiles;
}

// A keyring that answers a read may still refuse every write (locked, read-only, a broken
// collection): only a secret written, read back whole and deleted again proves it keeps them.
bool SecretStore::secretServiceKeeps()
{
    QByteArray probe(32, Qt::Uninitialized);
    for (char &c : probe)
        c = static_cast<char>(QRandomGenerator::system()->generate());
    QKeychain::WritePasswordJob write(KEYCHAIN_SERVICE);
    write.setKey(PROBE_KEY);
    write.setBinaryData(probe);
    if (!runJob(write, PROBE_TIMEOUT_MS) || write.error() != QKeychain::NoError)
    {
        qCInfo(lcFoundation) << "the Secret Service does not keep a secret:" << write.errorString();
        return false;
    }
    QKeychain::ReadPasswordJob read(KEYCHAIN_SERVICE);
    read.setKey(PROBE_KEY);
    const bool readBack =
        runJob(read, PROBE_TIMEOUT_MS) && read.error() == QKeychain::NoError && read.binaryData() == probe;
    QKeychain::DeletePasswordJob remove(KEYCHAIN_SERVICE);
    remove.setKey(PROBE_KEY);
    const bool removed = runJob(remove, PROBE_TIMEOUT_MS) && remove.error() == QKeychain::NoError;
    if (!readBack || !removed)
        qCInfo(lcFoundation) << "the Secret Service did not give a secret back or delete it";
    return readBack && removed;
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
    return backend() == Backend::SecretService ? u"the desktop's Secret Service"_s
                                               : u"owner-only files in "_s + QDir::toNativeSeparators(m_fileFolder);
}

Result<QString> SecretStore::store(const QString &name, const QByteArray &secret)
{
    if (!Durvan::IsValidSecretName(name))
        return makeError(code(SecretError::BadName), u"نام نادرست برای نگهداری رمز"_s);
    if (backend() == Backend::SecretService)
    {
        QKeychain::WritePasswordJob job(KEYCHAIN_SERVICE);
        job.setKey(name);
        job.setBinaryData(secret);
        if (!runJob(job, JOB_TIMEOUT_MS) || job.error() != QKeychain::NoError)
        {
            qCWarning(lcFoundation) << "the Secret Service did not keep a secret:" << job.errorString();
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
    if (backend() == Backend::SecretService)
    {
        QKeychain::ReadPasswordJob job(KEYCHAIN_SERVICE);
        job.setKey(name);
        if (runJob(job, JOB_TIMEOUT_MS) && job.error() == QKeychain::NoError)
            return job.binaryData();
        if (job.error() != QKeychain::EntryNotFound)
            qCWarning(lcFoundation) << "the Secret Service did not give a secret back:" << job.errorString();
    }
    // Also with a Secret Service: a secret kept while none ran is still in its file.
    return fetchFromFile(name);
}

Result<void> SecretStore::remove(const QString &reference)
{
    const QString name = Durvan::SecretNameOfReference(reference);
    if (name.isEmpty())
        return makeError(code(SecretError::BadName), u"نام نادرست برای نگهداری رمز"_s);
    if (backend() == Backend::SecretService)
    {
        QKeychain::DeletePasswordJob job(KEYCHAIN_SERVICE);
        job.setKey(name);
        const bool done = runJob(job, JOB_TIMEOUT_MS);
        if (!done || (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound))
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
    QSaveFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return failed;
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    {
        file.cancelWriting();
        return failed;
    }
    if (file.write(secret) != secret.size() || !file.commit())
        return failed;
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
