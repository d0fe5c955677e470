/*
 * Reads a zip archive held in a QByteArray through minizip, using memory-backed I/O callbacks, and
 * streams one entry at a time through a QIODevice. ZipBook::open installs the callbacks over
 * m_file and walks the central directory. It checks each declared size against
 * maxUncompressedBytes and records where each entry sits. openEntry then jumps to a recorded
 * position and returns an EntryDevice that adds to the book's running m_unpacked counter. open
 * must succeed before openEntry, and a device closes its current entry when destroyed, so it must
 * be destroyed before the book.
 */
#include "exchange/XlsxZip.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::WorkbookParts
{
namespace
{
// The opaque pointer is the MemoryFile given in the callback table; returning it makes it the
// stream handle every other callback receives.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void *, int)
{
    auto *file = static_cast<MemoryFile *>(opaque);
    file->position = 0;
    return file;
}

uLong ZCALLBACK memoryRead(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *file = static_cast<MemoryFile *>(stream);
    const qint64 left = file->bytes->size() - file->position;
    // Copies whatever is left, up to the requested size: with 100 bytes, position 90 and a request
    // of 64, count is 10.
    const auto count = static_cast<uLong>(std::clamp<qint64>(left, 0, static_cast<qint64>(size)));
    std::memcpy(buffer, file->bytes->constData() + file->position, count);
    file->position += count;
    return count;
}

// Writes are refused by reporting zero bytes written.
uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(static_cast<MemoryFile *>(stream)->position);
}

long ZCALLBACK memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<MemoryFile *>(stream);
    // Any origin other than CUR or END counts from the start.
    const qint64 base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? file->position
                        : origin == ZLIB_FILEFUNC_SEEK_END ? file->bytes->size()
                                                           : 0;
    // Rejects an offset that would overflow qint64 before the addition is made.
    if (offset > static_cast<ZPOS64_T>(std::numeric_limits<qint64>::max() - base))
        return -1;
    const qint64 target = base + static_cast<qint64>(offset);
    // Seeking exactly to the end is allowed, but not past it: with 1000 bytes, END plus 0 gives
    // 1000 and END plus 1 gives -1. This also keeps the position within the buffer for memoryRead.
    if (target > file->bytes->size())
        return -1;
    file->position = target;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf)
{
    return 0;
}
} // namespace

// unpacked refers to the book's counter, so the limit covers all entries opened from one book, and
// the device must not outlive that book.
EntryDevice::EntryDevice(unzFile zip, QString name, qint64 &unpacked, qint64 limit)
    : m_zip(zip), m_name(std::move(name)), m_unpacked(unpacked), m_limit(limit)
{
}

EntryDevice::~EntryDevice()
{
    // Only an entry not read to its end is still open in minizip; readData sets m_closed before
    // its own close attempt, so the entry is never closed twice.
    if (!m_closed)
        unzCloseCurrentFile(m_zip);
}

bool EntryDevice::atEnd() const
{
    return (m_closed || m_failure) && QIODevice::bytesAvailable() == 0;
}

qint64 EntryDevice::bytesAvailable() const
{
    // Reports one extra byte while the entry may still yield data, so readers that poll a
    // sequential device keep reading.
    return QIODevice::bytesAvailable() + (m_closed || m_failure ? 0 : 1);
}

