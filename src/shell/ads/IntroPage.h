#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/Result.h"

namespace Durvan
{
// The intro page that comes with the program, beside the program file.
QString IntroLocalFile();
// What closing the intro page stores: the current build when it is not to be shown at start,
// otherwise a build that makes the next start show it again.
QString IntroStamp(bool dontShowAtStart);
// A fetched page's text, in the encoding the page declares (UTF-8 unless it says otherwise).
QString DecodePage(const QByteArray &body);
// A page file of ours, read whole when it is no larger than maxBytes.
Result<QString> ReadPageFile(const QString &path, qint64 maxBytes);
} // namespace Durvan
