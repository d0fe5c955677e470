#include <random>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>

#include "ExchangeFixtures.h"
#include "exchange/Workbook.h"
#include "foundation/Sanitizers.h"

using namespace Qt::Literals::StringLiterals;
using namespace ExchangeFixtures;
using Durvan::ExchangeError;

namespace
{
int code(ExchangeError error)
{
    return Durvan::ExchangeErrorCode(error);
}

// The process's peak resident memory in MB since the last reset, or -1 where the system does
// not let it be reset and read.
qint64 resetPeakMb()
{
#if DURVAN_ADDRESS_SANITIZER
    // AddressSanitizer keeps freed memory aside and its shadow grows with every allocation: the
    // process's peak says nothing about what the reader keeps.
    return -1;
#endif
    QFile refs(u"/proc/self/clear_refs"_s);
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 ? 0 : -1;
}

qint64 peakMb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
    {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

class WorkbookReader : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(WorkbookReader, XlsxCellsComeBackAsTheTextsAPersonSees)
{
    const QString file = path(u"cells.xlsx"_s);
    makeXlsx(file, [](lxw_workbook *book) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, "فروش");
        lxw_format *ownDate = workbook_add_format(book);
        format_set_num_format(ownDate, "yyyy/mm/dd");
        lxw_format *builtInDate = workbook_add_format(book);
        format_set_num_format_index(builtInDate, 14);
        lxw_format *red = workbook_add_format(book);
        format_set_font_color(red, LXW_COLOR_RED);
        // The used range starts at B2; C3 is left empty.
        worksheet_write_string(sheet, 1, 1, "شرح کالا", nullptr);
        worksheet_write_number(sheet, 1, 2, 1234.5, nullptr);
        worksheet_write_number(sheet, 1, 3, 1.0 / 3, nullptr);
        worksheet_write_number(sheet, 1, 4, -0.0, nullptr);
        worksheet_write_number(sheet, 2, 1, 45371, ownDate);
        worksheet_write_number(sheet, 2, 3, 45371.75, builtInDate);
        worksheet_write_boolean(sheet, 2, 4, 1, nullptr);
        worksheet_write_formula_num(sheet, 3, 1, "=1+2", nullptr, 3);
        worksheet_write_formula_str(sheet, 3, 2, "=\"a\"&\"b\"", nullptr, "ab");
        lxw_rich_string_tuple plain{nullptr, const_cast<char *>("سلام ")};
        lxw_rich_string_tuple coloured{red, const_cast<char *>("دنیا")};
        lxw_rich_string_tuple *rich[] = {&plain, &coloured, nullptr};
        worksheet_write_rich_string(sheet, 3, 3, rich, nullptr);
        worksheet_write_number(sheet, 3, 4, 1e22, nullptr);
        workbook_add_worksheet(book, "دوم");
    });

    const Durvan::Result<QStringList> names = Durvan::ReadSheetNames(file);
    ASSERT_TRUE(names) << qPrintable(names.error().message);
    EXPECT_EQ(names.value(), (QStringList{u"فروش"_s, u"دوم"_s}));

    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    const Durvan::Worksheet &sheet = read.value();
    EXPECT_EQ(sheet.name, u"فروش"_s);
    EXPECT_EQ(std::tuple(sheet.firstRow, sheet.firstCol, sheet.rowCount, sheet.colCount), std::tuple(1, 1, 3, 4));
    const QList<QStringList> expected = {
        {u"شرح کالا"_s, u"1234.5"_s, u"0.3333333333333333"_s, u"0"_s},
        {u"2024/03/20"_s, QString(), u"2024/03/20"_s, u"1"_s},
        {u"3"_s, u"ab"_s, u"سلام دنیا"_s, u"10000000000000000000000"_s},
    };
    EXPECT_EQ(sheet.rows, expected);

