#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "ReportTestSupport.h"
#include "report/ReportDocumentExport.h"
#include "report/ReportEngine.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
class ReportDocumentExportTest : public ReportTest::EngineTest
{
protected:
    // A customer block as invoices have it: a right-to-left memo with a value, one with markup
    // that arrives with the values, a picture and a left-to-right number.
    PreparedReport invoice()
    {
        engine.setGetValue([](const QString &name) -> QString {
            if (name == u"CustName"_s)
                return u"<b>x</b> شرکت فروشگاه"_s;
            if (name == u"Note"_s)
                return u"<script>alert(1)</script><i>یادداشت</i><img src=x onerror=alert(2)>"_s;
            return u"1250000"_s;
        });
        return prepare(u"<band type=\"reportTitle\" name=\"T\" height=\"60\">"
                       "<memo name=\"cust\" left=\"100\" top=\"5\" width=\"90\" height=\"8\" rtl=\"true\" "
                       "align=\"right\" text=\"نام : [CustName]\"/>"
                       "<memo name=\"note\" left=\"100\" top=\"15\" width=\"90\" height=\"8\" rtl=\"true\" "
                       "html=\"true\" text=\"[Note]\"/>"
                       "<memo name=\"sum\" left=\"10\" top=\"5\" width=\"40\" height=\"8\" text=\"[Sum]\" "
                       "format=\"numeric\"/>"
                       "<picture name=\"imgArm\" left=\"10\" top=\"20\" width=\"20\" height=\"20\">"_s
                       + QString::fromLatin1(ReportTest::solidPngBase64(Qt::blue)) + u"</picture></band>"_s);
    }

    QString written(const QString &name)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
};
} // namespace

TEST_F(ReportDocumentExportTest, HtmlHoldsRightToLeftTextEscapedValuesAndPicturesWithoutScript)
{
    const PreparedReport report = invoice();
    ASSERT_EQ(report.pages.size(), 1u);
    ASSERT_TRUE(exportHtml(report, dir.filePath(u"invoice.html"_s)).ok());
    const QString html = written(u"invoice.html"_s);
    EXPECT_TRUE(html.contains(u"dir=\"rtl\""_s));
    EXPECT_TRUE(html.contains(u"نام : &lt;b&gt;x&lt;/b&gt; شرکت فروشگاه"_s)) << html.toStdString();
    EXPECT_TRUE(html.contains(u"1,250,000"_s));
    EXPECT_TRUE(html.contains(u"یادداشت"_s));
    EXPECT_TRUE(html.contains(u"src=\"data:image/png;base64,"_s));
    EXPECT_TRUE(html.contains(u"width:210.00mm;height:297.00mm"_s));
    for (const QString &active : {u"<script"_s, u"onerror"_s, u"alert("_s, u"src=x"_s})
        EXPECT_FALSE(html.contains(active, Qt::CaseInsensitive)) << active.toStdString();
}

TEST_F(ReportDocumentExportTest, RtfPlacesFramesWithUnicodeEscapesAndPngPictures)
{
    const PreparedReport report = invoice();
    ASSERT_TRUE(exportRtf(report, dir.filePath(u"invoice.rtf"_s)).ok());
    const QString rtf = written(u"invoice.rtf"_s);
    ASSERT_TRUE(rtf.startsWith(u"{\\rtf1"_s));
    // Seven-bit text: the Persian letters are escapes ("ن" is U+0646 = 1606).
    for (const QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80);
    QString name;
    for (const QChar c : u"شرکت فروشگاه"_s)
        name += c == u' ' ? u" "_s : u"\\u"_s + QString::number(c.unicode()) + u'?';
    EXPECT_TRUE(rtf.contains(name)) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(u"<b>x</b>"_s)); // a value is text, shown as typed
    EXPECT_TRUE(rtf.contains(u"\\rtlpar\\qr"_s));
    // The customer memo 110 mm from the paper's left and 15 mm from its top (10 mm margins).
    EXPECT_TRUE(rtf.contains(u"\\posx6236\\posy850"_s));
    EXPECT_TRUE(rtf.contains(u"\\pngblip"_s));
    EXPECT_TRUE(rtf.contains(u"1,250,000"_s));
    // The markup of an HTML memo stays: the note's word is italic.
    EXPECT_TRUE(rtf.contains(u"\\i \\u1740?\\u1575?\\u1583?"_s)) << rtf.toStdString();
    EXPECT_EQ(rtf.count(u'{'), rtf.count(u'}'));
}

