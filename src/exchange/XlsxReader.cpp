#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include "exchange/WorkbookParts.h"
#include "exchange/XlsxZip.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::WorkbookParts
{
namespace
{
constexpr int PROGRESS_EVERY_ROWS = 256;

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
            return error(ExchangeError::TooLarge,
                         u"%1 holds more than %2 elements"_s.arg(part).arg(zip.limits().maxCells));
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
// string), rich-text runs joined, phonetic guides left out. Runs stop being joined past
// maxCharacters: the caller then finds the text over what it may keep.
QString readStringItem(QXmlStreamReader &xml, qint64 maxCharacters)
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
                if (text.size() <= maxCharacters)
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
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

// The shared strings are kept for the whole sheet: each counts against the same memory the cells
// do, so a small file of millions of long strings is refused, not unpacked into gigabytes.
Result<QStringList> readSharedStrings(ZipBook &zip, const QString &path, SheetBuilder &builder)
{
    QStringList strings;
    bool over = false;
    const Result<void> walked = walkPart(zip, path, false, [&](QXmlStreamReader &xml) {
        if (over || !xml.isStartElement() || xml.name() != u"si")
            return;
        QString text = readStringItem(xml, builder.charactersLeft());
        if (!builder.charge(SheetBuilder::textCost(text.size())))
        {
            // Stops the walk: the rest of the part need not be unpacked to be refused.
            over = true;
            xml.raiseError(u"the shared strings pass the memory cap"_s);
            return;
        }
        strings.append(std::move(text));
    });
    if (over)
        return builder.finish({}).error();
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
    if (styleOk && s >= 0 && s < static_cast<qsizetype>(context.dateStyles.size())
        && context.dateStyles.at(static_cast<std::size_t>(s)))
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
            if (progress && rowsSeen % PROGRESS_EVERY_ROWS == 0
                && !progress(static_cast<int>(std::min<qint64>(99, device.unpackedHere() * 100
                                                                       / std::max<qint64>(1, declaredSize)))))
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
                    return error(ExchangeError::Unreadable,
                                 u"%1: bad cell reference %2"_s.arg(path, a.value(u"r"_s).toString()));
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
                    inlineText = readStringItem(xml, builder.charactersLeft());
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
    SheetBuilder builder(limits);
    const Result<QStringList> strings = readSharedStrings(zip, parts.sharedStringsPath, builder);
    if (!strings)
        return strings.error();
    const Result<std::vector<bool>> dates = readDateStyles(zip, parts.stylesPath);
    if (!dates)
        return dates.error();
    const QString path = parts.sheetPaths.at(sheetIndex);
    Result<std::unique_ptr<EntryDevice>> sheetEntry = zip.openEntry(path);
    if (!sheetEntry)
        return sheetEntry.error();
    const CellContext context{strings.value(), dates.value(), parts.date1904};
    if (const Result<void> read =
            readSheetCells(*sheetEntry.value(), zip.declaredSize(path), path, context, builder, limits, progress);
        !read)
        return read.error();
    if (progress && !progress(100))
        return error(ExchangeError::Cancelled, u"cancelled"_s);
    return builder.finish(parts.sheetNames.at(sheetIndex));
}
} // namespace Durvan::WorkbookParts
