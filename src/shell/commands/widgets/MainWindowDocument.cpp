/*
 * Ties the main window to its open invoice document. The constructor builds the document screen,
 * the numbering and customer helpers, and then DocumentCommands, which gets this object as the
 * place it asks for the window's answers (sheet id, rules, title, recent files). The window's
 * actions and the page's number controls are connected to those commands; a folder and file watch
 * keeps the shown number in step with the settings file. The start page and the templates popup
 * are each created on first use and reused. The invoice is given a pointer into the document's
 * options on construction and loses it again on destruction.
 */
#include "shell/commands/widgets/MainWindowDocument.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "documents/DocumentTexts.h"
#include "documents/SaveFolders.h"
#include "documents/TemplateList.h"
#include "documents/widgets/UnitfrmTemplate.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVTheme.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/Invoice.h"
#include "sheet/ShellPrompts.h"
#include "sheet/widgets/DocumentDialogs.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/OptionsValues.h"
#include "shell/SheetSwitches.h"
#include "shell/parties/CustomerCheck.h"
#include "shell/parties/SellerProfiles.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/widgets/StartPage.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::TDurvanSaveMode;

namespace
{
// The templates popup comes a moment after its button, as the ribbon's menu closes.
constexpr int TEMPLATE_POPUP_DELAY_MS = 300;
// The settings file is read once after a burst of writes to it has passed.
constexpr int COUNTER_SETTLE_MS = 150;

// Adds four hooks on top of the window's. They capture owner by reference and reach commands() and
// document() only when called, so they work though m_screen is built before m_commands; none may
// run before the constructor body has set m_commands.
InvoiceDocumentScreen::Hooks screenHooks(IOptionsValues &options, InvoiceDocumentScreen::Hooks hooks,
                                         MainWindowDocument &owner)
{
    hooks.autoSaveFolder = [&owner] { return owner.commands().AutoSaveFolder(); };
    hooks.dialogFolder = [&owner, &options] {
        return Durvan::DialogStartFolder(owner.document().FileName(), options.DefaultSaveFolder());
    };
    hooks.newNumber = [&owner] { owner.commands().NewDocumentNumber(); };
    hooks.optionsDefaultFileName = [&options] { return options.DefaultFileName(); };
    return hooks;
}
} // namespace

// m_ownUi is created only when no ui is passed, and m_ui refers to whichever is in use. The
// customer helper's two lambdas read the options and the invoice at each call, not once here.
MainWindowDocument::MainWindowDocument(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                                       const SheetSwitches &switches, IOptionsValues &options, InvoicePage &page,
                                       InvoiceDocumentScreen::Hooks windowHooks, SheetLoads sheets,
                                       IShellPrompts &prompts, IDurvanDocumentUi *ui)
    : QObject(&window.widget()), m_window(window), m_invoice(invoice), m_actions(actions), m_switches(switches),
      m_options(options), m_page(page), m_sheets(std::move(sheets)), m_prompts(prompts),
      m_ownUi(ui ? nullptr : std::make_unique<TDurvanDocumentDialogs>(&window.widget())), m_ui(ui ? *ui : *m_ownUi),
      m_screen(invoice, screenHooks(options, std::move(windowHooks), *this)), m_document(&m_screen, &m_ui),
      m_numbering(Durvan::OptionsIniPath(), &prompts),
      m_customers([&options] { return options.CustomersRootFolder(); },
                  [&invoice] { return invoice.HeaderValue(u"CustCode"_s); }, prompts)
{
    // Made in the body, after every member, because it takes m_document, m_numbering and this
    // object itself; wireActions and watchCounters below need it.
    m_commands = std::make_unique<DocumentCommands>(m_document, *this, m_numbering, prompts, m_ui);
    // "New number with confirmation" is the sheet's setting, read at each draw.
    m_numbering.setConfirmIncrement([this] { return m_switches.NewNumberConfirm; });
    // Old versions kept the number's counter elsewhere; it moves into the first profile once.
    if (const Durvan::Result<bool> moved = m_numbering.MigrateActives(); !moved)
        qCWarning(lcShell) << "the old invoice number could not be taken over:" << moved.error().message;
    wireActions();
    watchCounters();
    connect(&window.events(), &MainWindowEvents::sheetLoaded, this, [this] { m_commands->SheetShown(); });
    // The header name is compared ignoring case, and only that header refreshes the numbering
    // note.
    connect(&invoice, &Invoice::headerChanged, this, [this](const QString &name) {
        if (name.compare(u"SelectedCom"_s, Qt::CaseInsensitive) == 0)
            showNumberingNote();
    });
    showNumberingNote();
    // The tax results the open document keeps, as the invoice's names and the tax status read them.
    invoice.SetDocumentOptions(&m_document.Options);
}

