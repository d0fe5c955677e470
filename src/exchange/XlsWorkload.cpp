#include "exchange/XlsWorkload.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <QString>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace Durvan::XlsWorkload
{
namespace
{
enum WorkloadError
{
    Damaged = 1,
};

const QByteArray SIGNATURE = QByteArray::fromHex("D0CF11E0A1B11AE1");
constexpr qint64 HEADER_SIZE = 512;
constexpr qsizetype HEADER_DIFAT_ENTRIES = 109;
constexpr qint64 DIRECTORY_ENTRY_SIZE = 128;
constexpr quint32 END_OF_CHAIN = 0xFFFFFFFE;
constexpr quint32 LAST_REGULAR_SECTOR = 0xFFFFFFFA;
constexpr qint64 MINI_SECTOR_SIZE = 64;
// No record of a workbook is longer; freexl copies each into a buffer of about that size.
constexpr quint16 LONGEST_RECORD = 8224;
// The last serial day a date can have, 9999/12/31, in the 1900 and the 1904 date system.
constexpr double LAST_DAY_1900 = 2958465;
constexpr double LAST_DAY_1904 = LAST_DAY_1900 - 1462;

// Record types, as freexl reads them.
enum Record : quint16
{
    DIMENSION_2 = 0x0000,
    BLANK_2 = 0x0001,
    INTEGER_2 = 0x0002,
    NUMBER_2 = 0x0003,
    LABEL_2 = 0x0004,
    BOOLERR_2 = 0x0005,
    FORMULA = 0x0006,
    BOF_2 = 0x0009,
    END = 0x000A,
    DATEMODE = 0x0022,
    MULRK = 0x00BD,
    MULBLANK = 0x00BE,
    SST = 0x00FC,
    LABELSST = 0x00FD,
    DIMENSION = 0x0200,
    BLANK = 0x0201,
    NUMBER = 0x0203,
    LABEL = 0x0204,
    BOOLERR = 0x0205,
    BOF_3 = 0x0209,
    RK = 0x027E,
    BOF_4 = 0x0409,
    BOF = 0x0809,
};

Error damaged(const QString &why)
{
    return makeError(Damaged, why);
}

quint16 u16(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The workbook stream: its bytes and, for a compound file, where in the file each came from.
struct Stream
{
    QByteArray bytes;
    std::vector<qint64> units;
    qint64 unitSize = 0;

    qint64 fileOffsetOf(qint64 at) const
    {
        return units.empty() ? at : units.at(static_cast<std::size_t>(at / unitSize)) + at % unitSize;
    }
};

// The sectors of a chain to its end. A chain that leaves the table or comes back to a sector it
// passed is refused: freexl would read outside the file, or the same sectors for as long as the
// directory's size says.
Result<std::vector<quint32>> chainFrom(quint32 start, const std::vector<quint32> &table, qint64 count)
{
    std::vector<quint32> chain;
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    for (quint32 sector = start; sector != END_OF_CHAIN; sector = table.at(sector))
    {
        if (sector >= count || sector >= table.size())
            return damaged(u"a chain of sectors leaves the file"_s);
        if (seen.at(sector))
            return damaged(u"a chain of sectors runs in a circle"_s);
        seen.at(sector) = true;
        chain.push_back(sector);
    }
    return chain;
}

struct Entry
{
    quint32 start = END_OF_CHAIN;
    quint32 size = 0;
};

// The workbook stream of a compound file, found as freexl finds it: in the first sector of the
// directory, under "Workbook" or "Book", in the mini stream when it is smaller than the cutoff.
Result<Stream> compoundStream(const QByteArray &file)
{
    if (file.size() < HEADER_SIZE)
        return damaged(u"the file is shorter than its header"_s);
    const quint16 shift = u16(file, 0x1E);
    if ((shift != 9 && shift != 12) || u16(file, 0x20) != 6)
        return damaged(u"the file's sectors have no size it can have"_s);
    const qint64 sectorSize = qint64(1) << shift;
    const qint64 sectors = file.size() / sectorSize - 1;
    const qint64 perSector = sectorSize / 4;
    if (sectors <= 0)
        return damaged(u"the file holds no sector"_s);
    const auto sectorAt = [&](quint32 sector) { return (qint64(sector) + 1) * sectorSize; };

    // The sector table, from the sectors the header and its extension list.
    const quint32 tableSectors = u32(file, 0x2C);
    if (tableSectors > sectors)
        return damaged(u"the sector table is larger than the file"_s);
    std::vector<quint32> tableList;
    for (qsizetype i = 0; i < HEADER_DIFAT_ENTRIES && tableList.size() < tableSectors; ++i)
        tableList.push_back(u32(file, 0x4C + 4 * i));
    quint32 extension = u32(file, 0x44);
    for (qint64 hops = 0; tableList.size() < tableSectors && extension <= LAST_REGULAR_SECTOR; ++hops)
    {
        if (extension >= sectors || hops > sectors)
            return damaged(u"the sector table's list leaves the file"_s);
        const qint64 at = sectorAt(extension);
        for (qint64 j = 0; j < perSector - 1 && tableList.size() < tableSectors; ++j)
            tableList.push_back(u32(file, at + 4 * j));
        extension = u32(file, at + 4 * (perSector - 1));
    }
    if (tableList.size() < tableSectors)
        return damaged(u"the sector table is cut short"_s);
    std::vector<quint32> table;
    table.reserve(tableList.size() * static_cast<std::size_t>(perSector));
    for (const quint32 sector : tableList)
    {
        if (sector >= sectors)
            return damaged(u"the sector table lies outside the file"_s);
        for (qint64 j = 0; j < perSector; ++j)
            table.push_back(u32(file, sectorAt(sector) + 4 * j));
    }

    // The first sector of the directory, as freexl reads it.
    const quint32 directory = u32(file, 0x30);
    if (directory >= sectors)
        return damaged(u"the directory lies outside the file"_s);
    std::optional<Entry> root;
    std::optional<Entry> workbook;
    for (qint64 i = 0; i < sectorSize / DIRECTORY_ENTRY_SIZE; ++i)
    {
        const qint64 at = sectorAt(directory) + i * DIRECTORY_ENTRY_SIZE;
        // The name's length in bytes counts its closing zero.
        const qint64 characters = std::clamp<qint64>(u16(file, at + 0x40) / 2 - 1, 0, 31);
        QString name;
        for (qint64 c = 0; c < characters; ++c)
            name += QChar(u16(file, at + 2 * c));
        const Entry entry{u32(file, at + 0x74), u32(file, at + 0x78)};
        if (!root && name == u"Root Entry"_s)
            root = entry;
        if (!workbook && (name == u"Workbook"_s || name == u"Book"_s))
            workbook = entry;
    }
    if (!workbook)
        return damaged(u"the file holds no workbook"_s);

    Stream stream;
    if (workbook->size < u32(file, 0x38))
    {
        // In the mini stream: the root's chain of sectors, cut into pieces of 64 bytes.
        if (!root)
            return damaged(u"the file holds no root entry for its small streams"_s);
        const Result<std::vector<quint32>> rootChain = chainFrom(root->start, table, sectors);
        const Result<std::vector<quint32>> miniTableChain = chainFrom(u32(file, 0x3C), table, sectors);
        if (!rootChain)
            return rootChain.error();
        if (!miniTableChain)
            return miniTableChain.error();
        std::vector<quint32> miniTable;
        for (const quint32 sector : miniTableChain.value())
        {
            for (qint64 j = 0; j < perSector; ++j)
                miniTable.push_back(u32(file, sectorAt(sector) + 4 * j));
        }
        const qint64 perMini = sectorSize / MINI_SECTOR_SIZE;
        const qint64 miniSectors = static_cast<qint64>(rootChain.value().size()) * perMini;
        const Result<std::vector<quint32>> chain = chainFrom(workbook->start, miniTable, miniSectors);
        if (!chain)
            return chain.error();
        stream.unitSize = MINI_SECTOR_SIZE;
        for (const quint32 mini : chain.value())
            stream.units.push_back(sectorAt(rootChain.value().at(mini / perMini))
                                   + (mini % perMini) * MINI_SECTOR_SIZE);
    }
    else
    {
        const Result<std::vector<quint32>> chain = chainFrom(workbook->start, table, sectors);
        if (!chain)
            return chain.error();
        stream.unitSize = sectorSize;
        for (const quint32 sector : chain.value())
            stream.units.push_back(sectorAt(sector));
    }
    const qint64 size = std::min<qint64>(workbook->size, static_cast<qint64>(stream.units.size()) * stream.unitSize);
    stream.bytes.reserve(size);
    for (std::size_t i = 0; static_cast<qint64>(stream.bytes.size()) < size; ++i)
        stream.bytes += file.mid(stream.units.at(i), std::min(stream.unitSize, size - stream.bytes.size()));
    return stream;
}

// freexl's reading of an RK number.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 0x02)
        value = static_cast<double>(static_cast<qint32>(rk) >> 2);
    else
        value = std::bit_cast<double>(static_cast<quint64>(rk & 0xFFFFFFFC) << 32);
    return (rk & 0x01) ? value / 100 : value;
}

// Every record of the stream, once.
class Records
{
public:
    Records(const Stream &stream, bool compound) : m_stream(stream), m_compound(compound) {}

    bool sharedStringsPastTheFile() const { return m_sharedStringsPastTheFile; }

    Result<Workload> read()
    {
        const QByteArray &bytes = m_stream.bytes;
        qint64 at = 0;
        while (at + 4 <= bytes.size())
        {
            const quint16 type = u16(bytes, at);
            const quint16 length = u16(bytes, at + 2);
            // freexl's other end of a stream.
            if (type == 0 && length == 0 && m_compound)
                break;
            if (length > LONGEST_RECORD)
                return damaged(u"a record of %1 bytes is longer than any"_s.arg(length));
            if (at + 4 + length > bytes.size())
                break;
            take(type, at + 4, length);
            at += 4 + length;
        }
        endSheet();
        return m_workload;
    }

private:
    void take(quint16 type, qint64 data, quint16 length)
    {
        const QByteArray &bytes = m_stream.bytes;
        switch (type)
        {
        case BOF:
        case BOF_4:
        case BOF_3:
        case BOF_2:
            endSheet();
            if (m_version == 0)
                m_version = type == BOF     ? (length >= 2 && u16(bytes, data) == 0x0500 ? 5 : 8)
                            : type == BOF_4 ? 4
                            : type == BOF_3 ? 3
                                            : 2;
            m_inSheet = true;
            return;
        case END:
            endSheet();
            return;
        case DATEMODE:
            if (length >= 2)
                m_lastDay = u16(bytes, data) ? LAST_DAY_1904 : LAST_DAY_1900;
            return;
        case SST:
            // freexl makes room for as many strings as the table says before it reads one.
            if (length >= 8 && u32(bytes, data + 4) > static_cast<quint64>(bytes.size()))
                m_sharedStringsPastTheFile = true;
            return;
        case DIMENSION:
        case DIMENSION_2:
            if ((type == DIMENSION_2) != (m_version == 2))
                return;
            if (m_version == 8 && length >= 12)
                declare(u32(bytes, data + 4), u16(bytes, data + 10));
            else if (m_version != 8 && length >= 8)
                declare(u16(bytes, data + 2), u16(bytes, data + 6));
            return;
        case NUMBER:
            if (length >= 14)
                number(data + 4, std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.constData() + data + 6)));
            break;
        case RK:
            if (length >= 10)
                number(data + 4, rkValue(u32(bytes, data + 6)));
            break;
        case MULRK:
            for (qint64 off = 4; off + 6 < length; off += 6)
                number(data + off, rkValue(u32(bytes, data + off + 2)));
            break;
        case BLANK_2:
        case INTEGER_2:
        case NUMBER_2:
        case LABEL_2:
        case BOOLERR_2:
        case FORMULA:
        case MULBLANK:
        case LABELSST:
        case BLANK:
        case LABEL:
        case BOOLERR:
            break;
        default:
            return;
        }
        // A cell: where it lies counts for a sheet that declares no used range.
        if (length >= 4)
        {
            m_maxRow = std::max<quint64>(m_maxRow, u16(bytes, data));
            const bool run = (type == MULRK || type == MULBLANK) && length >= 6;
            m_maxCol = std::max<quint64>(m_maxCol, u16(bytes, run ? data + length - 2 : data + 2));
            m_cells = true;
        }
    }

    // freexl walks a sheet row by row, so its rows count even where it declares no column: a
    // 5.6 KB file claiming a thousand million rows and no columns kept the reader busy for
    // twenty seconds and then read as an empty sheet.
    void declare(quint64 rows, quint64 columns)
    {
        add(rows * std::max<quint64>(columns, 1));
        m_declared = true;
    }

    void add(quint64 cells)
    {
        const quint64 room = std::numeric_limits<quint64>::max() - m_workload.declaredCells;
        m_workload.declaredCells += std::min(cells, room);
    }

    // A number freexl would count out day by day if its format were a date's, and no date has.
    void number(qint64 formatField, double value)
    {
        if (value >= 0 && std::floor(value) <= m_lastDay)
            return;
        m_workload.farNumberFormats.append(m_stream.fileOffsetOf(formatField));
        m_workload.farNumberFormats.append(m_stream.fileOffsetOf(formatField + 1));
    }

    void endSheet()
    {
        if (m_inSheet && !m_declared && m_cells)
            add((m_maxRow + 1) * (m_maxCol + 1));
        m_inSheet = false;
        m_declared = false;
        m_cells = false;
        m_maxRow = 0;
        m_maxCol = 0;
    }

    const Stream &m_stream;
    const bool m_compound;
    Workload m_workload;
    int m_version = 0;
    double m_lastDay = LAST_DAY_1900;
    bool m_inSheet = false;
    bool m_declared = false;
    bool m_cells = false;
    quint64 m_maxRow = 0;
    quint64 m_maxCol = 0;
    bool m_sharedStringsPastTheFile = false;
};
} // namespace

Result<Workload> Measure(const QByteArray &file)
{
    const bool compound = file.startsWith(SIGNATURE);
    Stream stream;
    if (compound)
    {
        Result<Stream> found = compoundStream(file);
        if (!found)
            return found.error();
        stream = std::move(found.value());
    }
    else
        stream.bytes = file;
    Records records(stream, compound);
    Result<Workload> workload = records.read();
    if (workload && records.sharedStringsPastTheFile())
        return damaged(u"the shared strings claim more than the file holds"_s);
    return workload;
}

QByteArray WithoutFarDates(QByteArray file, const Workload &workload)
{
    // One past every format a workbook can list: freexl finds no format there and no date.
    for (const qint64 at : workload.farNumberFormats)
    {
        if (at >= 0 && at < file.size())
            file[at] = '\xFF';
    }
    return file;
}
} // namespace Durvan::XlsWorkload
