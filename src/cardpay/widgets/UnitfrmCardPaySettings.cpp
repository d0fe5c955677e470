/*
 * Provides a modal form for one card reader's address and port, and CardPayDeviceDialog, which
 * fills that form from a TQVPOSData and copies the values back when it is accepted with a valid
 * port. Execute either runs the form's modal loop or, when an answerer function has been set,
 * hands the built form to that function, which must close it through btnOKClick or btnCancelClick.
 * The answerer is a single function held in one process-wide object and replaced by
 * setCardPaySettingsAnswerer. OK validates the port before closing, and Execute checks it again,
 * so an invalid port never reaches the caller's data.
 */
#include "cardpay/widgets/UnitfrmCardPaySettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include "cardpay/CardPayRules.h"
#include "cardpay/CardPayTexts.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVUI.h"

using namespace Qt::Literals::StringLiterals;

namespace Texts = Durvan::CardPayTexts;

namespace
{
constexpr int CLIENT_WIDTH = 349;
constexpr int CLIENT_HEIGHT = 328;
constexpr int ADDRESS_LENGTH = 15;
constexpr int BUTTON_IMAGE_SIZE = 16;
// The button set of a message box with only an OK button.
constexpr int OK_BUTTON_ONLY = 0;

// Created on first use and shared by every dialog; empty until setCardPaySettingsAnswerer stores a
// function.
Durvan::CardPaySettingsAnswerer &answerer()
{
    static Durvan::CardPaySettingsAnswerer instance;
    return instance;
}

QPixmap buttonImage(const QWidget *widget, QStyle::StandardPixmap which)
{
    return widget->style()->standardIcon(which).pixmap(BUTTON_IMAGE_SIZE, BUTTON_IMAGE_SIZE);
}
} // namespace

TfrmCardPaySettings::TfrmCardPaySettings(QWidget *parent) : TQVDForm(parent)
{
    setObjectName(u"frmCardPaySettings"_s);
    setCaption(Texts::SettingsCaption());
    // The form is laid out right to left, while the two edits below are switched back to left to
    // right because addresses and ports are written that way.
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    // The client size excludes the title bar, so TitleHeight is added to the window's height.
    resize(CLIENT_WIDTH, CLIENT_HEIGHT + TitleHeight);

    auto *body = new QWidget(this);
    body->setObjectName(u"pnlBody"_s);
    // Placed under the title with a 1-pixel inset on the left, right and bottom, giving 347 by
    // 327.
    body->setGeometry(1, TitleHeight, CLIENT_WIDTH - 2, CLIENT_HEIGHT - 1);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 10, 12, 10);

    lblName = new QLabel(body);
    lblName->setObjectName(u"lblName"_s);
    lblName->setAlignment(Qt::AlignCenter);
    lblName->setWordWrap(true);
    QFont bold = lblName->font();
    bold.setBold(true);
    lblName->setFont(bold);
    column->addWidget(lblName);

    auto *fields = new QGridLayout;
    lblIP = new QLabel(Texts::IpLabel(), body);
    lblIP->setObjectName(u"lblIP"_s);
    edtIP = new QLineEdit(body);
    edtIP->setObjectName(u"edtIP"_s);
    edtIP->setLayoutDirection(Qt::LeftToRight);
    edtIP->setMaxLength(ADDRESS_LENGTH);
    edtIP->setPlaceholderText(u"192.168.1.10"_s);
    Label1 = new QLabel(Texts::PortLabel(), body);
    Label1->setObjectName(u"Label1"_s);
    edtPort = new QLineEdit(body);
    edtPort->setObjectName(u"edtPort"_s);
    edtPort->setLayoutDirection(Qt::LeftToRight);
    // Allows only up to five digits (so at most 99999); whether the number is a usable port is
    // decided by parsePort in Port().
    edtPort->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), edtPort));
    fields->addWidget(lblIP, 0, 0);
    fields->addWidget(edtIP, 0, 1);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(edtPort, 1, 1);
    column->addLayout(fields);

    lbl1 = new QLabel(Texts::SettingsNote(), body);
    lbl1->setObjectName(u"lbl1"_s);
    lbl1->setWordWrap(true);
    lbl1->setAlignment(Qt::AlignTop | Qt::AlignRight);
    lbl1->setProperty("Tag", Durvan::SecondaryLabelTag);
    column->addWidget(lbl1, 1);

    auto *buttons = new QHBoxLayout;
    btnOK = new TQVColorButton(body);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setCaption(Texts::OkCaption());
    btnOK->setImages({buttonImage(this, QStyle::SP_DialogApplyButton)});
    btnOK->setImageIndex(0);
    btnOK->setFixedSize(100, 30);
    // Being the default button, it is the one pressed when Enter is not taken by an edit; the two
    // edits route Enter to btnOKClick themselves.
    btnOK->setDefault(true);
    btnCancel = new TQVColorButton(body);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setImages({buttonImage(this, QStyle::SP_DialogCancelButton)});
    btnCancel->setImageIndex(0);
    btnCancel->setImageAlignment(Durvan::ImageAlignment::iaCenter);
    btnCancel->setFixedSize(40, 30);
    btnHelp = new TQVHelpButton(body);
    btnHelp->setObjectName(u"btnHelp"_s);
    btnHelp->setCaption(u"?"_s);
    btnHelp->setToolTip(Texts::HelpHint());
    btnHelp->setProperty("HelpKeyword", u"cardpay.cardpay-setting"_s);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    column->addLayout(buttons);

    connect(btnOK, &TQVColorButton::OnClick, this, &TfrmCardPaySettings::btnOKClick);
    connect(btnCancel, &TQVColorButton::OnClick, this, &TfrmCardPaySettings::btnCancelClick);
    // Enter in either edit goes through the same port check as clicking OK.
    connect(edtIP, &QLineEdit::returnPressed, this, &TfrmCardPaySettings::btnOKClick);
    connect(edtPort, &QLineEdit::returnPressed, this, &TfrmCardPaySettings::btnOKClick);
}