    const Durvan::Result<Durvan::Worksheet> empty = Durvan::ReadWorksheet(file, 1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(std::tuple(empty.value().rowCount, empty.value().colCount), std::tuple(0, 0));
    EXPECT_EQ(Durvan::ReadWorksheet(file, 2).error().code, code(ExchangeError::Unreadable));
}

TEST_F(WorkbookReader, InlineStringsOfAStreamedWorkbookRead)
{
    // In constant-memory mode libxlsxwriter writes every text inline instead of shared.
    const QString file = path(u"inline.xlsx"_s);
    makeXlsx(
        file,
        [](lxw_workbook *book) {
            lxw_worksheet *sheet = workbook_add_worksheet(book, "s");
            worksheet_write_string(sheet, 0, 0, "مبلغ", nullptr);
            worksheet_write_number(sheet, 0, 1, 7, nullptr);
        },
        true);
    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    EXPECT_EQ(read.value().rows, (QList<QStringList>{{u"مبلغ"_s, u"7"_s}}));
}

TEST_F(WorkbookReader, XlsFromAnotherProgramReadsWithDates)
{
    const QString file = path(u"goods.xls"_s);
    runFixtureScript({u"xls"_s, file});
    const Durvan::Result<QStringList> names = Durvan::ReadSheetNames(file);
    ASSERT_TRUE(names) << qPrintable(names.error().message);
    EXPECT_EQ(names.value(), (QStringList{u"کالاها"_s, u"Second"_s}));
    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    EXPECT_EQ(std::tuple(read.value().firstRow, read.value().firstCol), std::tuple(1, 1));
    const QList<QStringList> expected = {
        {u"شرح کالا"_s, u"تعداد"_s, u"فی"_s, u"تاریخ"_s},
        {u"پیچ"_s, u"12"_s, u"2500.5"_s, u"2024/03/20"_s},
        {u"مهره"_s, u"-3"_s, u"0.1"_s, u"1999/12/31"_s},
    };
    EXPECT_EQ(read.value().rows, expected);
}

// One workbook saved as ".xlsx" and as ".xls" reads as the same texts: booleans as the numbers
// freexl gives for them, numbers in plain decimals.
TEST_F(WorkbookReader, BothFormatsGiveOneTextPerValue)
{
    const QString xlsx = path(u"values.xlsx"_s);
    makeXlsx(xlsx, [](lxw_workbook *book) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, "values");
        worksheet_write_boolean(sheet, 0, 0, 1, nullptr);
        worksheet_write_boolean(sheet, 0, 1, 0, nullptr);
        worksheet_write_number(sheet, 0, 2, 1e-7, nullptr);
        worksheet_write_number(sheet, 0, 3, 1e22, nullptr);
        worksheet_write_number(sheet, 0, 4, 1234.5, nullptr);
        worksheet_write_number(sheet, 0, 5, -0.25, nullptr);
        worksheet_write_string(sheet, 0, 6, "متن", nullptr);
    });
    const QString xls = path(u"values.xls"_s);
    runFixtureScript({u"xls-values"_s, xls});
    const QStringList expected{u"1"_s,      u"0"_s,     u"0.0000001"_s, u"10000000000000000000000"_s,
                               u"1234.5"_s, u"-0.25"_s, u"متن"_s};
    for (const QString &file : {xlsx, xls})
    {
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
        ASSERT_TRUE(read) << qPrintable(file + u": "_s + read.error().message);
        EXPECT_EQ(read.value().rows, QList<QStringList>{expected}) << qPrintable(file);
    }
}

// freexl runs in a reader process of its own: a crash there is an error of the reading, and this
// process goes on. Damaged copies of a sound workbook are read there too, whatever they do; under
// AddressSanitizer the twelfth makes freexl read outside a stack buffer (freexl_open_info into
// iconv), which ends the reader and nothing else.
TEST_F(WorkbookReader, XlsIsReadInAProcessOfItsOwnThatMayCrash)
{
    ASSERT_FALSE(Durvan::XlsReaderProgram().isEmpty());
    const QString whole = path(u"whole.xls"_s);
    runFixtureScript({u"xls"_s, whole});
    const QByteArray bytes = readBytes(whole);
    writeBytes(path(u"crash.xls"_s), bytes);
    qputenv("DURVAN_XLS_READER_TEST_CRASH", "crash.xls");
    const auto unset = qScopeGuard([] { qunsetenv("DURVAN_XLS_READER_TEST_CRASH"); });
    EXPECT_EQ(Durvan::ReadSheetNames(path(u"crash.xls"_s)).error().code, code(ExchangeError::ReaderStopped));
    EXPECT_EQ(Durvan::ReadWorksheet(path(u"crash.xls"_s), 0).error().code, code(ExchangeError::ReaderStopped));
    ASSERT_TRUE(Durvan::ReadWorksheet(whole, 0).ok());

    std::mt19937 random(45);
    for (int variant = 0; variant < 24; ++variant)
    {
        QByteArray damaged = bytes;
        for (int i = 0; i < 16; ++i)
            damaged[static_cast<qsizetype>(random() % static_cast<unsigned>(damaged.size()))] =
                static_cast<char>(random());
        const QString file = path(u"damaged%1.xls"_s.arg(variant));
        writeBytes(file, damaged);
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
        if (!read.ok())
        {
            EXPECT_NE(read.error().code, code(ExchangeError::Cancelled)) << variant;
        }
    }
}

