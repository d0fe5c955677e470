/*
 * Declares the tax invoice and the request and answer objects of the tax service to TQVDtoFields.
 * Header, line and payment objects describe their members once, in static tables of names and
 * member pointers. DeclareFields, the header's Clear, TryGetValue, TrySetValue and the text-based
 * AddBody all go through these tables, so one table entry makes a member reachable by its name on
 * each of those paths. The invoice holds one header, a list of lines, payments and extensions,
 * with helpers that fill in its number, date and tax id. Answer objects build labelled display
 * text through trimmedLines.
 */
#include "tax/LevycoreDto.h"

#include "foundation/CurrencyFunctions.h"
#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The table type for one DTO. Each TaxMember carries a name and a variant of member pointers,
// which std::visit dispatches by type.
template <typename Owner>
using Members = QList<TaxMember<Owner>>;

// Trims leading and trailing blanks and control characters, as every answer text is shown.
QString trimmedLines(const QStringList &lines)
{
    // The lines are joined with CR LF before trimming, so only the two ends of the whole text are
    // trimmed, not each line.
    return Durvan::TrimText(lines.join(u"\r\n"_s));
}

// Display labels for answer texts. Those used as prefixes end in their own separator, so they are
// concatenated directly with the value.
const QString TEXT_ERROR = u"خطای "_s;
const QString TEXT_WARNING = u"اخطار "_s;
const QString TEXT_NAME = u"نام : "_s;
const QString TEXT_ADDRESS = u"آدرس : "_s;
const QString TEXT_POSTAL = u"کدپستی : "_s;
const QString TEXT_STATUS = u"وضعیت : "_s;
const QString TEXT_TYPE = u"نوع : "_s;
const QString TEXT_ACTIVE = u"فعال"_s;
const QString TEXT_INACTIVE = u"غیرفعال"_s;
const QString TEXT_ECONOMIC = u"کد اقتصادی : "_s;
const QString TEXT_THRESHOLD = u"آستانه فروش : "_s;
} // namespace

// ---- header, line, payment, extension ----------------------------------------------------

const QList<TaxMember<TLCInvoiceHeaderDto>> &TLCInvoiceHeaderDto::Members()
{
    using H = TLCInvoiceHeaderDto;
    // The function-local static is built once, on the first call, and the returned reference stays
    // valid for the whole run. Every lookup by name, whether for declaring, getting or setting,
    // searches this list.
    static const ::Members<H> members = {
        {u"taxid"_s, &H::taxid},   {u"indatim"_s, &H::indatim}, {u"indati2m"_s, &H::indati2m}, {u"inty"_s, &H::inty},
        {u"inno"_s, &H::inno},     {u"irtaxid"_s, &H::irtaxid}, {u"inp"_s, &H::inp},           {u"ins"_s, &H::ins},
        {u"tins"_s, &H::tins},     {u"tob"_s, &H::tob},         {u"bid"_s, &H::bid},           {u"tinb"_s, &H::tinb},
        {u"sbc"_s, &H::sbc},       {u"bpc"_s, &H::bpc},         {u"bbc"_s, &H::bbc},           {u"ft"_s, &H::ft},
        {u"bpn"_s, &H::bpn},       {u"scln"_s, &H::scln},       {u"scc"_s, &H::scc},           {u"crn"_s, &H::crn},
        {u"billid"_s, &H::billid}, {u"tprdis"_s, &H::tprdis},   {u"tdis"_s, &H::tdis},         {u"tadis"_s, &H::tadis},
        {u"tvam"_s, &H::tvam},     {u"todam"_s, &H::todam},     {u"tbill"_s, &H::tbill},       {u"setm"_s, &H::setm},
        {u"cap"_s, &H::cap},       {u"insp"_s, &H::insp},       {u"tvop"_s, &H::tvop},         {u"tax17"_s, &H::tax17},
        {u"cdcn"_s, &H::cdcn},     {u"cdcd"_s, &H::cdcd},       {u"tonw"_s, &H::tonw},         {u"torv"_s, &H::torv},
        {u"tocv"_s, &H::tocv},
    };
    return members;
}

void TLCInvoiceHeaderDto::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    // The base fields are declared before the members of the table.
    declareTaxMembers(*this, Members(), fields);
}

