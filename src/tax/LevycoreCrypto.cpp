/*
 * Wraps OpenSSL 3 for the tax client. Private and public RSA keys are parsed from PEM or bare
 * Base64 DER text into EVP_PKEY objects, which TLCRsaKey holds. TLCRsaKey builds a signing context
 * per algorithm and one OAEP encryption context the first time each is needed, then caches it.
 * TLCRSA::Sign and TLCUtils::RSA_Sign parse the key text on every call and then delegate to
 * TLCRsaKey::Sign. TLCPacketCrypto encrypts a packet with AES-256-GCM and wraps its key with
 * RSA-OAEP through the same key class. TBase64 provides line-wrapped, single-line and base64url
 * forms, and its single-line encoder writes UTF-16 text directly.
 */
#include "tax/LevycoreCrypto.h"

#include <memory>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Deleters for std::unique_ptr, so that each OpenSSL object is freed with its own *_free function
// when its holder leaves scope, including on the paths that throw.
struct PKeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct PKeyCtxFree
{
    void operator()(EVP_PKEY_CTX *ctx) const { EVP_PKEY_CTX_free(ctx); }
};
// EVP_MD_fetch returns a reference-counted digest that must be released with EVP_MD_free, unlike
// the static digest from EVP_sha256().
struct MdFree
{
    void operator()(EVP_MD *md) const { EVP_MD_free(md); }
};
struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using PKey = std::unique_ptr<EVP_PKEY, PKeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// These fixed wordings are used where the OpenSSL error queue is cleared instead of reported, so
// the exception text does not depend on OpenSSL's message.
const QString UNABLE_TO_LOAD_KEY = u"[RSA] Unable to load private key."_s;
const QString UNSUPPORTED_ALGORITHM = u"[RSA] Unsupported signing algorithm!"_s;
const QString UNABLE_TO_SIGN = u"[RSA] Unable to sign RSA message digest"_s;

// The text of OpenSSL's last error, for messages that have no fixed wording.
QString opensslError(const QString &fallback)
{
    // ERR_get_error pops the earliest queued error. The rest of the queue is cleared so those
    // entries cannot surface in a later message.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    // Zero means the queue held nothing, for example a failure OpenSSL did not record, so the
    // caller's wording is used instead.
    if (code == 0)
        return fallback;
    // ERR_error_string_n truncates to the given size and terminates with a NUL, so the zero-filled
    // buffer always ends as a valid C string.
    char buffer[256] = {};
    ERR_error_string_n(code, buffer, sizeof buffer);
    return QString::fromLatin1(buffer);
}

Bio memoryBio(const QByteArray &bytes)
{
    // BIO_new_mem_buf reads the QByteArray's storage in place, so bytes must outlive the returned
    // Bio. The callers keep both in the same scope.
    return Bio(BIO_new_mem_buf(bytes.constData(), static_cast<int>(bytes.size())));
}

bool isRsa(const PKey &key)
{
    // Rejects null as well as any key of another type, so every reader below returns either an RSA
    // key or nothing.
    return key && EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_RSA;
}

// Bare Base64 of DER bytes, as the tax server and many key files carry keys; empty when the text
// holds anything but Base64.
QByteArray derFromBase64(const QByteArray &text)
{
    // simplified() turns line breaks and runs of whitespace into single spaces, and replace then
    // removes those spaces, so wrapped Base64 decodes as one block. For example, "AB\r\nCD"
    // becomes "ABCD".
    const QByteArray compact = text.simplified().replace(' ', QByteArray());
    if (compact.isEmpty())
        return {};
    // AbortOnBase64DecodingErrors makes any character outside the alphabet fail the whole decode
    // instead of being skipped, so ordinary text is never mistaken for DER.
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

PKey readPrivateKey(const QByteArray &text)
{
    PKey key;
    // A BEGIN marker selects the PEM reader, which takes PKCS #1 as well as PKCS #8 bodies.
    // Otherwise the text must be Base64 of DER bytes.
    if (text.contains("-----BEGIN"))
    {
        const Bio bio = memoryBio(text);
        // A key behind a pass phrase is refused instead of prompting on the terminal.
        key.reset(PEM_read_bio_PrivateKey(
            bio.get(), nullptr, [](char *, int, int, void *) { return 0; }, nullptr));
    }
    else if (const QByteArray der = derFromBase64(text); !der.isEmpty())
    {
        // d2i_AutoPrivateKey detects the key type from the DER structure. It advances the pointer
        // it is given, so a local copy of the data pointer is passed.
        const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
        key.reset(d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size())));
    }
    // A failed parse leaves entries in the error queue. Clearing them keeps a later opensslError
    // from reporting this parse instead of its own failure.
    ERR_clear_error();
    return isRsa(key) ? std::move(key) : PKey();
}

