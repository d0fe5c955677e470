#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "cardpay/CardPayController.h"
#include "cardpay/CardPayDevices.h"
#include "cardpay/widgets/UnitfrmCardPaySettings.h"

class CardPayButton;
class ICardPayEngine;
class IShellPrompts;
class IMainWindow;
class ISettingsFiles;
class Invoice;
class MainSettings;
class SheetSwitches;
struct MainWindowActions;

// The main window's card payment: it puts the card-pay button below the grid and binds it, the
// F12 action, the toman switch, the add-device page and the sheet's chosen device to the
// controller, so the window itself only makes one of these and tells it when a sheet loads.
class MainWindowCardPay final : public QObject, public ICardPaySheetSettings
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowCardPay)

public:
    // It keeps the engine for the rest of the run; its button goes at the end of page, the
    // editing page. openWebPage may be empty: the page then opens as the help pages do, which
    // names a missing browser.
    MainWindowCardPay(IMainWindow &window, QWidget &page, Invoice &invoice, const MainWindowActions &actions,
                      MainSettings &settings, const SheetSwitches &switches, ISettingsFiles &files,
                      std::unique_ptr<ICardPayEngine> engine, IShellPrompts &prompts,
                      std::function<void(const QString &)> openWebPage);
    ~MainWindowCardPay() override;

    ICardPayEngine &engine() { return *m_engine; }
    CardPayController &controller() { return *m_controller; }
    CardPayButton *button() const { return m_button; }
    // A sheet came into the window: its invoice is another, and its device is chosen again.
    void SheetLoaded();

    QString CurrentDevice() const override;
    void SetCurrentDevice(const QString &key) override;
    bool ConvertToRial() const override;
    void SaveSheetSettings(bool chosenByUser) override;

private:
    IMainWindow &m_window;
    MainSettings &m_settings;
    const SheetSwitches &m_switches;
    ISettingsFiles &m_files;
    IShellPrompts &m_prompts;
    CardPayButton *m_button = nullptr;
    // First, so it goes last: the controller lets go of its events when it goes.
    std::unique_ptr<ICardPayEngine> m_engine;
    std::unique_ptr<ICardPayInvoice> m_invoice;
    CardPayDeviceDialog m_dialog;
    std::unique_ptr<CardPayDeviceSettings> m_devices;
    std::unique_ptr<CardPayController> m_controller;
};