// Clears the pointer given in the constructor, so the invoice is not left pointing at
// m_document.Options.
MainWindowDocument::~MainWindowDocument()
{
    m_invoice.SetDocumentOptions(nullptr);
}

void MainWindowDocument::wireActions()
{
    DocumentCommands &c = *m_commands;
    // Connects with this object as context, so every connection made here ends when it is
    // destroyed. The first SaveDurvan argument is true for the three "save as" actions and false
    // for plain and automatic saves.
    const auto on = [this](TAction *action, auto run) { connect(action, &QAction::triggered, this, run); };
    const MainWindowActions &a = m_actions;
    on(a.acNew, [&c] { c.New(); });
    on(a.acOpen, [&c] { c.OpenDurvan(QString(), false, false, true); });
    on(a.acSave, [&c] { c.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false); });
    on(a.acSaveAs, [&c] { c.SaveDurvan(true, TDurvanSaveMode::smNormal, false, false); });
    on(a.actSaveAuto, [&c] { c.SaveDurvan(false, TDurvanSaveMode::smAuto, false, false); });
    on(a.actOpenAuto, [&c] { c.OpenDurvan(QString(), true, false, true); });
    on(a.actSaveAsFilter, [&c] { c.SaveDurvan(true, TDurvanSaveMode::smNormal, false, true); });
    on(a.actSaveAsTemplate, [&c] { c.SaveDurvan(true, TDurvanSaveMode::smNormal, true, false); });
    on(a.actSaveAsInCustFolder, [this, &c] { c.SaveInCustomerFolder(m_customers); });
    on(a.actOpenWithoutInterface, [&c] { c.OpenOtherContents(); });
    on(a.actChangeSetPass, [&c] { c.ChangePassword(); });

    // The single-shot timer restarts at each trigger, so two clicks within 300 ms show the list
    // once.
    m_templateTimer = new QTimer(this);
    m_templateTimer->setSingleShot(true);
    m_templateTimer->setInterval(TEMPLATE_POPUP_DELAY_MS);
    connect(m_templateTimer, &QTimer::timeout, this, [this] { ShowTemplateList(false); });
    on(a.actTemplateSelect, [this] { m_templateTimer->start(); });

    connect(m_page.newNumberButton(), &QToolButton::clicked, this, [&c] { c.NewNumberButton(); });
    connect(m_page.numberBox(), &QLineEdit::textEdited, this, [&c] { c.NumberTyped(); });
}

void MainWindowDocument::watchCounters()
{
    // Another copy of the program on this profile drawing a number moves the counter under the
    // number a new invoice here shows: that invoice then shows the next one. The file is replaced
    // whole on every write, so its folder is watched too, and the file again once it is back.
    const QString file = Durvan::OptionsIniPath();
    auto *watcher = new QFileSystemWatcher(this);
    // Re-adds the file only when it is off the watch list and exists on disk; QFileSystemWatcher
    // drops a path whose file was removed, as a whole-file replace does.
    const auto watchFile = [watcher, file] {
        if (!watcher->files().contains(file) && QFileInfo::exists(file))
            watcher->addPath(file);
    };
    watchFile();
    // When neither the file nor its folder exists, nothing is watched and the number is not
    // refreshed.
    if (QFileInfo::exists(QFileInfo(file).absolutePath()))
        watcher->addPath(QFileInfo(file).absolutePath());
    // Every change signal restarts this timer, so a burst of writes yields one refresh 150 ms
    // after the last of them.
    auto *settle = new QTimer(this);
    settle->setSingleShot(true);
    settle->setInterval(COUNTER_SETTLE_MS);
    // The file is put back on the watch list before the number is read again, so the next write is
    // caught as well.
    connect(settle, &QTimer::timeout, this, [this, watchFile] {
        watchFile();
        m_commands->RefreshShownNumber();
        showNumberingNote();
    });
    connect(watcher, &QFileSystemWatcher::fileChanged, settle, qOverload<>(&QTimer::start));
    connect(watcher, &QFileSystemWatcher::directoryChanged, settle, qOverload<>(&QTimer::start));
}

