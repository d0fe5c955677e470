/*
 * Supplies the tax API's base addresses as settings defaults and builds each packet's relative
 * address from the client type, the API version, a sync or async mode and the packet's name.
 * TLCNormalProperties keeps the client type and the version. Each address method passes its mode
 * and packet name to address(), which joins the parts with JoinUrlPart.
 */
#include "tax/LevycoreProperties.h"

using namespace Qt::Literals::StringLiterals;

const QList<Durvan::PropertyStoreKey> &TaxApiSettingsKeys()
{
    static const QList<Durvan::PropertyStoreKey> keys = {
        {u"TaxApi.ProductionUrl"_s, QVariant(u"https://tp.tax.gov.ir/req/api/"_s)},
        {u"TaxApi.SandboxUrl"_s, QVariant(u"https://sandboxrc.tax.gov.ir/req/api/"_s)},
    };
    return keys;
}

QString TaxProductionAddress()
{
    // Relies on TaxApiSettingsKeys listing the production key first and the sandbox key second;
    // reordering that list swaps the two addresses.
    return TaxApiSettingsKeys().at(0).defaultValue.toString();
}

QString TaxSandboxAddress()
{
    return TaxApiSettingsKeys().at(1).defaultValue.toString();
}

// Example: "tsp" and "v1" give "tsp/v1", and so do "tsp/" and "v1"; when both sides carry a slash
// both are kept, as in "a//b". An empty right part still gets a slash: "tsp" and "" give "tsp/".
QString JoinUrlPart(const QString &ALeft, const QString &ARight)
{
    if (ALeft.endsWith(u'/') || ARight.startsWith(u'/'))
        return ALeft + ARight;
    return ALeft + u'/' + ARight;
}

TLCNormalProperties::TLCNormalProperties(TLCClientType AClientType, QString AApiVertion)
    : _ApiVersion(std::move(AApiVertion)), _clientType(AClientType)
{
}

QString TLCNormalProperties::ClientTypeWord(TLCClientType AClientType)
{
    return AClientType == TLCClientType::ctTSP ? u"tsp"_s : u"self-tsp"_s;
}

QString TLCNormalProperties::address(const QString &AMode, const QString &APacket) const
{
    // Example: ctTSP, version "v1", mode "sync" and packet "GET_TOKEN" give
    // "tsp/v1/sync/GET_TOKEN". An empty version gives "tsp/sync/GET_TOKEN", because the slash it
    // leaves behind is reused.
    QString result = ClientTypeWord(_clientType);
    for (const QString &part : {_ApiVersion, AMode, APacket})
        result = JoinUrlPart(result, part);
    return result;
}

QString TLCNormalProperties::TokenHeaderName() const
{
    return u"Authorization"_s;
}

QString TLCNormalProperties::GetTokenApiAddress() const
{
    return address(u"sync"_s, u"GET_TOKEN"_s);
}

QString TLCNormalProperties::SendInvoiceApiAddress() const
{
    return address(u"async"_s, u"normal-enqueue"_s);
}

QString TLCNormalProperties::GetFiscalInformationApiAddress() const
{
    return address(u"sync"_s, u"GET_FISCAL_INFORMATION"_s);
}

QString TLCNormalProperties::InquiryByUidApiAddress() const
{
    return address(u"sync"_s, u"INQUIRY_BY_UID"_s);
}

QString TLCNormalProperties::InquiryByReferenceNumberApiAddress() const
{
    return address(u"sync"_s, u"INQUIRY_BY_REFERENCE_NUMBER"_s);
}

QString TLCNormalProperties::InquiryByTimeApiAddress() const
{
    return address(u"sync"_s, u"INQUIRY_BY_TIME"_s);
}

QString TLCNormalProperties::InquiryByTimeRangeApiAddress() const
{
    return address(u"sync"_s, u"INQUIRY_BY_TIME_RANGE"_s);
}

QString TLCNormalProperties::GetServerInformationApiAddress() const
{
    return address(u"sync"_s, u"GET_SERVER_INFORMATION"_s);
}

QString TLCNormalProperties::GetServiceStuffListApiAddress() const
{
    return address(u"sync"_s, u"GET_SERVICE_STUFF_LIST"_s);
}

QString TLCNormalProperties::GetEconomicCodeInformationApiAddress() const
{
    return address(u"sync"_s, u"GET_ECONOMIC_CODE_INFORMATION"_s);
}
