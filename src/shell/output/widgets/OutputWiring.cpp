/*
 * Connects the main window's output actions to one report pipeline. A Wiring object, built from
 * the window parts, holds the invoice report, the report engine, the printer backend and the
 * output commands, and every handler reaches it through a raw pointer. Each preview, print or
 * export first prepares the report from the current print settings. Print goes through WindowHost,
 * which checks the customer and draws or gives back a document number around the output. Ribbon
 * groups are registered to be built later by the window, while the printers panel, search and
 * screen shot actions are created here under the window widget.
 */
#include "shell/output/widgets/OutputWiring.h"

#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTimer>

#include "documents/DocumentCommands.h"
#include "documents/SaveFolders.h"
#include "foundation/FileFunctions.h"
#include "foundation/Logging.h"
#include "foundation/QVIniFile.h"
#include "foundation/WriteFailure.h"
#include "foundation/widgets/FloatingPanels.h"
#include "output/InvoicePrintSettings.h"
#include "output/InvoiceReport.h"
#include "output/SheetPrintSettings.h"
#include "output/widgets/MultiPrinterPanel.h"
#include "report/OutputCommands.h"
#include "report/OutputTexts.h"
#include "report/PreviewNavigation.h"
#include "report/PrintPreparation.h"
#include "report/ReportBinding.h"
#include "report/ReportEngine.h"
#include "report/widgets/ReportPreview.h"
#include "report/widgets/SystemPrinters.h"
#include "sheet/Invoice.h"
#include "sheet/NameResolver.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "sheet/ShellPrompts.h"
#include "shell/ISettingsFiles.h"
#include "shell/MainSettings.h"
#include "shell/OptionsValues.h"
#include "shell/ReportWindowValues.h"
#include "shell/SettingsWrites.h"
#include "shell/ShellDocument.h"
#include "shell/output/widgets/PrintRibbonControls.h"
#include "shell/output/widgets/ScreenShot.h"
#include "shell/parties/CustomerCheck.h"
#include "shell/parties/ISellerProfiles.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"
#include "shell/window_api/TQVRibbonGroup.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace OutputDialogs
{
// Passes the offered path as the dialog's start file, with an empty caption.
std::function<QString(QWidget *, const QString &, const QString &)> ChooseFile =
    [](QWidget *parent, const QString &offered, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, QString(), offered, filter);
    };
// The find handler reads an empty result as cancelled, and QInputDialog::getText returns empty
// when the user cancels.
std::function<QString(QWidget *)> AskSearchText = [](QWidget *parent) {
    return QInputDialog::getText(parent, u"جستجو"_s, u"متن:"_s);
};
} // namespace OutputDialogs

namespace
{
// Adapts the window to the output commands' host: customer check from the invoice header and
// options, number callbacks forwarded only when set, and messages through the prompts.
class WindowHost final : public Durvan::IOutputHost
{
public:
    WindowHost(const Invoice &invoice, const IOptionsValues &options, IShellPrompts &prompts,
               std::function<void()> newNumber, std::function<void()> numberForPaper,
               std::function<void(bool)> numberOnPaper)
        : m_invoice(invoice), m_options(options), m_prompts(prompts), m_newNumber(std::move(newNumber)),
          m_numberForPaper(std::move(numberForPaper)), m_numberOnPaper(std::move(numberOnPaper))
    {
    }

