#include "app/TaxWiring.h"

#include "app/TaxSendWiring.h"

#include <utility>

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include "exchange/Workbook.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVHttpClient.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "output/InvoiceReport.h"
#include "sheet/Invoice.h"
#include "sheet/ShellPrompts.h"
#include "sheet/StandaloneDocument.h"
#include "shell/MainSettings.h"
#include "shell/ReportWindowValues.h"
#include "shell/SettingsWrites.h"
#include "shell/TaxQueueShellHost.h"
#include "shell/commands/widgets/MainWindowDocument.h"
#include "shell/exchange/widgets/UnitfrmImportExcel.h"
#include "shell/parties/SellerProfileStore.h"
#include "shell/parties/SellerProfiles.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "tax/TaxEditorTexts.h"
#include "tax/TaxGoodsIds.h"
#include "tax/TaxQueueProgram.h"
#include "tax/TaxQueueTexts.h"
#include "tax/TaxSendQueue.h"
#include "tax/widgets/TaxEditorKeeper.h"
#include "tax/widgets/TaxServices.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The program's store, asked for only when a secret is first needed, so that a start-up never
// waits for the desktop's keyring.
class LazySecretStore final : public ISecretStore
{
public:
    explicit LazySecretStore(std::function<ISecretStore *()> get) : m_get(std::move(get)) {}

    Durvan::Result<QString> store(const QString &name, const QByteArray &secret) override
    {
        return m_get()->store(name, secret);
    }
    Durvan::Result<QByteArray> fetch(const QString &reference) override { return m_get()->fetch(reference); }
    Durvan::Result<void> remove(const QString &reference) override { return m_get()->remove(reference); }
    QString backendName() const override { return m_get()->backendName(); }

private:
    std::function<ISecretStore *()> m_get;
};
// The bulk add of the queue window over the program's spreadsheet import dialog.
class TaxSpreadsheetImport final : public ITaxSpreadsheetImport
{
public:
    TaxSpreadsheetImport(IShellPrompts &prompts, QWidget *parent) : m_prompts(prompts), m_parent(parent) {}

    std::optional<TaxImportSheet> Run(const QList<TaxImportTarget> &targets, int columnWidth,
                                      const QString &map) override
    {
        TfrmImportExcel dialog(m_prompts, m_parent);
        QStringList captions;
        for (const TaxImportTarget &target : targets)
            captions.append(target.caption);
        dialog.setColsList(captions);
        dialog.setColsWidth(columnWidth);
        dialog.setMap(map);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        TaxImportSheet sheet;
        sheet.fileName = dialog.edtFileName->text();
        sheet.map = dialog.Choices();
        sheet.firstRow = dialog.From();
        sheet.lastRow = dialog.To();
        // The dialog counts the rows of the used range from 1.
        sheet.cell = [worksheet = dialog.worksheet()](int row, int column) { return worksheet.cell(row - 1, column); };
        return sheet;
    }

private:
    IShellPrompts &m_prompts;
    QWidget *m_parent;
};

// The number an invoice went out with, written into its document, which had none: the file on
// disk, and the window when it shows that document. The window's other edits stay unsaved.
void KeepSentNumber(TfrmDurvanMain &window, MainWindowDocument *shown, const QString &fileName, const QString &number)
{
    SilentDocumentUi ui;
    TDurvanDocument worker(nullptr, &ui);
    const bool written = worker.SaveField(fileName, u"@Number"_s, number);
    if (shown && shown->document().FileName() == fileName)
    {
        const bool changed = shown->document().Changed();
        window.invoice().SetHeaderValue(u"Number"_s, number);
        window.SetDocumentChanged(changed || !written);
    }
    if (!written)
        Durvan::ShowMessageDialog(TaxEditorTexts::NumberNotKept(fileName), QString(), 0);
}
} // namespace

struct TaxWiring::Parts
{
    explicit Parts(std::function<ISecretStore *()> get) : secrets(std::move(get)) {}

