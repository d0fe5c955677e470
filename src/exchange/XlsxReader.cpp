#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <minizip/unzip.h>

#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include "exchange/WorkbookParts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::WorkbookParts
{
namespace
{
constexpr int PROGRESS_EVERY_ROWS = 256;

// A zip file in memory, as minizip reads it.
struct MemoryFile
{
    const QByteArray *bytes = nullptr;
    qint64 position = 0;
};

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
    const auto count = static_cast<uLong>(std::clamp<qint64>(left, 0, static_cast<qint64>(size)));
    std::memcpy(buffer, file->bytes->constData() + file->position, count);
    file->position += count;
    return count;
}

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
    const qint64 base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? file->position
                        : origin == ZLIB_FILEFUNC_SEEK_END ? file->bytes->size()
                                                           : 0;
    if (offset > static_cast<ZPOS64_T>(std::numeric_limits<qint64>::max() - base))
        return -1;
    const qint64 target = base + static_cast<qint64>(offset);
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

// One zip entry, unpacked as it is read. It counts what all entries unpack to against the cap
// and refuses a run of more than MAX_TEXT_RUN bytes without markup: the XML reader keeps a text
// or a tag whole in memory, so a sheet of hundreds of megabytes of blanks would otherwise cost
// that much again. The entry's checksum is checked at its end.
class EntryDevice final : public QIODevice
{
public:
    static constexpr qint64 MAX_TEXT_RUN = 4 * 1024 * 1024;

    EntryDevice(unzFile zip, QString name, qint64 &unpacked, qint64 limit)
        : m_zip(zip), m_name(std::move(name)), m_unpacked(unpacked), m_limit(limit)
    {
    }
    ~EntryDevice() override
    {
        if (!m_closed)
            unzCloseCurrentFile(m_zip);
    }

    bool isSequential() const override { return true; }
    // A sequential device counts as ended once its buffer is empty; this one has more to unpack
    // until the entry's end.
    bool atEnd() const override { return (m_closed || m_failure) && QIODevice::bytesAvailable() == 0; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + (m_closed || m_failure ? 0 : 1); }
    // Why the reading stopped, when it was not the entry's end.
    const std::optional<Error> &failure() const { return m_failure; }
    qint64 unpackedHere() const { return m_here; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_failure)
            return -1;
        // QIODevice asks for nothing now and then; unzip would take that for the entry's end.
        if (m_closed || maxSize <= 0)
            return 0;
        const int got = unzReadCurrentFile(m_zip, data, static_cast<unsigned>(std::min<qint64>(maxSize, 1 << 20)));
        if (got < 0)
            return fail(ExchangeError::Unreadable, u"cannot unpack %1 (%2)"_s.arg(m_name).arg(got));
        if (got == 0)
        {
            m_closed = true;
            if (const int closed = unzCloseCurrentFile(m_zip); closed != UNZ_OK)
                return fail(ExchangeError::Unreadable, u"%1 is damaged (%2)"_s.arg(m_name).arg(closed));
            return 0;
        }
        m_unpacked += got;
        m_here += got;
        if (m_unpacked > m_limit)
            return fail(ExchangeError::TooLarge, u"the entries unpack past the limit"_s);
        for (int i = 0; i < got; ++i)
        {
            if (data[i] == '<' || data[i] == '>')
                m_run = 0;
            else if (++m_run > MAX_TEXT_RUN)
                return fail(ExchangeError::TooLarge, u"%1 holds a text or a tag of more than %2 bytes"_s.arg(m_name).arg(MAX_TEXT_RUN));
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 fail(ExchangeError kind, const QString &detail)
    {
        m_failure = error(kind, detail);
        return -1;
    }

    unzFile m_zip;
    QString m_name;
    qint64 &m_unpacked;
    qint64 m_limit;
    qint64 m_run = 0;
    qint64 m_here = 0;
    bool m_closed = false;
    std::optional<Error> m_failure;
};

// The zip container of a workbook, read from memory with minizip. Every entry is unpacked with
// a cap: the sizes the directory declares are checked before anything is read, and the bytes that
// come out are counted too (EntryDevice). minizip stops at the declared size and a lying entry then fails its
// checksum.
class ZipBook
{
public:
    ZipBook(const QByteArray &bytes, const WorkbookLimits &limits) : m_bytes(bytes), m_limits(limits) {}
    ~ZipBook()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipBook(const ZipBook &) = delete;
    ZipBook &operator=(const ZipBook &) = delete;

    Result<void> open()
    {
        m_file.bytes = &m_bytes;
        zlib_filefunc64_def io{memoryOpen, memoryRead, memoryWrite, memoryTell, memorySeek,
                               memoryClose, memoryError, &m_file};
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
            if (info.uncompressed_size > static_cast<ZPOS64_T>(m_limits.maxUncompressedBytes))
                return error(ExchangeError::TooLarge, u"entry %1 unpacks past the limit"_s.arg(QString::fromUtf8(name)));
            declared += static_cast<qint64>(info.uncompressed_size);
            if (declared > m_limits.maxUncompressedBytes)
                return error(ExchangeError::TooLarge, u"the entries unpack past the limit"_s);
            unz64_file_pos position{};
            unzGetFilePos64(m_zip, &position);
            m_entries.append({QString::fromUtf8(name), position, static_cast<qint64>(info.uncompressed_size)});
        }
        return {};
    }

    bool has(const QString &name) const { return entry(name) != nullptr; }
    const WorkbookLimits &limits() const { return m_limits; }
    qint64 declaredSize(const QString &name) const
    {
        const Entry *found = entry(name);
        return found ? found->size : 0;
    }

    // The entry as a device the XML reader pulls from, so that no entry is ever held unpacked
    // whole. Only one entry is open at a time.
    Result<std::unique_ptr<EntryDevice>> openEntry(const QString &name)
    {
        const Entry *found = entry(name);
        if (!found)
            return error(ExchangeError::Unreadable, u"the workbook has no %1"_s.arg(name));
        unz64_file_pos position = found->position;
        if (unzGoToFilePos64(m_zip, &position) != UNZ_OK || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return error(ExchangeError::Unreadable, u"cannot open %1"_s.arg(name));
        auto device = std::make_unique<EntryDevice>(m_zip, name, m_unpacked, m_limits.maxUncompressedBytes);
        device->open(QIODevice::ReadOnly);
        return device;
    }

private:
    struct Entry
    {
        QString name;
        unz64_file_pos position;
        qint64 size; // as the directory declares it
    };

    // Names inside a zip are compared without regard to case, as spreadsheet programs do.
    const Entry *entry(const QString &name) const
    {
        for (const Entry &e : m_entries)
        {
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                return &e;
        }
        return nullptr;
    }

    QByteArray m_bytes;
    WorkbookLimits m_limits;
    MemoryFile m_file;
    unzFile m_zip = nullptr;
    QList<Entry> m_entries;
    qint64 m_unpacked = 0;
};

struct Relationship
{
    QString type;
    QString target;
};

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

// A relationship target from the part in `baseFolder`: relative, or from the root with "/".
QString resolveTarget(const QString &baseFolder, const QString &target)
{
    const QString joined = target.startsWith(u'/') ? target.mid(1) : baseFolder + target;
    QStringList parts;
    for (const QString &part : joined.split(u'/', Qt::SkipEmptyParts))
    {
        if (part == u".."_s)
        {
            if (!parts.isEmpty())
                parts.removeLast();
        }
        else if (part != u"."_s)
            parts.append(part);
    }
    return parts.join(u'/');
}

Error xmlError(const QXmlStreamReader &xml, const QString &part)
{
    return error(ExchangeError::Unreadable,
                 u"%1, line %2: %3"_s.arg(part).arg(xml.lineNumber()).arg(xml.errorString()));
}

// Walks the XML of one part, handing every start and end element to `visit`. A missing part is
// walked as empty unless it is required.
// The error of an XML walk over an entry: the entry's own failure (a cap, a damaged stream)
// before whatever the XML reader made of the stream stopping short.
Error walkError(const QXmlStreamReader &xml, const EntryDevice &device, const QString &part)
{
    if (device.failure())
        return *device.failure();
    return xmlError(xml, part);
}

Result<void> walkPart(ZipBook &zip, const QString &part, bool required,
                      const std::function<void(QXmlStreamReader &xml)> &visit)
{
    if (!required && (part.isEmpty() || !zip.has(part)))
        return {};
    Result<std::unique_ptr<EntryDevice>> device = zip.openEntry(part);
    if (!device)
        return device.error();
    QXmlStreamReader xml(device.value().get());
    // What the visits keep (shared strings, relationships, formats) grows with the elements, so
    // they are capped like the cells of a sheet.
    qint64 elements = 0;
    while (!xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement() && ++elements > zip.limits().maxCells)
            return error(ExchangeError::TooLarge, u"%1 holds more than %2 elements"_s.arg(part).arg(zip.limits().maxCells));
        if (xml.isStartElement() || xml.isEndElement())
            visit(xml);
    }
    if (xml.hasError() || device.value()->failure())
        return walkError(xml, *device.value(), part);
    return {};
}

Result<QHash<QString, Relationship>> readRelationships(ZipBook &zip, const QString &part)
{
    QHash<QString, Relationship> rels;
    const Result<void> walked = walkPart(zip, part, false, [&](QXmlStreamReader &xml) {
        if (xml.isStartElement() && xml.name() == u"Relationship")
        {
            const QXmlStreamAttributes a = xml.attributes();
            rels.insert(a.value(u"Id"_s).toString(),
                        Relationship{a.value(u"Type"_s).toString(), a.value(u"Target"_s).toString()});
        }
    });
    if (!walked)
        return walked.error();
    return rels;
}

// The texts of the <t> elements inside the current element (a shared string or an inline
// string), rich-text runs joined, phonetic guides left out.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    int depth = 1;
    bool inPhonetic = false;
    while (depth > 0 && !xml.atEnd())
    {
        xml.readNext();
        if (xml.isStartElement())
        {
            ++depth;
            if (xml.name() == u"rPh")
                inPhonetic = true;
            else if (xml.name() == u"t" && !inPhonetic)
            {
                text += xml.readElementText();
                --depth;
            }
        }
        else if (xml.isEndElement())
        {
            --depth;
            if (xml.name() == u"rPh")
                inPhonetic = false;
        }
    }
    return text;
}

