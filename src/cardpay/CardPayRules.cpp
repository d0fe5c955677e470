/*
 * Pure rules behind the card-pay button: naming and planning the device menu, turning the shown
 * total into a rial amount, telling whether a payment is running, and checking typed ports and
 * reader addresses. No function keeps state, so they may be called in any order.
 */
#include "cardpay/CardPayRules.h"

#include <cmath>

#include <QHostAddress>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "cardpay/CardPayTexts.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::CardPay
{
namespace
{
const QString MENU_ITEM_PREFIX = u"mnu_pcpos_"_s;
constexpr qint64 SMALLEST_AMOUNT = 100;
// Far above any invoice, and far below where a double stops holding whole numbers exactly.
constexpr long double LARGEST_AMOUNT = 1e15L;
constexpr int LARGEST_PORT = 65535;
} // namespace

QString menuItemName(const QString &key)
{
    return MENU_ITEM_PREFIX + key;
}

QString keyFromMenuItemName(const QString &name)
{
    // Only a leading prefix is stripped: "mnu_pcpos_irankish" gives "irankish", while "irankish"
    // or "x_mnu_pcpos_a" come back as given.
    return name.startsWith(MENU_ITEM_PREFIX) ? name.mid(MENU_ITEM_PREFIX.size()) : name;
}

CardPayMenuPlan planCardPayMenu(const QList<TQVPCPosTerminalsItem> &terminals, const QString &savedKey)
{
    CardPayMenuPlan plan;
    const QLocale locale;
    const QString saved = locale.toLower(savedKey);
    for (const TQVPCPosTerminalsItem &terminal : terminals)
    {
        // Only the first terminal whose key matches counts, and Selected takes the number of
        // entries added so far, which is that terminal's index; for keys a, B, c and saved key "b"
        // the plan selects 1.
        if (!plan.Matched && locale.toLower(terminal.Key) == saved)
        {
            plan.Matched = true;
            plan.Selected = static_cast<int>(plan.Entries.size());
        }
        plan.Entries.append({menuItemName(terminal.Key), terminal.Name, terminal.Key});
    }
    // With no terminals, Selected stays -1 and Matched stays false.
    if (!plan.Matched && !plan.Entries.isEmpty())
        plan.Selected = 0;
    return plan;
}

QString deviceTitle(const QString &name, bool directConnection)
{
    return directConnection ? name + u' ' + CardPayTexts::DirectConnection() : name;
}

Durvan::Result<qint64> payAmountFromTotal(const QString &totalText, bool convertToRial)
{
    const long double total = StrToFloatLoose(totalText, 0);
    // A non-finite total, or one of 1e15 or more, becomes 0 and so falls below the smallest
    // amount; otherwise 12345.5 rounds to 12346, which becomes 123460 rial in toman.
    long double amount = std::isfinite(total) && std::fabs(total) < LARGEST_AMOUNT ? RoundHalfAwayFromZero(total) : 0;
    if (convertToRial)
        amount *= 10;
    // The range is checked after the tenfold step, so 9.4 toman rounds to 9, becomes 90 and is
    // refused, and every negative total fails here.
    if (amount < SMALLEST_AMOUNT || amount >= LARGEST_AMOUNT)
        return Durvan::makeError(1, CardPayTexts::AmountInvalid());
    return static_cast<qint64>(amount);
}

bool isPaymentRunning(TQVPCPOSStatus status)
{
    return status == TQVPCPOSStatus::pcpConnecting || status == TQVPCPOSStatus::pcpConnected
           || status == TQVPCPOSStatus::pcpPaying;
}

std::optional<int> parsePort(const QString &text)
{
    const QString digits = text.trimmed();
    // The length check runs before toInt sees the text; "0080" passes as 80, while "+80", "0" and
    // "65536" are refused.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    for (const QChar c : digits)
    {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int port = digits.toInt();
    return isValidPort(port) ? std::optional<int>(port) : std::nullopt;
}

bool isValidPort(int port)
{
    return port >= 1 && port <= LARGEST_PORT;
}

std::optional<QString> readerAddress(const QString &typed)
{
    const QString host = typed.trimmed();
    static const QRegularExpression dotted(u"^[0-9.]+$"_s);
    if (dotted.match(host).hasMatch())
    {
        const QStringList parts = host.split(u'.');
        // Text made only of digits, such as "1234", has one part and is refused here instead of
        // being tried as a host name.
        if (parts.size() != 4)
            return std::nullopt;
        QStringList numbers;
        for (const QString &part : parts)
        {
            bool ok = false;
            const int number = part.toInt(&ok, 10);
            if (!ok || part.size() > 3 || number > 255)
                return std::nullopt;
            numbers.append(QString::number(number));
        }
        return numbers.join(u'.');
    }
    // Another spelling of an IPv4 address ("0x7f.1") is no address a reader shows.
    if (QHostAddress parsed; parsed.setAddress(host))
        return parsed.protocol() == QAbstractSocket::IPv6Protocol ? std::optional<QString>(host) : std::nullopt;
    static const QRegularExpression name(
        u"^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"_s);
    // Each label has 1 to 63 letters, digits or hyphens and neither starts nor ends with a hyphen,
    // and the whole name has at most 253 characters.
    if (host.size() <= 253 && name.match(host).hasMatch())
        return host;
    return std::nullopt;
}

QString compactAddress(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text)
    {
        if (!c.isSpace())
            compact += c;
    }
    return compact;
}
} // namespace Durvan::CardPay