    LazySecretStore secrets;
    std::unique_ptr<TaxQueueProgram> program;
    std::unique_ptr<TaxServices> services;
    std::unique_ptr<InvoiceReport> report;
    std::unique_ptr<TaxQueueShellHost> host;
    std::unique_ptr<TaxSpreadsheetImport> spreadsheetImport;
    std::unique_ptr<TaxEditorKeeper> editors;
    std::unique_ptr<TaxSendWiring> send;
    std::unique_ptr<TaxOpenDocument> openDocument;
    std::unique_ptr<ITaxOpenDocument> statusFollowing;
};

TaxWiring::TaxWiring(std::function<ISecretStore *()> secrets, TaxQueueTiming timing)
    : m_parts(std::make_unique<Parts>(std::move(secrets)))
{
    TQVHttpClient::ResumeRequests();
    if (Durvan::TaxDbPath().isEmpty())
        Durvan::setTaxDbPath(Durvan::GetAppDataFolder() + u"qtax.db3"_s);
    m_parts->program = std::make_unique<TaxQueueProgram>(Durvan::TaxDbPath(), m_parts->secrets, timing);
    TaxSendQueue &queue = m_parts->program->queue();
    // Shown once the queue's own step is over, never in the middle of it.
    QObject::connect(
        &queue, &TaxSendQueue::messageRaised, &queue,
        [](const QString &text) { Durvan::ShowMessageDialog(text, QString(), 0); }, Qt::QueuedConnection);
    m_parts->services = std::make_unique<TaxServices>(queue, m_parts->secrets);
}

TaxWiring::~TaxWiring()
{
    // The windows go before the queue they show; answers still on the network are not waited for.
    m_parts->editors.reset();
    m_parts->services.reset();
    m_parts->program.reset();
    TQVHttpClient::AbortAllRequests();
}

void TaxWiring::SetOpenDocument(ITaxOpenDocument *document)
{
    m_parts->program->recorder().setOpenDocument(document);
}

void TaxWiring::ReleaseDatabase()
{
    m_parts->program->queue().ReleaseDatabase();
}

bool TaxWiring::Sending() const
{
    return m_parts->program->queue().InFlightId().has_value();
}

bool TaxWiring::MayEndRun(IShellPrompts &prompts)
{
    if (!Sending())
        return true;
    return prompts.AskYesNo(TaxQueueTexts::EndWhileSending());
}

void TaxWiring::EndRun()
{
    if (TfrmQTaxSend *editor = m_parts->editors ? m_parts->editors->Editor() : nullptr)
        editor->hide();
    if (TfrmQTax *window = m_parts->services->queueWindow())
        window->hide();
    m_parts->program->queue().setSwitchOn(false);
}

ITaxServices &TaxWiring::services()
{
    return *m_parts->services;
}

const ITaxQueueHost *TaxWiring::queueHost() const
{
    return m_parts->host.get();
}

