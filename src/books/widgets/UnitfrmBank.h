#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include "books/BankFormSettings.h"
#include "books/IBooksServices.h"
#include "books/StockReport.h"
#include "books/WarehouseExport.h"
#include "books/WarehouseRules.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Result.h"
#include "foundation/SettingSwitch.h"
#include "foundation/widgets/QVDForm.h"

class IStockReportView;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabBar;
class QTableView;
class QTimer;
class QToolButton;
class TCaptionLabel;
class TQVColorButton;
class TQVEdit;

namespace Durvan
{
class Warehouse;
class WarehouseListModel;
} // namespace Durvan

// What the warehouse window uses of the program around it. Only the warehouse is required.
struct TBankWindowHost
{
    Durvan::Warehouse *warehouse = nullptr;
    // The loaded sheet's id; empty without a sheet.
    QString sheetId;
    // The sheet's settings file, whose section "FormBank" the window keeps; empty keeps nothing.
    QString settingsPath;
    // Told how that file was written as the window closes, so that settings the disk could not
    // take are told to the user as every other settings file's are; without it a failure is only
    // logged.
    std::function<void(const Durvan::Result<void> &written)> settingsWritten;
    // The main window's barcode-reader switch, offered in the window's menu, and the setting it
    // shows, which the search reads.
    QPointer<QAction> barcodeReader;
    SettingSwitch useBarcode;
    // The options' list of units.
    std::function<QStringList()> units;
    // The main window's picture-open dialog; empty when none was chosen.
    std::function<QString(QWidget *parent)> choosePicture;
    std::function<std::unique_ptr<IStockReportView>(QWidget *parent)> createReportView;
    ISpreadsheetImport *spreadsheetImport = nullptr;
    // The export to a workbook or CSV file, with its save dialog and messages.
    std::function<void(QWidget *parent, const Durvan::WarehouseExportTable &table, const QString &sheetName)>
        exportItems;
    // Without an invoice (the warehouse-only mode) nothing can be added to one.
    bool invoiceCommands = true;
    // The decimals of the invoice the goods go to.
    int moneyDecimals = Durvan::DEFAULT_MONEY_DECIMALS;
};

// The goods warehouse window, made for each showing. It browses, edits and searches the items,
// keeps the warehouses, sets order counts, prints the stock reports, and closes with a result
// that says what the main window does with the ordered goods.
class TfrmBank final : public TQVDForm, public IBankWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBank)

public:
    enum class TAdvSearchMode
    {
        amNormal,
        amAdvance,
        amChangePrice
    };
    // Closing results besides OK, Yes, Retry and Cancel.
    static constexpr int mrWithoutPrice = 13;

    using ModalAnswerer = std::function<void(TfrmBank &window)>;
    // In place of the modal loop, for tests; a window left open counts as cancelled.
    static void setModalAnswerer(ModalAnswerer answerer);
    // Whether Save was pressed since the last window was made.
    static bool BankItemSaved();

    explicit TfrmBank(TBankWindowHost host, QWidget *parent = nullptr);
    ~TfrmBank() override;

    Durvan::TBankMode BankMode() const { return m_bankMode; }
    void setBankMode(Durvan::TBankMode mode);
    bool SingleSelect() const { return m_singleSelect; }
    void setSingleSelect(bool single) { m_singleSelect = single; }

    // Set-up by the main window before showing.
    QString GetSetFieldsCaption(const QString &iName, bool GetSet, const QString &iValue) override;
    bool HideField(const QString &iName) override;
    void HideAfterField(int iIndex) override;
    void RefreshFilterSearchMenus() override;
    void UpdateCaptions() override;
    QRect Geometry() const override { return geometry(); }
    void SetGeometry(const QRect &rect) override { setGeometry(rect); }
    int ShowModal() override;

    // After the window closed.
    void DoBuy() override;
    int DefaultPriceField() const override { return m_defaultPriceField; }

    QWidget *GetField(const QString &iName) const;
    int GetFieldIndex(const QString &iName, int iDef) const;
    int SelectedSearchFilter() const;
    int LastShowItem() const { return m_lastShowItem; }

    // The lists.
    void FillItemList(bool all);
    void RunSearch();
    void SetSearchMode(TAdvSearchMode mode);
    TAdvSearchMode AdvSearchMode() const { return FAdvSearchMode; }
    void UpdateFilterStates();
    void UpdateIndexList();
    Durvan::WarehouseListModel &listModel() const { return *m_list; }
    // The warehouse position of the selected row's item; -1 without one.
    int selectedItem() const;
    void selectRow(int row);
    int currentTab() const;
    void setCurrentTab(int tab);
    int selectedWarehouse() const;
    void setSelectedWarehouse(int number);

    // Commands.
    void btnNewClick();
    void btnADDClick();
    void btnDeleteClick();
    void mnuDeleteAllClick();
    void mnuNewWarehouseClick();
    void mnuRenameWarehouseClick();
    void mnuMoveClick();
    void SortBy(Durvan::BankSort sort);
    void btnASSetPriceClick();
    void SetDefaultPrice(int field);
    // The up-down control on the selected row.
    void StepOrderCount(bool up);
    // Enter in the count: the selected item's order count is what was typed, read as the invoice
    // reads a count. False, with a message, when it is refused.
    bool ApplyCountEdit();
    // A count typed and not yet entered is entered now; false when it is refused.
    bool TakePendingCount();
    void closeWith(int result);

    // Stock reports, export and import.
    void ShowStockReport(Durvan::TReportType type);
    Durvan::StockReportOptions reportOptions(Durvan::TReportType type) const;
    void mnuExportToCSVClick();
    void mnuImportFromExcelClick();
    // The fields an export writes: those shown, and always code to tax.
    QList<int> ExportedFields() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int result) override;
    void reject() override;
    bool ApplyTheme(TQVTheme theme) override;

