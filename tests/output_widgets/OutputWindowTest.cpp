#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "output/SheetPrintSettings.h"
#include "output/widgets/MultiPrinterPanel.h"
#include "report/ReportPainter.h"
#include "report/widgets/ReportPreview.h"
#include "report/widgets/SystemPrinters.h"
#include "sheet/Invoice.h"
#include "shell/MainSettings.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/output/widgets/OutputWiring.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "shell/window_api/TQVRibbonGroup.h"
#include "support/WindowParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class OutputWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        makeWindow();
        // The print boxes are on the output tab, made when the user first opens it; the user
        // then returns to the invoice's tab.
        RibbonOf(*window)->setCurrentTab(1);
        RibbonOf(*window)->setCurrentTab(0);
    }

    void makeWindow()
    {
        // The program's own fonts, as it registers them at start-up.
        for (const QString &font : {u"VAZIR"_s, u"VAZIRBOLD"_s})
            QFontDatabase::addApplicationFont(u":/fonts/"_s + font);
        FreshSettingsFolder();
        TShellServices services;
        services.SheetChooser = &chooser;
        services.Options = options;
        services.CreateCustomerWindow = [this](QWidget *) {
            auto made = std::make_unique<FakeCustomerWindow>(nullptr);
            customers = made.get();
            return made;
        };
        MadeMainWindow made = MakeMainWindow(services, invoice, state, prompts);
        window = std::move(made.window);
        helpers = made.helpers;
        ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
        wiring = WireMainWindowOutput(*window, helpers, prompts);
        OutputDialogs::ChooseFile = [this](QWidget *, const QString &offered, const QString &filter) {
            offers << offered + u'|' + filter;
            return chosen;
        };
        window->resize(1366, 768);
        window->show();
    }

    Durvan::Report::ReportPreview *preview() const
    {
        return PagesOf(*window)->findChild<Durvan::Report::ReportPreview *>(u"Preview1"_s);
    }

    void shoot(const QString &name, QWidget *what = nullptr)
    {
        const QString folder = qEnvironmentVariable("DURVAN_SCREENSHOTS");
        if (!folder.isEmpty())
            (what ? what : window.get())->grab().save(folder + u'/' + name + u".png"_s);
    }

    // The prepared report of a preview the window shows now.
    const Durvan::Report::PreparedReport &previewed()
    {
        window->actions().acPreview->trigger();
        EXPECT_NE(preview()->report(), nullptr);
        static const Durvan::Report::PreparedReport none;
        return preview()->report() ? *preview()->report() : none;
    }

    int spin(const QString &name) const
    {
        const auto *box = window->findChild<QSpinBox *>(name);
        EXPECT_NE(box, nullptr) << name.toStdString();
        return box ? box->value() : -1000;
    }

    void setSpin(const QString &name, int value)
    {
        auto *box = window->findChild<QSpinBox *>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        box->setValue(value);
    }

    FakeSheetChooser chooser;
    QTemporaryDir out;
    Durvan::TStartupState state;
    FakePrompts prompts;
    Invoice invoice;
    std::unique_ptr<TfrmDurvanMain> window;
    MainWindowHelpers helpers;
    std::shared_ptr<void> wiring;
    FakeCustomerWindow *customers = nullptr;
    QString chosen;
    QStringList offers;
    // The window's options when a test gives its own.
    IOptionsValues *options = nullptr;
};

// The window as it starts: only the page of the ribbon's first tab is built.
class OutputRibbonAtStart : public OutputWindow
{
protected:
    void SetUp() override { makeWindow(); }
};
} // namespace

