// The picture, text and PDF classes of the thumbnail registry.
#include "explorer/qvxExtention.h"

#include <algorithm>

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QStringDecoder>

#include "explorer/qvxJpeg2000.h"
#include "foundation/CodePage1256.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A picture is decoded at no more than twice its box where the reader can scale while it reads.
QImage readPicture(const QString &path, QSize box, QString &error)
{
    // Anything that is not a regular file, such as a folder, a device or a missing path, is
    // refused before a reader is made, with a message that the caller logs.
    if (!QFileInfo(path).isFile())
    {
        error = u"not a file"_s;
        return {};
    }
    QImageReader reader(path);
    // The format comes from the file's bytes and not from its suffix, so a picture under the wrong
    // extension still gets the right decoder.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // size() reads only the header. When the reader cannot tell the size, it is invalid:
    // PictureSizeAccepted lets it through and the decoder decides.
    const QSize size = reader.size();
    if (!PictureSizeAccepted(size, reader.format()))
    {
        error = u"the picture is larger than a thumbnail may read"_s;
        return {};
    }
    // With a 128 x 128 box the limit is 256 x 256, so a 4000 x 3000 photo from a reader that can
    // scale is read at 256 x 192. expandedTo keeps a very thin picture at least one pixel on each
    // side.
    const QSize limit = box * 2;
    if (size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)
        && (size.width() > limit.width() || size.height() > limit.height()))
        reader.setScaledSize(size.scaled(limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        error = reader.errorString();
    return image;
}

} // namespace

// The test counts four bytes per pixel. With the default 256 MB, the limit is 67,108,864 pixels,
// for example 8192 x 8192, and a JPEG may have sixteen times that. A limit of zero or less falls
// back to 256.
bool PictureSizeAccepted(QSize size, const QByteArray &format)
{
    // An invalid size means the header gave none; it is accepted, and the decoder's own limits
    // apply.
    if (!size.isValid())
        return true;
    // Most readers decode every pixel before scaling, so the header's size is what decoding
    // costs; only the JPEG reader scales while it decodes.
    const int limitMb = QImageReader::allocationLimit() > 0 ? QImageReader::allocationLimit() : 256;
    const qint64 scales = format == "jpeg" || format == "jpg" ? 16 : 1;
    return qint64(size.width()) * size.height() * 4 <= qint64(limitMb) * 1024 * 1024 * scales;
}

// A UTF-8 or UTF-16 byte order mark picks the decoder and is stripped. Bytes without a mark are
// tried as UTF-8 and fall back to code page 1256.
QString DecodeThumbnailText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    // A sequence cut off at the end of what was read is not an error of a stateful decoder.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // One invalid UTF-8 byte sends the whole buffer to code page 1256; the two decodings are never
    // mixed.
    if (!utf8.hasError())
        return text;
    return Durvan::DecodeCodePage1256(bytes);
}

namespace
{
// The lambda runs once, because a function-local static is initialised once. It installs a handler
// that drops Poppler's debug and error messages, so later calls cost only the check.
void silencePoppler()
{
    static const bool once = [] {
        Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
        return true;
    }();
    Q_UNUSED(once);
}
} // namespace

bool TQVXExtentionImages::Execute(const QString &iFilePath)
{
    TQVXExtention::Execute(iFilePath);
    QString error;
    const QImage image = readPicture(iFilePath, QSize(FThumbWidth, FThumbHeight), error);
    if (image.isNull())
    {
        // An empty error from the reader is replaced, so the log always says why.
        LogError(error.isEmpty() ? u"Graphic is Empty."_s : error, iFilePath);
        return false;
    }
    // Success is judged by FThumbBitmap after ScaleToThumb, not by the decoded image alone.
    ScaleToThumb(image);
    return !FThumbBitmap.isNull();
}

bool TQVXExtentionText::Execute(const QString &iFilePath)
{
    TQVXExtention::Execute(iFilePath);
    QFile file(iFilePath);
    if (!QFileInfo(iFilePath).isFile() || !file.open(QIODevice::ReadOnly))
    {
        LogError(file.errorString(), iFilePath);
        return false;
    }
    // Only the first lines are drawn, so a huge file costs no more than a small one.
    const QByteArray bytes = file.read(ReadLimit);
    // The pattern tries \r\n first, so a Windows line end counts as one break and not two.
    const QStringList lines = DecodeThumbnailText(bytes).split(QRegularExpression(u"\r\n|\n|\r"_s));

    // The page is drawn at twice the box and then scaled down. A 128-high box gives a 256-high
    // page: lines run while 17 * i < 256, so 16 lines are drawn.
    QImage page(2 * FThumbWidth, 2 * FThumbHeight, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font = painter.font();
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    constexpr int LINE_STEP = 17;
    for (qsizetype i = 0; i < lines.size() && LINE_STEP * i < page.height(); ++i)
    {
        QString line = lines.at(i);
        line.replace(u'\t', u"    "_s);
        // Each line's box is two steps tall, but TextSingleLine and the 17-pixel step keep lines
        // from wrapping into the next.
        painter.drawText(QRect(2, LINE_STEP * static_cast<int>(i), page.width() - 2, LINE_STEP * 2),
                         Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextSingleLine, line);
    }
    painter.end();
    ScaleToThumb(page);
    return true;
}

bool TQVXExtentionImagesEn::Execute(const QString &iFilePath)
{
    TQVXExtention::Execute(iFilePath);
    const QString ext = QFileInfo(iFilePath).suffix().toLower();
    QString error;
    const QSize box(FThumbWidth, FThumbHeight);
    // JPEG 2000 files are given twice the box directly; other files go through readPicture, which
    // doubles the box itself.
    const QImage image =
        IsJpeg2000Extension(ext) ? DecodeJpeg2000(iFilePath, box * 2, error) : readPicture(iFilePath, box, error);
    if (image.isNull())
        return false;
    ScaleToThumb(image);
    return !FThumbBitmap.isNull();
}

bool TQVXExtentionPDF::Execute(const QString &iFilePath)
{
    TQVXExtention::Execute(iFilePath);
    silencePoppler();
    if (!QFileInfo(iFilePath).isFile())
    {
        LogError(u"not a file"_s, iFilePath);
        return false;
    }
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(iFilePath);
    // Password-locked documents and documents without pages are refused before any page is loaded.
    if (!document || document->isLocked() || document->numPages() < 1)
    {
        LogError(u"the document cannot be opened"_s, iFilePath);
        return false;
    }
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    // Poppler gives the page size in points, that is 1/72 inch, so the dpi above turns points into
    // pixels.
    const QSizeF points = page ? page->pageSizeF() : QSizeF();
    if (!page || points.width() <= 0 || points.height() <= 0)
    {
        LogError(u"the first page cannot be read"_s, iFilePath);
        return false;
    }
    // 96 dots per inch, but never more than twice the box.
    const double dpi = std::max(1.0, std::min({96.0, 2.0 * FThumbWidth * 72.0 / points.width(),
                                               2.0 * FThumbHeight * 72.0 / points.height()}));
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // An A4 page of 595 x 842 points in a 128 box gets min(96, 30.97, 21.89) = 21.89 dpi and
    // renders at about 181 x 256 pixels. The floor of 1.0 keeps a huge page from reaching zero
    // dpi.
    const QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull())
    {
        LogError(u"the first page cannot be rendered"_s, iFilePath);
        return false;
    }
    ScaleToThumb(image);
    return !FThumbBitmap.isNull();
}
