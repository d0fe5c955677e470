/*
 * Declares the data objects exchanged with the tax system: an invoice made of one header, a list
 * of lines, a list of payments and an optional extension; the request envelopes that carry
 * packets; and the answer objects read back. Every type derives from TQVBaseDto and names its
 * members to a TQVDtoFields visitor in DeclareFields. Anything that reads or writes these objects
 * goes through that one call, so the order of the field calls is the order the members are met.
 * The invoice's header, line and payment types also offer static Members lists, and the invoice
 * adds access by name, totals and validation on top of them.
 */
#pragma once

#include <optional>

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "foundation/QVBaseDto.h"
#include "tax/LevycoreTypes.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxMembers.h"

// One invoice in the form the tax system's API expects. Every member of the header, a line and
// a payment is optional and named by its JSON key; members without value travel as null.

class TLCInvoiceHeaderDto : public TQVBaseDto
{
public:
    std::optional<QString> taxid;
    std::optional<qint64> indatim;
    std::optional<qint64> indati2m;
    std::optional<qint32> inty;
    std::optional<QString> inno;
    std::optional<QString> irtaxid;
    std::optional<qint32> inp;
    std::optional<qint32> ins;
    std::optional<QString> tins;
    std::optional<qint32> tob;
    std::optional<QString> bid;
    std::optional<QString> tinb;
    std::optional<QString> sbc;
    std::optional<QString> bpc;
    std::optional<QString> bbc;
    std::optional<qint32> ft;
    std::optional<QString> bpn;
    std::optional<QString> scln;
    std::optional<QString> scc;
    std::optional<QString> crn;
    std::optional<QString> billid;
    std::optional<double> tprdis;
    std::optional<double> tdis;
    std::optional<double> tadis;
    std::optional<double> tvam;
    std::optional<double> todam;
    std::optional<double> tbill;
    std::optional<qint32> setm;
    std::optional<double> cap;
    std::optional<double> insp;
    std::optional<double> tvop;
    std::optional<double> tax17;
    std::optional<QString> cdcn;
    std::optional<qint32> cdcd;
    std::optional<double> tonw;
    std::optional<double> torv;
    std::optional<double> tocv;

    // Returned by const reference, so callers read one shared list rather than receiving a copy of
    // their own.
    static const QList<TaxMember<TLCInvoiceHeaderDto>> &Members();
    // The order of the field calls here decides the order in which writers and collectors meet the
    // header's members.
    void DeclareFields(TQVDtoFields &fields) override;
    void Clear();
};

// One invoice line; TLCInvoiceDto keeps any number of them in body.
class TLCInvoiceBodyDto : public TQVBaseDto
{
public:
    std::optional<QString> sstid;
    std::optional<QString> sstt;
    std::optional<QString> mu;
    std::optional<double> am;
    std::optional<double> fee;
    std::optional<double> cfee;
    std::optional<QString> cut;
    std::optional<double> exr;
    std::optional<double> prdis;
    std::optional<double> dis;
    std::optional<double> adis;
    std::optional<double> vra;
    std::optional<double> vam;
    std::optional<QString> odt;
    std::optional<double> odr;
    std::optional<double> odam;
    std::optional<QString> olt;
    std::optional<double> olr;
    std::optional<double> olam;
    std::optional<double> consfee;
    std::optional<double> spro;
    std::optional<double> bros;
    std::optional<double> tcpbs;
    std::optional<double> cop;
    std::optional<double> vop;
    std::optional<QString> bsrn;
    std::optional<double> tsstam;

    // Returned by const reference, like the header's list, so it is shared and read only.
    static const QList<TaxMember<TLCInvoiceBodyDto>> &Members();
    void DeclareFields(TQVDtoFields &fields) override;
    void InitByDefaultValue();
};

// One payment of the invoice; TLCInvoiceDto keeps them in payments.
class TLCInvoicePaymentDto : public TQVBaseDto
{
public:
    std::optional<QString> iinn;
    std::optional<QString> acn;
    std::optional<QString> trmn;
    std::optional<QString> trn;
    std::optional<QString> pcn;
    std::optional<QString> pid;
    std::optional<qint64> pdt;
    std::optional<qint32> pmt;
    std::optional<qint64> pv;

