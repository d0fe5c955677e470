/*
 * Drives the advertisement strip in rounds: the timer starts a round, and RenewAds builds the
 * query and probes the host. probeAnswered then loads the page when the host answered and sets the
 * online or offline wait. pageAnswered decodes the page, raises the new-version notice once and
 * reports whether a page is shown. Each round takes a new number in m_request, and answers
 * belonging to an older round are dropped.
 */
#include "shell/ads/AdsFeed.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVTheme.h"
#include "shell/ServiceAddresses.h"
#include "shell/ads/AdsRemarks.h"
#include "shell/ads/IntroPage.h"
#include "shell/ads/QVInternetDownload.h"
#include "shell/startup/StartupSequence.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int LAST_INDEX = 100;
constexpr int PAGE_TIMEOUT_MS = 30000;
const QString UPDATE_ELEMENT_ID = u"NewDurvanUpdate"_s;
} // namespace

AdsFeed::AdsFeed(QObject *parent)
    : QObject(parent), m_addresses(new TServiceAddresses(this)), m_fetcher(new GuardedFetcher(this)),
      m_timer(new QTimer(this)), m_domain(Durvan::MakerDomain())
{
    setObjectName(u"AdsFeed"_s);
    m_timer->setObjectName(u"FTimer"_s);
    // RenewAds stops the timer and probeAnswered restarts it, so the timer does not fire again
    // while a probe is pending.
    connect(m_timer, &QTimer::timeout, this, &AdsFeed::RenewAds);
    // Starts the first wait, which is 10 seconds with the default Intervals.
    setIntervals(Intervals{});
}

AdsFeed::~AdsFeed() = default;

void AdsFeed::setDomain(const QString &domain)
{
    // A blank or whitespace-only domain leaves the current one in place.
    if (!domain.trimmed().isEmpty())
        m_domain = domain.trimmed();
}

QString AdsFeed::GetRemark() const
{
    return Durvan::GetRemark();
}

void AdsFeed::setIntervals(const Intervals &intervals)
{
    m_intervals = intervals;
    m_timer->start(m_intervals.first);
}

int AdsFeed::nextIndex()
{
    const int index = FAdsIndex;
    // Hands out the current value and then advances it: the first request carries 0, later ones
    // run 1 to 100 and wrap from 100 back to 1.
    FAdsIndex = FAdsIndex >= LAST_INDEX ? 1 : FAdsIndex + 1;
    return index;
}

QString AdsFeed::makeRkey() const
{
    // A random number and the milliseconds since the machine started, so no cache answers.
    QElapsedTimer clock;
    clock.start();
    return QString::number(QRandomGenerator::global()->bounded(9999)) + QString::number(clock.msecsSinceReference());
}

QString AdsFeed::BuildQuery(int index, bool dark, const QString &rkey, const QString &sheetId)
{
    QString query = u"build="_s + Durvan::IntroBuild() + u"&index="_s + QString::number(index) + u"&ui="_s
                    + (dark ? u"dark"_s : u"white"_s) + u"&rkey="_s + rkey;
    // Only the sheet id is percent-encoded. For example, index 3, dark, rkey "52017" and no sheet
    // give "build=…&index=3&ui=dark&rkey=52017".
    if (!sheetId.isEmpty())
        query += u"&pgid="_s + QString::fromLatin1(QUrl::toPercentEncoding(sheetId));
    return query;
}

QUrl AdsFeed::pageAddress(const QString &query) const
{
    QUrl url = m_addresses->adsPage(m_domain);
    // An empty address gets no query and stays empty; probeAnswered then loads nothing and waits
    // the offline interval.
    if (!url.isEmpty())
        url.setQuery(query, QUrl::StrictMode);
    return url;
}

bool AdsFeed::PageHasElementId(const QString &html, const QString &id)
{
    static const QRegularExpression comments(u"<!--.*?-->"_s, QRegularExpression::DotMatchesEverythingOption);
    // Comments are removed first, so a commented-out element does not count. The pattern needs
    // whitespace before id, the same quote (or none) on both sides through the backreference, then
    // whitespace, / or >. So <div id="X"> matches X, but <div id="XY"> does not.
    const QRegularExpression element(u"<[a-z][^>]*\\sid\\s*=\\s*([\"']?)"_s + QRegularExpression::escape(id)
                                         + u"\\1[\\s/>]"_s,
                                     QRegularExpression::CaseInsensitiveOption);
    return QString(html).remove(comments).contains(element);
}

void AdsFeed::RenewAds()
{
    m_timer->stop();
    const QString query = BuildQuery(nextIndex(), Durvan::CurrentTheme() == TQVTheme::mtDark, makeRkey(),
                                     m_sheetId ? m_sheetId() : QString());
    emit OnNewRemark();
    const QUrl page = pageAddress(query);
    // Raising m_request makes any answer still coming from an earlier round stale.
    const quint64 request = ++m_request;
    m_probing = true;
    FOnNavigating = false;
    Durvan::IsInternetConnected(*m_fetcher, m_addresses->adsProbe(m_domain),
                                [this, request, page](bool connected) { probeAnswered(request, page, connected); });
}

void AdsFeed::probeAnswered(quint64 request, const QUrl &page, bool connected)
{
    if (request != m_request)
        return;
    m_probing = false;
    if (connected && !page.isEmpty())
    {
        FOnNavigating = true;
        m_fetcher->get(page, MaxPageBytes, PAGE_TIMEOUT_MS, GuardedFetcher::Origin::Any,
                       [this, request](const FetchResult &result) {
                           if (!result.ok)
                               qCInfo(lcShell) << "advertisement page not loaded:" << result.error;
                           pageAnswered(request, result.body, result.ok, result.url);
                       });
        m_timer->setInterval(m_intervals.online);
    }
    else
    {
        m_timer->setInterval(m_intervals.offline);
        emit pageShownChanged(false);
    }
    FErrorOnNavigate = false;
    // The next round's wait counts from the probe's answer, not from the page load.
    m_timer->start();
}

void AdsFeed::pageAnswered(quint64 request, const QByteArray &body, bool ok, const QUrl &address)
{
    if (request != m_request)
        return;
    FOnNavigating = false;
    FErrorOnNavigate = !ok;
    if (ok)
    {
        const QString html = Durvan::DecodePage(body);
        // m_updateNotify stops the signal after its first time; setting it beforehand suppresses
        // it entirely.
        if (PageHasElementId(html, UPDATE_ELEMENT_ID) && !m_updateNotify)
        {
            m_updateNotify = true;
            emit newVersionFound();
        }
        emit pageLoaded(html, address);
    }
    // Online follows whether this page loaded, and the value is also stored program-wide.
    m_online = !FErrorOnNavigate;
    Durvan::setIsOnline(m_online);
    emit pageShownChanged(m_online);
}
