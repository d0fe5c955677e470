/*
 * Builds and runs a modal sign-in dialog with phone and password fields, a sign-in button, and two
 * link labels that open web pages through the session. Clicking the button, or pressing Enter in
 * the password field, checks the input and the domain first. It then posts a login request, which
 * FLoginRequest holds and which also marks the dialog as busy. The result handler or the failure
 * handler releases that request. On success it stores the token and display name and starts a
 * single-shot timer that accepts the dialog. done() drops any outstanding request, stops the
 * timer, and clears the token and name unless the dialog was accepted.
 */
#include "books/widgets/UnitfrmQVHttpLogin.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "books/ApiRequestAsync.h"
#include "books/QVApiRequestDto.h"
#include "books/QVApiSession.h"
#include "books/QVHttpLoginRules.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/WebServiceUi.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Dark red is used for refusals and errors, green for the success message.
const QColor MESSAGE_COLOR(0x80, 0x00, 0x00);
const QColor SUCCESS_COLOR(0x00, 0x80, 0x00);

// Only makes a label look like a link; the click itself is handled by a ClickFilter installed on
// it.
QLabel *linkLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    QPalette colours = label->palette();
    // The selection colour reads as a link on a light ground; on the dark theme's black the
    // deep selection colour does not, so the link colour is taken there.
    const bool dark = colours.color(QPalette::Window).lightness() < 128;
    colours.setColor(QPalette::WindowText, colours.color(dark ? QPalette::Link : QPalette::Highlight));
    label->setPalette(colours);
    return label;
}