// SubjectPublicKeyInfo or a bare PKCS #1 key, as PEM or as Base64 of the DER bytes.
PKey readPublicKey(const QByteArray &text)
{
    // The whole text is the starting value, so bare Base64 goes straight to derFromBase64 without
    // any PEM handling.
    QByteArray base64 = text;
    if (const qsizetype begin = text.indexOf("-----BEGIN"); begin >= 0)
    {
        // The body runs from after the newline ending the BEGIN line up to the END marker. A
        // marker with no newline after it, or with no END, leaves the input empty, so no key is
        // read.
        const qsizetype bodyStart = text.indexOf('\n', begin);
        const qsizetype end = text.indexOf("-----END", begin);
        base64 = bodyStart >= 0 && end > bodyStart ? text.mid(bodyStart + 1, end - bodyStart - 1) : QByteArray();
    }
    const QByteArray der = derFromBase64(base64);
    PKey key;
    if (!der.isEmpty())
    {
        const auto *p = reinterpret_cast<const unsigned char *>(der.constData());
        // SubjectPublicKeyInfo is tried first. A bare PKCS #1 RSAPublicKey is the fallback.
        key.reset(d2i_PUBKEY(nullptr, &p, static_cast<long>(der.size())));
        if (!key)
        {
            // p is reset to the start because the failed d2i_PUBKEY call may have moved it.
            p = reinterpret_cast<const unsigned char *>(der.constData());
            key.reset(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(der.size())));
        }
    }
    ERR_clear_error();
    return isRsa(key) ? std::move(key) : PKey();
}

// Standard Base64 with "=" padding on one line, written straight into the text it ends up as (a
// packet's Base64 is some kilobytes; encoding to bytes and widening them cost twice).
QString base64Line(const unsigned char *data, size_t size)
{
    static constexpr char16_t ALPHABET[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // There are four output characters for each started 3-byte group. For example, 5 bytes give 4
    // * ((5 + 2) / 3) = 8 characters.
    QString encoded(static_cast<qsizetype>(4 * ((size + 2) / 3)), Qt::Uninitialized);
    // QString stores UTF-16 units, so each Base64 character is written as one char16_t.
    // Qt::Uninitialized leaves every slot to be filled by the code below.
    auto *o = reinterpret_cast<char16_t *>(encoded.data());
    size_t i = 0;
    for (; i + 3 <= size; i += 3)
    {
        // Three bytes pack into 24 bits, which are read as four 6-bit indices. For example, bytes
        // 0x4D 0x61 0x6E give indices 19, 22, 5 and 46, which encode as "TWFu".
        const quint32 group = quint32(data[i]) << 16 | quint32(data[i + 1]) << 8 | data[i + 2];
        o[0] = ALPHABET[group >> 18];
        o[1] = ALPHABET[(group >> 12) & 63];
        o[2] = ALPHABET[(group >> 6) & 63];
        o[3] = ALPHABET[group & 63];
        o += 4;
    }
    // One leftover byte yields two characters and "==", and two leftover bytes yield three
    // characters and "=". For example, a lone 0x4D gives indices 19 and 16, which encode as
    // "TQ==".
    if (i < size)
    {
        const bool two = i + 2 == size;
        const quint32 group = quint32(data[i]) << 16 | (two ? quint32(data[i + 1]) << 8 : 0);
        o[0] = ALPHABET[group >> 18];
        o[1] = ALPHABET[(group >> 12) & 63];
        o[2] = two ? ALPHABET[(group >> 6) & 63] : u'=';
        o[3] = u'=';
    }
    return encoded;
}
} // namespace

void TLCRSA::LoadOpenSSL()
{
    Load();
}

bool TLCRSA::Load()
{
    return true;
}

bool TLCRSA::IsPrivateKey(const QByteArray &AKey)
{
    // The text is fully parsed and the key is thrown away. A key behind a pass phrase, or any
    // non-RSA key, counts as false.
    return readPrivateKey(AKey) != nullptr;
}

bool TLCRSA::IsPublicKey(const QByteArray &AKey)
{
    return readPublicKey(AKey) != nullptr;
}

