// Assembling the tax API's requests: addresses, packets, headers, signatures and the invoice
// packet's encryption.
#include "tax/LevycoreApiClient.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QUrl>

#include "tax/LevycoreCrypto.h"
#include "tax/LevycoreNormal.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Plain http only to this machine, where the test peers run.
bool isAllowedAddress(const QUrl &url)
{
    // https passes for any host; http passes only when the host is a literal loopback IP, so a
    // host name such as localhost is refused because QHostAddress cannot parse it.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}

QString hexOfText(const QString &text)
{
    // Each Latin-1 byte becomes two lower-case hex digits, so the 32-character key yields 64 hex
    // characters and the 16-character IV yields 32.
    return QString::fromLatin1(text.toLatin1().toHex());
}
} // namespace

QString TLCTaxApiClient::GetUrl(const QString &adr) const
{
    const QString url = JoinUrlPart(FBaseUrl, adr);
    // The last address checked is kept: a queue sends packet after packet to the same one.
    if (url == m_checkedUrl)
        return url;
    // A new base or address runs the check again; a failing check throws and leaves the previously
    // cached URL in place.
    if (!isAllowedAddress(QUrl(url)))
        throw TLCException(u"نشانی سامانه مؤدیان باید با https آغاز شود: "_s + FBaseUrl);
    m_checkedUrl = url;
    return url;
}

TLCPacket TLCTaxApiClient::PacketDtoBuilder(const TQVAnyJson &AData, const QString &APacketType,
                                            const std::optional<QString> &AUid, const QString &AFiscalId) const
{
    // An empty uid becomes a fresh UUID, no value stays null and any other text is kept;
    // economicPacket passes empty text, while the other builders pass no value.
    std::optional<QString> uid = AUid;
    if (uid && uid->isEmpty())
        uid = TLCUtils::GenerateUID();
    // An empty fiscal id falls back to the client's own id.
    return TLCPacket(uid, APacketType, false, AData, QString(), QString(), QString(),
                     AFiscalId.isEmpty() ? FClientId : AFiscalId, QString());
}

QHash<QString, QString> TLCTaxApiClient::RequestHeaders() const
{
    QHash<QString, QString> headers;
    // Both header names get the same stamp, and only when it is 2 or more; Authorization is added
    // only for a token of at least two characters.
    if (FServerTimeStamp >= 2)
    {
        const QString stamp = QString::number(FServerTimeStamp);
        headers.insert(u"requestTraceId"_s, stamp);
        headers.insert(u"timestamp"_s, stamp);
    }
    if (FTokenBearer.size() >= 2)
        headers.insert(u"Authorization"_s, FTokenBearer);
    return headers;
}

TLCTaxApiClient::TPreparedRequest TLCTaxApiClient::BuildSyncRequest(const TLCPacket &APacket, const QString &AAddress,
                                                                    bool ASign, bool AHeaders) const
{
    TPreparedRequest request;
    request.Url = GetUrl(AAddress);
    TLCSyncRequestDto envelope(TQVAnyJson::Of(APacket), 1);
    // Headers are taken before signing because the signed text is built from the same headers that
    // are sent.
    if (AHeaders)
        request.Headers = RequestHeaders();
    if (ASign)
        envelope.signature = signText(NormalDto(APacket, request.Headers));
    request.Body = envelope.AsJson();
    return request;
}

