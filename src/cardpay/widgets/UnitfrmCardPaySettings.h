#pragma once

#include <functional>

#include "cardpay/CardPayDevices.h"
#include "foundation/widgets/QVDForm.h"

class QLabel;
class QLineEdit;
class TQVColorButton;
class TQVHelpButton;

// The settings of one card reader: its address and port. Only the network is used, so the
// connection-type choice and the serial-port list are not offered.
class TfrmCardPaySettings final : public TQVDForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmCardPaySettings)

public:
    explicit TfrmCardPaySettings(QWidget *parent = nullptr);

    void setDeviceName(const QString &name);
    void setPort(int port);
    void setIP(const QString &ip);
    // The port typed, when it is one a reader can listen on.
    std::optional<int> Port() const;
    // The address typed, with every blank removed.
    QString GetIP() const;

    // OK closes the dialog only over a usable port; otherwise the user is told and it stays.
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblName = nullptr;
    QLabel *lblIP = nullptr;
    QLineEdit *edtIP = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *edtPort = nullptr;
    QLabel *lbl1 = nullptr;
    TQVHelpButton *btnHelp = nullptr;
    TQVColorButton *btnOK = nullptr;
    TQVColorButton *btnCancel = nullptr;
};

// The device dialog and its notice as the program shows them: the dialog modally, the notice in
// the program's own message box.
class CardPayDeviceDialog final : public ICardPayDeviceDialog
{
public:
    explicit CardPayDeviceDialog(QWidget *parent = nullptr);

    bool Execute(const QString &title, TQVPOSData &data) override;
    void ShowMessage(const QString &text, const QString &caption) override;

private:
    QWidget *m_parent;
};

namespace Durvan
{
// In place of the modal loop: tests fill the built dialog and press its OK or Cancel.
using CardPaySettingsAnswerer = std::function<void(TfrmCardPaySettings &dialog)>;
void setCardPaySettingsAnswerer(CardPaySettingsAnswerer answerer);
} // namespace Durvan
