#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "books/FieldCaptions.h"
#include "books/IBooksServices.h"
#include "cardpay/ICardPayEngine.h"
#include "sheet/ShellPrompts.h"
#include "shell/OptionsValues.h"
#include "shell/ShellDocument.h"
#include "shell/startup/FileDispatcher.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/SheetLoading.h"
#include "support/QtPrinters.h"
#include "tax/ITaxServices.h"

// An empty settings folder for the next test.
void FreshSettingsFolder();
// One key of the "Settings" section of the main settings file; false when the file cannot be written.
bool WriteMainSetting(const QString &key, const QString &value);

// In-memory stand-ins for the lower subsystems and the user. Each writes what happens to it
// into a shared log, so a test can check the order across all of them.

class FakePrompts final : public IShellPrompts
{
public:
    void ShowMessage(const QString &text, const QString &caption = QString()) override
    {
        messages.append(text);
        captions.append(caption);
    }
    bool AskYesNo(const QString &text, const QString &caption = QString()) override
    {
        questions.append(text);
        captions.append(caption);
        return answers.isEmpty() ? answerYes : answers.takeFirst();
    }

    QStringList messages;
    QStringList questions;
    // The caption of every box, messages and questions in the order shown.
    QStringList captions;
    // Answers to the questions in turn, then answerYes to the rest.
    QList<bool> answers;
    bool answerYes = true;
};

// The start-up's file handlers, writing down each hand-over.
class RecordingFileHandlers final : public IFileTypeHandlers
{
public:
    bool InstallSheetFile(const QString &path, bool silent) override;
    void OpenBackupForRestore(const QString &path) override;
    void ReplaceWarehouseData(const QString &path) override;

    QStringList calls;
};

// A "pack" here is a text file "GID|version|name"; anything else is no sheet. A path listed in
// `answers` reads as that sheet whatever the file holds, even when there is no file.
class TextSheetPackReader final : public ISheetPackReader
{
public:
    std::optional<TSheetPackInfo> ReadSheetPack(const QString &path) override;

    QHash<QString, TSheetPackInfo> answers;
};

// Answers with `answer` (cancelled when empty) and notes the ids it was asked for.
class FakeSheetChooser final : public ISheetChooser
{
public:
    bool ChooseSheet(const QString &sheetId, QString &fileName) override
    {
        asked.append(sheetId);
        fileName = answer;
        return !answer.isEmpty();
    }
    QStringList asked;
    QString answer;
};

class FakeDocument final : public IShellDocument
{
public:
    explicit FakeDocument(QStringList *log);

    void New() override;
    bool CloseQuery() override;
    QString FileName() const override { return fileName; }
    bool Changed() const override { return changed; }
    void SetChanged(bool value) override { changed = value; }

    QString fileName;
    bool changed = false;
    bool allowClose = true;

private:
    QStringList *m_log;
};

class FakeTaxColumnMap final : public ITaxColumnMap
{
public:
    QList<TLCMapSourceInfo> &SourceCols() override { return sourceCols; }
    void UpdateSourceColsStrList() override {}
    bool ResolveByMap() override;
    QString Map() const override { return map; }
    void setMap(const QString &value) override { map = value; }
    int ResolvedCount() const override { return resolved; }
    bool GoSendTax() override { return resolved > 0; }
    int ShowModal() override { return 0; }

    QList<TLCMapSourceInfo> sourceCols;
    QString map;
    int resolved = 0;
};

class FakeTaxServices final : public ITaxServices
{
public:
    FakeTaxServices();
    QString EncodePrivateKeyText(const QString &text) const override;
    QString DecodePrivateKeyText(const QString &hex) const override;
    QStringList InvoiceUnitNames() const override { return units; }
    void GetInvoiceSubjectText(quint8 code, QString &text) const override;
    ITaxColumnMap &TaxMap() override { return taxMap; }
    void ShowTaxQueue() override { ++queueShown; }
    void ShowStatusList(const QString &message, const QStringList &, const TStatusListData &, const QString &) override
    {
        statusLists.append(message);
    }

    QStringList units;
    FakeTaxColumnMap taxMap;
    int queueShown = 0;
    QStringList statusLists;
};

// The engine without a connection: it keeps what it is asked to pay and reports what the test
// tells it to.
class FakeCardPayEngine final : public ICardPayEngine
{
public:
    explicit FakeCardPayEngine(QStringList *log);
    ~FakeCardPayEngine() override;

    TQVPCPOSStatus Status() const override { return status; }
    TQVPCPosTerminalsItem SelectedTerminal() const override { return selected; }
    void setSelectedTerminal(const TQVPCPosTerminalsItem &terminal) override { selected = terminal; }
    QString Host() const override { return host; }
    void setHost(const QString &value) override { host = value; }
    int Port() const override { return port; }
    void setPort(int value) override { port = value; }
    QList<TQVPCPosTerminalsItem> Terminals() const override { return terminals; }
    Durvan::Result<TQVPCPosTerminalsItem> GetTerminal(const QString &key) const override;
    // Starts connecting and waits for the test.
    bool Pay(const TQVPCPOSPayData &payData) override;
    bool Disconnect() override;
    void setOnChangeStatus(ChangeStatusHandler handler) override { m_onStatus = std::move(handler); }
    void setOnResponse(ResponseHandler handler) override { m_onResponse = std::move(handler); }
    void setOnLog(LogHandler handler) override { m_onLog = std::move(handler); }