// The key text is parsed again on every call. Callers that sign repeatedly with the same key avoid
// this cost by keeping a TLCRsaKey.
QByteArray TLCRSA::Sign(const QByteArray &AInput, const QByteArray &AKey, TRSAAlgorithm AAlg)
{
    LoadOpenSSL();
    const TLCRsaKey key = TLCRsaKey::PrivateFromText(AKey);
    if (key.isNull())
        throw TLCException(UNABLE_TO_LOAD_KEY);
    return key.Sign(AInput, AAlg);
}

// The shared_ptr takes ownership with EVP_PKEY_free as its deleter, so every copy of this object
// shares one EVP_PKEY and the last copy frees it.
TLCRsaKey::TLCRsaKey(EVP_PKEY *key) : m_key(key, EVP_PKEY_free)
{
}

TLCRsaKey TLCRsaKey::PrivateFromText(const QByteArray &text)
{
    PKey key = readPrivateKey(text);
    if (!key)
        return {};
    // release() hands the key from the unique_ptr to the shared_ptr, so it has a single owner.
    // m_private is set only here, and it is what Sign and PrivatePem require.
    TLCRsaKey result(key.release());
    result.m_private = true;
    return result;
}

TLCRsaKey TLCRsaKey::PublicFromText(const QByteArray &text)
{
    PKey key = readPublicKey(text);
    // Keys made here keep m_private false, so Sign and PrivatePem refuse them.
    return key ? TLCRsaKey(key.release()) : TLCRsaKey();
}

// The cached signing state of one TLCRsaKey object: the algorithm it was built for, a context
// bound to m_key, and the digest fetched for that algorithm.
struct TLCRsaKey::Signer
{
    TRSAAlgorithm algorithm = TRSAAlgorithm::RS256;
    std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree> context;
    std::unique_ptr<EVP_MD, MdFree> digest;
};

// A single encrypt context, built on the first EncryptOaep call and kept for later calls.
struct TLCRsaKey::Encryptor
{
    std::unique_ptr<EVP_PKEY_CTX, PKeyCtxFree> context;
};

TLCRsaKey::TLCRsaKey() = default;

// Copies share m_key but start with no cached Signer or Encryptor. Each copy builds its own
// contexts on first use, so no context is ever shared between copies.
TLCRsaKey::TLCRsaKey(const TLCRsaKey &other) : m_key(other.m_key), m_private(other.m_private)
{
}

TLCRsaKey &TLCRsaKey::operator=(const TLCRsaKey &other)
{
    if (this != &other)
    {
        m_key = other.m_key;
        m_private = other.m_private;
        // The cached contexts were bound to the old key, so they are dropped. The next Sign or
        // EncryptOaep call rebuilds them for the new key.
        m_signer.reset();
        m_encryptor.reset();
    }
    return *this;
}

// Moving transfers the key and the cached contexts together.
TLCRsaKey::TLCRsaKey(TLCRsaKey &&) noexcept = default;
TLCRsaKey &TLCRsaKey::operator=(TLCRsaKey &&) noexcept = default;
TLCRsaKey::~TLCRsaKey() = default;

TLCRsaKey::Signer &TLCRsaKey::signer(TRSAAlgorithm algorithm) const
{
    // The cached context is reused only when the algorithm matches. Alternating between RS256 and
    // RS384 therefore rebuilds the context on each switch.
    if (m_signer && m_signer->algorithm == algorithm)
        return *m_signer;
    // Any value other than RS384 or RS512 maps to SHA256.
    const char *name = algorithm == TRSAAlgorithm::RS384   ? "SHA384"
                       : algorithm == TRSAAlgorithm::RS512 ? "SHA512"
                                                           : "SHA256";
    auto made = std::make_unique<Signer>();
    made->algorithm = algorithm;
    made->digest.reset(EVP_MD_fetch(nullptr, name, nullptr));
    made->context.reset(EVP_PKEY_CTX_new_from_pkey(nullptr, m_key.get(), nullptr));
    // The steps run in order and stop at the first failure: the context is set up for signing,
    // then given PKCS #1 v1.5 padding and the digest whose hash EVP_PKEY_sign will wrap.
    const bool ready = made->digest && made->context && EVP_PKEY_sign_init(made->context.get()) == 1
                       && EVP_PKEY_CTX_set_rsa_padding(made->context.get(), RSA_PKCS1_PADDING) == 1
                       && EVP_PKEY_CTX_set_signature_md(made->context.get(), made->digest.get()) == 1;
    ERR_clear_error();
    // m_signer is replaced only after every step succeeds, so a failed build leaves the previously
    // cached context in place.
    if (!ready)
        throw TLCException(UNABLE_TO_SIGN);
    m_signer = std::move(made);
    return *m_signer;
}

