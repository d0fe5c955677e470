#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"

class FieldCaptions;
class QObject;
class QWidget;

// What the main window, the options, the backup and the start-up use of the customer book, the
// goods warehouse and the web-service panel. The books implement these; nothing in the shell
// reaches further into them.

enum class TCustFormMode
{
    cmManage,
    cmSelect,
};

enum class TSendSMSMode
{
    ssmSMS,
    ssmSMSAd,
    ssmRemoteSMS,
    ssmRemoteSMSAd,
};

// The states of one queued web request, in the order the panel's list knows them.
enum class TQVApiStackItemStatus
{
    asQueue,
    asDoing,
    asRequested,
    asDone,
    asError,
    asErrorAutoRetry,
    asErrorCanRetry,
    asErrorUnAuth,
    asErrorUnAuthHappened,
};

// The maker's service, or the user's own gateway.
enum class TQVApiServiceMode
{
    asmQVApi,
    asmRemote,
};

// One goods item, its 25 fields reached by index as text.
class IDataMem
{
public:
    virtual ~IDataMem() = default;
    // An index outside 0..24 reads as the empty text; a write there does nothing.
    virtual QString GetSetByIndex(int index, bool read, const QString &value = QString()) = 0;
    virtual bool Search(const QString &text, bool advanced, double price, int priceChoice, int priceLogic,
                        bool startsWith, int firstField, int lastField) const = 0;
};

// The customer window: created third at start-up and kept for the run.
class ICustomerWindow
{
public:
    virtual ~ICustomerWindow() = default;
    // Run again after the database file was copied or replaced.
    virtual void FormCreate() = 0;
    // Backup and restore close the connection before touching the file; closing twice is fine.
    virtual void CloseConnection() = 0;
    // After every sheet load: default captions, then the sheet's own ("FieldsCaption", by field
    // name), then those stored in the sheet's settings file (none without a sheet).
    virtual void LoadFields(const QHash<QString, QString> &fieldsCaption, const QString &sheetSettingsPath) = 0;
    virtual void LoadFieldsFromSettings() = 0;
    virtual void SyncCaptionAndVisibleFromLabels() = 0;
    // A sheet's reach into the captions (see FieldCaptions::GetSetCapByName).
    virtual bool GetSetCapByName(const QString &name, bool read, QString &value) = 0;
    // The customer and seller captions the window keeps; the invoice window's labels follow them.
    virtual FieldCaptions &fieldCaptions() = 0;
    // No record: false; one: copied into the main window, true; several: the list opens to
    // choose, and the answer is whether a customer was chosen.
    virtual bool AutoSreach(const QString &text) = 0;
    virtual int ShowModalWithMode(TCustFormMode mode) = 0;
    virtual void GetFieldsData() = 0;
    // One line per customer of the current list with a mobile longer than 9 characters: the
    // mobile, "|" and the name.
    virtual void GetAllMobileNumbers(QStringList &lines) = 0;
    virtual void ExportCustomers() = 0;
};

// The worksheet rows the program's spreadsheet import dialog brought in. The dialog offered a
// list of targets whose first item stands for "not imported"; target k is list item k + 1.
struct SpreadsheetImportRows
{
    // The targets some worksheet column was mapped to, ascending.
    QList<int> mappedTargets;
    // The worksheet row (from 1) of the first entry of `rows`.
    int firstRow = 1;
    // One entry per worksheet row of the chosen range: the text of every target (empty for one
    // that no column fills).
    QList<QStringList> rows;
};

// The program's spreadsheet import dialog, as the customer and warehouse windows use it.
class ISpreadsheetImport
{
public:
    virtual ~ISpreadsheetImport() = default;
    // Nothing when the user cancelled.
    virtual std::optional<SpreadsheetImportRows> ImportRows(QWidget *parent, const QString &caption,
                                                            const QStringList &targetList) = 0;
};

