#pragma once

#include <memory>

#include <QWidget>

#include "books/RemoteSmsGateway.h"

class IShellPrompts;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TRemoteSmsTestSend;

// The SMS page: the maker's service or the user's own gateway, how the gateway is spoken to,
// how its answer is judged, and a test send. The stored options' keys name its controls; the
// password box is never bound to a settings key: it shows the example only as a placeholder and
// what is typed goes to the secret store.
class OptionsSmsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsSmsPage)

public:
    OptionsSmsPage(IShellPrompts &prompts, QWidget *parent = nullptr);
    ~OptionsSmsPage() override;

    // The gateway settings the controls show; the password is what the box holds (empty when
    // nothing new was typed).
    TRemoteSmsSettings shownSettings() const;
    // Shows whether a password is kept; the box itself starts empty.
    void setPasswordStored(bool stored);
    QString typedPassword() const;
    // Why the gateway address shown cannot be kept, empty when it can: checked when the own
    // gateway is chosen or an address was typed.
    QString gatewayAddressProblem() const;
    void clearTypedPassword();
    // The gateway's own controls are usable only while it is chosen.
    void setGatewayControlsEnabled(bool enabled);
    // Sends the test message; the password to use when none was typed comes from passwordFallback.
    void testSend(const QString &storedPassword);
    void setNetwork(QNetworkAccessManager *network) { m_network = network; }

    QRadioButton *rbSMSAPI = nullptr;
    QRadioButton *rbSMSRemote = nullptr;
    QLineEdit *edtSMSURL = nullptr;
    QLabel *lblSMSURLWarning = nullptr;
    QLineEdit *edtSMSParamUsernameKey = nullptr;
    QLineEdit *edtSMSParamUsername = nullptr;
    QLineEdit *edtSMSParamPassKey = nullptr;
    QLineEdit *edtSMSParamPass = nullptr;
    QLineEdit *edtSMSParamFromKey = nullptr;
    QLineEdit *edtSMSParamFrom = nullptr;
    QLineEdit *edtSMSParamFromAd = nullptr;
    QLineEdit *edtSMSParamToKey = nullptr;
    QLineEdit *edtSMSParamTextKey = nullptr;
    QCheckBox *chkSMSQuteTo = nullptr;
    QCheckBox *chkSMSQuteText = nullptr;
    QComboBox *rgSMSRemoteDataMode = nullptr;
    QComboBox *rgSMSCond = nullptr;
    QLineEdit *edtSMSCondText = nullptr;
    QSpinBox *seSMSCondNumber = nullptr;
    QLineEdit *edtSMSPanelURL = nullptr;
    QPushButton *btnSMSTest = nullptr;
    QPushButton *btnSMSExample = nullptr;

signals:
    // Either service was chosen: the main window re-applies its settings.
    void modeClicked();
    void exampleRequested();

private:
    void conditionChanged();
    void urlChanged();

    IShellPrompts &m_prompts;
    QNetworkAccessManager *m_network = nullptr;
    std::unique_ptr<TRemoteSmsTestSend> m_test;
    QString m_lastTestNumber;
};
