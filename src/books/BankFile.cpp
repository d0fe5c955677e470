/*
 * Reads, checks and writes the warehouse bank file, a sequence of fixed-size little-endian records
 * in one of three layouts chosen by its first four bytes. Version 2 begins with name records of up
 * to ten warehouse names each and goes on with item records. Versions 1 and 0 hold only items,
 * each with a code, a first description, a price and a stock. LoadBankFile picks the reader
 * through ReadBankFileVersion and refuses files past BankFileSizeLimit, and CheckBankFile runs
 * every record through plausibility tests before a trial load. SaveBankFile always writes version
 * 2, into a save file that becomes the real file only after the old file has been copied to its
 * backup.
 */
#include "books/BankFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "foundation/CappedFileRead.h"
#include "foundation/CodePage1256.h"
#include "foundation/DiskFull.h"
#include "foundation/DurvanDefines.h"
#include "foundation/SaveWhole.h"
#include "foundation/TrackedSaveFile.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// The backup copy is made in blocks of this size, not read whole: a warehouse may be hundreds of MB.
constexpr qint64 COPY_BLOCK = 1024 * 1024;

// Item record of version 2.
constexpr int V2_CODE = 0;
// Each long string field is a length byte plus 255 bytes, so these fields start 256 bytes apart.
constexpr int V2_SHARH1 = 256;
constexpr int V2_SHARH2 = 512;
constexpr int V2_NOTE = 768;
constexpr int V2_IMAGE = 1024;
constexpr int V2_VAHED = 1280;
constexpr int V2_PRICE0 = 1536;
constexpr int V2_FE = 1544;
// The stock is split in two: a 16-bit whole part here and a float fraction at V2_COUNTEX_FRACTION,
// with the minimum stock stored between them.
constexpr int V2_COUNTEX_WHOLE = 1552;
constexpr int V2_COUNTMIN = 1554;
constexpr int V2_COUNTEX_FRACTION = 1556;
constexpr int V2_PID = 1560;
constexpr int V2_PRICE1 = 1592;
constexpr int V2_PRICE2 = 1600;
constexpr int V2_INDEX = 1608;
constexpr int V2_UNLIMITED = 1609;
constexpr int V2_TAXCODE = 1616;
constexpr int V2_TAX = 1624;
// Nine description slots of 128 bytes each: a length byte and up to 127 bytes of text.
constexpr int V2_DESCRIPTION_SLOTS = 1684;
constexpr int V2_SLOT_STRIDE = 128;
constexpr int LONG_STRING = 255;
constexpr int SLOT_STRING = 127;

// Name record of version 2: the tenth name sits where an item keeps its second description,
// the count where it keeps its stock, the other nine in the description slots.
constexpr int NAME_TENTH = 512;
// The name count shares the offset of an item's stock whole part and is stored as 16 bits.
constexpr int NAME_COUNT = 1552;
constexpr int NAMES_PER_RECORD = 10;

// Items of versions 1 and 0.
constexpr int V1_SHARH1 = 4;
constexpr int V1_FE = 264;
constexpr int V1_COUNTEX = 272;
constexpr int V0_SHARH1 = 4;
// A version 0 description holds at most 27 bytes, in code page 1256.
constexpr int V0_SHARH1_CAPACITY = 27;
constexpr int V0_FE = 32;
constexpr int V0_COUNTEX = 40;

const QString DEFAULT_NAME_PREFIX = u"انبار "_s;

template <typename T>
T readLE(const QByteArray &record, int offset)
{
    return qFromLittleEndian<T>(record.constData() + offset);
}

template <typename T>
void writeLE(QByteArray &record, int offset, T value)
{
    qToLittleEndian<T>(value, record.data() + offset);
}

float readFloat(const QByteArray &record, int offset)
{
    // The four bytes are taken as the float's bit pattern, read little-endian; no numeric
    // conversion takes place.
    return std::bit_cast<float>(readLE<quint32>(record, offset));
}

// The bytes of a short string: its length byte, never beyond its capacity.
QByteArray shortStringBytes(const QByteArray &record, int offset, int capacity)
{
    // Here a length byte above the capacity is only cut down to the capacity; plausibleUtf8 treats
    // the same byte as damage.
    const int length = qMin(static_cast<int>(static_cast<unsigned char>(record.at(offset))), capacity);
    return record.mid(offset + 1, length);
}

