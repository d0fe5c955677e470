#pragma once

#include <memory>

#include <openssl/types.h>

#include <QByteArray>
#include <QString>

#include "tax/LevycoreTypes.h"

// The cryptography of the tax client, all on OpenSSL 3: request signatures with the seller's key,
// the invoice packet's AES-256-GCM encryption and the RSA-OAEP wrapping of its key, and Base64.
// Keys are accepted as PEM (PKCS #1 or PKCS #8 / SubjectPublicKeyInfo) and as bare Base64 of the
// DER bytes, the form in which the tax server hands out its keys. Failures throw TLCException.

enum class TRSAAlgorithm
{
    RS256,
    RS384,
    RS512
};

// An RSA key read once from its text and kept, so that signing and encrypting do not read the
// text again each time (reading costs more than the signature). Copies share the key; each copy
// keeps its own prepared signer, so one object is used by one thread at a time.
class TLCRsaKey
{
public:
    TLCRsaKey();
    TLCRsaKey(const TLCRsaKey &other);
    TLCRsaKey &operator=(const TLCRsaKey &other);
    TLCRsaKey(TLCRsaKey &&) noexcept;
    TLCRsaKey &operator=(TLCRsaKey &&) noexcept;
    ~TLCRsaKey();
    // Null when the text is no RSA private key (PEM or Base64 DER; a key behind a pass phrase is
    // refused).
    static TLCRsaKey PrivateFromText(const QByteArray &text);
    // Null when the text is no RSA public key.
    static TLCRsaKey PublicFromText(const QByteArray &text);

    bool isNull() const { return !m_key; }
    // PKCS #1 v1.5 signature; throws TLCException for a null key or a failed signature.
    QByteArray Sign(const QByteArray &input, TRSAAlgorithm algorithm) const;
    // RSA-OAEP (SHA-256, MGF1-SHA-256, no label); throws TLCException.
    QByteArray EncryptOaep(const QByteArray &plain) const;
    // Lower-case hexadecimal SHA-256 of the public half's DER SubjectPublicKeyInfo: one name for
    // one key, whatever form its text came in. Empty for a null key.
    QString PublicFingerprint() const;
    // The private key as unencrypted PKCS #8 PEM; empty for a null or public-only key.
    QByteArray PrivatePem() const;

private:
    struct Signer;
    struct Encryptor;

    explicit TLCRsaKey(EVP_PKEY *key);
    // The signing context made ready once for the algorithm: padding and digest chosen, the
    // digest fetched.
    Signer &signer(TRSAAlgorithm algorithm) const;

    std::shared_ptr<EVP_PKEY> m_key;
    bool m_private = false;
    mutable std::unique_ptr<Signer> m_signer;
    mutable std::unique_ptr<Encryptor> m_encryptor;
};

class TLCRSA
{
public:
    TLCRSA() = delete;

    // Kept for callers that check the library first; OpenSSL 3 is linked, so it always succeeds.
    static void LoadOpenSSL();
    static bool Load();
    // PKCS #1 v1.5 signature of AInput with the private key in AKey (PEM or Base64 DER).
    static QByteArray Sign(const QByteArray &AInput, const QByteArray &AKey, TRSAAlgorithm AAlg);
    // True when AKey reads as an RSA private key.
    static bool IsPrivateKey(const QByteArray &AKey);
    // True when AKey reads as an RSA public key.
    static bool IsPublicKey(const QByteArray &AKey);
};

class TBase64
{
public:
    TBase64() = delete;

    // Standard alphabet, "=" padding, lines of 76 characters joined by CR LF.
    static QByteArray Encode(const QByteArray &ASource);
    // Standard alphabet, "=" padding, one line.
    static QString Line(const QByteArray &bytes);
    static QByteArray Decode(const QByteArray &ASource);
    // RFC 4648 base64url without padding.
    static QByteArray URLEncode(const QByteArray &ASource);
    static QByteArray URLDecode(const QByteArray &ASource);
};

class TLCPacketCrypto
{
public:
    TLCPacketCrypto() = delete;

    // The character set the packet's secret key and IV are drawn from.
    static QString KeyAlphabet();
    // AES-256-GCM with a 16-byte IV, no additional data; Base64 of the ciphertext and its 16-byte tag.
    static QString EncryptAesGcm(const QByteArray &AData, const QByteArray &AKey, const QByteArray &AIV);
    // RSA-OAEP (SHA-256, MGF1-SHA-256, no label) under the public key text; Base64 of the result.
    static QString EncryptSymmetricKey(const QByteArray &APlain, const QString &APublicKey);
    static QString EncryptSymmetricKey(const QByteArray &plain, const TLCRsaKey &publicKey);
};
