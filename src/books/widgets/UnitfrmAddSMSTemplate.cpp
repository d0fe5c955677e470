/*
 * Builds a modal dialog for writing an SMS template: a name field, a menu button that inserts
 * placeholders or saved templates at the caret, the template text, a live preview with its info
 * line, and a message line. Every edit runs validate, which shows the refusal text of
 * SmsMessage::TemplateRefusal and enables confirm only when there is none and no request is
 * running. Show calls Prepare with the mode and runs the dialog. In ssmSMS mode, confirm posts the
 * template to sms/addTemplate through the session and stays open to show the answer. In any other
 * mode it accepts at once, and the caller reads TemplateName and TemplateText.
 */
#include "books/widgets/UnitfrmAddSMSTemplate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/ApiRequestAsync.h"
#include "books/QVApiRequestDto.h"
#include "books/QVApiSession.h"
#include "books/QVHttpLoginRules.h"
#include "books/SmsMessage.h"
#include "books/SmsStore.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/WebServiceUi.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
const QColor SUCCESS_COLOR(0x00, 0x80, 0x00);
const QColor FAILURE_COLOR(0xCC, 0x00, 0x00);
} // namespace

TfrmAddSMSTemplate::TfrmAddSMSTemplate(TQVApiSession &session, const ISmsInvoiceValues *values,
                                       const QStringList &templateLines, QWidget *parent)
    : TQVDForm(parent), m_session(session), m_values(values)
{
    setObjectName(u"frmAddSMSTemplate"_s);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(560, 560);

    auto *layout = new QVBoxLayout(this);
    // The extra top margin leaves room for the form's own title bar of TitleHeight.
    layout->setContentsMargins(8, TitleHeight + 6, 8, 8);
    pnlNote = new TSmsNotePanel(u"TfrmAddSMSTemplate"_s, this);
    layout->addWidget(pnlNote);

    auto *nameRow = new QHBoxLayout;
    edtName = new QLineEdit(this);
    edtName->setObjectName(u"edtName"_s);
    btnFields = WebServiceUi::SmallButton(u"btnFields"_s, u"≡"_s, this);
    nameRow->addWidget(edtName, 1);
    nameRow->addWidget(btnFields);
    layout->addLayout(nameRow);

    mmoTemplate = new QPlainTextEdit(this);
    mmoTemplate->setObjectName(u"mmoTemplate"_s);
    WebServiceUi::MakeRightToLeft(mmoTemplate);
    layout->addWidget(mmoTemplate, 2);
    lblPreview = new QLabel(this);
    lblPreview->setObjectName(u"lblPreview"_s);
    lblPreview->setWordWrap(true);
    // Plain text, so anything typed in a template that looks like markup is shown as typed.
    lblPreview->setTextFormat(Qt::PlainText);
    lblPreview->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    lblPreview->setFrameShape(QFrame::StyledPanel);
    lblPreview->setMinimumHeight(70);
    layout->addWidget(lblPreview, 1);
    lblSMSInfo = new QLabel(this);
    lblSMSInfo->setObjectName(u"lblSMSInfo"_s);
    lblSMSInfo->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(lblSMSInfo);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setWordWrap(true);
    layout->addWidget(lblMessage);

    const WebServiceUi::TDialogButtons buttons =
        WebServiceUi::AddDialogButtons(layout, this, u"btnConfirm"_s, 130, u"btnBack"_s,
                                       u"service-sms.sms-add-pattern-ad"_s);
    btnConfirm = buttons.confirm;
    btnBack = buttons.back;
    btnHelp = buttons.help;

    // m_values may be null. The end-field group is then empty, and the preview puts an empty text
    // in for each caption.
    buildMenu(m_values ? m_values->EndCalcCaptions() : QStringList(), templateLines);
    connect(btnFields, &QToolButton::clicked, this,
            [this] { mnuFields->popup(btnFields->mapToGlobal(QPoint(0, btnFields->height()))); });
    connect(edtName, &QLineEdit::textChanged, this, &TfrmAddSMSTemplate::validate);
    connect(mmoTemplate, &QPlainTextEdit::textChanged, this, [this] {
        FTemplateChanged = true;
        // The preview and its info line are rebuilt from the whole text on every change, and
        // validate then updates the refusal message.
        const QString preview = SmsMessage::Preview(mmoTemplate->toPlainText(), [this](const QString &caption) {
            return m_values ? m_values->ResolveDynamicTextEqual(caption) : QString();
        });
        lblPreview->setText(preview);
        lblSMSInfo->setText(SmsMessage::InfoLabel(preview));
        validate();
    });
    connect(btnConfirm, &TQVColorButton::OnClick, this, &TfrmAddSMSTemplate::btnConfirmClick);
    connect(btnBack, &TQVColorButton::OnClick, this, &QDialog::reject);
    Durvan::ApplyThemeToForm(this);
}

