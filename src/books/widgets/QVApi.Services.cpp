/*
 * Builds the SMS web-service side panel and ties it to a TQVApiSession and to the TQVApiStack of
 * queued requests. The constructor creates the stack, lays out the panel and its menus, forwards
 * the stack's and session's signals to optional callbacks, and starts in asmQVApi mode. A list
 * view shows the stack through TQVApiStackModel. The row selected before a model reset is
 * remembered and restored after listChanged. Log-in, status, customer-page and menu actions open
 * pages through the session, while send and retry calls go to the stack, with failures shown by
 * WebServiceUi.
 */
#include "books/widgets/QVApi.Services.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/QVApiSession.h"
#include "books/QVApiStack.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/QVApiStackList.h"
#include "books/widgets/UnitfrmQVHttpLogin.h"
#include "books/widgets/WebServiceUi.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Grey background of the whole panel.
const QColor PANEL_COLOR(0x99, 0x99, 0x99);
// Backgrounds of the log-in button when logged in and when logged out; the hover colour is derived
// from them in UpdateLoginButton.
const TColor LOGGED_IN_COLOR = Durvan::makeTColor(0x55, 0xCC, 0x55);
const TColor LOGGED_OUT_COLOR = Durvan::makeTColor(0xDD, 0x66, 0x66);

QToolButton *squareButton(const QString &name, const QString &text, int points, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    // The 22×22 size matches the 22-pixel height of the top bar they sit in.
    button->setFixedSize(22, 22);
    QFont font = button->font();
    font.setPointSize(points);
    button->setFont(font);
    return button;
}

TQVColorButton *colorButton(const QString &name, const QString &caption, int height, int points, QWidget *parent)
{
    auto *button = new TQVColorButton(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    button->setFixedHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    QFont font = button->font();
    font.setPointSize(points);
    button->setFont(font);
    return button;
}

void colour(TQVColorButton *button, TColor back, TColor hover)
{
    button->setBackColor(Durvan::colorFromTColor(back));
    button->setHoverColor(Durvan::colorFromTColor(hover));
    // Pressing uses the back colour, so only hovering changes the button's look.
    button->setPressColor(Durvan::colorFromTColor(back));
}
} // namespace

TQVApiService::TQVApiService(TQVApiSession &session, QWidget *parent) : QFrame(parent), m_session(session)
{
    setObjectName(u"pnlApiService"_s);
    m_stack = new TQVApiStack(m_session, this);
    // Lets the stack ask for a log-in through this panel's own flow: the account page if logged
    // in, the dialog otherwise.
    m_stack->setLoginRequester([this] { LoginOrOpenAccount(); });
    // buildMenus must come second because it connects to FBtnMenu and FList, which buildPanel
    // creates.
    buildPanel();
    buildMenus();

    // Each callback is checked when the signal arrives, so a callback set after construction still
    // takes effect, and an unset one is skipped.
    connect(m_stack, &TQVApiStack::OnStateChanged, this, [this](TQVApiStackItemStatus state) {
        if (m_onStateChanged)
            m_onStateChanged(state);
    });
    connect(m_stack, &TQVApiStack::listChanged, this, &TQVApiService::RefreshList);
    connect(&m_session, &TQVApiSession::loginStateChanged, this, &TQVApiService::UpdateLoginButton);
    connect(&m_session, &TQVApiSession::domainSelected, this, [this](const QString &domain) {
        if (m_onDomainChanged)
            m_onDomainChanged(domain);
    });
    connect(&m_session, &TQVApiSession::OnTokenChanged, this, [this] {
        if (m_onTokenChanged)
            m_onTokenChanged();
    });
    // Runs after both builders because it touches their widgets; UpdateLoginButton also needs
    // FMenuLogout from buildMenus.
    SetMode(TQVApiServiceMode::asmQVApi);
    UpdateLoginButton();
}

TQVApiService::~TQVApiService() = default;