void TfrmCardPaySettings::setDeviceName(const QString &name)
{
    lblName->setText(name);
}

void TfrmCardPaySettings::setPort(int port)
{
    edtPort->setText(QString::number(port));
}

void TfrmCardPaySettings::setIP(const QString &ip)
{
    edtIP->setText(ip);
}

std::optional<int> TfrmCardPaySettings::Port() const
{
    return Durvan::CardPay::parsePort(edtPort->text());
}

QString TfrmCardPaySettings::GetIP() const
{
    return Durvan::CardPay::compactAddress(edtIP->text());
}

void TfrmCardPaySettings::btnOKClick()
{
    // An empty optional, whatever the reason, keeps the dialog open with the port selected for
    // retyping.
    if (!Port())
    {
        Durvan::ShowMessageDialog(Texts::PortOutOfRange(), Texts::SettingsCaption(), OK_BUTTON_ONLY);
        edtPort->setFocus();
        edtPort->selectAll();
        return;
    }
    done(QDialog::Accepted);
}

void TfrmCardPaySettings::btnCancelClick()
{
    done(QDialog::Rejected);
}

void TfrmCardPaySettings::showEvent(QShowEvent *event)
{
    TQVDForm::showEvent(event);
    // Applied after the base show on every showing, so the form takes the theme that is current
    // when it opens.
    Durvan::ApplyThemeToForm(this);
}

CardPayDeviceDialog::CardPayDeviceDialog(QWidget *parent) : m_parent(parent)
{
}

bool CardPayDeviceDialog::Execute(const QString &title, TQVPOSData &data)
{
    // A local form, destroyed when Execute returns, so it holds nothing between calls.
    TfrmCardPaySettings dialog(m_parent);
    dialog.setDeviceName(title);
    dialog.setPort(data.Port);
    dialog.setIP(data.IP);
    int result = QDialog::Rejected;
    // An empty std::function tests false, so without an answerer the normal modal loop runs.
    if (answerer())
    {
        answerer()(dialog);
        // The answerer closes the form with done(), so result() holds Accepted or Rejected as
        // exec() would have returned.
        result = dialog.result();
    }
    else
    {
        result = dialog.exec();
    }
    const std::optional<int> port = dialog.Port();
    // The port is checked again, so a form closed as accepted without passing btnOKClick still
    // leaves data unchanged.
    if (result != QDialog::Accepted || !port)
        return false;
    // The port and address are written only together, and only on success.
    data.Port = *port;
    data.IP = dialog.GetIP();
    return true;
}

void CardPayDeviceDialog::ShowMessage(const QString &text, const QString &caption)
{
    Durvan::ShowMessageDialog(text, caption, OK_BUTTON_ONLY);
}

namespace Durvan
{
void setCardPaySettingsAnswerer(CardPaySettingsAnswerer answerer)
{
    ::answerer() = std::move(answerer);
}
} // namespace Durvan
