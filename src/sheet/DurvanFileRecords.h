#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "foundation/Result.h"

// The record layer of invoice documents (.qkf) and templates (.qvdt): 201-byte records of
// index, key and value, and the protection of a file's body by its password.

inline constexpr int DURVAN_RECORD_SIZE = 201;
inline constexpr int DURVAN_RAW_SIZE = 100;
inline constexpr int DURVAN_MAX_FIELD_RECORDS = 255;

struct TDurvanFileRaw
{
    quint8 Index = 0;
    QByteArray Key = QByteArray(DURVAN_RAW_SIZE, ' ');
    QByteArray Value = QByteArray(DURVAN_RAW_SIZE, ' ');

    void Clear()
    {
        Index = 0;
        ClearKey();
        ClearValue();
    }
    void ClearKey() { Key.fill(' ', DURVAN_RAW_SIZE); }
    void ClearValue() { Value.fill(' ', DURVAN_RAW_SIZE); }
};

struct TDurvanField
{
    QString Key;
    QString Value;
};

struct TDurvanFileHeader
{
    QString Version, FGID, ColsName, Rows, ECsName, Atr0, Atr1, Atr2, Atr3;
};

namespace Durvan
{
enum DocumentErrorCode
{
    DocFieldTooLarge = 1,
    DocUnreadable,
    DocWrongPassword,
    DocProtectionDamaged,
};

// Appends one field's records; a value needing more than 255 records is refused.
Result<void> WriteDurvanField(QByteArray &out, const QString &key, const QString &value);

// Every field of the bytes in file order, a short last record padded with spaces.
QList<TDurvanField> ReadDurvanFields(const QByteArray &bytes);

// The old format is everything whose first ten bytes do not spell "version".
bool IsOldDurvanFormat(const QByteArray &bytes);

// Protection of a document body (everything after the first record): the key is derived from
// the password with PBKDF2-HMAC-SHA256 and the body sealed with AES-256-GCM. The first record's
// value carries "2", padding and the salt, iteration count, nonce and tag; never the password.
struct DocumentProtection
{
    QByteArray Salt; // 16 bytes
    int Iterations = 0;
    QByteArray Nonce; // 12 bytes
    QByteArray Tag;   // 16 bytes

    QString ToVersionText() const;
    static std::optional<DocumentProtection> FromVersionText(const QString &text);
};

inline constexpr int DOCUMENT_KDF_ITERATIONS = 200000;

// A key derived once: kept while the document stays open, so later saves (and tax results
// recorded into the file) do not need the password again.
struct DocumentKey
{
    QByteArray Salt;
    int Iterations = 0;
    QByteArray Key; // 32 bytes
    bool isValid() const { return Key.size() == 32; }
};

DocumentKey DeriveDocumentKey(const QString &password, const QByteArray &salt, int iterations);
DocumentKey NewDocumentKey(const QString &password);

// Seals bytes[offset..] in place; returns the protection record for the first record.
Result<DocumentProtection> SealDocumentBody(QByteArray &bytes, qsizetype offset, const DocumentKey &key);
// Opens bytes[offset..] in place; DocWrongPassword when the tag does not match.
Result<void> OpenDocumentBody(QByteArray &bytes, qsizetype offset, const DocumentKey &key,
                              const DocumentProtection &protection);

// The version value of the first record: "2" for a plain file.
int DocumentVersionOf(const QString &versionValue);
} // namespace Durvan