void TQVApiService::buildPanel()
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Plain);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, PANEL_COLOR);
    setPalette(colours);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);

    FTopBar = new QWidget(this);
    FTopBar->setObjectName(u"pnlTopBar"_s);
    FTopBar->setFixedHeight(22);
    auto *top = new QHBoxLayout(FTopBar);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);
    FBtnClose = squareButton(u"btnClose"_s, u"x"_s, 9, FTopBar);
    FBtnMenu = squareButton(u"btnMenu"_s, u"≡"_s, 12, FTopBar);
    FBtnHelp = new TQVHelpButton(FTopBar);
    FBtnHelp->setObjectName(u"btnHelp"_s);
    FBtnHelp->setFixedSize(22, 22);
    FBtnHelp->setProperty("HelpKeyword", u"service-sms.service-sms"_s);
    // Right to left: the close button stands at the right, the menu and help at the left.
    top->addWidget(FBtnClose);
    top->addStretch(1);
    top->addWidget(FBtnHelp);
    top->addWidget(FBtnMenu);
    layout->addWidget(FTopBar);
    // Closing only hides the panel; its stack and state stay alive.
    connect(FBtnClose, &QToolButton::clicked, this, &QWidget::hide);

    FTopLabel = new QLabel(WebServiceTexts::OwnGatewayPanelNote, this);
    FTopLabel->setObjectName(u"lblTop"_s);
    FTopLabel->setFixedHeight(40);
    FTopLabel->setWordWrap(true);
    FTopLabel->setAlignment(Qt::AlignCenter);
    QFont small = FTopLabel->font();
    small.setPointSize(8);
    FTopLabel->setFont(small);
    layout->addWidget(FTopLabel);

    FBtnLogin = colorButton(u"btnLogin"_s, WebServiceTexts::LoginButton, 27, 11, this);
    layout->addWidget(FBtnLogin);
    connect(FBtnLogin, &TQVColorButton::OnClick, this, &TQVApiService::LoginOrOpenAccount);

    FBtnStatus = colorButton(u"btnStatus"_s, WebServiceTexts::StatusButton, 27, 11, this);
    layout->addWidget(FBtnStatus);
    connect(FBtnStatus, &TQVColorButton::OnClick, this, &TQVApiService::BtnStatusClick);

    FCustDetails = new QWidget(this);
    FCustDetails->setObjectName(u"pnlCustDetails"_s);
    FCustDetails->setFixedHeight(35);
    auto *details = new QHBoxLayout(FCustDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(3);
    auto *adDetails = colorButton(u"btnCustAdSmsDetails"_s, WebServiceTexts::CustomerAdSmsDetails, 35, 9, FCustDetails);
    colour(adDetails, Durvan::makeTColor(0x52, 0xAE, 0xCB), Durvan::makeTColor(0x42, 0x9E, 0xBB));
    auto *smsDetails = colorButton(u"btnCustSmsDetails"_s, WebServiceTexts::CustomerSmsDetails, 35, 9, FCustDetails);
    // The customer SMS button is fixed at 250 pixels, and the advertising button, added with
    // stretch 1, takes the rest of the row.
    smsDetails->setFixedWidth(250);
    colour(smsDetails, Durvan::makeTColor(0xEE, 0xAB, 0x30), Durvan::makeTColor(0xDE, 0x9B, 0x20));
    details->addWidget(adDetails, 1);
    details->addWidget(smsDetails);
    layout->addWidget(FCustDetails);
    connect(smsDetails, &TQVColorButton::OnClick, this, [this] { openCustomerPage(false); });
    connect(adDetails, &TQVColorButton::OnClick, this, [this] { openCustomerPage(true); });

    m_model = new TQVApiStackModel(*m_stack, this);
    FList = new QListView(this);
    FList->setObjectName(u"lstRequests"_s);
    FList->setModel(m_model);
    FList->setItemDelegate(new TQVApiStackDelegate(FList));
    FList->setUniformItemSizes(true);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FList->setLayoutDirection(Qt::RightToLeft);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FList, 1);
    connect(FList, &QListView::doubleClicked, this, &TQVApiService::showDetails);
    // The current row is saved before the reset clears the view's index, so that RefreshList can
    // restore it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_lastRow = FList->currentIndex().row(); });
}

