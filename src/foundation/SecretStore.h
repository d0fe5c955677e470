#pragma once

#include <functional>
#include <optional>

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
    // The desktop's keyring was asking the user something and the wait for it ended without an
    // answer: the user stopped it, or the keyring left.
    WaitStopped,
    // The program is ending (the session ends): no answer of the keyring can be heard any more.
    ProgramEnding,
};

// Whether a call to the store ended without the keyring's answer (a stopped wait or the
// program's end): asking the store again in this run would wait, or be stopped, once more.
bool WaitEndedUnanswered(const Error &error);

// "secret:<name>", the only text a settings file holds for a secret.
QString SecretReference(const QString &name);
bool IsSecretReference(const QString &text);
// The name inside a reference; empty when the text is no reference.
QString SecretNameOfReference(const QString &reference);
bool IsValidSecretName(const QString &name);
} // namespace Durvan

// What the program shows while the desktop's keyring asks the user something in a window of its
// own (to unlock it, or to make the first keyring): that the program waits for that answer, and a
// way to stop waiting. The store decides when; a view only shows and forwards.
class ISecretPromptWait
{
public:
    virtual ~ISecretPromptWait() = default;
    // The keyring is awake and waits for the user; shows the wait and returns at once. Calling
    // stop (until end) ends the wait: the store's call then fails with SecretError::WaitStopped.
    virtual void begin(std::function<void()> stop) = 0;
    // The wait is over, answered or stopped.
    virtual void end() = 0;
};

// The desktop's Secret Service through QtKeychain (never its plain-text fallback), or, where none
// can keep a secret, one file per secret, readable by the owner alone, in a folder only the owner
// may enter. The choice is made at first use, by a write that must read back and delete (a
// keyring that answers reads may still refuse every write), and logged; the user is told once
// when the secrets go to files. Used on one thread: the keyring answers through its events.
// A keyring that asks the user first (locked, or without a keyring yet) is waited for as long as
// the user takes, while it stays on the bus and the program runs; only one that does not answer
// at all counts as absent.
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
    // ("file" or "secret-service") before trying the desktop.
    explicit SecretStore(QString fileFolder, Backend backend = Backend::Automatic);

    // Told, once per profile, where the secrets are kept when the Secret Service cannot keep
    // them; the program shows it to the user.
    void setFallbackNotice(std::function<void(const QString &text)> notice);
    // Shown while the keyring asks the user something; it must outlive the store. Without one,
    // the store waits for such an answer a while and then gives up as if the user had stopped.
    void setPromptWait(ISecretPromptWait *wait);
    // The text of that notice for a folder.
    static QString FallbackNoticeText(const QString &folder);
    // The program is ending (the session ends, and its windows are closed unanswered): a wait for
    // the keyring that ends from now on is that end, never the user's stop, and the keyring is
    // asked nothing more. A restore waiting then is undone at the next start, not finished
    // without its keys while nobody reads what it says.
    void setProgramEnding();

    Durvan::Result<QString> store(const QString &name, const QByteArray &secret) override;
    Durvan::Result<QByteArray> fetch(const QString &reference) override;
    Durvan::Result<void> remove(const QString &reference) override;
    QString backendName() const override;

    // Automatic while the choice is still open: the user stopped the first wait for the keyring.
    Backend backend() const;
    // The folder the program keeps its owner-only secret files in, beside its settings.
    static QString DefaultFileFolder();

private:
    Durvan::Result<Backend> chosenBackend() const;
    // The chosen store for one store, fetch or remove: not the keyring while the program ends.
    Durvan::Result<Backend> backendForCall() const;
    Durvan::Result<Backend> chooseBackend() const;
    Durvan::Result<bool> secretServiceKeeps() const;
    void tellFallbackOnce() const;
    Durvan::Result<void> storeInFile(const QString &name, const QByteArray &secret) const;
    Durvan::Result<QByteArray> fetchFromFile(const QString &name) const;
    Durvan::Result<void> removeFile(const QString &name) const;
    QString filePath(const QString &name) const;

    QString m_fileFolder;
    Backend m_requested = Backend::Automatic;
    mutable std::optional<Backend> m_backend;
    std::function<void(const QString &)> m_notice;
    ISecretPromptWait *m_wait = nullptr;
    bool m_programEnding = false;
};
