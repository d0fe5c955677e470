#pragma once

#include <QList>
#include <QUrl>

namespace DurvanTest
{
// Stand-ins for the program's address opener (Durvan::setUrlOpener): each keeps the address it
// was asked for; the first opens it as a browser would, the second finds no browser.
inline QList<QUrl> &OpenedUrls()
{
    static QList<QUrl> opened;
    return opened;
}

inline bool OpenInBrowser(const QUrl &url)
{
    OpenedUrls().append(url);
    return true;
}

inline bool NoBrowser(const QUrl &url)
{
    OpenedUrls().append(url);
    return false;
}
} // namespace DurvanTest
