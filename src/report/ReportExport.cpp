#include "report/ReportExport.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <memory>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "foundation/DiskFull.h"
#include "foundation/FileFunctions.h"
#include "foundation/SaveWhole.h"
#include "foundation/TrackedSaveFile.h"
#include "report/GifWriter.h"
#include "report/PdfTextLayer.h"
#include "report/PreparedReport.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// Qt's PDF writer compresses every page through two fresh 10 MB buffers. By default the C
// library hands such blocks straight back to the system, so each page faulted 20 MB in again,
// which took a third of the export's time. Blocks up to 32 MB now come from the heap, and up to
// 64 MB of it stay there for the next page and the next export.
void keepLargeBuffers()
{
#if defined(__GLIBC__)
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(once);
#endif
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The XMP metadata repeats the document information for readers that prefer it.
QByteArray xmpMetadata(const PdfInfo &info)
{
    const QString xmp = u"<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                        "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
                        "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
                        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
                        " xmlns:xmp='http://ns.adobe.com/xap/1.0/'"
                        " xmlns:pdf='http://ns.adobe.com/pdf/1.3/'>\n"
                        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>\n"
                        "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
                        "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%3</rdf:li></rdf:Alt></dc:description>\n"
                        "<xmp:CreatorTool>%4</xmp:CreatorTool>\n"
                        "<pdf:Producer>%5</pdf:Producer>\n"
                        "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>"_s.arg(
                            xmlEscaped(info.title), xmlEscaped(info.author), xmlEscaped(info.subject),
                            xmlEscaped(info.creator), xmlEscaped(info.producer));
    return xmp.toUtf8();
}

QByteArray pdfTextString(const QString &text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// Where the literal or hex string that starts at "from" ends (one past its closing mark); -1
// when it is no string this can read.
qsizetype pdfStringEnd(const QByteArray &pdf, qsizetype from)
{
    if (from >= pdf.size())
        return -1;
    if (pdf.at(from) == '<')
    {
        const qsizetype end = pdf.indexOf('>', from);
        return end < 0 ? -1 : end + 1;
    }
    if (pdf.at(from) != '(')
        return -1;
    int depth = 0;
    for (qsizetype i = from; i < pdf.size(); ++i)
    {
        const char c = pdf.at(i);
        if (c == '\\')
            ++i;
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0)
            return i + 1;
    }
    return -1;
}

// Qt's writer has no setters for author, subject and producer (it names itself), so the
// document information is edited afterwards and the cross-reference table is moved by the
// bytes that changed. A file of a shape this does not expect is kept as written.
QByteArray withDocumentInformation(const QByteArray &pdf, const PdfInfo &info)
{
    const qsizetype insertAt = pdf.indexOf("\n/Producer ");
    const qsizetype startXref = pdf.lastIndexOf("startxref\n");
    if (insertAt < 0 || startXref < 0)
        return pdf;
    const qsizetype producerEnd = pdfStringEnd(pdf, insertAt + 11);
    if (producerEnd < 0)
        return pdf;
    const qsizetype numberStart = startXref + 10;
    const qsizetype numberEnd = pdf.indexOf('\n', numberStart);
    bool ok = false;
    const qsizetype xref = pdf.mid(numberStart, numberEnd - numberStart).trimmed().toLongLong(&ok);
    if (!ok || xref <= producerEnd || !pdf.mid(xref).startsWith("xref\n"))
        return pdf;

    QByteArray replacement;
    if (!info.author.isEmpty())
        replacement += "\n/Author " + pdfTextString(info.author);
    if (!info.subject.isEmpty())
        replacement += "\n/Subject " + pdfTextString(info.subject);
    replacement += "\n/Producer " + pdfTextString(info.producer);
    const qsizetype delta = replacement.size() - (producerEnd - insertAt);

    // "xref\n0 N\n" and N entries of 20 bytes: ten digits of offset, generation, kind.
    const qsizetype headerEnd = pdf.indexOf('\n', xref + 5);
    const QList<QByteArray> header = pdf.mid(xref + 5, headerEnd - xref - 5).trimmed().split(' ');
    const qsizetype count = header.size() == 2 ? header[1].toLongLong(&ok) : 0;
    if (!ok || count <= 0 || headerEnd + 1 + count * 20 > startXref)
        return pdf;
    QByteArray result = pdf;
    for (qsizetype i = 0; i < count; ++i)
    {
        const qsizetype entry = headerEnd + 1 + i * 20;
        if (result.at(entry + 17) != 'n')
            continue;
        const qsizetype offset = result.mid(entry, 10).toLongLong(&ok);
        if (!ok)
            return pdf;
        if (offset > insertAt)
            result.replace(entry, 10, QByteArray::number(offset + delta).rightJustified(10, '0'));
    }
    result.replace(numberStart, numberEnd - numberStart, QByteArray::number(xref + delta));
    result.replace(insertAt, producerEnd - insertAt, replacement);
    return result;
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
    keepLargeBuffers();
    QByteArray pdf;
    pdf.reserve(1 << 20);
    std::vector<QStringList> pageRuns;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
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
        options.textCache = report.texts.get();
        for (std::size_t i = 0; i < report.pages.size(); ++i)
        {
            const PreparedPage &page = report.pages[i];
            if (i > 0)
            {
                writer.setPageLayout(pageLayoutOf(page));
                writer.newPage();
            }
            TextRunRecorder recorder(QSizeF(page.paperWidth, page.paperHeight), writer.resolution());
            {
                QPainter recording(&recorder);
                PaintOptions textOnly = options;
                textOnly.textOnly = true;
                paintPageOnDevice(recording, page, writer.resolution(), textOnly);
            }
            pageRuns.push_back(recorder.runs());
            paintPageOnDevice(painter, page, writer.resolution(), options);
        }
        if (!painter.end())
            return makeError(1, u"cannot finish the PDF %1"_s.arg(path));
    }
    pdf = withDocumentInformation(withBaseLetters(pdf, pageRuns), info);
    if (const Result<void> saved = Durvan::SaveFileWhole(path, pdf); !saved)
        return CannotWrite(path, saved.error());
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
        PaintOptions withTexts = options;
        if (!withTexts.textCache)
            withTexts.textCache = report.texts.get();
        paintPageOnDevice(painter, prepared, dpi, withTexts);
    }
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

