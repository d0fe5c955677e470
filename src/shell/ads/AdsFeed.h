#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QUrl>

class GuardedFetcher;
class QTimer;
class TServiceAddresses;

// The advertisement strip's logic without its window: when to ask for the maker's page, what
// the request carries, whether the program is online, and the new-version notice. The page
// comes through the guarded client, so nothing but the page's text reaches the window.
class AdsFeed final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdsFeed)
    Q_PROPERTY(QString Domain READ Domain WRITE setDomain)
    Q_PROPERTY(bool Online READ Online)
    Q_PROPERTY(QString Remark READ GetRemark)
    Q_PROPERTY(bool UpdateNotify READ UpdateNotify WRITE setUpdateNotify)

public:
    // The waits between requests, in milliseconds.
    struct Intervals
    {
        int first = 10000;
        int online = 40000;
        int offline = 300000;
    };
    // The page's text is at most this long.
    static constexpr qint64 MaxPageBytes = 256 * 1024;

    explicit AdsFeed(QObject *parent = nullptr);
    ~AdsFeed() override;

    QString Domain() const { return m_domain; }
    void setDomain(const QString &domain);
    bool Online() const { return m_online; }
    QString GetRemark() const;
    bool UpdateNotify() const { return m_updateNotify; }
    void setUpdateNotify(bool shown) { m_updateNotify = shown; }

    // Where the page, the probe and images come from; the settings file's values once loaded.
    TServiceAddresses &addresses() const { return *m_addresses; }
    GuardedFetcher &fetcher() const { return *m_fetcher; }
    // Restarts the waiting for the first request with these waits.
    void setIntervals(const Intervals &intervals);
    const Intervals &intervals() const { return m_intervals; }
    // The loaded sheet's id, asked at every request; empty while no sheet is loaded.
    void setSheetIdSource(std::function<QString()> source) { m_sheetId = std::move(source); }
    QTimer *timer() const { return m_timer; }
    // A page request (probe or load) is under way.
    bool requestUnderWay() const { return m_probing || FOnNavigating; }
    // The page's address: the query of one request.
    QUrl pageAddress(const QString &query) const;

    static QString BuildQuery(int index, bool dark, const QString &rkey, const QString &sheetId);
    // Whether an element of the page carries that id (letter case ignored).
    static bool PageHasElementId(const QString &html, const QString &id);

public slots:
    // Asks for the page now; the timer does this too.
    void RenewAds();

signals:
    // Raised before each request so the owner can take a fresh remark.
    void OnNewRemark();
    // Whether there is a page to show: true with each page loaded (after pageLoaded), false when
    // a load fails or the host is out of reach. The strip shows a page or nothing, never an
    // empty band waiting for the next request.
    void pageShownChanged(bool shown);
    void pageLoaded(const QString &html, const QUrl &address);
    // The page announced a new version; once a run.
    void newVersionFound();

private:
    int nextIndex();
    QString makeRkey() const;
    void probeAnswered(quint64 request, const QUrl &page, bool connected);
    void pageAnswered(quint64 request, const QByteArray &body, bool ok, const QUrl &address);

    TServiceAddresses *m_addresses = nullptr;
    GuardedFetcher *m_fetcher = nullptr;
    QTimer *m_timer = nullptr;
    Intervals m_intervals;
    std::function<QString()> m_sheetId;
    QString m_domain;
    int FAdsIndex = 0;
    quint64 m_request = 0; // a newer request makes the answers of older ones moot
    bool m_online = false;
    bool m_updateNotify = false;
    bool m_probing = false;
    bool FOnNavigating = false;
    bool FErrorOnNavigate = false;
};