// Persian labels set numbers apart with isolate marks: the number becomes a left-to-right run of
// its own in the right-to-left paragraph, set apart there once.
TEST_F(ReportDocumentExportTest, RtfWritesIsolatedNumbersAsLeftToRightRuns)
{
    engine.setGetValue([](const QString &) -> QString { return u"021-88776655"_s; });
    const PreparedReport report =
        prepare(u"<band type=\"reportTitle\" name=\"T\" height=\"20\">"
                "<memo name=\"tell\" left=\"10\" top=\"5\" width=\"90\" height=\"8\" rtl=\"true\" "
                "align=\"right\" text=\"تلفن : \u2066[Tell]\u2069\"/></band>"_s);
    ASSERT_TRUE(exportRtf(report, dir.filePath(u"tell.rtf"_s)).ok());
    const QString rtf = written(u"tell.rtf"_s);
    EXPECT_TRUE(rtf.contains(QRegularExpression(u"\\{\\\\ltrch[^ {}]*\\\\rtlch[^ {}]* \\\\u1578\\?[^{}]*: \\}"
                                                "\\{\\\\rtlch[^ {}]*\\\\ltrch[^ {}]* "
                                                "\\\\u8294\\?021-88776655\\\\u8297\\?\\}"_s)))
        << rtf.toStdString();
    EXPECT_EQ(rtf.count(u"\\u8294?"_s), 1);
    EXPECT_EQ(rtf.count(u"\\u8297?"_s), 1);
}

// Counts and calculations printed reversed in a right-to-left memo ("2*2.5" for "2.5*2"): in
// HTML they stand in a left-to-right stretch that does not wrap, in RTF in a left-to-right isolate
// (left-to-right marks are lost on the way into LibreOffice Writer).
TEST_F(ReportDocumentExportTest, CountsAndCalculationsStayLeftToRightInHtmlAndRtf)
{
    engine.setGetValue([](const QString &name) { return name == u"#a"_s ? u"2.5*2"_s : u"2*3x4/2"_s; });
    const PreparedReport report =
        prepare(u"<band type=\"reportTitle\" name=\"T\" height=\"20\">"
                "<memo left=\"120\" top=\"5\" width=\"13\" height=\"7\" rtl=\"true\" align=\"center\" "
                "format=\"numeric\" text=\"[#a]\"/>"
                "<memo left=\"60\" top=\"5\" width=\"50\" height=\"7\" rtl=\"true\" align=\"right\" "
                "text=\"تعداد [#b] عدد\"/></band>"_s);
    ASSERT_TRUE(exportHtml(report, dir.filePath(u"counts.html"_s)).ok());
    const QString html = written(u"counts.html"_s);
    const QString stretch = u"<span dir=\"ltr\" style=\"unicode-bidi:isolate;white-space:nowrap\">%1</span>"_s;
    EXPECT_TRUE(html.contains(QRegularExpression(u"<div class=\"m\" dir=\"ltr\" style=\"[^\"]*white-space:nowrap;"
                                                 "\"><span>2\\.5\\*2</span></div>"_s)))
        << html.toStdString();
    EXPECT_TRUE(html.contains(u"تعداد "_s + stretch.arg(u"2*3x4/2"_s) + u" عدد"_s)) << html.toStdString();

    ASSERT_TRUE(exportRtf(report, dir.filePath(u"counts.rtf"_s)).ok());
    const QString rtf = written(u"counts.rtf"_s);
    for (const QString &count : {u"2.5*2"_s, u"2*3x4/2"_s})
        EXPECT_TRUE(rtf.contains(QRegularExpression(u"\\{\\\\rtlch[^ {}]*\\\\ltrch[^ {}]* \\\\u8294\\?"_s
                                                    + QRegularExpression::escape(count) + u"\\\\u8297\\?\\}"_s)))
            << rtf.toStdString();
    EXPECT_EQ(rtf.count(u'{'), rtf.count(u'}'));
}