// Formats a person reads as a date: the built-in date formats, and any format of our own whose
// code (outside quoted text, brackets and escapes) names days or years.
bool isDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i)
    {
        const QChar c = code.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'[')
            ++bracket;
        else if (c == u']')
            bracket = std::max(0, bracket - 1);
        else if (bracket > 0)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'd' || c == u'D' || c == u'y' || c == u'Y')
            return true;
    }
    return false;
}

struct BookParts
{
    QStringList sheetNames;
    QStringList sheetPaths;
    QString sharedStringsPath;
    QString stylesPath;
    bool date1904 = false;
};

Result<BookParts> readBook(ZipBook &zip)
{
    const Result<QHash<QString, Relationship>> rootRels = readRelationships(zip, u"_rels/.rels"_s);
    if (!rootRels)
        return rootRels.error();
    QString bookPath = u"xl/workbook.xml"_s;
    for (const Relationship &rel : rootRels.value())
    {
        if (rel.type.endsWith(u"/officeDocument"_s))
            bookPath = resolveTarget(QString(), rel.target);
    }
    const QString bookFolder = folderOf(bookPath);
    const QString relsPath = bookFolder + u"_rels/"_s + bookPath.mid(bookFolder.size()) + u".rels"_s;
    const Result<QHash<QString, Relationship>> rels = readRelationships(zip, relsPath);
    if (!rels)
        return rels.error();

    BookParts book;
    for (const Relationship &rel : rels.value())
    {
        if (rel.type.endsWith(u"/sharedStrings"_s))
            book.sharedStringsPath = resolveTarget(bookFolder, rel.target);
        else if (rel.type.endsWith(u"/styles"_s))
            book.stylesPath = resolveTarget(bookFolder, rel.target);
    }
    const Result<void> walked = walkPart(zip, bookPath, true, [&](QXmlStreamReader &xml) {
        if (!xml.isStartElement())
            return;
        if (xml.name() == u"workbookPr")
        {
            const QStringView flag = xml.attributes().value(u"date1904"_s);
            book.date1904 = flag == u"1" || flag.compare(u"true", Qt::CaseInsensitive) == 0;
        }
        else if (xml.name() == u"sheet")
        {
            const QXmlStreamAttributes a = xml.attributes();
            QString id;
            for (const QXmlStreamAttribute &attribute : a)
            {
                // The relationship id's prefix varies with the program that wrote the file.
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            }
            const Relationship rel = rels.value().value(id);
            book.sheetNames.append(a.value(u"name"_s).toString());
            book.sheetPaths.append(rel.target.isEmpty() ? QString() : resolveTarget(bookFolder, rel.target));
        }
    });
    if (!walked)
        return walked.error();
    return book;
}

