/*
 * Supplies the driver interface's shared behaviour and builds list entries whose blank key or name
 * is taken from the driver.
 */
#include "cardpay/QVPCPOSTerminal.h"

using namespace Qt::Literals::StringLiterals;

QString IQVPCPOSTerminal::DefFullName() const
{
    return IsDirectConnection() ? DefName() + u" (ارتباط مستقیم)"_s : DefName();
}

QByteArray IQVPCPOSTerminal::MaskForLog(const QByteArray &AReceived) const
{
    return Durvan::CardPay::maskDigitRunsForLog(AReceived);
}

TQVPCPosTerminalsItem::TQVPCPosTerminalsItem(std::shared_ptr<IQVPCPOSTerminal> ATerminal, const QString &AKey,
                                             const QString &AName)
    : Terminal(std::move(ATerminal))
{
    // A non-blank key or name is stored as given, untrimmed.
    Key = AKey.trimmed().isEmpty() ? Terminal->DefKey() : AKey;
    Name = AName.trimmed().isEmpty() ? Terminal->DefName() : AName;
}
