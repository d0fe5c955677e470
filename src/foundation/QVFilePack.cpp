/*
 * Packs several named byte streams into one file and reads them back. The layout is a single-byte
 * header field, then a 32-bit little-endian count, then one record per file: a 32-bit length, a
 * padded name field and the raw bytes. Everything after the header is run through a byte scrambler
 * whose key depends on every earlier stored byte, so writing and reading must go front to back.
 * SaveToBytes and WriteTo build the same layout, one in memory and one streamed through
 * ScramblingWriter. LoadFromBytes and LoadFromFile parse it, checking every count and length
 * against the bytes left before allocating, and build the list aside so a failure leaves the
 * pack's file list empty.
 */
#include "foundation/QVFilePack.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "foundation/QVStringTools.h"
#include "foundation/SaveWhole.h"
#include "foundation/TrackedSaveFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Our own scrambler constants. Changing any of them makes every pack written before unreadable.
constexpr quint16 SCRAMBLE_SEED = 0x5D2B;
constexpr quint16 SCRAMBLE_MULTIPLIER = 0x8E6F;
constexpr quint16 SCRAMBLE_ADDEND = 0x3A17;

constexpr int COUNT_SIZE = 4;
// An entry head is the 4-byte length followed by the fixed-size name field.
constexpr int ENTRY_HEAD_SIZE = 4 + TQVFilePack::NAME_SIZE;

// Codes start at 1, so no error shares the value 0. TooLarge must equal the public TOO_LARGE
// constant, which the static_assert below enforces, so callers can recognise an oversized pack.
enum PackError
{
    MissingFile = 1,
    UnreadableFile,
    DamagedPack,
    WriteFailed,
    TooLarge,
};
static_assert(TooLarge == TQVFilePack::TOO_LARGE);

Durvan::Error damaged(const QString &why)
{
    return Durvan::makeError(DamagedPack, u"فایل بسته خراب است: %1"_s.arg(why));
}

void putInt32(char *at, qint32 value)
{
    qToLittleEndian<qint32>(value, at);
}

qint32 getInt32(const char *at)
{
    return qFromLittleEndian<qint32>(at);
}

