/*
 * Checks the client's RSA signing, Base64 forms and packet encryption against checks that do not
 * use the client's own code. Signatures are verified by the openssl command. Packets and keys are
 * decrypted through OpenSSL's EVP calls with the test key pair from SellerKeys. exceptionText
 * turns a thrown TLCException into its message, so refusal cases can be compared as text.
 */
#include <gtest/gtest.h>

#include <memory>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <QFile>
#include <QTemporaryDir>

#include "TaxApiTestSupport.h"
#include "tax/LevycoreApiClient.h"
#include "tax/LevycoreCrypto.h"

using namespace Qt::Literals::StringLiterals;
using TaxApiTest::SellerKeys;

namespace
{
// A key failure is reported through EXPECT, but the keys are still returned so the test can go on
// to fail on its own checks.
const SellerKeys &keys()
{
    const SellerKeys &k = SellerKeys::get();
    EXPECT_TRUE(k.ok) << k.error.toStdString();
    return k;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Checked by the openssl command, not by our own code.
bool opensslVerifies(const QByteArray &data, const QByteArray &signature)
{
    // The temporary directory is deleted on return. openssl runs inside it with relative file
    // names and verifies against the public key file.
    QTemporaryDir dir;
    return writeFile(dir.filePath(u"data"_s), data) && writeFile(dir.filePath(u"sig"_s), signature)
           && TaxApiTest::runOpenssl(dir.path(), {u"dgst"_s, u"-sha256"_s, u"-verify"_s, keys().publicPath,
                                                  u"-signature"_s, u"sig"_s, u"data"_s});
}

// The test's own decryption of the invoice packet, straight on OpenSSL's EVP calls.
QByteArray aesGcmDecrypt(const QByteArray &sealed, const QByteArray &key, const QByteArray &iv)
{
    // The unique_ptr frees the context on every path out, including an early failure in the chain
    // below.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                              &EVP_CIPHER_CTX_free);
    // EncryptAesGcm's output is the ciphertext followed by the 16-byte GCM tag, which is why
    // sealed is plain plus 16 bytes long.
    const QByteArray body = sealed.left(sealed.size() - 16);
    QByteArray tag = sealed.right(16);
    QByteArray plain(body.size() + 16, '\0');
    int n = 0;
    int last = 0;
    // The IV length must be set before the key and IV are loaded, because the 16-byte IV differs
    // from GCM's default length of 12.
    const bool ok =
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData()))
               == 1
        && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &n,
                             reinterpret_cast<const unsigned char *>(body.constData()), static_cast<int>(body.size()))
               == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + n, &last) == 1;
    // A failure returns a visible marker rather than an empty array, so a failed comparison prints
    // the reason.
    return ok ? plain.left(n + last) : QByteArray("<tag mismatch>");
}

QByteArray oaepDecrypt(const QByteArray &cipher)
{
    BIO *bio = BIO_new_mem_buf(keys().pkcs8Pem.constData(), static_cast<int>(keys().pkcs8Pem.size()));
    EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new(key, nullptr);
    size_t length = 512;
    QByteArray out(512, '\0');
    // RSA-OAEP with SHA-256 for both the digest and MGF1. length goes in as the 512-byte buffer
    // size and comes back as the plaintext size.
    const bool ok = EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1
                    && EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha256()) == 1
                    && EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha256()) == 1
                    && EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char *>(out.data()), &length,
                                        reinterpret_cast<const unsigned char *>(cipher.constData()),
                                        static_cast<size_t>(cipher.size()))
                           == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok ? out.left(static_cast<qsizetype>(length)) : QByteArray();
}

// Other exception types are not caught here and propagate to gtest.
QString exceptionText(const std::function<void()> &call)
{
    try
    {
        call();
    }
    catch (const TLCException &e)
    {
        return e.message();
    }
    return u"<no exception>"_s;
}
} // namespace