// The output tab's page is built when the user first clicks its tab. Until then no print box
// exists; once built, the boxes show the values as they are then, the groups stand in the order
// the window adds them, and the output tab's commands work from them.
TEST_F(OutputRibbonAtStart, TheOutputPageIsBuiltWhenItsTabIsFirstClicked)
{
    TQVRibbon *ribbon = RibbonOf(*window);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(window->findChild<QSpinBox *>(u"spnMarginRight"_s), nullptr);
    EXPECT_TRUE(ribbon->pageAt(1)->findChildren<TQVRibbonGroup *>().isEmpty());
    EXPECT_FALSE(ribbon->pageAt(0)->findChildren<TQVRibbonGroup *>().isEmpty());
    // The document's margin and the sheet's copies change before the boxes exist.
    invoice.SetHeaderValue(u"MarginRight"_s, u"17"_s);
    window->printSettings().PrintCopyCount = 3;

    QTabBar *tabs = ribbon->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QApplication::processEvents();
    EXPECT_EQ(ribbon->currentTab(), 1);
    EXPECT_EQ(spin(u"spnMarginRight"_s), 17);
    EXPECT_EQ(spin(u"edtPrintCopyCount"_s), 3);
    QStringList captions;
    for (const TQVRibbonGroup *group : ribbon->pageAt(1)->findChildren<TQVRibbonGroup *>())
        captions.append(group->caption());
    EXPECT_EQ(captions.mid(captions.size() - 2), (QStringList{u"برگ خروجی"_s, u"تصویر"_s}));
    EXPECT_TRUE(ribbon->pageAt(2)->isAncestorOf(window->findChild<QComboBox *>(u"cmbFontName"_s)));
    // Built once: going back and again shows the same boxes.
    QSpinBox *margin = window->findChild<QSpinBox *>(u"spnMarginRight"_s);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(window->findChildren<QSpinBox *>(u"spnMarginRight"_s), QList<QSpinBox *>{margin});
}

TEST_F(OutputWindow, PreviewShowsThePagesZoomsAndSearches)
{
    window->actions().acPreview->trigger();
    ASSERT_TRUE(window->IsPreviewShowing());
    ASSERT_NE(preview(), nullptr);
    ASSERT_GE(preview()->pageCount(), 1);
    const auto *status = window->findChild<QLabel *>(u"lblStatus2"_s);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), u"صفحه 1 از "_s + QString::number(preview()->pageCount()));
    window->actions().acZoomIn->trigger();
    const auto *zoomBox = window->findChild<QComboBox *>(u"cmbZoomPreview"_s);
    ASSERT_NE(zoomBox, nullptr);
    EXPECT_EQ(zoomBox->currentText(), u"110 %"_s);
    for (const bool dark : {false, true})
    {
        window->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        QApplication::processEvents();
        shoot(dark ? u"output-preview-dark"_s : u"output-preview-light"_s);
    }
    window->actions().acExitPreview->trigger();
    EXPECT_FALSE(window->IsPreviewShowing());
    EXPECT_TRUE(status->text().isEmpty());
}

TEST_F(OutputWindow, ExportsWriteTheFileAndACancelWritesNothing)
{
    chosen.clear();
    window->actions().actPDF->trigger();
    EXPECT_EQ(offers.size(), 1);
    EXPECT_TRUE(out.isValid());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());

    for (const QString &name : {u"invoice.pdf"_s, u"invoice.html"_s, u"invoice.rtf"_s, u"invoice.gif"_s})
    {
        chosen = out.filePath(name);
        const MainWindowActions &a = window->actions();
        TAction *action = name.endsWith(u"pdf"_s)    ? a.actPDF
                          : name.endsWith(u"html"_s) ? a.actHTML
                          : name.endsWith(u"rtf"_s)  ? a.actDOC
                                                     : a.actGIF;
        action->trigger();
        EXPECT_TRUE(QFile::exists(chosen)) << name.toStdString();
    }
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(out.filePath(u"invoice.pdf"_s));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->info(u"Author"_s), u"Quarvelton"_s);
}

// An invoice saved under a name that just fits (a customer's long name) offered its exports the
// same name with a longer ending, ".html" past what the disk takes and a save can write over: cut
// before the ending.
TEST_F(OutputWindow, ExportsOfALongNamedInvoiceAreOfferedANameTheDiskTakes)
{
    const QString stem = QString(122, QChar(u'ش'));
    ASSERT_EQ(QFile::encodeName(stem + u".qkf"_s).size(), 248);
    helpers.documentCommands->document().setFileName(out.filePath(stem + u".qkf"_s));
    chosen.clear();
    window->actions().actHTML->trigger();
    window->actions().actPDF->trigger();
    ASSERT_EQ(offers.size(), 2);
    EXPECT_EQ(offers.at(0).section(u'|', 0, 0), out.filePath(stem.chopped(1) + u".html"_s));
    EXPECT_EQ(offers.at(1).section(u'|', 0, 0), out.filePath(stem + u".pdf"_s));
}