    // Reads the "CustName" header value; whether an empty name passes or is warned about depends
    // on ShowEmptyCustMsg, weighed inside OutputCustEntered.
    bool CustEntered() override
    {
        return Durvan::OutputCustEntered(m_invoice.HeaderValue(u"CustName"_s), m_options.ShowEmptyCustMsg(), m_prompts);
    }
    // Each number callback is optional; an empty std::function makes the call do nothing instead
    // of throwing bad_function_call.
    void NewNumber() override
    {
        if (m_newNumber)
            m_newNumber();
    }
    void NumberForPaper() override
    {
        if (m_numberForPaper)
            m_numberForPaper();
    }
    void NumberOnPaper(bool wentOut) override
    {
        if (m_numberOnPaper)
            m_numberOnPaper(wentOut);
    }
    void ShowMessage(const QString &text) override { m_prompts.ShowMessage(text); }

private:
    // Held by reference, so the invoice, options and prompts must outlive the host that lives
    // inside Wiring.
    const Invoice &m_invoice;
    const IOptionsValues &m_options;
    IShellPrompts &m_prompts;
    std::function<void()> m_newNumber;
    std::function<void()> m_numberForPaper;
    std::function<void(bool)> m_numberOnPaper;
};

// Everything the output handlers share, kept in one object owned by the pointer WireOutputCommands
// returns.
struct Wiring
{
    // Members initialize in declaration order, so invoice, optionValues and prompts are bound
    // before report and host use them, and systemPrinters exists before printers may refer to it.
    // The pointers in parts are dereferenced unchecked, so invoice, actions, settings,
    // printSettings, options, files and reportValues must be non-null. commands captures this, so
    // the Wiring must stay at one address; make_shared keeps it there.
    Wiring(IMainWindow &window, IShellPrompts &prompts, OutputWindowParts parts)
        : window(window), invoice(*parts.invoice), actions(*parts.actions), mainSettings(*parts.settings),
          printSettings(*parts.printSettings), optionValues(*parts.options), files(*parts.files), prompts(prompts),
          seller(parts.seller), document(parts.document), otherSheet(std::move(parts.otherSheet)),
          report(invoice, *parts.reportValues, std::move(parts.printSheet)),
          host(invoice, optionValues, prompts, std::move(parts.newNumber), std::move(parts.numberForPaper),
               std::move(parts.numberOnPaper)),
          printers(parts.printers ? *parts.printers : systemPrinters),
          commands(host, printers, [this] { return prepare(); })
    {
    }

    // What the window would print now: its sheet's print settings, the invoice's margins and the
    // seller's pictures, taken the same way the command line takes them.
    InvoicePrintSettings settings() const
    {
        // Without seller profiles a default-constructed SellerProfile is passed instead of the
        // current one.
        return Durvan::PrintSettingsFor(printSettings, invoice, seller ? seller->Current() : SellerProfile());
    }

    // Settings are read again on every call, so a change in the ribbon's print boxes reaches the
    // next preview, print or export.
    Durvan::Result<PreparedReport> prepare() { return report.prepare(engine, settings()); }

    // settings() is called once, so the four copied fields come from the same reading.
    Durvan::OutputOptions options() const
    {
        const InvoicePrintSettings current = settings();
        Durvan::OutputOptions options;
        options.copies = current.copies;
        options.canvas = current.canvas;
        options.newNumberOnPrint = current.newNumberOnPrint;
        options.newNumberOnExport = current.newNumberOnExport;
        return options;
    }

