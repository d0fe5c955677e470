/*
 * Shows a fetched page as rich text and loads its pictures lazily. When the document asks
 * loadResource for a picture, it answers from the cache or starts one guarded fetch and shows
 * nothing for now. When the bytes arrive, imageArrived decodes and caches them and sets the whole
 * page again, so the document asks once more and finds the picture. showPage keeps the cache while
 * the image origin stays the same. Link clicks never navigate in place; they reach
 * onAnchorClicked.
 */
#include "shell/ads/widgets/GuardedBrowser.h"

#include <QBuffer>
#include <QImageReader>
#include <QScrollBar>
#include <QTextDocument>

#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"
#include "shell/ServiceAddresses.h"
#include "shell/ads/QVInternetDownload.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int IMAGE_TIMEOUT_MS = 20000;
// Megabytes a decoded picture may take; a small file must not unpack into a huge one.
constexpr int IMAGE_ALLOCATION_LIMIT_MB = 32;
} // namespace

GuardedBrowser::GuardedBrowser(GuardedFetcher *fetcher, QWidget *parent) : QTextBrowser(parent), m_fetcher(fetcher)
{
    // Together with the next line, this means every click arrives at onAnchorClicked instead of
    // being followed inside the widget.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &GuardedBrowser::onAnchorClicked);
}

void GuardedBrowser::showPage(const QString &html, const QUrl &address, const QUrl &imageOrigin)
{
    // Pictures already fetched are kept while the origin stays the same, so showing a page again
    // from that origin does not fetch them again.
    if (!Durvan::IsSameOrigin(imageOrigin, m_imageOrigin))
    {
        m_images.clear();
        m_requested.clear();
    }
    m_html = html;
    m_address = address;
    m_imageOrigin = imageOrigin;
    // setHtml makes the document call loadResource for every picture the page names.
    setHtml(m_html);
}

QVariant GuardedBrowser::loadResource(int type, const QUrl &name)
{
    // An empty image origin, as LoadText and a local file give, means no picture loads at all.
    if (type != QTextDocument::ImageResource || m_imageOrigin.isEmpty())
        return QVariant();
    // For example, a page at /news/x.html naming img/p.png asks for /news/img/p.png on the same
    // host.
    const QUrl url = m_address.resolved(name);
    if (!Durvan::IsSameOrigin(url, m_imageOrigin) || !Durvan::IsAllowedServiceUrl(url))
        return QVariant();
    const auto found = m_images.constFind(url);
    if (found != m_images.constEnd())
        return found.value();
    // The picture appears on the later setHtml in imageArrived.
    requestImage(url);
    return QVariant();
}

void GuardedBrowser::requestImage(const QUrl &url)
{
    // m_requested also keeps failed addresses, so a failing picture is never asked for twice.
    // Because it clears only when the origin changes, the limit of 32 covers every page from one
    // origin.
    if (!m_fetcher || m_requested.contains(url) || m_requested.size() >= MaxImagesPerPage)
        return;
    m_requested.insert(url);
    QPointer<GuardedBrowser> self(this);
    m_fetcher->get(url, MaxImageBytes, IMAGE_TIMEOUT_MS, GuardedFetcher::Origin::Locked,
                   [self, url](const FetchResult &result) {
                       // The QPointer check matters because the browser may be gone when the
                       // answer comes. A failure leaves nothing cached, and the address stays
                       // recorded.
                       if (self && result.ok)
                           self->imageArrived(url, result.body);
                   });
}

void GuardedBrowser::imageArrived(const QUrl &url, const QByteArray &body)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A picture whose decoded size would pass the limit reads as null and is dropped below.
    reader.setAllocationLimit(IMAGE_ALLOCATION_LIMIT_MB);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    m_images.insert(url, image);
    // The page is laid out again with the picture; the reader keeps their place.
    const int scrolled = verticalScrollBar()->value();
    // Each picture that arrives causes a full relayout. Pictures already cached are now answered
    // straight from m_images.
    setHtml(m_html);
    verticalScrollBar()->setValue(scrolled);
}

void GuardedBrowser::onAnchorClicked(const QUrl &link)
{
    const QUrl target = m_address.resolved(link);
    // A target that is not a web link is ignored.
    if (Durvan::IsWebLink(target))
        Durvan::ShowWebPage(target);
}