void TLCInvoiceHeaderDto::Clear()
{
    // Every member is an optional, so reset() empties it whatever its value type. The generic
    // lambda is instantiated once for each pointer type in the variant.
    for (const auto &member : Members())
        std::visit([this](auto pointer) { (this->*pointer).reset(); }, member.pointer);
}

const QList<TaxMember<TLCInvoiceBodyDto>> &TLCInvoiceBodyDto::Members()
{
    using B = TLCInvoiceBodyDto;
    // This order is also the column order of a line filled from texts.
    static const ::Members<B> members = {
        {u"sstid"_s, &B::sstid}, {u"sstt"_s, &B::sstt}, {u"mu"_s, &B::mu},         {u"am"_s, &B::am},
        {u"fee"_s, &B::fee},     {u"cfee"_s, &B::cfee}, {u"cut"_s, &B::cut},       {u"exr"_s, &B::exr},
        {u"prdis"_s, &B::prdis}, {u"dis"_s, &B::dis},   {u"adis"_s, &B::adis},     {u"vra"_s, &B::vra},
        {u"vam"_s, &B::vam},     {u"odt"_s, &B::odt},   {u"odr"_s, &B::odr},       {u"odam"_s, &B::odam},
        {u"olt"_s, &B::olt},     {u"olr"_s, &B::olr},   {u"olam"_s, &B::olam},     {u"consfee"_s, &B::consfee},
        {u"spro"_s, &B::spro},   {u"bros"_s, &B::bros}, {u"tcpbs"_s, &B::tcpbs},   {u"cop"_s, &B::cop},
        {u"vop"_s, &B::vop},     {u"bsrn"_s, &B::bsrn}, {u"tsstam"_s, &B::tsstam},
    };
    // Any member added here must also be added to ORDER in AddBody(const QStringList &, int) if it
    // is to be filled from texts.
    return members;
}

void TLCInvoiceBodyDto::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    declareTaxMembers(*this, Members(), fields);
}

void TLCInvoiceBodyDto::InitByDefaultValue()
{
    // Only these five members are set. All other members of the line stay empty.
    am = 1;
    mu = u"1627"_s;
    dis = 0;
    vra = 0;
    vam = 0;
}

const QList<TaxMember<TLCInvoicePaymentDto>> &TLCInvoicePaymentDto::Members()
{
    using P = TLCInvoicePaymentDto;
    // Like the other tables, this one is searched by name in TryGetValue and TrySetValue whenever
    // a payment index is in range.
    static const ::Members<P> members = {
        {u"iinn"_s, &P::iinn}, {u"acn"_s, &P::acn}, {u"trmn"_s, &P::trmn}, {u"trn"_s, &P::trn}, {u"pcn"_s, &P::pcn},
        {u"pid"_s, &P::pid},   {u"pdt"_s, &P::pdt}, {u"pmt"_s, &P::pmt},   {u"pv"_s, &P::pv},
    };
    return members;
}

void TLCInvoicePaymentDto::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    declareTaxMembers(*this, Members(), fields);
}

void TLCInvoiceExtensionDto::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    // The two names differ in case, "key" and "Value". They are declared as written.
    fields.field(u"key", key);
    fields.field(u"Value", Value);
}

// ---- the invoice ------------------------------------------------------------------------

void TLCInvoiceDto::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"header", header);
    fields.field(u"body", body);
    fields.field(u"payments", payments);
    fields.field(u"extension", extension);
}

void TLCInvoiceDto::InitByDefaultValue()
{
    // Only these header members get values. The other header members, the lines and the payments
    // are left as they are.
    header.inty = 1;
    header.inp = 1;
    header.ins = 1;
    header.tob = 2;
    header.setm = 1;
    header.tdis = 0;
    header.tvam = 0;
    header.todam = 0;
    header.cap = 0;
}

TLCInvoiceBodyDto &TLCInvoiceDto::AddBody(const TLCInvoiceBodyDto &ibody)
{
    // The returned reference points into the list. A later append may reallocate the list and
    // invalidate it, so callers finish with one line before adding the next.
    body.append(ibody);
    return body.last();
}

TLCInvoiceBodyDto &TLCInvoiceDto::AddBody()
{
    return AddBody(TLCInvoiceBodyDto());
}