// Older writers cut texts at a byte count, sometimes inside a character; such a torn last
// character is dropped instead of becoming a replacement mark.
QString decodeUtf8(QByteArray bytes)
{
    // Walks back over at most three trailing continuation bytes (10xxxxxx) to reach the last lead
    // byte.
    qsizetype lead = bytes.size() - 1;
    int continuation = 0;
    while (lead >= 0 && (static_cast<unsigned char>(bytes.at(lead)) & 0xC0) == 0x80 && continuation < 3)
    {
        --lead;
        ++continuation;
    }
    if (lead >= 0)
    {
        const auto first = static_cast<unsigned char>(bytes.at(lead));
        // For bytes ending E2 82, the lead E2 needs 3 bytes but only 2 are present, so both are
        // dropped. E2 82 AC is whole and kept, and a last ASCII byte needs 1 and is always kept.
        const int needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
        if (needed > 1 && continuation + 1 < needed)
            bytes.truncate(lead);
    }
    return QString::fromUtf8(bytes);
}

QString readUtf8(const QByteArray &record, int offset, int capacity)
{
    return decodeUtf8(shortStringBytes(record, offset, capacity));
}

void writeShortString(QByteArray &record, int offset, const QString &text, int capacity)
{
    // The length byte records the size of what Utf8Prefix returned. Every record builder
    // zero-fills first, so the bytes after the text stay zero.
    const QByteArray bytes = Utf8Prefix(text, capacity);
    record[offset] = static_cast<char>(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), record.begin() + offset + 1);
}

TDataMem readV2Item(const QByteArray &record)
{
    TDataMem item;
    item.Code = readUtf8(record, V2_CODE, LONG_STRING);
    item.Sharh1 = readUtf8(record, V2_SHARH1, LONG_STRING);
    item.Sharh2 = readUtf8(record, V2_SHARH2, LONG_STRING);
    item.Note = readUtf8(record, V2_NOTE, LONG_STRING);
    item.Image = readUtf8(record, V2_IMAGE, LONG_STRING);
    item.Vahed = readUtf8(record, V2_VAHED, LONG_STRING);
    item.Price0 = Currency::fromRaw(readLE<qint64>(record, V2_PRICE0));
    item.Fe = Currency::fromRaw(readLE<qint64>(record, V2_FE));
    // The two parts are added back together: a whole part of -2 and a fraction of -0.25 give
    // -2.25.
    item.CountEx =
        static_cast<float>(readLE<qint16>(record, V2_COUNTEX_WHOLE)) + readFloat(record, V2_COUNTEX_FRACTION);
    item.CountMin = readLE<qint16>(record, V2_COUNTMIN);
    item.PID = readUtf8(record, V2_PID, PID_BYTE_CAPACITY);
    item.Price1 = Currency::fromRaw(readLE<qint64>(record, V2_PRICE1));
    item.Price2 = Currency::fromRaw(readLE<qint64>(record, V2_PRICE2));
    item.Index = static_cast<quint8>(record.at(V2_INDEX));
    item.Unlimited = record.at(V2_UNLIMITED) != 0;
    item.TaxCode = readLE<quint64>(record, V2_TAXCODE);
    item.Tax = static_cast<quint8>(record.at(V2_TAX));
    // DescriptionSlot numbers slots 1 to 9, while the offsets count from 0, hence slot - 1.
    for (int slot = 1; slot <= 9; ++slot)
        item.DescriptionSlot(slot) = readUtf8(record, V2_DESCRIPTION_SLOTS + (slot - 1) * V2_SLOT_STRIDE, SLOT_STRING);
    return item;
}

TDataMem readV1Item(const QByteArray &record)
{
    TDataMem item;
    // Versions 1 and 0 store the code as a 32-bit number, which becomes its decimal text.
    item.Code = QString::number(readLE<quint32>(record, 0));
    item.Sharh1 = readUtf8(record, V1_SHARH1, LONG_STRING);
    item.Fe = Currency::fromRaw(readLE<qint64>(record, V1_FE));
    item.CountEx = readLE<qint16>(record, V1_COUNTEX);
    return item;
}

