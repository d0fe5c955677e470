#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "foundation/SettingsKeys.h"

// Who sends invoices and where the tax API's packets are addressed.

class TaxClientEnums
{
    Q_GADGET

public:
    // The taxpayer sends for itself, or a trusted company sends for it.
    enum class TLCClientType
    {
        ctSELF_TSP,
        ctTSP
    };
    Q_ENUM(TLCClientType)
};
using TLCClientType = TaxClientEnums::TLCClientType;

// The base addresses of the tax API ("TaxApi.ProductionUrl", "TaxApi.SandboxUrl"); a seller profile
// picks one of them.
const QList<Durvan::PropertyStoreKey> &TaxApiSettingsKeys();
QString TaxProductionAddress();
QString TaxSandboxAddress();

// Joins address parts with exactly the "/" they need: one is put in only when neither side has it.
QString JoinUrlPart(const QString &ALeft, const QString &ARight);

class ILCProperties
{
public:
    virtual ~ILCProperties() = default;

    virtual QString ApiVersion() const = 0;
    virtual QString TokenHeaderName() const = 0;
    virtual QHash<QString, QString> CustomHeaders() const = 0;
    virtual QString GetTokenApiAddress() const = 0;
    virtual QString SendInvoiceApiAddress() const = 0;
    virtual QString GetFiscalInformationApiAddress() const = 0;
    virtual QString InquiryByUidApiAddress() const = 0;
    virtual QString InquiryByReferenceNumberApiAddress() const = 0;
    virtual QString InquiryByTimeApiAddress() const = 0;
    virtual QString InquiryByTimeRangeApiAddress() const = 0;
    virtual QString GetServerInformationApiAddress() const = 0;
    virtual QString GetServiceStuffListApiAddress() const = 0;
    virtual QString GetEconomicCodeInformationApiAddress() const = 0;
};

class TLCNormalProperties final : public ILCProperties
{
public:
    TLCNormalProperties(TLCClientType AClientType, QString AApiVertion);

    QString ApiVersion() const override { return _ApiVersion; }
    QString TokenHeaderName() const override;
    QHash<QString, QString> CustomHeaders() const override { return {}; }
    QString GetTokenApiAddress() const override;
    QString SendInvoiceApiAddress() const override;
    QString GetFiscalInformationApiAddress() const override;
    QString InquiryByUidApiAddress() const override;
    QString InquiryByReferenceNumberApiAddress() const override;
    QString InquiryByTimeApiAddress() const override;
    QString InquiryByTimeRangeApiAddress() const override;
    QString GetServerInformationApiAddress() const override;
    QString GetServiceStuffListApiAddress() const override;
    QString GetEconomicCodeInformationApiAddress() const override;

    static QString ClientTypeWord(TLCClientType AClientType);

private:
    QString address(const QString &AMode, const QString &APacket) const;

    QString _ApiVersion;
    TLCClientType _clientType = TLCClientType::ctSELF_TSP;
};