TfrmAddSMSTemplate::~TfrmAddSMSTemplate() = default;

void TfrmAddSMSTemplate::buildMenu(const QStringList &endCaptions, const QStringList &templateLines)
{
    mnuFields = new QMenu(this);
    mnuFields->setObjectName(u"mnuFields"_s);
    // Each field's placeholder is built from its group title and its field name.
    const auto group = [this](const QString &title, const QStringList &fields) {
        QMenu *menu = mnuFields->addMenu(title);
        for (const QString &field : fields)
        {
            const QString placeholder = SmsMessage::Placeholder(title, field);
            connect(menu->addAction(field), &QAction::triggered, this,
                    [this, placeholder] { insertAtCaret(placeholder); });
        }
    };
    group(T::GroupInvoice, T::InvoiceFields);
    group(T::GroupCustomer, T::CustomerFields);
    group(T::GroupSeller, T::SellerFields);
    QMenu *endFields = mnuFields->addMenu(T::GroupEndFields);
    for (const QString &caption : endCaptions)
    {
        const QString placeholder = SmsMessage::Placeholder(caption);
        connect(endFields->addAction(caption), &QAction::triggered, this,
                [this, placeholder] { insertAtCaret(placeholder); });
    }
    QMenu *templates = mnuFields->addMenu(T::GroupTemplates);
    for (const QString &line : templateLines)
    {
        // A line that does not parse as a template is skipped without a message.
        const std::optional<TSMSTemplate> sms = TSMSTemplate::FromJson(line);
        if (!sms)
            continue;
        // A saved template inserts its whole text, not a placeholder.
        const QString text = sms->Data();
        connect(templates->addAction(sms->Name()), &QAction::triggered, this, [this, text] { insertAtCaret(text); });
    }
}

void TfrmAddSMSTemplate::insertAtCaret(const QString &text)
{
    // insertText replaces any selected text. The focus returns to the editor so typing can go on
    // after a menu pick.
    mmoTemplate->textCursor().insertText(text);
    mmoTemplate->setFocus();
}

void TfrmAddSMSTemplate::Prepare(TSendSMSMode mode)
{
    FMode = mode;
    // Only ssmSMS mode sends the template to the server; every other mode just accepts.
    const bool pattern = mode == TSendSMSMode::ssmSMS;
    setCaption(pattern ? T::AddTemplateCaption : T::AddAdTemplateCaption);
    btnConfirm->setCaption(pattern ? T::SendRequest : T::AddButton);
    pnlNote->setNote(WebServiceUi::SmsNote(mode));
    pnlNote->ShowFor(mode);
    // The check runs once for the new mode, so the button's state is right before the dialog
    // shows.
    validate();
}

bool TfrmAddSMSTemplate::Show(TSendSMSMode mode)
{
    Prepare(mode);
    return exec() == QDialog::Accepted;
}

QString TfrmAddSMSTemplate::TemplateName() const
{
    return edtName->text();
}

