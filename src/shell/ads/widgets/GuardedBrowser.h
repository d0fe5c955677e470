#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

class GuardedFetcher;

// Shows a page the program fetched itself, as rich text: no script runs, nothing loads on its
// own but pictures from the one origin it is given (through the guarded client, within a size
// and allocation limit), and a link goes to the user's browser only when it is an http or https
// address. The page has no context menu.
class GuardedBrowser final : public QTextBrowser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuardedBrowser)

public:
    static constexpr qint64 MaxImageBytes = 1024 * 1024;
    static constexpr int MaxImagesPerPage = 32;

    explicit GuardedBrowser(GuardedFetcher *fetcher, QWidget *parent = nullptr);

    // The page's text and the address it came from (relative links and pictures resolve against
    // it); pictures load only from imageOrigin's scheme, host and port, none when it is empty.
    void showPage(const QString &html, const QUrl &address, const QUrl &imageOrigin);
    const QUrl &address() const { return m_address; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void onAnchorClicked(const QUrl &link);
    void requestImage(const QUrl &url);
    void imageArrived(const QUrl &url, const QByteArray &body);

    QPointer<GuardedFetcher> m_fetcher;
    QString m_html;
    QUrl m_address;
    QUrl m_imageOrigin;
    QHash<QUrl, QImage> m_images;
    QSet<QUrl> m_requested;
};