QByteArray TLCRsaKey::Sign(const QByteArray &input, TRSAAlgorithm algorithm) const
{
    // A key read as public only is refused here, even though it loaded.
    if (!m_key || !m_private)
        throw TLCException(UNABLE_TO_LOAD_KEY);
    Signer &prepared = signer(algorithm);
    unsigned char hash[EVP_MAX_MD_SIZE] = {};
    unsigned int hashLength = 0;
    size_t length = 0;
    QByteArray signature;
    // The input is hashed first because EVP_PKEY_sign signs a finished digest, not the message
    // itself. The EVP_PKEY_sign call with a null buffer only reports the signature length.
    bool ok = EVP_Digest(input.constData(), static_cast<size_t>(input.size()), hash, &hashLength, prepared.digest.get(),
                         nullptr)
                  == 1
              && EVP_PKEY_sign(prepared.context.get(), nullptr, &length, hash, hashLength) == 1;
    if (ok)
    {
        signature.resize(static_cast<qsizetype>(length));
        // This second call writes into the sized buffer and updates length to the bytes actually
        // written. The resize after the error check trims the signature to that length.
        ok = EVP_PKEY_sign(prepared.context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length, hash,
                           hashLength)
             == 1;
    }
    ERR_clear_error();
    if (!ok)
        throw TLCException(UNABLE_TO_SIGN);
    signature.resize(static_cast<qsizetype>(length));
    return signature;
}

QByteArray TLCRsaKey::EncryptOaep(const QByteArray &plain) const
{
    if (!m_key)
        throw TLCException(u"the server's public key is not an RSA key"_s);
    // The context is built once per object and then reused. Its settings never vary, so unlike the
    // signer it never needs rebuilding.
    if (!m_encryptor)
    {
        auto made = std::make_unique<Encryptor>();
        made->context.reset(EVP_PKEY_CTX_new(m_key.get(), nullptr));
        // SHA-256 serves both as the OAEP hash and as the MGF1 hash. EVP_sha256 returns a static
        // digest, so nothing here needs freeing.
        const bool ready = made->context && EVP_PKEY_encrypt_init(made->context.get()) == 1
                           && EVP_PKEY_CTX_set_rsa_padding(made->context.get(), RSA_PKCS1_OAEP_PADDING) == 1
                           && EVP_PKEY_CTX_set_rsa_oaep_md(made->context.get(), EVP_sha256()) == 1
                           && EVP_PKEY_CTX_set_rsa_mgf1_md(made->context.get(), EVP_sha256()) == 1;
        if (!ready)
            throw TLCException(opensslError(u"RSA-OAEP encryption failed"_s));
        m_encryptor = std::move(made);
    }
    EVP_PKEY_CTX *ctx = m_encryptor->context.get();
    const auto *in = reinterpret_cast<const unsigned char *>(plain.constData());
    size_t length = 0;
    // The null-buffer call only sizes the output. If either call fails, for example on a plaintext
    // too long for the key and padding, opensslError reports OpenSSL's reason.
    bool ok = EVP_PKEY_encrypt(ctx, nullptr, &length, in, static_cast<size_t>(plain.size())) == 1;
    QByteArray out;
    if (ok)
    {
        out.resize(static_cast<qsizetype>(length));
        ok = EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char *>(out.data()), &length, in,
                              static_cast<size_t>(plain.size()))
             == 1;
    }
    if (!ok)
        throw TLCException(opensslError(u"RSA-OAEP encryption failed"_s));
    out.resize(static_cast<qsizetype>(length));
    return out;
}

QString TLCRsaKey::PublicFingerprint() const
{
    if (!m_key)
        return {};
    unsigned char *der = nullptr;
    // i2d_PUBKEY with a null target allocates the DER buffer itself. The bytes are copied out and
    // the buffer is released with OPENSSL_free before hashing.
    const int length = i2d_PUBKEY(m_key.get(), &der);
    if (length <= 0)
        return {};
    const QByteArray bytes(reinterpret_cast<const char *>(der), length);
    OPENSSL_free(der);
    unsigned char digest[EVP_MAX_MD_SIZE] = {};
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &digestLength, EVP_sha256(), nullptr)
        != 1)
        return {};
    // The 32 SHA-256 bytes become 64 lower-case hexadecimal characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), digestLength).toHex());
}