// A 5.6 KB ".xls" kept the reader busy for seconds: freexl counts a date's days out one by one (two
// thousand million of them for a damaged date), lays out every cell of every sheet's used range
// at once, and follows the workbook's chain of sectors wherever it leads. The reader measures
// that work from the file first: a number no date can have is read as the number, a workbook
// whose sheets together pass the cell cap is refused whichever sheet is asked for, and a chain
// that runs in a circle is a damaged file.
TEST_F(WorkbookReader, XlsReaderWorkIsBoundedByTheFile)
{
    const QString far = path(u"far.xls"_s);
    runFixtureScript({u"xls-far-dates"_s, far});
    const Durvan::Result<Durvan::Worksheet> dates = Durvan::ReadWorksheet(far, 0);
    ASSERT_TRUE(dates.ok()) << qPrintable(dates.error().message);
    EXPECT_EQ(dates.value().rows,
              (QList<QStringList>{{u"تاریخ"_s}, {u"2024/03/20"_s}, {u"2000000000.5"_s}, {u"500000000"_s}, {u"-7"_s}}));

    const QString two = path(u"two.xls"_s);
    runFixtureScript({u"xls-two-sheets"_s, two, u"20001"_s, u"60"_s});
    Durvan::WorkbookLimits limits;
    limits.maxCells = 2'000'000;
    EXPECT_EQ(Durvan::ReadSheetNames(two, limits).error().code, code(ExchangeError::TooLarge));
    EXPECT_EQ(Durvan::ReadWorksheet(two, 0, limits).error().code, code(ExchangeError::TooLarge));
    limits.maxCells = 3'000'000;
    EXPECT_TRUE(Durvan::ReadSheetNames(two, limits).ok());

    // The workbook's first sector made to lead back to itself, its size a couple of gigabytes.
    QByteArray looped = readBytes(far);
    const auto u32At = [&looped](qsizetype at) { return qFromLittleEndian<quint32>(looped.constData() + at); };
    const qsizetype table = (u32At(0x4C) + 1) * 512;
    const qsizetype directory = (u32At(0x30) + 1) * 512;
    for (qsizetype entry = directory; entry < directory + 512; entry += 128)
    {
        if (QString::fromUtf16(reinterpret_cast<const char16_t *>(looped.constData() + entry), 8) != u"Workbook"_s)
            continue;
        const quint32 start = u32At(entry + 0x74);
        qToLittleEndian<quint32>(start, looped.data() + table + 4 * start);
        qToLittleEndian<quint32>(0x7FFFFFFF, looped.data() + entry + 0x78);
    }
    ASSERT_NE(looped, readBytes(far));
    writeBytes(path(u"looped.xls"_s), looped);
    EXPECT_EQ(Durvan::ReadWorksheet(path(u"looped.xls"_s), 0).error().code, code(ExchangeError::Unreadable));
}

