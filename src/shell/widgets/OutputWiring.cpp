/*
 * Connects the main window's output actions to one report pipeline: preview with page, zoom and
 * search controls, print, fast print to chosen printers, file exports and a screen shot.
 * WireOutputCommands builds one Wiring that owns the report sources, the output host, the
 * printers, the preparation, the engine and the commands, and each connected lambda holds a raw
 * pointer to it. Preview and print go through Wiring::prepare, which gathers print settings from
 * the ribbon and the checked actions, lets PrintPreparation fill the engine and asks the engine
 * for a prepared report; the preview and the print dialog then consume that report.
 */
#include "shell/widgets/OutputWiring.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTimer>

#include "foundation/Logging.h"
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
#include "shell/CustomerCheck.h"
#include "shell/DocumentCommands.h"
#include "shell/widgets/MainWindowDocument.h"
#include "shell/MainSettings.h"
#include "shell/ReportWindowValues.h"
#include "shell/ShellDocument.h"
#include "shell/ShellPrompts.h"
#include "shell/widgets/MultiPrinterPanel.h"
#include "shell/widgets/PrintRibbonControls.h"
#include "shell/widgets/ScreenShot.h"
#include "shell/widgets/TAction.h"
#include "shell/widgets/TQVRibbon.h"
#include "shell/widgets/UnitDurvanMain.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace OutputDialogs
{
// Replaceable save dialog: it returns the chosen path, or an empty string on cancel, which callers
// treat as nothing to write.
std::function<QString(QWidget *, const QString &, const QString &)> ChooseFile =
    [](QWidget *parent, const QString &offered, const QString &filter)
{ return QFileDialog::getSaveFileName(parent, QString(), offered, filter); };
// Replaceable search prompt; an empty result means the search is skipped.
std::function<QString(QWidget *)> AskSearchText = [](QWidget *parent)
{ return QInputDialog::getText(parent, u"جستجو"_s, u"متن:"_s); };
} // namespace OutputDialogs

namespace
{
// Index, in the window's page stack, of the page whose place holder the preview replaces.
constexpr int PREVIEW_PAGE = 4;

// The window's invoice as the report reads it.
class WindowSources final : public IPrintSheet, public IInvoiceTables, public IReportHooks
{
public:
    // Adapts the window to the report's sheet, table and hook interfaces; the binding is built
    // once from the invoice's resolver and names and the window's report values.
    explicit WindowSources(TfrmDurvanMain &window)
        : m_window(window), m_binding(window.invoice().Resolver(), &window.invoice().Names(),
                                      window.reportValues(), window.reportValues())
    {
    }

    QByteArray reportLayout() const override { return m_window.printSheet().ReportBytes(); }
    void prepareOutput() override { m_window.printSheet().PrepaireOutput(); }
    int tableCount() const override { return m_window.invoice().TableCount(); }
    QString dataSetName(int table) const override
    {
        const auto &tables = m_window.invoice().Sheet().ConfigDataTable;
        // A table index past the configured data tables gives an empty data set name.
        return table < int(tables.size()) ? tables[std::size_t(table)].DataSet.Name : QString();
    }
    int dataRowCount(int table) const override
    {
        const TQVGrideModel *model = m_window.invoice().Table(table);
        // A table without a model counts as having no rows.
        return model ? model->DataRowCount() : 0;
    }
    void resetTableAccess() override
    {
        // Resets the access state of each table that has a model; tables without one are skipped.
        for (int table = 0; table < m_window.invoice().TableCount(); ++table)
        {
            if (TQVGrideModel *model = m_window.invoice().Table(table))
                model->TableAccess.Reset();
        }
    }
    // The window's report values and the program's script functions, as every report the
    // window runs reads them.
    void install(ReportEngine &engine, std::function<void()> beforeRun) override
    {
        m_binding.install(engine, std::move(beforeRun));
    }

private:
    TfrmDurvanMain &m_window;
    ReportBinding m_binding;
};

// Reads a named sheet control's text; the result is empty when the window has no sheet controls.
QString controlText(TfrmDurvanMain &window, const QString &name)
{
    QString text;
    if (NamedControls *controls = window.sheetControls())
        controls->GetSetControlText(name, true, text, QString());
    return text;
}

class WindowHost final : public Durvan::IOutputHost
{
public:
    WindowHost(TfrmDurvanMain &window, IShellPrompts &prompts) : m_window(window), m_prompts(prompts) {}