TEST(TaxSigning, SignatureIsOneLineOfBase64AndVerifiesWithThePublicKey)
{
    const QByteArray payload = u"C#####C###GET_TOKEN#T#false###T##"_s.toUtf8();
    const QString signature = TLCUtils::RSA_Sign(payload, keys().pkcs8Pem);
    // A 2048-bit key gives a 256-byte signature. Base64 of that is 4 × ceil(256 / 3) = 344
    // characters. Since 256 mod 3 is 1, the text ends in two padding characters.
    EXPECT_EQ(signature.size(), 344);
    EXPECT_FALSE(signature.contains(u'\r') || signature.contains(u'\n'));
    EXPECT_TRUE(signature.endsWith(u'='));
    EXPECT_TRUE(opensslVerifies(payload, QByteArray::fromBase64(signature.toLatin1())));
    // A single added byte is enough to make verification fail.
    EXPECT_FALSE(opensslVerifies(payload + ' ', QByteArray::fromBase64(signature.toLatin1())));
}

TEST(TaxSigning, EveryKeyFormGivesTheSameDeterministicSignature)
{
    // Fifteen bytes, including the two written as hex escapes.
    const QByteArray payload("invoice text \xd9\x81", 15);
    const QByteArray expected = TLCRSA::Sign(payload, keys().pkcs8Pem, TRSAAlgorithm::RS256);
    // Equal signatures on repeated calls, and across PKCS#8, PKCS#1 and Base64 DER forms of one
    // key, require deterministic signing.
    EXPECT_EQ(TLCRSA::Sign(payload, keys().pkcs8Pem, TRSAAlgorithm::RS256), expected);
    EXPECT_EQ(TLCRSA::Sign(payload, keys().pkcs1Pem, TRSAAlgorithm::RS256), expected);
    EXPECT_EQ(TLCRSA::Sign(payload, keys().derBase64, TRSAAlgorithm::RS256), expected);
    // The signature length follows the key size, not the hash, so RS512 also gives 256 bytes.
    EXPECT_EQ(TLCRSA::Sign(payload, keys().pkcs8Pem, TRSAAlgorithm::RS512).size(), 256);
    EXPECT_NE(TLCRSA::Sign(payload, keys().pkcs8Pem, TRSAAlgorithm::RS384), expected);
}

