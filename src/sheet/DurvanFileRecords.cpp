/*
 * Builds and parses the fixed 201-byte record stream of a document, and seals or opens its body
 * with a password-derived key. A field is written as one or more records that share a padded key,
 * each carrying an index byte and 100 value bytes. It is read back by joining records until the
 * next index 0. The first record's value holds the version number and, for a protected file, the
 * text made by ToVersionText and parsed by FromVersionText. A key from DeriveDocumentKey or
 * NewDocumentKey lets SealDocumentBody encrypt bytes from an offset in place, and OpenDocumentBody
 * reverses this after checking the tag.
 */
#include "sheet/DurvanFileRecords.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "foundation/QVStringTools.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
constexpr int SALT_SIZE = 16;
constexpr int NONCE_SIZE = 12;
constexpr int TAG_SIZE = 16;
// The protection text starts after the ten characters the version number is read from.
constexpr int VERSION_NUMBER_WIDTH = 10;
const QString PROTECTION_MARK = u"g1"_s;

// On failure it returns an empty array, which SealDocumentBody's nonce size check turns into an
// error.
QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), size) != 1)
        return {};
    return bytes;
}

// Cuts or pads to exactly DURVAN_RAW_SIZE bytes with spaces: "abc" becomes 3 bytes and 97 spaces,
// and a 130-byte text keeps only its first 100.
QByteArray Padded(const QByteArray &bytes)
{
    QByteArray out = bytes.left(DURVAN_RAW_SIZE);
    out.append(QByteArray(DURVAN_RAW_SIZE - out.size(), ' '));
    return out;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The non-const data() gives a writable pointer into the array's own buffer, so the cipher calls
// can work in place.
unsigned char *Bytes(QByteArray &bytes, qsizetype offset)
{
    return reinterpret_cast<unsigned char *>(bytes.data()) + offset;
}
} // namespace

Result<void> WriteDurvanField(QByteArray &out, const QString &key, const QString &value)
{
    const QByteArray keyBytes = Padded(key.toUtf8());
    const QByteArray valueBytes = value.toUtf8();
    // Ceiling division with at least one record: a 250-byte value needs 3 records, and an empty
    // value one record of spaces. The 255 cap keeps every index within one byte (0 to 254).
    const qsizetype records = std::max<qsizetype>(1, (valueBytes.size() + DURVAN_RAW_SIZE - 1) / DURVAN_RAW_SIZE);
    if (records > DURVAN_MAX_FIELD_RECORDS)
        return makeError(DocFieldTooLarge, SheetTexts::FieldTooLargeStart + key + SheetTexts::FieldTooLargeEnd);
    out.reserve(out.size() + records * DURVAN_RECORD_SIZE);
    for (qsizetype i = 0; i < records; ++i)
    {
        // The index numbers the record within its field; 0 tells the reader that a new field
        // starts.
        out.append(static_cast<char>(i));
        out.append(keyBytes);
        // Values are split by byte, so a UTF-8 character can straddle two records; the reader
        // joins the bytes before decoding, which rejoins it.
        out.append(Padded(valueBytes.mid(i * DURVAN_RAW_SIZE, DURVAN_RAW_SIZE)));
    }
    return {};
}

QList<TDurvanField> ReadDurvanFields(const QByteArray &bytes)
{
    QList<TDurvanField> fields;
    QByteArray keyBytes;
    QByteArray valueBytes;
    bool open = false;
    auto flush = [&] {
        if (open)
            fields.append({TrimText(QString::fromUtf8(keyBytes)), TrimText(QString::fromUtf8(valueBytes))});
    };
    // A trailing partial record is padded with spaces, so the slices below always have their full
    // length.
    for (qsizetype at = 0; at < bytes.size(); at += DURVAN_RECORD_SIZE)
    {
        QByteArray record = bytes.mid(at, DURVAN_RECORD_SIZE);
        if (record.size() < DURVAN_RECORD_SIZE)
            record.append(QByteArray(DURVAN_RECORD_SIZE - record.size(), ' '));
        const quint8 index = static_cast<quint8>(record.at(0));
        // A record with index 0 starts a field, and so does any record while no field is open, so
        // a stream that begins mid-field still yields a field.
        if (index == 0 || !open)
        {
            flush();
            open = true;
            keyBytes = record.mid(1, DURVAN_RAW_SIZE);
            valueBytes = record.mid(1 + DURVAN_RAW_SIZE, DURVAN_RAW_SIZE);
        }
        else
            valueBytes.append(record.mid(1 + DURVAN_RAW_SIZE, DURVAN_RAW_SIZE));
    }
    // Emits the last field, which no following index-0 record closed.
    flush();
    return fields;
}

bool IsOldDurvanFormat(const QByteArray &bytes)
{
    return TrimText(QString::fromLatin1(bytes.left(10))).toLower() != u"version"_s;
}

int DocumentVersionOf(const QString &versionValue)
{
    bool ok = false;
    // Only the first ten characters are read, so the protection text that follows does not spoil
    // the number: "2         g1 ..." gives 2, and a value that is no number gives 0.
    const int version = TrimText(versionValue.left(VERSION_NUMBER_WIDTH)).toInt(&ok);
    return ok ? version : 0;
}

