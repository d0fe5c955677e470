#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QStringList>

#include "books/IBooksServices.h"
#include "foundation/QVHttpClient.h"
#include "foundation/Result.h"
#include "foundation/widgets/QVDForm.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class QWidget;
class TApiRequestAsync;
class TQVApiSession;
class TQVColorButton;
class TQVHelpButton;
class TSmsListBox;
class TSmsNotePanel;

enum class TSearchList
{
    slNone,
    slAllNumbers,
    slNumbers,
    slTemplates,
};

// What the send window needs around it: the web session, the invoice's values, the customer
// book's mobile lines ("phone|name") and the settings file that keeps groups and templates.
struct TSendSmsContext
{
    TQVApiSession *Session = nullptr;
    const ISmsInvoiceValues *Values = nullptr;
    std::function<Durvan::Result<QStringList>()> MobileNumbers;
    QString IniPath;
};

// The window that prepares one SMS: a template whose placeholders the invoice fills, its
// preview and part count, and the recipients (one number, or a group filled by hand, by paste
// or from the customer book). The main window sends what it confirms.
class TfrmSendSMS final : public TQVDForm, public ISendSmsForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSendSMS)

public:
    explicit TfrmSendSMS(TSendSmsContext context, QWidget *parent = nullptr);
    ~TfrmSendSMS() override;

    // ISendSmsForm
    void SetPhone(const QString &value) override;
    bool Show(TSendSMSMode mode) override;
    QString GetPhone(bool quoted) const override;
    QString GetText() const override { return Text(); }
    QStringList Parameters() const override;
    quint32 PatternId() const override { return FPatternId; }
    void SetSender(std::function<bool()> send) override { m_sender = std::move(send); }

    // Sets the window up for the mode and loads its lists, without showing it.
    void Prepare(TSendSMSMode mode);
    QString Text() const;
    TSendSMSMode Mode() const { return FMode; }

    // The window's commands, as its buttons and lists call them.
    void btnSendClick();
    void lstTemplatesClick();
    void btnAddTemplateClick();
    void btnRenameTemplateClick();
    void btnDeleteTemplateClick();
    void btnReloadTemplatesClick();
    void lstGroupsClick();
    void btnAddGroupClick();
    void btnRenameGroupClick();
    void btnDeleteGroupClick();
    void btnAddNumberClick();
    void btnDeleteNumberClick();
    void PasteNumbers(const QString &text);
    void btnAddFromCustomersClick();
    void SetHighlightedChecked(bool checked);
    void Search(TSearchList list, const QString &text);

protected:
    void done(int result) override;

private:
    void buildWindow();
    QWidget *buildRecipients();
    QWidget *buildMessage();
    void wireCommands();
    void loadLists();
    void loadGroups();
    void loadTemplates();
    void updatePreview();
    void endSearch();
    bool StoreCurrentGroup();
    void linesReordered();
    void saveGroups();
    bool saveTemplates();
    void addNumberLine(const QString &line);
    QString resolve(const QString &caption) const;
    void ReloadResult(const TQVHttpResultDto &result);
    void ReloadNotResult(const TQVHttpResponse &response);
    void restoreReload();

    // The group's number lines that hold no number: nothing is sent to them.
    QStringList linesWithoutNumber() const;

    TSendSmsContext m_context;
    std::function<bool()> m_sender;
    TSearchList FInSearchList = TSearchList::slNone;
    TSendSMSMode FMode = TSendSMSMode::ssmSMS;
    bool FTemplateChanged = false;
    bool FNumbersChanged = false;
    QDateTime FLastRelaod;
    std::unique_ptr<TApiRequestAsync> FReloadTemplateRequest;
    quint32 FPatternId = 0;

    TSmsNotePanel *pnlNote = nullptr;
    QWidget *pnlOneNumber = nullptr;
    QLineEdit *edtOneNumber = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *pnlRecipients = nullptr;
    TSmsListBox *lstAllNumbers = nullptr;
    QLineEdit *edtSearchAllNumbers = nullptr;
    TSmsListBox *lstGroups = nullptr;
    TSmsListBox *lstNumbers = nullptr;
    QLineEdit *edtSearchNumbers = nullptr;
    QWidget *pnlAddNumber = nullptr;
    QToolButton *btnToggleAddNumber = nullptr;
    QLineEdit *edtAddPhone = nullptr;
    QLineEdit *edtAddName = nullptr;
    QToolButton *btnAddNumber = nullptr;
    QMenu *mnuNumbers = nullptr;
    TSmsListBox *lstTemplates = nullptr;
    QLineEdit *edtSearchTemplates = nullptr;
    QToolButton *btnReloadTemplates = nullptr;
    QToolButton *btnSenders = nullptr;
    QToolButton *btnBlackList = nullptr;
    QPlainTextEdit *mmoTemplate = nullptr;
    QLabel *lblPreview = nullptr;
    QLabel *lblSMSInfo = nullptr;
    TQVColorButton *btnSend = nullptr;
    TQVColorButton *btnCancel = nullptr;
    TQVHelpButton *btnHelp = nullptr;
};