void TaxWiring::AttachWindow(TfrmDurvanMain &window, MainWindowDocument *document, IShellPrompts &prompts,
                             ISellerProfiles *profiles, IWarehouse *warehouse)
{
    TaxQueueShellHost::Hooks hooks;
    // The profile the invoice is made out for, as its header keeps it.
    hooks.selectedProfile = [&window] { return Durvan::InvoiceSellerProfile(window.invoice()); };
    hooks.importMap = [&window] { return window.settings().TaxGroupImportMap; };
    hooks.setImportMap = [&window, &prompts](const QString &map) {
        window.settings().TaxGroupImportMap = map;
        Durvan::SettingsWrites::tellOne(prompts,
                                        "saving the tax send list's import map failed:", window.SaveMainSettings());
    };
    // The names the tax windows ask (the number, the date, the seller's and the customer's codes,
    // the common tax percent) read as the printed invoice reads them, through the one resolver.
    m_parts->report = std::make_unique<InvoiceReport>(window.invoice(), window.reportValues());
    hooks.reportValue = [report = m_parts->report.get()](const QString &name) { return report->value(name); };
    hooks.pendingNumber = [document]() -> std::optional<QString> {
        return document ? document->commands().PendingNumber() : std::nullopt;
    };
    // The seller page's profiles know the chosen profile as saved; without them it is read.
    hooks.savedProfile = [profiles](int profile) {
        if (profiles)
            return profiles->SavedProfile(profile);
        const Durvan::Result<SellerProfile> saved = SellerProfileStore(Durvan::OptionsIniPath()).ReadStored(profile);
        return saved ? saved.value() : SellerProfile();
    };
    m_parts->host = std::make_unique<TaxQueueShellHost>(std::move(hooks));
    m_parts->spreadsheetImport = std::make_unique<TaxSpreadsheetImport>(prompts, &window.widget());
    TfrmQTax::Links links;
    links.host = m_parts->host.get();
    links.spreadsheetImport = m_parts->spreadsheetImport.get();
    links.secrets = &m_parts->secrets;

    TfrmQTaxSend::Links editorLinks;
    editorLinks.queue = &m_parts->program->queue();
    editorLinks.host = m_parts->host.get();
    editorLinks.spreadsheetImport = m_parts->spreadsheetImport.get();
    editorLinks.showQueue = [services = m_parts->services.get()] { services->ShowTaxQueue(); };
    // The document's own numbering, so the editor's new number and the next save share one counter.
    editorLinks.nextNumber = [&window, document]() -> Durvan::Result<QString> {
        if (!document)
            return QString();
        return document->numbering().GetNumbering(true, Durvan::InvoiceSellerProfile(window.invoice()));
    };
    editorLinks.numberToDocument = [&window, document](const QString &fileName, const QString &number) {
        KeepSentNumber(window, document, fileName, number);
    };
    editorLinks.keepGoodsIds = [](const QList<TaxGoodsId> &ids) {
        if (const Durvan::Result<void> kept = TaxGoodsIds(TaxGoodsIdsPath()).Keep(ids); !kept)
            qCWarning(lcTax) << "goods ids not kept:" << kept.error().message;
    };
    m_parts->editors = std::make_unique<TaxEditorKeeper>(editorLinks);
    links.editor = m_parts->editors.get();
    m_parts->services->setEditorFactory(m_parts->editors.get());
    m_parts->services->setQueueLinks(links);
    m_parts->send = std::make_unique<TaxSendWiring>(
        window, TaxSendWindowValues{window.invoice(), window.actions(), window.settings(), window}, window.document(),
        *m_parts->services, *m_parts->host, prompts, profiles, warehouse);
    // A result for the invoice on show is kept by the document too, so its next save keeps it.
    if (document)
    {
        m_parts->openDocument = std::make_unique<TaxOpenDocument>(document->document());
        // A result the document takes may show the status action.
        m_parts->statusFollowing = m_parts->send->FollowingStatus(*m_parts->openDocument);
        SetOpenDocument(m_parts->statusFollowing.get());
        QObject::connect(document, &QObject::destroyed, &m_parts->program->queue(), [this] {
            SetOpenDocument(nullptr);
            m_parts->statusFollowing.reset();
            m_parts->openDocument.reset();
        });
        // A registration that came while its protected document was closed waits in the queue:
        // the document takes it once it is open again, its password given.
        QObject::connect(&window.events(), &MainWindowEvents::taxStatusDue, document,
                         [this, document, shown = QString()]() mutable {
                             const QString fileName = document->document().FileName();
                             if (fileName == std::exchange(shown, fileName) || fileName.isEmpty())
                                 return;
                             TakeKeptResults(*document, fileName);
                         });
    }
}

void TaxWiring::TakeKeptResults(MainWindowDocument &document, const QString &fileName)
{
    const QPointer<MainWindowDocument> shown(&document);
    m_parts->program->queue().RecordKeptResults(
        fileName, document.document().Options, [shown, fileName](const QStringList &taxIds) {
            if (!shown || taxIds.isEmpty() || shown->document().FileName() != fileName)
                return;
            Durvan::ShowMessageDialog(TaxQueueTexts::KeptResultsRecorded() + u"\r\n"_s + taxIds.join(u"\r\n"_s),
                                      QString(), 0);
        });
}