Result<BookParts> openBook(ZipBook &zip)
{
    if (const Result<void> opened = zip.open(); !opened)
        return opened.error();
    return readBook(zip);
}

Result<QStringList> readSharedStrings(ZipBook &zip, const QString &path)
{
    QStringList strings;
    const Result<void> walked = walkPart(zip, path, false, [&](QXmlStreamReader &xml) {
        if (xml.isStartElement() && xml.name() == u"si")
            strings.append(readStringItem(xml));
    });
    if (!walked)
        return walked.error();
    return strings;
}

// For each cell format (the cell's "s"), whether it shows a date.
Result<std::vector<bool>> readDateStyles(ZipBook &zip, const QString &path)
{
    std::vector<bool> dates;
    QHash<int, QString> codes;
    bool inCellFormats = false;
    const Result<void> walked = walkPart(zip, path, false, [&](QXmlStreamReader &xml) {
        if (xml.isEndElement())
        {
            inCellFormats = inCellFormats && xml.name() != u"cellXfs";
            return;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"numFmt")
            codes.insert(a.value(u"numFmtId"_s).toInt(), a.value(u"formatCode"_s).toString());
        else if (xml.name() == u"cellXfs")
            inCellFormats = true;
        else if (xml.name() == u"xf" && inCellFormats)
        {
            const int id = a.value(u"numFmtId"_s).toInt();
            dates.push_back(isDateFormat(id, codes.value(id)));
        }
    });
    if (!walked)
        return walked.error();
    return dates;
}