TDataMem readV0Item(const QByteArray &record)
{
    TDataMem item;
    item.Code = QString::number(readLE<quint32>(record, 0));
    item.Sharh1 = DecodeCodePage1256(shortStringBytes(record, V0_SHARH1, V0_SHARH1_CAPACITY));
    item.Fe = Currency::fromRaw(readLE<qint64>(record, V0_FE));
    item.CountEx = readLE<qint16>(record, V0_COUNTEX);
    return item;
}

QString readName(const QByteArray &record, int slot, int position)
{
    // Position 9 of each record uses the long field at NAME_TENTH, and positions 0 to 8 use the
    // description slots.
    const int offset = slot == NAMES_PER_RECORD - 1 ? NAME_TENTH : V2_DESCRIPTION_SLOTS + slot * V2_SLOT_STRIDE;
    const int capacity = slot == NAMES_PER_RECORD - 1 ? LONG_STRING : SLOT_STRING;
    const QString name = readUtf8(record, offset, capacity).trimmed();
    // A blank or whitespace-only name falls back to the default for its position, matching the
    // empty slots that nameRecord leaves.
    return name.isEmpty() ? DefaultWarehouseName(position) : name;
}

// One item per whole record up to the end of the file; a record cut short is no item. A file
// without a size of its own (a pipe, a device) stops one item past the limit, which the caller
// refuses.
template <typename Reader>
QList<TDataMem> readItems(QFile &file, int recordSize, Reader reader)
{
    QList<TDataMem> items;
    // Items are appended while no more than MAX_WAREHOUSE_ITEMS are held, so the loop can end with
    // one item too many, which LoadBankFile refuses.
    for (QByteArray record = file.read(recordSize); record.size() == recordSize && items.size() <= MAX_WAREHOUSE_ITEMS;
         record = file.read(recordSize))
        items.append(reader(record));
    return items;
}

Result<WarehouseData> readV2(QFile &file)
{
    WarehouseData data;
    QByteArray record = file.read(BANK_V2_RECORD_SIZE);
    if (record.size() < BANK_V2_RECORD_SIZE)
        return data;
    // Only the first record's count is used, and a count of 0 means the default number of names.
    int count = readLE<quint16>(record, NAME_COUNT);
    if (count == 0)
        count = DEFAULT_WAREHOUSE_NAME_COUNT;
    data.WarehouseNames.reserve(count);
    for (int position = 0; position < count; ++position)
        data.WarehouseNames.append(DefaultWarehouseName(position));
    // There are count / 11 + 1 name records with ten names each: 25 names take 3 records and 30
    // slots. Names whose position has no slot keep the defaults set above.
    const int nameRecords = count / 11 + 1;
    for (int k = 0; k < nameRecords; ++k)
    {
        for (int slot = 0; slot < NAMES_PER_RECORD; ++slot)
        {
            const int position = k * NAMES_PER_RECORD + slot;
            if (position < count)
                data.WarehouseNames[position] = readName(record, slot, position);
        }
        // The next record is read only between name records, so the file is left at the first item
        // record.
        if (k + 1 < nameRecords)
        {
            record = file.read(BANK_V2_RECORD_SIZE);
            // A file cut short inside its name records yields the names read so far and no items,
            // not an error.
            if (record.size() < BANK_V2_RECORD_SIZE)
                return data;
        }
    }
    data.WarehouseItems = readItems(file, BANK_V2_RECORD_SIZE, readV2Item);
    return data;
}

WarehouseData readV1(QFile &file)
{
    // The first version 1 record is its header and is skipped.
    file.read(BANK_V1_RECORD_SIZE);
    return {readItems(file, BANK_V1_RECORD_SIZE, readV1Item), {}};
}

WarehouseData readV0(QFile &file)
{
    // These files come from Persian Windows installations, in their code page.
    return {readItems(file, BANK_V0_RECORD_SIZE, readV0Item), {}};
}

