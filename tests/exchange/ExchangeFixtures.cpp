/*
 * Builds spreadsheet files for the workbook reader tests: plain file reads and writes,
 * libxlsxwriter workbooks, output of a Python fixture script, and zip workbooks assembled by hand
 * with minizip. zipWorkbookRepeated makes a very large sheet from small parts. It compresses the
 * repeated body once and writes that same compressed piece `count` times as raw entry data, then
 * combines checksums so the entry's declared size and CRC match what unpacks. lieAboutSizes then
 * patches a finished zip so its headers declare a false size. Failures are reported through gtest
 * checks and do not stop the helper's caller.
 */
#include "ExchangeFixtures.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryFile>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace ExchangeFixtures
{
// ASSERT here returns from this helper only; the calling test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// On a failed open the failure is recorded and empty bytes are returned.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

// Fill runs only when the workbook was created. Closing is what writes the file to disk.
void makeXlsx(const QString &path, const std::function<void(lxw_workbook *book)> &fill, bool constantMemory)
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(name.constData(), &options);
    ASSERT_NE(book, nullptr);
    fill(book);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// The interpreter and script paths come from build macros. The call waits up to 60 seconds, shows
// the script's error output on a nonzero exit, and returns standard output either way.
QByteArray runFixtureScript(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(DURVAN_PYTHON3), QStringList{QStringLiteral(DURVAN_FIXTURE_SCRIPT)} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    return process.readAllStandardOutput();
}

QJsonObject openpyxlSheet(const QString &path)
{
    // A missing "sheets" list or first sheet gives an empty object.
    const QJsonDocument dump = QJsonDocument::fromJson(runFixtureScript({u"dump"_s, path}));
    return dump.object().value(u"sheets"_s).toArray().at(0).toObject();
}

QStringList jsonTexts(const QJsonArray &array)
{
    QStringList list;
    for (const QJsonValue &value : array)
        list.append(value.toString());
    return list;
}

// A zip holding one worksheet whose XML is `sheetXml`, with the parts a workbook needs around it.
namespace
{
// Raw deflate of `bytes` from a fresh stream, ended by a full flush: such pieces may follow one
// another in one entry, each decoding on its own.
QByteArray deflatePiece(const QByteArray &bytes)
{
    // Negative window bits mean raw deflate with no zlib header or trailer, the form zip entries
    // hold.
    z_stream zip{};
    EXPECT_EQ(deflateInit2(&zip, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The buffer is sized from deflateBound plus slack so that one deflate call takes all input;
    // the avail_in check confirms it.
    QByteArray out(static_cast<qsizetype>(deflateBound(&zip, static_cast<uLong>(bytes.size())) + 64), '\0');
    zip.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    zip.avail_in = static_cast<uInt>(bytes.size());
    zip.next_out = reinterpret_cast<Bytef *>(out.data());
    zip.avail_out = static_cast<uInt>(out.size());
    // A full flush ends on a byte boundary and forgets earlier data, so a later copy of the piece
    // never refers back into another.
    EXPECT_EQ(deflate(&zip, Z_FULL_FLUSH), Z_OK);
    EXPECT_EQ(zip.avail_in, 0u);
    out.resize(out.size() - zip.avail_out);
    deflateEnd(&zip);
    return out;
}

void writeEntry(zipFile zip, const char *name, const QByteArray &data)
{
    EXPECT_EQ(zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    EXPECT_EQ(zipWriteInFileInZip(zip, data.constData(), static_cast<unsigned>(data.size())), ZIP_OK);
    EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
}

// The parts every workbook of the tests has around its one sheet.
void writeWorkbookParts(zipFile zip)
{
    // The least a workbook needs: the root relation points at xl/workbook.xml, which names one
    // sheet "S" under rId1. Its relations name sheet1.xml and sharedStrings.xml; the latter exists
    // only in the SharedStrings case.
    const QList<std::pair<const char *, QByteArray>> parts = {
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
         R"(<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
    };
    for (const auto &[name, data] : parts)
        writeEntry(zip, name, data);
}
} // namespace

QByteArray zipWorkbookRepeated(const QByteArray &head, const QByteArray &body, qint64 count, const QByteArray &tail,
                               RepeatedPart part)
{
    // Opened and closed only so the name exists on disk for minizip. The file is removed when
    // `file` leaves scope, after readBytes.
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.close();
    zipFile zip = zipOpen(QFile::encodeName(file.fileName()).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    writeWorkbookParts(zip);
    // With shared strings repeated, the sheet is one cell A1 that refers to string 0.
    if (part == RepeatedPart::SharedStrings)
        writeEntry(zip, "xl/worksheets/sheet1.xml",
                   R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)");
    const char *entry = part == RepeatedPart::SharedStrings ? "xl/sharedStrings.xml" : "xl/worksheets/sheet1.xml";
    // The final 1 asks for raw writing: minizip stores the bytes given as already deflated and
    // marks the entry as deflate.
    EXPECT_EQ(zipOpenNewFileInZip2(zip, entry, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_SPEED, 1),
              ZIP_OK);
    const auto raw = [zip](const QByteArray &bytes) {
        EXPECT_EQ(zipWriteInFileInZip(zip, bytes.constData(), static_cast<unsigned>(bytes.size())), ZIP_OK);
    };
    raw(deflatePiece(head));
    const QByteArray packedBody = deflatePiece(body);
    const uLong bodyCrc = crc32(0, reinterpret_cast<const Bytef *>(body.constData()), static_cast<uInt>(body.size()));
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(head.constData()), static_cast<uInt>(head.size()));
    for (qint64 i = 0; i < count; ++i)
    {
        raw(packedBody);
        // crc32_combine joins the CRC so far with that of the next `body.size()` bytes. The result
        // equals the CRC of head and every copy of body run together, computed without ever
        // holding them.
        crc = crc32_combine(crc, bodyCrc, body.size());
    }
    raw(deflatePiece(tail));
    // The flushed pieces carry no final-block bit. This block sets it, so the deflate stream ends
    // here.
    raw(QByteArray("\x03\x00", 2)); // an empty last block
    crc =
        crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef *>(tail.constData()), static_cast<uInt>(tail.size())),
                      tail.size());
    // For example, a 30-byte head, 6240 bodies of 65536 bytes and a 30-byte tail declare
    // 408,944,700 bytes.
    const auto size = static_cast<uLong>(head.size() + body.size() * count + tail.size());
    // minizip never saw the unpacked data, so the size and CRC are handed to it here.
    EXPECT_EQ(zipCloseFileInZipRaw(zip, size, crc), ZIP_OK);
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return readBytes(file.fileName());
}

QByteArray zipWorkbook(const QByteArray &sheetXml)
{
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.close();
    zipFile zip = zipOpen(QFile::encodeName(file.fileName()).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    writeWorkbookParts(zip);
    writeEntry(zip, "xl/worksheets/sheet1.xml", sheetXml);
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return readBytes(file.fileName());
}

// Sets the uncompressed size that the zip's headers declare for every entry.
void lieAboutSizes(QByteArray &zip, quint32 size)
{
    // 22 and 24 are where the uncompressed size sits after a local file header signature and after
    // a central directory signature.
    for (const auto &[signature, offset] :
         {std::pair{QByteArray("PK\x03\x04", 4), 22}, {QByteArray("PK\x01\x02", 4), 24}})
    {
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4))
            qToLittleEndian<quint32>(size, zip.data() + at + offset);
    }
}

// Rows carry r numbers from 1; cells carry no reference, so they fall in column order.
QByteArray sheetXmlWithRows(int rows, int cols)
{
    QByteArray xml = "<worksheet><sheetData>";
    for (int r = 1; r <= rows; ++r)
    {
        xml += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < cols; ++c)
            xml += "<c t=\"inlineStr\"><is><t>x</t></is></c>";
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}
} // namespace ExchangeFixtures
