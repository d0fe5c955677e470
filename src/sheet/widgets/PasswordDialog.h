#pragma once

#include <functional>

#include <QDialog>
#include <QString>

#include "sheet/PasswordRules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a document's password, or sets, changes or removes it. Every confirmation also needs
// the answer to a small arithmetic picture; five failures close the dialog.
class TfrmPassword final : public QDialog
{
    Q_OBJECT

public:
    // pmLogin: `check` decides whether the typed password opens the document (the file keeps no
    // password to compare with).
    TfrmPassword(Durvan::TfrmPassMode mode, const QString &oldPassword, const QString &recovery,
                 std::function<bool(const QString &)> check, QWidget *parent = nullptr);

    QString Password() const;
    QString Recovery() const;
    QString CaptchaAnswer() const { return pCaptcha; }
    int Fails() const { return FPassFails; }
    void NewCaptcha();
    // The confirmation button's work, also reachable from tests.
    void Confirm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Validate();
    void ShowPassChanged();
    void Failed(const QString &message);

    Durvan::TfrmPassMode FMode;
    QString FOldPass;
    std::function<bool(const QString &)> FCheck;
    QString pCaptcha;
    int FPassFails = 0;
    QLineEdit *edtOldPass = nullptr;
    QLineEdit *edtPass1 = nullptr;
    QLineEdit *edtPass2 = nullptr;
    QLineEdit *edtRecovery = nullptr;
    QLineEdit *edtCaptcha = nullptr;
    QCheckBox *chkShowPass = nullptr;
    QLabel *imgCaptcha = nullptr;
    QLabel *lblErrors = nullptr;
    QPushButton *btnOK = nullptr;
};

namespace Durvan
{
// Shows the dialog modally; password and recovery receive the typed texts whatever the outcome.
bool ShowPasswordDialog(TfrmPassMode mode, QString &password, QString &recovery, const QString &oldPassword,
                        const std::function<bool(const QString &)> &check = {});

// In place of the modal loop: tests fill the built dialog and confirm or cancel it.
using PasswordDialogAnswerer = std::function<void(TfrmPassword &dialog)>;
void setPasswordDialogAnswerer(PasswordDialogAnswerer answerer);
} // namespace Durvan