// A 5.6 KB ".xls" whose used range claims about a thousand million rows and no column has no cell
// to read, and its rows times its columns passed the cell cap as none; yet freexl and the reader
// walked every row, telling the progress every 256 of them, for twenty seconds, to give an empty
// sheet. Rows count on their own: such a workbook is refused as too large, whichever of its
// sheets claims them and whichever is asked for. The fuzzer's three such files were of this kind.
TEST_F(WorkbookReader, XlsRowsWithoutColumnsCountAgainstTheCellCap)
{
    struct Case
    {
        const char *rows;
        const char *lyingSheet;
    };
    for (const Case &c : {Case{"1000000000", "0"}, Case{"4294967295", "0"}, Case{"1000000000", "1"}})
    {
        SCOPED_TRACE(std::string(c.rows) + " rows in sheet " + c.lyingSheet);
        const QString file = path(u"rows-only.xls"_s);
        runFixtureScript({u"xls-rows-only"_s, file, QString::fromLatin1(c.rows), QString::fromLatin1(c.lyingSheet)});
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code, code(ExchangeError::TooLarge)) << qPrintable(read.error().message);
        EXPECT_EQ(Durvan::ReadSheetNames(file).error().code, code(ExchangeError::TooLarge));
    }
    // A sheet that claims a few rows and no column is no fault: it reads as the empty sheet it is.
    const QString few = path(u"few-rows.xls"_s);
    runFixtureScript({u"xls-rows-only"_s, few, u"30"_s, u"1"_s});
    const Durvan::Result<Durvan::Worksheet> second = Durvan::ReadWorksheet(few, 1);
    ASSERT_TRUE(second.ok()) << qPrintable(second.error().message);
    EXPECT_EQ(second.value().rowCount, 0);
    EXPECT_EQ(Durvan::ReadWorksheet(few, 0).valueOr({}).rows, QList<QStringList>{{u"first"_s}});
}

TEST_F(WorkbookReader, CsvTextsInEitherEncodingAndAnySeparator)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QList<QStringList> rows;
    };
    const QByteArray persian = u"شرح"_s.toUtf8();
    const QList<Case> cases = {
        {"UTF-8 with its mark, tabs",
         "\xEF\xBB\xBF" + persian + "\t12\r\nb\t3\r\n",
         {{u"شرح"_s, u"12"_s}, {u"b"_s, u"3"_s}}},
        {"UTF-8 without a mark", persian + ",1\n", {{u"شرح"_s, u"1"_s}}},
        // "شرح" in code page 1256.
        {"code page 1256", "\xD4\xD1\xCD;2\n", {{u"شرح"_s, u"2"_s}}},
        {"quoted line break and marks",
         "a,\"two\nlines\",\"say \"\"hi\"\"\"\r\nb,c,d\n",
         {{u"a"_s, u"two\nlines"_s, u"say \"hi\""_s}, {u"b"_s, u"c"_s, u"d"_s}}},
        {"lines ended by CR", "a|b\rc|d\r", {{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}}},
        {"our formula guard taken off", "'=1+2,'-1,500,'x\n", {{u"=1+2"_s, u"'-1"_s, u"500"_s, u"'x"_s}}},
        {"last line without a break, empty cells",
         "a,,c\n,,\nd",
         {{u"a"_s, QString(), u"c"_s}, {QString(), QString(), QString()}, {u"d"_s, QString(), QString()}}},
    };
    for (const Case &c : cases)
    {
        const QString file = path(u"t.csv"_s);
        writeBytes(file, c.bytes);
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
        ASSERT_TRUE(read) << c.what << ": " << qPrintable(read.error().message);
        EXPECT_EQ(read.value().rows, c.rows) << c.what;
        EXPECT_EQ(read.value().name, u"t"_s);
    }
    writeBytes(path(u"open.csv"_s), "a,\"never closed\n");
    EXPECT_EQ(Durvan::ReadWorksheet(path(u"open.csv"_s), 0).error().code, code(ExchangeError::Unreadable));
}