qint64 EntryDevice::readData(char *data, qint64 maxSize)
{
    if (m_failure)
        return -1;
    // QIODevice asks for nothing now and then; unzip would take that for the entry's end.
    if (m_closed || maxSize <= 0)
        return 0;
    // Each call asks for at most 1 MiB, which keeps the count within the unsigned and int types
    // minizip uses.
    const int got = unzReadCurrentFile(m_zip, data, static_cast<unsigned>(std::min<qint64>(maxSize, 1 << 20)));
    if (got < 0)
        return fail(ExchangeError::Unreadable, u"cannot unpack %1 (%2)"_s.arg(m_name).arg(got));
    if (got == 0)
    {
        m_closed = true;
        // Closing the entry checks its CRC, so an entry whose bytes differ from its checksum fails
        // here.
        if (const int closed = unzCloseCurrentFile(m_zip); closed != UNZ_OK)
            return fail(ExchangeError::Unreadable, u"%1 is damaged (%2)"_s.arg(m_name).arg(closed));
        return 0;
    }
    // With a 10 MB limit and a first entry of 6 MB, a second entry fails once it has produced just
    // over 4 MB.
    m_unpacked += got;
    m_here += got;
    if (m_unpacked > m_limit)
        return fail(ExchangeError::TooLarge, u"the entries unpack past the limit"_s);
    // m_run carries over between calls, so a run split across chunks is still counted whole.
    for (int i = 0; i < got; ++i)
    {
        if (data[i] == '<' || data[i] == '>')
            m_run = 0;
        else if (++m_run > MAX_TEXT_RUN)
            return fail(ExchangeError::TooLarge,
                        u"%1 holds a text or a tag of more than %2 bytes"_s.arg(m_name).arg(MAX_TEXT_RUN));
    }
    return got;
}

qint64 EntryDevice::fail(ExchangeError kind, const QString &detail)
{
    // Once set, every later readData returns -1 and atEnd becomes true after the buffer is
    // drained.
    m_failure = error(kind, detail);
    return -1;
}

ZipBook::~ZipBook()
{
    if (m_zip)
        unzClose(m_zip);
}

Result<void> ZipBook::open()
{
    // m_file points at this object's own m_bytes, which is one reason copying is deleted.
    m_file.bytes = &m_bytes;
    zlib_filefunc64_def io{memoryOpen, memoryRead,  memoryWrite, memoryTell,
                           memorySeek, memoryClose, memoryError, &m_file};
    m_zip = unzOpen2_64("workbook", &io);
    if (!m_zip)
        return error(ExchangeError::Unreadable, u"not a zip file"_s);
    qint64 declared = 0;
    for (int at = unzGoToFirstFile(m_zip); at == UNZ_OK; at = unzGoToNextFile(m_zip))
    {
        unz_file_info64 info{};
        char name[1024];
        if (unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return error(ExchangeError::Unreadable, u"the zip directory is damaged"_s);
        // Each entry is checked alone before it is added, so declared never exceeds twice the
        // limit and cannot overflow.
        if (info.uncompressed_size > static_cast<ZPOS64_T>(m_limits.maxUncompressedBytes))
            return error(ExchangeError::TooLarge, u"entry %1 unpacks past the limit"_s.arg(QString::fromUtf8(name)));
        declared += static_cast<qint64>(info.uncompressed_size);
        if (declared > m_limits.maxUncompressedBytes)
            return error(ExchangeError::TooLarge, u"the entries unpack past the limit"_s);
        unz64_file_pos position{};
        // The saved position lets openEntry jump straight back without rescanning the directory.
        unzGetFilePos64(m_zip, &position);
        m_entries.append({QString::fromUtf8(name), position, static_cast<qint64>(info.uncompressed_size)});
    }
    return {};
}

qint64 ZipBook::declaredSize(const QString &name) const
{
    const Entry *found = entry(name);
    return found ? found->size : 0;
}

Result<std::unique_ptr<EntryDevice>> ZipBook::openEntry(const QString &name)
{
    const Entry *found = entry(name);
    if (!found)
        return error(ExchangeError::Unreadable, u"the workbook has no %1"_s.arg(name));
    unz64_file_pos position = found->position;
    // Moves the single unzFile's current entry, so another device still reading from this book
    // would be affected.
    if (unzGoToFilePos64(m_zip, &position) != UNZ_OK || unzOpenCurrentFile(m_zip) != UNZ_OK)
        return error(ExchangeError::Unreadable, u"cannot open %1"_s.arg(name));
    auto device = std::make_unique<EntryDevice>(m_zip, name, m_unpacked, m_limits.maxUncompressedBytes);
    // The device has to be opened before QIODevice reads reach readData.
    device->open(QIODevice::ReadOnly);
    return device;
}

const ZipBook::Entry *ZipBook::entry(const QString &name) const
{
    // A linear scan: when names differ only by case, the first in directory order wins.
    for (const Entry &e : m_entries)
    {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}
} // namespace Durvan::WorkbookParts