QByteArray nameRecord(const QStringList &names, int k, int storedCount)
{
    QByteArray record(BANK_V2_RECORD_SIZE, '\0');
    // The code field of the first name record holds the version 2 header, and every later name
    // record holds "000" there.
    if (k == 0)
        writeLE<quint32>(record, 0, BANK_V2_HEADER);
    else
        writeShortString(record, 0, u"000"_s, 3);
    for (int slot = 0; slot < NAMES_PER_RECORD; ++slot)
    {
        const int position = k * NAMES_PER_RECORD + slot;
        // Positions past the list stay empty and read back as default names.
        if (position >= names.size())
            break;
        if (slot == NAMES_PER_RECORD - 1)
            writeShortString(record, NAME_TENTH, names.at(position), LONG_STRING);
        else
            writeShortString(record, V2_DESCRIPTION_SLOTS + slot * V2_SLOT_STRIDE, names.at(position), SLOT_STRING);
    }
    // The count goes into every name record, although readV2 reads it only from the first.
    writeLE<quint16>(record, NAME_COUNT, static_cast<quint16>(storedCount));
    return record;
}

bool slotlessNamesAreDefaults(const QStringList &names)
{
    const qsizetype count = names.size();
    // A count above 65535 cannot fit the 16-bit count field, so it is refused outright.
    if (count > std::numeric_limits<quint16>::max())
        return false;
    // The loop starts at the first position without a slot. With 21 names there are 20 slots, so
    // position 20 must be the default name for 21.
    for (qsizetype position = NAMES_PER_RECORD * (count / 11 + 1); position < count; ++position)
    {
        if (names.at(position) != DefaultWarehouseName(static_cast<int>(position)))
            return false;
    }
    return true;
}

// The stock's whole part is a 16-bit number in the file; a value beyond it is held at the
// nearest end instead of wrapping around to a stock of the other sign.
float storableStock(float stock, bool &clamped)
{
    clamped = false;
    if (std::isnan(stock))
    {
        clamped = true;
        return 0;
    }
    constexpr float HIGHEST = 32767.0f;
    constexpr float LOWEST = -32768.0f;
    // trunc compares only the whole part, so 32767.9 is kept. 40000.5 becomes 32767 and -40000
    // becomes -32768, and an infinity lands at the nearest end as well.
    if (std::trunc(stock) > HIGHEST || std::trunc(stock) < LOWEST)
    {
        clamped = true;
        return stock > 0 ? HIGHEST : LOWEST;
    }
    return stock;
}

QByteArray itemRecord(const TDataMem &item, float stock)
{
    QByteArray record(BANK_V2_RECORD_SIZE, '\0');
    writeShortString(record, V2_CODE, item.Code, LONG_STRING);
    writeShortString(record, V2_SHARH1, item.Sharh1, LONG_STRING);
    writeShortString(record, V2_SHARH2, item.Sharh2, LONG_STRING);
    writeShortString(record, V2_NOTE, item.Note, LONG_STRING);
    writeShortString(record, V2_IMAGE, item.Image, LONG_STRING);
    writeShortString(record, V2_VAHED, item.Vahed, LONG_STRING);
    writeLE<qint64>(record, V2_PRICE0, item.Price0.raw());
    writeLE<qint64>(record, V2_FE, item.Fe.raw());
    // A stock of 3.75 is written as 3 and 0.75, and -2.25 as -2 and -0.25: the two parts share a
    // sign, which plausibleV2Item relies on.
    const float whole = std::trunc(stock);
    writeLE<qint16>(record, V2_COUNTEX_WHOLE, static_cast<qint16>(whole));
    writeLE<qint16>(record, V2_COUNTMIN, item.CountMin);
    writeLE<quint32>(record, V2_COUNTEX_FRACTION, std::bit_cast<quint32>(stock - whole));
    writeShortString(record, V2_PID, item.PID, PID_BYTE_CAPACITY);
    writeLE<qint64>(record, V2_PRICE1, item.Price1.raw());
    writeLE<qint64>(record, V2_PRICE2, item.Price2.raw());
    record[V2_INDEX] = static_cast<char>(item.Index);
    record[V2_UNLIMITED] = item.Unlimited ? 1 : 0;
    writeLE<quint64>(record, V2_TAXCODE, item.TaxCode);
    record[V2_TAX] = static_cast<char>(item.Tax);
    for (int slot = 1; slot <= 9; ++slot)
        writeShortString(record, V2_DESCRIPTION_SLOTS + (slot - 1) * V2_SLOT_STRIDE, item.DescriptionSlot(slot),
                         SLOT_STRING);
    return record;
}