    // Starts from the output's customer check and only takes whether a message is shown from the
    // actShowEmptyCustMsg action; the customer name comes from the invoice header.
    bool CustEntered() override
    {
        Durvan::CustomerCheck check = Durvan::OUTPUT_CUSTOMER_CHECK;
        check.showMessage = checked(u"actShowEmptyCustMsg"_s);
        return Durvan::CustEntered(m_window.invoice().HeaderValue(u"CustName"_s), QString(), check, m_prompts);
    }
    void NewNumber() override
    {
        // Without document commands no number is taken.
        if (MainWindowDocument *document = m_window.documentCommands())
            document->commands().NewNumber(true);
    }
    void ShowMessage(const QString &text) override { m_prompts.ShowMessage(text); }

    // An absent action counts as unchecked, so each option read through this is off when its
    // action is missing.
    bool checked(const QString &name) const
    {
        const TAction *action = m_window.action(name);
        return action && action->isChecked();
    }

private:
    TfrmDurvanMain &m_window;
    IShellPrompts &m_prompts;
};

// State shared by all the output commands; one instance lives behind the shared pointer that
// WireOutputCommands returns.
struct Wiring
{
    // Members are built in declaration order, with sources, host and printers before preparation
    // and commands, which take references to them. The prepare callback captures this, so the
    // Wiring must stay where it was built, and prepare must not run before ribbon is set.
    Wiring(TfrmDurvanMain &window, IShellPrompts &prompts)
        : window(window), prompts(prompts), sources(window), host(window, prompts),
          preparation(sources, sources, sources), commands(host, printers, [this] { return prepare(); })
    {
    }

    // Merges the ribbon's print settings with the window's checked actions, its font, and the logo
    // and signature paths read from sheet controls. A preparation error is returned as it is;
    // otherwise the engine's prepared report is returned.
    Durvan::Result<PreparedReport> prepare()
    {
        PrintSettings settings = ribbon->settings();
        settings.page.rotate = host.checked(u"actRotateOutput"_s);
        settings.showBackRow = host.checked(u"actShowBackRow"_s);
        settings.hideCountSum = host.checked(u"actHideCountSum"_s);
        settings.showCustInfo = host.checked(u"actShowCustInfo"_s);
        settings.showComInfo = host.checked(u"actShowComInfo"_s);
        settings.fontName = window.settings().FontName;
        settings.logoPath = controlText(window, u"txtimgArm"_s);
        settings.signaturePath = controlText(window, u"txtComEmza"_s);
        if (const Durvan::Result<void> ready = preparation.PrepairPreview(engine, settings); !ready)
            return ready.error();
        return engine.prepare();
    }

    // Reads the copies from the ribbon and the print and export options from their actions on each
    // call, so a change takes effect on the next output.
    Durvan::OutputOptions options() const
    {
        Durvan::OutputOptions options;
        options.copies = ribbon->copies();
        options.canvas = host.checked(u"actPrinterEx"_s);
        options.newNumberOnPrint = host.checked(u"actNewNumberPrint"_s);
        options.newNumberOnExport = host.checked(u"actNewNumberExport"_s);
        return options;
    }