QString DocumentProtection::ToVersionText() const
{
    // The layout is "2" padded to ten characters, then the mark, the iteration count and the
    // base64 salt, nonce and tag, separated by single spaces. Base64 contains no spaces, so
    // FromVersionText can split on them.
    const QString number = u"2"_s.leftJustified(VERSION_NUMBER_WIDTH, u' ');
    return number + PROTECTION_MARK + u' ' + QString::number(Iterations) + u' ' + QString::fromLatin1(Salt.toBase64())
           + u' ' + QString::fromLatin1(Nonce.toBase64()) + u' ' + QString::fromLatin1(Tag.toBase64());
}

std::optional<DocumentProtection> DocumentProtection::FromVersionText(const QString &text)
{
    // Exactly five parts must follow the number field, the first being the mark; anything else
    // means the value carries no protection.
    const QStringList parts = TrimText(text.mid(VERSION_NUMBER_WIDTH)).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 5 || parts.at(0) != PROTECTION_MARK)
        return std::nullopt;
    DocumentProtection p;
    bool ok = false;
    // The bound allows up to 2,000,000 iterations, ten times the current count, and the sizes must
    // match the 16, 12 and 16 bytes that sealing produces.
    p.Iterations = parts.at(1).toInt(&ok);
    p.Salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    p.Nonce = QByteArray::fromBase64(parts.at(3).toLatin1());
    p.Tag = QByteArray::fromBase64(parts.at(4).toLatin1());
    // A count far beyond ours would only make opening the file hang.
    if (!ok || p.Iterations < 1 || p.Iterations > 10 * DOCUMENT_KDF_ITERATIONS || p.Salt.size() != SALT_SIZE
        || p.Nonce.size() != NONCE_SIZE || p.Tag.size() != TAG_SIZE)
        return std::nullopt;
    return p;
}

DocumentKey DeriveDocumentKey(const QString &password, const QByteArray &salt, int iterations)
{
    // The salt and count travel with the key, so a later save can record them without the
    // password. If derivation fails the key is emptied, which makes isValid false, and both
    // sealing and opening then refuse it.
    DocumentKey key{salt, iterations, QByteArray(32, '\0')};
    const QByteArray secret = password.toUtf8();
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), 32, Bytes(key.Key, 0))
        != 1)
        key.Key.clear();
    return key;
}

DocumentKey NewDocumentKey(const QString &password)
{
    return DeriveDocumentKey(password, RandomBytes(SALT_SIZE), DOCUMENT_KDF_ITERATIONS);
}

Result<DocumentProtection> SealDocumentBody(QByteArray &bytes, qsizetype offset, const DocumentKey &key)
{
    // Each seal draws a new nonce; the tag buffer is filled by the GCM tag query at the end.
    DocumentProtection p{key.Salt, key.Iterations, RandomBytes(NONCE_SIZE), QByteArray(TAG_SIZE, '\0')};
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    // Bytes before offset are left as they are. GCM output has the same length as its input, so
    // the array keeps its size.
    const qsizetype bodySize = std::max<qsizetype>(0, bytes.size() - offset);
    if (!key.isValid() || p.Nonce.size() != NONCE_SIZE || !ctx
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.Key.constData()),
                              reinterpret_cast<const unsigned char *>(p.Nonce.constData()))
               != 1
        || (bodySize > 0
            && EVP_EncryptUpdate(ctx.get(), Bytes(bytes, offset), &length, Bytes(bytes, offset),
                                 static_cast<int>(bodySize))
                   != 1)
        || EVP_EncryptFinal_ex(ctx.get(), nullptr, &length) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, p.Tag.data()) != 1)
        return makeError(DocProtectionDamaged, SheetTexts::SaveContentFailed);
    return p;
}

Result<void> OpenDocumentBody(QByteArray &bytes, qsizetype offset, const DocumentKey &key,
                              const DocumentProtection &protection)
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Decryption runs on a copy that is copied back only after the tag check, so a wrong password
    // or a damaged body leaves the caller's bytes unchanged.
    QByteArray work = bytes;
    // Copied because setting the tag takes a non-const pointer.
    QByteArray tag = protection.Tag;
    int length = 0;
    // Receives any final output; GCM finalization writes none but is given a buffer.
    unsigned char scratch[16];
    const qsizetype bodySize = std::max<qsizetype>(0, work.size() - offset);
    if (!key.isValid() || !ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.Key.constData()),
                              reinterpret_cast<const unsigned char *>(protection.Nonce.constData()))
               != 1
        || (bodySize > 0
            && EVP_DecryptUpdate(ctx.get(), Bytes(work, offset), &length, Bytes(work, offset),
                                 static_cast<int>(bodySize))
                   != 1)
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), scratch, &length) != 1)
        return makeError(DocWrongPassword, SheetTexts::WrongPasswordOnOpen);
    // Any failure, whether of key, context, update or tag, is reported as a wrong password.
    bytes = work;
    return {};
}
} // namespace Durvan