// LibreOffice Writer drops left-to-right marks as it reads an RTF file: a count typed "2.5*2"
// was printed "2*2.5" and an amount broke inside its cell. Writer has not our Vazir either and
// draws in a wider face: the sum row's bold "1,712,146.32" read "1,712,146.3" and a 13-digit row
// total "1,099,999,998,9", their last digits wrapped under and cut. The file is read back as Writer
// lays it out (one conversion for every figure), and the text taken in the order it is printed.
TEST_F(ReportDocumentExportTest, WriterPrintsCountsAsTypedAndAmountsWhole)
{
    const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
    if (soffice.isEmpty())
    {
        // The project's setup installs it: where it ran, the figures are read back.
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "LibreOffice Writer (soffice) is missing; scripts/setup installs it";
        GTEST_SKIP() << "LibreOffice Writer (soffice) is not installed; scripts/setup installs it";
    }
    const QHash<QString, QString> values{{u"#a"_s, u"2.5*2"_s},         {u"#b"_s, u"2*3x4/2"_s},
                                         {u"#c"_s, u"451131.98"_s},     {u"#d"_s, u"1712146.32"_s},
                                         {u"#e"_s, u"1561499.99"_s},    {u"#f"_s, u"1099999998900"_s},
                                         {u"#g"_s, u"1099999998.75"_s}, {u"#h"_s, u"-12500000"_s}};
    engine.setGetValue([&values](const QString &name) { return values.value(name); });
    // The count and amount cells of the shipped sheet's rows, its bold sum row and payable, and a
    // count inside Persian text.
    const QString cell = u"<memo left=\"%1\" top=\"%2\" width=\"%3\" height=\"%4\" size=\"%5\" bold=\"%6\" "
                         "rtl=\"true\" align=\"center\" valign=\"center\" format=\"numeric\" frame=\"all\" "
                         "frameWidth=\"0.25\" text=\"[%7]\"/>"_s;
    const PreparedReport report =
        prepare(u"<band type=\"reportTitle\" name=\"T\" height=\"80\">"_s
                + cell.arg(122).arg(5).arg(13).arg(7).arg(9).arg(u"false"_s, u"#a"_s)
                + cell.arg(122).arg(13).arg(13).arg(7).arg(9).arg(u"false"_s, u"#b"_s)
                + cell.arg(0).arg(5).arg(23).arg(7).arg(9).arg(u"false"_s, u"#c"_s)
                + cell.arg(0).arg(21).arg(23).arg(8).arg(9).arg(u"true"_s, u"#d"_s)
                + cell.arg(23).arg(21).arg(21).arg(8).arg(9).arg(u"true"_s, u"#e"_s)
                + cell.arg(0).arg(30).arg(23).arg(7).arg(9).arg(u"false"_s, u"#f"_s)
                + cell.arg(63).arg(30).arg(23).arg(7).arg(9).arg(u"false"_s, u"#g"_s)
                + cell.arg(0).arg(40).arg(36).arg(7).arg(9.5).arg(u"true"_s, u"#d"_s)
                + cell.arg(44).arg(40).arg(19).arg(7).arg(9).arg(u"false"_s, u"#h"_s)
                + u"<memo left=\"40\" top=\"13\" width=\"60\" height=\"7\" size=\"9\" rtl=\"true\" "
                  "align=\"right\" text=\"تعداد [#a] عدد\"/></band>"_s);
    ASSERT_TRUE(exportRtf(report, dir.filePath(u"writer.rtf"_s)).ok());
    QProcess writer;
    writer.start(soffice, {u"-env:UserInstallation="_s + QUrl::fromLocalFile(dir.filePath(u"profile"_s)).toString(),
                           u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, dir.path(),
                           dir.filePath(u"writer.rtf"_s)});
    ASSERT_TRUE(writer.waitForFinished(180000));
    ASSERT_TRUE(QFile::exists(dir.filePath(u"writer.pdf"_s))) << writer.readAllStandardError().toStdString();
    const QString text = ReportTest::pdfText(dir.filePath(u"writer.pdf"_s));
    for (const QString &shown : {u"2.5*2"_s, u"2*3x4/2"_s, u"451,131.98"_s, u"1,712,146.32"_s, u"1,561,499.99"_s,
                                 u"1,099,999,998,900"_s, u"1,099,999,998.75"_s, u"-12,500,000"_s})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " in:\n" << text.toStdString();
    // Every figure whole, once for each of its cells.
    EXPECT_EQ(text.count(u"1,712,146.32"_s), 2) << text.toStdString();
}

TEST_F(ReportDocumentExportTest, UnwritableTargetIsAnErrorAndLeavesNoFile)
{
    const PreparedReport report = invoice();
    const QString missing = dir.filePath(u"no/such/folder/invoice"_s);
    EXPECT_FALSE(exportHtml(report, missing + u".html"_s).ok());
    EXPECT_FALSE(exportRtf(report, missing + u".rtf"_s).ok());
    EXPECT_FALSE(QFile::exists(missing + u".html"_s));
}
