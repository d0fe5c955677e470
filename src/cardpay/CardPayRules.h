#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "cardpay/QVPCPOS.h"
#include "foundation/Result.h"

// The rules of the card-pay button and its device menu, apart from any window.
namespace Durvan::CardPay
{
// Device menu items are named by this prefix and the terminal's key.
QString menuItemName(const QString &key);
// The terminal key of a menu item's name; any other text comes back unchanged.
QString keyFromMenuItemName(const QString &name);

struct CardPayMenuEntry
{
    QString Name;
    QString Caption;
    QString Key;

    bool operator==(const CardPayMenuEntry &) const = default;
};

// The device menu for the engine's terminals: Entries in the terminals' order (the menu shows
// them the other way round, each inserted at its top) and the entry to select. The saved key
// picks its terminal in any letter case; without a match the first terminal is selected.
struct CardPayMenuPlan
{
    QList<CardPayMenuEntry> Entries;
    int Selected = -1;
    bool Matched = false;
};
CardPayMenuPlan planCardPayMenu(const QList<TQVPCPosTerminalsItem> &terminals, const QString &savedKey);

// The name shown for a device: its name, followed for a direct terminal by the note that the
// program talks to the reader itself.
QString deviceTitle(const QString &name, bool directConnection);

// The amount to charge, in rial, read from the total's text as the window shows it (separators
// and other characters dropped, halves rounded away from zero), ten times that when the total is
// in toman. An amount below 100, or one no reader could carry, is refused.
Durvan::Result<qint64> payAmountFromTotal(const QString &totalText, bool convertToRial);

// Whether a payment is under way: the engine connects and waits asynchronously, so connecting,
// connected and paying all count.
bool isPaymentRunning(TQVPCPOSStatus status);

// A TCP port typed by the user: 1 to 65535, digits only (blanks around are allowed).
std::optional<int> parsePort(const QString &text);
bool isValidPort(int port);

// An address with every blank removed, as it is stored.
QString compactAddress(const QString &text);

// The address a reader is reached at, from the one typed: an IPv4 address of four numbers, read
// as decimal ("192.168.1.010" is .10, not the .8 the system's reading of a leading zero gives),
// an IPv6 address or a host name. Nothing for any other text: "1.2.3" (which the system would
// take for 1.2.0.3), "192.168.1.300", an address with its port.
std::optional<QString> readerAddress(const QString &typed);
} // namespace Durvan::CardPay
