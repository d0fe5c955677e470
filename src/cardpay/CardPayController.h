#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "cardpay/QVPCPOS.h"

class CardPayDeviceSettings;
class ICardPayEngine;
class IShellPrompts;
struct TPaymentInfo;

// The invoice as a card payment meets it: the total as the window shows it, its number, and the
// place a payment is recorded.
class ICardPayInvoice
{
public:
    virtual ~ICardPayInvoice() = default;
    // What is typed into the cell still in edit goes into the invoice, recalculated: the total
    // charged is the one the window shows.
    virtual void TakePendingEdit() = 0;
    virtual QString TotalText() const = 0;
    virtual QString Number() const = 0;
    // Records the payment, marks the document changed and recalculates, so the payment's
    // sentence shows in place of the total in words.
    virtual void RecordPayment(const TPaymentInfo &payment) = 0;
};

// The sheet's own card-pay settings: the device chosen and whether totals are in toman.
class ICardPaySheetSettings
{
public:
    virtual ~ICardPaySheetSettings() = default;
    virtual QString CurrentDevice() const = 0;
    virtual void SetCurrentDevice(const QString &key) = 0;
    virtual bool ConvertToRial() const = 0;
    // Keeps the sheet's settings file up to date. A device the user chose that the file could not
    // keep is told to the user; one the program chose on its own (a sheet loaded) is only logged.
    virtual void SaveSheetSettings(bool chosenByUser) = 0;
};

// The card-pay button with its device menu and the panel that follows a payment.
class ICardPayView
{
public:
    virtual ~ICardPayView() = default;
    // Removes the device items; the separator hides and the settings button is disabled.
    virtual void ClearDeviceItems() = 0;
    // One radio item, inserted at the top of the menu; the separator shows and the settings
    // button is enabled.
    virtual void InsertDeviceItem(const QString &name, const QString &caption) = 0;
    virtual void CheckDeviceItem(const QString &name) = 0;
    virtual void SetCaption(const QString &caption) = 0;
    // 0 the plain card, 1 a payment made.
    virtual void SetImageIndex(int index) = 0;
    virtual void ShowProgress(const QString &text) = 0;
    virtual void HideProgress() = 0;
};

// The card payment of the main window: the device menu, the choice of a device, the charge of
// the invoice's total and what the engine answers. The window stays usable while the reader
// waits; the payment is written only into the invoice it was asked for.
class CardPayController final
{
public:
    using WebPageOpener = std::function<void(const QString &url)>;

    CardPayController(ICardPayEngine &engine, CardPayDeviceSettings &devices, ICardPayInvoice &invoice,
                      ICardPaySheetSettings &settings, ICardPayView &view, IShellPrompts &prompts,
                      WebPageOpener openWebPage);
    ~CardPayController();
    CardPayController(const CardPayController &) = delete;
    CardPayController &operator=(const CardPayController &) = delete;

    void ClearCardPayMenu();
    // Rebuilds the device items from the engine's terminals and selects the sheet's device, or
    // the first one, silently. Always true.
    bool BuildCardPayMenu();
    // Takes a terminal key or a menu item's name. Without silent, a device without settings asks
    // for them. A key no terminal has, or a settings file that cannot be read, selects the first
    // device instead. False when the first device had to stand in or nothing could be selected.
    bool CardPayDeviceSelect(const QString &key, bool silent);
    void CardPayOnMenuDeviceSelect(const QString &itemName);
    // The names of the device items, in the terminals' order.
    const QStringList &CardPayItems() const { return m_items; }

    // Charges the total (the button and F12).
    void btnCardPayClick();
    void btnCardPaySettingsClick();
    void RefreshDevices();
    void actCardPayAddDeviceExecute();
    // The progress panel's cancel.
    void CancelPayment();
    // The window shows another invoice (another sheet, a new or an opened document): a payment
    // still under way is no longer this invoice's.
    void InvoiceReplaced();

    void handleStatus(TQVPCPOSStatus status, const QString &message);
    void handleResponse(bool payed, const QString &message, const TQVPCPOSResponseData &data);

private:
    struct PendingPayment
    {
        qint64 amount = 0;
        QString invoiceNumber;
        bool invoiceReplaced = false;
    };

    bool selectDevice(const QString &key, bool silent);
    void showError(const QString &message);

    ICardPayEngine &m_engine;
    CardPayDeviceSettings &m_devices;
    ICardPayInvoice &m_invoice;
    ICardPaySheetSettings &m_settings;
    ICardPayView &m_view;
    IShellPrompts &m_prompts;
    WebPageOpener m_openWebPage;
    QStringList m_items;
    std::optional<PendingPayment> m_pending;
};