// A field of single-byte text, padded on the right.
void putText(char *at, const QString &text, int size, char pad)
{
    const QByteArray bytes = Durvan::PackShortText(text, size).toLatin1();
    std::memset(at, pad, static_cast<size_t>(size));
    std::memcpy(at, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString getText(const char *at, int size)
{
    return Durvan::TrimText(QString::fromLatin1(at, size));
}

// Only the capped reader's too-large code becomes TooLarge; any other failure is reported as
// UnreadableFile, keeping the original message.
Durvan::Result<QByteArray> readWholeFile(const QString &path, qint64 sizeLimit)
{
    Durvan::Result<QByteArray> bytes = Durvan::ReadFileCapped(path, sizeLimit);
    if (!bytes)
        return Durvan::makeError(bytes.error().code == Durvan::CappedReadTooLarge ? TooLarge : UnreadableFile,
                                 bytes.error().message);
    return bytes;
}

// The key step, modulo 65536. The 16-bit operands would be promoted to int, where the product
// overflows (undefined behaviour); unsigned 32-bit arithmetic wraps by definition and keeps the
// same low 16 bits, so the bytes stay those of every pack already written.
quint16 nextKey(quint16 key, quint8 byte)
{
    const quint32 sum = quint32(key) + byte;
    return static_cast<quint16>(sum * quint32(SCRAMBLE_MULTIPLIER) + quint32(SCRAMBLE_ADDEND));
}

// Reads a pack front to back, unscrambling as it goes; the key runs on from byte 30.
class UnscramblingReader
{
public:
    explicit UnscramblingReader(QFile &file) : m_file(file) {}

    // The key is advanced with the stored, still-scrambled byte, just as the writer advances it
    // with the byte it emits, so both sides produce the same key sequence.
    bool read(char *out, qint64 size)
    {
        if (size == 0)
            return true;
        if (m_file.read(out, size) != size)
            return false;
        for (qint64 i = 0; i < size; ++i)
        {
            const auto in = static_cast<quint8>(out[i]);
            out[i] = static_cast<char>(in ^ (m_key >> 8));
            m_key = nextKey(m_key, in);
        }
        return true;
    }

    // Used by LoadFromFile to reject counts and lengths the rest of the file cannot hold before
    // memory is reserved for them.
    qint64 remaining() const { return m_file.size() - m_file.pos(); }

private:
    QFile &m_file;
    quint16 m_key = SCRAMBLE_SEED;
};

// Scrambles bytes as they go out, a buffer at a time; the key runs on across writes.
class ScramblingWriter
{
public:
    // The one-megabyte buffer is allocated once per writer and reused after every flush.
    explicit ScramblingWriter(QIODevice &device) : m_device(device), m_buffer(BUFFER_SIZE, Qt::Uninitialized) {}

    bool write(const char *data, qint64 size)
    {
        while (size > 0)
        {
            const qint64 count = std::min<qint64>(BUFFER_SIZE - m_used, size);
            char *out = m_buffer.data() + m_used;
            for (qint64 i = 0; i < count; ++i)
            {
                const auto scrambled = static_cast<quint8>(static_cast<quint8>(data[i]) ^ (m_key >> 8));
                out[i] = static_cast<char>(scrambled);
                m_key = nextKey(m_key, scrambled);
            }
            m_used += count;
            data += count;
            size -= count;
            // A full buffer is written out immediately, so at most BUFFER_SIZE bytes are held
            // between flushes. Anything left over stays until flush() is called.
            if (m_used == BUFFER_SIZE && !flush())
                return false;
        }
        return true;
    }

    // The fill count is reset even when the write fails, so a failed flush loses its buffered
    // bytes and the caller must treat the whole write as failed.
    bool flush()
    {
        const bool ok = m_device.write(m_buffer.constData(), m_used) == m_used;
        m_used = 0;
        return ok;
    }

private:
    static constexpr qsizetype BUFFER_SIZE = 1024 * 1024;
    QIODevice &m_device;
    QByteArray m_buffer;
    qint64 m_used = 0;
    quint16 m_key = SCRAMBLE_SEED;
};

QString lowerAscii(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
    {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return lower;
}
} // namespace

namespace Durvan
{
// Example: "Ā" (U+0100) is stored as '?'. The text is cut to size first, so the later Latin-1
// conversion yields at most size bytes and fits the field.
QString PackShortText(const QString &text, int size)
{
    // Single-byte fields: a character outside Latin-1 cannot be stored as itself.
    QString cut = text.left(size);
    for (QChar &c : cut)
    {
        if (c.unicode() > 0xFF)
            c = u'?';
    }
    return cut;
}

// The key starts at the seed at offset, not at byte 0, matching the readers, which begin
// unscrambling right after the header.
void ScramblePackBytes(QByteArray &bytes, qsizetype offset)
{
    quint16 key = SCRAMBLE_SEED;
    char *data = bytes.data();
    for (qsizetype i = offset; i < bytes.size(); ++i)
    {
        const auto out = static_cast<quint8>(static_cast<quint8>(data[i]) ^ (key >> 8));
        data[i] = static_cast<char>(out);
        key = nextKey(key, out);
    }
}

void UnscramblePackBytes(QByteArray &bytes, qsizetype offset)
{
    quint16 key = SCRAMBLE_SEED;
    char *data = bytes.data();
    for (qsizetype i = offset; i < bytes.size(); ++i)
    {
        const auto in = static_cast<quint8>(data[i]);
        data[i] = static_cast<char>(in ^ (key >> 8));
        key = nextKey(key, in);
    }
}
} // namespace Durvan

// Refuses an existing target unless overwriting is asked for, and creates any missing parent
// directories before writing.
bool TQVFileItem::SaveToFile(const QString &iFileName, bool iOverWrite) const
{
    if (QFileInfo::exists(iFileName) && !iOverWrite)
        return false;
    if (!QDir().mkpath(QFileInfo(iFileName).absolutePath()))
        return false;
    return Durvan::SaveFileWhole(iFileName, Stream).ok();
}

// The name is cut and reduced to Latin-1 as soon as it is added, so the list already holds what a
// save will store. The return value is the new entry's index.
int TQVFileList::AddFile(const TQVFileItem &Value)
{
    append(TQVFileItem{Durvan::PackShortText(Value.Name, TQVFilePack::NAME_SIZE), Value.Stream});
    return static_cast<int>(size() - 1);
}

void TQVFilePack::setHeader(const QString &header)
{
    FHeader = Durvan::PackShortText(header, HEADER_SIZE);
}

// Files above the backup pack size limit are refused as TooLarge before anything is added.
Durvan::Result<void> TQVFilePack::AddFile(const QString &iFileName, const QString &iFileAdress)
{
    const Durvan::Result<QByteArray> bytes = readWholeFile(iFileAdress, Durvan::BACKUP_PACK_SIZE_LIMIT);
    if (!bytes.ok())
        return bytes.error();
    AddFile(iFileName, bytes.value());
    return {};
}

void TQVFilePack::AddFile(const QString &iFileName, const QByteArray &iStream)
{
    FileItems.AddFile(TQVFileItem{iFileName, iStream});
}

void TQVFilePack::Clear()
{
    FileItems.clear();
}

// The buffer is sized exactly first, so the loop writes every field by pointer without growing it.
// Only the bytes after the header are scrambled.
QByteArray TQVFilePack::SaveToBytes() const
{
    qsizetype total = HEADER_SIZE + COUNT_SIZE;
    for (const TQVFileItem &item : FileItems)
        total += ENTRY_HEAD_SIZE + item.Stream.size();
    QByteArray buffer(total, '\0');
    char *at = buffer.data();
    putText(at, FHeader, HEADER_SIZE, '\0');
    // The header field is padded with zero bytes, while names below are padded with spaces.
    putInt32(at + HEADER_SIZE, static_cast<qint32>(FileItems.size()));
    at += HEADER_SIZE + COUNT_SIZE;
    for (const TQVFileItem &item : FileItems)
    {
        putInt32(at, static_cast<qint32>(item.Stream.size()));
        putText(at + 4, item.Name, NAME_SIZE, ' ');
        at += ENTRY_HEAD_SIZE;
        if (!item.Stream.isEmpty())
            std::memcpy(at, item.Stream.constData(), static_cast<size_t>(item.Stream.size()));
        at += item.Stream.size();
    }
    Durvan::ScramblePackBytes(buffer, HEADER_SIZE);
    return buffer;
}

Durvan::Result<void> TQVFilePack::WriteTo(QIODevice &device) const
{
    for (const TQVFileItem &item : FileItems)
    {
        // All sizes are checked before the first byte goes out, so a stream too large for the
        // 32-bit length field fails with nothing written.
        if (item.Stream.size() > std::numeric_limits<qint32>::max())
            return Durvan::makeError(WriteFailed, u"فایل «%1» برای بسته بزرگ است"_s.arg(item.Name));
    }
    ScramblingWriter writer(device);
    char head[HEADER_SIZE + COUNT_SIZE];
    putText(head, FHeader, HEADER_SIZE, '\0');
    putInt32(head + HEADER_SIZE, static_cast<qint32>(FileItems.size()));
    // The header goes straight to the device, bypassing the scrambler. This works only because it
    // is written before any buffered bytes reach the device, keeping the file order correct.
    bool ok = device.write(head, HEADER_SIZE) == HEADER_SIZE && writer.write(head + HEADER_SIZE, COUNT_SIZE);
    for (const TQVFileItem &item : FileItems)
    {
        char entryHead[ENTRY_HEAD_SIZE];
        putInt32(entryHead, static_cast<qint32>(item.Stream.size()));
        putText(entryHead + 4, item.Name, NAME_SIZE, ' ');
        // Once ok is false the chain stops, so no further bytes are written after the first
        // failure.
        ok =
            ok && writer.write(entryHead, ENTRY_HEAD_SIZE) && writer.write(item.Stream.constData(), item.Stream.size());
    }
    // The final flush writes the partly filled buffer; without it the tail of the last file would
    // be lost.
    ok = ok && writer.flush();
    if (!ok)
        return Durvan::makeError(WriteFailed, device.errorString());
    return {};
}

Durvan::Result<void> TQVFilePack::SaveToFile(const QString &iFileName) const
{
    Durvan::TrackedSaveFile file(iFileName);
    const auto failed = [&] {
        return Durvan::makeError(WriteFailed, u"فایل «%1» نوشته نشد: %2"_s.arg(iFileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // On a failed stream the save file's writing is cancelled before the error is returned.
    if (const Durvan::Result<void> written = WriteTo(file); !written)
    {
        file.cancelWriting();
        return written.error();
    }
    if (const Durvan::Result<void> saved = Durvan::CommitWhole(file); !saved)
        return Durvan::makeError(WriteFailed, u"فایل «%1» نوشته نشد: %2"_s.arg(iFileName, saved.error().message));
    return {};
}

Durvan::Result<void> TQVFilePack::LoadFromFile(const QString &iFilename, qint64 sizeLimit, const EntryLimit &entryLimit)
{
    // Clear() empties only the file list; FHeader keeps its old value until a load succeeds.
    Clear();
    if (!QFileInfo::exists(iFilename))
        return Durvan::makeError(MissingFile, PACK_MISSING_MESSAGE);
    // Only a regular file: a device or a pipe has no size to hold against the cap, and a pipe
    // would block the open itself.
    QFile file;
    if (const Durvan::Result<void> opened = Durvan::OpenRegularFile(iFilename, file); !opened)
        return Durvan::makeError(UnreadableFile, opened.error().message);
    // The size cap is checked against the file's own size before any byte is read.
    if (file.size() > sizeLimit)
        return Durvan::makeError(TooLarge, Durvan::FileTooLargeMessage(iFilename, sizeLimit));
    UnscramblingReader reader(file);
    QByteArray head(HEADER_SIZE + COUNT_SIZE, '\0');
    // The header is read raw from the file, and only the count goes through the reader, which
    // starts the key sequence there.
    if (file.read(head.data(), HEADER_SIZE) != HEADER_SIZE || !reader.read(head.data() + HEADER_SIZE, COUNT_SIZE))
        return damaged(u"سرآیند کامل نیست"_s);
    const qint32 count = getInt32(head.constData() + HEADER_SIZE);
    // Each entry needs at least ENTRY_HEAD_SIZE bytes, so a count above remaining /
    // ENTRY_HEAD_SIZE cannot be genuine and is refused before reserve().
    if (count < 0 || count > reader.remaining() / ENTRY_HEAD_SIZE)
        return damaged(u"تعداد فایل‌ها نادرست است"_s);
    TQVFileList items;
    items.reserve(count);
    char entryHead[ENTRY_HEAD_SIZE];
    for (qint32 i = 0; i < count; ++i)
    {
        if (!reader.read(entryHead, ENTRY_HEAD_SIZE))
            return damaged(u"فایل شماره %1 کامل نیست"_s.arg(i + 1));
        const qint32 length = getInt32(entryHead);
        const QString name = getText(entryHead + 4, NAME_SIZE);
        // A negative or overlong length is refused before the data buffer is allocated.
        if (length < 0 || length > reader.remaining())
            return damaged(u"طول فایل شماره %1 نادرست است"_s.arg(i + 1));
        // The caller's limit is applied per entry name; the message reports that limit in
        // megabytes.
        if (entryLimit && length > entryLimit(name))
            return Durvan::makeError(TooLarge, u"«%1» در بسته از %2 مگابایت بزرگتر است"_s.arg(
                                                   name, QString::number(entryLimit(name) / Durvan::MEGABYTE)));
        QByteArray data(length, Qt::Uninitialized);
        if (!reader.read(data.data(), length))
            return damaged(u"طول فایل شماره %1 نادرست است"_s.arg(i + 1));
        items.append(TQVFileItem{name, std::move(data)});
    }
    // Header and list are assigned only after every entry has read cleanly.
    FHeader = getText(head.constData(), HEADER_SIZE);
    FileItems = std::move(items);
    return {};
}

// The buffer is taken by value and moved in, so unscrambling works on the pack's own copy and the
// caller's bytes are left as they were.
Durvan::Result<void> TQVFilePack::LoadFromBytes(QByteArray iBytes)
{
    Clear();
    if (iBytes.size() < HEADER_SIZE + COUNT_SIZE)
        return damaged(u"سرآیند کامل نیست"_s);
    QByteArray buffer = std::move(iBytes);
    Durvan::UnscramblePackBytes(buffer, HEADER_SIZE);
    const char *data = buffer.constData();
    qsizetype pos = HEADER_SIZE;
    const qint32 count = getInt32(data + pos);
    pos += COUNT_SIZE;
    // Every entry needs at least its length and name, so a count that cannot fit is refused
    // before anything is allocated for it.
    if (count < 0 || count > (buffer.size() - pos) / ENTRY_HEAD_SIZE)
        return damaged(u"تعداد فایل‌ها نادرست است"_s);
    TQVFileList items;
    items.reserve(count);
    for (qint32 i = 0; i < count; ++i)
    {
        // This check fails only on later entries, when earlier lengths have used up the room the
        // count check allowed for.
        if (buffer.size() - pos < ENTRY_HEAD_SIZE)
            return damaged(u"فایل شماره %1 کامل نیست"_s.arg(i + 1));
        const qint32 length = getInt32(data + pos);
        const QString name = getText(data + pos + 4, NAME_SIZE);
        pos += ENTRY_HEAD_SIZE;
        if (length < 0 || length > buffer.size() - pos)
            return damaged(u"طول فایل شماره %1 نادرست است"_s.arg(i + 1));
        items.append(TQVFileItem{name, QByteArray(data + pos, length)});
        pos += length;
    }
    FHeader = getText(data, HEADER_SIZE);
    FileItems = std::move(items);
    return {};
}

// Names compare after trimming and folding only A to Z. Because the loop does not stop at a match,
// the last matching entry's index is returned, or -1 when none match.
int TQVFilePack::GetFileIndex(const QString &iFileName) const
{
    const QString wanted = lowerAscii(Durvan::TrimText(iFileName));
    int found = -1;
    for (qsizetype i = 0; i < FileItems.size(); ++i)
    {
        if (lowerAscii(Durvan::TrimText(FileItems.at(i).Name)) == wanted)
            found = static_cast<int>(i);
    }
    return found;
}

// The list is reset first, so it holds only this call's matches.
bool TQVFilePack::GetFilesWithExt(const QString &iExt, TQKStrings &ioFiles) const
{
    ioFiles.Init(u',', false);
    const QString ext = Durvan::TrimText(iExt).toLower();
    bool any = false;
    for (const TQVFileItem &item : FileItems)
    {
        // A name must be strictly longer than the extension, so an entry named exactly ".txt" does
        // not match ".txt". Tails are compared with full lower-casing, unlike GetFileIndex.
        if (item.Name.size() > ext.size() && item.Name.right(ext.size()).toLower() == ext)
        {
            ioFiles.Add(item.Name);
            any = true;
        }
    }
    return any;
}
