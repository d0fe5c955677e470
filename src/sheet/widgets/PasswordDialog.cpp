/*
 * Runs a password dialog in login, set or change mode. As the user types, Validate fills the error
 * label from PasswordValidationErrors and enables OK only when no errors remain. Confirm then
 * checks the password (login, through FCheck) or the old password (other modes), and then the
 * captcha answer. Each failure renews the captcha and counts toward an abort. ShowPasswordDialog
 * runs the dialog modally, or, if an answerer is installed, hands the dialog to it instead.
 */
#include "sheet/widgets/PasswordDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// A single function-local answerer serves the whole process. While it is empty, ShowPasswordDialog
// falls back to exec.
PasswordDialogAnswerer &Answerer()
{
    static PasswordDialogAnswerer answerer;
    return answerer;
}

// Swallows every key but the password characters and the editing keys.
class PasswordKeyFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Consumes a key press only when it yields one printable character that IsPasswordChar
    // rejects. Keys with empty or non-printable text, such as arrows, Backspace and Enter, pass
    // through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
        {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (text.size() == 1 && text.at(0).isPrint() && !IsPasswordChar(text.at(0)))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Draws a 160x40 image with 13 random lines. The first 8 run top to bottom at random x and are 1
// to 3 pixels wide (the upper bound of bounded is exclusive). The last 5 run left to right and are
// 1 to 2 pixels wide.
QPixmap DrawCaptcha(const QString &text)
{
    QRandomGenerator *random = QRandomGenerator::global();
    QPixmap picture(160, 40);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lineColors[] = {QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xDC, 0xC0), QColor(0xA6, 0xCA, 0xF0),
                                 Qt::magenta, Qt::cyan};
    const int w = picture.width();
    const int h = picture.height();
    for (int i = 0; i < 13; ++i)
    {
        const bool vertical = i < 8;
        painter.setPen(QPen(lineColors[random->bounded(5)], vertical ? random->bounded(1, 4) : random->bounded(1, 3)));
        if (vertical)
            painter.drawLine(random->bounded(w), 0, random->bounded(w), h);
        else
            painter.drawLine(0, random->bounded(h), w, random->bounded(h));
    }
    const QColor textColors[] = {Qt::black, Qt::blue, Qt::red, Qt::green, QColor(0xFF, 0x99, 0x00)};
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    painter.setPen(textColors[random->bounded(5)]);
    // The origin moves to the top centre before rotating. bounded(120)/10 gives 0 to 11.9, so the
    // tilt runs from -6 to 5.9 degrees, and the text rectangle is centred on the new origin.
    painter.translate(w / 2.0, 8);
    painter.rotate(-6.0 + random->bounded(120) / 10.0);
    painter.drawText(QRectF(-w / 2.0, 0, w, h - 5), Qt::AlignHCenter | Qt::AlignTop, text);
    return picture;
}

// All password edits share one key filter, are capped at PASSWORD_MAX_LENGTH and stay
// left-to-right inside the right-to-left dialog.
QLineEdit *PasswordEdit(QWidget *parent, const QString &name, QObject *filter)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(PASSWORD_MAX_LENGTH);
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->installEventFilter(filter);
    return edit;
}

QLabel *Label(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}
} // namespace

