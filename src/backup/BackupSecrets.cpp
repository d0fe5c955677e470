/*
 * Seals a profile's secrets under a passphrase for a backup pack and opens them again on restore,
 * and gathers or names those secrets for the rest of the backup. Seal draws a fresh salt and
 * nonce, derives a key with scrypt and encrypts the serialized secrets with AES-256-GCM, writing
 * every parameter into a compact JSON entry. Open reads that entry back, refuses any cost above
 * the caps before deriving, and lets the GCM tag decide whether the passphrase was right. Collect
 * and TakeClearSecrets supply the secrets a pack carries, and Describe and DescribeAll turn secret
 * names into the words the log shows.
 */
#include "backup/BackupSecrets.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "backup/BackupEntries.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::BackupSecrets
{
namespace
{
constexpr int FORMAT_VERSION = 1;
const QString TAX_KEY_PREFIX = QStringLiteral("tax-key-");
constexpr int KEY_SIZE = 32;
constexpr int SALT_SIZE = 16;
constexpr int NONCE_SIZE = 12;
constexpr int TAG_SIZE = 16;
// scrypt at N = 2^15, r = 8: 32 MB and about a tenth of a second per guess on a desktop.
constexpr quint64 SCRYPT_N = 1u << 15;
constexpr quint64 SCRYPT_R = 8;
constexpr quint64 SCRYPT_P = 1;
// What a pack may ask of the derivation: more would let a crafted pack hold the program for
// minutes or take gigabytes.
constexpr quint64 MAX_SCRYPT_N = 1u << 20;
constexpr quint64 MAX_SCRYPT_R = 16;
constexpr quint64 MAX_SCRYPT_P = 4;
// 128·r·N bytes is the derivation's main block: the defaults take 128·8·2^15 = 32 MB, while N =
// 2^20 with r = 16 would take 2 GB and is refused.
constexpr quint64 MAX_SCRYPT_MEMORY = 256ull * 1024 * 1024;
// The sealed secrets of a profile are a few kilobytes; anything far larger is no such entry.
constexpr qsizetype MAX_SEALED_SIZE = 4 * 1024 * 1024;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Error damaged()
{
    return makeError(static_cast<int>(OpenError::Damaged), u"بخش کلیدها و رمزهای فایل پشتیبان خراب است"_s);
}

Error wrongPassphrase()
{
    return makeError(static_cast<int>(OpenError::WrongPassphrase), u"رمز عبور کلیدها و رمزها نادرست است"_s);
}

Error cipherFailed()
{
    return makeError(static_cast<int>(OpenError::Damaged), u"رمزنگاری کلیدها و رمزها انجام نشد"_s);
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

unsigned char *bytesOf(QByteArray &bytes)
{
    return reinterpret_cast<unsigned char *>(bytes.data());
}

// The derivation's parameters are sealed with the secrets, so a pack edited to ask for a cheaper
// derivation fails the tag check instead of weakening the seal.
QByteArray associatedData(quint64 n, quint64 r, quint64 p)
{
    return "durvan-backup-secrets/" + QByteArray::number(FORMAT_VERSION) + "/scrypt/" + QByteArray::number(n) + '/'
           + QByteArray::number(r) + '/' + QByteArray::number(p);
}

Result<QByteArray> deriveKey(const QString &passphrase, const QByteArray &salt, quint64 n, quint64 r, quint64 p)
{
    const QByteArray secret = passphrase.toUtf8();
    QByteArray key(KEY_SIZE, '\0');
    // The memory limit is the 256 MB cap plus one megabyte of headroom, so a cost that
    // acceptableCost has passed is not turned down by OpenSSL's own limit.
    if (EVP_PBE_scrypt(secret.constData(), static_cast<size_t>(secret.size()), bytesOf(salt),
                       static_cast<size_t>(salt.size()), n, r, p, MAX_SCRYPT_MEMORY + 1024 * 1024, bytesOf(key),
                       KEY_SIZE)
        != 1)
        return cipherFailed();
    return key;
}

bool randomBytes(QByteArray &bytes)
{
    return RAND_bytes(bytesOf(bytes), static_cast<int>(bytes.size())) == 1;
}

bool acceptableCost(quint64 n, quint64 r, quint64 p)
{
    // N must be a power of two above 1: 1024 passes because 1024 & 1023 is 0, while 1000 fails.
    const bool powerOfTwo = n > 1 && (n & (n - 1)) == 0;
    return powerOfTwo && n <= MAX_SCRYPT_N && r >= 1 && r <= MAX_SCRYPT_R && p >= 1 && p <= MAX_SCRYPT_P
           && 128 * r * n <= MAX_SCRYPT_MEMORY;
}

QByteArray fromBase64(const QJsonValue &value, bool &ok)
{
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // ok only ever goes from true to false, so the three decodes can share one flag and be checked
    // once afterwards. A value that is not a string decodes as empty text and would otherwise
    // pass, so isString is checked as well.
    ok = ok && value.isString() && decoded;
    return decoded.decoded;
}
} // namespace

Result<QByteArray> Seal(const QHash<QString, QByteArray> &secrets, const QString &passphrase)
{
    QByteArray salt(SALT_SIZE, '\0');
    QByteArray nonce(NONCE_SIZE, '\0');
    if (!randomBytes(salt) || !randomBytes(nonce))
        return cipherFailed();
    const Result<QByteArray> key = deriveKey(passphrase, salt, SCRYPT_N, SCRYPT_R, SCRYPT_P);
    if (!key)
        return key.error();
    const QByteArray plain = BackupEntries::SecretsBytes(secrets);
    const QByteArray aad = associatedData(SCRYPT_N, SCRYPT_R, SCRYPT_P);
    // GCM's ciphertext is as long as the plain text, so the 16-byte tag is written straight after
    // it in the same buffer.
    QByteArray sealed(plain.size() + TAG_SIZE, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key.value()), bytesOf(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytesOf(aad), static_cast<int>(aad.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), bytesOf(sealed), &length, bytesOf(plain), static_cast<int>(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), bytesOf(sealed) + length, &finalLength) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, bytesOf(sealed) + plain.size()) != 1)
        return cipherFailed();
    QJsonObject object{
        {u"v"_s, FORMAT_VERSION},
        {u"kdf"_s, u"scrypt"_s},
        {u"N"_s, static_cast<qint64>(SCRYPT_N)},
        {u"r"_s, static_cast<qint64>(SCRYPT_R)},
        {u"p"_s, static_cast<qint64>(SCRYPT_P)},
        {u"salt"_s, QString::fromLatin1(salt.toBase64())},
        {u"nonce"_s, QString::fromLatin1(nonce.toBase64())},
        {u"sealed"_s, QString::fromLatin1(sealed.toBase64())},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Result<QHash<QString, QByteArray>> Open(const QByteArray &sealedEntry, const QString &passphrase)
{
    // A size cap is applied before parsing, so a crafted entry cannot make the JSON parser or the
    // base64 decoders handle megabytes of input.
    if (sealedEntry.size() > MAX_SEALED_SIZE)
        return damaged();
    const QJsonObject object = QJsonDocument::fromJson(sealedEntry).object();
    if (object.value(u"v"_s).toInt() != FORMAT_VERSION || object.value(u"kdf"_s).toString() != u"scrypt"_s)
        return damaged();
    const auto number = [&object](const QString &key) {
        // A key that is missing or not a number gives -1, and any value outside 1..2^20 becomes 0,
        // which acceptableCost rejects for N, r and p alike.
        const double value = object.value(key).toDouble(-1);
        return value >= 1 && value <= double(MAX_SCRYPT_N) ? static_cast<quint64>(value) : quint64(0);
    };
    const quint64 n = number(u"N"_s);
    const quint64 r = number(u"r"_s);
    const quint64 p = number(u"p"_s);
    bool ok = acceptableCost(n, r, p);
    const QByteArray salt = fromBase64(object.value(u"salt"_s), ok);
    const QByteArray nonce = fromBase64(object.value(u"nonce"_s), ok);
    const QByteArray sealed = fromBase64(object.value(u"sealed"_s), ok);
    if (!ok || salt.size() != SALT_SIZE || nonce.size() != NONCE_SIZE || sealed.size() < TAG_SIZE)
        return damaged();

    const Result<QByteArray> key = deriveKey(passphrase, salt, n, r, p);
    if (!key)
        return key.error();
    const QByteArray aad = associatedData(n, r, p);
    // sealed is at least TAG_SIZE bytes long here, so cipherSize is never negative; an entry
    // holding only a tag opens to empty plain text.
    const qsizetype cipherSize = sealed.size() - TAG_SIZE;
    QByteArray tag = sealed.right(TAG_SIZE);
    QByteArray plain(cipherSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_SIZE, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key.value()), bytesOf(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytesOf(aad), static_cast<int>(aad.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), bytesOf(plain), &length, bytesOf(sealed), static_cast<int>(cipherSize)) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, bytesOf(tag)) != 1)
        return cipherFailed();
    // Only the tag comparison gives WrongPassphrase; every earlier failure counts as Damaged. A
    // wrong passphrase and a pack edited after sealing cannot be told apart at this point.
    if (EVP_DecryptFinal_ex(ctx.get(), bytesOf(plain) + length, &finalLength) != 1)
        return wrongPassphrase();
    return BackupEntries::ParseSecrets(plain);
}

