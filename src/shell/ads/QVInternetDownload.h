#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The answer of one fetch: the body when it arrived whole and within its limit.
struct FetchResult
{
    bool ok = false;
    QByteArray body;
    QString error;
    QUrl url; // where the body came from, after redirects
};

// The one client through which the strip and the intro page reach the network. It fetches only
// allowed addresses (https, or http on this machine), verifies certificates (TLS 1.2 or newer),
// follows a redirect only to an allowed address (and, for a locked fetch, only within the first
// address's origin), and gives up on a body larger than its limit. Everything is asynchronous:
// the answer comes back through the callback on this object's thread.
class GuardedFetcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuardedFetcher)

public:
    using Done = std::function<void(const FetchResult &result)>;

    explicit GuardedFetcher(QObject *parent = nullptr);
    ~GuardedFetcher() override;

    enum class Origin
    {
        Any,
        Locked
    };
    void get(const QUrl &url, qint64 maxBytes, int timeoutMs, Origin origin, Done done);
    // A HEAD request: true when any server answered over an accepted connection in time.
    void head(const QUrl &url, int timeoutMs, std::function<void(bool answered)> done);
    // Requests still waiting for their answer.
    int pending() const { return m_pending; }

private:
    QNetworkReply *start(const QUrl &url, int timeoutMs, bool headOnly);
    void fail(const QString &error, Done done);

    QNetworkAccessManager *m_manager = nullptr;
    int m_pending = 0;
};

namespace Durvan
{
// Whether loading the advertisement page is worth a try: a HEAD request to the probe address,
// answered within five seconds. The caller is never made to wait; done runs later, on the
// fetcher's thread, also when the address is not allowed (with false).
void IsInternetConnected(GuardedFetcher &fetcher, const QUrl &probe, std::function<void(bool connected)> done);
} // namespace Durvan
