/*
 * Runs the main window's card payment. It builds the device menu from the engine's terminals,
 * selects a device by loading its settings file and giving the engine its host and port, starts a
 * charge for the invoice total, and books what the engine answers. The constructor connects the
 * engine's status, response and log callbacks to this object, and the destructor disconnects them.
 * m_items holds the menu item names in the plan's order. m_pending holds the amount and invoice
 * number of the charge under way; btnCardPayClick sets it, and a Ready or Error status or an
 * answer clears it. An answer is booked only when a charge is pending, the amounts match and the
 * invoice was not replaced meanwhile.
 */
#include "cardpay/CardPayController.h"

#include <QUrl>

#include "cardpay/CardPayDevices.h"
#include "cardpay/CardPayRules.h"
#include "cardpay/CardPayTexts.h"
#include "cardpay/ICardPayEngine.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "sheet/QVDurvan.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

namespace Texts = Durvan::CardPayTexts;

namespace
{
// The page is kept with the program's other help pages.
const QString ADD_DEVICE_PAGE = u"/docs/durvan/pcpos.html"_s;
// The payment record keeps this much of the reader's time and reference.
constexpr qsizetype PAYMENT_TEXT_LENGTH = 24;

// May return null; every caller checks it before asking for DefPort or IsDirectConnection.
const IQVPCPOSTerminal *driverOf(const TQVPCPosTerminalsItem &terminal)
{
    return terminal.Terminal.get();
}
} // namespace

CardPayController::CardPayController(ICardPayEngine &engine, CardPayDeviceSettings &devices, ICardPayInvoice &invoice,
                                     ICardPaySheetSettings &settings, ICardPayView &view, IShellPrompts &prompts,
                                     WebPageOpener openWebPage)
    : m_engine(engine), m_devices(devices), m_invoice(invoice), m_settings(settings), m_view(view), m_prompts(prompts),
      m_openWebPage(std::move(openWebPage))
{
    // These lambdas capture this, which is why the destructor clears all three.
    m_engine.setOnChangeStatus([this](TQVPCPOSStatus status, const QString &message) {
        handleStatus(status, message);
    });
    m_engine.setOnResponse([this](bool payed, const QString &message, const TQVPCPOSResponseData &data) {
        handleResponse(payed, message, data);
    });
    m_engine.setOnLog([](const QString &line) { qCDebug(lcCardPay).noquote() << line; });
}

CardPayController::~CardPayController()
{
    // The engine may outlive this controller by a moment while the window goes.
    m_engine.setOnChangeStatus({});
    m_engine.setOnResponse({});
    m_engine.setOnLog({});
}

void CardPayController::ClearCardPayMenu()
{
    // Clears the names and the view's items together, so the two lists stay in step.
    m_items.clear();
    m_view.ClearDeviceItems();
}

bool CardPayController::BuildCardPayMenu()
{
    ClearCardPayMenu();
    // planCardPayMenu picks both the entries and the index to select from the terminals and the
    // sheet's saved device; a negative Selected means none is selected.
    const Durvan::CardPay::CardPayMenuPlan plan =
        Durvan::CardPay::planCardPayMenu(m_engine.Terminals(), m_settings.CurrentDevice());
    for (const Durvan::CardPay::CardPayMenuEntry &entry : plan.Entries)
    {
        m_items.append(entry.Name);
        m_view.InsertDeviceItem(entry.Name, entry.Caption);
    }
    // Selected silently, so a missing settings file opens no dialog and save errors are only
    // logged. The result is ignored, and the method returns true either way.
    if (plan.Selected >= 0)
        CardPayDeviceSelect(plan.Entries.at(plan.Selected).Name, true);
    return true;
}

bool CardPayController::CardPayDeviceSelect(const QString &key, bool silent)
{
    if (selectDevice(key, silent))
        return true;
    if (m_items.isEmpty())
        return false;
    // Once only: when the first device itself cannot be selected there is nothing to fall back on.
    const QString first = m_items.first();
    // Falls back to the first item only when the failed key is not already the first one. Keys are
    // compared after keyFromMenuItemName, so a raw key and the menu name of the same device count
    // as equal. The fallback's result is ignored and false is returned.
    if (Durvan::CardPay::keyFromMenuItemName(key) != Durvan::CardPay::keyFromMenuItemName(first))
        selectDevice(first, true);
    return false;
}