// Returns null when no sheet is loaded. Each call refills the list for the current sheet and
// places it 10 pixels in from the window's left edge at the ribbon's height, in screen
// coordinates; with prepareOnly it is filled and placed but left hidden.
TfrmTemplate *MainWindowDocument::ShowTemplateList(bool prepareOnly)
{
    if (!m_window.IsSheetLoaded())
        return nullptr;
    if (!m_templates)
        m_templates = new TfrmTemplate(*m_commands, m_prompts, &m_window.widget());
    m_templates->ShowList(Durvan::GetTemplatesFolder(), SheetId());
    const QPoint origin = m_window.widget().mapToGlobal(QPoint(10, m_window.RibbonHeight()));
    m_templates->move(origin);
    if (!prepareOnly)
    {
        m_templates->show();
        m_templates->raise();
        m_templates->activateWindow();
    }
    return m_templates;
}

// An empty sheet id means no sheet is loaded, and nothing is installed. The list saves through the
// callback, and a refusal is shown only when it has a text.
bool MainWindowDocument::InstallTemplate(const QString &name)
{
    const QString sheetId = SheetId();
    if (sheetId.isEmpty())
        return false;
    TemplateList list(Durvan::GetTemplatesFolder(), sheetId);
    list.ReadList();
    const TemplateList::Refusal refusal =
        list.NewTemplate(name, [this](const QString &path) { return m_commands->SaveTemplate(path); });
    if (refusal != TemplateList::Refusal::None)
    {
        if (const QString text = TemplateList::RefusalText(refusal); !text.isEmpty())
            m_prompts.ShowMessage(text);
        return false;
    }
    return true;
}

// For an empty list last is -1 and nothing happens; the call is skipped when the last template
// already is the default, and its result is ignored.
void MainWindowDocument::MakeLastTemplateDefault()
{
    TemplateList list(Durvan::GetTemplatesFolder(), SheetId());
    list.ReadList();
    const int last = static_cast<int>(list.names().size()) - 1;
    if (last >= 0 && list.defaultIndex() != last)
        (void)list.ToggleDefault(last);
}

// Built once as a child of the editing page. The event filter keeps it sized to the page, and each
// showing fits it to the page again and refills the recent files.
void MainWindowDocument::ShowStart()
{
    InvoicePage *page = &m_page;
    if (!m_startPage)
    {
        m_startPage = new StartPage(m_reader, m_prompts, false, page);
        m_startPage->ApplyTheme(Durvan::CurrentTheme());
        connect(&m_window.events(), &MainWindowEvents::themeApplied, m_startPage,
                [this](bool dark) { m_startPage->ApplyTheme(dark ? TQVTheme::mtDark : TQVTheme::mtWhite); });
        page->installEventFilter(this);
        // The start page is closed before the file opens, so the opened document is not covered.
        connect(m_startPage, &StartPage::recentChosen, this, [this](const QString &path) {
            CloseStart();
            m_commands->OpenDurvan(path, false, false, true);
        });
        // The changed flag is cleared first, so the current document counts as unchanged when New
        // runs; the chosen sheet is then loaded from its file.
        connect(m_startPage, &StartPage::sheetChosen, this, [this](const QString &file) {
            m_document.setChanged(false);
            (void)m_document.New();
            m_sheets.fromFile(file);
            m_document.setCanAutoChangeNumber(true);
            CloseStart();
        });
    }
    m_startPage->setGeometry(page->rect());
    m_startPage->ShowStart(m_window.recentFiles());
    m_startPage->show();
    m_startPage->raise();
}