// How the warehouse window is to be shown.
struct BankWindowSetup
{
    Durvan::TBankMode mode = Durvan::TBankMode::bmNormal;
    // At most one item may carry an order count (the sheet sends goods to its fields).
    bool singleSelect = false;
    // The loaded sheet's id and settings file; both empty without a sheet.
    QString sheetId;
    QString sheetSettingsPath;
    // Without an invoice (the warehouse-only mode) nothing can be added to one.
    bool invoiceCommands = true;
    // The decimals of the invoice the goods go to (its last calculation's).
    int moneyDecimals = Durvan::DEFAULT_MONEY_DECIMALS;
};

// One showing of the warehouse window, set up by the main window before it is shown.
class IBankWindow
{
public:
    virtual ~IBankWindow() = default;
    virtual QString GetSetFieldsCaption(const QString &name, bool read, const QString &value) = 0;
    // False when the field has no caption label.
    virtual bool HideField(const QString &name) = 0;
    // Hides the descriptions numbered after `index`.
    virtual void HideAfterField(int index) = 0;
    virtual void RefreshFilterSearchMenus() = 0;
    virtual void UpdateCaptions() = 0;
    virtual QRect Geometry() const = 0;
    virtual void SetGeometry(const QRect &rect) = 0;
    // The closing choice: 1, 6, 13, 4, or a cancel.
    virtual int ShowModal() = 0;
    // After OK: the order counts come off the stock and the file is written.
    virtual void DoBuy() = 0;
    // The field number of the price chosen as default.
    virtual int DefaultPriceField() const = 0;
};

// The export of the customer book to a workbook or CSV file, with its field chooser. The shell
// provides it; the customer window calls it from its export command.
class ICustomerExport
{
public:
    virtual ~ICustomerExport() = default;
    // orderTag: the list's order as the main settings keep it. True when a file was written.
    virtual bool ExportCustomers(QWidget *parent, const QString &databasePath, int orderTag) = 0;
};

// The goods warehouse in memory and its file.
class IWarehouse
{
public:
    virtual ~IWarehouse() = default;
    // The index 0..24 of a field name (any case), -1 for any other name.
    virtual int BankFieldIndex(const QString &name) const = 0;
    virtual int ItemCount() const = 0;
    // The item's fields as text; the reference holds until the next call.
    virtual IDataMem &Item(int index) = 0;
    virtual void LoadBankFile() = 0;
    virtual void SaveBankFile() = 0;
    virtual void ClearBankOrderCounts() = 0;
    // Emptied when a sheet is unloaded.
    virtual void ClearItems() = 0;
    // An item's order count and stock; unlimited goods have no stock to keep.
    virtual double OrderCount(int index) const = 0;
    virtual double Stock(int index) const = 0;
    virtual bool Unlimited(int index) const = 0;
    // Lowers the item's stock by `count` and writes the file; false when it could not be written.
    virtual bool ReduceStock(int index, double count) = 0;
    virtual std::unique_ptr<IBankWindow> CreateBankWindow(const BankWindowSetup &setup, QWidget *parent) = 0;
    // Whether Save was pressed in the last window made.
    virtual bool BankItemSaved() const = 0;
};

// One quick-access entry clicked into the invoice.
struct QuickGoodsPick
{
    // The entry's copy of the goods: every warehouse field's text, by field number.
    QStringList fields;
    // The field whose column takes the value.
    QString actionField;
    // The field whose value goes into the sale-price column.
    int priceIndex = 9;
    // "1" for the tile, or the pressed button's value.
    QString value;
};