TLCInvoiceBodyDto &TLCInvoiceDto::AddBody(const QStringList &iStrs, int iStartIndex)
{
    // The editor's columns put the quantity before the unit; the member table has them the
    // other way round.
    static const QStringList ORDER = {
        u"sstid"_s, u"sstt"_s,    u"am"_s,   u"mu"_s,   u"fee"_s,   u"cfee"_s, u"cut"_s,  u"exr"_s,  u"prdis"_s,
        u"dis"_s,   u"adis"_s,    u"vra"_s,  u"vam"_s,  u"odt"_s,   u"odr"_s,  u"odam"_s, u"olt"_s,  u"olr"_s,
        u"olam"_s,  u"consfee"_s, u"spro"_s, u"bros"_s, u"tcpbs"_s, u"cop"_s,  u"vop"_s,  u"bsrn"_s, u"tsstam"_s,
    };
    // The line is appended before it is filled, so a short or empty iStrs still adds a line, with
    // unfilled members left as constructed.
    TLCInvoiceBodyDto &line = AddBody();
    for (qsizetype i = 0; i < ORDER.size(); ++i)
    {
        // Columns are read starting at iStartIndex. With iStartIndex 2, iStrs[2] fills sstid,
        // iStrs[4] fills am and iStrs[5] fills mu. Indices outside the list leave that member
        // untouched.
        const qsizetype at = iStartIndex + i;
        if (at < 0 || at >= iStrs.size())
            continue;
        const QString text = Durvan::TrimText(iStrs.at(at));
        // ORDER holds the same 27 names as the member table, only in a different order, so each
        // name is found there.
        const auto *member = findTaxMember(TLCInvoiceBodyDto::Members(), ORDER.at(i));
        std::visit(
            [&](auto pointer) {
                auto &held = line.*pointer;
                using Value = typename std::remove_reference_t<decltype(held)>::value_type;
                // The member type chooses the conversion at compile time. Text members take the
                // trimmed cell as it is. Number members parse it, and an invalid number empties
                // the member instead of storing zero. Members of any other type are not touched.
                if constexpr (std::is_same_v<Value, QString>)
                    held = text;
                else if constexpr (std::is_same_v<Value, double>)
                {
                    if (Durvan::IsValidNumber(text))
                        held = Durvan::StrToFloatLoose(text, 0);
                    else
                        held.reset();
                }
            },
            member->pointer);
    }
    return line;
}

TLCInvoicePaymentDto &TLCInvoiceDto::AddPayment(const TLCInvoicePaymentDto &ipay)
{
    // As with AddBody, the returned reference is only good until the payment list next grows.
    payments.append(ipay);
    return payments.last();
}

TLCInvoicePaymentDto &TLCInvoiceDto::AddPayment()
{
    return AddPayment(TLCInvoicePaymentDto());
}

bool TLCInvoiceDto::SetNO(quint64 ANO)
{
    // Zero is refused, and the number must fit in 40 bits so that its hex form has at most 10
    // digits. For example, 255 becomes "00000000FF", while 2^40 would need 11 digits.
    if (ANO == 0 || ANO >= (quint64(1) << 40))
        return false;
    header.inno = QString::number(ANO, 16).toUpper().rightJustified(10, u'0');
    return true;
}

bool TLCInvoiceDto::SetDateAndTaxid(const QString &AClientId, const QString &AFDate, std::optional<int> AHour,
                                    std::optional<int> AMinute)
{
    // A missing hour or minute falls back to the current tax-clock time, and the seconds always
    // come from that clock.
    const QTime clock = TLCUtils::TaxNow().time();
    const qint64 moment =
        TLCUtils::UnixUTCDateTime(AFDate, AHour.value_or(clock.hour()), AMinute.value_or(clock.minute()),
                                  clock.second(), TUnixDateTimeMode::dtmMilisecond);
    // The existing tax id is kept unless an invoice number is set. In that case a new id is
    // derived from the client id, the day number of the moment and the serial parsed back from
    // hex.
    std::optional<QString> taxid = header.taxid;
    if (header.inno)
    {
        bool ok = false;
        const qint64 serial = header.inno->toLongLong(&ok, 16);
        // inno is read as hexadecimal, the form SetNO writes. Any other text throws instead of
        // producing a tax id from a wrong serial.
        if (!ok)
            throw TLCException(u"'%1' is not a hexadecimal number"_s.arg(*header.inno));
        const qint64 day = TLCUtils::TaxDayNumber(moment);
        taxid = TLCUtils::GetTaxId(AClientId, day, serial);
    }
    header.taxid = taxid;
    header.indatim = moment;
    header.indati2m.reset();
    return false;
}

