#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QUrl>

class QTextBrowser;

namespace BrowserTest
{
// Where a link of the shown page sits, in the browser's viewport; (-1, -1) when it is not there.
QPoint anchorPoint(QTextBrowser &browser, const QString &href);
// Makes the program's URL opener record instead of opening; every address it was asked for.
void recordOpenedUrls();
void stopRecording();
QList<QUrl> &openedUrls();
} // namespace BrowserTest
