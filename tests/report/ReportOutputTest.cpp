/*
 * Checks what the report engine's prepared pages become on the way out: PDF files, page pictures,
 * GIF encoding and printing through a QPrinter. Each test lays out a small layout through the
 * EngineTest fixture, then exports or prints it with exportPdf, exportImages, printReport or
 * printOnCanvas. It reads the result back through Poppler or QImage. Colours are checked by
 * sampling millimetre rectangles of a rendered page with shareOf, and texts, page counts and
 * document properties come from the ReportTest helpers. All output goes to the fixture's temporary
 * folder, so one test's files never meet another's.
 */
#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "ReportTestSupport.h"
#include "foundation/FileFunctions.h"
#include "report/GifWriter.h"
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "report/widgets/ReportPrinter.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// Fixture adding a per-test temporary folder and two helpers to the engine fixture; it is in an
// anonymous namespace, so it is visible only to this file's TEST_F cases.
class ReportOutputTest : public ReportTest::EngineTest
{
protected:
    // Share of the pixels inside a rectangle (millimetres) that are close to the colour.
    static double shareOf(const QImage &image, const QRectF &mm, double dpi, const QColor &color)
    {
        // Pixels per millimetre: at 72 dpi this is 72 / 25.4 ≈ 2.835, so the rectangle (12, 12,
        // 26, 26) mm becomes x and y from int(34.0) = 34 with a width and height of int(73.7) = 73
        // pixels.
        const double scale = dpi / 25.4;
        // Truncation toward zero; QRect's right() and bottom() are left + width - 1 and top +
        // height - 1, so the loops below visit exactly width × height pixels.
        const QRect r(int(mm.left() * scale), int(mm.top() * scale), int(mm.width() * scale), int(mm.height() * scale));
        int hits = 0;
        int all = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
        {
            for (int x = r.left(); x <= r.right(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                ++all;
                // A pixel counts when each channel is within 59 of the target, so anti-aliased
                // edges and slightly blended colours still match.
                if (std::abs(c.red() - color.red()) < 60 && std::abs(c.green() - color.green()) < 60
                    && std::abs(c.blue() - color.blue()) < 60)
                    ++hits;
            }
        }
        // An empty rectangle gives 0 rather than a division by zero, so a ">" expectation on it
        // fails.
        return all ? double(hits) / all : 0;
    }

    // A printer that writes a PDF file into the test's folder.
    std::unique_ptr<QPrinter> pdfPrinter(const QString &name, QPrinter::PrinterMode mode = QPrinter::HighResolution)
    {
        // HighResolution is the default; the canvas test passes ScreenResolution instead.
        auto printer = std::make_unique<QPrinter>(mode);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Only the output path is set here; callers read it back with outputFileName() before
        // printing, to open the written file afterwards.
        printer->setOutputFileName(dir.filePath(name));
        return printer;
    }

    // Removed with its contents when the fixture is destroyed, so file names can repeat across
    // tests.
    QTemporaryDir dir;
};
} // namespace