// The exports asked for the file before the customer check: a user who then answered «خیر»
// had chosen a file for nothing.
class OutputAskingForACustomer : public OutputWindow
{
protected:
    void SetUp() override
    {
        asking.showEmptyCustMsg = true;
        options = &asking;
        OutputWindow::SetUp();
    }
    FakeOptions asking;
};

TEST_F(OutputAskingForACustomer, ExportsCheckTheCustomerBeforeAskingForTheFile)
{
    const MainWindowActions &a = window->actions();
    const QList<TAction *> exports{a.actPDF, a.actJPG, a.actBMP, a.actGIF, a.actHTML, a.actDOC};
    prompts.answerYes = false;
    for (TAction *action : exports)
        action->trigger();
    EXPECT_EQ(prompts.questions.size(), exports.size());
    EXPECT_TRUE(offers.isEmpty()) << offers.join(u'\n').toStdString();

    prompts.answerYes = true;
    chosen = out.filePath(u"invoice.pdf"_s);
    a.actPDF->trigger();
    EXPECT_EQ(offers.size(), 1);
    EXPECT_TRUE(QFile::exists(chosen));
}

// The window's runs read their values through its report values: the number in the colour of
// the settings, the note's markup as HTML with a customer field found by its caption, and a
// customer's markup characters as written.
TEST_F(OutputWindow, ReportsReadTheWindowsReportValues)
{
    window->settings().NumberColor = u"0000FF"_s; // blue-green-red: red
    invoice.SetHeaderValue(u"Number"_s, u"417"_s);
    // The customer's fields by the captions the customer window gives them.
    ASSERT_NE(customers, nullptr);
    customers->captions.insert(u"CustAdr"_s, u"محل تحویل"_s);
    invoice.SetHeaderValue(u"CustAdr"_s, u"انبار شماره ۲"_s);
    invoice.SetHeaderValue(u"Note"_s, u"**پرداخت نقدی** __تحویل فوری__ در ==مشتری.محل تحویل=="_s);
    invoice.SetHeaderValue(u"CustName"_s, u"<b>x"_s);

    window->actions().acPreview->trigger();
    ASSERT_NE(preview()->report(), nullptr);
    const QString texts = preview()->report()->pageTexts(0).join(u'\n');
    EXPECT_TRUE(texts.contains(u"<font color=\"#00FF0000\">417</font>"_s)) << texts.toStdString();
    EXPECT_TRUE(texts.contains(u"<b>پرداخت نقدی</b> <i>تحویل فوری</i> در انبار شماره ۲"_s)) << texts.toStdString();
    EXPECT_TRUE(texts.contains(u"&lt;b&gt;x"_s)) << texts.toStdString();
    shoot(u"output-report-values"_s, preview());
    window->actions().acExitPreview->trigger();

    chosen = out.filePath(u"values.pdf"_s);
    window->actions().actPDF->trigger();
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(chosen);
    ASSERT_TRUE(pdf);
    if (const QString folder = qEnvironmentVariable("DURVAN_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(chosen, folder + u"/output-report-values.pdf"_s);
    const QString text = pdf->page(0)->text(QRectF());
    // The number's digits are Persian there while the option asks for it.
    for (const QString &word : {u"پرداخت"_s, u"فوری"_s, u"انبار"_s, u"b>x"_s, u"۴۱۷"_s})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains(u"**"_s));
}

namespace
{
// The printers panel from its ribbon button; null when it did not show.
QWidget *OpenPrintersPanel(TfrmDurvanMain &window)
{
    window.actions().actMultiPrinterSettings->trigger();
    QWidget *panel = nullptr;
    // The panel slides in; a busy machine takes longer than the slide's own time.
    const bool shown = QTest::qWaitFor(
        [&] {
            panel = window.findChild<QWidget *>(u"pnlMultiPrinter"_s);
            return panel && panel->isVisible();
        },
        10000);
    return shown ? panel : nullptr;
}
} // namespace

TEST_F(OutputWindow, PrintersPanelOpensBesideTheRibbon)
{
    QWidget *panel = OpenPrintersPanel(*window);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(window->findChild<QWidget *>(u"pnlMultiPrinterDefaultItem"_s)->isVisible());
    for (const bool dark : {false, true})
    {
        window->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        QApplication::processEvents();
        shoot(dark ? u"output-printers-dark"_s : u"output-printers-light"_s);
    }
    window->actions().actMultiPrinterSettings->trigger();
    EXPECT_FALSE(panel->isVisible());
}

// The panel belongs to the output tab's button: the user going to another ribbon tab leaves it
// behind instead of finding it over the rows.
TEST_F(OutputWindow, PrintersPanelStepsAsideForAnotherRibbonTab)
{
    QTabBar *tabs = RibbonOf(*window)->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QWidget *panel = OpenPrintersPanel(*window);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(panel->isVisible());
}

// A real print through the system's printers: CUPS with the PDF printers scripts/setup installs,
// where its daemon runs. Build machines without a printing daemon skip it.
TEST_F(OutputWindow, FastPrintSendsOneJobToEachChosenSystemPrinter)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty())
        GTEST_SKIP() << "no printing daemon with a printer runs here (CUPS: lpstat -p lists none)";
    invoice.SetHeaderValue(u"CustName"_s, u"فروشگاه آزمایش چاپ"_s);
    auto *panel = window->findChild<MultiPrinterPanel *>();
    ASSERT_NE(panel, nullptr);
    panel->setChosen(printers.mid(0, 2));
    window->actions().actFastAndMultiPrint->trigger();
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();

    // The print dialog's way, to the printer the user picks there.
    Durvan::Report::setPrintDialogAnswer([&printers](QPrinter &printer, QWidget *) {
        printer.setPrinterName(printers.last());
        return true;
    });
    window->actions().acPrint->trigger();
    Durvan::Report::setPrintDialogAnswer({});
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'\n').toStdString();
}