    static const QList<TaxMember<TLCInvoicePaymentDto>> &Members();
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCInvoiceExtensionDto : public TQVBaseDto
{
public:
    // Plain strings, unlike the optional invoice members, so they have no 'without value' state
    // and are always present with some text.
    QString key;
    QString Value;

    void DeclareFields(TQVDtoFields &fields) override;
};

class TaxInvoiceEnums
{
    // Q_GADGET together with Q_ENUM gives the enum a QMetaEnum, so a field of this type can be
    // written by its key name instead of its number.
    Q_GADGET

public:
    // Which part of the invoice an access by name addresses.
    enum class TLCInvoicePart
    {
        ipAll,
        ipHeader,
        ipBody,
        ipPayment
    };
    Q_ENUM(TLCInvoicePart)
};
using TLCInvoicePart = TaxInvoiceEnums::TLCInvoicePart;

// Invoice root: holds the parts and adds access by name, validation and totals over them.
class TLCInvoiceDto : public TQVBaseDto
{
public:
    TLCInvoiceHeaderDto header;
    // Lines and payments are lists, so an invoice may have none, one or several of each.
    QList<TLCInvoiceBodyDto> body;
    QList<TLCInvoicePaymentDto> payments;
    // Optional: an invoice without an extension reports it as not present to whoever walks the
    // fields.
    std::optional<TLCInvoiceExtensionDto> extension;

    void DeclareFields(TQVDtoFields &fields) override;

    void InitByDefaultValue();
    // The returned reference points into body and is invalidated once body grows or is
    // reallocated, so take it, fill it, and do not keep it across a later AddBody.
    TLCInvoiceBodyDto &AddBody(const TLCInvoiceBodyDto &ibody);
    TLCInvoiceBodyDto &AddBody();
    // A new line filled from texts, one per member from iStartIndex on, in the editor's column order.
    TLCInvoiceBodyDto &AddBody(const QStringList &iStrs, int iStartIndex);
    // The same rule applies as for AddBody: the reference into payments does not survive later
    // growth of the list.
    TLCInvoicePaymentDto &AddPayment(const TLCInvoicePaymentDto &ipay);
    TLCInvoicePaymentDto &AddPayment();

    // inno as ten upper-case hexadecimal digits; false for 0 and for 2^40 and above.
    bool SetNO(quint64 ANO);
    // Sets indatim from the solar date and time and, when inno has a value, the tax number.
    // Returns false (callers take that as success); throws TLCException for a date that does not
    // convert or an inno that is not hexadecimal, leaving indatim and taxid unchanged.
    bool SetDateAndTaxid(const QString &AClientId, const QString &AFDate, std::optional<int> AHour,
                         std::optional<int> AMinute);
    // Invoices go out without a creation date: indati2m stays without value.
    bool SetDate2(const QString &AFDate, std::optional<int> AHour, std::optional<int> AMinute);

    // Reading hands the value back as a QVariant; APart chooses header, lines or payments, and
    // AIndex goes with it.
    bool TryGetValue(const QString &AName, QVariant &AValue, TLCInvoicePart APart, int AIndex) const;
    // Writing always takes text, whatever the member's type, so numbers arrive here as strings.
    bool TrySetValue(const QString &AName, const QString &AValue, TLCInvoicePart APart, int AIndex);