TEST_F(ReportOutputTest, PdfCarriesTheTextsPagesAndDocumentProperties)
{
    // #Price yields "1500" and every other variable "Ali", so the header reads "Customer Ali" and
    // the numeric memo must turn 1500 into "1,500".
    engine.setGetValue([](const QString &name) { return name == u"#Price"_s ? u"1500"_s : u"Ali"_s; });
    // 70 rows of 8 mm under a 10 mm page header do not fit on one A4 page with 10 mm margins,
    // which the assert below relies on.
    engine.setRecordCount(u"UserDataSet1"_s, 70);
    const PreparedReport report = prepare(uR"(<band type="pageHeader" name="PH" height="10">
              <memo width="100" height="8" text="Customer [@Name]"/>
              <memo name="secret" left="100" width="80" height="8" visible="false" text="HiddenText"/>
            </band>
            <band type="masterData" name="MD" dataSet="UserDataSet1" height="8">
              <memo width="60" height="8" text="Row[Line]" />
              <memo left="60" width="60" height="8" text="[#Price]" format="numeric"/>
            </band>)"_s);
    // At least two pages, so the page-count check compares more than a single page.
    ASSERT_GE(report.pages.size(), 2u);
    const QString path = dir.filePath(u"out.pdf"_s);
    // The fields map, as the expectations below show, to Title, Author, Creator and Subject in
    // that order.
    PdfInfo info{u"Invoice title"_s, u"Quarvelton"_s, u"Signatory"_s, u"Customer name"_s};
    ASSERT_TRUE(exportPdf(report, path, info).ok());

    EXPECT_EQ(ReportTest::pdfPageCount(path), int(report.pages.size()));
    const QString text = ReportTest::pdfText(path);
    EXPECT_TRUE(text.contains(u"Customer Ali"_s));
    EXPECT_TRUE(text.contains(u"Row70"_s));
    EXPECT_TRUE(text.contains(u"1,500"_s));
    // The raw value must not appear anywhere, so the formatting has to be applied to every row,
    // not just some of them.
    EXPECT_FALSE(text.contains(u"1500"_s));
    EXPECT_FALSE(text.contains(u"HiddenText"_s));
    EXPECT_EQ(ReportTest::pdfInfo(path, u"Title"_s), u"Invoice title"_s);
    EXPECT_EQ(ReportTest::pdfInfo(path, u"Creator"_s), u"Signatory"_s);
    EXPECT_EQ(ReportTest::pdfInfo(path, u"Author"_s), u"Quarvelton"_s);
    EXPECT_EQ(ReportTest::pdfInfo(path, u"Subject"_s), u"Customer name"_s);
    // The Producer entry is a fixed name that no PdfInfo field sets.
    EXPECT_EQ(ReportTest::pdfInfo(path, u"Producer"_s), u"Quarvelton Durvan Report"_s);
    // The properties are written after the file's body, so every object offset in the
    // cross-reference table must still point at its object.
    EXPECT_TRUE(ReportTest::pdfCrossReferenceIsExact(path));
    const QString metadata = ReportTest::pdfMetadata(path);
    EXPECT_TRUE(metadata.contains(u"Quarvelton"_s));
    EXPECT_TRUE(metadata.contains(u"Customer name"_s));
    EXPECT_TRUE(metadata.contains(u"<pdf:Producer>Quarvelton Durvan Report</pdf:Producer>"_s));
    // The toolkit's own producer text must not survive in the XMP metadata either.
    EXPECT_FALSE(metadata.contains(u"Qt "_s));

    // Without author and subject the writer's own name is replaced all the same.
    const QString bare = dir.filePath(u"bare.pdf"_s);
    // An empty PdfInfo must still give a well-formed file with the fixed Producer.
    ASSERT_TRUE(exportPdf(report, bare, PdfInfo()).ok());
    EXPECT_EQ(ReportTest::pdfInfo(bare, u"Producer"_s), u"Quarvelton Durvan Report"_s);
    EXPECT_TRUE(ReportTest::pdfCrossReferenceIsExact(bare));
}

TEST_F(ReportOutputTest, PdfWritesPersianTextAndOptionallyPersianDigits)
{
    const QString persian = u"\u0641\u0627\u06A9\u062A\u0648\u0631 \u0641\u0631\u0648\u0634 12"_s;
    // Every variable, including [Title], yields the same Persian phrase ending in the Latin digits
    // 12.
    engine.setGetValue([&](const QString &) { return persian; });
    const PreparedReport report = prepare(uR"(<band type="reportTitle" name="T" height="10">
              <memo width="190" height="8" rtl="true" align="right" size="14" text="[Title]"/>
              <memo top="8" width="190" height="8" text="ltr 34"/>
              <memo top="16" width="190" height="8" rtl="true" html="true"
                    text="&lt;font color=&quot;#00FF0000&quot;&gt;56&lt;/font&gt;&amp;#55;"/>
            </band>)"_s);
    const QString plainPath = dir.filePath(u"plain.pdf"_s);
    ASSERT_TRUE(exportPdf(report, plainPath, PdfInfo()).ok());
    const QString plain = ReportTest::pdfText(plainPath);
    // Without persianDigitsInRtl, the Persian letters must reach the text layer intact.
    EXPECT_TRUE(plain.contains(u"\u0641\u0631\u0648\u0634"_s)) << plain.toStdString();

    PdfInfo persianDigits;
    persianDigits.persianDigitsInRtl = true;
    const QString digitsPath = dir.filePath(u"digits.pdf"_s);
    ASSERT_TRUE(exportPdf(report, digitsPath, persianDigits).ok());
    const QString withDigits = ReportTest::pdfText(digitsPath);
    // The 12 of the right-to-left memo must now be Persian digits; a reader may extract the two
    // digits in either order.
    EXPECT_TRUE(withDigits.contains(u"\u06F1\u06F2"_s) || withDigits.contains(u"\u06F2\u06F1"_s))
        << withDigits.toStdString();
    // The second memo has no rtl attribute, so its "34" stays in Latin digits even with the option
    // on.
    EXPECT_TRUE(withDigits.contains(u"34"_s));
    // Markup keeps its own digits: the colour and the character reference still work.
    EXPECT_TRUE(withDigits.contains(u"\u06F5\u06F67"_s) || withDigits.contains(u"7\u06F5\u06F6"_s))
        << withDigits.toStdString();
    // The HTML tags are interpreted, so none of their text appears in the extracted layer.
    EXPECT_FALSE(withDigits.contains(u"font"_s));
}

