#include <poppler-qt6.h>

#include <QFileDialog>
#include <QStackedWidget>

#include "JourneyHarness.h"
#include "report/PreparedReport.h"
#include "report/ReportPainter.h"
#include "report/widgets/ReportPreview.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "shell/output/widgets/OutputWiring.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
using Journey::JourneyTest;

class OutputJourney : public JourneyTest
{
protected:
    ~OutputJourney() override { OutputDialogs::ChooseFile = m_chooseFile; }

    // Where the export's save dialog puts the file.
    void saveExportsAs(const QString &path)
    {
        OutputDialogs::ChooseFile = [path](QWidget *, const QString &, const QString &) { return path; };
    }

private:
    decltype(OutputDialogs::ChooseFile) m_chooseFile = OutputDialogs::ChooseFile;
};

// The leftmost edge of anything on the page, in millimetres from the paper's edge.
double leftEdge(const PreparedPage &page)
{
    double left = page.paperWidth;
    for (const ReportObject &object : page.objects)
        left = std::min(left, object.bounds.left());
    return left;
}

// A fresh profile on the shipped sheet: preview and PDF as a new user gets them. Before, both came
// out in DejaVu Sans on 5 mm margins, eleven-digit amounts broke onto a second line, "A4" printed
// as "A۴" and the PDF named Qt as its producer.
TEST_F(OutputJourney, PreviewAndPdfOfAFreshProfileOnTheShippedSheet)
{
    ASSERT_FALSE(startProgram());
    ASSERT_TRUE(window().IsSheetLoaded());
    const TConfigDataSettings &sheet = window().currentSheet().ConfigDataSettings;
    invoice().SetHeaderValue(u"Tittle"_s, u"فاکتور فروش"_s);
    invoice().AppendRows(0, {{u"کاغذ A4"_s, u"7"_s, QString(), u"1234567890"_s, QString(), u"99999999"_s},
                             {u"خودکار آبی"_s, u"12"_s, QString(), u"25000"_s, QString(), QString()}});
    settle();

    trigger(actions().acPreview);
    ASSERT_TRUE(window().IsPreviewShowing());
    const auto *preview = PagesOf(window())->findChild<ReportPreview *>(u"Preview1"_s);
    ASSERT_TRUE(preview && preview->report());
    const PreparedReport &report = *preview->report();
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_NEAR(leftEdge(report.pages[0]), sheet.margin_left, 0.01);
    for (const ReportObject &object : report.pages[0].objects)
    {
        if (object.kind != ObjectKind::Memo)
            continue;
        EXPECT_EQ(object.font.family, u"Vazir"_s) << object.name.toStdString();
        if (object.displayFormat != DisplayFormat::Numeric || object.text.isEmpty())
            continue;
        ReportObject unlimited = object;
        unlimited.bounds.setWidth(1000);
        EXPECT_DOUBLE_EQ(memoTextHeight(object, object.text), memoTextHeight(unlimited, object.text))
            << object.name.toStdString() << " breaks " << object.text.toStdString();
    }
    snapshot(u"output-preview"_s);
    trigger(actions().acExitPreview);

    const QString path = homeFile(u"invoice.pdf"_s);
    saveExportsAs(path);
    trigger(actions().actPDF);
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    ASSERT_TRUE(pdf) << "no PDF written";
    EXPECT_EQ(pdf->info(u"Producer"_s), u"Quarvelton Durvan Report"_s);
    EXPECT_EQ(pdf->info(u"Title"_s), u"فاکتور فروش"_s);
    QStringList fonts;
    for (const Poppler::FontInfo &font : pdf->fonts())
    {
        fonts << font.name();
        EXPECT_TRUE(font.isEmbedded()) << font.name().toStdString();
    }
    EXPECT_FALSE(fonts.filter(u"Vazir"_s).isEmpty()) << fonts.join(u' ').toStdString();
    EXPECT_TRUE(fonts.filter(u"DejaVu"_s).isEmpty()) << fonts.join(u' ').toStdString();
    // The paper as the sheet's layout has it; the sheet's margins leave the same room.
    const QSizeF paper = pdf->page(0)->pageSizeF();
    EXPECT_NEAR(paper.width() / 72 * 25.4, 210, 0.5);

    // The text layer in plain Persian letters, the digits of numbers Persian, codes as typed.
    const QString text = pdf->page(0)->text(QRectF());
    for (const QString &word : {u"فاکتور فروش"_s, u"خودکار آبی"_s, u"A4"_s,
                                u"\u06F1,\u06F2\u06F3\u06F4,\u06F5\u06F6\u06F7,\u06F8\u06F9\u06F0"_s})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains(u"A\u06F4"_s));
    EXPECT_FALSE(text.contains(u"1234567890"_s));
}
// The PDF export and Ctrl+S ask for a file name in Qt's own file chooser; a new user met it in
// English ("Save As", "Look in:", "Cancel") in the middle of a Persian program.
TEST_F(OutputJourney, TheFileChooserSpeaksTheProgramsLanguage)
{
    ASSERT_FALSE(startProgram());
    QFileDialog chooser(&window());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    for (const auto &[label, english] :
         {std::pair{QFileDialog::LookIn, u"Look in:"_s}, std::pair{QFileDialog::FileName, u"File &name:"_s},
          std::pair{QFileDialog::FileType, u"Files of type:"_s}, std::pair{QFileDialog::Reject, u"Cancel"_s}})
    {
        const QString shown = chooser.labelText(label);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_NE(shown, english);
    }
}
} // namespace