bool TLCInvoiceDto::SetDate2(const QString &, std::optional<int>, std::optional<int>)
{
    header.indati2m.reset();
    return false;
}

// The parts are tried in order: header, then the indexed line, then the indexed payment. Under
// ipAll the first part that holds the name wins, so a name present in both header and line is read
// from the header. An index out of range skips that part.
bool TLCInvoiceDto::TryGetValue(const QString &AName, QVariant &AValue, TLCInvoicePart APart, int AIndex) const
{
    const bool all = APart == TLCInvoicePart::ipAll;
    if ((all || APart == TLCInvoicePart::ipHeader)
        && tryGetTaxMember(header, TLCInvoiceHeaderDto::Members(), AName, AValue))
        return true;
    if ((all || APart == TLCInvoicePart::ipBody) && AIndex >= 0 && AIndex < body.size()
        && tryGetTaxMember(body.at(AIndex), TLCInvoiceBodyDto::Members(), AName, AValue))
        return true;
    if ((all || APart == TLCInvoicePart::ipPayment) && AIndex >= 0 && AIndex < payments.size())
        return tryGetTaxMember(payments.at(AIndex), TLCInvoicePaymentDto::Members(), AName, AValue);
    return false;
}

bool TLCInvoiceDto::TrySetValue(const QString &AName, const QString &AValue, TLCInvoicePart APart, int AIndex)
{
    const bool all = APart == TLCInvoicePart::ipAll;
    // This uses the same search order as TryGetValue. The first part that accepts the name
    // receives the value, and no other part is changed.
    if ((all || APart == TLCInvoicePart::ipHeader)
        && trySetTaxMember(header, TLCInvoiceHeaderDto::Members(), AName, AValue))
        return true;
    if ((all || APart == TLCInvoicePart::ipBody) && AIndex >= 0 && AIndex < body.size()
        && trySetTaxMember(body[AIndex], TLCInvoiceBodyDto::Members(), AName, AValue))
        return true;
    if ((all || APart == TLCInvoicePart::ipPayment) && AIndex >= 0 && AIndex < payments.size())
        return trySetTaxMember(payments[AIndex], TLCInvoicePaymentDto::Members(), AName, AValue);
    return false;
}

// ---- request objects --------------------------------------------------------------------

TLCPacket::TLCPacket(std::optional<QString> AUid, QString ApacketType, bool Aretry, TQVAnyJson Adata,
                     QString AencryptionKeyId, QString AsymmetricKey, QString Aiv, QString AfiscalId,
                     QString AdataSignature)
    : uid(std::move(AUid)), packetType(std::move(ApacketType)), retry(Aretry), data(std::move(Adata)),
      encryptionKeyId(std::move(AencryptionKeyId)), symmetricKey(std::move(AsymmetricKey)), iv(std::move(Aiv)),
      fiscalId(std::move(AfiscalId)), dataSignature(std::move(AdataSignature))
{
}

// uid is optional and data holds the packet body as arbitrary JSON. Every other field is always
// declared.
void TLCPacket::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"uid", uid);
    fields.field(u"packetType", packetType);
    fields.field(u"retry", retry);
    fields.field(u"data", data);
    fields.field(u"encryptionKeyId", encryptionKeyId);
    fields.field(u"symmetricKey", symmetricKey);
    fields.field(u"iv", iv);
    fields.field(u"fiscalId", fiscalId);
    fields.field(u"dataSignature", dataSignature);
}

TLCSignedRequest::TLCSignedRequest(std::optional<QString> Asignature, const std::optional<QString> &)
    : signature(std::move(Asignature))
{
}

void TLCSignedRequest::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    declareSignature(fields);
}

// Derived requests call this after declaring their own fields, so the signature comes last, for
// example after time and packet in a sync request.
void TLCSignedRequest::declareSignature(TQVDtoFields &fields)
{
    fields.field(u"signature", signature);
}

TLCSyncRequestDto::TLCSyncRequestDto(TQVAnyJson Apacket, qint32 Atime) : time(Atime), packet(std::move(Apacket))
{
}

void TLCSyncRequestDto::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"time", time);
    fields.field(u"packet", packet);
    declareSignature(fields);
}

TLCASyncRequestDto::TLCASyncRequestDto(QList<TLCPacket> Apackets) : packets(std::move(Apackets))
{
}