QString TfrmAddSMSTemplate::TemplateText() const
{
    return mmoTemplate->toPlainText();
}

void TfrmAddSMSTemplate::showMessage(const QString &text, const QColor &color)
{
    WebServiceUi::ShowColoredText(lblMessage, text, color);
}

void TfrmAddSMSTemplate::validate()
{
    const QString findings = SmsMessage::TemplateRefusal(FMode, edtName->text(), mmoTemplate->toPlainText());
    // An empty refusal leaves the message line empty; any refusal text is shown in the failure
    // colour.
    showMessage(findings, FAILURE_COLOR);
    btnConfirm->setEnabled(findings.isEmpty() && !FRequestAsync);
}

void TfrmAddSMSTemplate::btnConfirmClick()
{
    // The checks are repeated so a click cannot get past a refused template or a request already
    // running.
    if (!SmsMessage::TemplateRefusal(FMode, edtName->text(), mmoTemplate->toPlainText()).isEmpty() || FRequestAsync)
        return;
    if (FMode != TSendSMSMode::ssmSMS)
    {
        accept();
        return;
    }
    // The button stays disabled and the wait cursor stays on until finishRequest.
    btnConfirm->setEnabled(false);
    btnConfirm->setCaption(T::Sending);
    setCursor(Qt::WaitCursor);
    TQVApiAddSMSTemplateDto body;
    body.Name = edtName->text();
    body.Temp = mmoTemplate->toPlainText();
    // The request is owned by FRequestAsync, so a running request also blocks confirm in validate.
    // It is started only after both signals are connected, so no answer is missed.
    FRequestAsync = m_session.NewRequest(TQVApiRquest(m_session.Addresses().EndpointUrl(u"sms/addTemplate"_s),
                                                      body.AsJson(), TQVApiRquestMethod::armPost),
                                         true);
    connect(FRequestAsync.get(), &TApiRequestAsync::OnResult, this, &TfrmAddSMSTemplate::AddResult);
    connect(FRequestAsync.get(), &TApiRequestAsync::OnNotResult, this, &TfrmAddSMSTemplate::AddNotResult);
    FRequestAsync->Start();
}

void TfrmAddSMSTemplate::AddResult(const TQVHttpResultDto &result)
{
    finishRequest();
    // Even a successful answer only shows its message; the dialog stays open and is not accepted
    // here.
    showMessage(result.Msg, result.IsOk ? SUCCESS_COLOR : FAILURE_COLOR);
}

void TfrmAddSMSTemplate::AddNotResult(const TQVHttpResponse &response)
{
    finishRequest();
    // The checks run in order. 401 asks the user to log in, and 200 without a usable result gives
    // the no-proper-answer text. Otherwise the login rules' no-answer text is used if there is
    // one. Any other code, say 500, shows ErrorPrefix, "500" and HappenedSuffix.
    if (response.ResponseCode == 401)
        showMessage(T::LoginFirst, FAILURE_COLOR);
    else if (response.ResponseCode == 200)
        showMessage(T::NoProperAnswer, FAILURE_COLOR);
    else if (const QString none = QVHttpLogin::NoAnswerText(response); !none.isEmpty())
        showMessage(none, FAILURE_COLOR);
    else
        showMessage(T::ErrorPrefix + QString::number(response.ResponseCode) + T::HappenedSuffix, FAILURE_COLOR);
}

void TfrmAddSMSTemplate::finishRequest()
{
    if (FRequestAsync)
        FRequestAsync.release()->deleteLater();
    btnConfirm->setEnabled(true);
    btnConfirm->setCaption(T::SendButton);
    unsetCursor();
}

void TfrmAddSMSTemplate::done(int result)
{
    // Closing abandons a registration under way.
    FRequestAsync.reset();
    // Destroying the request above cuts its signals, so no late answer reaches the closed dialog.
    TQVDForm::done(result);
}
