/*
 * Builds the advertisement strip around an AdsFeed it owns and a GuardedBrowser that uses the
 * feed's fetcher. The feed's signals drive it: pageShownChanged switches the browser's visibility
 * and the strip's height between 0 and StripHeight, pageLoaded shows a page whose pictures may
 * come only from its own origin, and newVersionFound raises the notice. The properties forward to
 * the feed. The notice waits while a cover window is open, retrying once that window has finished
 * or been destroyed.
 */
#include "shell/ads/widgets/UnitAds.h"

#include <QDialog>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVAlert.h"
#include "shell/ads/AdsFeed.h"
#include "shell/ads/widgets/GuardedBrowser.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int NOTICE_DELAY_MS = 10000;
} // namespace

TQVAds::TQVAds(std::function<TQVAlert *()> alert, QWidget *parent)
    : QWidget(parent), m_feed(new AdsFeed(this)), m_alert(std::move(alert))
{
    setObjectName(u"QVAds"_s);
    setFocusPolicy(Qt::NoFocus);

    // m_feed is built in the initializer list, so its fetcher exists by this point.
    FBrowser = new GuardedBrowser(&m_feed->fetcher(), this);
    FBrowser->setObjectName(u"FBrowser"_s);
    FBrowser->setFrameShape(QFrame::NoFrame);
    // With no scroll bars, a page taller than the strip is clipped, not scrolled.
    FBrowser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FBrowser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FBrowser->setFocusPolicy(Qt::NoFocus);
    FBrowser->setVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBrowser);

    // The welcome page is loaded while the strip is zero pixels high. It is what the browser holds
    // until the feed shows its first page.
    LoadText(WelcomePage());
    // Nothing to see until the first request reaches the maker's server.
    setFixedHeight(0);

    connect(m_feed, &AdsFeed::OnNewRemark, this, &TQVAds::OnNewRemark);
    // The strip takes its height with the page it shows and gives it up with it: a page that
    // has not come (yet, or any more) leaves no empty band at the window's foot.
    connect(m_feed, &AdsFeed::pageShownChanged, this, [this](bool shown) {
        FBrowser->setVisible(shown);
        setFixedHeight(shown ? StripHeight : 0);
    });
    connect(m_feed, &AdsFeed::pageLoaded, this, [this](const QString &html, const QUrl &address) {
        QUrl origin = address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        FBrowser->showPage(html, address, origin);
    });
    connect(m_feed, &AdsFeed::newVersionFound, this, &TQVAds::showNewVersionNotice);
}

TQVAds::~TQVAds() = default;

QString TQVAds::WelcomePage()
{
    return u"<html dir=\"rtl\"><body style=\""_s + Durvan::ToolWindowTexts::WelcomeBodyStyle()
           + u"\"><h3 align=\"center\">"_s + Durvan::ToolWindowTexts::WelcomeHeading().toHtmlEscaped()
           + u"</h3></body></html>"_s;
}

QString TQVAds::Domain() const
{
    return m_feed->Domain();
}

void TQVAds::setDomain(const QString &domain)
{
    m_feed->setDomain(domain);
}

bool TQVAds::Online() const
{
    return m_feed->Online();
}

QString TQVAds::Remark() const
{
    return m_feed->GetRemark();
}

bool TQVAds::UpdateNotify() const
{
    return m_feed->UpdateNotify();
}

void TQVAds::setUpdateNotify(bool shown)
{
    m_feed->setUpdateNotify(shown);
}

void TQVAds::LoadText(const QString &html)
{
    // With empty addresses, relative links go nowhere and no picture loads.
    FBrowser->showPage(html, QUrl(), QUrl());
}

void TQVAds::RenewAds()
{
    m_feed->RenewAds();
}

void TQVAds::showNewVersionNotice()
{
    // Slid in under a window that stands above ours, the notice would come and go unseen.
    if (QWidget *cover = m_noticeCover ? m_noticeCover() : nullptr; cover && cover->isVisible())
    {
        // A queued single-shot connection retries once, on a later pass of the event loop, after
        // the cover has gone. The retry checks the cover again, so another open cover makes the
        // notice wait again.
        const auto again = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection);
        // A dialog signals finished when it closes even if it lives on. Any other cover is waited
        // out until it is destroyed.
        if (auto *dialog = qobject_cast<QDialog *>(cover))
            connect(dialog, &QDialog::finished, this, &TQVAds::showNewVersionNotice, again);
        else
            connect(cover, &QObject::destroyed, this, &TQVAds::showNewVersionNotice, again);
        return;
    }
    // Without an alert the notice is dropped and not retried.
    TQVAlert *alert = m_alert ? m_alert() : nullptr;
    if (!alert)
        return;
    using namespace Durvan::ToolWindowTexts;
    // The link in the alert opens the product page.
    alert->Alert(
        UpdateText() + u'\n' + UpdateQuestion(), UpdateTitle(), TQVAlertType::atSuccess, UpdateLink(),
        [] { Durvan::ShowProductPage(); }, NOTICE_DELAY_MS);
}
