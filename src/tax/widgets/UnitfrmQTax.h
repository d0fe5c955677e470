#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QWidget>

#include "foundation/widgets/QVUI.h"
#include "tax/TaxQueueTypes.h"

class ISecretStore;
class ITaxInvoiceEditor;
class ITaxQueueHost;
class ITaxSpreadsheetImport;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TaxSendQueue;
class TaxToggleSwitch;
class TQVColorButton;
class TQVHelpButton;

// The tax send queue's window (frmQTax): the queue's rows a page at a time, grouped by their
// document file, each row's state in its colour; the sender's switch, the row and group commands,
// manual entry and the bulk add from a workbook. Closing it only hides it. The queue itself is
// the application's and works whether the window is shown or not.
class TfrmQTax final : public QWidget, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmQTax)
    Q_PROPERTY(int SelectedId READ SelectedId WRITE setSelectedId)

public:
    // What the window reaches besides the queue; any may be missing, which leaves its command
    // unavailable.
    struct Links
    {
        ITaxQueueHost *host = nullptr;
        ITaxSpreadsheetImport *spreadsheetImport = nullptr;
        ITaxInvoiceEditor *editor = nullptr;
        ISecretStore *secrets = nullptr;
    };

    // Where a group header of the list keeps its file, as the table holds it.
    static constexpr int FileRole = Qt::UserRole + 1;

    TfrmQTax(TaxSendQueue &queue, Links links, QWidget *parent = nullptr);
    ~TfrmQTax() override;

    bool ApplyTheme(TQVTheme theme) override;

    // Reads the current page and rebuilds the list.
    void UpdateData();
    // Reads the page a little later, once the changes have settled.
    void DoUpdateData();
    int SelectedId() const;
    void setSelectedId(int id);
    int CurPage() const { return FCurPage; }
    int RowInPage() const { return FRowInPage; }
    // The cache entry of the selected row; with none selected it says so and gives nothing.
    std::optional<TDataItem> TryGetSelectedData();
    // Reads the selected row afresh and hands its pack and state to `then`.
    void TryGetSelectedPack(std::function<void(const TLCSendPack &pack, TLCSendStatus status)> then);

    // The commands, as the buttons and menus run them.
    void btnPrvPageClick();
    void btnNextPageClick();
    void cmbRowPerPageClick();
    void btnDeleteClick();
    void mnuShowStatusClick();
    void mnuCopyTaxitClick();
    void mnuCopyStatusMsgClick();
    void mnuDeleteAllClick();
    void mnuEbtaalClick();
    void mnuSendByNewUIDClick();
    void btnAddManualyClick();
    void btnAddFromExcelClick();

    // The parts the commands work on.
    QTreeWidget *lvMain = nullptr;
    TaxToggleSwitch *tglStartStop = nullptr;
    TQVColorButton *btnDelete = nullptr;
    TQVColorButton *btnAddManualy = nullptr;
    TQVColorButton *btnAddFromExcel = nullptr;
    TQVColorButton *btnPrvPage = nullptr;
    TQVColorButton *btnNextPage = nullptr;
    QComboBox *cmbRowPerPage = nullptr;
    QLineEdit *edtCurPage = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *prgQueued = nullptr;
    QMenu *pmListView = nullptr;
    QMenu *pmListViewGroup = nullptr;
    // The group under the last right click on a group header.
    int FSelectedGroupId = -1;

signals:
    // A page was read and shown.
    void pageShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    QWidget *buildTopBar();
    QWidget *buildBottomBar();
    void buildMenus();
    void applyPage(const QList<TaxQueueRow> &rows);
    void lvMainClick();
    void lvMainMouseDown(const QPoint &pos);
    void showCurrentPage();
    void showProgress(int done, int total);
    void applyLightLook();
    // Says when nothing was deleted, then reads the page again.
    std::function<void(int deleted)> afterDelete();
    QTreeWidgetItem *selectedRowItem() const;

    TaxSendQueue &m_queue;
    Links m_links;
    QTimer *tmrUpdateData = nullptr;
    TQVHelpButton *btnHelp = nullptr;
    int FCurPage = 1;
    int FRowInPage = 10;
    QHash<quint32, TDataItem> FListItems;
    QList<QTreeWidgetItem *> m_groups;
};