private:
    // The program's one flag of a Save since the last window was made.
    static bool &bankItemSavedFlag();
    // building
    void buildControls();
    QWidget *buildFieldsPanel();
    QWidget *buildSearchPanel();
    QWidget *buildListPanel();
    QWidget *buildFooter();
    QWidget *buildReportPanel();
    void buildMenus();
    TQVColorButton *makeButton(const QString &name, const QString &caption, QWidget *parent, int width = 100);
    TQVEdit *addNumberEdit(const QString &name, QWidget *parent);
    void registerField(int field, TCaptionLabel *label, QWidget *input);
    // editing
    void ShowItem(int item);
    void ClearEdits();
    Durvan::BankItemTexts editTexts() const;
    void UpdateSaveState();
    void ValidateCode();
    void FormatMoneyEdit(QLineEdit *edit);
    void ShowCountExAdd();
    // Adds the panel's amount to the stock and closes the panel; nothing when it is closed.
    // False, with a message, when the stock or the amount is no number; the panel then stays.
    bool ApplyCountExAdd(bool focusStock = true);
    // The code box shows no verdict while it holds no record being edited.
    void ClearCodeMark();
    void UpdateUnlimitedState();
    void PriceFromPurchase(QLineEdit *target, QLineEdit *percent);
    void LoadPicture();
    void ChoosePicture();
    void SetAddMode(bool adding);
    void saveToFile();
    void setOrderCount(int item, float count);
    // The order count the count box holds.
    // Nothing for a text that is no count.
    std::optional<double> typedOrderCount() const;
    // lists
    Durvan::BankListFilter listFilter() const;
    void selectedWarehouseChanged();
    void refreshCurrentTab();
    void onSearchTextChanged();
    void onSearchKey(QKeyEvent *event, bool &handled);
    // settings
    void loadSettings();
    void saveSettings();
    void updateDefaultPriceCaption();

    TBankWindowHost m_host;
    Durvan::Warehouse &m_warehouse;
    std::unique_ptr<Durvan::WarehouseListModel> m_list;
    Durvan::TBankMode m_bankMode = Durvan::TBankMode::bmNormal;
    bool m_singleSelect = false;
    bool InAddNew = false;
    bool InChangingTab = false;
    bool InChangingIndex = false;
    bool SearchTextChanged = false;
    bool LastKeyIsEnter = false;
    bool FInOnMoneyEdit = false;
    TAdvSearchMode FAdvSearchMode = TAdvSearchMode::amNormal;
    int m_lastShowItem = Durvan::BANK_FIELD_COUNT - 1;
    int m_defaultPriceField = 9;
    int m_holdStep = 0; // +1 or -1 while a mouse button is held on the list
    // Ctrl went down in the stock box and no other key since: its release alone opens the
    // stock addition, so Ctrl+A, C, V, X and Z stay editing keys.
    bool m_ctrlAlone = false;
    Durvan::BankFormSettings m_settings;

    // The field controls by field number: caption label and input control.
    std::array<TCaptionLabel *, Durvan::BANK_FIELD_COUNT> m_labels{};
    std::array<QWidget *, Durvan::BANK_FIELD_COUNT> m_inputs{};
    std::array<QAction *, Durvan::BANK_FIELD_COUNT> mnuFilterSearchFields{};
    QHash<QString, QWidget *> m_byName; // lower-case object names of the field controls
    QList<QLineEdit *> m_moneyEdits;

    TQVEdit *edtCode = nullptr;
    QPlainTextEdit *edtSharh = nullptr;
    QComboBox *cmbVahed = nullptr;
    TQVEdit *edtImage = nullptr;
    QLabel *imgPreview = nullptr;
    QLabel *imgFull = nullptr;
    QImage m_picture;
    TQVEdit *edtCountEx = nullptr;
    TQVEdit *edtCountMin = nullptr;
    QCheckBox *chkUnlimited = nullptr;
    QToolButton *btnCountExAdd = nullptr;
    QFrame *pnlCountExAdd = nullptr;
    TQVEdit *edtCountExAdd = nullptr;
    TQVEdit *edtPFe = nullptr;
    TQVEdit *edtPPrice1 = nullptr;
    TQVEdit *edtPPrice2 = nullptr;
    TQVEdit *edtCount = nullptr;
    QWidget *pnlReqCount = nullptr;
    QWidget *ud1 = nullptr;
    TQVColorButton *btnNew = nullptr;
    TQVColorButton *btnADD = nullptr;
    TQVColorButton *btnDelete = nullptr;

    QFrame *pnlSearch = nullptr;
    TQVEdit *edtSearch = nullptr;
    QWidget *pnlAdvanced = nullptr;
    QWidget *pnlChangePrice = nullptr;
    QComboBox *cmbASSelPrice = nullptr;
    QComboBox *cmbASPriceLogic = nullptr;
    TQVEdit *edtASPriceValue = nullptr;
    QCheckBox *chkASChangePrice = nullptr;
    QComboBox *cmbASSelSetPrice = nullptr;
    QComboBox *cmbASOpratorSet = nullptr;
    TQVEdit *edtASPriceNewValue = nullptr;
    QFrame *pnlFilter = nullptr;
    QCheckBox *chkOnlyForThisPage = nullptr;
    QComboBox *cmbSelectIndex = nullptr;
    QTabBar *dtsMain = nullptr;
    QTableView *lv1 = nullptr;

    TQVColorButton *btnDefPrice = nullptr;
    TQVColorButton *btnSubmit = nullptr;
    TQVColorButton *btnBack = nullptr;
    TQVColorButton *btnMenu = nullptr;
    QMenu *pmMain = nullptr;
    QMenu *pmFilter = nullptr;
    QMenu *pmDefPrice = nullptr;
    QMenu *pmSubmit = nullptr;
    QActionGroup *m_filterGroup = nullptr;
    QActionGroup *m_defPriceGroup = nullptr;
    QAction *mnuFilterOnlyStrartWith = nullptr;
    QAction *mnuFilterAllWarehouses = nullptr;
    QAction *mnuFilterAllFields = nullptr;
    QAction *mnuRepShowUnitCol = nullptr;
    QAction *mnuRepUseTaxCodeForCode = nullptr;

    QTimer *tmrValidate = nullptr;
    QTimer *tmrSUM = nullptr;

    // the report panel
    QWidget *pnlReport = nullptr;
    std::unique_ptr<IStockReportView> m_reportView;
    QLabel *lblBankReportPrice1 = nullptr;
    QComboBox *cmbBankReportPrice1 = nullptr;
    QLabel *lblBankReportPrice2 = nullptr;
    QComboBox *cmbBankReportPrice2 = nullptr;
    QLabel *lblRepPage = nullptr;
    Durvan::TReportType RepType = Durvan::TReportType::rtAll;
};
