// The document file on its own: reading, writing, cell keys and the old format.
#include "foundation/CodePage1256.h"
#include "sheet/DurvanDocument.h"
#include "sheet/NameResolver.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Every document starts with these nine header values, in the order of HEADER_KEYS and
// HeaderValues; SplitFields and WriteDurvanDocument both count on that order and on this count.
constexpr int LEADING_FIELDS = 9;
// An old record holds five fields read at offsets 0, 71, 142, 183 and 224 with sizes 70, 70, 40,
// 40 and 40, each after one skipped byte, so the last one ends at 224 + 1 + 40 = 265.
constexpr int OLD_RECORD_SIZE = 265;

QStringList HeaderValues(const TDurvanFileHeader &h)
{
    return {h.Version, h.FGID, h.ColsName, h.Rows, h.ECsName, h.Atr0, h.Atr1, h.Atr2, h.Atr3};
}

const QStringList HEADER_KEYS = {u"Version"_s, u"FGID"_s, u"ColsName"_s, u"Rows"_s, u"ECsName"_s,
                                 u"Atr0"_s,    u"Atr1"_s, u"Atr2"_s,     u"Atr3"_s};

// If there are fewer than nine fields, the header members past them stay empty. With 11 fields,
// the first nine fill the header and the last two go to Fields.
TDurvanDocumentContent SplitFields(const QList<TDurvanField> &fields)
{
    TDurvanDocumentContent content;
    QString *targets[] = {&content.Header.Version, &content.Header.FGID,    &content.Header.ColsName,
                          &content.Header.Rows,    &content.Header.ECsName, &content.Header.Atr0,
                          &content.Header.Atr1,    &content.Header.Atr2,    &content.Header.Atr3};
    // The leading fields are taken by position, not by key.
    for (int i = 0; i < fields.size(); ++i)
    {
        if (i < LEADING_FIELDS)
            *targets[i] = fields.at(i).Value;
        else
            content.Fields.append(fields.at(i));
    }
    return content;
}

// Accepts only a non-empty run of digits, '-', '.' and '/'. For example, "9" and "1/2" pass, while
// "9%" and "" fail.
bool IsAllowedAvarez(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!(c.isDigit() || c == u'-' || c == u'.' || c == u'/'))
            return false;
    return true;
}

// A whole number up to 100 is kept as written. Anything else becomes "0": "150" gives "0" and
// "abc" gives "0".
QString PercentOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value <= 100 ? text : u"0"_s;
}
} // namespace