QString pageFileName(const QString &firstPage, std::size_t page)
{
    if (page <= 1)
        return firstPage;
    const QFileInfo first(firstPage);
    const QString ending = first.suffix().isEmpty() ? QString() : u'.' + first.suffix();
    return first.path() + u'/' + FitFileName(first.completeBaseName(), u'_' + QString::number(page) + ending);
}

namespace
{
Result<void> writePage(QSaveFile &file, const QByteArray &format, const QImage &page, int quality)
{
    const QString name = file.fileName();
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return CannotWrite(name, Error{1, RoomOr(file.errorString(), &file, QFileInfo(name).absolutePath())});
    if (format == "gif")
    {
        const Result<QByteArray> gif = encodeGif(page);
        if (!gif)
            return makeError(1, u"cannot write %1: %2"_s.arg(name, gif.error().message));
        if (file.write(gif.value()) != gif.value().size())
            return CannotWrite(name, Error{1, RoomOr(file.errorString(), &file, QFileInfo(name).absolutePath())});
    }
    else
    {
        QImageWriter writer(&file, format);
        if (quality >= 0)
            writer.setQuality(quality);
        if (!writer.write(page))
            return CannotWrite(name, Error{1, RoomOr(writer.errorString(), &file, QFileInfo(name).absolutePath())});
    }
    // Flushed now, so a disk without room shows here, while every old page is still whole.
    if (!file.flush())
        return CannotWrite(name, Error{1, RoomOr(file.errorString(), &file, QFileInfo(name).absolutePath())});
    return {};
}

// Pages of an earlier export under the same name that this one has fewer pages than: left, they
// would read as this invoice's last pages.
void removeStalePages(const QString &firstPage, std::size_t pages)
{
    for (std::size_t page = pages + 1;; ++page)
    {
        const QString name = pageFileName(firstPage, page);
        if (!QFileInfo(name).isFile() || !QFile::remove(name))
            return;
    }
}
} // namespace

Result<QStringList> exportImages(const PreparedReport &report, const QString &path, double dpi, int quality)
{
    const QFileInfo target(path);
    QByteArray format = target.suffix().toLower().toLatin1();
    if (format == "jpeg")
        format = "jpg";
    if (format != "png" && format != "jpg" && format != "bmp" && format != "gif")
        return makeError(1, u"pictures are written as png, jpg, bmp or gif, not \"%1\""_s.arg(target.suffix()));
    if (report.pages.empty())
        return makeError(1, u"the report has no pages"_s);
    // Every page is written whole beside its file before any takes its place: a page that cannot
    // be written (no room, a name the disk refuses) leaves the last export's pages as they were,
    // never some of them replaced and some not.
    QStringList names;
    for (std::size_t page = 1; page <= report.pages.size(); ++page)
        names << pageFileName(path, page);
    std::vector<std::unique_ptr<Durvan::TrackedSaveFile>> files;
    for (std::size_t i = 0; i < report.pages.size(); ++i)
    {
        files.push_back(std::make_unique<Durvan::TrackedSaveFile>(names.at(qsizetype(i))));
        if (const Result<void> written = writePage(*files.back(), format, renderPageImage(report, i, dpi), quality);
            !written)
            return written.error();
    }
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (const Result<void> saved = Durvan::CommitWhole(*files[i]); !saved)
        {
            // Only a rename is left to fail here. Once a page of this export is in place, the
            // pages from here on are the last export's: they go, so what stays is this export's
            // first pages alone.
            for (std::size_t later = i + 1; later < files.size(); ++later)
                files[later]->cancelWriting();
            if (i > 0)
            {
                for (qsizetype old = qsizetype(i); old < names.size(); ++old)
                    QFile::remove(names.at(old));
                removeStalePages(path, std::size_t(names.size()));
            }
            return CannotWrite(names.at(qsizetype(i)), saved.error());
        }
    }
    removeStalePages(path, std::size_t(names.size()));
    return names;
}
} // namespace Durvan::Report