// The reader takes a CSV file in pieces of a megabyte: a character, a line end or a doubled text
// mark cut by a piece's end reads as if the file were whole, and one byte that is no UTF-8 in a
// later piece still makes the whole file code page 1256.
TEST_F(WorkbookReader, CsvReadsAlikeAcrossItsPieces)
{
    constexpr qsizetype PIECE = 1 << 20;
    const QByteArray line = QByteArray(99, 'a') + '\n';
    // Lines up to `at` bytes before the end of the first piece, then the text.
    const auto across = [&line](qsizetype at, const QByteArray &text) -> QByteArray {
        QByteArray bytes = line.repeated((PIECE - at) / line.size() - 1);
        bytes += QByteArray(PIECE - at - bytes.size() - 1, 'b') + '\n';
        return bytes + text;
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList lastRow;
    } cases[] = {
        {"a letter cut in two", across(1, u"شرح,1\n"_s.toUtf8()), {u"شرح"_s, u"1"_s}},
        {"a line end cut in two", across(2, "x\r\ny,2\n"), {u"y"_s, u"2"_s}},
        {"a doubled mark cut in two", across(3, "\"p\"\"q\",3\n"), {u"p\"q"_s, u"3"_s}},
        {"a closing mark at the end", across(3, "\"r\",4\n"), {u"r"_s, u"4"_s}},
        {"code page 1256 after a megabyte of ASCII",
         across(0, line.repeated(PIECE / 200) + "\xD4\xD1\xCD,5\n"),
         {u"شرح"_s, u"5"_s}},
    };
    for (const auto &c : cases)
    {
        const QString file = path(u"pieces.csv"_s);
        writeBytes(file, c.bytes);
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
        ASSERT_TRUE(read) << c.what << ": " << qPrintable(read.error().message);
        EXPECT_EQ(read.value().rows.last().mid(0, 2), c.lastRow) << c.what;
        EXPECT_EQ(read.value().rows.first().first(), QString(99, u'a')) << c.what;
    }
}

// A 60 MB CSV without a line break peaked at 319 MB (its bytes, its text and one field as large)
// before it was refused. Neither the file nor its text is held whole now, and a field is refused
// once it passes what a spreadsheet cell holds: a single field, a text mark never closed, or a
// line of more columns than a sheet has.
TEST_F(WorkbookReader, ACsvWithoutLineBreaksIsRefusedBeforeItIsHeldWhole)
{
    constexpr qsizetype SIZE = 60LL * 1024 * 1024;
    // A field too long is named as such: the user is told that a cell is longer than a
    // spreadsheet cell can be, not that the file is larger than the program reads.
    const struct
    {
        const char *what;
        QByteArray head;
        char fill;
        ExchangeError refusal;
    } cases[] = {
        {"one field", "", 'x', ExchangeError::CellTooLong},
        {"a text mark never closed", "\"", 'x', ExchangeError::CellTooLong},
        {"columns", "", ',', ExchangeError::TooLarge},
    };
    for (const auto &c : cases)
    {
        const QString file = path(u"one-line.csv"_s);
        QByteArray bytes = c.head + QByteArray(SIZE, c.fill);
        if (c.fill == ',')
            bytes = QByteArray("x,").repeated(SIZE / 2);
        writeBytes(file, bytes);
        bytes.clear();
        bytes.squeeze();
        const bool measured = resetPeakMb() == 0;
        const qint64 before = peakMb();
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code, code(c.refusal)) << c.what << ": " << qPrintable(read.error().message);
        if (measured && before >= 0)
        {
            EXPECT_LT(peakMb() - before, 24) << c.what;
        }
    }
    // A field as long as a cell holds is read.
    writeBytes(path(u"long.csv"_s), "a," + QByteArray(32767, 'z') + "\n");
    const Durvan::Result<Durvan::Worksheet> longest = Durvan::ReadWorksheet(path(u"long.csv"_s), 0);
    ASSERT_TRUE(longest.ok()) << qPrintable(longest.error().message);
    EXPECT_EQ(longest.value().cell(0, 1).size(), 32767);
}

