/*
 * Locates and stamps the bundled intro page, and turns page files or fetched bytes into text
 * decoded by the page's own declared encoding.
 */
#include "shell/ads/IntroPage.h"

#include <QFile>
#include <QStringDecoder>

#include "foundation/DurvanDefines.h"
#include "shell/startup/StartupSequence.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QString IntroLocalFile()
{
    return ProgramFolder() + u"Quarvelton_Durvan_Intro.html"_s;
}

QString IntroStamp(bool dontShowAtStart)
{
    return dontShowAtStart ? IntroBuild() : u"220"_s;
}

Result<QString> ReadPageFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return makeError(1, file.errorString());
    if (file.size() > maxBytes)
        return makeError(2, u"page file too large: "_s + path);
    // Reading one byte past the limit catches a file that grew after the size check: with maxBytes
    // 10, a file now 15 bytes long reads 11 bytes and fails.
    const QByteArray body = file.read(maxBytes + 1);
    if (body.size() > maxBytes)
        return makeError(2, u"page file too large: "_s + path);
    return DecodePage(body);
}

QString DecodePage(const QByteArray &body)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(body);
}
} // namespace Durvan