// The working mode comes from EffectivePasswordMode, so it can differ from the mode requested. An
// old password shorter than PASSWORD_MIN_LENGTH is stored as empty, and Confirm then accepts only
// an empty old-password entry.
TfrmPassword::TfrmPassword(TfrmPassMode mode, const QString &oldPassword, const QString &recovery,
                           std::function<bool(const QString &)> check, QWidget *parent)
    : QDialog(parent), FMode(EffectivePasswordMode(mode, oldPassword)),
      FOldPass(oldPassword.size() < PASSWORD_MIN_LENGTH ? QString() : oldPassword), FCheck(std::move(check))
{
    setObjectName(u"frmPassword"_s);
    setWindowTitle(SheetTexts::PasswordCaption);
    setLayoutDirection(Qt::RightToLeft);
    QFont font(u"Vazir"_s);
    setFont(font);
    auto *filter = new PasswordKeyFilter(this);

    // setting holds for every mode except login; changing holds only for pmChangePass.
    const bool setting = FMode != TfrmPassMode::pmLogin;
    const bool changing = FMode == TfrmPassMode::pmChangePass;
    auto *grid = new QGridLayout;
    int row = 0;
    // The old-password edit is created in every mode, hidden unless changing, because the
    // textChanged loop and ShowPassChanged use it unconditionally.
    edtOldPass = PasswordEdit(this, u"edtOldPass"_s, filter);
    if (changing)
    {
        grid->addWidget(Label(this, u"lbl6"_s, SheetTexts::OldPasswordLabel), row, 0);
        grid->addWidget(edtOldPass, row++, 1);
    }
    else
        edtOldPass->hide();
    edtPass1 = PasswordEdit(this, u"edtPass1"_s, filter);
    grid->addWidget(Label(this, u"lbl1"_s, SheetTexts::PasswordLabel), row, 0);
    grid->addWidget(edtPass1, row++, 1);
    chkShowPass = new QCheckBox(SheetTexts::ShowPasswordLabel, this);
    chkShowPass->setObjectName(u"chkShowPass"_s);
    // The repeat and recovery edits are always created too, and are hidden in login mode.
    edtPass2 = PasswordEdit(this, u"edtPass2"_s, filter);
    edtRecovery = new QLineEdit(recovery, this);
    edtRecovery->setObjectName(u"edtRecovery"_s);
    edtRecovery->setLayoutDirection(Qt::LeftToRight);
    if (setting)
    {
        grid->addWidget(chkShowPass, row++, 1);
        grid->addWidget(Label(this, u"lbl5"_s, SheetTexts::AllowedCharsNote), row++, 0, 1, 2);
        grid->addWidget(Label(this, u"lbl2"_s, SheetTexts::RepeatPasswordLabel), row, 0);
        grid->addWidget(edtPass2, row++, 1);
        auto *bvl1 = new QFrame(this);
        bvl1->setObjectName(u"bvl1"_s);
        bvl1->setFrameShape(QFrame::HLine);
        grid->addWidget(bvl1, row++, 0, 1, 2);
        grid->addWidget(Label(this, u"lbl3"_s, SheetTexts::RecoveryLabel), row, 0);
        grid->addWidget(edtRecovery, row++, 1);
        grid->addWidget(Label(this, u"lbl4"_s, SheetTexts::RecoveryNote), row++, 0, 1, 2);
    }
    else
    {
        chkShowPass->hide();
        edtPass2->hide();
        edtRecovery->hide();
    }

    auto *pnlCaptcha = new QWidget(this);
    pnlCaptcha->setObjectName(u"pnlCaptcha"_s);
    pnlCaptcha->setLayoutDirection(Qt::LeftToRight);
    auto *captchaRow = new QHBoxLayout(pnlCaptcha);
    captchaRow->setContentsMargins(0, 0, 0, 0);
    imgCaptcha = new QLabel(pnlCaptcha);
    imgCaptcha->setObjectName(u"imgCaptcha"_s);
    imgCaptcha->setToolTip(SheetTexts::CaptchaHint);
    imgCaptcha->setCursor(Qt::PointingHandCursor);
    // The dialog filters its own captcha label, so a click on the image draws a new captcha.
    imgCaptcha->installEventFilter(this);
    edtCaptcha = new QLineEdit(pnlCaptcha);
    edtCaptcha->setObjectName(u"edtCaptcha"_s);
    edtCaptcha->setMaxLength(PASSWORD_MAX_LENGTH);
    captchaRow->addWidget(imgCaptcha);
    captchaRow->addWidget(new QLabel(SheetTexts::CaptchaLabel, pnlCaptcha));
    captchaRow->addWidget(edtCaptcha);
    grid->addWidget(pnlCaptcha, row++, 0, 1, 2);

    lblErrors = new QLabel(this);
    lblErrors->setObjectName(u"lblErrors"_s);
    lblErrors->setStyleSheet(u"color: #C00000;"_s);
    lblErrors->setWordWrap(true);
    btnOK = new QPushButton(SheetTexts::ConfirmButton, this);
    btnOK->setObjectName(u"btnOK"_s);
    btnOK->setDefault(true);
    auto *btnCancel = new QPushButton(this);
    btnCancel->setObjectName(u"btnCancel"_s);
    // Cancel takes its caption from the second entry of OkCancelButtons.
    btnCancel->setText(OkCancelButtons().at(1).caption);
    auto *footer = new QHBoxLayout;
    footer->addWidget(lblErrors, 1);
    footer->addWidget(btnOK);
    footer->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(footer);
    setMinimumWidth(420);

    connect(btnOK, &QPushButton::clicked, this, &TfrmPassword::Confirm);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Every edit, including old-password and recovery, triggers Validate, although only the two
    // new-password fields and the checkbox feed the check.
    for (QLineEdit *edit : {edtOldPass, edtPass1, edtPass2, edtRecovery})
        connect(edit, &QLineEdit::textChanged, this, &TfrmPassword::Validate);
    connect(chkShowPass, &QCheckBox::toggled, this, &TfrmPassword::ShowPassChanged);
    // A captcha exists before the first Validate, so the dialog opens with an answer to compare
    // against.
    NewCaptcha();
    Validate();
}

