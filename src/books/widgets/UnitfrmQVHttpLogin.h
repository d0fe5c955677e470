#pragma once

#include <memory>

#include <QString>

#include "foundation/QVHttpClient.h"
#include "foundation/widgets/QVDForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class TApiRequestAsync;
class TQVApiSession;
class TQVColorButton;

// Signs the user in to the maker's web account with a mobile number and a password. Accepted,
// it holds the account's token and display name for the panel to keep.
class TfrmQVHttpLogin final : public TQVDForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmQVHttpLogin)

public:
    // How long the success message stays before the dialog closes.
    static constexpr int SuccessPauseMs = 900;

    explicit TfrmQVHttpLogin(TQVApiSession &session, QWidget *parent = nullptr);
    ~TfrmQVHttpLogin() override;

    QString Token() const { return FToken; }
    QString DisplayName() const { return FDisplayName; }

    void btnLoginClick();

protected:
    void done(int result) override;

private:
    void LoginResult(const TQVHttpResultDto &result);
    void LoginNotResult(const TQVHttpResponse &response);
    void restoreButton();
    void showMessage(const QString &text, const QColor &color);

    TQVApiSession &m_session;
    QString FToken;
    QString FDisplayName;
    std::unique_ptr<TApiRequestAsync> FLoginRequest;
    QLabel *lbl5 = nullptr;
    QLabel *lblMessage = nullptr;
    QLabel *lbl1 = nullptr;
    QLineEdit *edtPhone = nullptr;
    QComboBox *cmbCountryCode = nullptr;
    QLabel *lbl2 = nullptr;
    QLineEdit *edtPassword = nullptr;
    TQVColorButton *btnLogin = nullptr;
    QLabel *lblGoResetPassword = nullptr;
    QLabel *lblGoRegister = nullptr;
    QTimer *tmrClose = nullptr;
};