    TfrmDurvanMain &window;
    IShellPrompts &prompts;
    WindowSources sources;
    WindowHost host;
    SystemPrinters printers;
    PrintPreparation preparation;
    ReportEngine engine;
    Durvan::OutputCommands commands;
    PrintRibbonControls *ribbon = nullptr;
    ReportPreview *preview = nullptr;
    MultiPrinterPanel *printersPanel = nullptr;
    QLabel *status = nullptr;
};

// On a preparation error the message is shown and the window leaves the preview; on success the
// preview gets its own shared copy of the report.
void showPreview(Wiring &w)
{
    const Durvan::Result<PreparedReport> report = w.prepare();
    if (!report)
    {
        w.prompts.ShowMessage(report.error().message);
        w.window.ExitPreview();
        return;
    }
    w.preview->setReport(std::make_shared<const PreparedReport>(report.value()));
}

// Order: the customer check, then preparation, then the print dialog; a failed check or
// preparation stops before any dialog. A new number is taken only when printing reports true and
// actNewNumberPrint is checked; a false result takes none.
void print(Wiring &w)
{
    if (!w.host.CustEntered())
        return;
    const Durvan::Result<PreparedReport> report = w.prepare();
    if (!report)
    {
        w.prompts.ShowMessage(report.error().message);
        return;
    }
    const Durvan::OutputOptions options = w.options();
    const Durvan::Result<bool> printed = printWithDialog(report.value(), options.copies, options.canvas, &w.window);
    if (!printed)
        w.prompts.ShowMessage(Durvan::OutputTexts::PrintFailed + u'\n' + printed.error().message);
    else if (printed.value() && options.newNumberOnPrint)
        w.host.NewNumber();
}

void exportAs(Wiring &w, Durvan::ExportKind kind)
{
    // E.g. an extension of pdf and an offered name "Invoice" give the suggested file "Invoice.pdf"
    // and the filter "PDF (*.pdf)"; an empty offered name suggests no file.
    const QString extension = Durvan::OutputCommands::extension(kind);
    const QString offered = Durvan::OutputCommands::offeredName(w.window.document().FileName());
    const QString path =
        OutputDialogs::ChooseFile(&w.window, offered.isEmpty() ? QString() : offered + u'.' + extension,
                                  extension.toUpper() + u" (*."_s + extension + u')');
    if (path.isEmpty())
        return; // cancelled: nothing written, no number
    // Document properties for the export: the title and subject come from the invoice header, the
    // creator from a sheet control.
    PdfInfo info;
    info.title = w.window.invoice().HeaderValue(u"Tittle"_s);
    info.subject = w.window.invoice().HeaderValue(u"CustName"_s);
    info.creator = controlText(w.window, u"edtComEmzaName"_s);
    info.author = u"Quarvelton"_s;
    info.persianDigitsInRtl = w.host.checked(u"actForcePersianNumberInPDF"_s);
    // The extension is added unless it is already there, compared case-insensitively: "a.PDF"
    // stays as it is, "a" becomes "a.pdf".
    const QString withExtension = path.endsWith(u'.' + extension, Qt::CaseInsensitive) ? path : path + u'.' + extension;
    // A failure is shown by the commands, and takes no number.
    [[maybe_unused]] const auto written = w.commands.exportReport(kind, withExtension, info, w.options());
    // The window leaves the preview after an export, whether or not the file was written.
    if (w.window.IsPreviewShowing())
        w.window.ExitPreview();
}
} // namespace