// Bijective base 26, so there is no zero letter. For col 26, n = 27 gives rest 0 ('A') and n = 1,
// then rest 0 ('A') and n = 0, which makes "AA". Col 0 gives "A" and col 25 gives "Z".
QString ColumnLetters(int col)
{
    QString letters;
    int n = col + 1;
    while (n > 0)
    {
        const int rest = (n - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        n = (n - 1) / 26;
    }
    return letters;
}

QString CellKey(int table, int col, int row)
{
    return MakeCellNamePrefix(table, u'#') + CellName(col, row);
}

// table is set before any check fails, so the outputs can be partly written when this returns
// false.
bool ParseCellKey(const QString &key, int &table, int &col, int &row)
{
    if (!key.startsWith(u'#'))
        return false;
    QString rest = key;
    table = ExtractCellTableIndex(u'#', rest);
    rest = rest.startsWith(u'#') ? rest.mid(1) : rest;
    int i = 0;
    while (i < rest.size() && rest.at(i) >= u'A' && rest.at(i) <= u'Z')
        ++i;
    // The column needs one to four capital letters. The rest must be a whole number of at least 1:
    // "B12" gives row 12, while "B0" or "B" alone fails.
    if (i == 0 || i > 4)
        return false;
    col = LettersToColumnIndex(rest.left(i));
    bool ok = false;
    row = rest.mid(i).toInt(&ok);
    return ok && row >= 1;
}

Result<TDurvanDocumentContent> ReadDurvanDocument(const QByteArray &bytes, const PasswordProvider &password)
{
    if (IsOldDurvanFormat(bytes))
        return makeError(DocUnreadable, SheetTexts::OldConvertFailed);
    // Only the first record is decoded here, to get the version text. The reader treats a version
    // of ten characters or fewer as a plain file and reads it whole.
    const QList<TDurvanField> first = ReadDurvanFields(bytes.left(DURVAN_RECORD_SIZE));
    const QString version = first.isEmpty() ? QString() : first.first().Value;
    if (version.size() <= 10)
        return SplitFields(ReadDurvanFields(bytes));

    const std::optional<DocumentProtection> protection = DocumentProtection::FromVersionText(version);
    if (!protection)
        return makeError(DocProtectionDamaged, SheetTexts::ProtectedOpenFailed);
    std::optional<DocumentKey> found;
    std::optional<QByteArray> opened;
    // Given to the password provider: each typed password derives a key from the file's salt and
    // iteration count and tries it on a fresh copy of the bytes. A wrong try therefore leaves
    // nothing behind for the next one, and the first success keeps both the key and the opened
    // body.
    auto check = [&](const QString &typed) {
        const DocumentKey key = DeriveDocumentKey(typed, protection->Salt, protection->Iterations);
        QByteArray work = bytes;
        if (!OpenDocumentBody(work, DURVAN_RECORD_SIZE, key, *protection))
            return false;
        found = key;
        opened = work;
        return true;
    };
    // Fails as a wrong password when there is no provider, when the provider gives up, or when no
    // try opened the body.
    if (!password || !password(check) || !opened)
        return makeError(DocWrongPassword, SheetTexts::WrongPasswordOnOpen);
    TDurvanDocumentContent content = SplitFields(ReadDurvanFields(*opened));
    content.Key = found;
    return content;
}

// The key must carry the file's own salt and iteration count. A file sealed again since then with
// other values refuses the key without trying it. A file that is now plain is read through the
// other overload, whose provider is never called for plain files, so its content comes back with
// no Key and is rewritten plain.
Result<TDurvanDocumentContent> ReadDurvanDocument(const QByteArray &bytes, const DocumentKey &key)
{
    const PasswordProvider withKnownKey = [](const std::function<bool(const QString &)> &) {
        return std::optional<QString>();
    };
    if (IsOldDurvanFormat(bytes))
        return makeError(DocUnreadable, SheetTexts::OldConvertFailed);
    const QList<TDurvanField> first = ReadDurvanFields(bytes.left(DURVAN_RECORD_SIZE));
    const QString version = first.isEmpty() ? QString() : first.first().Value;
    if (version.size() <= 10)
        return ReadDurvanDocument(bytes, withKnownKey);
    const std::optional<DocumentProtection> p = DocumentProtection::FromVersionText(version);
    if (!p || p->Salt != key.Salt || p->Iterations != key.Iterations)
        return makeError(DocWrongPassword, SheetTexts::WrongPasswordOnOpen);
    QByteArray work = bytes;
    if (Result<void> r = OpenDocumentBody(work, DURVAN_RECORD_SIZE, key, *p); !r)
        return r.error();
    TDurvanDocumentContent content = SplitFields(ReadDurvanFields(work));
    content.Key = key;
    return content;
}

Result<QByteArray> WriteDurvanDocument(const TDurvanFileHeader &header, const QList<TDurvanField> &fields,
                                       const std::optional<DocumentKey> &key)
{
    QByteArray out;
    out.reserve((LEADING_FIELDS + fields.size()) * DURVAN_RECORD_SIZE);
    const QStringList values = HeaderValues(header);
    for (int i = 0; i < LEADING_FIELDS; ++i)
    {
        // The header's own Version is not written. A plain "2" stands first, which readers see as
        // a plain file because it is shorter than eleven characters.
        const QString value = i == 0 ? u"2"_s : values.at(i);
        if (Result<void> r = WriteDurvanField(out, HEADER_KEYS.at(i), value); !r)
            return r.error();
    }
    for (const TDurvanField &field : fields)
        if (Result<void> r = WriteDurvanField(out, field.Key, field.Value); !r)
            return r.error();
    if (!key)
        return out;
    // The body is sealed with the plain version record in place. That record is then swapped for
    // one carrying the protection's version text, whose length marks the file as protected for the
    // readers above.
    const Result<DocumentProtection> sealed = SealDocumentBody(out, DURVAN_RECORD_SIZE, *key);
    if (!sealed)
        return sealed.error();
    QByteArray first;
    if (Result<void> r = WriteDurvanField(first, HEADER_KEYS.at(0), sealed.value().ToVersionText()); !r)
        return r.error();
    out.replace(0, DURVAN_RECORD_SIZE, first);
    return out;
}

Result<QByteArray> ConvertOldDocumentBytes(const QByteArray &oldBytes)
{
    auto fieldAt = [&](const QByteArray &record, int offset, int size) {
        return TrimText(DecodeCodePage1256(record.mid(offset + 1, size)));
    };
    struct OldRow
    {
        QString C1, C5, C2, C3, C4;
    };
    QList<OldRow> rows;
    // Bytes left over past the last full 265-byte record are dropped.
    for (qsizetype at = 0; at + OLD_RECORD_SIZE <= oldBytes.size(); at += OLD_RECORD_SIZE)
    {
        const QByteArray r = oldBytes.mid(at, OLD_RECORD_SIZE);
        rows.append({fieldAt(r, 0, 70), fieldAt(r, 71, 70), fieldAt(r, 142, 40), fieldAt(r, 183, 40),
                     fieldAt(r, 224, 40)});
    }
    TDurvanFileHeader header;
    header.FGID = u"QVDX07DDB16130D39033E"_s;
    header.ColsName = u"sharh,count,fe,pe,note"_s;
    // Counts the full records after the first two and never goes below zero. For example, 1400
    // bytes give (1400 - 530) / 265 = 3 item rows, which matches the loop below.
    header.Rows = QString::number(std::max<qsizetype>(0, (oldBytes.size() - 2 * OLD_RECORD_SIZE) / OLD_RECORD_SIZE));
    header.ECsName = u"takhfif,maliyat,avarez"_s;
    header.Atr0 = header.Atr1 = header.Atr2 = header.Atr3 = u"0"_s;

    QList<TDurvanField> fields;
    if (!rows.isEmpty())
    {
        const OldRow &h = rows.at(0);
        fields.append({u"@number"_s, h.C2});
        fields.append({u"@date"_s, h.C3});
        // The code and phone are split out only when the fourth field holds a comma. Without one,
        // neither is written.
        if (h.C4.contains(u','))
        {
            fields.append({u"@custpcode"_s, h.C4.section(u',', 0, 0)});
            fields.append({u"@custtell"_s, h.C4.section(u',', 1, 1)});
        }
        if (!h.C1.contains(u','))
            fields.append({u"@custname"_s, h.C1});
        else
        {
            fields.append({u"@custname"_s, h.C1.section(u',', 0, 0)});
            fields.append({u"@custbcode"_s, h.C1.section(u',', 1, 1)});
        }
        fields.append({u"@custadr"_s, h.C5});
    }
    // Record 1 holds the extra charges: the discount percent in the first field, the tax percent
    // in the third, and the avarez value and note in the fourth and fifth.
    if (rows.size() > 1)
    {
        const OldRow &e = rows.at(1);
        fields.append({u"%takhfif"_s, PercentOrZero(e.C1)});
        fields.append({u"&takhfif"_s, SheetTexts::OldTakhfifCaption});
        fields.append({u"~takhfif"_s, u"true"_s});
        fields.append({u"^takhfif"_s, u"-"_s});
        fields.append({u"%maliyat"_s, PercentOrZero(e.C2)});
        fields.append({u"&maliyat"_s, SheetTexts::OldMaliyatCaption});
        fields.append({u"~maliyat"_s, u"true"_s});
        fields.append({u"^maliyat"_s, u"+"_s});
        // An avarez value with other characters is not lost: it is added to the end of the note,
        // and avarez becomes 0.
        if (IsAllowedAvarez(e.C3))
        {
            fields.append({u"@note"_s, e.C4});
            fields.append({u"%avarez"_s, e.C3});
        }
        else
        {
            fields.append({u"@note"_s, e.C4 + e.C3});
            fields.append({u"%avarez"_s, u"0"_s});
        }
        fields.append({u"&avarez"_s, SheetTexts::OldAvarezCaption});
        fields.append({u"~avarez"_s, u"false"_s});
        fields.append({u"^avarez"_s, u"+"_s});
    }
    // Records from index 2 on become item rows of table 0, so record 2 is row 1. Their fields go
    // to columns 0 to 4 in read order, except that the field read at offset 71 goes to column 4.
    for (int i = 2; i < rows.size(); ++i)
    {
        const OldRow &r = rows.at(i);
        const QString cells[] = {r.C1, r.C2, r.C3, r.C4, r.C5};
        for (int c = 0; c < 5; ++c)
            fields.append({CellKey(0, c, i - 1), cells[c]});
    }
    // The converted document is always written plain, with no key.
    return WriteDurvanDocument(header, fields, std::nullopt);
}
} // namespace Durvan
