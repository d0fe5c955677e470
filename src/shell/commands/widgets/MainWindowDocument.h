#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "documents/CustomerFolder.h"
#include "documents/DocumentCommands.h"
#include "documents/Numbering.h"
#include "sheet/DurvanDocument.h"
#include "sheet/InvoiceDocumentScreen.h"
#include "shell/ShellDocument.h"
#include "shell/startup/FileTypeHandlers.h"

class IShellPrompts;
class StartPage;
class IMainWindow;
class IOptionsValues;
class Invoice;
struct MainWindowActions;
class InvoicePage;
class SheetSwitches;
class TfrmTemplate;
class QTimer;

// The window's one invoice document and its commands: the document reads and writes the
// window's invoice; new, open, save and the rest answer the ribbon, the application menu, the
// recent files, the number box and the templates popup.
class MainWindowDocument final : public QObject, public IShellDocument, public IDocumentCommandsHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowDocument)

public:
    // How the window puts a sheet in: the pack at a path, or the installed sheet of an id.
    struct SheetLoads
    {
        std::function<bool(const QString &fileName)> fromFile;
        std::function<bool(const QString &sheetId)> byId;
    };

    // page is the editing page the start page covers; windowHooks are what the window adds when a
    // document is read into the invoice (the sheet loaded and taken out, the commands updated).
    MainWindowDocument(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions,
                       const SheetSwitches &switches, IOptionsValues &options, InvoicePage &page,
                       InvoiceDocumentScreen::Hooks windowHooks, SheetLoads sheets, IShellPrompts &prompts,
                       IDurvanDocumentUi *ui = nullptr);
    ~MainWindowDocument() override;

    DocumentCommands &commands() { return *m_commands; }
    TDurvanDocument &document() { return m_document; }
    Durvan::Numbering &numbering() { return m_numbering; }
    // The templates popup of the sheet on show, made on first use; nullptr without a sheet.
    TfrmTemplate *ShowTemplateList(bool prepareOnly);
    // A template file given at start-up joins the sheet's list under that name.
    bool InstallTemplate(const QString &name);
    void MakeLastTemplateDefault();

    // The start page over the editing page: recent files and the sheet chooser.
    void ShowStart();
    void CloseStart();
    StartPage *startPage() const { return m_startPage; }

    // IShellDocument
    void New() override;
    bool CloseQuery() override;
    QString FileName() const override;
    bool Changed() const override;
    void SetChanged(bool changed) override;
    void SetSheetId(const QString &sheetId) override;

    // IDocumentCommandsHost
    bool NumberVisible() const override;
    QString Number() const override;
    void SetNumber(const QString &number) override;
    int SellerProfile() const override;
    NumberRules Rules() const override;
    QString DefaultSaveFolderSetting() const override;
    QString SheetId() const override;
    bool CheckCustomer() override;
    void ReloadSheet(const QString &sheetId) override;
    void AddtoRecent(const QString &path) override;
    void UpdateTitle() override;
    void DocumentShown() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wireActions();
    void watchCounters();
    // The number box says when the invoice's seller profile has no numbering: its number stays
    // empty, and never without a word.
    void showNumberingNote();

    IMainWindow &m_window;
    Invoice &m_invoice;
    const MainWindowActions &m_actions;
    const SheetSwitches &m_switches;
    IOptionsValues &m_options;
    InvoicePage &m_page;
    SheetLoads m_sheets;
    IShellPrompts &m_prompts;
    std::unique_ptr<IDurvanDocumentUi> m_ownUi;
    IDurvanDocumentUi &m_ui;
    InvoiceDocumentScreen m_screen;
    TDurvanDocument m_document;
    Durvan::Numbering m_numbering;
    std::unique_ptr<DocumentCommands> m_commands;
    TCustomerFolder m_customers;
    TSheetPackFileReader m_reader;
    TfrmTemplate *m_templates = nullptr;
    StartPage *m_startPage = nullptr;
    QTimer *m_templateTimer = nullptr;
};