    // Validation and totals (LevycoreVerify.cpp).
    bool Verify(TLCLogs &ALog, const QString &APreMsg);
    bool VerifyField(const TLCFieldAttrib &AAttrib, TLCLogs &ALog, TLCInvoicePart APart, int AIndex,
                     const QString &APreMsg) const;
    // Static: it checks a value already turned into text against its attributes and needs no
    // invoice. Messages go to ALog, with APreMsg in front.
    static void CheckField(const QString &AStrValue, const TLCFieldAttrib &AAttrib, TLCFieldRequireType AReq,
                           TLCLogs &ALog, int AIndex, const QString &APreMsg);
    bool Calculate(bool AAutoCalc);
};

// ---- request objects --------------------------------------------------------------------

class TLCPacket : public TQVBaseDto
{
public:
    TLCPacket() = default;
    // All values are taken by value; only uid may be left without value.
    TLCPacket(std::optional<QString> AUid, QString ApacketType, bool Aretry, TQVAnyJson Adata, QString AencryptionKeyId,
              QString AsymmetricKey, QString Aiv, QString AfiscalId, QString AdataSignature);

    std::optional<QString> uid;
    QString packetType;
    // False unless set, so a packet is sent as a first attempt by default.
    bool retry = false;
    // Written as its data object declares its members, not in the sorted order of a QJsonObject.
    TQVAnyJson data;
    QString encryptionKeyId;
    QString symmetricKey;
    QString iv;
    QString fiscalId;
    QString dataSignature;

    void DeclareFields(TQVDtoFields &fields) override;
};

// Base of the request envelopes: adds the optional signature to whatever the derived envelope
// declares.
class TLCSignedRequest : public TQVBaseDto
{
public:
    TLCSignedRequest() = default;
    // The key id has no member and is dropped.
    TLCSignedRequest(std::optional<QString> Asignature, const std::optional<QString> &AsignatureKeyId);

    // Without value until the envelope is signed.
    std::optional<QString> signature;

    void DeclareFields(TQVDtoFields &fields) override;

protected:
    // The envelopes go on the wire with their own members first and the signature last.
    void declareSignature(TQVDtoFields &fields);
};

class TLCSyncRequestDto : public TLCSignedRequest
{
public:
    TLCSyncRequestDto() = default;
    // Atime is stored as given; it overrides the default of 1.
    TLCSyncRequestDto(TQVAnyJson Apacket, qint32 Atime);

