/*
 * Moves the seller's RSA private key into the secret store and reads it back by reference.
 * Encoding parses the trimmed text and stores the key's own PEM export, not the typed text, under
 * the prefix followed by the first 32 characters of the public fingerprint. Decoding checks that
 * the reference names a tax key and then fetches the bytes. Failures become Result errors carrying
 * TaxKeyError codes.
 */
#include "tax/TaxPrivateKey.h"

#include "foundation/SecretStore.h"
#include "tax/LevycoreCrypto.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString SECRET_PREFIX = u"tax-key-"_s;
// Half the digest names a key well enough and keeps the name short.
constexpr int FINGERPRINT_CHARS = 32;
const QString NOT_A_KEY_TEXT = u"متن داده شده کلید خصوصی RSA نیست."_s;
const QString NO_SUCH_KEY_TEXT = u"کلید خصوصی فروشنده در انبار رمزها پیدا نشد."_s;

// The enum's number is the error code, so NotAKey gives 1.
int code(TaxKeyError error)
{
    return static_cast<int>(error);
}
} // namespace

Durvan::Result<QString> EncodePrivateKeyText(ISecretStore &store, const QString &text)
{
    const TLCRsaKey key = TLCRsaKey::PrivateFromText(text.trimmed().toUtf8());
    const QByteArray pem = key.PrivatePem();
    if (key.isNull() || pem.isEmpty())
        return Durvan::makeError(code(TaxKeyError::NotAKey), NOT_A_KEY_TEXT);
    const Durvan::Result<QString> stored =
        store.store(SECRET_PREFIX + key.PublicFingerprint().left(FINGERPRINT_CHARS), pem);
    if (!stored)
        return Durvan::makeError(code(TaxKeyError::StoreFailed), stored.error().message);
    return stored.value();
}

Durvan::Result<QByteArray> DecodePrivateKeyText(ISecretStore &store, const QString &reference)
{
    // A reference to any other secret is refused before the store is asked.
    if (!Durvan::SecretNameOfReference(reference).startsWith(SECRET_PREFIX))
        return Durvan::makeError(code(TaxKeyError::NotFound), NO_SUCH_KEY_TEXT);
    const Durvan::Result<QByteArray> fetched = store.fetch(reference);
    if (!fetched)
        return Durvan::makeError(code(TaxKeyError::NotFound), NO_SUCH_KEY_TEXT + u'\n' + fetched.error().message);
    return fetched.value();
}