// The quick-access goods of the sheet and the slider that shows them.
class IQuickGoods
{
public:
    virtual ~IQuickGoods() = default;
    virtual QWidget *widget() = 0;
    // The lines are the sheet's "lstQSBankList" items, one JSON item each.
    virtual void LoadQSBankMem(const QStringList &lines) = 0;
    virtual QStringList SaveQSBankList() const = 0;
    virtual void FillQSBankSlider() = 0;
    virtual bool QSBankHasCode(const QString &code) const = 0;
    virtual void ClearItems() = 0;
    // Appends the goods with an order count above 0 that are not on the list yet, with the
    // sale-price field given; saves and refills when any was added. Gives how many.
    virtual int AddOrderedGoods(int priceIndex) = 0;
    // A tile or one of its buttons was clicked.
    virtual void setOnInsert(std::function<void(const QuickGoodsPick &pick)> handler) = 0;
    // The list changed (moved, deleted, a value changed, entries added): the lines to keep.
    virtual void setOnListChanged(std::function<void(const QStringList &lines)> handler) = 0;
    // The "+" above the tiles: goods are to be picked in the warehouse window.
    virtual void setOnAddRequested(std::function<void()> handler) = 0;
    // The "x" above the tiles.
    virtual void setOnCloseRequested(std::function<void()> handler) = 0;
};

// What the web-service panel and the SMS windows read of the invoice on screen and its sheet.
class ISmsInvoiceValues
{
public:
    virtual ~ISmsInvoiceValues() = default;
    // What is typed into the invoice's cell still in edit goes into the invoice, recalculated,
    // before a message takes its values.
    virtual void TakePendingEdit() {}
    // The invoice customer's mobile number.
    virtual QString CustomerMobile() const = 0;
    // The value a placeholder's caption stands for: "مشتری." and a customer field's caption,
    // "مشخصات." and a seller field's, "فاکتور." and a template variable, or an end-calculation
    // field's caption alone.
    virtual QString ResolveDynamicTextEqual(const QString &caption) const = 0;
    // The captions of the sheet's visible end-calculation fields that have one.
    virtual QStringList EndCalcCaptions() const = 0;
};

// The web-service panel (account and SMS).
class IWebServicePanel
{
public:
    using TokenChangedHandler = std::function<void()>;
    using StateChangedHandler = std::function<void(TQVApiStackItemStatus state)>;

    virtual ~IWebServicePanel() = default;
    virtual QWidget *widget() = 0;
    // The object whose properties "SToken" and "DisplayName" the "Service" store keeps. It has
    // no name, so its keys begin with the point.
    virtual QObject *settingsObject() = 0;
    virtual void SetMode(TQVApiServiceMode mode) = 0;
    // Starts the probe that picks the maker's server, unless one runs or the server is settled.
    virtual void SelectDomain() = 0;
    virtual bool SendPatternSMS(const QString &phone, quint32 patternId, const QStringList &parameters) = 0;
    virtual bool SendSMSAd(const QString &phones, const QString &text, TSendSMSMode mode) = 0;
    virtual void setOnTokenChanged(TokenChangedHandler handler) = 0;
    virtual void setOnStateChanged(StateChangedHandler handler) = 0;
    // Told the maker's domain once the panel has settled its server (the advertisement strip
    // forms its host from it). A panel that never changes the domain need not offer it.
    using DomainChangedHandler = std::function<void(const QString &domain)>;
    virtual void setOnDomainChanged(DomainChangedHandler) {}
    // Where the customer's mobile number is read; the window hands it over once it stands.
    virtual void setInvoiceValues(const ISmsInvoiceValues * /*values*/) {}
};

// The send-SMS form: on demand, freed after use.
class ISendSmsForm
{
public:
    virtual ~ISendSmsForm() = default;
    virtual void SetPhone(const QString &value) = 0;
    // True when the user confirmed the send.
    virtual bool Show(TSendSMSMode mode) = 0;
    virtual QString GetPhone(bool quoted) const = 0;
    virtual QString GetText() const = 0;
    virtual QStringList Parameters() const = 0;
    virtual quint32 PatternId() const = 0;
    // What the confirmed window calls to queue the message before it closes, so that it can say
    // what was queued; false when nothing was (the caller has said why). A window that never
    // calls it leaves the queuing to its caller after it closed.
    virtual void SetSender(std::function<bool()> /*send*/) {}
};