// A fresh profile on the shipped sheet: what used to print in DejaVu Sans on 5 mm margins, with
// eleven-digit amounts broken onto a second line and the writer's name as the producer.
TEST_F(OutputWindow, FreshProfilePrintsInTheSheetsFontsOnItsMargins)
{
    const auto *fontBox = window->findChild<QComboBox *>(u"cmbFontName"_s);
    ASSERT_NE(fontBox, nullptr);
    EXPECT_EQ(fontBox->currentText(), u"Default"_s);
    for (const QString &name : {u"spnMarginLeft"_s, u"spnMarginRight"_s, u"spnMarginTop"_s, u"spnMarginBottom"_s})
        EXPECT_EQ(spin(name), 10) << name.toStdString();

    // Amounts as large as the columns must hold.
    invoice.AppendRows(0, {{u"کاغذ A4"_s, u"7"_s, QString(), u"1234567890"_s, QString(), u"99999999"_s}});
    const Durvan::Report::PreparedReport &report = previewed();
    ASSERT_FALSE(report.pages.empty());
    double left = 1000;
    for (const Durvan::Report::ReportObject &object : report.pages[0].objects)
    {
        left = std::min(left, object.bounds.left());
        if (object.kind == Durvan::Report::ObjectKind::Memo)
        {
            EXPECT_EQ(object.font.family, u"Vazir"_s) << object.name.toStdString();
        }
        if (object.displayFormat != Durvan::Report::DisplayFormat::Numeric || object.text.isEmpty())
            continue;
        Durvan::Report::ReportObject unlimited = object;
        unlimited.bounds.setWidth(1000);
        EXPECT_DOUBLE_EQ(Durvan::Report::memoTextHeight(object, object.text),
                         Durvan::Report::memoTextHeight(unlimited, object.text))
            << object.name.toStdString() << ": " << object.text.toStdString();
    }
    EXPECT_NEAR(left, 10, 0.01);
    window->actions().acExitPreview->trigger();

    chosen = out.filePath(u"fresh.pdf"_s);
    window->actions().actPDF->trigger();
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(chosen);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->info(u"Producer"_s), u"Quarvelton Durvan Report"_s);
    QStringList fonts;
    for (const Poppler::FontInfo &font : pdf->fonts())
        fonts << font.name();
    EXPECT_TRUE(fonts.filter(u"Vazir"_s).size() > 0) << fonts.join(u' ').toStdString();
    EXPECT_TRUE(fonts.filter(u"DejaVu"_s).isEmpty()) << fonts.join(u' ').toStdString();
    const QString text = pdf->page(0)->text(QRectF());
    EXPECT_TRUE(text.contains(u"A4"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\u06F1,\u06F2\u06F3\u06F4"_s)) << text.toStdString();
    if (const QString folder = qEnvironmentVariable("DURVAN_SCREENSHOTS"); !folder.isEmpty())
        QFile::copy(chosen, folder + u"/output-fresh-profile.pdf"_s);
}

TEST_F(OutputWindow, PrintBoxesKeepWhatTheUserSetsAndFollowTheDocument)
{
    setSpin(u"spnMoveH"_s, 3);
    setSpin(u"edtPrintCopyCount"_s, 2);
    setSpin(u"spnMarginRight"_s, 12);
    auto *sizeBox = window->findChild<QComboBox *>(u"cmbFontSize"_s);
    ASSERT_NE(sizeBox, nullptr);
    sizeBox->setCurrentIndex(8); // "+2"
    // The margin the user sets is the invoice's, so its document keeps it.
    EXPECT_EQ(invoice.HeaderValue(u"MarginRight"_s), u"12"_s);

    // The sheet again (as at the next start): its settings come back, and its margins stand
    // over the stored ones until a document brings its own.
    ASSERT_TRUE(window->LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    EXPECT_EQ(spin(u"spnMoveH"_s), 3);
    EXPECT_EQ(spin(u"edtPrintCopyCount"_s), 2);
    EXPECT_EQ(sizeBox->currentIndex(), 8);
    EXPECT_EQ(spin(u"spnMarginRight"_s), 10);
    TQVIniFiles kept;
    ASSERT_TRUE(kept.LoadFromFile(Durvan::SheetSettingsPath(invoice.Sheet().ConfigDataInfo.GID).value()).ok());
    QString right;
    EXPECT_TRUE(kept.ReadString(Durvan::SheetFormSection(), u"spnMarginRight.Value"_s, QString(), right));
    EXPECT_EQ(right, u"12"_s);

    // What a document opened sets: the boxes and the printout follow it.
    invoice.SetHeaderValue(u"MarginLeft"_s, u"20"_s);
    EXPECT_EQ(spin(u"spnMarginLeft"_s), 20);
    const Durvan::Report::PreparedReport &report = previewed();
    ASSERT_FALSE(report.pages.empty());
    double left = 1000;
    for (const Durvan::Report::ReportObject &object : report.pages[0].objects)
        left = std::min(left, object.bounds.left());
    // Shifted 3 mm right on A4 paper, which the layout already is.
    EXPECT_NEAR(left, 23, 0.01);
    for (const bool dark : {false, true})
    {
        window->actions().acExitPreview->trigger();
        window->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite);
        RibbonOf(*window)->setCurrentTab(1);
        QApplication::processEvents();
        shoot(dark ? u"output-tab-dark"_s : u"output-tab-light"_s);
    }
}

TEST_F(OutputWindow, AnotherSheetsLayoutIsChosenOnTheOutputTab)
{
    TAction *current = window->actions().actSelCurPrintReport;
    TAction *other = window->actions().actSelOtherPrintReport;
    TAction *choose = window->actions().actSelPrintReport;
    // Each has a button on the ribbon.
    for (TAction *action : {current, other, choose})
    {
        const QList<QToolButton *> buttons = RibbonOf(*window)->findChildren<QToolButton *>();
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [action](QToolButton *b) {
            return b->defaultAction() == action;
        })) << action->objectName().toStdString();
        EXPECT_FALSE(action->text().isEmpty()) << action->objectName().toStdString();
    }
    EXPECT_TRUE(current->isChecked());
    EXPECT_FALSE(choose->isEnabled());
    other->trigger();
    EXPECT_TRUE(choose->isEnabled());

    chooser.answer = QStringLiteral(DURVAN_SALES_SHEET);
    choose->trigger();
    EXPECT_TRUE(other->isChecked());
    EXPECT_EQ(&window->printSheet(), &window->otherSheet());
    const auto *sheetName = window->findChild<TAction *>(u"actCurPrintReportName"_s);
    ASSERT_NE(sheetName, nullptr);
    EXPECT_EQ(sheetName->text(), window->otherSheet().ConfigDataInfo.Name);
    EXPECT_FALSE(previewed().pages.empty());
    window->actions().acExitPreview->trigger();

    current->trigger();
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_EQ(&window->printSheet(), &invoice.Sheet());
}
