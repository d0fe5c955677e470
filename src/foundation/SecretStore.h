#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/Result.h"

// Where secrets live: the seller's private key, the web account's token, the SMS gateway's
// password. Settings files, databases and packs keep only a reference ("secret:<name>"); the
// secret itself goes to the store and is fetched when it is needed.
class ISecretStore
{
public:
    virtual ~ISecretStore() = default;
    // Keeps the secret under the name (letters, digits, "-", "_" and "." only) and gives back
    // the reference to keep in its place. A failed write leaves the old secret as it was.
    virtual Durvan::Result<QString> store(const QString &name, const QByteArray &secret) = 0;
    virtual Durvan::Result<QByteArray> fetch(const QString &reference) = 0;
    // Removing a secret that is not there is no failure.
    virtual Durvan::Result<void> remove(const QString &reference) = 0;
    // Which store is used, for the log and the backup wizard.
    virtual QString backendName() const = 0;
};

namespace Durvan
{
enum class SecretError
{
    BadName = 1,
    NotFound,
    StoreFailed,
};

// "secret:<name>", the only text a settings file holds for a secret.
QString SecretReference(const QString &name);
bool IsSecretReference(const QString &text);
// The name inside a reference; empty when the text is no reference.
QString SecretNameOfReference(const QString &reference);
bool IsValidSecretName(const QString &name);
} // namespace Durvan

// The desktop's Secret Service through QtKeychain (never its plain-text fallback), or, where no
// Secret Service answers, one file per secret, readable by the owner alone, in a folder only the
// owner may enter. The choice is made once, when the store is made, and logged.
class SecretStore final : public ISecretStore
{
public:
    enum class Backend
    {
        Automatic,
        SecretService,
        OwnerOnlyFiles,
    };

    // fileFolder: where the owner-only files go. Automatic honours DURVAN_SECRET_STORE
    // ("file" or "secret-service") before probing the desktop.
    explicit SecretStore(QString fileFolder, Backend backend = Backend::Automatic);

    Durvan::Result<QString> store(const QString &name, const QByteArray &secret) override;
    Durvan::Result<QByteArray> fetch(const QString &reference) override;
    Durvan::Result<void> remove(const QString &reference) override;
    QString backendName() const override;

    Backend backend() const { return m_backend; }
    // The folder the program keeps its owner-only secret files in, beside its settings.
    static QString DefaultFileFolder();

private:
    static Backend probe();
    Durvan::Result<void> storeInFile(const QString &name, const QByteArray &secret) const;
    Durvan::Result<QByteArray> fetchFromFile(const QString &name) const;
    Durvan::Result<void> removeFile(const QString &name) const;
    QString filePath(const QString &name) const;

    QString m_fileFolder;
    Backend m_backend = Backend::OwnerOnlyFiles;
};