    IMainWindow &window;
    Invoice &invoice;
    const MainWindowActions &actions;
    MainSettings &mainSettings;
    SheetPrintSettings &printSettings;
    IOptionsValues &optionValues;
    ISettingsFiles &files;
    IShellPrompts &prompts;
    const ISellerProfiles *seller;
    IShellDocument *document;
    std::function<const TQVDurvan &()> otherSheet;
    InvoiceReport report;
    WindowHost host;
    SystemPrinters systemPrinters;
    Durvan::IPrinterBackend &printers;
    ReportEngine engine;
    Durvan::OutputCommands commands;
    PrintRibbonControls *ribbon = nullptr;
    ReportPreview *preview = nullptr;
    MultiPrinterPanel *printersPanel = nullptr;
    QLabel *status = nullptr;
};

// A failed preparation shows its message and takes the window out of preview instead of leaving
// the page up.
void showPreview(Wiring &w)
{
    const Durvan::Result<PreparedReport> report = w.prepare();
    if (!report)
    {
        w.prompts.ShowMessage(report.error().message);
        w.window.ExitPreview();
        return;
    }
    // A new shared const PreparedReport is built from the result, so the preview can hold it.
    w.preview->setReport(std::make_shared<const PreparedReport>(report.value()));
}

// Order: customer check, a number drawn for paper, preparation, then the print dialog. Every
// failure after the draw calls NumberOnPaper(false). A false result also tells
// NumberOnPaper(false) and skips NewNumber; only a true result with newNumberOnPrint takes the
// next number.
void print(Wiring &w)
{
    // Without a customer, as OutputCustEntered judges, nothing is prepared and no number is drawn.
    if (!w.host.CustEntered())
        return;
    w.host.NumberForPaper();
    const Durvan::Result<PreparedReport> report = w.prepare();
    if (!report)
    {
        w.prompts.ShowMessage(report.error().message);
        w.host.NumberOnPaper(false);
        return;
    }
    const Durvan::OutputOptions options = w.options();
    const Durvan::Result<bool> printed =
        printWithDialog(report.value(), options.copies, options.canvas, &w.window.widget());
    if (!printed)
    {
        w.prompts.ShowMessage(Durvan::OutputTexts::PrintFailed + u'\n' + printed.error().message);
        w.host.NumberOnPaper(false);
        return;
    }
    w.host.NumberOnPaper(printed.value());
    if (printed.value() && options.newNumberOnPrint)
        w.host.NewNumber();
}

// Asks for a path through the save dialog, then hands the writing to the output commands. If the
// extension is "pdf" and the user picks "a/report", the file written is "a/report.pdf".
void exportAs(Wiring &w, Durvan::ExportKind kind)
{
    const QString extension = Durvan::OutputCommands::extension(kind);
    const auto choosePath = [&w, &extension]() -> QString {
        // With no name to offer, the dialog starts at the folder alone; otherwise the offered
        // name, fitted with the extension, is placed in that folder.
        const QString offered = Durvan::OutputCommands::offeredName(w.document->FileName());
        const QDir folder(Durvan::DialogStartFolder(w.document->FileName(), w.optionValues.DefaultSaveFolder()));
        const QString path = OutputDialogs::ChooseFile(
            &w.window.widget(),
            offered.isEmpty() ? folder.path() : folder.filePath(Durvan::FitFileName(offered, u'.' + extension)),
            extension.toUpper() + u" (*."_s + extension + u')');
        if (path.isEmpty())
            return {}; // cancelled: nothing written, no number
        // The extension is added only when missing, compared without case: "out" becomes
        // "out.pdf", and "OUT.PDF" stays as it is.
        return path.endsWith(u'.' + extension, Qt::CaseInsensitive) ? path : path + u'.' + extension;
    };
    // The PDF details come from the settings as they are before the dialog opens.
    const PdfInfo info = w.report.pdfInfo(w.settings());
    // A failure is shown by the commands, and takes no number.
    [[maybe_unused]] const auto written = w.commands.exportReport(kind, choosePath, info, w.options());
    // Preview is left after any export attempt, whether or not a file was written.
    if (w.window.IsPreviewShowing())
        w.window.ExitPreview();
}
} // namespace