bool CardPayController::selectDevice(const QString &key, bool silent)
{
    // Both keys and menu item names are reduced to the terminal key before the lookup. An unknown
    // key is only logged, and nothing is changed.
    const Durvan::Result<TQVPCPosTerminalsItem> found = m_engine.GetTerminal(Durvan::CardPay::keyFromMenuItemName(key));
    if (!found.ok())
    {
        qCWarning(lcCardPay).noquote() << found.error().message;
        return false;
    }
    const TQVPCPosTerminalsItem &terminal = found.value();
    // The engine, the sheet settings, the caption and the menu check all change before the file is
    // read. A device whose file fails to load therefore stays selected in all of them.
    m_engine.setSelectedTerminal(terminal);
    // The terminal's own key: the settings button and the device's file use it as it is.
    m_settings.SetCurrentDevice(terminal.Key);
    m_view.SetCaption(terminal.Name);
    m_view.CheckDeviceItem(Durvan::CardPay::menuItemName(terminal.Key));

    TQVPOSData data;
    data.Name = terminal.Name;
    data.Key = terminal.Key;
    // The port starts at the driver's default and IP starts empty; the load replaces both when a
    // file exists.
    data.Port = driverOf(terminal) ? driverOf(terminal)->DefPort() : 0;
    // showIfMissing is !silent, so a device the user picks without a file opens the settings
    // dialog.
    const Durvan::Result<bool> loaded = m_devices.LoadSaveCardPayDevice(data, true, !silent);
    if (!loaded.ok())
    {
        qCWarning(lcCardPay).noquote() << loaded.error().message;
        if (!silent)
            m_prompts.ShowMessage(Texts::SettingsNotSaved(loaded.error().message), Texts::SettingsCaption());
        return false;
    }
    // This is also reached when there is no file and no dialog was shown (a false result). The
    // engine then gets an empty host and the default port.
    m_engine.setHost(data.IP);
    m_engine.setPort(data.Port);
    m_settings.SaveSheetSettings(!silent);
    return true;
}

void CardPayController::CardPayOnMenuDeviceSelect(const QString &itemName)
{
    // A choice from the menu is never silent.
    CardPayDeviceSelect(itemName, false);
}

void CardPayController::btnCardPayClick()
{
    // The cell still being edited is taken in first, so the total read below includes it.
    m_invoice.TakePendingEdit();
    if (m_items.isEmpty())
    {
        m_prompts.ShowMessage(Texts::NoDevices());
        return;
    }
    if (Durvan::CardPay::isPaymentRunning(m_engine.Status()))
    {
        // Never a second charge while the reader may still take the first.
        if (m_prompts.AskYesNo(Texts::PreviousPayRunning(), Texts::PreviousPayCaption()))
            m_engine.Disconnect();
        return;
    }
    const Durvan::Result<qint64> amount =
        Durvan::CardPay::payAmountFromTotal(m_invoice.TotalText(), m_settings.ConvertToRial());
    if (!amount.ok())
    {
        m_prompts.ShowMessage(amount.error().message);
        return;
    }
    TQVPCPOSPayData pay;
    pay.Amount = amount.value();
    pay.InvoiceNo = m_invoice.Number();
    // Recorded before Pay, so any answer that arrives afterwards finds the amount and invoice
    // number to check against.
    m_pending = PendingPayment{pay.Amount, pay.InvoiceNo, false};
    m_engine.Pay(pay);
}

void CardPayController::btnCardPaySettingsClick()
{
    if (m_items.isEmpty())
        return;
    const TQVPCPosTerminalsItem terminal = m_engine.SelectedTerminal();
    const IQVPCPOSTerminal *driver = driverOf(terminal);
    // A selected terminal without a driver opens no dialog.
    if (!driver)
        return;
    TQVPOSData data;
    // EditCardPayDeviceSettings uses data.Name as the dialog title, so the title carries the
    // connection kind from deviceTitle.
    data.Name = Durvan::CardPay::deviceTitle(terminal.Name, driver->IsDirectConnection());
    data.Key = terminal.Key;
    data.Port = driver->DefPort();
    const Durvan::Result<bool> edited = m_devices.EditCardPayDeviceSettings(data);
    if (!edited.ok())
        m_prompts.ShowMessage(Texts::SettingsNotSaved(edited.error().message), Texts::SettingsCaption());
}