QByteArray TLCRsaKey::PrivatePem() const
{
    if (!m_key || !m_private)
        return {};
    // The PEM is written into a memory BIO with no cipher and no pass phrase. It is copied into a
    // QByteArray because BIO_get_mem_data only points into the BIO, which is freed on return.
    const Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), m_key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(length));
}

QString TLCUtils::RSA_Sign(const QByteArray &APayload, const QByteArray &APrivateKey)
{
    // The signature bytes become single-line standard Base64. Base64 is plain ASCII, so Latin-1
    // conversion is exact.
    return QString::fromLatin1(TLCRSA::Sign(APayload, APrivateKey, TRSAAlgorithm::RS256).toBase64());
}

QByteArray TBase64::Encode(const QByteArray &ASource)
{
    const QByteArray flat = ASource.toBase64();
    QByteArray result;
    // Reserves room for one CR LF per full 76-character block. For example, 152 characters give
    // two lines joined by one separator.
    result.reserve(flat.size() + flat.size() / 76 * 2);
    for (qsizetype i = 0; i < flat.size(); i += 76)
    {
        // The separator goes only between lines, so the output never ends in CR LF and input
        // shorter than 77 characters gets none.
        if (i > 0)
            result += "\r\n";
        result += flat.mid(i, 76);
    }
    return result;
}

QString TBase64::Line(const QByteArray &bytes)
{
    return base64Line(reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

QByteArray TBase64::Decode(const QByteArray &ASource)
{
    // QByteArray::fromBase64 skips characters outside the alphabet, so the CR LF breaks written by
    // Encode are ignored on decoding.
    return QByteArray::fromBase64(ASource);
}

QByteArray TBase64::URLEncode(const QByteArray &ASource)
{
    return ASource.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray TBase64::URLDecode(const QByteArray &ASource)
{
    QByteArray padded = ASource;
    // Padding restores a length divisible by four. Ten characters get two "=" because (4 - 10 % 4)
    // % 4 = 2, and a multiple of four gets none.
    padded.append((4 - ASource.size() % 4) % 4, '=');
    padded.replace('-', '+').replace('_', '/');
    return QByteArray::fromBase64(padded);
}

QString TLCPacketCrypto::KeyAlphabet()
{
    return u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890"_s;
}

QString TLCPacketCrypto::EncryptAesGcm(const QByteArray &AData, const QByteArray &AKey, const QByteArray &AIV)
{
    // AES-256 needs exactly 32 key bytes. The 16-byte IV differs from GCM's usual 12, so its
    // length is set explicitly further down.
    if (AKey.size() != 32 || AIV.size() != 16)
        throw TLCException(u"AES-256-GCM needs a 32-byte key and a 16-byte IV"_s);
    const std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    const auto *key = reinterpret_cast<const unsigned char *>(AKey.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(AIV.constData());
    // GCM adds no padding, so the ciphertext is exactly as long as the data. The 16-byte tag is
    // written directly after it in the same buffer.
    QByteArray out(AData.size() + 16, Qt::Uninitialized);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    int last = 0;
    // Fetched once: looking the cipher up by name costs about as much as encrypting a packet.
    static EVP_CIPHER *const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    // The order matters. The cipher is chosen first without a key or IV, so that the IV length can
    // be set to 16 before the second init supplies both. Final writes no data for GCM but must
    // come before the tag is read.
    const bool ok =
        ctx && cipher && EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, 16, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key, iv) == 1
        && EVP_EncryptUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char *>(AData.constData()),
                             static_cast<int>(AData.size()))
               == 1
        && EVP_EncryptFinal_ex(ctx.get(), o + written, &last) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, o + written + last) == 1;
    if (!ok)
        throw TLCException(opensslError(u"AES-GCM encryption failed"_s));
    // For example, 100 data bytes give 116 bytes with the tag, which encode as 156 Base64
    // characters.
    return base64Line(o, static_cast<size_t>(written + last + 16));
}

QString TLCPacketCrypto::EncryptSymmetricKey(const QByteArray &APlain, const QString &APublicKey)
{
    // The public key text is parsed on every call. A failed parse gives a null key, which
    // EncryptOaep rejects with TLCException.
    return EncryptSymmetricKey(APlain, TLCRsaKey::PublicFromText(APublicKey.toUtf8()));
}

QString TLCPacketCrypto::EncryptSymmetricKey(const QByteArray &plain, const TLCRsaKey &publicKey)
{
    const QByteArray cipher = publicKey.EncryptOaep(plain);
    return base64Line(reinterpret_cast<const unsigned char *>(cipher.constData()), static_cast<size_t>(cipher.size()));
}
