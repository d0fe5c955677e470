/*
 * Builds the SMS options page in code, gives each control the object name its stored option uses,
 * and reads the controls back as one TRemoteSmsSettings. The constructor lays out a form of mode
 * radios, the gateway address with a live warning, key and value rows, quoting and
 * answer-condition controls, and then the buttons. It routes the radios and the example button to
 * the page's own signals, and keeps the condition boxes and the warning row in step with their
 * inputs. The test send runs a TRemoteSmsTestSend owned by the page, and it does nothing until
 * setNetwork has given a network manager.
 */
#include "shell/widgets/OptionsSmsPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTime>

#include "books/RemoteSmsGateway.h"
#include "books/RemoteSmsTestSend.h"
#include "books/WebServiceTexts.h"
#include "foundation/SettingsKeys.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/ShellPrompts.h"
#include "shell/OptionsTexts.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::OptionsTexts;

namespace
{
// Creates a W owned by parent and names it, so the widget can be found by the object name its
// settings key uses; e.g. named<QCheckBox>(u"chkSMSQuteTo"_s, this).
template <class W>
W *named(const QString &name, QWidget *parent)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

// Line edit for addresses and keys: its layout direction is fixed to left-to-right whatever
// direction the parent or the application uses.
QLineEdit *latinEdit(const QString &name, QWidget *parent)
{
    auto *edit = named<QLineEdit>(name, parent);
    edit->setLayoutDirection(Qt::LeftToRight);
    return edit;
}
} // namespace