TLCTaxApiClient::TPreparedRequest TLCTaxApiClient::BuildAsyncRequest(const TLCPacket &APacket,
                                                                     const TLCInvoiceDto *AInvoice,
                                                                     const QString &AAddress, bool ASign, bool AHeaders)
{
    TPreparedRequest request;
    request.Url = GetUrl(AAddress);
    TLCPacket packet = APacket;
    if (AInvoice)
    {
        // Server information must be fetched first; the first listed public key is used, and its
        // id is sent as encryptionKeyId.
        if (!FServerInformation || FServerInformation->publicKeys.isEmpty())
            throw TLCException(u"the tax server gave no public key to encrypt the invoice with"_s);
        const TLCKeyDto serverKey = FServerInformation->publicKeys.first();
        // Order matters: the signature covers the plain invoice, and EncryptPacketData must run
        // before symmetricKey and iv are set, since it draws the FSecretKey and FIV they come
        // from.
        const QString dataSignature = signText(NormalDto(*AInvoice, std::nullopt));
        packet.data = TQVAnyJson::Text(EncryptPacketData(AInvoice->AsJson()));
        packet.dataSignature = dataSignature;
        packet.symmetricKey =
            TLCPacketCrypto::EncryptSymmetricKey(hexOfText(FSecretKey).toLatin1(), this->serverKey(serverKey.key));
        packet.iv = hexOfText(FIV);
        packet.encryptionKeyId = serverKey.id;
    }
    QHash<QString, QString> signingHeaders;
    if (AHeaders)
    {
        request.Headers = RequestHeaders();
        // Only the signed copy renames keys: every header except Authorization gets a leading "z",
        // so timestamp is signed as ztimestamp while the request still sends timestamp.
        for (auto it = request.Headers.cbegin(); it != request.Headers.cend(); ++it)
            signingHeaders.insert(it.key() == u"Authorization" ? it.key() : u'z' + it.key(), it.value());
    }
    TLCASyncRequestDto envelope({packet});
    if (ASign)
        envelope.signature = signText(NormalDto(packet, signingHeaders));
    request.Body = envelope.AsJson();
    return request;
}

QString TLCTaxApiClient::signText(const QString &normalised) const
{
    // Signs the UTF-8 bytes of the normalised text with RS256 and returns the signature as one
    // Base64 line.
    return TBase64::Line(m_signingKey.Sign(normalised.toUtf8(), TRSAAlgorithm::RS256));
}

const TLCRsaKey &TLCTaxApiClient::serverKey(const QString &text)
{
    // Parses the key only when its text changes or none is cached; the returned reference points
    // at the cached member and stays valid until a call with different text.
    if (text != m_serverKeyText || m_serverKey.isNull())
    {
        m_serverKeyText = text;
        m_serverKey = TLCRsaKey::PublicFromText(text.toUtf8());
    }
    return m_serverKey;
}

QString TLCTaxApiClient::EncryptPacketData(const QString &APlainJson)
{
    // The key and the IV from one draw of the generator.
    const QString drawn = TLCUtils::GenerateRandomString(32 + 16, TLCPacketCrypto::KeyAlphabet());
    // Each call overwrites FSecretKey and FIV, so they always belong to the most recently
    // encrypted invoice.
    FSecretKey = drawn.left(32);
    FIV = drawn.mid(32);
    const QByteArray key = FSecretKey.toLatin1();
    // The UTF-8 JSON is XORed with the 32-byte key, repeated, then encrypted with AES-GCM using
    // the same key and the IV.
    return TLCPacketCrypto::EncryptAesGcm(TLCUtils::XorArray(APlainJson.toUtf8(), key), key, FIV.toLatin1());
}

TLCPacket TLCTaxApiClient::tokenPacket() const
{
    // No uid is given, so the token packet's uid is sent as null.
    return PacketDtoBuilder(TQVAnyJson::Of(TLCPacketData_Token(FClientId)), u"GET_TOKEN"_s, std::nullopt, QString());
}

TLCPacket TLCTaxApiClient::economicPacket(const QString &economicCode) const
{
    return PacketDtoBuilder(TQVAnyJson::Of(TLCPacketData_Economic(economicCode)), u"GET_ECONOMIC_CODE_INFORMATION"_s,
                            QString(), QString());
}

TLCPacket TLCTaxApiClient::fiscalPacket(const QString &fiscalId) const
{
    // The packet carries no data; the given fiscal id replaces the client id unless it is empty.
    return PacketDtoBuilder(QJsonValue(), u"GET_FISCAL_INFORMATION"_s, std::nullopt, fiscalId);
}

TLCPacket TLCTaxApiClient::inquiryByReferencePacket(const QStringList &ARefs) const
{
    return PacketDtoBuilder(TQVAnyJson::Of(TLCPacketData_ReferenceNumber(ARefs)), u"INQUIRY_BY_REFERENCE_NUMBER"_s,
                            std::nullopt, QString());
}

TLCPacket TLCTaxApiClient::inquiryByUidPacket(const QList<TLCPacketData_UidAndFiscalId> &AUF) const
{
    return PacketDtoBuilder(TQVAnyJson::ListOf(AUF), u"INQUIRY_BY_UID"_s, std::nullopt, QString());
}