void TQVApiService::buildMenus()
{
    FMenu = new QMenu(this);
    FMenu->setObjectName(u"mnuService"_s);
    connect(FMenu->addAction(WebServiceTexts::MenuSenders), &QAction::triggered, this,
            [this] { m_session.OpenWebPage(u"account/servicesuserdata/company"_s); });
    connect(FMenu->addAction(WebServiceTexts::MenuPatterns), &QAction::triggered, this,
            [this] { m_session.OpenWebPage(u"account/servicesuserdata/smstemplate"_s); });
    FMenu->addSeparator();
    FMenuLogout = FMenu->addAction(WebServiceTexts::LogoutMenu);
    FMenuLogout->setObjectName(u"mnuLogout"_s);
    connect(FMenuLogout, &QAction::triggered, this, &TQVApiService::Logout);
    // The point (0, height) is the button's bottom-left corner, so the menu opens just below it.
    connect(FBtnMenu, &QToolButton::clicked, this,
            [this] { FMenu->popup(FBtnMenu->mapToGlobal(QPoint(0, FBtnMenu->height()))); });

    FListMenu = new QMenu(this);
    FListMenu->setObjectName(u"mnuRequests"_s);
    QAction *details = FListMenu->addAction(WebServiceTexts::ShowDetails);
    details->setObjectName(u"mnuDetails"_s);
    FListMenu->addSeparator();
    QAction *remove = FListMenu->addAction(WebServiceTexts::Delete);
    remove->setObjectName(u"mnuDelete"_s);
    QAction *retry = FListMenu->addAction(WebServiceTexts::Retry);
    retry->setObjectName(u"mnuRetry"_s);
    connect(details, &QAction::triggered, this, &TQVApiService::showDetails);
    connect(remove, &QAction::triggered, this, &TQVApiService::deleteSelected);
    connect(retry, &QAction::triggered, this, &TQVApiService::retrySelected);
    connect(FList, &QListView::customContextMenuRequested, this,
            [this](const QPoint &at) { FListMenu->popup(FList->viewport()->mapToGlobal(at)); });
}

QObject *TQVApiService::settingsObject()
{
    // Settings are read from and written to the session, not the panel.
    return &m_session;
}

void TQVApiService::SetMode(TQVApiServiceMode mode)
{
    m_mode = mode;
    // The maker's mode shows log-in, customer details and the menu. Any other mode hides them and
    // shows the own-gateway note instead.
    const bool maker = mode == TQVApiServiceMode::asmQVApi;
    FBtnLogin->setVisible(maker);
    FCustDetails->setVisible(maker);
    FBtnMenu->setVisible(maker);
    FTopLabel->setVisible(!maker);
}

void TQVApiService::SelectDomain()
{
    m_session.SelectDomain();
}

bool TQVApiService::SendPatternSMS(const QString &phone, quint32 patternId, const QStringList &parameters)
{
    return m_stack->SendPatternSMS(phone, patternId, parameters);
}

bool TQVApiService::SendSMSAd(const QString &phones, const QString &text, TSendSMSMode mode)
{
    // On failure the stack's message is shown before false is returned; on success nothing is
    // shown.
    const Durvan::Result<void> queued = m_stack->SendSMSAd(phones, text, mode);
    if (!queued)
        WebServiceUi::ShowMessage(queued.error().message);
    return queued.ok();
}

bool TQVApiService::ApplyTheme(TQVTheme)
{
    // The theme argument is not used: the controls are re-themed from the current theme, the help
    // image is refreshed, and the list is repainted. It always returns true.
    Durvan::ApplyThemeToControls(this);
    FBtnHelp->UpdateImage();
    FList->viewport()->update();
    return true;
}