TEST_F(ReportOutputTest, PersianDigitsLeaveLatinWordsAndCodesAsTyped)
{
    // Each memo's text, and what the text layer must show of it with Persian digits asked for.
    const struct
    {
        QString text;
        // More than one accepted form, because a reader may give a right-to-left number's digits
        // in either order.
        QStringList shown; // any one of these (a reader may give a number either way round)
        // A form that would show digits converted inside a Latin word or code.
        QString notShown;
    } cases[] = {
        {u"\u06A9\u0627\u063A\u0630 A4"_s, {u"A4"_s}, u"A\u06F4"_s},
        {u"\u06A9\u062F AB-12"_s, {u"AB-12"_s}, u"\u06F1\u06F2"_s},
        {u"ISO_9001 v2.0"_s, {u"ISO_9001"_s}, u"\u06F9\u06F0\u06F0\u06F1"_s},
        {u"\u062A\u0639\u062F\u0627\u062F 35"_s, {u"\u06F3\u06F5"_s, u"\u06F5\u06F3"_s}, u"35"_s},
        {u"\u0645\u0628\u0644\u063A 1,250.5"_s, {u"\u06F1,\u06F2\u06F5\u06F0.\u06F5"_s}, u"250"_s},
    };
    QString bands = u"<band type=\"reportTitle\" name=\"T\" height=\"60\">"_s;
    int top = 0;
    for (const auto &c : cases)
    {
        // Memos are 10 mm apart, one per case, so the text layer yields one line per case in the
        // same order.
        bands +=
            u"<memo top=\"%1\" width=\"190\" height=\"8\" rtl=\"true\" align=\"right\" text=\"%2\"/>"_s.arg(top).arg(
                c.text);
        top += 10;
    }
    const PreparedReport report = prepare(bands + u"</band>"_s);
    PdfInfo info;
    info.persianDigitsInRtl = true;
    const QString path = dir.filePath(u"codes.pdf"_s);
    ASSERT_TRUE(exportPdf(report, path, info).ok());
    const QStringList lines = ReportTest::pdfText(path).split(u'\n', Qt::SkipEmptyParts);
    // One extracted line per memo; a different count means memos merged or split, so the per-line
    // checks would not line up.
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases))) << lines.join(u'|').toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const QString &line = lines.at(qsizetype(i));
        const auto &c = cases[i];
        EXPECT_TRUE(std::any_of(c.shown.begin(), c.shown.end(), [&](const QString &s) { return line.contains(s); }))
            << c.text.toStdString() << " -> " << line.toStdString();
        // For example "A4" after a Persian word must stay "A4" and never show as A followed by a
        // Persian 4.
        EXPECT_FALSE(line.contains(c.notShown)) << c.text.toStdString() << " -> " << line.toStdString();
    }
}

// With Persian digits on, a count typed as a calculation printed in two digit systems: the "x" of
// "2*3x4/2" made it a Latin word, "۲*3x4/2", while "2.5*2" became "۲.۵*۲". What the grid works out
// as a calculation is a number, its "x" an operator; a name with an "x" among words stays a name.
TEST_F(ReportOutputTest, WithPersianDigitsACalculationPrintsInOneDigitSystem)
{
    const struct
    {
        QString text;
        QString shown;
    } cases[] = {
        {u"2*3x4/2"_s, u"\u06F2*\u06F3x\u06F4/\u06F2"_s},
        {u"2x1500"_s, u"\u06F2x\u06F1\u06F5\u06F0\u06F0"_s},
        {u"2.5*2"_s, u"\u06F2.\u06F5*\u06F2"_s},
        {u"\u0648\u0627\u0646\u062A 4x4"_s, u"4x4"_s},
    };
    QString bands = u"<band type=\"reportTitle\" name=\"T\" height=\"60\">"_s;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        bands += u"<memo top=\"%1\" left=\"120\" width=\"40\" height=\"8\" rtl=\"true\" align=\"center\" "
                 "format=\"numeric\" text=\"%2\"/>"_s.arg(i * 10)
                     .arg(cases[i].text);
    const PreparedReport report = prepare(bands + u"</band>"_s);
    PdfInfo info;
    info.persianDigitsInRtl = true;
    const QString path = dir.filePath(u"calculations.pdf"_s);
    ASSERT_TRUE(exportPdf(report, path, info).ok());
    // Removes the Unicode directional marks, embeddings, overrides and isolates a reader inserts,
    // leaving only the characters to compare.
    static const QRegularExpression marks(u"[\u200E\u200F\u202A-\u202E\u2066-\u2069]"_s);
    const QStringList lines = ReportTest::pdfText(path).remove(marks).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases))) << lines.join(u'|').toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(lines.at(qsizetype(i)).contains(cases[i].shown))
            << cases[i].text.toStdString() << " -> " << lines.at(qsizetype(i)).toStdString();
}