// Returns the shared Wiring, and wires every output action and panel to it.
std::shared_ptr<void> WireOutputCommands(IMainWindow &window, IShellPrompts &prompts, OutputWindowParts parts)
{
    // These three are read out of parts before it is moved into the Wiring, whose constructor
    // consumes its callbacks.
    QLabel *status = parts.status;
    QWidget *page = parts.previewPage;
    FloatingPanels *panelsOverGrids = parts.panelsOverGrids;
    // w is the raw pointer every lambda below captures; the returned shared_ptr is what keeps it
    // valid.
    auto wiring = std::make_shared<Wiring>(window, prompts, std::move(parts));
    Wiring *w = wiring.get();

    // The preview control takes the preview page's place holder.
    w->preview = new ReportPreview(page);
    // With no layout on the page, the preview is only parented to the page and placed in no
    // layout.
    if (QLayout *layout = page->layout())
    {
        // takeAt empties the layout; placeholder widgets are hidden and kept, since deleting a
        // QLayoutItem does not delete its widget.
        while (QLayoutItem *item = layout->takeAt(0))
        {
            if (QWidget *placeholder = item->widget())
                placeholder->hide();
            delete item;
        }
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(w->preview);
    }
    w->status = status;
    // Status text changes only while preview is showing and the report has pages; otherwise the
    // label keeps its text.
    QObject::connect(w->preview, &ReportPreview::pageChanged, &window.widget(), [w](int current, int count) {
        if (w->window.IsPreviewShowing() && count > 0)
            w->status->setText(previewPageStatus(current, count));
    });
    // The print boxes come with the ribbon's output page, when it is first shown.
    window.AddRibbonGroupsLater([w, &window](const IMainWindow::RibbonGroupMaker &makeGroup) {
        // Maps the ribbon controls' preview flag to the Preview page, and everything else to the
        // Output page.
        const auto addGroup = [&makeGroup](bool preview, const QString &caption) {
            return makeGroup(preview ? IMainWindow::RibbonPage::Preview : IMainWindow::RibbonPage::Output, caption);
        };
        // w->ribbon stays null until the window calls this maker. The connections below refresh
        // the boxes on each sheet load and keep zoom in step in both directions.
        w->ribbon = new PrintRibbonControls(addGroup, w->printSettings, w->invoice, &window.widget());
        w->ribbon->showValues();
        w->ribbon->showZoom(w->preview->zoom());
        QObject::connect(&window.events(), &MainWindowEvents::sheetLoaded, w->ribbon, &PrintRibbonControls::showValues);
        QObject::connect(w->preview, &ReportPreview::zoomChanged, w->ribbon, &PrintRibbonControls::showZoom);
        QObject::connect(w->ribbon, &PrintRibbonControls::zoomChosen, w->preview, &ReportPreview::setZoom);
    });

    QObject::connect(w->actions.acPreview, &QAction::triggered, &window.widget(), [w] { showPreview(*w); });
    const MainWindowActions &a = w->actions;
    // Each navigation and zoom action goes straight to a preview slot, with the preview as
    // receiver.
    const std::pair<TAction *, void (ReportPreview::*)()> previewActions[] = {
        {a.acPageFirst, &ReportPreview::firstPage}, {a.acPagePrv, &ReportPreview::previousPage},
        {a.acPageNext, &ReportPreview::nextPage},   {a.acPageLast, &ReportPreview::lastPage},
        {a.acZoomIn, &ReportPreview::zoomIn},       {a.acZoomOut, &ReportPreview::zoomOut},
        {a.acSWidth, &ReportPreview::fitWidth},     {a.acSHeight, &ReportPreview::fitPage}};
    for (const auto &[action, slot] : previewActions)
        QObject::connect(action, &QAction::triggered, w->preview, slot);

    // Search in the preview's pages.
    auto *find = new TAction(u"acFind"_s, u"جستجو"_s, &window.widget());
    find->setShortcut(QKeySequence(u"Ctrl+F"_s));
    auto *findNext = new TAction(u"acFindNext"_s, u"بعدی"_s, &window.widget());
    findNext->setShortcut(QKeySequence(u"F3"_s));
    // Both search actions exist now; their buttons join the Preview page when it is built.
    window.AddRibbonGroupsLater([find, findNext](const IMainWindow::RibbonGroupMaker &makeGroup) {
        TQVRibbonGroup *search = makeGroup(IMainWindow::RibbonPage::Preview, u"جستجو"_s);
        search->addSmallButton(find);
        search->addSmallButton(findNext);
    });
    QObject::connect(find, &QAction::triggered, &window.widget(), [w] {
        const QString text = OutputDialogs::AskSearchText(&w->window.widget());
        // An empty text searches nothing; a search that finds nothing tells the user.
        if (!text.isEmpty() && !w->preview->find(text))
            w->prompts.ShowMessage(u"متن یافت نشد."_s);
    });
    QObject::connect(findNext, &QAction::triggered, w->preview, &ReportPreview::findNext);

    QObject::connect(w->actions.acPrint, &QAction::triggered, &window.widget(), [w] { print(*w); });

    // Fast print and its printers.
    w->printersPanel =
        new MultiPrinterPanel([w] { return w->printers.installedPrinters().valueOr(QStringList()); },
                              [w](const QString &text) { w->prompts.ShowMessage(text); }, &window.widget());
    w->printersPanel->hide();
    // The panel stands over the grids until the user goes back to them.
    if (panelsOverGrids)
        panelsOverGrids->add(w->printersPanel);
    // It belongs to the output tab's button; another tab leaves it behind.
    QObject::connect(&window.events(), &MainWindowEvents::ribbonTabChanged, w->printersPanel, &QWidget::hide);
    // A theme change also recolors the preview background: dark grey for a dark theme, lighter
    // grey otherwise.
    QObject::connect(&window.events(), &MainWindowEvents::themeApplied, w->printersPanel, [w](bool dark) {
        w->printersPanel->applyTheme(dark);
        w->preview->setBackground(dark ? QColor(0x30, 0x30, 0x30) : QColor(0xA0, 0xA0, 0xA0));
    });
    // The printers are the sheet's: a sheet loaded brings its own, read from its settings file.
    w->printersPanel->setChosen(w->mainSettings.MultiPrinterSelected);
    QObject::connect(&window.events(), &MainWindowEvents::sheetLoaded, w->printersPanel,
                     [w] { w->printersPanel->setChosen(w->mainSettings.MultiPrinterSelected); });
    // Each change of the chosen printers is stored in the main settings and saved to the sheet's
    // settings file at once; a failed save is reported through the prompts.
    QObject::connect(w->printersPanel, &MultiPrinterPanel::chosenChanged, &window.widget(),
                     [w](const QStringList &chosen) {
                         w->mainSettings.MultiPrinterSelected = chosen;
                         Durvan::SettingsWrites::tellOne(w->prompts, "saving the fast-print printers failed:",
                                                         w->files.SaveSheetSettings());
                     });
    // Single shot: the panel appears 300 ms after the button, at 140 pixels from the left just
    // below the ribbon.
    auto *showPanel = new QTimer(&window.widget());
    showPanel->setObjectName(u"tmrShowMultiPrinterSettings"_s);
    showPanel->setSingleShot(true);
    showPanel->setInterval(300);
    QObject::connect(showPanel, &QTimer::timeout, &window.widget(), [w] {
        w->printersPanel->move(140, w->window.RibbonHeight());
        w->printersPanel->show();
        w->printersPanel->raise();
    });
    // The button toggles: a visible panel hides at once, and a hidden one refreshes its list
    // before the timer shows it.
    QObject::connect(w->actions.actMultiPrinterSettings, &QAction::triggered, &window.widget(), [w, showPanel] {
        if (w->printersPanel->isVisible())
        {
            w->printersPanel->hide();
            return;
        }
        w->printersPanel->refresh();
        showPanel->start();
    });
    // Fast print uses the printers chosen in the panel even while the panel is hidden.
    QObject::connect(w->actions.actFastAndMultiPrint, &QAction::triggered, &window.widget(),
                     [w] { w->commands.fastPrint(w->printersPanel->chosen(), w->options()); });

    const std::pair<TAction *, Durvan::ExportKind> exports[] = {
        {a.actPDF, Durvan::ExportKind::Pdf},   {a.actJPG, Durvan::ExportKind::Jpg},
        {a.actBMP, Durvan::ExportKind::Bmp},   {a.actGIF, Durvan::ExportKind::Gif},
        {a.actHTML, Durvan::ExportKind::Html}, {a.actDOC, Durvan::ExportKind::Rtf}};
    for (const auto &[action, kind] : exports)
    {
        // Copying the structured binding into a local gives the lambda a plain value to capture.
        const Durvan::ExportKind exportKind = kind;
        QObject::connect(action, &QAction::triggered, &window.widget(), [w, exportKind] { exportAs(*w, exportKind); });
    }

    // The output sheet: the invoice's own, or another installed sheet's layout, chosen here and
    // named beside the choice.
    TAction *current = w->actions.actSelCurPrintReport;
    TAction *other = w->actions.actSelOtherPrintReport;
    TAction *choose = w->actions.actSelPrintReport;
    // Current and other are exclusive within the group, and current starts checked.
    auto *choice = new QActionGroup(&window.widget());
    choice->setExclusive(true);
    choice->addAction(current);
    choice->addAction(other);
    current->setChecked(true);
    // A disabled action that only serves as a caption: the other sheet's name, or empty when none
    // is loaded.
    auto *sheetName = new TAction(u"actCurPrintReportName"_s, QString(), &window.widget());
    sheetName->setEnabled(false);
    const auto showOtherName = [w, sheetName] {
        sheetName->setCaption(w->otherSheet().Loaded() ? w->otherSheet().ConfigDataInfo.Name : QString());
    };
    // Choosing another sheet is enabled only while other is checked and a sheet is loaded; the
    // state is set only when other toggles.
    QObject::connect(other, &QAction::toggled, &window.widget(),
                     [w, choose](bool checked) { choose->setEnabled(checked && w->window.IsSheetLoaded()); });
    // Triggering choose refreshes the caption from whatever otherSheet holds when this runs.
    QObject::connect(choose, &QAction::triggered, &window.widget(), showOtherName);
    // Loading a sheet empties the other holder: the name goes with it.
    QObject::connect(&window.events(), &MainWindowEvents::sheetLoaded, &window.widget(), showOtherName);

    auto *screenShot = new TAction(u"actScreenShot"_s, u"تصویر صفحه"_s, &window.widget());
    window.AddRibbonGroupsLater([current, other, choose, sheetName,
                                 screenShot](const IMainWindow::RibbonGroupMaker &makeGroup) {
        TQVRibbonGroup *outputSheet = makeGroup(IMainWindow::RibbonPage::Output, u"برگ خروجی"_s);
        outputSheet->addSmallButton(current);
        outputSheet->addSmallButton(other);
        outputSheet->addSmallButton(choose);
        outputSheet->addSmallButton(sheetName);
        makeGroup(IMainWindow::RibbonPage::Output, u"تصویر"_s)->addSmallButton(screenShot);
    });
    // Grabs the window first, then asks for a file, checks the name length and saves.
    QObject::connect(screenShot, &QAction::triggered, &window.widget(), [w] {
        // The window as it is now, before the dialog covers it.
        const QImage picture = Durvan::GrabWindow(w->window.widget());
        // Same start folder rule as the exports; the offered name is built from the sheet's GID.
        const QDir folder(Durvan::DialogStartFolder(w->document->FileName(), w->optionValues.DefaultSaveFolder()));
        const QString name = OutputDialogs::ChooseFile(
            &w->window.widget(), folder.filePath(Durvan::ScreenShotFileName(w->invoice.Sheet().ConfigDataInfo.GID)),
            u"JPG File (*.jpg)"_s);
        if (name.isEmpty())
            return;
        // The limit applies to the encoded bytes of the file name alone, not the whole path; a
        // longer name is refused before anything is written.
        if (QFile::encodeName(QFileInfo(name).fileName()).size() > Durvan::SAVED_NAME_MAX_BYTES)
        {
            w->prompts.ShowMessage(Durvan::OutputTexts::ExportFailed + u'\n' + Durvan::PathForReading(name) + u'\n'
                                   + Durvan::SheetTexts::FileNameTooLong);
            return;
        }
        // A failed save shows the path together with the write failure line for it.
        if (const auto saved = Durvan::SaveScreenShot(picture, name); !saved)
            w->prompts.ShowMessage(Durvan::OutputTexts::ExportFailed + u'\n' + Durvan::PathForReading(name) + u'\n'
                                   + Durvan::WriteFailureLine(name, saved.error().message));
    });
    // Converting to shared_ptr<void> keeps the Wiring's deleter, so releasing it still destroys
    // the Wiring.
    return wiring;
}
