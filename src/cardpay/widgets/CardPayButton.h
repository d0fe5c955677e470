#pragma once

#include <QFrame>

#include "cardpay/CardPayController.h"
#include "foundation/SettingSwitch.h"
#include "foundation/widgets/QVUI.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class TQVColorButton;

// The card-pay button below the grid: the split button with the device menu, the device
// settings button, and the small panel that shows a payment under way with its cancel button.
// It only shows and forwards; the controller decides.
class CardPayButton final : public QFrame, public ICardPayView, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardPayButton)

public:
    // convertToRial is the window's switch, offered in the menu as well; toRial the setting it
    // shows, which the menu's entry shows too.
    CardPayButton(QAction *convertToRial, SettingSwitch toRial, QWidget *parent = nullptr);

    TQVColorButton *payButton() const { return btnCardPay; }
    TQVColorButton *settingsButton() const { return btnCardPaySettings; }
    QMenu *menu() const { return pmCardPay; }
    QWidget *progressPanel() const { return pnlCardPayProgress; }
    QLabel *progressText() const { return lblCardPayStatus; }
    TQVColorButton *cancelButton() const { return btnCardPayCancel; }
    // The device items, top first.
    QList<QAction *> deviceItems() const;
    // Opens the menu below the button, its right edge at the button's right.
    void PopupMenu();

    void ClearDeviceItems() override;
    void InsertDeviceItem(const QString &name, const QString &caption) override;
    void CheckDeviceItem(const QString &name) override;
    void SetCaption(const QString &caption) override;
    void SetImageIndex(int index) override;
    void ShowProgress(const QString &text) override;
    void HideProgress() override;
    bool ApplyTheme(TQVTheme theme) override;

signals:
    void payClicked();
    void settingsClicked();
    void deviceChosen(const QString &itemName);
    void refreshClicked();
    void helpClicked();
    void cancelClicked();

private:
    TQVColorButton *btnCardPay = nullptr;
    TQVColorButton *btnCardPaySettings = nullptr;
    QMenu *pmCardPay = nullptr;
    QAction *mnuCardPayLine = nullptr;
    QActionGroup *m_devices = nullptr;
    QFrame *pnlCardPayProgress = nullptr;
    QLabel *lblCardPayStatus = nullptr;
    TQVColorButton *btnCardPayCancel = nullptr;
};
