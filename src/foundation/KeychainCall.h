#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

namespace QKeychain
{
class Job;
}
class ISecretPromptWait;

namespace Durvan
{
// How one call to the desktop's keyring ended.
struct KeychainAnswer
{
    enum class Kind
    {
        // The keyring answered; error says how (QKeychain::Error, NoError on success).
        Answered,
        // It did not answer, nor did it show any sign of life: there is no keyring to wait for.
        Silent,
        // It was asking the user, and the user stopped waiting (or, with nobody to show the wait
        // to, the wait ran out).
        Stopped,
        // The program is ending, so no answer could arrive any more.
        Ending,
        // It was asking the user and left the bus meanwhile (it ended or crashed): no answer comes.
        Gone,
    };
    Kind kind = Kind::Silent;
    int error = 0;
    QString errorString;
    // What a read gave back.
    QByteArray data;

    bool answeredWithoutError() const { return kind == Kind::Answered && error == 0; }
};

// Told of a job that answers after its call gave up on it: the keyring may have done the work then.
using KeychainLateAnswer = std::function<void(QKeychain::Job *job)>;

// Runs a keychain job to its end on the calling thread, whose events carry the keyring's answer.
// The job must be made with new: it deletes itself once it has answered, also when that answer
// comes after this call has given up on it (a user who answers the keyring's window late), so the
// answer never lands in a job that is gone; late is told of such an answer first. While the
// keyring asks the user, `wait` is shown. Once the program is ending (its event loops have been
// told to quit), no job is started and every call answers Stopped at once: nothing it started
// could be heard of any more.
KeychainAnswer RunKeychainJob(QKeychain::Job *job, ISecretPromptWait *wait, KeychainLateAnswer late = {});

// Starts a job made with new and leaves it to answer whenever the keyring does; it deletes itself.
void StartKeychainJob(QKeychain::Job *job);
} // namespace Durvan
