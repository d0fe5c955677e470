#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include "books/CustomerBook.h"
#include "books/FieldCaptions.h"
#include "books/IBooksServices.h"
#include "foundation/PropertyStore.h"
#include "foundation/widgets/QVDForm.h"

class QAction;
class QDataWidgetMapper;
class QLabel;
class QMenu;
class QTableView;
class TCaptionLabel;
class TQVColorButton;
class TQVDBNavigator;
class TQVEdit;

namespace Durvan
{
class CustomerListModel;
}

// What the customer window uses of the program around it. Every part may be left out.
struct TCustWindowHost
{
    // The invoice takes a chosen customer's fields (see CustomerHandover).
    std::function<void(const QHash<QString, QString> &fields)> takeCustomer;
    // The list's order (0..3), kept with the main settings; storing it saves them.
    std::function<int()> orderIndex;
    std::function<void(int)> setOrderIndex;
    ISpreadsheetImport *spreadsheetImport = nullptr;
    // The export of the book with its field chooser; order tag as for orderIndex.
    std::function<void(QWidget *parent, const QString &databasePath, int orderTag)> exportCustomers;
    // The field captions renamed or reset were written to the sheet's settings file, or not: a
    // choice that cannot be kept is told to the user. Without it a failure is only logged.
    std::function<void(const Durvan::Result<void> &written)> captionsWritten;
};

// One field of the window: its bound control, its caption without ":" and its column.
struct TFieldInfo
{
    QWidget *Comp = nullptr;
    QString Caption;
    QString FieldName;
};

// The customer book's window: created once at start-up and kept for the run. It keeps the book
// (cmManage) or picks a customer for the invoice (cmSelect), runs the invoice's quick search,
// and keeps the captions of the customer fields per sheet.
class TfrmCust final : public TQVDForm, public ICustomerWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCust)

public:
    // In place of the modal loop: gets the window, shown, and may work it; a window it leaves
    // open counts as cancelled. Tests install one; an empty function restores the loop.
    using ModalAnswerer = std::function<void(TfrmCust &window)>;
    static void setModalAnswerer(ModalAnswerer answerer);

    explicit TfrmCust(TCustWindowHost host, const QString &databasePath = Durvan::CustomerDbPath(),
                      QWidget *parent = nullptr);
    ~TfrmCust() override;

    // ICustomerWindow
    void FormCreate() override;
    void CloseConnection() override;
    void LoadFields(const QHash<QString, QString> &fieldsCaption, const QString &sheetSettingsPath) override;
    void LoadFieldsFromSettings() override;
    void SyncCaptionAndVisibleFromLabels() override;
    bool GetSetCapByName(const QString &name, bool read, QString &value) override;
    FieldCaptions &fieldCaptions() override { return m_captions; }
    bool AutoSreach(const QString &text) override;
    int ShowModalWithMode(TCustFormMode mode) override;
    void GetFieldsData() override;
    void GetAllMobileNumbers(QStringList &lines) override;
    void ExportCustomers() override;

    TCustFormMode CustFormMode() const { return FCustFormMode; }
    void SetCustFormMode(TCustFormMode mode);
    const QList<TFieldInfo> &FieldsInfo() const { return FFieldsInfo; }
    Durvan::CustomerBook &book() { return m_book; }
    Durvan::CustomerListModel &model() const { return *m_model; }
    // The record the bound controls show, -1 for none.
    int currentRow() const;
    void setCurrentRow(int row);

    // The window's commands.
    void btnSearchClick();
    void btnCancelSearchClick();
    void btnSelectClick();
    void mnuNewClick();
    void mnuSaveClick();
    void SetSortTag(int tag);
    void mnuImportClick();
    void mnuDeleteAllClick();
    void mnuResetCaptionsClick();
    void RenameCaption(TCaptionLabel *label);

    bool ApplyTheme(TQVTheme theme) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void reject() override;

private:
    void buildControls();
    QWidget *buildFieldsPanel();
    void buildMenu();
    TCaptionLabel *addCaptionLabel(const QString &column, const QString &caption);
    bool openConnection();
    void reopenList(const QString &searchText);
    void showDatabaseError(const QString &text);
    void showWriteError(const QString &text);
    Durvan::CustomerSort currentSort() const;
    // Before moving to another record: its changes are written, or the move stays put.
    bool postBeforeMove();
    void updateCommandStates();
    // The user typed in a bound control or chose a kind: the record holds changes from then on,
    // so Save works at once and closing asks.
    void onFieldEdited();
    // Before the window closes without a choice: a record with changes is saved, dropped or kept
    // open as the user answers. False: the window stays.
    bool settleChanges();
    void focusCode();
    void mirrorPhone(TQVEdit *shown, TQVEdit *bound);
    void onPhoneTyped(TQVEdit *shown, TQVEdit *bound, const QString &text);
    void checkSortEntry();
    // The captions: defaults, the sheet's, the stored ones, and what follows from them.
    void declareCaptions();
    void LoadFieldsFromConfig();
    void saveCaptions();

    TCustWindowHost m_host;
    Durvan::CustomerBook m_book;
    std::unique_ptr<Durvan::CustomerListModel> m_model;
    TCustFormMode FCustFormMode = TCustFormMode::cmManage;
    bool FOnProgramicalUpdate = false;
    QPointer<QLabel> FSelectedLabel;
    QList<TFieldInfo> FFieldsInfo;
    // Customer caption labels, by name.
    QList<TCaptionLabel *> m_captionLabels;
    // The customer and seller captions; every label showing one follows it.
    FieldCaptions m_captions;
    QHash<QString, QString> m_fieldsCaption;
    QString m_sheetSettingsPath;
    PropertyStore psCustCaptions;
    PropertyStore psComCaptions;
    bool m_listEnabled = false; // the data source, off until the book opened once

    TQVEdit *edtSearch = nullptr;
    TQVColorButton *btnSearch = nullptr;
    TQVColorButton *btnCancelSearch = nullptr;
    TQVEdit *edtCustTell = nullptr;
    TQVEdit *edtCustMobile = nullptr;
    TQVEdit *dbedtCustTell = nullptr;
    TQVEdit *dbedtCustMobile = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    TQVDBNavigator *FDBNavi = nullptr;
    QTableView *dbgrd1 = nullptr;
    TQVColorButton *btnSelect = nullptr;
    TQVColorButton *btnCancel = nullptr;
    TQVColorButton *btnMenu = nullptr;
    QMenu *pmMain = nullptr;
    QAction *mnuNew = nullptr;
    QAction *mnuSave = nullptr;
    QList<QAction *> m_sortEntries;
};
