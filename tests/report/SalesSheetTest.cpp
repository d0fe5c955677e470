/*
 * Tests the shipped sales sheet in the source tree. Its config.ini must name existing files and
 * describe columns that the layout shows. The command-line tool must render the sample values to a
 * one-page PDF, HTML, RTF and GIF. The engine must spread 300 rows over several pages, with the
 * table header on each. readSheetFile and sampleValues load the sheet's files for every test, and
 * each returns empty data when a file cannot be read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "ReportTestSupport.h"
#include "report/ReportEngine.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// DURVAN_SOURCE_DIR comes from the build. The trailing slash lets file names be appended directly.
const QString SHEET = QStringLiteral(DURVAN_SOURCE_DIR "/resources/sheets/sales/");

QByteArray readSheetFile(const QString &name)
{
    QFile file(SHEET + name);
    // A file that cannot be opened gives empty bytes, so the later loadLayout or JSON checks fail
    // instead of the test crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject sampleValues()
{
    // Bytes that do not parse as a JSON object give an empty QJsonObject.
    return QJsonDocument::fromJson(readSheetFile(u"sample-values.json"_s)).object();
}
} // namespace

TEST(SalesSheet, ConfigurationNamesItsFilesAndDescribesTheTable)
{
    QSettings config(SHEET + u"config.ini"_s, QSettings::IniFormat);
    ASSERT_EQ(config.status(), QSettings::NoError);
    // Every Includes path is relative to the sheet folder.
    for (const QString &key : {u"Includes/report"_s, u"Includes/logo"_s, u"Includes/preview"_s})
        EXPECT_TRUE(QFile::exists(SHEET + config.value(key).toString())) << key.toStdString();
    EXPECT_FALSE(QImage(SHEET + config.value(u"Includes/logo"_s).toString()).isNull());
    EXPECT_FALSE(QImage(SHEET + config.value(u"Includes/preview"_s).toString()).isNull());
    const int columns = config.value(u"Table/Cols"_s).toInt();
    EXPECT_EQ(columns, 10);
    const QString title = config.value(u"Info/Name"_s).toString();
    EXPECT_FALSE(title.isEmpty());
    // The default title must match the sheet's name.
    EXPECT_EQ(config.value(u"Settings/def_Tittle"_s).toString(), title);

    // Every column the table shows has a data memo and a caption in the layout; a hidden column (the
    // goods' code) only carries its value.
    ReportEngine engine;
    ASSERT_TRUE(engine.loadLayout(readSheetFile(config.value(u"Includes/report"_s).toString())).ok());
    for (int i = 0; i < columns; ++i)
    {
        // A width of "0" marks a hidden column: it carries a value but has no memo or caption to
        // find.
        if (config.value(u"Table/width%1"_s.arg(i)).toString() == u"0"_s)
            continue;
        const QString name = config.value(u"Table/name%1"_s.arg(i)).toString();
        // A column's data memo is the one whose text is the column name in "[#...]" brackets.
        const ReportObject *memo = engine.layout().findMemoByText(u"[#"_s + name + u"]"_s, false);
        ASSERT_NE(memo, nullptr) << name.toStdString();
        EXPECT_NE(engine.layout().findMemoByText(config.value(u"Table/cap%1"_s.arg(i)).toString(), false), nullptr)
            << name.toStdString();
    }
    const ReportPage *page = engine.layout().page(u"Page1"_s);
    ASSERT_NE(page, nullptr);
    // A4 portrait in millimetres.
    EXPECT_DOUBLE_EQ(page->paperWidth, 210);
    EXPECT_DOUBLE_EQ(page->paperHeight, 297);
    // Expects setObjectVisible to report success for each of these layout objects.
    for (const QString &name : {u"imgArm"_s, u"imgComEmza"_s, u"cCust"_s, u"cCom"_s, u"BackRow"_s})
        EXPECT_TRUE(engine.setObjectVisible(name, true)) << name.toStdString();
}

// The example of the tool's documentation: the sample layout with its values gives one page
// that shows the title and every row.
TEST(SalesSheet, ToolRendersTheSampleInvoiceToOnePagePdf)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(u"invoice.pdf"_s);
    QProcess tool;
    // Five rows of UserDataSet1 fill one page of the sample invoice.
    tool.start(QStringLiteral(DURVAN_TOOL),
               {u"report"_s, u"render"_s, SHEET + u"report.xml"_s, u"--values"_s, SHEET + u"sample-values.json"_s,
                u"--rows"_s, u"UserDataSet1=5"_s, u"-o"_s, out});
    // Waits up to 60 seconds, and a timeout fails the test.
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // On success the tool prints only the page count and the output path.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), u"1 page(s): "_s + out + u"\n"_s);
    ASSERT_EQ(ReportTest::pdfPageCount(out), 1);

    const QString text = ReportTest::pdfText(out);
    const QJsonObject values = sampleValues();
    // A reader gets every Persian word of the values in plain letters and in reading order:
    // no presentation forms, no joined letter lost, a lam-alef read as lam then alef.
    for (const QChar c : text)
        EXPECT_FALSE((c.unicode() >= 0xFB50 && c.unicode() <= 0xFDFF)
                     || (c.unicode() >= 0xFE70 && c.unicode() <= 0xFEFF))
            << "presentation form U+" << QString::number(c.unicode(), 16).toStdString();
    // Gathers each space-separated word of every sample value. Arrays are flattened and single
    // values are treated as one-item arrays.
    QStringList words;
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        const QJsonArray items = it->isArray() ? it->toArray() : QJsonArray{*it};
        for (const QJsonValue &item : items)
            words << item.toString().split(u' ', Qt::SkipEmptyParts);
    }
    // Layout captions are added, so fixed text is checked as well as values.
    words << u"کالا"_s << u"نشانی"_s << u"کد پستی"_s;
    int persianWords = 0;
    for (const QString &word : std::as_const(words))
    {
        // Only words starting in Arabic script are counted and searched for. Numbers and Latin
        // text are checked separately.
        if (word.front().script() != QChar::Script_Arabic)
            continue;
        ++persianWords;
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    }
    // More than 30 matches are required, so an empty value file or word list cannot pass.
    EXPECT_GT(persianWords, 30);
    // Each row total and summary amount of the sample must appear with its thousands separators.
    const QStringList totals{u"12,100,000"_s, u"2,750,000"_s, u"3,300,000"_s,
                             u"19,800,000"_s, u"2,640,000"_s, u"40,590,000"_s};
    for (const QString &total : totals)
        EXPECT_TRUE(text.contains(total)) << total.toStdString();
    EXPECT_TRUE(text.contains(values.value(u"@Number"_s).toString()));
}

// The tool writes the other export formats with the same summary line.
TEST(SalesSheet, ToolRendersHtmlRtfAndGif)
{
    QTemporaryDir dir;
    for (const QString &name : {u"invoice.html"_s, u"invoice.rtf"_s, u"invoice.gif"_s})
    {
        const QString out = dir.filePath(name);
        QProcess tool;
        // A dpi of 40 keeps the GIF small. The same summary line is expected for each format.
        tool.start(QStringLiteral(DURVAN_TOOL),
                   {u"report"_s, u"render"_s, SHEET + u"report.xml"_s, u"--values"_s, SHEET + u"sample-values.json"_s,
                    u"--rows"_s, u"UserDataSet1=5"_s, u"--dpi"_s, u"40"_s, u"-o"_s, out});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), u"1 page(s): "_s + out + u"\n"_s);
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each format gets its own content check: the GIF must decode, the HTML must contain the
        // customer's name, and the RTF must start with its header.
        if (name.endsWith(u".gif"_s))
            EXPECT_FALSE(QImage::fromData(bytes, "gif").isNull());
        else if (name.endsWith(u".html"_s))
            EXPECT_TRUE(QString::fromUtf8(bytes).contains(sampleValues().value(u"@CustName"_s).toString()));
        else
            EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    }
}

TEST(SalesSheet, ThreeHundredRowsOverflowWithTheTableHeaderOnEveryPage)
{
    // The fonts are registered first, since page breaks depend on text measurement.
    ReportTest::registerFonts();
    ReportEngine engine;
    ASSERT_TRUE(engine.loadLayout(readSheetFile(u"report.xml"_s)).ok());
    engine.setRecordCount(u"UserDataSet1"_s, 300);
    int rowReads = 0;
    // Each "#radif" read returns the next row number, so rowReads counts how many rows were
    // filled. Other column names return "1500" and everything else returns empty.
    engine.setGetValue([&](const QString &name) -> QString {
        if (name == u"#radif"_s)
            return QString::number(++rowReads);
        return name.startsWith(u'#') ? u"1500"_s : QString();
    });
    const auto report = engine.prepare();
    ASSERT_TRUE(report.ok());
    const std::size_t pages = report.value().pages.size();
    EXPECT_GT(pages, 5u);
    // 300 reads for 300 records means each row is filled exactly once across the page breaks.
    EXPECT_EQ(rowReads, 300);
    QSettings config(SHEET + u"config.ini"_s, QSettings::IniFormat);
    const QString firstCaption = config.value(u"Table/cap0"_s).toString();
    for (std::size_t p = 0; p < pages; ++p)
        EXPECT_EQ(report.value().pageTexts(p).count(firstCaption), 1) << p;
    // The last page must hold a memo whose whole text is "300", the final row number.
    EXPECT_TRUE(report.value().pageTexts(pages - 1).contains(u"300"_s));
}