TEST_F(WorkbookReader, HostileAndDamagedFilesAreRefusedWithTheirReason)
{
    Durvan::WorkbookLimits small;
    small.maxUncompressedBytes = 1024 * 1024;
    small.maxColumns = 50;
    small.maxCells = 10'000;

    // Two megabytes of one repeated row pack into a few kilobytes. A directory that declares less
    // than an entry holds is caught by the unpacking itself, which stops at the declared size.
    writeBytes(path(u"bomb.xlsx"_s), zipWorkbook(sheetXmlWithRows(60'000, 1)));
    QByteArray lying = zipWorkbook(sheetXmlWithRows(60'000, 1));
    lieAboutSizes(lying, 100);
    writeBytes(path(u"lying.xlsx"_s), lying);
    writeBytes(
        path(u"wide.xlsx"_s),
        zipWorkbook(
            "<worksheet><sheetData><row r=\"1\"><c r=\"BA1\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData></worksheet>"));
    writeBytes(
        path(u"sparse.xlsx"_s),
        zipWorkbook(
            "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"900000\"><c r=\"Z900000\"><v>2</v></c></row></sheetData></worksheet>"));
    const QByteArray good = zipWorkbook(sheetXmlWithRows(3, 3));
    writeBytes(path(u"cut.xlsx"_s), good.left(good.size() / 2));
    writeBytes(path(u"badxml.xlsx"_s), zipWorkbook("<worksheet><sheetData><row><c><v>1</v></row>"));
    writeBytes(path(u"text.xlsx"_s), "just some text");
    runFixtureScript({u"xls"_s, path(u"whole.xls"_s)});
    const QByteArray xls = readBytes(path(u"whole.xls"_s));
    writeBytes(path(u"cut.xls"_s), xls.left(xls.size() / 3));
    runFixtureScript({u"xls-wide"_s, path(u"wide.xls"_s), u"80"_s});
    writeBytes(path(u"notes.txt"_s), "a,b");

    struct Case
    {
        const char *file;
        ExchangeError expected;
    };
    for (const Case &c : {Case{"bomb.xlsx", ExchangeError::TooLarge}, Case{"lying.xlsx", ExchangeError::Unreadable},
                          Case{"wide.xlsx", ExchangeError::TooLarge}, Case{"sparse.xlsx", ExchangeError::TooLarge},
                          Case{"cut.xlsx", ExchangeError::Unreadable}, Case{"badxml.xlsx", ExchangeError::Unreadable},
                          Case{"text.xlsx", ExchangeError::Unreadable}, Case{"cut.xls", ExchangeError::Unreadable},
                          Case{"wide.xls", ExchangeError::TooLarge}, Case{"notes.txt", ExchangeError::Unreadable},
                          Case{"missing.xlsx", ExchangeError::FileAccess}})
    {
        const Durvan::Result<Durvan::Worksheet> read =
            Durvan::ReadWorksheet(path(QString::fromLatin1(c.file)), 0, small);
        ASSERT_FALSE(read.ok()) << c.file;
        EXPECT_EQ(read.error().code, code(c.expected)) << c.file << ": " << qPrintable(read.error().message);
    }
    // The same sheets read within the default limits, but for the damaged ones.
    EXPECT_TRUE(Durvan::ReadWorksheet(path(u"bomb.xlsx"_s), 0).ok());
    Durvan::WorkbookLimits tinyFile;
    tinyFile.maxFileBytes = 100;
    EXPECT_EQ(Durvan::ReadSheetNames(path(u"whole.xls"_s), tinyFile).error().code, code(ExchangeError::TooLarge));
}

// A sheet that unpacks to nearly the 400 MB cap from a small file: blank cells, a run of blanks
// and empty rows make no text, but each used to be unpacked whole and parsed. They are refused
// by the cell cap and the text-run cap while the sheet streams by, without the process's memory
// growing with the sheet.
TEST_F(WorkbookReader, SheetsOfBlanksAreRefusedWithoutUnpackingThemWhole)
{
    const QByteArray head = "<worksheet><sheetData><row r=\"1\">";
    const QByteArray tail = "</row></sheetData></worksheet>";
    constexpr qint64 BODY = 64 * 1024;
    constexpr qint64 COUNT = 390LL * 1024 * 1024 / BODY;
    const struct
    {
        const char *what;
        QByteArray head;
        QByteArray body;
        QByteArray tail;
    } cases[] = {
        {"blank cells", head, QByteArray("<c s=\"0\"/>").repeated(BODY / 10), tail},
        {"blanks between cells", head, QByteArray(BODY, ' '), tail},
        {"empty rows", "<worksheet><sheetData>", QByteArray("<row/>").repeated(BODY / 6), "</sheetData></worksheet>"},
    };
    // The default unpack cap; a smaller cell cap than the default keeps the test quick.
    Durvan::WorkbookLimits limits;
    limits.maxCells = 200'000;
    for (const auto &c : cases)
    {
        const QString file = path(u"blanks.xlsx"_s);
        writeBytes(file, zipWorkbookRepeated(c.head, c.body, COUNT, c.tail));
        EXPECT_LT(QFileInfo(file).size(), 4 * 1024 * 1024) << c.what;
        const bool measured = resetPeakMb() == 0;
        const qint64 before = peakMb();
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0, limits);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code, code(ExchangeError::TooLarge))
            << c.what << ": " << qPrintable(read.error().message);
        // Unpacked whole, the sheet alone would take 390 MB, and its text twice that.
        if (measured && before >= 0)
        {
            EXPECT_LT(peakMb() - before, 300) << c.what;
        }
    }
}

// A small file whose shared strings unpack to 390 MB (millions of strings of 84 characters, each
// under every other cap): the strings count against the memory the reading may keep, so the
// workbook is refused before they are held, and the process stays under its bound.
TEST_F(WorkbookReader, SharedStringsCountAgainstTheMemoryBound)
{
    const QByteArray item = "<si><t>" + QByteArray(84, 'x') + "</t></si>";
    constexpr qint64 BODY_ITEMS = 650;
    const QByteArray body = item.repeated(BODY_ITEMS);
    const qint64 count = 390LL * 1024 * 1024 / body.size();
    const QString file = path(u"strings.xlsx"_s);
    writeBytes(file, zipWorkbookRepeated("<sst>", body, count, "</sst>", RepeatedPart::SharedStrings));
    EXPECT_LT(QFileInfo(file).size(), 8 * 1024 * 1024);
    const bool measured = resetPeakMb() == 0;
    const qint64 before = peakMb();
    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, code(ExchangeError::TooLarge)) << qPrintable(read.error().message);
    if (measured && before >= 0)
    {
        EXPECT_LT(peakMb() - before, 300);
    }

    // A workbook whose strings fit is read, its cell showing its string.
    writeBytes(file, zipWorkbookRepeated("<sst>", item, 10, "</sst>", RepeatedPart::SharedStrings));
    const Durvan::Result<Durvan::Worksheet> small = Durvan::ReadWorksheet(file, 0);
    ASSERT_TRUE(small.ok()) << qPrintable(small.error().message);
    EXPECT_EQ(small.value().cell(0, 0), QString(84, u'x'));
}

TEST_F(WorkbookReader, ACancelStopsTheReading)
{
    writeBytes(path(u"long.xlsx"_s), zipWorkbook(sheetXmlWithRows(2000, 2)));
    QList<int> seen;
    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(path(u"long.xlsx"_s), 0, {}, [&](int percent) {
        seen.append(percent);
        return seen.size() < 3;
    });
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, code(ExchangeError::Cancelled));
    EXPECT_EQ(seen.size(), 3);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(WorkbookCellTexts, NumbersAndSerialDays)
{
    const QList<std::pair<double, QString>> numbers = {
        {0, u"0"_s},
        {-0.0, u"0"_s},
        {12, u"12"_s},
        {-1500.25, u"-1500.25"_s},
        {1e20, u"100000000000000000000"_s},
        {1e21, u"1000000000000000000000"_s},
        {0.000001, u"0.000001"_s},
        {1.5e-7, u"0.00000015"_s},
        {1.0 / 3, u"0.3333333333333333"_s},
    };
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(Durvan::NumberCellText(value), text) << value;

    struct DateCase
    {
        double serial;
        bool date1904;
        QString text;
    };
    for (const DateCase &c :
         {DateCase{1, false, u"1900/01/01"_s}, DateCase{59, false, u"1900/02/28"_s},
          DateCase{60, false, u"1900/02/29"_s}, DateCase{61, false, u"1900/03/01"_s},
          DateCase{45371.9, false, u"2024/03/20"_s}, DateCase{0, true, u"1904/01/01"_s},
          DateCase{43909, true, u"2024/03/20"_s}, DateCase{-1, false, u"-1"_s}, DateCase{3e6, false, u"3000000"_s}})
        EXPECT_EQ(Durvan::SerialDateText(c.serial, c.date1904), c.text) << c.serial;
}
