/*
 * Helpers for the report test suites: registering the bundled fonts, wrapping bands in a one-page
 * layout, preparing layouts through the engine, and reading a PDF's text, page count and
 * properties back through Poppler. The fixture's SetUp registers the fonts before each test, and
 * its prepare() loads the bands with pageLayout and runs the engine. The PDF readers load the file
 * anew on each call and return an empty or negative result when it cannot be loaded.
 * pdfCrossReferenceIsExact parses the file's cross-reference table by hand and checks every in-use
 * entry against the bytes it points at.
 */
#include "ReportTestSupport.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace ReportTest
{
void registerFonts()
{
    // A function-local static, so the fonts are registered once per process however many tests
    // run.
    static const bool done = [] {
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
        return true;
    }();
    (void)done;
}

QByteArray pageLayout(const QString &bands)
{
    return (u"<report name=\"test\" author=\"tests\">\n"
            "<page name=\"Page1\" width=\"210\" height=\"297\" marginLeft=\"10\" marginRight=\"10\""
            " marginTop=\"10\" marginBottom=\"10\">\n"_s
            + bands + u"\n</page>\n</report>\n"_s)
        .toUtf8();
}

QString pdfText(const QString &path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    // An unreadable file gives an empty string, which makes every contains() check fail.
    if (!document)
        return QString();
    QString text;
    for (int i = 0; i < document->numPages(); ++i)
        text += document->page(i)->text(QRectF()) + u'\n';
    return text;
}

int pdfPageCount(const QString &path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    // -1 for a file that cannot be loaded, so it never equals a real page count.
    return document ? document->numPages() : -1;
}

QString pdfMetadata(const QString &path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document ? document->metadata() : QString();
}

QString pdfInfo(const QString &path, const QString &key)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document ? document->info(key) : QString();
}

Durvan::Report::PreparedReport prepareRows(Durvan::Report::ReportEngine &engine, const QString &memos, int rows)
{
    EXPECT_TRUE(
        engine
            .loadLayout(pageLayout(u"<band type=\"masterData\" dataSet=\"D\" height=\"10\">"_s + memos + u"</band>"_s))
            .ok());
    engine.setRecordCount(u"D"_s, rows);
    auto prepared = engine.prepare();
    EXPECT_TRUE(prepared.ok());
    // EXPECT rather than ASSERT: on failure the test goes on with an empty report, which the
    // caller's page-count assert then stops.
    return prepared.ok() ? std::move(prepared).value() : Durvan::Report::PreparedReport();
}

void EngineTest::SetUp()
{
    registerFonts();
}

Durvan::Report::PreparedReport EngineTest::prepare(const QString &bands)
{
    EXPECT_TRUE(engine.loadLayout(pageLayout(bands)).ok());
    auto prepared = engine.prepare();
    EXPECT_TRUE(prepared.ok()) << (prepared.ok() ? "" : prepared.error().message.toStdString());
    return prepared.ok() ? prepared.value() : Durvan::Report::PreparedReport();
}

bool pdfCrossReferenceIsExact(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = file.readAll();
    // Assumes a line feed after "startxref", which is ten bytes long, so the offset's line begins
    // 10 bytes later.
    const qsizetype startXref = pdf.lastIndexOf("startxref\n");
    if (startXref < 0)
        return false;
    const qsizetype xref = pdf.mid(startXref + 10, 20).split('\n').value(0).toLongLong();
    // The table must begin with "xref", then a line feed, then the subsection starting at object
    // 0.
    if (!pdf.mid(xref).startsWith("xref\n0 "))
        return false;
    const qsizetype headerEnd = pdf.indexOf('\n', xref + 5);
    // The object count lies between "xref\n0 " (7 bytes) and the end of the header line.
    const qsizetype count = pdf.mid(xref + 7, headerEnd - xref - 7).toLongLong();
    for (qsizetype i = 1; i < count; ++i)
    {
        // Each entry is 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space, the
        // type at index 17, and two bytes of line end.
        const QByteArray entry = pdf.mid(headerEnd + 1 + i * 20, 20);
        // Only in-use entries ('n') point at an object; free entries are skipped, as is entry 0,
        // the head of the free list.
        if (entry.at(17) != 'n')
            continue;
        const QByteArray object = QByteArray::number(i) + " 0 obj";
        if (!pdf.mid(entry.left(10).toLongLong()).startsWith(object))
            return false;
    }
    // A table holding only the free entry 0 is not accepted.
    return count > 1;
}

QByteArray solidPngBase64(const QColor &color, int side)
{
    // An 8 × 8 image by default, enough for a solid colour to fill any picture frame.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64();
}
} // namespace ReportTest