void TLCASyncRequestDto::DeclareFields(TQVDtoFields &fields)
{
    // Each TLCPacket in the list is declared with its own DeclareFields.
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"packets", packets);
    declareSignature(fields);
}

void TLCPacketData_Token::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"username", username);
}

void TLCPacketData_Economic::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"economicCode", economicCode);
}

void TLCPacketData_UidAndFiscalId::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"uid", uid);
    fields.field(u"fiscalId", fiscalId);
}

void TLCPacketData_ReferenceNumber::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"referenceNumber", referenceNumber);
}

// ---- answer objects ---------------------------------------------------------------------

void TLCErrorModel::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"detail", detail);
    fields.field(u"errorCode", errorCode);
}

void TLCInvoiceErrorModel::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"code", code);
    fields.field(u"msg", msg);
    fields.field(u"message", message);
    fields.field(u"detail", detail);
}

void TLCPacketResponse::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"uid", uid);
    fields.field(u"referenceNumber", referenceNumber);
    fields.field(u"errorCode", errorCode);
    fields.field(u"errorDetail", errorDetail);
}

void TLCInquiryResultDataModel::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"confirmationReferenceId", confirmationReferenceId);
    fields.field(u"error", error);
    fields.field(u"warning", warning);
    fields.field(u"success", success);
}

QString TLCInquiryResultDataModel::GetAllMsg() const
{
    QStringList lines;
    // Errors are listed before warnings. Each line is a label, the code, ". ", then msg and
    // message run together, and an absent one of those adds nothing.
    for (const TLCInvoiceErrorModel &e : error)
        lines << TEXT_ERROR + e.code + u". "_s + e.msg.value_or(QString()) + e.message.value_or(QString());
    for (const TLCInvoiceErrorModel &w : warning)
        lines << TEXT_WARNING + w.code + u". "_s + w.msg.value_or(QString()) + w.message.value_or(QString());
    return trimmedLines(lines);
}

void TLCResul_Economic::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"nameTrade", nameTrade);
    fields.field(u"taxpayerStatus", taxpayerStatus);
    fields.field(u"taxpayerType", taxpayerType);
    fields.field(u"postalcodeTaxpayer", postalcodeTaxpayer);
    fields.field(u"addressTaxpayer", addressTaxpayer);
}

QString TLCResul_Economic::ToString() const
{
    QString status = taxpayerStatus;
    // The status is compared without regard to case. ENABLED and DISABLED become the two labels,
    // and any other value is shown as received.
    if (taxpayerStatus.compare(u"ENABLED"_s, Qt::CaseInsensitive) == 0)
        status = TEXT_ACTIVE;
    else if (taxpayerStatus.compare(u"DISABLED"_s, Qt::CaseInsensitive) == 0)
        status = TEXT_INACTIVE;
    return trimmedLines({TEXT_NAME + nameTrade, TEXT_ADDRESS + addressTaxpayer, TEXT_POSTAL + postalcodeTaxpayer,
                         TEXT_STATUS + status, TEXT_TYPE + taxpayerType});
}

void TLCFiscalInformationModel::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"nameTrade", nameTrade);
    fields.field(u"fiscalStatus", fiscalStatus);
    fields.field(u"saleThreshold", saleThreshold);
    fields.field(u"economicCode", economicCode);
}

QString TLCFiscalInformationModel::ToString() const
{
    // A missing sale threshold is shown as 0, and any fiscal status other than ACTIVE is shown
    // with the inactive label.
    const QString threshold = Durvan::FloatToGeneralText(saleThreshold.value_or(0));
    return trimmedLines({TEXT_NAME + nameTrade, TEXT_ECONOMIC + economicCode, TEXT_THRESHOLD + threshold,
                         TEXT_STATUS + (fiscalStatus == TLCFiscalStatus::ACTIVE ? TEXT_ACTIVE : TEXT_INACTIVE)});
}

void TLCKeyDto::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"key", key);
    fields.field(u"id", id);
    fields.field(u"algorithm", algorithm);
    fields.field(u"purpose", purpose);
}

void TLCServerInformationModel::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"serverTime", serverTime);
    fields.field(u"publicKeys", publicKeys);
}

void TLCTokenModel::DeclareFields(TQVDtoFields &fields)
{
    TQVBaseDto::DeclareFields(fields);
    fields.field(u"token", token);
    fields.field(u"expiresIn", expiresIn);
}
