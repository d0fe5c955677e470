#pragma once

#include <memory>

#include <QStringList>

#include "books/IBooksServices.h"
#include "foundation/QVHttpClient.h"
#include "foundation/widgets/QVDForm.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TApiRequestAsync;
class TQVApiSession;
class TQVColorButton;
class TQVHelpButton;
class TSmsNotePanel;

// Composes a new SMS template with a menu of placeholders. A pattern (the maker's service) is
// sent to the maker for registration; any other template goes back to the send window.
class TfrmAddSMSTemplate final : public TQVDForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmAddSMSTemplate)

public:
    // templateLines: the send window's templates, offered whole in the placeholder menu.
    TfrmAddSMSTemplate(TQVApiSession &session, const ISmsInvoiceValues *values, const QStringList &templateLines,
                       QWidget *parent = nullptr);
    ~TfrmAddSMSTemplate() override;

    // Sets the dialog up for the mode and shows it; true when closed with OK.
    bool Show(TSendSMSMode mode);
    void Prepare(TSendSMSMode mode);
    QString TemplateName() const;
    QString TemplateText() const;
    QMenu *PlaceholderMenu() const { return mnuFields; }

    void btnConfirmClick();

protected:
    void done(int result) override;

private:
    void buildMenu(const QStringList &endCaptions, const QStringList &templateLines);
    void insertAtCaret(const QString &text);
    void validate();
    void AddResult(const TQVHttpResultDto &result);
    void AddNotResult(const TQVHttpResponse &response);
    void finishRequest();
    void showMessage(const QString &text, const QColor &color);

    TQVApiSession &m_session;
    const ISmsInvoiceValues *m_values = nullptr;
    TSendSMSMode FMode = TSendSMSMode::ssmSMSAd;
    bool FTemplateChanged = false;
    std::unique_ptr<TApiRequestAsync> FRequestAsync;

    TSmsNotePanel *pnlNote = nullptr;
    QLineEdit *edtName = nullptr;
    QToolButton *btnFields = nullptr;
    QMenu *mnuFields = nullptr;
    QPlainTextEdit *mmoTemplate = nullptr;
    QLabel *lblPreview = nullptr;
    QLabel *lblSMSInfo = nullptr;
    QLabel *lblMessage = nullptr;
    TQVColorButton *btnConfirm = nullptr;
    TQVColorButton *btnBack = nullptr;
    TQVHelpButton *btnHelp = nullptr;
};