// Does nothing when there is no start page or it is already hidden, so DocumentShown may call it
// every time.
void MainWindowDocument::CloseStart()
{
    if (!m_startPage || m_startPage->isHidden())
        return;
    m_startPage->hide();
    m_startPage->CloseStart();
}

// Only the page's resize events are looked at, and every event is passed on, not consumed.
bool MainWindowDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (m_startPage && watched == &m_page && event->type() == QEvent::Resize)
        m_startPage->setGeometry(m_page.rect());
    return QObject::eventFilter(watched, event);
}

void MainWindowDocument::New()
{
    (void)m_document.New();
}

bool MainWindowDocument::CloseQuery()
{
    return m_document.CloseQuery();
}

QString MainWindowDocument::FileName() const
{
    return m_document.FileName();
}

bool MainWindowDocument::Changed() const
{
    return m_document.Changed();
}

void MainWindowDocument::SetChanged(bool changed)
{
    m_document.setChanged(changed);
}

void MainWindowDocument::SetSheetId(const QString &sheetId)
{
    m_document.setFGID(sheetId);
}

// False when no sheet is loaded; otherwise the sheet's SH_Number setting decides.
bool MainWindowDocument::NumberVisible() const
{
    const Invoice &invoice = m_invoice;
    return invoice.SheetLoaded() && invoice.Sheet().ConfigDataSettings.SH_Number;
}

QString MainWindowDocument::Number() const
{
    return m_invoice.Number();
}

void MainWindowDocument::SetNumber(const QString &number)
{
    m_invoice.SetHeaderValue(u"Number"_s, number);
    showNumberingNote();
}

// A seller profile with no numbering set gets both the placeholder and the tooltip; a set one
// clears both.
void MainWindowDocument::showNumberingNote()
{
    const bool set = m_numbering.ProfileIsSet(SellerProfile());
    QLineEdit *box = m_page.numberBox();
    box->setPlaceholderText(set ? QString() : Durvan::DocumentTexts::NumberingUnsetHint);
    // As a paragraph, so that the tip wraps instead of running across the screen.
    box->setToolTip(set ? QString()
                        : u"<p dir=\"rtl\">"_s + Durvan::DocumentTexts::NumberingUnsetWindow.toHtmlEscaped()
                              + u"</p>"_s);
}

// The invoice's seller profile value shifted down by one: a value of 1 gives profile 0.
int MainWindowDocument::SellerProfile() const
{
    return Durvan::InvoiceSellerProfile(m_invoice) - 1;
}

NumberRules MainWindowDocument::Rules() const
{
    // The three switches, in the order NumberRules takes them: save as, new document, one file.
    return NumberRules{m_switches.NewNumberSaveAs, m_switches.NewNumberNew, m_switches.NewNumberForOneFile};
}

QString MainWindowDocument::DefaultSaveFolderSetting() const
{
    return m_options.DefaultSaveFolder();
}

QString MainWindowDocument::SheetId() const
{
    const Invoice &invoice = m_invoice;
    // Empty when no sheet is loaded, which InstallTemplate takes as its cue to refuse.
    return invoice.SheetLoaded() ? invoice.Sheet().ConfigDataInfo.GID : QString();
}

bool MainWindowDocument::CheckCustomer()
{
    const Invoice &invoice = m_invoice;
    return Durvan::CustEntered(invoice.HeaderValue(u"CustName"_s), invoice.HeaderValue(u"CustCode"_s),
                               Durvan::CustomerCheck{true, false, true, false}, m_prompts);
}

void MainWindowDocument::ReloadSheet(const QString &sheetId)
{
    m_sheets.byId(sheetId);
}

void MainWindowDocument::AddtoRecent(const QString &path)
{
    m_window.AddtoRecent(path);
}

void MainWindowDocument::UpdateTitle()
{
    m_window.UpdateApplicationTitle();
}

// Run once a document is on screen: the start page goes, the grid tabs (if the page has them)
// redraw, the invoice recalculates, and the window's enabled commands are updated.
void MainWindowDocument::DocumentShown()
{
    CloseStart();
    if (TQVGrideTab *tabs = m_page.gridTabs())
        tabs->Refresh();
    m_invoice.Recalculate();
    m_window.UpdateEnables();
}