Result<QHash<QString, QByteArray>> Collect(const QSet<QString> &names, ISecretStore &store)
{
    QHash<QString, QByteArray> secrets;
    // The first secret the store cannot give ends the whole collection, and its error names the
    // secret by its Describe wording.
    for (const QString &name : names)
    {
        const Result<QByteArray> secret = store.fetch(SecretReference(name));
        if (!secret)
            return makeError(secret.error().code, Describe(name) + u" : "_s + secret.error().message);
        secrets.insert(name, secret.value());
    }
    return secrets;
}

ClearSecrets TakeClearSecrets(const QByteArray &settingsBytes)
{
    ClearSecrets taken{settingsBytes, {}};
    TQVIniFiles ini;
    ini.LoadFromBytes(settingsBytes);
    const QString key = SmsGatewaySettingKey(SmsGatewaySetting::Password).key;
    QString password;
    // Read as the program reads it: anything but a reference is the password itself.
    if (!ini.ReadString(SettingsSection(), key, QString(), password) || password.isEmpty()
        || IsSecretReference(password))
        return taken;
    const QString name = SmsGatewayPasswordSecretName();
    taken.secrets.insert(name, password.toUtf8());
    // The password moves into the secrets map and the reference takes its place in the file, so
    // the pack's copy of the file never holds the password itself.
    ini.WriteString(SettingsSection(), key, SecretReference(name));
    taken.settingsBytes = ini.SaveToBytes();
    return taken;
}

QString Describe(const QString &secretName)
{
    if (secretName.startsWith(TAX_KEY_PREFIX))
        return u"کلید خصوصی فروشنده برای سامانه مودیان"_s;
    if (secretName == SmsGatewayPasswordSecretName())
        return u"رمز سرویس اختصاصی پیامک"_s;
    if (secretName == u"web-account-token"_s)
        return u"ورود به حساب کاربری کوارولتون"_s;
    // A name that matches none of the known ones is shown as it is.
    return secretName;
}

QString DescribeAll(QStringList secretNames)
{
    // Sorting the names keeps the order of the log line the same however the caller built the
    // list.
    secretNames.sort();
    QStringList described;
    for (const QString &name : std::as_const(secretNames))
    {
        const QString what = Describe(name);
        // For example, "tax-key-abcdef0123456789" is shown as the seller-key wording followed by "
        // (abcdef01)", which is the first eight characters after the prefix.
        described.append(name.startsWith(TAX_KEY_PREFIX) ? what + u" ("_s + name.mid(TAX_KEY_PREFIX.size(), 8) + u')'
                                                         : what);
    }
    return described.join(u"، "_s);
}
} // namespace Durvan::BackupSecrets