// "BC12" into row 11 and column 54; false for anything else.
bool parseCellRef(QStringView ref, qint64 &row, qint64 &col)
{
    qsizetype i = 0;
    qint64 letters = 0;
    while (i < ref.size() && ref.at(i).isLetter())
    {
        const char16_t c = ref.at(i).toUpper().unicode();
        if (c < u'A' || c > u'Z' || i >= 4)
            return false;
        letters = letters * 26 + (c - u'A' + 1);
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const qint64 number = ref.mid(i).toLongLong(&ok);
    if (!ok || number < 1)
        return false;
    row = number - 1;
    col = letters - 1;
    return true;
}

struct CellContext
{
    const QStringList &strings;
    const std::vector<bool> &dateStyles;
    bool date1904;
};

QString cellText(QStringView type, QStringView style, const QString &value, const QString &inlineText,
                 const CellContext &context)
{
    if (type == u"inlineStr")
        return inlineText;
    if (type == u"s")
    {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        return ok ? context.strings.value(index) : QString();
    }
    if (type == u"str" || type == u"e")
        return value;
    // The ".xls" reader cannot tell a boolean from the numbers 1 and 0, so both formats give
    // those: one workbook reads alike whichever format it was saved in.
    if (type == u"b")
        return value.trimmed() == u"1"_s ? u"1"_s : u"0"_s;
    if (type == u"d")
    {
        const QDateTime moment = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        return moment.isValid() ? moment.date().toString(u"yyyy/MM/dd"_s) : value;
    }
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok)
        return value;
    bool styleOk = false;
    const qsizetype s = style.toInt(&styleOk);
    if (styleOk && s >= 0 && s < static_cast<qsizetype>(context.dateStyles.size()) &&
        context.dateStyles.at(static_cast<std::size_t>(s)))
        return SerialDateText(number, context.date1904);
    return NumberCellText(number);
}