// The grid shows "2.5*2" and "2*3x4/2" as typed; a right-to-left memo printed "2*2.5", and
// "3x4/*2" over "2", clipped. Amounts, counts, calculations and codes are set apart left to
// right and stay on one line.
TEST_F(ReportOutputTest, CountsAndCalculationsPrintAsTypedOnOneLine)
{
    const QStringList values{u"2.5*2"_s, u"2*3x4/2"_s, u"-5,000"_s, u"AB-12"_s, u"1,049.5"_s};
    // The variable name is "#" plus an index, so "#3" selects values[3] = "AB-12"; an index out of
    // range gives an empty string.
    engine.setGetValue([&values](const QString &name) { return values.value(name.mid(1).toInt()); });
    QString memos;
    for (qsizetype i = 0; i < values.size(); ++i)
        memos += u"<memo top=\"%1\" left=\"120\" width=\"13\" height=\"7\" size=\"9\" rtl=\"true\" "
                 "align=\"center\" valign=\"center\" format=\"numeric\" text=\"[#%2]\"/>"_s.arg(i * 10)
                     .arg(i);
    // The same among Persian words: the number keeps its order there too.
    memos += u"<memo top=\"60\" width=\"100\" height=\"7\" rtl=\"true\" align=\"right\" "
             "text=\"\u062A\u0639\u062F\u0627\u062F [#0] \u0639\u062F\u062F\"/>"_s;
    const PreparedReport report =
        prepare(u"<band type=\"reportTitle\" name=\"T\" height=\"80\">"_s + memos + u"</band>"_s);
    ASSERT_EQ(report.pages.size(), 1u);
    const QString path = dir.filePath(u"counts.pdf"_s);
    ASSERT_TRUE(exportPdf(report, path, PdfInfo()).ok());
    // The reader marks the direction of what it extracts; the letters are what counts.
    static const QRegularExpression marks(u"[\u200E\u200F\u202A-\u202E\u2066-\u2069]"_s);
    const QStringList lines = ReportTest::pdfText(path).remove(marks).split(u'\n', Qt::SkipEmptyParts);
    // The sixth memo, the Persian sentence, adds at least one line beyond the five values.
    ASSERT_GT(lines.size(), values.size()) << lines.join(u'|').toStdString();
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(lines.at(i).trimmed(), values.at(i)) << lines.join(u'|').toStdString();
    // The joined text must hold "2.5*2" unbroken and directly against the trailing Persian word,
    // as a reader extracts it from the right-to-left line.
    EXPECT_TRUE(lines.join(u' ').contains(u"2.5*2\u0639\u062F\u062F"_s)) << lines.join(u'|').toStdString();
}

TEST_F(ReportOutputTest, HtmlMemoIgnoresTheFirstByteOfItsColour)
{
    engine.setGetValue([](const QString &) {
        // The colour has eight hex digits. Dropping the first byte leaves FF0000, red, which the
        // sampling below expects; the block characters give a solid area to measure.
        return u"<b><font color=\"#00FF0000\">\u2588\u2588\u2588\u2588\u2588\u2588</font></b><br>next"_s;
    });
    const PreparedReport report = prepare(uR"(<band type="reportTitle" name="T" height="30">
              <memo width="100" height="20" size="28" html="true" text="[Value]"/>
            </band>)"_s);
    // Rendered at 100 dpi; the page's 10 mm margin puts the memo's top-left at (10, 10) mm.
    const QImage image = renderPageImage(report, 0, 100);
    ASSERT_FALSE(image.isNull());
    // A sample starting 1 mm inside the memo, below the 20 % mark only if the text rendered in
    // another colour or not at all.
    EXPECT_GT(shareOf(image, QRectF(11, 11, 40, 10), 100, QColor(Qt::red)), 0.2);
    const QStringList texts = report.pageTexts(0);
    ASSERT_EQ(texts.size(), 1);
    // The page texts hold the value as given, markup included.
    EXPECT_TRUE(texts[0].contains(u"<b>"_s));
}

