/*
 * Builds the main window's card payment. It puts the card-pay button at the end of the editing
 * page, makes the device settings over a dialog, and makes the controller that the pay actions and
 * the button's signals all call. It also serves the controller as its sheet settings: it keeps the
 * chosen device in the main settings and saves the sheet's settings file. SheetLoaded must be
 * called after each sheet load, so the controller lets go of the old invoice and rebuilds the
 * device menu.
 */
#include "shell/cardpay/widgets/MainWindowCardPay.h"

#include <QBoxLayout>
#include <QStackedWidget>
#include <QUrl>

#include "cardpay/ICardPayEngine.h"
#include "cardpay/InvoiceCardPay.h"
#include "cardpay/widgets/CardPayButton.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVColorButton.h"
#include "sheet/Invoice.h"
#include "shell/ISettingsFiles.h"
#include "shell/MainSettings.h"
#include "shell/SettingsWrites.h"
#include "shell/SheetSwitches.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

MainWindowCardPay::MainWindowCardPay(IMainWindow &window, QWidget &page, Invoice &invoice,
                                     const MainWindowActions &actions, MainSettings &settings,
                                     const SheetSwitches &switches, ISettingsFiles &files,
                                     std::unique_ptr<ICardPayEngine> engine, IShellPrompts &prompts,
                                     std::function<void(const QString &)> openWebPage)
    : QObject(&window.widget()), m_window(window), m_settings(settings), m_switches(switches), m_files(files),
      m_prompts(prompts), m_engine(std::move(engine)), m_invoice(std::make_unique<InvoiceCardPay>(invoice)),
      m_dialog(&window.widget())
{
    setObjectName(u"MainWindowCardPay"_s);
    // The button's switch is bound to the sheet's CardPayConverToRial setting together with its
    // change signal.
    m_button =
        new CardPayButton(actions.actCardPayConverToRial, SettingSwitch(switches, &SheetSwitches::CardPayConverToRial,
                                                                        &SheetSwitches::cardPayConverToRialChanged));
    // Only a box layout takes the button; under any other layout it is made but not placed.
    if (auto *layout = qobject_cast<QBoxLayout *>(page.layout()))
        layout->addWidget(m_button);

    // The device settings take the engine, the dialog and the program's settings folder.
    m_devices = std::make_unique<CardPayDeviceSettings>(*m_engine, m_dialog, Durvan::GetSettingsFolder());
    // The add-device page is a help page of the maker's: without a browser the user is told so, with
    // its address, as the other help entries do.
    if (!openWebPage)
        openWebPage = [](const QString &url) { Durvan::ShowWebPage(QUrl(url), Durvan::HelpNotOpenedMessage); };
    // The controller is made last: it takes the engine, devices, invoice and button by reference,
    // and this object serves as its sheet settings.
    m_controller = std::make_unique<CardPayController>(*m_engine, *m_devices, *m_invoice, *this, *m_button, prompts,
                                                       std::move(openWebPage));

    CardPayController &pay = *m_controller;
    QAction *doPay = actions.actCardPayDoPay;
    connect(doPay, &QAction::triggered, this, [&pay] { pay.btnCardPayClick(); });
    // The button may charge exactly when the action may.
    auto followAction = [this, doPay] { m_button->payButton()->setEnabled(doPay->isEnabled()); };
    connect(doPay, &QAction::changed, m_button, followAction);
    // Run once now, so the button starts in step with the action before any change arrives.
    followAction();
    connect(actions.actCardPayAddDevice, &QAction::triggered, this, [&pay] { pay.actCardPayAddDeviceExecute(); });
    connect(m_button, &CardPayButton::payClicked, this, [&pay] { pay.btnCardPayClick(); });
    connect(m_button, &CardPayButton::settingsClicked, this, [&pay] { pay.btnCardPaySettingsClick(); });
    connect(m_button, &CardPayButton::deviceChosen, this,
            [&pay](const QString &name) { pay.CardPayOnMenuDeviceSelect(name); });
    connect(m_button, &CardPayButton::refreshClicked, this, [&pay] { pay.RefreshDevices(); });
    connect(m_button, &CardPayButton::cancelClicked, this, [&pay] { pay.CancelPayment(); });
    // A payment under way belongs to the invoice it was asked for, not to the one shown next.
    connect(&invoice, &Invoice::sheetAboutToClear, this, [&pay] { pay.InvoiceReplaced(); });
    connect(m_button, &CardPayButton::helpClicked, this, [this] { Durvan::ShowContextHelp(m_button->payButton()); });
    m_button->ApplyTheme(Durvan::CurrentTheme());
}

MainWindowCardPay::~MainWindowCardPay() = default;

void MainWindowCardPay::SheetLoaded()
{
    // Any payment under way is let go before the device menu is built again for the new sheet.
    m_controller->InvoiceReplaced();
    m_controller->BuildCardPayMenu();
}

QString MainWindowCardPay::CurrentDevice() const
{
    return m_settings.CardPayCurDevice;
}

void MainWindowCardPay::SetCurrentDevice(const QString &key)
{
    m_settings.CardPayCurDevice = key;
}

bool MainWindowCardPay::ConvertToRial() const
{
    return m_switches.CardPayConverToRial;
}

void MainWindowCardPay::SaveSheetSettings(bool chosenByUser)
{
    // Nothing is written without a loaded sheet or a settings path. A failed write reaches the
    // prompts only when the user chose the device; otherwise it is only noted.
    if (!m_window.IsSheetLoaded() || m_files.SheetSettingsPath().isEmpty())
        return;
    Durvan::SettingsWrites writes;
    writes.note("saving the card reader chosen in the sheet's settings failed:", m_files.SaveSheetSettings());
    if (chosenByUser)
        writes.tell(m_prompts);
}