    // 1 unless the constructor is given another value.
    qint32 time = 1;
    TQVAnyJson packet;

    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCASyncRequestDto : public TLCSignedRequest
{
public:
    TLCASyncRequestDto() = default;
    // Explicit, so a list of packets never turns into an envelope by an implicit conversion.
    explicit TLCASyncRequestDto(QList<TLCPacket> Apackets);

    QList<TLCPacket> packets;

    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCPacketData_Token : public TQVBaseDto
{
public:
    TLCPacketData_Token() = default;
    // Explicit, so a bare QString is not silently taken as a token payload.
    explicit TLCPacketData_Token(QString AUsername) : username(std::move(AUsername)) {}
    QString username;
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCPacketData_Economic : public TQVBaseDto
{
public:
    TLCPacketData_Economic() = default;
    explicit TLCPacketData_Economic(QString AEconomicCode) : economicCode(std::move(AEconomicCode)) {}
    QString economicCode;
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCPacketData_UidAndFiscalId : public TQVBaseDto
{
public:
    TLCPacketData_UidAndFiscalId() = default;
    // Either value may be left out, for a lookup by uid alone or by fiscal id alone.
    TLCPacketData_UidAndFiscalId(std::optional<QString> AUid, std::optional<QString> AFiscalId)
        : uid(std::move(AUid)), fiscalId(std::move(AFiscalId))
    {
    }
    std::optional<QString> uid;
    std::optional<QString> fiscalId;
    void DeclareFields(TQVDtoFields &fields) override;
};

using TLCReferenceNumbers = QList<QString>;

class TLCPacketData_ReferenceNumber : public TQVBaseDto
{
public:
    TLCPacketData_ReferenceNumber() = default;
    explicit TLCPacketData_ReferenceNumber(TLCReferenceNumbers AReferenceNumber)
        : referenceNumber(std::move(AReferenceNumber))
    {
    }
    // A list of reference numbers; an empty list is allowed by the type.
    TLCReferenceNumbers referenceNumber;
    void DeclareFields(TQVDtoFields &fields) override;
};

// ---- answer objects ---------------------------------------------------------------------

class TLCErrorModel : public TQVBaseDto
{
public:
    std::optional<QString> detail;
    std::optional<QString> errorCode;
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCInvoiceErrorModel : public TQVBaseDto
{
public:
    TLCInvoiceErrorModel() = default;
    // Sets code and msg; message and detail stay empty.
    TLCInvoiceErrorModel(QString ACode, QString AMsg) : code(std::move(ACode)), msg(std::move(AMsg)) {}
    QString code;
    std::optional<QString> msg;
    std::optional<QString> message;
    // Kept as raw JSON values, since their shape is not fixed by this type.
    QList<QJsonValue> detail;
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCPacketResponse : public TQVBaseDto
{
public:
    std::optional<QString> uid;
    std::optional<QString> referenceNumber;
    std::optional<QString> errorCode;
    std::optional<QString> errorDetail;
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCInquiryResultDataModel : public TQVBaseDto
{
public:
    std::optional<QString> confirmationReferenceId;
    QList<TLCInvoiceErrorModel> error;
    QList<TLCInvoiceErrorModel> warning;
    // Optional, so an answer that carries no success flag can be told apart from one that reports
    // false.
    std::optional<bool> success;
    void DeclareFields(TQVDtoFields &fields) override;
    QString GetAllMsg() const;
};

template <typename T>
class TLCInquiryResultBase : public TQVBaseDto
{
public:
    std::optional<QString> referenceNumber;
    std::optional<QString> uid;
    std::optional<QString> status;
    T data;
    std::optional<QString> packetType;
    std::optional<QString> fiscalId;

    void DeclareFields(TQVDtoFields &fields) override
    {
        // The base fields go first, then these members in the order written here; moving a line
        // changes the order in which they are met.
        TQVBaseDto::DeclareFields(fields);
        fields.field(u"referenceNumber", referenceNumber);
        fields.field(u"uid", uid);
        fields.field(u"status", status);
        // Visited as one nested member of type T.
        fields.field(u"data", data);
        fields.field(u"packetType", packetType);
        fields.field(u"fiscalId", fiscalId);
    }
};

class TLCResul_Economic : public TQVBaseDto
{
public:
    QString nameTrade;
    QString taxpayerStatus;
    QString taxpayerType;
    QString postalcodeTaxpayer;
    QString addressTaxpayer;
    void DeclareFields(TQVDtoFields &fields) override;
    QString ToString() const;
};

class TaxAnswerEnums
{
    Q_GADGET

public:
    enum class TLCFiscalStatus
    {
        ACTIVE,
        INACTIVE
    };
    Q_ENUM(TLCFiscalStatus)
};
using TLCFiscalStatus = TaxAnswerEnums::TLCFiscalStatus;

class TLCFiscalInformationModel : public TQVBaseDto
{
public:
    QString nameTrade;
    // Starts as INACTIVE, so an object that is never given a status reports inactive.
    TLCFiscalStatus fiscalStatus = TLCFiscalStatus::INACTIVE;
    // Optional: an absent threshold is not the same as a threshold of zero.
    std::optional<double> saleThreshold;
    QString economicCode;
    void DeclareFields(TQVDtoFields &fields) override;
    QString ToString() const;
};

class TLCKeyDto : public TQVBaseDto
{
public:
    QString key;
    QString id;
    QString algorithm;
    // Zero until it is read from an answer.
    qint32 purpose = 0;
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCServerInformationModel : public TQVBaseDto
{
public:
    // Zero until it is read from an answer, so a zero here can mean that no time arrived.
    qint64 serverTime = 0;
    // One entry per key the server lists; the list may be empty.
    QList<TLCKeyDto> publicKeys;
    void DeclareFields(TQVDtoFields &fields) override;
};

class TLCTokenModel : public TQVBaseDto
{
public:
    QString token;
    // Zero until it is read, like serverTime.
    qint64 expiresIn = 0;
    void DeclareFields(TQVDtoFields &fields) override;
};