Error writeFailed(const QString &path, const QString &reason)
{
    return makeError(beFileWrite,
                     u"ذخیره فایل انبار ممکن نشد و فایل قبلی دست نخورده ماند:\n"_s + path + u"\n"_s + reason);
}

// Replaces the backup with a copy of the file that is about to be replaced, written whole under
// its name or not at all: a stop part way leaves the previous backup and no half copy beside it.
Result<void> keepBackup(const QString &path, const QString &backupPath)
{
    // With no backup path, or no file to copy yet, there is nothing to keep and the call succeeds.
    if (backupPath.isEmpty() || !QFileInfo::exists(path))
        return {};
    const QString folder = QFileInfo(backupPath).absolutePath();
    if (!QDir().mkpath(folder))
        return writeFailed(path, RoomOr(u"پوشه پشتیبان ساخته نشد: "_s + folder, nullptr, folder));
    QFile source(path);
    Durvan::TrackedSaveFile copy(backupPath);
    const auto failed = [&](const QFileDevice &device) {
        // Cancelling drops the partial copy, so the previous backup stays as it was.
        copy.cancelWriting();
        return writeFailed(path, RoomOr(u"نسخه پشتیبان ساخته نشد: "_s + backupPath + u"\n"_s + device.errorString(),
                                        &device, folder, source.size()));
    };
    if (!source.open(QIODevice::ReadOnly))
        return failed(source);
    if (!copy.open(QIODevice::WriteOnly))
        return failed(copy);
    QByteArray block(COPY_BLOCK, Qt::Uninitialized);
    for (;;)
    {
        // A negative count is a read error; zero is the end of the file.
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0)
            return failed(source);
        if (read == 0)
            break;
        if (copy.write(block.constData(), read) != read)
            return failed(copy);
    }
    // A full disk's message is used on its own; any other failure also names the backup path.
    if (const Result<void> saved = CommitWhole(copy); !saved)
        return writeFailed(path, IsDiskFull(saved.error())
                                     ? saved.error().message
                                     : u"نسخه پشتیبان ساخته نشد: "_s + backupPath + u"\n"_s + saved.error().message);
    return {};
}

// Prices beyond a hundred thousand billion are no price a shop keeps; the invoice's own amounts
// stop near there too.
constexpr qint64 MAX_PRICE_RAW = 100'000'000'000'000LL * Currency::SCALE;

// Text of ours: a length within the slot, bytes that decode, and no control characters but the
// line breaks and tabs a memo may hold.
bool plausibleText(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        // Rejects control characters other than line feed, carriage return and tab, along with DEL
        // and the replacement mark that undecodable bytes become.
        return (c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t') || c.unicode() == 0x7F
               || c == QChar::ReplacementCharacter;
    });
}

bool plausibleUtf8(const QByteArray &record, int offset, int capacity)
{
    // A last character torn by an older writer's byte cut is forgiven (decodeUtf8 drops it);
    // bytes that do not decode otherwise come out as replacement marks.
    return static_cast<unsigned char>(record.at(offset)) <= capacity
           && plausibleText(decodeUtf8(shortStringBytes(record, offset, capacity)));
}

bool plausiblePrice(const QByteArray &record, int offset)
{
    const qint64 raw = readLE<qint64>(record, offset);
    // Both bounds are strict, so exactly plus or minus MAX_PRICE_RAW fails.
    return raw > -MAX_PRICE_RAW && raw < MAX_PRICE_RAW;
}

bool plausibleV2Item(const QByteArray &record)
{
    // The six long string fields come first, then the nine description slots.
    for (const int offset : {V2_CODE, V2_SHARH1, V2_SHARH2, V2_NOTE, V2_IMAGE, V2_VAHED})
    {
        if (!plausibleUtf8(record, offset, LONG_STRING))
            return false;
    }
    for (int slot = 0; slot < 9; ++slot)
    {
        if (!plausibleUtf8(record, V2_DESCRIPTION_SLOTS + slot * V2_SLOT_STRIDE, SLOT_STRING))
            return false;
    }
    const float fraction = readFloat(record, V2_COUNTEX_FRACTION);
    const qint16 whole = readLE<qint16>(record, V2_COUNTEX_WHOLE);
    // The fraction must be finite and below 1 in size, and it must share the whole part's sign
    // unless either is zero, which is the shape itemRecord writes.
    const bool fractionFits = std::isfinite(fraction) && std::fabs(fraction) < 1
                              && (fraction == 0 || whole == 0 || (fraction < 0) == (whole < 0));
    return plausibleUtf8(record, V2_PID, PID_BYTE_CAPACITY) && plausiblePrice(record, V2_PRICE0)
           && plausiblePrice(record, V2_FE) && plausiblePrice(record, V2_PRICE1) && plausiblePrice(record, V2_PRICE2)
           && fractionFits && static_cast<unsigned char>(record.at(V2_UNLIMITED)) <= 1;
}