TEST_F(ReportOutputTest, PictureLinkSetAtRunTimeWinsOverTheEmbeddedPicture)
{
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString link = dir.filePath(u"logo.png"_s);
    // The linked picture is blue, while the embedded one is green, so the sampled colour tells
    // which one was drawn.
    ASSERT_TRUE(blue.save(link));
    const QString bands = uR"(<band type="reportTitle" name="T" height="40">
              <picture name="imgArm" left="0" top="0" width="30" height="30">%1</picture>
            </band>)"_s.arg(QString::fromLatin1(ReportTest::solidPngBase64(Qt::green)));

    const PreparedReport embedded = prepare(bands);
    const QImage green = renderPageImage(embedded, 0, 72);
    // The picture spans 10–40 mm on the page; the sample is inset 2 mm on each side to avoid its
    // edges.
    EXPECT_GT(shareOf(green, QRectF(12, 12, 26, 26), 72, QColor(Qt::green)), 0.9);

    // The link has to be set between loading the layout and preparing. The fixture's prepare()
    // does both in one call, so the engine is driven directly.
    ASSERT_TRUE(engine.loadLayout(ReportTest::pageLayout(bands)).ok());
    ASSERT_TRUE(engine.setPictureLink(u"imgArm"_s, link));
    const auto linked = engine.prepare();
    ASSERT_TRUE(linked.ok());
    const QImage image = renderPageImage(linked.value(), 0, 72);
    EXPECT_GT(shareOf(image, QRectF(12, 12, 26, 26), 72, QColor(Qt::blue)), 0.9);
}

