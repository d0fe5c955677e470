#include "report/ReportExport.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "report/PreparedReport.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Qt's writer fills only title and creator into the document information; author and subject
// travel in the XMP metadata, which readers prefer anyway.
QByteArray xmpMetadata(const PdfInfo &info)
{
    const QString xmp =
        u"<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
        " xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%3</rdf:li></rdf:Alt></dc:description>\n"
        "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
        "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>"_s
            .arg(xmlEscaped(info.title), xmlEscaped(info.author), xmlEscaped(info.subject),
                 xmlEscaped(info.creator));
    return xmp.toUtf8();
}

QPageLayout pageLayoutOf(const PreparedPage &page)
{
    const QPageSize size(QSizeF(page.paperWidth, page.paperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
} // namespace

Result<void> exportPdf(const PreparedReport &report, const QString &path, const PdfInfo &info)
{
    if (report.pages.empty())
        return makeError(1, u"the report has no pages"_s);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(1, u"cannot write %1: %2"_s.arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(int(LAYOUT_DPI));
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        writer.setDocumentXmpMetadata(xmpMetadata(info));
        writer.setPageLayout(pageLayoutOf(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            return makeError(1, u"cannot start the PDF %1"_s.arg(path));
        PaintOptions options;
        options.drawBackground = false;
        options.persianDigitsInRtl = info.persianDigitsInRtl;
        for (std::size_t i = 0; i < report.pages.size(); ++i)
        {
            if (i > 0)
            {
                writer.setPageLayout(pageLayoutOf(report.pages[i]));
                writer.newPage();
            }
            paintPageOnDevice(painter, report.pages[i], writer.resolution(), options);
        }
        if (!painter.end())
            return makeError(1, u"cannot finish the PDF %1"_s.arg(path));
    }
    if (!file.commit())
        return makeError(1, u"cannot write %1: %2"_s.arg(path, file.errorString()));
    return {};
}

QImage renderPageImage(const PreparedReport &report, std::size_t page, double dpi, const PaintOptions &options)
{
    if (page >= report.pages.size() || dpi <= 0)
        return QImage();
    const PreparedPage &prepared = report.pages[page];
    const QSize size(qRound(prepared.paperWidth / 25.4 * dpi), qRound(prepared.paperHeight / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintPageOnDevice(painter, prepared, dpi, options);
    }
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

Result<QStringList> exportImages(const PreparedReport &report, const QString &path, double dpi, int quality)
{
    const QFileInfo target(path);
    QByteArray format = target.suffix().toLower().toLatin1();
    if (format == "jpeg")
        format = "jpg";
    if (format != "png" && format != "jpg" && format != "bmp")
        return makeError(1, u"pictures are written as png, jpg or bmp, not \"%1\""_s.arg(target.suffix()));
    if (report.pages.empty())
        return makeError(1, u"the report has no pages"_s);
    QStringList written;
    for (std::size_t i = 0; i < report.pages.size(); ++i)
    {
        const QString name = i == 0 ? path
                                    : target.path() + u'/' + target.completeBaseName() + u'_' +
                                          QString::number(i + 1) + u'.' + target.suffix();
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return makeError(1, u"cannot write %1: %2"_s.arg(name, file.errorString()));
        QImageWriter writer(&file, format);
        if (quality >= 0)
            writer.setQuality(quality);
        if (!writer.write(renderPageImage(report, i, dpi)))
            return makeError(1, u"cannot write %1: %2"_s.arg(name, writer.errorString()));
        if (!file.commit())
            return makeError(1, u"cannot write %1: %2"_s.arg(name, file.errorString()));
        written << name;
    }
    return written;
}
} // namespace Durvan::Report