bool plausibleNameRecord(const QByteArray &record)
{
    // The nine description-slot names come first, then the tenth name in its long field.
    for (int slot = 0; slot < NAMES_PER_RECORD - 1; ++slot)
    {
        if (!plausibleUtf8(record, V2_DESCRIPTION_SLOTS + slot * V2_SLOT_STRIDE, SLOT_STRING))
            return false;
    }
    return plausibleUtf8(record, NAME_TENTH, LONG_STRING);
}

bool plausibleV0Item(const QByteArray &record)
{
    // A length byte above 27 counts as damage here rather than being cut down.
    if (static_cast<unsigned char>(record.at(V0_SHARH1)) > V0_SHARH1_CAPACITY)
        return false;
    return plausibleText(DecodeCodePage1256(shortStringBytes(record, V0_SHARH1, V0_SHARH1_CAPACITY)))
           && plausiblePrice(record, V0_FE);
}
} // namespace

QString DefaultWarehouseName(int position)
{
    // Position 0 gives the prefix followed by "1".
    return DEFAULT_NAME_PREFIX + QString::number(position + 1);
}

QStringList DefaultWarehouseNames()
{
    QStringList names;
    for (int position = 0; position < DEFAULT_WAREHOUSE_NAME_COUNT; ++position)
        names.append(DefaultWarehouseName(position));
    return names;
}

int FittingWarehouseNameCount(int count)
{
    // Returns the smallest count at or above the given one whose names all have a slot in its own
    // name records. Negative input counts as 0. 10 and 11 fit as they are, 21 has only 20 slots
    // and becomes 22, and -1 means nothing up to MAX_WAREHOUSE_NAMES fits.
    for (int candidate = qMax(count, 0); candidate <= MAX_WAREHOUSE_NAMES; ++candidate)
    {
        if (candidate <= NAMES_PER_RECORD * (candidate / 11 + 1))
            return candidate;
    }
    return -1;
}

int WarehouseNameByteCapacity(int position)
{
    // Positions 9, 19, 29 and so on use the long tenth field; every other position uses a
    // description slot.
    return position % NAMES_PER_RECORD == NAMES_PER_RECORD - 1 ? LONG_STRING : SLOT_STRING;
}

Result<int> ReadBankFileVersion(const QString &path)
{
    QFile file;
    if (const Result<void> opened = OpenRegularFile(path, file); !opened)
        return makeError(beFileRead, u"فایل انبار خوانده نشد:\n"_s + path + u"\n"_s + opened.error().message);
    const QByteArray head = file.read(4);
    // A file shorter than four bytes is read as version 0, not refused.
    if (head.size() < 4)
        return 0;
    const quint32 header = readLE<quint32>(head, 0);
    // A header below BANK_V1_HEADER means the file has no header and is version 0. BANK_V1_HEADER
    // gives 1 and the next value gives 2, while anything higher gives a version that LoadBankFile
    // refuses.
    return header >= BANK_V1_HEADER ? static_cast<int>(header - BANK_V1_HEADER + 1) : 0;
}

qint64 BankFileSizeLimit(int version)
{
    // Any version other than 2 or 1 is sized as version 0.
    const qint64 recordSize = version == 2   ? BANK_V2_RECORD_SIZE
                              : version == 1 ? BANK_V1_RECORD_SIZE
                                             : BANK_V0_RECORD_SIZE;
    // version 2 begins with its name records, version 1 with one header record, version 0 with none
    const qint64 headRecords = version == 2 ? MAX_WAREHOUSE_NAMES / 11 + 1 : version == 1 ? 1 : 0;
    return (headRecords + MAX_WAREHOUSE_ITEMS) * recordSize;
}