OptionsSmsPage::OptionsSmsPage(IShellPrompts &prompts, QWidget *parent) : QWidget(parent), m_prompts(prompts)
{
    setObjectName(u"tsSMSFields"_s);
    // The form is parented to the page; its margins are zeroed so the page sits flush inside its
    // host, and non-fixed fields widen with the page.
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    rbSMSAPI = named<QRadioButton>(u"rbSMSAPI"_s, this);
    rbSMSAPI->setText(T::SmsApi);
    rbSMSRemote = named<QRadioButton>(u"rbSMSRemote"_s, this);
    rbSMSRemote->setText(T::SmsRemote);
    auto *modes = new QHBoxLayout;
    modes->addWidget(rbSMSAPI);
    modes->addWidget(rbSMSRemote);
    modes->addStretch();
    form->addRow(modes);

    edtSMSURL = latinEdit(u"edtSMSURL"_s, this);
    form->addRow(u"آدرس درخواست ارسال پیامک:"_s, edtSMSURL);
    lblSMSURLWarning = named<QLabel>(u"lblSMSURLWarning"_s, this);
    lblSMSURLWarning->setWordWrap(true);
    lblSMSURLWarning->setStyleSheet(u"color: #d9534f;"_s);
    form->addRow(lblSMSURLWarning);
    // The data mode is kept by index, 0 for GET and 1 for POST-JSON, since shownSettings copies
    // currentIndex into DataMode.
    rgSMSRemoteDataMode = named<TQVComboBox>(u"rgSMSRemoteDataMode"_s, this);
    rgSMSRemoteDataMode->addItems({u"GET"_s, u"POST-JSON"_s});
    form->addRow(u"روش ارسال داده:"_s, rgSMSRemoteDataMode);

    // Adds one labelled row with a key box at most 140 pixels wide and, when valueName is not
    // empty, a value box that takes the rest of the width; with an empty valueName a stretch fills
    // the row and value is left as it was.
    auto pairRow = [this, form](const QString &label, QLineEdit *&key, const QString &keyName, QLineEdit *&value,
                                const QString &valueName) {
        key = latinEdit(keyName, this);
        key->setMaximumWidth(140);
        auto *row = new QHBoxLayout;
        row->addWidget(key);
        if (!valueName.isEmpty())
        {
            value = latinEdit(valueName, this);
            row->addWidget(value, 1);
        }
        else
        {
            row->addStretch(1);
        }
        form->addRow(label, row);
    };
    // Receives nothing: the recipient and text rows pass an empty value name, so pairRow never
    // writes to it.
    QLineEdit *unused = nullptr;
    pairRow(u"نام کاربری (کلید، مقدار):"_s, edtSMSParamUsernameKey, u"edtSMSParamUsernameKey"_s, edtSMSParamUsername,
            u"edtSMSParamUsername"_s);
    pairRow(u"رمز عبور یا توکن (کلید، مقدار):"_s, edtSMSParamPassKey, u"edtSMSParamPassKey"_s, edtSMSParamPass,
            u"edtSMSParamPass"_s);
    // The password box hides what is typed; its placeholder later changes with setPasswordStored.
    edtSMSParamPass->setEchoMode(QLineEdit::Password);
    edtSMSParamPass->setPlaceholderText(T::PasswordPlaceholder);
    pairRow(u"شماره فرستنده (کلید، مقدار):"_s, edtSMSParamFromKey, u"edtSMSParamFromKey"_s, edtSMSParamFrom,
            u"edtSMSParamFrom"_s);
    edtSMSParamFromAd = latinEdit(u"edtSMSParamFromAd"_s, this);
    form->addRow(u"شماره فرستنده تبلیغاتی:"_s, edtSMSParamFromAd);
    pairRow(u"کلید گیرنده:"_s, edtSMSParamToKey, u"edtSMSParamToKey"_s, unused, QString());
    pairRow(u"کلید متن پیام:"_s, edtSMSParamTextKey, u"edtSMSParamTextKey"_s, unused, QString());
    chkSMSQuteTo = named<QCheckBox>(u"chkSMSQuteTo"_s, this);
    chkSMSQuteTo->setText(u"گیرنده ها در علامت نقل قول (در JSON به صورت آرایه)"_s);
    chkSMSQuteText = named<QCheckBox>(u"chkSMSQuteText"_s, this);
    chkSMSQuteText->setText(u"متن پیام در علامت نقل قول"_s);
    form->addRow(chkSMSQuteTo);
    form->addRow(chkSMSQuteText);

    // Condition index 0 compares by text; indexes 1 to 6 compare lengths or numbers, and
    // conditionChanged uses this split to show either the text box or the spin box.
    rgSMSCond = named<TQVComboBox>(u"rgSMSCond"_s, this);
    rgSMSCond->addItems({T::CondContains, T::CondLengthEqual, T::CondLengthLess, T::CondLengthMore, T::CondNumberEqual,
                         T::CondNumberLess, T::CondNumberMore});
    edtSMSCondText = latinEdit(u"edtSMSCondText"_s, this);
    seSMSCondNumber = named<QSpinBox>(u"seSMSCondNumber"_s, this);
    // Wide symmetric bounds, so a negative or a large numeric answer can be the condition.
    seSMSCondNumber->setRange(-999999999, 999999999);
    auto *condition = new QHBoxLayout;
    condition->addWidget(rgSMSCond);
    condition->addWidget(edtSMSCondText, 1);
    condition->addWidget(seSMSCondNumber, 1);
    form->addRow(u"شرط صحت پاسخ:"_s, condition);
    edtSMSPanelURL = latinEdit(u"edtSMSPanelURL"_s, this);
    form->addRow(u"آدرس پنل پیامک:"_s, edtSMSPanelURL);

    btnSMSTest = named<QPushButton>(u"btnSMSTest"_s, this);
    btnSMSTest->setText(T::TestSend);
    btnSMSExample = named<QPushButton>(u"btnSMSExample"_s, this);
    btnSMSExample->setText(T::ExampleSettings);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSMSTest);
    buttons->addWidget(btnSMSExample);
    buttons->addStretch();
    form->addRow(buttons);

    // Both radios emit the same modeClicked signal; the page itself switches no controls on a
    // change of mode.
    connect(rbSMSAPI, &QRadioButton::clicked, this, &OptionsSmsPage::modeClicked);
    connect(rbSMSRemote, &QRadioButton::clicked, this, &OptionsSmsPage::modeClicked);
    connect(rgSMSCond, &QComboBox::currentIndexChanged, this, &OptionsSmsPage::conditionChanged);
    connect(edtSMSURL, &QLineEdit::textChanged, this, &OptionsSmsPage::urlChanged);
    connect(btnSMSExample, &QPushButton::clicked, this, &OptionsSmsPage::exampleRequested);
    // Run once so the text and number boxes and the warning label match the initial, empty state;
    // the warning starts hidden because an empty address yields no problem.
    conditionChanged();
    urlChanged();
}

OptionsSmsPage::~OptionsSmsPage() = default;

// Copies each control into a settings value; comboboxes give their current index, so one with no
// item chosen gives -1. The password is only what is typed now, so after setPasswordStored it
// stays empty until the user types.
TRemoteSmsSettings OptionsSmsPage::shownSettings() const
{
    TRemoteSmsSettings s;
    s.UseApi = rbSMSAPI->isChecked();
    s.Url = edtSMSURL->text();
    s.UsernameKey = edtSMSParamUsernameKey->text();
    s.Username = edtSMSParamUsername->text();
    s.PasswordKey = edtSMSParamPassKey->text();
    s.Password = edtSMSParamPass->text();
    s.FromKey = edtSMSParamFromKey->text();
    s.From = edtSMSParamFrom->text();
    s.FromAd = edtSMSParamFromAd->text();
    s.ToKey = edtSMSParamToKey->text();
    s.TextKey = edtSMSParamTextKey->text();
    s.QuoteTo = chkSMSQuteTo->isChecked();
    s.QuoteText = chkSMSQuteText->isChecked();
    s.Condition = rgSMSCond->currentIndex();
    s.ConditionText = edtSMSCondText->text();
    s.ConditionNumber = seSMSCondNumber->value();
    s.DataMode = rgSMSRemoteDataMode->currentIndex();
    s.PanelUrl = edtSMSPanelURL->text();
    return s;
}