// A page holding anything see-through (a logo with an alpha channel, as the shipped sheet's) is
// turned into one picture by the print system on its way to a PostScript printer: its texts
// lose their fonts and its lines their sharpness. Printed pages hold no transparency.
TEST_F(ReportOutputTest, PrintedPagesHoldNoTransparencySoTextsAndLinesSurviveThePrintSystem)
{
    QImage logo(16, 16, QImage::Format_ARGB32);
    // Blue at alpha 128, so drawing it needs transparency unless the printer path flattens it
    // first.
    logo.fill(QColor(0, 0, 255, 128));
    const QString link = dir.filePath(u"logo.png"_s);
    ASSERT_TRUE(logo.save(link));
    ASSERT_TRUE(engine
                    .loadLayout(ReportTest::pageLayout(uR"(<band type="reportTitle" name="T" height="40">
              <picture name="imgArm" left="0" top="0" width="30" height="30">%1</picture>
              <memo left="40" width="80" height="8" text="Total 1500"/>
              <line left="40" top="20" width="80" height="0"/>
            </band>)"_s.arg(QString::fromLatin1(ReportTest::solidPngBase64(Qt::green)))))
                    .ok());
    ASSERT_TRUE(engine.setPictureLink(u"imgArm"_s, link));
    const auto report = engine.prepare();
    ASSERT_TRUE(report.ok());

    const auto printer = pdfPrinter(u"printed.pdf"_s);
    const QString path = printer->outputFileName();
    // Goes through printReport, the printer path, rather than exportPdf.
    ASSERT_TRUE(printReport(report.value(), *printer).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // A soft mask is how a picture brings its alpha channel ("/SMask /None" is no mask).
    EXPECT_FALSE(QString::fromLatin1(pdf).contains(QRegularExpression(u"/SMask \\d+ 0 R"_s)));
    // Constant-alpha entries for fill (/ca) or stroke (/CA) starting with 0, such as 0.5, would
    // mean some drawing is partly transparent.
    EXPECT_FALSE(pdf.contains("/ca 0") || pdf.contains("/CA 0"));
    EXPECT_TRUE(ReportTest::pdfText(path).contains(u"Total 1500"_s));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    // Fonts being present shows the text was kept as text, not turned into a picture.
    EXPECT_FALSE(document->fonts().isEmpty());
    // The logo looks as it did over the white paper.
    const QImage page = document->page(0)->renderToImage(72, 72);
    // Blue at alpha 128 over white flattens to about 255 × (1 − 128/255) ≈ 127 in red and green
    // and 255 in blue.
    EXPECT_GT(shareOf(page, QRectF(12, 12, 26, 26), 72, QColor(127, 127, 255)), 0.9);
}

TEST_F(ReportOutputTest, HiddenObjectsAreNotDrawn)
{
    const PreparedReport report = prepare(uR"(<band type="reportTitle" name="T" height="40">
              <shape name="shown" left="0" top="0" width="20" height="20" fill="#000000"/>
              <shape name="hidden" left="30" top="0" width="20" height="20" fill="#000000" visible="false"/>
            </band>)"_s);
    const QImage image = renderPageImage(report, 0, 72);
    // The shown shape sits at 10–30 mm and is sampled 2 mm inside.
    EXPECT_GT(shareOf(image, QRectF(12, 12, 16, 16), 72, QColor(Qt::black)), 0.9);
    // The hidden shape would cover 40–60 mm; that area must be almost entirely paper white.
    EXPECT_GT(shareOf(image, QRectF(42, 12, 16, 16), 72, QColor(Qt::white)), 0.99);
}

TEST_F(ReportOutputTest, ImagesOnePerPageInTheFormatOfTheExtension)
{
    // 40 rows of 10 mm at 27 rows per 277 mm page give two pages.
    engine.setRecordCount(u"D"_s, 40);
    const PreparedReport report =
        prepare(uR"(<band type="masterData" name="MD" dataSet="D" height="10"><memo text="[Line]"/></band>)"_s);
    ASSERT_EQ(report.pages.size(), 2u);
    const struct
    {
        QString name;
        QByteArray format;
    } cases[] = {{u"page.png"_s, "png"},
                 {u"page.jpg"_s, "jpeg"},
                 {u"page.jpeg"_s, "jpeg"},
                 {u"page.bmp"_s, "bmp"},
                 {u"page.gif"_s, "gif"}};
    for (const auto &c : cases)
    {
        // At 50 dpi; the format is chosen from the file's extension.
        const auto written = exportImages(report, dir.filePath(c.name), 50);
        ASSERT_TRUE(written.ok()) << c.name.toStdString();
        ASSERT_EQ(written.value().size(), 2);
        // The first page keeps the given name; the second gets "_2" before the extension.
        EXPECT_EQ(written.value()[0], dir.filePath(c.name));
        const QFileInfo second(written.value()[1]);
        EXPECT_TRUE(second.fileName().startsWith(u"page_2."_s));
        QImage image;
        ASSERT_TRUE(image.load(written.value()[1], c.format.constData()));
        // An A4 width of 210 mm at 50 dpi: qRound(413.39) = 413 pixels.
        EXPECT_EQ(image.width(), qRound(210 / 25.4 * 50));
    }
    // The export writes JPG pictures at 200 dpi.
    const auto jpg = exportImages(report, dir.filePath(u"print.jpg"_s), 200, 90);
    ASSERT_TRUE(jpg.ok());
    // At 200 dpi an A4 page is qRound(1653.5) × qRound(2338.6) = 1654 × 2339 pixels; the extra
    // argument 90 is passed through with it.
    EXPECT_EQ(QImage(jpg.value()[0]).size(), QSize(qRound(210 / 25.4 * 200), qRound(297 / 25.4 * 200)));
    // A GIF has a palette of at most 256 colours, however many the picture has.
    QImage rainbow(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < rainbow.height(); ++y)
    {
        for (int x = 0; x < rainbow.width(); ++x)
            rainbow.setPixel(x, y, qRgb(x, y * 4, 255 - x));
    }
    const auto gifBytes = encodeGif(rainbow);
    ASSERT_TRUE(gifBytes.ok());
    QImage gif;
    ASSERT_TRUE(gif.loadFromData(gifBytes.value(), "gif"));
    ASSERT_EQ(gif.size(), rainbow.size());
    QSet<QRgb> colours;
    for (int y = 0; y < gif.height(); ++y)
    {
        for (int x = 0; x < gif.width(); ++x)
            colours.insert(gif.pixel(x, y));
    }
    // More than 16 colours, so the palette is not a crude fixed one.
    EXPECT_GT(colours.size(), 16);
    EXPECT_LE(colours.size(), 256);
    // At x = 200 the source red is 200 and at y = 50 the source green is 200; the palette may move
    // each by up to 48.
    EXPECT_NEAR(qRed(gif.pixel(200, 10)), 200, 48);
    EXPECT_NEAR(qGreen(gif.pixel(200, 50)), 200, 48);
    // An extension with no supported format is refused.
    EXPECT_FALSE(exportImages(report, dir.filePath(u"page.tif"_s), 50).ok());
}

// A picture export under a long name (a customer's name of 140 letters through the document's
// name) wrote its first page and then failed on the second with «خطای ناشناخته»: "<name>_2.jpg" was
// too long for the temporary written beside it. A second export left the last one's later pages in
// place beside its new first page. The pages are named to fit, and an export replaces the last
// one's pages all together or none of them.
TEST_F(ReportOutputTest, PicturePagesOfALongNameFitAndReplaceTheLastExportWhole)
{
    engine.setRecordCount(u"D"_s, 60);
    const PreparedReport report =
        prepare(uR"(<band type="masterData" name="MD" dataSet="D" height="10"><memo text="[Line]"/></band>)"_s);
    // 60 rows give three pages (27, 27 and 6).
    ASSERT_EQ(report.pages.size(), 3u);
    // 140 of one letter, far longer than a file name may be once encoded, so every page name must
    // be cut.
    const QString stem = QString(140, QChar(u'ک'));
    const QString first = dir.filePath(Durvan::FitFileName(stem, u".jpg"_s));
    // The first page's name is cut to exactly the byte limit, the tightest case for the page names
    // after it.
    ASSERT_EQ(QFile::encodeName(QFileInfo(first).fileName()).size(), Durvan::SAVED_NAME_MAX_BYTES);
    // Page n: the stem cut so that "_n" and the extension still fit.
    const auto pageFileName = [&](std::size_t page) {
        // Page 1 uses the given name; the others cut the same stem so that "_n.jpg" still fits.
        return page == 1 ? first : dir.filePath(Durvan::FitFileName(stem, u"_%1.jpg"_s.arg(page)));
    };
    const auto writeOld = [](const QStringList &pages) {
        for (const QString &page : pages)
        {
            QFile file(page);
            // ASSERT inside a lambda returns only from the lambda, so a failure here stops writing
            // but not the test.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << page.toStdString();
            file.write("old");
        }
    };
    const auto isOld = [](const QString &page) {
        QFile file(page);
        return file.open(QIODevice::ReadOnly) && file.readAll() == "old";
    };

    // The second round exports over files that the first round wrote and writeOld then marked, so
    // the names must repeat and each file must be a real picture again.
    for (int round = 0; round < 2; ++round)
    {
        const auto written = exportImages(report, first, 30);
        ASSERT_TRUE(written.ok()) << written.error().message.toStdString();
        ASSERT_EQ(written.value().size(), 3);
        for (int page = 0; page < 3; ++page)
        {
            const QString name = written.value().at(page);
            EXPECT_EQ(name, pageFileName(std::size_t(page + 1)));
            EXPECT_LE(QFile::encodeName(QFileInfo(name).fileName()).size(), Durvan::SAVED_NAME_MAX_BYTES);
            EXPECT_FALSE(QImage(name).isNull()) << "page " << page + 1;
        }
        EXPECT_TRUE(QFileInfo(written.value().at(2)).fileName().endsWith(u"_3.jpg"_s));
        // The next round writes over pages that are plainly the last export's.
        writeOld(written.value());
    }

    // A page that cannot be written (a folder stands under its name): the last export stays whole.
    QStringList pages;
    for (std::size_t page = 1; page <= 3; ++page)
        pages << pageFileName(page);
    // A folder named as page 2 makes that page's write fail part-way through the export.
    ASSERT_TRUE(QFile::remove(pages.at(1)));
    ASSERT_TRUE(QDir().mkdir(pages.at(1)));
    EXPECT_FALSE(exportImages(report, first, 30).ok());
    // Pages 1 and 3 keep their "old" contents: nothing was replaced because one page failed.
    EXPECT_TRUE(isOld(pages.at(0)));
    EXPECT_TRUE(isOld(pages.at(2)));
    // Removes the folder so the next export can write page 2.
    ASSERT_TRUE(QDir().rmdir(pages.at(1)));

    // The last export had five pages: its fourth and fifth do not stay beside the three new ones.
    for (std::size_t page = 2; page <= 5; ++page)
        pages << pageFileName(page);
    // The list held pages 1–3 and then 2–5; after removing duplicates it holds pages 1 to 5 once
    // each.
    pages.removeDuplicates();
    writeOld(pages);
    const auto written = exportImages(report, first, 30);
    ASSERT_TRUE(written.ok());
    for (int page = 0; page < 3; ++page)
        EXPECT_FALSE(isOld(pages.at(page))) << "page " << page + 1;
    // A three-page export must remove the fourth and fifth pages left by a longer export.
    EXPECT_FALSE(QFile::exists(pageFileName(4)));
    EXPECT_FALSE(QFile::exists(pageFileName(5)));
}

TEST_F(ReportOutputTest, PrinterGetsEveryPageAndOnlyPrintableBackgrounds)
{
    // Runs once with a non-printable and once with a printable yellow background, writing the same
    // file name each time.
    for (const bool printable : {false, true})
    {
        const QByteArray xml =
            (u"<report><page name=\"Page1\"><background printable=\"%1\">%2</background>"
             "<band type=\"masterData\" dataSet=\"D\" height=\"10\">"
             "<memo width=\"50\" height=\"8\" text=\"Printed [Line]\"/></band></page></report>"_s.arg(
                 printable ? u"true"_s : u"false"_s, QString::fromLatin1(ReportTest::solidPngBase64(Qt::yellow))))
                .toUtf8();
        ASSERT_TRUE(engine.loadLayout(xml).ok());
        engine.setRecordCount(u"D"_s, 40);
        const auto report = engine.prepare();
        ASSERT_TRUE(report.ok());
        ASSERT_EQ(report.value().pages.size(), 2u);

        const auto printer = pdfPrinter(u"printed.pdf"_s);
        const QString path = printer->outputFileName();
        ASSERT_TRUE(printReport(report.value(), *printer).ok());
        // Both pages reach the printer, and the second holds the last row.
        EXPECT_EQ(ReportTest::pdfPageCount(path), 2);
        EXPECT_TRUE(ReportTest::pdfText(path).contains(u"Printed 40"_s));
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        ASSERT_TRUE(document);
        const QImage rendered = document->page(1)->renderToImage(30, 30);
        const QColor expected = printable ? QColor(Qt::yellow) : QColor(Qt::white);
        // At 30 dpi a middle square of page 2 must be all yellow only when the background is
        // printable, otherwise all white.
        EXPECT_GT(shareOf(rendered, QRectF(50, 150, 100, 100), 30, expected), 0.99) << printable;
    }
}

// The print dialog's page range used to be ignored: every page went to the printer.
TEST_F(ReportOutputTest, PrinterGetsOnlyThePagesOfTheChosenRange)
{
    const PreparedReport report =
        ReportTest::prepareRows(engine, u"<memo width=\"50\" height=\"8\" text=\"Row [Line]\"/>"_s, 100);
    // 100 rows give four pages: rows 1–27, 28–54, 55–81 and 82–100.
    ASSERT_EQ(report.pages.size(), 4u);
    struct Case
    {
        int from;
        int to;
        int pages;
        const char16_t *firstRow;
    };
    // from 0 means no range is set, so all four pages print. Pages 2–3 start with Row 28. A range
    // of 4–9 is cut to the one page that exists, starting with Row 82.
    for (const Case &c : {Case{0, 0, 4, u"Row 1"}, Case{2, 3, 2, u"Row 28"}, Case{4, 9, 1, u"Row 82"}})
    {
        const auto printer = pdfPrinter(u"range.pdf"_s);
        const QString path = printer->outputFileName();
        // The range is set only for the range cases, leaving the default of all pages otherwise.
        if (c.from > 0)
        {
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(c.from, c.to);
        }
        ASSERT_TRUE(printReport(report, *printer).ok()) << c.from;
        EXPECT_EQ(ReportTest::pdfPageCount(path), c.pages) << c.from;
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->page(0)->text(QRectF()).contains(QString::fromUtf16(c.firstRow))) << c.from;
    }
    const auto beyond = pdfPrinter(u"beyond.pdf"_s);
    beyond->setPrintRange(QPrinter::PageRange);
    beyond->setFromTo(5, 6);
    // A range lying wholly past the last page is an error rather than an empty print.
    EXPECT_FALSE(printReport(report, *beyond).ok());
}

TEST_F(ReportOutputTest, CanvasPrintPutsThePagePicturesWhereThePagesAre)
{
    const PreparedReport report = ReportTest::prepareRows(
        engine, u"<memo left=\"40\" width=\"60\" height=\"8\" fill=\"#FF0000\" text=\"Row [Line]\"/>"_s, 30);
    // The canvas print uses a screen-resolution printer.
    const auto printer = pdfPrinter(u"canvas.pdf"_s, QPrinter::ScreenResolution);
    const QString path = printer->outputFileName();
    ASSERT_TRUE(printOnCanvas(report, *printer).ok());
    ASSERT_EQ(ReportTest::pdfPageCount(path), 2);
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    const QImage page = document->page(1)->renderToImage(30, 30);
    // The memo's red fill spans 50–110 mm across and 10–18 mm down on page 2; the sample sits
    // inside it.
    EXPECT_GT(shareOf(page, QRectF(52, 11, 46, 6), 30, Qt::red), 0.9);
    // Right of the memo, the page picture must be plain white.
    EXPECT_GT(shareOf(page, QRectF(115, 11, 50, 6), 30, Qt::white), 0.99);
}

TEST_F(ReportOutputTest, PdfLeavesTheBackgroundOutAndPicturesKeepIt)
{
    const QByteArray xml =
        (u"<report><page name=\"Page1\"><background printable=\"false\">"_s
         + QString::fromLatin1(ReportTest::solidPngBase64(Qt::yellow))
         + u"</background><band type=\"reportTitle\" height=\"5\"><memo text=\"x\"/></band></page></report>"_s)
            .toUtf8();
    ASSERT_TRUE(engine.loadLayout(xml).ok());
    const auto report = engine.prepare();
    ASSERT_TRUE(report.ok());
    const QImage picture = renderPageImage(report.value(), 0, 30);
    // A page picture keeps the background even though it is marked not printable.
    EXPECT_GT(shareOf(picture, QRectF(50, 100, 100, 100), 30, QColor(Qt::yellow)), 0.9);

    const QString path = dir.filePath(u"bg.pdf"_s);
    ASSERT_TRUE(exportPdf(report.value(), path, PdfInfo()).ok());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    ASSERT_TRUE(document);
    const QImage rendered = document->page(0)->renderToImage(30, 30);
    // The PDF export leaves that background out, so the same area is white.
    EXPECT_GT(shareOf(rendered, QRectF(50, 100, 100, 100), 30, QColor(Qt::white)), 0.99);
}