    // What the engine would report.
    void report(TQVPCPOSStatus value, const QString &message);
    void answer(bool payed, const QString &message, const TQVPCPOSResponseData &data);

    TQVPCPOSStatus status = TQVPCPOSStatus::pcpReady;
    TQVPCPosTerminalsItem selected;
    QString host;
    int port = 0;
    QList<TQVPCPosTerminalsItem> terminals;
    QList<TQVPCPOSPayData> payments;

private:
    QStringList *m_log;
    ChangeStatusHandler m_onStatus;
    ResponseHandler m_onResponse;
    LogHandler m_onLog;
};

class FakeDataMem final : public IDataMem
{
public:
    QString GetSetByIndex(int index, bool read, const QString &value = QString()) override;
    bool Search(const QString &text, bool, double, int, int, bool, int firstField, int lastField) const override;

    QStringList fields = QStringList(25, QString());
};

class FakeWarehouse final : public IWarehouse
{
public:
    int BankFieldIndex(const QString &name) const override;
    int ItemCount() const override { return static_cast<int>(items.size()); }
    IDataMem &Item(int index) override { return items[index]; }
    void LoadBankFile() override { ++loads; }
    void SaveBankFile() override { ++saves; }
    void ClearBankOrderCounts() override;
    void ClearItems() override { items.clear(); }
    double OrderCount(int index) const override { return items.at(index).fields.at(24).toDouble(); }
    double Stock(int index) const override { return items.at(index).fields.at(11).toDouble(); }
    bool Unlimited(int index) const override { return items.at(index).fields.at(12) == u"unlimited"; }
    bool ReduceStock(int index, double count) override;
    std::unique_ptr<IBankWindow> CreateBankWindow(const BankWindowSetup &setup, QWidget *parent) override;
    bool BankItemSaved() const override { return false; }

    QList<FakeDataMem> items;
    int loads = 0;
    int saves = 0;
    // What the next window closes with, after `onShow` has worked it.
    int bankAnswer = 0;
    std::function<void(FakeWarehouse &)> onShow;
    BankWindowSetup lastSetup;
    QStringList windowLog;
};

class FakeCustomerWindow final : public ICustomerWindow
{
public:
    explicit FakeCustomerWindow(QStringList *log);

    void FormCreate() override;
    void CloseConnection() override;
    void LoadFields(const QHash<QString, QString> &, const QString &) override {}
    void LoadFieldsFromSettings() override {}
    void SyncCaptionAndVisibleFromLabels() override {}
    bool GetSetCapByName(const QString &name, bool read, QString &value) override;
    FieldCaptions &fieldCaptions() override { return labelCaptions; }
    bool AutoSreach(const QString &text) override { return customers.contains(text); }
    int ShowModalWithMode(TCustFormMode) override { return 0; }
    void GetFieldsData() override {}
    void GetAllMobileNumbers(QStringList &) override {}
    void ExportCustomers() override {}

    QStringList customers;
    QHash<QString, QString> captions;
    FieldCaptions labelCaptions;

private:
    QStringList *m_log;
};

// Options as a test sets them: the SMS choice, units and titles kept, the rest fixed.
class FakeOptions final : public IOptionsValues
{
public:
    QStringList Units() const override { return units; }
    void SetUnits(const QStringList &value) override { units = value; }
    QStringList Titles() const override { return titles; }
    void SetTitles(const QStringList &value) override { titles = value; }
    bool SmsApiChecked() const override { return api; }
    bool SmsRemoteChecked() const override { return !api; }
    void SetSmsGatewayControlsEnabled(bool enabled) override { gatewayEnabled = enabled; }
    int DecimalPlaces() const override { return 2; }
    QString PriceUnit() const override { return priceUnit; }
    QString RoundUnit() const override { return roundUnit; }
    bool ShowEmptyCustMsg() const override { return showEmptyCustMsg; }
    SettingSwitch AutoHeightRows() const override
    {
        return {stored, &StoredOptionValues::AutoHeightRows, &StoredOptionValues::autoHeightRowsChanged};
    }
    void SetPriceUnit(const QString &unit) override { priceUnit = unit; }
    void SetRoundUnit(const QString &unit) override { roundUnit = unit; }
    QString DatabaseFolder() const override { return {}; }
    QString DefaultSaveFolder() const override { return saveFolder; }
    QString CustomersRootFolder() const override { return customersFolder; }
    QString DefaultFileName() const override { return {}; }
    QString DefaultUnit() const override { return {}; }
    Durvan::Result<void> StoreCustomersRootFolder(const QString &folder) override
    {
        customersFolder = folder;
        return {};
    }
    Durvan::Result<void> LoadSheetOptions(const QString &) override { return {}; }
    Durvan::Result<void> SaveSheetOptions() override { return {}; }

    QStringList units;
    QStringList titles;
    bool api = true;
    bool gatewayEnabled = false;
    QString saveFolder;
    QString customersFolder;
    QString priceUnit = QStringLiteral("IRR");
    QString roundUnit = QStringLiteral("0");
    bool showEmptyCustMsg = false;
    StoredOptionValues stored; // the toggles kept as the options keep them
};
