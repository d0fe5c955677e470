#pragma once

#include <QString>

// The texts the card-reader device settings, the card-pay button and its messages show.
namespace Durvan::CardPayTexts
{
// The device dialog.
QString SettingsCaption();
QString IpLabel();
QString PortLabel();
QString HelpHint();
QString OkCaption();
QString SettingsNote();
// Shown before the dialog opens for a device that has no settings file yet.
QString NoSettingsYet();
QString NoSettingsCaption();
// Follows the name of a reader the program talks to at its own address.
QString DirectConnection();
// A key that names no terminal, shown between double quotation marks.
QString NoSuchTerminal(const QString &key);

// The card-pay button, its menu and its messages.
QString NoDeviceChosen();
QString PayHint();
QString RefreshDevices();
QString HelpItem();
QString SettingsButtonHint();
QString NoNewDevice();
QString NoDevices();
QString PreviousPayRunning();
QString PreviousPayCaption();
QString AmountInvalid();
QString PayErrorPrefix();
QString PayCaption();
QString NotPaid();
QString NotPaidCaption();

// Our own: the readers' protocols carry ports 1 to 65535 only.
QString PortOutOfRange();
QString SettingsNotSaved(const QString &reason);
QString CancelPayment();
// A payment answered after its invoice left the window: it is not written into another one.
QString PaidForClosedInvoice(qint64 amount, const QString &invoiceNumber, const QString &reference);
} // namespace Durvan::CardPayTexts