TEST(TaxSigning, PublicKeyOrGarbageIsRefusedAsPrivateKey)
{
    const QString refused = u"[RSA] Unable to load private key."_s;
    // A public key, garbage, empty input and a short Base64 string all get the same refusal text,
    // and none counts as a private key.
    for (const QByteArray &key : {keys().publicPem, QByteArray("garbage"), QByteArray(), QByteArray("AAAA")})
    {
        EXPECT_EQ(exceptionText([&] { TLCUtils::RSA_Sign("x", key); }), refused) << key.toStdString();
        EXPECT_FALSE(TLCRSA::IsPrivateKey(key));
    }
    EXPECT_TRUE(TLCRSA::IsPrivateKey(keys().derBase64));
    EXPECT_TRUE(TLCRSA::IsPublicKey(keys().publicPem));
    // A correct PEM header around a body that is not a key does not make a public key.
    EXPECT_FALSE(TLCRSA::IsPublicKey("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
}

TEST(TaxBase64, StandardAndUrlSafeForms)
{
    // Every 6-bit group of these bytes is 62 or 63, so the result shows the two characters that
    // differ between the forms: +/ against -_.
    const QByteArray fbffff("\xfb\xff\xff", 3);
    EXPECT_EQ(TBase64::URLEncode(fbffff), QByteArray("-___"));
    EXPECT_EQ(TBase64::URLDecode("-___"), fbffff);
    // The URL-safe form drops padding, so a single zero byte becomes AA rather than AA==.
    EXPECT_EQ(TBase64::URLEncode(QByteArray(1, '\0')), QByteArray("AA"));
    EXPECT_EQ(TBase64::URLDecode("AA"), QByteArray(1, '\0'));
    EXPECT_EQ(TBase64::Encode(fbffff), QByteArray("+///"));

    const QByteArray long58(58, 'x');
    // Encode breaks lines after 76 characters: 57 bytes fill exactly 76 and get no break, while 58
    // bytes get CRLF at position 76. Decode accepts the break, and the URL-safe form never wraps.
    EXPECT_TRUE(TBase64::Encode(QByteArray(57, 'x')).indexOf("\r\n") < 0);
    const QByteArray wrapped = TBase64::Encode(long58);
    EXPECT_EQ(wrapped.indexOf("\r\n"), 76);
    EXPECT_EQ(TBase64::Decode(wrapped), long58);
    EXPECT_LT(TBase64::URLEncode(long58).indexOf('\n'), 0);
    EXPECT_EQ(TBase64::URLDecode(TBase64::URLEncode(long58)), long58);

    // The one-line form of signatures and packets: every tail length and every byte value.
    QByteArray bytes;
    // Lengths 0 to 299 cover every remainder mod 3. Because 167 is odd, i × 167 + 13 mod 256 takes
    // every byte value within the first 256 steps.
    for (int i = 0; i < 300; ++i)
    {
        EXPECT_EQ(TBase64::Line(bytes), QString::fromLatin1(bytes.toBase64())) << i;
        bytes.append(static_cast<char>((i * 167 + 13) % 256));
    }
}

TEST(TaxPacketCrypto, AesGcmWithSixteenByteIvDecryptsInTheTest)
{
    // A 32-byte key and a 16-byte IV; a 31-byte key or a 12-byte IV must throw.
    const QByteArray key = "abcdefghijklmnopqrstuvwxyzABCDEF";
    const QByteArray iv = "0123456789abcdef";
    const QByteArray plain = "{\"header\":{\"inno\":\"000000000A\"}}";
    const QByteArray sealed = QByteArray::fromBase64(TLCPacketCrypto::EncryptAesGcm(plain, key, iv).toLatin1());
    EXPECT_EQ(sealed.size(), plain.size() + 16);
    EXPECT_EQ(aesGcmDecrypt(sealed, key, iv), plain);
    EXPECT_FALSE(exceptionText([&] { TLCPacketCrypto::EncryptAesGcm(plain, key.left(31), iv); }).isEmpty());
    EXPECT_FALSE(exceptionText([&] { TLCPacketCrypto::EncryptAesGcm(plain, key, iv.left(12)); }).isEmpty());
}

TEST(TaxPacketCrypto, SymmetricKeyTakesPemAndDerServerKeysAndRefusesOthers)
{
    const QByteArray hexKey(64, 'a');
    // Removes the header line and the footer from the PEM, leaving the key's DER bytes.
    const QByteArray der =
        QByteArray::fromBase64(keys().publicPem.split('\n').mid(1).join().replace("-----END PUBLIC KEY-----", ""));
    for (const QString &serverKey : {QString::fromLatin1(keys().publicPem), QString::fromLatin1(der.toBase64())})
    {
        const QByteArray cipher =
            QByteArray::fromBase64(TLCPacketCrypto::EncryptSymmetricKey(hexKey, serverKey).toLatin1());
        // Both key forms give a 256-byte ciphertext that the private key opens back to the hex
        // key.
        EXPECT_EQ(cipher.size(), 256);
        EXPECT_EQ(oaepDecrypt(cipher), hexKey);
    }
    EXPECT_NE(exceptionText([&] { TLCPacketCrypto::EncryptSymmetricKey(hexKey, u"not a key"_s); }),
              u"<no exception>"_s);
}

TEST(TaxPacketCrypto, EachPacketDrawsFreshKeyAndIvAndDecryptsBackToTheInvoice)
{
    TLCTaxApiClient client;
    const QString json = TaxApiTest::sampleInvoice(u"A1B2C3"_s, 10).AsJson();
    // Each call draws a new key and IV from KeyAlphabet, with a 32-character key and a
    // 16-character IV, and keeps them readable on the client.
    const QString first = client.EncryptPacketData(json);
    const QString key1 = client.SecretKey();
    const QString iv1 = client.IV();
    client.EncryptPacketData(json);
    EXPECT_NE(client.SecretKey(), key1);
    EXPECT_NE(client.IV(), iv1);
    for (const QString &drawn : {key1, iv1})
    {
        for (const QChar c : drawn)
            EXPECT_TRUE(TLCPacketCrypto::KeyAlphabet().contains(c));
    }
    EXPECT_EQ(key1.size(), 32);
    EXPECT_EQ(iv1.size(), 16);
    const QByteArray xored = aesGcmDecrypt(QByteArray::fromBase64(first.toLatin1()), key1.toLatin1(), iv1.toLatin1());
    // The packet is XORed with the key before AES-GCM, so undoing the XOR after decrypting gives
    // back the invoice JSON.
    EXPECT_EQ(TLCUtils::XorArray(xored, key1.toLatin1()), json.toUtf8());
    // The Base64 length of the JSON bytes plus the 16-byte tag, n + 16, is 4 × ceil((n + 16) / 3),
    // written here in integer arithmetic.
    EXPECT_EQ(first.size(), 4 * ((json.toUtf8().size() + 16 + 2) / 3));
}
