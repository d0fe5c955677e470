#include "cardpay/CardPayRules.h"

#include <cmath>

#include <QLocale>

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
    return name.startsWith(MENU_ITEM_PREFIX) ? name.mid(MENU_ITEM_PREFIX.size()) : name;
}

CardPayMenuPlan planCardPayMenu(const QList<TQVPCPosTerminalsItem> &terminals, const QString &savedKey)
{
    CardPayMenuPlan plan;
    const QLocale locale;
    const QString saved = locale.toLower(savedKey);
    for (const TQVPCPosTerminalsItem &terminal : terminals)
    {
        if (!plan.Matched && locale.toLower(terminal.Key) == saved)
        {
            plan.Matched = true;
            plan.Selected = static_cast<int>(plan.Entries.size());
        }
        plan.Entries.append({menuItemName(terminal.Key), terminal.Name, terminal.Key});
    }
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
    long double amount = std::isfinite(total) && std::fabs(total) < LARGEST_AMOUNT ? RoundHalfAwayFromZero(total) : 0;
    if (convertToRial)
        amount *= 10;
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