QString TfrmPassword::Password() const
{
    return edtPass1->text();
}

QString TfrmPassword::Recovery() const
{
    return edtRecovery->text();
}

void TfrmPassword::NewCaptcha()
{
    edtCaptcha->clear();
    // The expected answer is kept apart from the text drawn, and Confirm compares it exactly.
    const PasswordCaptcha captcha = NewPasswordCaptcha();
    pCaptcha = captcha.Answer;
    imgCaptcha->setPixmap(DrawCaptcha(captcha.Text));
}

bool TfrmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgCaptcha && event->type() == QEvent::MouseButtonRelease)
        NewCaptcha();
    // The event passes on to QDialog, so the click is not consumed.
    return QDialog::eventFilter(watched, event);
}

void TfrmPassword::Validate()
{
    const QStringList errors =
        PasswordValidationErrors(FMode, edtPass1->text(), edtPass2->text(), chkShowPass->isChecked());
    lblErrors->setText(errors.join(u", "_s));
    btnOK->setEnabled(errors.isEmpty());
}

void TfrmPassword::ShowPassChanged()
{
    const bool show = chkShowPass->isChecked();
    // With the password shown, the repeat field hides because the first field is readable. Login
    // never shows it.
    edtPass2->setVisible(!show && FMode != TfrmPassMode::pmLogin);
    edtPass1->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    edtOldPass->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    Validate();
}

void TfrmPassword::Failed(const QString &message)
{
    // Every failure renews the captcha and clears the typed answer. The count is checked after the
    // message, so with PASSWORD_MAX_FAILS at 3 the fourth failure closes the dialog with mrAbort.
    NewCaptcha();
    ++FPassFails;
    ShowMessageDialog(message, SheetTexts::PasswordCaption, 0);
    if (FPassFails > PASSWORD_MAX_FAILS)
        done(mrAbort);
}

void TfrmPassword::Confirm()
{
    // This guard keeps Confirm from acting while errors are listed.
    if (!btnOK->isEnabled())
        return;
    if (FMode == TfrmPassMode::pmLogin)
    {
        // An empty check function counts as a wrong password.
        if (!FCheck || !FCheck(edtPass1->text()))
            return Failed(SheetTexts::PasswordWrong);
    }
    else if (edtOldPass->text() != FOldPass)
        return Failed(SheetTexts::OldPasswordWrong);
    // The captcha is checked after the password, so a wrong password is reported first.
    if (edtCaptcha->text() != pCaptcha)
        return Failed(SheetTexts::CaptchaWrong);
    accept();
}

namespace Durvan
{
void setPasswordDialogAnswerer(PasswordDialogAnswerer answerer)
{
    // Replaces the answerer for every later dialog; an empty function restores modal exec.
    Answerer() = std::move(answerer);
}

bool ShowPasswordDialog(TfrmPassMode mode, QString &password, QString &recovery, const QString &oldPassword,
                        const std::function<bool(const QString &)> &check)
{
    // The dialog has no parent widget.
    TfrmPassword dialog(mode, oldPassword, recovery, check);
    int result = QDialog::Rejected;
    if (Answerer())
    {
        // The answerer drives the dialog itself, for example by filling fields and calling
        // Confirm; the result is whatever it leaves.
        Answerer()(dialog);
        result = dialog.result();
    }
    else
        result = dialog.exec();
    // Password and recovery are copied out even when the dialog is rejected, so callers must check
    // the return value.
    password = dialog.Password();
    recovery = dialog.Recovery();
    return result == QDialog::Accepted;
}
} // namespace Durvan