// Empties the box in either case, so a kept password is never shown; only the placeholder tells
// whether one is stored.
void OptionsSmsPage::setPasswordStored(bool stored)
{
    edtSMSParamPass->clear();
    edtSMSParamPass->setPlaceholderText(stored ? u"••••••"_s : T::PasswordPlaceholder);
}

// With the API chosen, an empty address or the setting's default counts as untouched and raises no
// problem; every other case, including an empty address with the own gateway chosen, goes to
// RemoteSms::GatewayAddressProblem.
QString OptionsSmsPage::gatewayAddressProblem() const
{
    const QString url = edtSMSURL->text().trimmed();
    const QString untouched = Durvan::SmsGatewaySettingKey(Durvan::SmsGatewaySetting::Url).defaultValue.toString();
    if (rbSMSAPI->isChecked() && (url.isEmpty() || url == untouched))
        return QString();
    return RemoteSms::GatewayAddressProblem(url);
}

QString OptionsSmsPage::typedPassword() const
{
    return edtSMSParamPass->text();
}

void OptionsSmsPage::clearTypedPassword()
{
    edtSMSParamPass->clear();
}

// Covers the gateway fields and the test button; the mode radios, the example button and the
// warning label keep their state.
void OptionsSmsPage::setGatewayControlsEnabled(bool enabled)
{
    const QList<QWidget *> own{
        edtSMSURL,          edtSMSParamUsernameKey, edtSMSParamUsername, edtSMSParamPassKey, edtSMSParamPass,
        edtSMSParamFromKey, edtSMSParamFrom,        edtSMSParamFromAd,   edtSMSParamToKey,   edtSMSParamTextKey,
        chkSMSQuteTo,       chkSMSQuteText,         rgSMSRemoteDataMode, rgSMSCond,          edtSMSCondText,
        seSMSCondNumber,    edtSMSPanelURL,         btnSMSTest};
    for (QWidget *widget : own)
        widget->setEnabled(enabled);
}

// Does nothing without a network manager or while an earlier test is still running. Sends through
// the own gateway even when the API is selected, using the typed password or, when none is typed,
// storedPassword.
void OptionsSmsPage::testSend(const QString &storedPassword)
{
    if (!m_network || (m_test && m_test->Running()))
        return;
    // The dialog is seeded with the last number used, and the page remembers the new number only
    // when the user presses OK.
    QString number = m_lastTestNumber;
    if (Durvan::ShowInputDialog(T::TestNumberPrompt, number, T::TestNumberCaption) != Durvan::mrOk)
        return;
    m_lastTestNumber = number;
    TRemoteSmsSettings settings = shownSettings();
    settings.UseApi = false;
    if (settings.Password.isEmpty())
        settings.Password = storedPassword;
    // Replacing m_test destroys the earlier, finished test, and its connections go with it.
    m_test = std::make_unique<TRemoteSmsTestSend>(*m_network);
    // The caption is taken before the button shows the sending text, so restore can put it back;
    // restore also pops the wait cursor pushed below, once for each send.
    const QString caption = btnSMSTest->text();
    auto restore = [this, caption] {
        btnSMSTest->setEnabled(true);
        btnSMSTest->setText(caption);
        QApplication::restoreOverrideCursor();
    };
    connect(m_test.get(), &TRemoteSmsTestSend::answered, this,
            [this, restore](const QString &message, const QString &answer) {
                restore();
                // The gateway's raw answer is put on the clipboard before the message is shown.
                QApplication::clipboard()->setText(answer);
                m_prompts.ShowMessage(message);
            });
    connect(m_test.get(), &TRemoteSmsTestSend::failed, this, [this, restore](const QString &message) {
        restore();
        m_prompts.ShowMessage(message);
    });
    btnSMSTest->setEnabled(false);
    btnSMSTest->setText(WebServiceTexts::Sending);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // When Start reports an error, the button and the cursor are restored here and the error
    // message is shown.
    if (const Durvan::Result<void> started = m_test->Start(settings, number, QTime::currentTime()); !started)
    {
        restore();
        m_prompts.ShowMessage(started.error().message);
    }
}

void OptionsSmsPage::conditionChanged()
{
    // Index 0 (contains) and -1 (no item) show the text box; e.g. index 3 shows the spin box and
    // hides the text box.
    const bool byText = rgSMSCond->currentIndex() <= 0;
    edtSMSCondText->setVisible(byText);
    seSMSCondNumber->setVisible(!byText);
}

void OptionsSmsPage::urlChanged()
{
    // Said while typing, once the address is past its scheme; OK refuses it.
    const QString url = edtSMSURL->text().trimmed();
    const QString problem = url.size() > 8 ? RemoteSms::GatewayAddressProblem(url) : QString();
    lblSMSURLWarning->setText(problem);
    lblSMSURLWarning->setVisible(!problem.isEmpty());
}