void CardPayController::RefreshDevices()
{
    const qsizetype before = m_items.size();
    BuildCardPayMenu();
    // Only the count is compared. If one device is added and another removed, the sizes match and
    // the message is still shown.
    if (m_items.size() == before)
        m_prompts.ShowMessage(Texts::NoNewDevice());
}

void CardPayController::actCardPayAddDeviceExecute()
{
    QUrl page(Durvan::OnlineHelpBaseUrl());
    page.setPath(ADD_DEVICE_PAGE);
    // Only the path of the help base URL is replaced, and any query or fragment the base carries
    // is dropped.
    page.setQuery(QString());
    page.setFragment(QString());
    // The opener passed to the constructor wins; Durvan::openUrl is used only when none was given.
    if (m_openWebPage)
        m_openWebPage(page.toString());
    else
        Durvan::openUrl(page);
}

void CardPayController::CancelPayment()
{
    // m_pending is not cleared here; it goes when the engine reports Ready or Error, or when it
    // answers.
    m_engine.Disconnect();
}

void CardPayController::InvoiceReplaced()
{
    // Only marks the charge. The charge goes on, and handleResponse then reports it instead of
    // recording it.
    if (m_pending)
        m_pending->invoiceReplaced = true;
}

void CardPayController::handleStatus(TQVPCPOSStatus status, const QString &message)
{
    switch (status)
    {
    // The three in-progress states share the progress panel and show the engine's message.
    case TQVPCPOSStatus::pcpConnecting:
    case TQVPCPOSStatus::pcpConnected:
    case TQVPCPOSStatus::pcpPaying:
        m_view.ShowProgress(message);
        return;
    case TQVPCPOSStatus::pcpReady:
        m_view.HideProgress();
        // The attempt ends here, so an answer arriving after Ready or Error finds no pending
        // charge and is only logged.
        m_pending.reset();
        return;
    case TQVPCPOSStatus::pcpError:
        m_view.HideProgress();
        m_pending.reset();
        showError(message);
        return;
    }
}

void CardPayController::showError(const QString &message)
{
    m_prompts.ShowMessage(Texts::PayErrorPrefix() + u'\n' + message, Texts::PayCaption());
}

void CardPayController::handleResponse(bool payed, const QString &message, const TQVPCPOSResponseData &data)
{
    // The reader has answered: the attempt is over, whatever the answer, and the panel no
    // longer tells of a connection while its outcome is shown.
    m_view.HideProgress();
    if (!m_pending)
    {
        qCWarning(lcCardPay) << "an answer came for no payment of this window; it is not booked";
        return;
    }
    // Copied and then reset, so the attempt is already closed before any prompt is shown.
    const PendingPayment pending = *m_pending;
    m_pending.reset();
    QString why = message;
    // The drivers check this too; money charged for another amount is never this invoice's payment.
    if (payed && data.Amount != pending.amount)
    {
        payed = false;
        why = Durvan::CardPay::textAmountMismatch(data.Amount, pending.amount);
    }
    if (!payed)
    {
        m_view.SetImageIndex(0);
        m_prompts.ShowMessage(Texts::NotPaid() + u'\n' + why, Texts::NotPaidCaption());
        return;
    }
    if (pending.invoiceReplaced)
    {
        // The invoice was replaced during the charge. The user is told the amount, the first
        // invoice's number and the reference; nothing is recorded and the image stays as it was.
        m_prompts.ShowMessage(Texts::PaidForClosedInvoice(data.Amount, pending.invoiceNumber, data.RefNum),
                              Texts::PayCaption());
        return;
    }
    m_view.SetImageIndex(1);
    TPaymentInfo payment;
    payment.Amount = static_cast<long double>(data.Amount);
    // Time and reference are cut to 24 characters, so a 30-character reference keeps its first 24.
    // The amount is widened to long double.
    payment.PayTime = data.DateTime.left(PAYMENT_TEXT_LENGTH);
    payment.RefrenceCode = data.RefNum.left(PAYMENT_TEXT_LENGTH);
    m_invoice.RecordPayment(payment);
}
