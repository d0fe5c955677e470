#pragma once

#include <functional>
#include <memory>

#include <QString>

class ICardPayEngine;
class IDurvanDocumentUi;
class ICustomerWindow;
class IQVXFolderView;
class IQuickGoods;
class IShellDocument;
class ISheetChooser;
class ITaxServices;
class IOptionsValues;
class IWarehouse;
class ISendSmsForm;
class ISmsInvoiceValues;
class IWebServicePanel;
class ISecretStore;
class QWidget;

// The lower subsystems as the main window meets them. The program fills in what exists; a
// missing entry leaves its place in the window empty. Objects made for a parent widget belong
// to that widget; the others belong to the window.
struct TShellServices
{
    std::function<std::unique_ptr<IShellDocument>()> CreateDocument;
    std::function<IQVXFolderView *(QWidget *parent)> CreateFolderView;
    std::function<IWebServicePanel *(QWidget *parent)> CreateWebServicePanel;
    // The send-SMS window for one sending, reading the invoice's values.
    std::function<std::unique_ptr<ISendSmsForm>(QWidget *parent, const ISmsInvoiceValues &values)> CreateSendSmsForm;
    std::function<IQuickGoods *(QWidget *parent)> CreateQuickGoods;
    std::function<std::unique_ptr<ICardPayEngine>()> CreateCardPayEngine;
    // The customer window over the main window, kept for the run.
    std::function<std::unique_ptr<ICustomerWindow>(QWidget *mainWindow)> CreateCustomerWindow;
    // Owned by whoever filled them in; they outlive the window.
    ITaxServices *Tax = nullptr;
    IWarehouse *Warehouse = nullptr;
    // The options' values; without them the window reads what the settings file holds.
    IOptionsValues *Options = nullptr;
    // Picks an installed sheet; without it only ids long enough to look up load a sheet.
    ISheetChooser *SheetChooser = nullptr;
    // Where the seller's private key, the web account's token and the gateway's password live.
    ISecretStore *Secrets = nullptr;
    // The file dialogs and questions of saving and opening; without it the platform's dialogs.
    IDurvanDocumentUi *DocumentUi = nullptr;
    // Opens a web page in the user's browser; without it the browser opens it, and the user is told,
    // with the address, when none does.
    std::function<void(const QString &url)> OpenWebPage;
    // Asks for a file to read (the seller's pictures and private key): the chosen path, empty when
    // cancelled. Without it the platform's open dialog asks.
    std::function<QString(const QString &title, const QString &filter)> ChooseOpenFile;
    // The send address a seller profile starts with.
    QString TaxProductionAddress;
};
