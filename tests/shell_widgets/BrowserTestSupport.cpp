/*
 * Helps browser tests find where a link lies in a QTextBrowser and capture the URLs the program
 * asks to open, in a shared static list filled by a callback installed with Durvan::setUrlOpener.
 */
#include "BrowserTestSupport.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/DurvanDefines.h"

namespace BrowserTest
{
namespace
{
bool record(const QUrl &url)
{
    openedUrls().append(url);
    return true;
}
} // namespace

QPoint anchorPoint(QTextBrowser &browser, const QString &href)
{
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
    {
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            if (it.fragment().charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(browser.document());
            // One past the fragment's start puts the caret after its first character; the point is
            // then moved 3 pixels left from the caret, back toward that character.
            cursor.setPosition(it.fragment().position() + 1);
            return browser.cursorRect(cursor).center() - QPoint(3, 0);
        }
    }
    return {-1, -1};
}

QList<QUrl> &openedUrls()
{
    static QList<QUrl> urls;
    return urls;
}

void recordOpenedUrls()
{
    openedUrls().clear();
    Durvan::setUrlOpener(&record);
}

void stopRecording()
{
    Durvan::setUrlOpener(nullptr);
}
} // namespace BrowserTest
