#pragma once

#include <memory>

#include <QHash>
#include <QPointer>
#include <QWidget>

#include "foundation/Result.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/MoneyFormat.h"
#include "tax/ITaxEditorWindow.h"
#include "tax/LevycoreSendPack.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxEditorRules.h"
#include "tax/TaxQueueHost.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimeEdit;
class QTimer;
class QToolButton;
class TaxEditorGrids;
class TaxSendQueue;
class TLCTaxApiClient;
class TQVGride;
class TQVGrideModel;

// The tax invoice editor: one invoice in the tax system's fields on five pages, validated a
// second after every change, each finding shown on its control and in the log list, and queued
// for sending when validation finds no error. The pages' header fields come from one table
// (TaxEditorFields); the cycle's logic lives in TaxEditorCycle and the automatic calculation of
// the grids in the tax library, this window only reads its controls into them and shows results.
class TfrmQTaxSend final : public QWidget, public IQVTheme, public ITaxEditorWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmQTaxSend)

public:
    // What the editor reaches outside itself; a missing link leaves its command without effect.
    struct Links
    {
        TaxSendQueue *queue = nullptr;
        // The main window's seller profile and report values.
        ITaxQueueHost *host = nullptr;
        // The next invoice number of the chosen seller profile; the numbering advances. Empty
        // when the options number no invoice; an error when the counter cannot move.
        std::function<Durvan::Result<QString>()> nextNumber;
        // Writes the number an invoice went out with into its document, which had none.
        std::function<void(const QString &fileName, const QString &number)> numberToDocument;
        // Keeps the goods ids an invoice went out with for the goods they belong to.
        std::function<void(const QList<TaxGoodsId> &ids)> keepGoodsIds;
        ITaxSpreadsheetImport *spreadsheetImport = nullptr;
        // Shows the send queue's window after a send.
        std::function<void()> showQueue;
        // Shows the column map dialog, when there is one.
        std::function<void()> showMap;
    };

    explicit TfrmQTaxSend(Links links, QWidget *parent = nullptr);
    ~TfrmQTaxSend() override;

    bool ApplyTheme(TQVTheme theme) override;
    void FillFromInvoice(const TaxEditorFill &fill) override;
    void ShowWithValueColumns() override;

    // ---- fields by name ----
    QLabel *GetLableByFieldName(const QString &name) const;
    QWidget *GetControlByFieldName(const QString &name) const;
    QString GetControlValueByFieldName(const QString &name) const;
    void SetValueField(const QString &name, const QString &value);
    void SetVisibleField(const QString &name, bool visible);
    // Puts a text into a field's control as the user would: an edit takes the text, a list the
    // item equal to it (none when no item is), a date picker the date.
    void SetFieldText(const QString &name, const QString &text);

    // ---- the cycle ----
    void DataChanged(QObject *sender = nullptr);
    void UpdateToInvoice();
    void UpdateLogs();
    void LoadBaseDataFromMainForm();
    // Loads a registered invoice's pack for its cancellation.
    void LoadForCancellation(const TLCSendPack &pack);
    // A number of its own for an invoice no document holds: the numbering's next, or an empty
    // box that says why.
    void TakeNewNumber();

    // ---- commands ----
    void btnSendClick();
    void btnInquiryCustInfoClick();
    void btnNewNumberClick();
    void mnuShowMapClick();
    void mnuAutoCalcsClick();
    void lstLogsDblClick();

    int ActivePage() const;
    void setActivePage(int page);
    void setShowMap(std::function<void()> showMap) { m_links.showMap = std::move(showMap); }
    bool AutoCalcs() const;
    TLCSendPack &SendPack() { return m_pack; }
    const TLCLogs *Logs() const { return FLogs.get(); }
    TaxEditorGrids &Grids() const { return *m_grids; }
    QAction *ShowMapAction() const { return mnuShowMap; }

signals:
    // A pack went into the queue; the editor hides itself.
    void packQueued(const TLCSendPack &pack);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Notes the user's own changes (typing, a list choice, a cell), not what the editor fills in.
    void watchTyping();
    void FormCreate();
    QWidget *buildHeaderPage(int page);
    QWidget *buildInquiry();
    QWidget *buildLogPanel();
    QWidget *buildTopBar();
    void wireField(const struct TaxEditorField &field, QWidget *control);
    void reformatDecimal(class QLineEdit *edit);
    void applyVisibilityRules(QObject *sender);
    // What the cycle reads of the controls and grids.
    TaxEditorValues readValues() const;
    // The cycle's outcome: the pack's invoice, the findings and the calculated texts on screen.
    void takeCycle(TaxCycleResult result, const TaxEditorValues &values);
    // Runs cycles until the totals stop changing, so a send queues what the user sees.
    void settle();
    // The goods ids of the body rows, each with the goods it was filled for (found again by its
    // description, since rows may move).
    QList<TaxGoodsId> goodsIds() const;
    int listIndex(const QString &field) const;
    void tmrVerifyTimer();
    void dtsLogClick();
    void showInquiryResult(const QString &text);
    void applyHeader(const TaxEditorHeader &header);
    void moveSettlement();

    Links m_links;
    TLCSendPack m_pack;
    std::unique_ptr<TLCLogs> FLogs;
    std::unique_ptr<TLCTaxApiClient> FTaxClient;
    bool FFirstVerify = true;
    bool FInOnEdit = false;
    // Changes made by the editor's own bookkeeping, not by the user.
    int m_quiet = 0;
    // The user changed something since the editor was made.
    bool m_typed = false;
    TaxEditorVisibility m_visibility = TaxEditorVisibility::initial();
    QHash<QString, QWidget *> m_controls;
    QHash<QString, QLabel *> m_labels;
    QTabBar *dtsMain = nullptr;
    QStackedWidget *pgcQTax = nullptr;
    QTabBar *dtsLog = nullptr;
    QListWidget *lstLogs = nullptr;
    QTimer *tmrVerify = nullptr;
    QToolButton *btnMenu = nullptr;
    QMenu *pmMain = nullptr;
    QAction *mnuShowMap = nullptr;
    QAction *mnuAutoCalcs = nullptr;
    QWidget *btnSend = nullptr;
    QWidget *btnNewNumber = nullptr;
    QWidget *btnInquiryCustInfo = nullptr;
    QGroupBox *grpInquiry = nullptr;
    QLabel *lblInquiryResult = nullptr;
    QTimeEdit *edtIndatimTime = nullptr;
    QTimeEdit *edtIndati2mTime = nullptr;
    class QFormLayout *m_totalsForm = nullptr;
    TaxEditorGrids *m_grids = nullptr;
    // The decimals of the invoice the editor was filled from.
    MoneyFormat m_money;
    // The number of the document the editor was filled from; a main invoice goes out under it.
    QString m_documentNumber;
    // The document had no number: the one the invoice goes out with is written into it.
    bool m_numberToDocument = false;
    // The goods of the rows the editor was filled with, by row.
    QList<TaxGoodsId> m_goods;
};