Result<WarehouseData> LoadBankFile(const QString &path)
{
    if (path.trimmed().isEmpty())
        return makeError(beFileRead, u"the warehouse has no file"_s);
    // A missing file is a new, empty warehouse with the default names rather than an error.
    if (!QFileInfo::exists(path))
        return WarehouseData{{}, DefaultWarehouseNames()};
    const Result<int> version = ReadBankFileVersion(path);
    if (!version)
        return version.error();
    // A newer header is no file of ours to guess at: read as items it would be garbage, and the
    // next save would overwrite it.
    if (version.value() > 2)
        return makeError(
            beUnknownFileVersion,
            u"فایل انبار با نسخه جدیدتری از برنامه ساخته شده است و خوانده نمی‌شود:\n"_s
                + path);
    QFile file;
    if (const Result<void> opened = OpenRegularFile(path, file); !opened)
        return makeError(beFileRead, u"فایل انبار خوانده نشد:\n"_s + path + u"\n"_s + opened.error().message);
    const qint64 limit = BankFileSizeLimit(version.value());
    // The size is checked before reading, so an oversized file is never read into memory.
    if (file.size() > limit)
        return makeError(beFileTooLarge, FileTooLargeMessage(path, limit));
    Result<WarehouseData> data = version.value() == 2   ? readV2(file)
                                 : version.value() == 1 ? readV1(file)
                                                        : readV0(file);
    // This catches the one extra item readItems can return when the file reports no size of its
    // own.
    if (data && data.value().WarehouseItems.size() > MAX_WAREHOUSE_ITEMS)
        return makeError(beFileTooLarge, FileTooLargeMessage(path, limit));
    return data;
}

Result<QStringList> SaveBankFile(const QString &path, const WarehouseData &data, const QString &backupPath)
{
    if (path.trimmed().isEmpty())
        return makeError(beFileWrite, u"the warehouse has no file"_s);
    const int nameCount = static_cast<int>(data.WarehouseNames.size());
    // The count may grow so that the name records fill consistently: 21 names are stored as 22,
    // and the extra one is a default name.
    int storedCount = FittingWarehouseNameCount(nameCount);
    if (storedCount < 0)
    {
        // A book written by an older program may hold more names than its name records have slots
        // for; the names without a slot read back as default names and are written the same way.
        // Only a real name that would have no slot is refused.
        if (!slotlessNamesAreDefaults(data.WarehouseNames))
            return makeError(beTooManyWarehouses,
                             u"فایل انبار بیش از "_s + QString::number(MAX_WAREHOUSE_NAMES)
                                 + u" انبار را نگه نمی‌دارد؛ چیزی ذخیره نشد."_s);
        // With the count left as it is, names without a slot are not written and read back as
        // defaults, which the check above allows.
        storedCount = nameCount;
    }
    QStringList names = data.WarehouseNames;
    while (names.size() < storedCount)
        names.append(DefaultWarehouseName(static_cast<int>(names.size())));

    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return writeFailed(path, RoomOr(u"پوشه ساخته نشد: "_s + folder, nullptr, folder));
    Durvan::TrackedSaveFile file(path);
    // The expected file size (name records plus items, times the record size) is passed as the
    // room the save needs.
    const qint64 needed = (storedCount / 11 + 1 + data.WarehouseItems.size()) * qint64(BANK_V2_RECORD_SIZE);
    // A full disk says so, and that the file stayed as it was (the head of the message).
    const auto failed = [&]() { return writeFailed(path, RoomOr(file.errorString(), &file, folder, needed)); };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    auto put = [&file](const QByteArray &record) { return file.write(record) == record.size(); };

    // This uses the same record count as readV2, so the items start where the reader expects them.
    for (int k = 0; k < storedCount / 11 + 1; ++k)
    {
        if (!put(nameRecord(names, k, storedCount)))
            return failed();
    }
    QStringList notes;
    for (const TDataMem &item : data.WarehouseItems)
    {
        bool clamped = false;
        // A stock that did not fit is written at the clamped value, and a note naming the item
        // code and the stored value is returned to the caller.
        const float stock = storableStock(item.CountEx, clamped);
        if (clamped)
            notes.append(u"موجودی کالای «"_s + item.Code + u"» در فایل انبار جا نمی‌شد و "_s
                         + Currency::fromDoubleRounded(stock).value_or(Currency()).toText() + u" ذخیره شد."_s);
        if (!put(itemRecord(item, stock)))
            return failed();
    }
    // Flushing before the backup makes write errors, such as a full disk, show up while the old
    // file is still untouched.
    if (!file.flush())
        return failed();
    // The backup is copied from the current file before commit replaces it; if the copy fails, the
    // new content is dropped and the file stays as it was.
    if (const Result<void> backup = keepBackup(path, backupPath); !backup)
    {
        file.cancelWriting();
        return backup.error();
    }
    if (!file.commit())
        return failed();
    // The list is empty when no stock had to be clamped.
    return notes;
}