// The labels open their pages on a click.
class ClickFilter final : public QObject
{
public:
    ClickFilter(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    // The action runs on a mouse button release of any button over the watched label. The event is
    // then handed to the base filter, which does not swallow it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};
} // namespace

TfrmQVHttpLogin::TfrmQVHttpLogin(TQVApiSession &session, QWidget *parent) : TQVDForm(parent), m_session(session)
{
    setObjectName(u"frmQVHttpLogin"_s);
    setCaption(WebServiceTexts::LoginCaption);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    // TitleHeight is added because the layout's top margin reserves that strip for the form's
    // title.
    resize(376, 325 + TitleHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, TitleHeight + 12, 24, 16);
    layout->setSpacing(6);

    lbl5 = new QLabel(WebServiceTexts::LoginIntro, this);
    lbl5->setObjectName(u"lbl5"_s);
    QFont small = lbl5->font();
    small.setPointSize(8);
    lbl5->setFont(small);
    layout->addWidget(lbl5);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumHeight(36);
    // An empty message is set first, so the label already carries its colour before any text
    // arrives.
    showMessage(QString(), MESSAGE_COLOR);
    layout->addWidget(lblMessage);

    lbl1 = new QLabel(WebServiceTexts::LoginUserLabel, this);
    lbl1->setObjectName(u"lbl1"_s);
    layout->addWidget(lbl1);
    auto *phoneRow = new QHBoxLayout;
    edtPhone = new QLineEdit(this);
    edtPhone->setObjectName(u"edtPhone"_s);
    edtPhone->setLayoutDirection(Qt::LeftToRight);
    edtPhone->setPlaceholderText(u"9121234567"_s);
    cmbCountryCode = new QComboBox(this);
    cmbCountryCode->setObjectName(u"cmbCountryCode"_s);
    cmbCountryCode->addItem(u"+98"_s);
    // Only one code is offered and the box is disabled; the user name is built from the phone
    // field's text alone.
    cmbCountryCode->setEnabled(false);
    cmbCountryCode->setLayoutDirection(Qt::LeftToRight);
    phoneRow->addWidget(edtPhone, 1);
    phoneRow->addWidget(cmbCountryCode);
    layout->addLayout(phoneRow);

    lbl2 = new QLabel(WebServiceTexts::LoginPasswordLabel, this);
    lbl2->setObjectName(u"lbl2"_s);
    layout->addWidget(lbl2);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(u"edtPassword"_s);
    edtPassword->setLayoutDirection(Qt::LeftToRight);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setStyleSheet(u"lineedit-password-character: 8226;"_s);
    layout->addWidget(edtPassword);

    layout->addSpacing(10);
    btnLogin = new TQVColorButton(this);
    btnLogin->setObjectName(u"btnLogin"_s);
    btnLogin->setCaption(WebServiceTexts::LoginOk);
    btnLogin->setFixedHeight(34);
    layout->addWidget(btnLogin);

    auto *links = new QHBoxLayout;
    lblGoResetPassword = linkLabel(u"lblGoResetPassword"_s, WebServiceTexts::LoginForgot, this);
    lblGoRegister = linkLabel(u"lblGoRegister"_s, WebServiceTexts::LoginRegister, this);
    links->addWidget(lblGoResetPassword);
    links->addStretch(1);
    links->addWidget(lblGoRegister);
    layout->addLayout(links);
    layout->addStretch(1);

    // The filters are parented to the dialog, so they are destroyed with it.
    lblGoResetPassword->installEventFilter(new ClickFilter(this, [this] {
        m_session.OpenWebPage(u"account/forgotpassword"_s);
    }));
    lblGoRegister->installEventFilter(new ClickFilter(this, [this] { m_session.OpenWebPage(u"account/auth"_s); }));

    tmrClose = new QTimer(this);
    tmrClose->setObjectName(u"tmrClose"_s);
    tmrClose->setSingleShot(true);
    tmrClose->setInterval(SuccessPauseMs);
    // The timeout goes through accept() and so through done(), which keeps the token because the
    // result is Accepted.
    connect(tmrClose, &QTimer::timeout, this, &QDialog::accept);

    connect(btnLogin, &TQVColorButton::OnClick, this, &TfrmQVHttpLogin::btnLoginClick);
    connect(edtPassword, &QLineEdit::returnPressed, this, &TfrmQVHttpLogin::btnLoginClick);
    Durvan::ApplyThemeToForm(this);

    // A domain is asked for before the first click. btnLoginClick still checks again through
    // DomainSelectionPending.
    if (!m_session.DomainSelected())
        m_session.SelectDomain();
}

TfrmQVHttpLogin::~TfrmQVHttpLogin() = default;

void TfrmQVHttpLogin::showMessage(const QString &text, const QColor &color)
{
    WebServiceUi::ShowColoredText(lblMessage, text, color);
}

void TfrmQVHttpLogin::btnLoginClick()
{
    // A click is ignored while a request is in flight or while the success pause runs. This way a
    // double click or a second Enter cannot send twice or restart the close.
    if (FLoginRequest || tmrClose->isActive())
        return;
    const QString refusal = QVHttpLogin::InputRefusal(edtPhone->text(), edtPassword->text());
    // A non-empty refusal from the local rules is shown and nothing is sent.
    if (!refusal.isEmpty())
    {
        showMessage(refusal, MESSAGE_COLOR);
        return;
    }
    if (WebServiceUi::DomainSelectionPending(m_session, true))
        return;
    TQVApiLoginRequestDto body;
    body.Username = QVHttpLogin::UserName(edtPhone->text());
    body.Password = edtPassword->text();
    // The button stays disabled with a wait cursor until restoreButton runs on failure, or the
    // dialog closes on success.
    btnLogin->setEnabled(false);
    btnLogin->setCaption(WebServiceTexts::LoggingIn);
    setCursor(Qt::WaitCursor);
    FLoginRequest = m_session.NewRequest(
        TQVApiRquest(m_session.Addresses().GetLoginUrl(), body.AsJson(), TQVApiRquestMethod::armPost), false);
    connect(FLoginRequest.get(), &TApiRequestAsync::OnResult, this, &TfrmQVHttpLogin::LoginResult);
    connect(FLoginRequest.get(), &TApiRequestAsync::OnNotResult, this, &TfrmQVHttpLogin::LoginNotResult);
    FLoginRequest->Start();
}

void TfrmQVHttpLogin::LoginResult(const TQVHttpResultDto &result)
{
    // The request is the sender of the signal now being handled, so it is released and deleted
    // later by the event loop rather than inside its own signal. Releasing also empties
    // FLoginRequest, so a new click is accepted after a failure.
    FLoginRequest.release()->deleteLater();
    if (!result.IsOk)
    {
        showMessage(result.Msg, MESSAGE_COLOR);
        restoreButton();
        return;
    }
    showMessage(WebServiceTexts::LoginDone, SUCCESS_COLOR);
    // The token comes from Param1 and the display name from Title of the result.
    FToken = result.Param1;
    FDisplayName = result.Title;
    // The message shows a moment before the dialog closes; the window keeps working meanwhile.
    tmrClose->start();
}

void TfrmQVHttpLogin::LoginNotResult(const TQVHttpResponse &response)
{
    // Same release as in LoginResult; the failure text comes from the login rules for this
    // response.
    FLoginRequest.release()->deleteLater();
    showMessage(QVHttpLogin::NotResultText(response), MESSAGE_COLOR);
    restoreButton();
}

void TfrmQVHttpLogin::restoreButton()
{
    btnLogin->setEnabled(true);
    btnLogin->setCaption(WebServiceTexts::LoginOk);
    unsetCursor();
}

void TfrmQVHttpLogin::done(int result)
{
    // Closed while asking: the answer, when it comes, goes nowhere.
    FLoginRequest.reset();
    // Stopping the timer keeps a pending accept from firing after the dialog has already closed
    // some other way.
    tmrClose->stop();
    // Any close other than Accepted, such as cancelling during the success pause, leaves no token
    // or name behind.
    if (result != QDialog::Accepted)
    {
        FToken.clear();
        FDisplayName.clear();
    }
    TQVDForm::done(result);
}
