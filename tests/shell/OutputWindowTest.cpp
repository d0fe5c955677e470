/*
 * Drives the main window's output commands through its actions: the preview with its page status,
 * zoom and theme, the PDF, HTML, RTF and GIF exports, and the multi-printer panel. SetUp builds
 * the window with fake prompts, loads the sales sheet and wires the output commands. It also
 * replaces OutputDialogs::ChooseFile with a lambda that records each offer and returns `chosen`,
 * so the test decides the file and an empty `chosen` stands for a cancel. Screenshots are taken
 * only when DURVAN_SCREENSHOTS names a folder.
 */
#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ShellFakes.h"
#include "report/widgets/ReportPreview.h"
#include "sheet/Invoice.h"
#include "shell/StartupParams.h"
#include "shell/widgets/OutputWiring.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class OutputWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshSettingsFolder();
        // invoice, state and prompts are declared above window, so they are built before it and
        // destroyed after it.
        window = std::make_unique<TfrmDurvanMain>(TShellServices{}, invoice, state, prompts, nullptr, false);
        ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
        // The returned handle is kept in `wiring` for the fixture's life; it is released by its
        // shared_ptr deleter at teardown.
        wiring = WireOutputCommands(*window, prompts);
        // Each call adds "offered|filter" to offers and hands back whatever `chosen` holds at that
        // moment.
        OutputDialogs::ChooseFile = [this](QWidget *, const QString &offered, const QString &filter)
        {
            offers << offered + u'|' + filter;
            return chosen;
        };
        // A fixed 1366×768 size keeps the layout and the screenshots the same from run to run.
        window->resize(1366, 768);
        window->show();
    }

    Durvan::Report::ReportPreview *preview() const
    {
        // Returns null when no preview widget named Preview1 sits under the page stack, so callers
        // assert on it first.
        return window->pages()->findChild<Durvan::Report::ReportPreview *>(u"Preview1"_s);
    }

    void shoot(const QString &name, QWidget *what = nullptr)
    {
        // Without the variable this does nothing; with it, the given widget, or the whole window,
        // is saved as name.png.
        const QString folder = qEnvironmentVariable("DURVAN_SCREENSHOTS");
        if (!folder.isEmpty())
            (what ? what : window.get())->grab().save(folder + u'/' + name + u".png"_s);
    }

    QTemporaryDir out;
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    std::unique_ptr<TfrmDurvanMain> window;
    std::shared_ptr<void> wiring;
    QString chosen;
    QStringList offers;
};
} // namespace

TEST_F(OutputWindow, PreviewShowsThePagesZoomsAndSearches)
{
    window->action(u"acPreview"_s)->trigger();
    ASSERT_TRUE(window->IsPreviewShowing());
    ASSERT_NE(preview(), nullptr);
    ASSERT_GE(preview()->pageCount(), 1);
    const auto *status = window->findChild<QLabel *>(u"lblStatus2"_s);
    ASSERT_NE(status, nullptr);
    // The status reads "صفحه 1 از N" with N the page count; a three-page preview gives "صفحه 1 از
    // 3".
    EXPECT_EQ(status->text(), u"صفحه 1 از "_s + QString::number(preview()->pageCount()));
    window->action(u"acZoomIn"_s)->trigger();
    const auto *zoomBox = window->findChild<QComboBox *>(u"cmbZoomPreview"_s);
    ASSERT_NE(zoomBox, nullptr);
    EXPECT_EQ(zoomBox->currentText(), u"110 %"_s);
    for (const bool dark : {false, true})
    {
        window->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        // Pending events are run so the new theme is painted before the grab.
        QApplication::processEvents();
        shoot(dark ? u"output-preview-dark"_s : u"output-preview-light"_s);
    }
    window->action(u"acExitPreview"_s)->trigger();
    EXPECT_FALSE(window->IsPreviewShowing());
    EXPECT_TRUE(status->text().isEmpty());
}

TEST_F(OutputWindow, ExportsWriteTheFileAndACancelWritesNothing)
{
    // An empty `chosen` acts as a cancel: the chooser is offered once, nothing lands in the folder
    // and no message is shown.
    chosen.clear();
    window->action(u"actPDF"_s)->trigger();
    EXPECT_EQ(offers.size(), 1);
    EXPECT_TRUE(out.isValid());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());

    for (const QString &name : {u"invoice.pdf"_s, u"invoice.html"_s, u"invoice.rtf"_s, u"invoice.gif"_s})
    {
        chosen = out.filePath(name);
        // The extension picks the action: rtf goes through actDOC, and anything not pdf, html or
        // rtf goes through actGIF.
        const QString action = name.endsWith(u"pdf"_s)    ? u"actPDF"_s
                               : name.endsWith(u"html"_s) ? u"actHTML"_s
                               : name.endsWith(u"rtf"_s)  ? u"actDOC"_s
                                                          : u"actGIF"_s;
        window->action(action)->trigger();
        EXPECT_TRUE(QFile::exists(chosen)) << name.toStdString();
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    // The PDF is opened with Poppler to read its Author entry.
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(out.filePath(u"invoice.pdf"_s));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->info(u"Author"_s), u"Quarvelton"_s);
}

TEST_F(OutputWindow, PrintersPanelOpensBesideTheRibbon)
{
    window->action(u"actMultiPrinterSettings"_s)->trigger();
    // Waits so the panel is open before its visibility is checked.
    QTest::qWait(400);
    auto *panel = window->findChild<QWidget *>(u"pnlMultiPrinter"_s);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(window->findChild<QWidget *>(u"pnlMultiPrinterDefaultItem"_s)->isVisible());
    for (const bool dark : {false, true})
    {
        window->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        QApplication::processEvents();
        shoot(dark ? u"output-printers-dark"_s : u"output-printers-light"_s);
    }
    // The same action is triggered a second time to close the panel.
    window->action(u"actMultiPrinterSettings"_s)->trigger();
    EXPECT_FALSE(panel->isVisible());
}