Result<void> readSheetCells(EntryDevice &device, qint64 declaredSize, const QString &path, const CellContext &context,
                            SheetBuilder &builder, const WorkbookLimits &limits, const ReadProgress &progress)
{
    QXmlStreamReader xml(&device);
    qint64 row = -1;
    qint64 col = -1;
    qint64 rowsSeen = 0;
    // Blank cells and empty rows make no text, but each costs reading time: all of them count
    // against the cell cap, so a sheet of millions of blanks is refused, not read for a minute.
    qint64 cellsSeen = 0;
    const auto tooMany = [&] {
        return error(ExchangeError::TooLarge, u"%1 holds more than %2 cells or rows"_s.arg(path).arg(limits.maxCells));
    };
    while (!xml.atEnd())
    {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row")
        {
            const QStringView r = xml.attributes().value(u"r"_s);
            bool ok = false;
            const qint64 number = r.toLongLong(&ok);
            row = ok && number >= 1 ? number - 1 : row + 1;
            col = -1;
            if (++rowsSeen > limits.maxCells)
                return tooMany();
            // How far by the size the zip's directory declares (a lie is caught at the end by the
            // checksum).
            if (progress && rowsSeen % PROGRESS_EVERY_ROWS == 0 &&
                !progress(static_cast<int>(std::min<qint64>(99, device.unpackedHere() * 100 / std::max<qint64>(1, declaredSize)))))
                return error(ExchangeError::Cancelled, u"cancelled"_s);
        }
        else if (xml.name() == u"c")
        {
            if (++cellsSeen > limits.maxCells)
                return tooMany();
            const QXmlStreamAttributes a = xml.attributes();
            const QString type = a.value(u"t"_s).toString();
            const QString style = a.value(u"s"_s).toString();
            if (a.hasAttribute(u"r"_s))
            {
                qint64 refRow = 0;
                if (!parseCellRef(a.value(u"r"_s), refRow, col))
                    return error(ExchangeError::Unreadable, u"%1: bad cell reference %2"_s.arg(path, a.value(u"r"_s).toString()));
                row = refRow;
            }
            else
                col = col + 1;
            QString value;
            QString inlineText;
            while (!xml.atEnd())
            {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == u"c")
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.name() == u"is")
                    inlineText = readStringItem(xml);
            }
            if (!builder.add(std::max<qint64>(row, 0), col, cellText(type, style, value, inlineText, context)))
                return builder.finish({}).error();
        }
    }
    if (xml.hasError() || device.failure())
        return walkError(xml, device, path);
    return {};
}
} // namespace

Result<QStringList> xlsxSheetNames(const QByteArray &bytes, const WorkbookLimits &limits)
{
    ZipBook zip(bytes, limits);
    const Result<BookParts> book = openBook(zip);
    if (!book)
        return book.error();
    if (book.value().sheetNames.isEmpty())
        return error(ExchangeError::Unreadable, u"the workbook has no sheet"_s);
    return book.value().sheetNames;
}

Result<Worksheet> xlsxWorksheet(const QByteArray &bytes, int sheetIndex, const WorkbookLimits &limits,
                                const ReadProgress &progress)
{
    ZipBook zip(bytes, limits);
    const Result<BookParts> book = openBook(zip);
    if (!book)
        return book.error();
    const BookParts &parts = book.value();
    if (sheetIndex < 0 || sheetIndex >= parts.sheetPaths.size() || parts.sheetPaths.at(sheetIndex).isEmpty())
        return error(ExchangeError::Unreadable, u"the workbook has no sheet %1"_s.arg(sheetIndex));
    const Result<QStringList> strings = readSharedStrings(zip, parts.sharedStringsPath);
    if (!strings)
        return strings.error();
    const Result<std::vector<bool>> dates = readDateStyles(zip, parts.stylesPath);
    if (!dates)
        return dates.error();
    const QString path = parts.sheetPaths.at(sheetIndex);
    Result<std::unique_ptr<EntryDevice>> sheetEntry = zip.openEntry(path);
    if (!sheetEntry)
        return sheetEntry.error();
    SheetBuilder builder(limits);
    const CellContext context{strings.value(), dates.value(), parts.date1904};
    if (const Result<void> read = readSheetCells(*sheetEntry.value(), zip.declaredSize(path), path, context, builder,
                                                 limits, progress);
        !read)
        return read.error();
    if (progress && !progress(100))
        return error(ExchangeError::Cancelled, u"cancelled"_s);
    return builder.finish(parts.sheetNames.at(sheetIndex));
}
} // namespace Durvan::WorkbookParts