Result<void> CheckBankFile(const QString &path)
{
    const Result<int> version = ReadBankFileVersion(path);
    if (!version)
        return version.error();
    const int recordSize = version.value() == 2   ? BANK_V2_RECORD_SIZE
                           : version.value() == 1 ? BANK_V1_RECORD_SIZE
                           : version.value() == 0 ? BANK_V0_RECORD_SIZE
                                                  : 0;
    auto damaged = [&path](qint64 record) {
        return makeError(beFileRead, u"این فایل، فایل انبار نیست یا آسیب دیده است (رکورد "_s
                                         + QString::number(record + 1) + u"):\n"_s + path);
    };
    QFile file;
    // The file must be non-empty and a whole number of records long.
    if (recordSize == 0 || !OpenRegularFile(path, file) || file.size() == 0 || file.size() % recordSize != 0)
        return damaged(0);
    if (file.size() > BankFileSizeLimit(version.value()))
        return makeError(beFileTooLarge, FileTooLargeMessage(path, BankFileSizeLimit(version.value())));
    qint64 nameRecords = 0;
    if (version.value() == 2)
    {
        // peek leaves the read position at 0, so the loop below sees the first name record too;
        // the size check above ensures a whole record is there.
        const QByteArray first = file.peek(BANK_V2_RECORD_SIZE);
        const int count = readLE<quint16>(first, NAME_COUNT);
        // This uses the same name record count as readV2, with 0 standing for the default number
        // of names.
        nameRecords = (count == 0 ? DEFAULT_WAREHOUSE_NAME_COUNT : count) / 11 + 1;
        if (nameRecords * BANK_V2_RECORD_SIZE > file.size())
            return damaged(0);
    }
    for (qint64 index = 0;; ++index)
    {
        const QByteArray record = file.read(recordSize);
        if (record.size() < recordSize)
            break;
        const bool plausible =
            version.value() == 2 ? (index < nameRecords ? plausibleNameRecord(record) : plausibleV2Item(record))
            : version.value() == 1
                ? index == 0 || (plausibleUtf8(record, V1_SHARH1, LONG_STRING) && plausiblePrice(record, V1_FE))
                : plausibleV0Item(record);
        if (!plausible)
            return damaged(index);
    }
    // A full load runs last, so any error that LoadBankFile itself would raise is reported here as
    // well.
    if (const Result<WarehouseData> loaded = LoadBankFile(path); !loaded)
        return loaded.error();
    return {};
}

QString BankFileBackupPath(const QString &path)
{
    // The backup folder and the file name are joined directly, with ".bak" added.
    return GetBackupFolder() + QFileInfo(path).fileName() + u".bak"_s;
}

QStringList RemoveUnfinishedBankFileCopies(const QString &path)
{
    // Older builds copied the backup under this name first; a stop before the rename left it.
    QStringList removed;
    const QString unfinished = BankFileBackupPath(path) + u".new"_s;
    // Only a regular file is removed; the list holds its path when it was, and is empty otherwise.
    if (QFileInfo(unfinished).isFile() && QFile::remove(unfinished))
        removed.append(unfinished);
    return removed;
}

Result<WarehouseData> LoadBankFile()
{
    return LoadBankFile(WarehouseFilePath());
}

Result<QStringList> SaveBankFile(const WarehouseData &data)
{
    // Saves the warehouse path the program uses, with its backup beside the other backups.
    return SaveBankFile(WarehouseFilePath(), data, BankFileBackupPath(WarehouseFilePath()));
}
} // namespace Durvan