// The caller must keep the returned pointer for as long as the window can emit the connected
// signals, since each lambda uses w without owning it.
std::shared_ptr<void> WireOutputCommands(TfrmDurvanMain &window, IShellPrompts &prompts)
{
    auto wiring = std::make_shared<Wiring>(window, prompts);
    Wiring *w = wiring.get();
    TQVRibbon &ribbon = *window.ribbon();
    // The print ribbon controls sit on ribbon page 1 and on the preview ribbon page, and are owned
    // by the window.
    w->ribbon = new PrintRibbonControls(ribbon, ribbon.pageAt(1), window.previewRibbonPage(), &window);

    // The preview control takes the preview page's place holder.
    QWidget *page = window.pages()->widget(PREVIEW_PAGE);
    w->preview = new ReportPreview(page);
    // Each layout item is removed and deleted; place holder widgets are only hidden, so they stay
    // children of the page. A page without a layout gets the preview as a plain child.
    if (QLayout *layout = page->layout())
    {
        while (QLayoutItem *item = layout->takeAt(0))
        {
            if (QWidget *placeholder = item->widget())
                placeholder->hide();
            delete item;
        }
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(w->preview);
    }
    w->status = window.statusLabel2();
    QObject::connect(w->preview, &ReportPreview::pageChanged, &window,
                     [w](int current, int count)
                     {
                         // The status label shows the page only while the preview is showing and
                         // the report has pages; an empty report leaves the label as it was.
                         if (w->window.IsPreviewShowing() && count > 0)
                             w->status->setText(previewPageStatus(current, count));
                     });
    // Zoom is kept in step both ways: preview changes update the ribbon, and ribbon choices set
    // the preview.
    QObject::connect(w->preview, &ReportPreview::zoomChanged, w->ribbon, &PrintRibbonControls::showZoom);
    QObject::connect(w->ribbon, &PrintRibbonControls::zoomChosen, w->preview, &ReportPreview::setZoom);

    QObject::connect(window.action(u"acPreview"_s), &QAction::triggered, &window, [w] { showPreview(*w); });
    const std::pair<const char16_t *, void (ReportPreview::*)()> previewActions[] = {
        {u"acPageFirst", &ReportPreview::firstPage}, {u"acPagePrv", &ReportPreview::previousPage},
        {u"acPageNext", &ReportPreview::nextPage},   {u"acPageLast", &ReportPreview::lastPage},
        {u"acZoomIn", &ReportPreview::zoomIn},       {u"acZoomOut", &ReportPreview::zoomOut},
        {u"acSWidth", &ReportPreview::fitWidth},     {u"acSHeight", &ReportPreview::fitPage}};
    // Actions the window lacks are skipped.
    for (const auto &[name, slot] : previewActions)
    {
        if (QAction *action = window.action(QString::fromUtf16(name)))
            QObject::connect(action, &QAction::triggered, w->preview, slot);
    }

    // Search in the preview's pages.
    auto *find = new TAction(u"acFind"_s, u"جستجو"_s, &window);
    find->setShortcut(QKeySequence::Find);
    auto *findNext = new TAction(u"acFindNext"_s, u"بعدی"_s, &window);
    findNext->setShortcut(QKeySequence::FindNext);
    TQVRibbonGroup *search = ribbon.addGroup(window.previewRibbonPage(), u"جستجو"_s);
    search->addSmallButton(find);
    search->addSmallButton(findNext);
    // An empty text, as from a cancelled prompt, does not search; a search that finds nothing
    // shows a message.
    QObject::connect(find, &QAction::triggered, &window,
                     [w]
                     {
                         const QString text = OutputDialogs::AskSearchText(&w->window);
                         if (!text.isEmpty() && !w->preview->find(text))
                             w->prompts.ShowMessage(u"متن یافت نشد."_s);
                     });
    QObject::connect(findNext, &QAction::triggered, w->preview, &ReportPreview::findNext);

    QObject::connect(window.action(u"acPrint"_s), &QAction::triggered, &window, [w] { print(*w); });

    // Fast print and its printers.
    w->printersPanel = new MultiPrinterPanel([w] { return w->printers.installedPrinters().valueOr(QStringList()); },
                                             [w](const QString &text) { w->prompts.ShowMessage(text); }, &window);
    w->printersPanel->hide();
    QObject::connect(&window, &TfrmDurvanMain::themeApplied, w->printersPanel,
                     [w](bool dark)
                     {
                         w->printersPanel->applyTheme(dark);
                         w->preview->setBackground(dark ? QColor(0x30, 0x30, 0x30) : QColor(0xA0, 0xA0, 0xA0));
                     });
    // The saved choice is restored before the change signal is connected, so restoring it does not
    // save again.
    w->printersPanel->setChosen(window.settings().MultiPrinterSelected);
    QObject::connect(w->printersPanel, &MultiPrinterPanel::chosenChanged, &window,
                     [w](const QStringList &chosen)
                     {
                         // Each change is saved at once; a failed save is reported, but the new
                         // choice stays in the settings.
                         w->window.settings().MultiPrinterSelected = chosen;
                         if (const Durvan::Result<void> saved = w->window.sheetSettings().Save(); !saved)
                             w->prompts.ShowMessage(saved.error().message);
                     });
    // A single shot of 300 ms separates the refresh from showing the panel, which is then placed
    // at x 140 just below the ribbon and raised over the window.
    auto *showPanel = new QTimer(&window);
    showPanel->setObjectName(u"tmrShowMultiPrinterSettings"_s);
    showPanel->setSingleShot(true);
    showPanel->setInterval(300);
    QObject::connect(showPanel, &QTimer::timeout, &window,
                     [w]
                     {
                         w->printersPanel->move(140, w->window.ribbon()->height());
                         w->printersPanel->show();
                         w->printersPanel->raise();
                     });
    // The action toggles: a visible panel is hidden at once, while a hidden one is refreshed and
    // then shown when the timer fires.
    QObject::connect(window.action(u"actMultiPrinterSettings"_s), &QAction::triggered, &window,
                     [w, showPanel]
                     {
                         if (w->printersPanel->isVisible())
                         {
                             w->printersPanel->hide();
                             return;
                         }
                         w->printersPanel->refresh();
                         showPanel->start();
                     });
    // Fast print goes to the printers chosen in the panel, with the current options.
    QObject::connect(window.action(u"actFastAndMultiPrint"_s), &QAction::triggered, &window,
                     [w] { w->commands.fastPrint(w->printersPanel->chosen(), w->options()); });

    const std::pair<const char16_t *, Durvan::ExportKind> exports[] = {
        {u"actPDF", Durvan::ExportKind::Pdf},   {u"actJPG", Durvan::ExportKind::Jpg},
        {u"actBMP", Durvan::ExportKind::Bmp},   {u"actGIF", Durvan::ExportKind::Gif},
        {u"actHTML", Durvan::ExportKind::Html}, {u"actDOC", Durvan::ExportKind::Rtf}};
    for (const auto &[name, kind] : exports)
    {
        // Copied to a plain local so the lambda captures a value rather than a structured binding.
        const Durvan::ExportKind exportKind = kind;
        QObject::connect(window.action(QString::fromUtf16(name)), &QAction::triggered, &window,
                         [w, exportKind] { exportAs(*w, exportKind); });
    }

    // The output sheet's name, shown beside the choice of the other sheet.
    auto *sheetName = new TAction(u"actCurPrintReportName"_s, QString(), &window);
    // The disabled action serves as a caption on the ribbon; its text is the other sheet's name
    // when that sheet is loaded and empty otherwise, and it is updated each time actSelPrintReport
    // fires.
    sheetName->setEnabled(false);
    ribbon.addGroup(ribbon.pageAt(1), u"برگ خروجی"_s)->addSmallButton(sheetName);
    QObject::connect(window.action(u"actSelPrintReport"_s), &QAction::triggered, &window,
                     [w, sheetName] {
                         sheetName->setCaption(
                             w->window.otherSheet().Loaded() ? w->window.otherSheet().ConfigDataInfo.Name : QString());
                     });

    // The screen shot suggests a name from the sheet's GID and saves a JPG; a cancelled dialog
    // writes nothing, and a failed save shows the path and the error.
    auto *screenShot = new TAction(u"actScreenShot"_s, u"تصویر صفحه"_s, &window);
    ribbon.addGroup(ribbon.pageAt(1), u"تصویر"_s)->addSmallButton(screenShot);
    QObject::connect(screenShot, &QAction::triggered, &window,
                     [w]
                     {
                         // The window as it is now, before the dialog covers it.
                         const QImage picture = Durvan::GrabWindow(w->window);
                         const QString name = OutputDialogs::ChooseFile(
                             &w->window, Durvan::ScreenShotFileName(w->window.invoice().Sheet().ConfigDataInfo.GID),
                             u"JPG File (*.jpg)"_s);
                         if (name.isEmpty())
                             return;
                         if (const auto saved = Durvan::SaveScreenShot(picture, name); !saved)
                             w->prompts.ShowMessage(Durvan::OutputTexts::ExportFailed + u'\n' + name + u'\n'
                                                    + saved.error().message);
                     });
    // The Wiring is returned with its type erased; holding it keeps every connected command
    // working.
    return wiring;
}