void TQVApiService::LoginOrOpenAccount()
{
    // Once logged in, the same button opens the account page instead of the dialog.
    if (m_session.LogedIn())
    {
        m_session.OpenWebPage(u"account"_s);
        return;
    }
    TfrmQVHttpLogin dialog(m_session, this);
    if (dialog.exec() == QDialog::Accepted)
        m_session.LogIn(dialog.Token(), dialog.DisplayName());
    // Runs whether the dialog was accepted or cancelled, so the button always matches the session
    // afterwards.
    UpdateLoginButton();
}

void TQVApiService::Logout()
{
    if (m_session.LogedIn())
        m_session.Logout();
}

void TQVApiService::UpdateLoginButton()
{
    const bool in = m_session.LogedIn();
    const TColor back = in ? LOGGED_IN_COLOR : LOGGED_OUT_COLOR;
    FBtnLogin->setCaption(in ? m_session.DisplayName() : WebServiceTexts::LoginButton);
    // The hover colour comes from the back colour by AdjustColorBrightness with 0.08, so both
    // states keep a matching hover.
    colour(FBtnLogin, back, Durvan::AdjustColorBrightness(back, true, 0.08F));
    FMenuLogout->setEnabled(in);
}

void TQVApiService::RefreshList()
{
    // The model was reset; the row selected before stays selected while it exists.
    if (m_lastRow >= 0 && m_lastRow < m_model->rowCount())
        FList->setCurrentIndex(m_model->index(m_lastRow));
}

void TQVApiService::BtnStatusClick()
{
    if (m_mode == TQVApiServiceMode::asmQVApi)
    {
        m_session.OpenWebPage(u"account/services"_s);
        return;
    }
    // The user's own panel opens directly: the address is the user's, not the maker's to redirect.
    const QString address = m_session.GatewaySettings().PanelUrl.trimmed();
    const QUrl url = QUrl::fromUserInput(address);
    // An address must be longer than 4 characters and use http or https. For example, "abcd" is
    // refused by its length even though fromUserInput would turn it into an http address, and an
    // ftp address is refused by its scheme.
    if (address.size() > 4 && url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http"))
        m_session.OpenUrl(url);
    else
        WebServiceUi::ShowMessage(WebServiceTexts::NoPanelAddress);
}

void TQVApiService::openCustomerPage(bool advertising)
{
    // With no values source the mobile is empty, which leads to the message below.
    const QString mobile = m_values ? m_values->CustomerMobile() : QString();
    // Fewer than 5 characters counts as having no mobile number.
    if (mobile.size() < 5)
    {
        WebServiceUi::ShowMessage(WebServiceTexts::NoCustomerMobile);
        return;
    }
    // The mobile goes along as the filter_phone parameter, so the page lists only that customer's
    // messages.
    m_session.OpenWebPage(advertising ? u"account/service/smsad"_s : u"account/service/sms"_s,
                          {{u"filter_phone"_s, mobile}});
}

int TQVApiService::selectedRow() const
{
    const QModelIndex current = FList->currentIndex();
    // A current index can remain after the selection is cleared, so the row is returned only if it
    // is also selected, and -1 otherwise.
    return current.isValid() && FList->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TQVApiService::showDetails()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Shows the stack's details text for the row, with the ShowDetails text as its caption.
    WebServiceUi::ShowMessage(m_stack->Details(row), WebServiceTexts::ShowDetails);
}

void TQVApiService::deleteSelected()
{
    const int row = selectedRow();
    if (row >= 0)
        m_stack->Delete(row);
}

void TQVApiService::retrySelected()
{
    // Unlike details and delete, the row goes to the stack even when it is -1; any failure comes
    // back as the Result's message.
    const Durvan::Result<void> retried = m_stack->Retry(selectedRow());
    if (!retried)
        WebServiceUi::ShowMessage(retried.error().message);
}
