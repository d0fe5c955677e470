#include "foundation/KeychainCall.h"

#include <functional>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include "foundation/Logging.h"
#include "foundation/SecretStore.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A keyring that answers at all answers a call within this; one still silent then is either
// asking the user or not there, which a second, plain call tells apart.
constexpr int FIRST_ANSWER_MS = 1000;
// How long the keyring has to answer that plain call before it counts as absent.
constexpr int PROBE_TIMEOUT_MS = 5000;
// With nobody to show the wait to (the command-line tool), how long a keyring that asks the user
// is waited for.
constexpr int UNWATCHED_PROMPT_MS = 120000;

const QString SECRET_SERVICE_NAME = u"org.freedesktop.secrets"_s;

enum class Waited
{
    Done,
    TimedOut,
    // The program is ending: this thread's loops return at once, so nothing more arrives.
    LoopsEnded,
};

// Turns the loop until done holds or the time is up (no limit at 0); whatever may change done
// quits the loop. After QCoreApplication::exit (the close of a log-out ends the program so) every
// loop of the thread returns at once with -1; turning it on would spin without end, since the time
// limit's own timer can no longer fire.
Waited runUntil(QEventLoop &loop, const std::function<bool()> &done, int timeoutMs,
                QEventLoop::ProcessEventsFlags flags)
{
    QTimer limit;
    if (timeoutMs > 0)
    {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(timeoutMs);
    }
    while (!done())
    {
        if (timeoutMs > 0 && !limit.isActive())
            return Waited::TimedOut;
        if (loop.exec(flags) < 0)
            return Waited::LoopsEnded;
    }
    return Waited::Done;
}

// Whether the program is ending: a loop turned now returns at once instead of handling the event
// that would end it.
bool loopsEnded()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, &QEventLoop::quit);
    return probe.exec(QEventLoop::ExcludeUserInputEvents) < 0;
}

// Errors that mean nobody answered the call (as against a service that answered "no").
bool unanswered(const QDBusError &error)
{
    switch (error.type())
    {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::NoNetwork:
    case QDBusError::BadAddress:
    case QDBusError::InvalidService:
        return true;
    default:
        return false;
    }
}

// A plain call the keyring's own main loop answers (not one its bus library answers on its
// behalf): the Secret Service's list of collections, or a ping to KDE's wallet, whichever the
// desktop runs.
QDBusMessage livenessCall(const QDBusConnection &bus)
{
    QDBusConnectionInterface *daemon = bus.interface();
    if (daemon && !daemon->isServiceRegistered(SECRET_SERVICE_NAME).value())
    {
        for (const QString &wallet : {u"org.kde.kwalletd6"_s, u"org.kde.kwalletd5"_s})
        {
            if (daemon->isServiceRegistered(wallet).value())
                return QDBusMessage::createMethodCall(wallet, u"/"_s, u"org.freedesktop.DBus.Peer"_s, u"Ping"_s);
        }
    }
    QDBusMessage call = QDBusMessage::createMethodCall(SECRET_SERVICE_NAME, u"/org/freedesktop/secrets"_s,
                                                       u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    call.setArguments({u"org.freedesktop.Secret.Service"_s, u"Collections"_s});
    return call;
}
} // namespace

namespace Durvan
{
KeychainAnswer RunKeychainJob(QKeychain::Job *job, ISecretPromptWait *wait, KeychainLateAnswer late)
{
    KeychainAnswer answer;
    if (loopsEnded())
    {
        // Never started: a keyring must not go on to change what nobody will hear the end of.
        delete job;
        answer.kind = KeychainAnswer::Kind::Ending;
        return answer;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    bool finished = false;
    // Made after what its handlers write into, so it goes first: once this call returns, a late
    // answer reaches the job alone, which then deletes itself.
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        finished = true;
        answer.kind = KeychainAnswer::Kind::Answered;
        answer.error = done->error();
        answer.errorString = done->errorString();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            answer.data = read->binaryData();
        loop.quit();
    });
    // Every way out without the answer: the job stays, and so does what it may still do.
    const auto giveUp = [&](KeychainAnswer::Kind kind) {
        if (late)
            QObject::connect(job, &QKeychain::Job::finished, job, late);
        answer.kind = kind;
        return answer;
    };
    const auto programEnds = [&] {
        qCInfo(lcFoundation) << "the program is ending: no longer waiting for the desktop's keyring";
        return giveUp(KeychainAnswer::Kind::Ending);
    };
    job->start();
    Waited waited = runUntil(
        loop, [&] { return finished; }, FIRST_ANSWER_MS, QEventLoop::ExcludeUserInputEvents);
    if (finished)
        return answer;
    if (waited == Waited::LoopsEnded)
        return programEnds();

    // Still no answer: ask the keyring something it answers without the user.
    bool awake = false;
    bool heard = false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage liveness = bus.isConnected() ? livenessCall(bus) : QDBusMessage();
    if (bus.isConnected())
    {
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(liveness, PROBE_TIMEOUT_MS), &loop);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &loop, [&](QDBusPendingCallWatcher *call) {
            heard = true;
            awake = !call->isError() || !unanswered(call->error());
            call->deleteLater();
            loop.quit();
        });
        waited = runUntil(
            loop, [&] { return finished || heard; }, PROBE_TIMEOUT_MS, QEventLoop::ExcludeUserInputEvents);
    }
    if (finished)
        return answer;
    if (waited == Waited::LoopsEnded)
        return programEnds();
    if (!awake)
    {
        qCWarning(lcFoundation) << "the desktop's keyring does not answer";
        return giveUp(KeychainAnswer::Kind::Silent);
    }

    // Awake but not answering: it waits for the user in a window of its own, and so do we, as
    // long as it is there. A keyring that ends meanwhile never answers that window's question.
    bool gone = false;
    QDBusServiceWatcher presence(liveness.service(), bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&presence, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
        gone = true;
        loop.quit();
    });
    // It may have gone between its answer and the watch.
    if (QDBusConnectionInterface *daemon = bus.interface();
        daemon && !daemon->isServiceRegistered(liveness.service()).value())
        gone = true;
    qCInfo(lcFoundation) << "the desktop's keyring asks the user; waiting for the answer";
    bool stopped = false;
    if (wait && !gone)
    {
        wait->begin([&stopped, &loop] {
            stopped = true;
            loop.quit();
        });
        // The wait's own window takes the user's input; other windows are blocked by it.
        waited = runUntil(
            loop, [&] { return finished || stopped || gone; }, 0, QEventLoop::AllEvents);
        wait->end();
    }
    else if (!gone)
    {
        waited = runUntil(
            loop, [&] { return finished || gone; }, UNWATCHED_PROMPT_MS, QEventLoop::ExcludeUserInputEvents);
    }
    if (finished)
        return answer;
    if (waited == Waited::LoopsEnded)
        return programEnds();
    if (gone)
    {
        qCWarning(lcFoundation) << "the desktop's keyring left while it asked the user";
        return giveUp(KeychainAnswer::Kind::Gone);
    }
    qCWarning(lcFoundation) << "stopped waiting for the desktop's keyring";
    return giveUp(KeychainAnswer::Kind::Stopped);
}

void StartKeychainJob(QKeychain::Job *job)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
}
} // namespace Durvan
