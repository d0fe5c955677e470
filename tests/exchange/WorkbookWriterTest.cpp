/*
 * Checks the export writers: per-field CSV quoting and formula guarding, whole CSV files read back
 * through ReadWorksheet, sheet-name cleanup, and an xlsx workbook inspected through openpyxlSheet
 * from the fixtures. The helper line feeds fields through WriteCSVField with one shared output
 * string and first flag, so each case sees exactly the separators the writer emits. Each save test
 * first puts an older file at the target path, so the assertions also show the old content is
 * gone. Each save test ends with a save into a folder that does not exist, to check the failure
 * result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include "ExchangeFixtures.h"
#include "exchange/CsvWriter.h"
#include "exchange/Workbook.h"
#include "exchange/WorkbookWriter.h"

using namespace Qt::Literals::StringLiterals;
using namespace ExchangeFixtures;

namespace
{
// Sets only the three settings the cases vary; every other member keeps its default, and LineBreak
// is set separately where a test needs it.
TCSVConfig config(QChar delimiter, bool forceText = false, QChar mark = u'"')
{
    TCSVConfig c;
    c.Delimiter = delimiter;
    c.ForceText = forceText;
    c.TextIdent = mark;
    return c;
}

// first starts true and is passed by reference, so WriteCSVField decides from it whether a
// delimiter goes before the field; {"a","b"} with ',' gives a,b.
QString line(const QStringList &fields, const TCSVConfig &c)
{
    QString out;
    bool first = true;
    for (const QString &field : fields)
        WriteCSVField(field, c, out, first);
    return out;
}

} // namespace

TEST(CsvWriter, FieldRules)
{
    struct Case
    {
        const char *what;
        QStringList fields;
        TCSVConfig config;
        QString expected;
    };
    // Quoting traced through the cases: a field goes in marks when it holds the delimiter, the
    // mark, CR or LF, or when ForceText is set, and an inner mark is doubled, so say "hi becomes
    // "say ""hi". A field led by =, @, + or -, even behind blanks or control characters, gets an
    // apostrophe first, yet -1,500, a lone - and a phone number stay as they are; the apostrophe
    // comes before the marks test.
    const QList<Case> cases = {
        {"first field without separator", {u"a"_s, u"b"_s}, config(u','), u"a,b"_s},
        {"number with a comma in marks", {u"1,500"_s, u"x"_s}, config(u','), u"\"1,500\",x"_s},
        {"a mark doubled, whole in marks", {u"say \"hi"_s}, config(u'\t'), u"\"say \"\"hi\""_s},
        {"forced text", {u"a"_s, QString()}, config(u';', true), u"\"a\";\"\""_s},
        {"another mark", {u"it's"_s}, config(u'|', false, u'\''), u"'it''s'"_s},
        {"a line break goes in marks", {u"two\nlines"_s, u"cr\rtoo"_s}, config(u','), u"\"two\nlines\",\"cr\rtoo\""_s},
        {"formulas guarded",
         {u"=1+2"_s, u"@SUM(A1)"_s, u"+cmd|' /C calc'!A0"_s, u"-2+3"_s},
         config(u'\t'),
         u"'=1+2\t'@SUM(A1)\t'+cmd|' /C calc'!A0\t'-2+3"_s},
        {"numbers and phones stay",
         {u"+98 912 123 4567"_s, u"-1,500"_s, u"-"_s, u"+۹۸۹۱۲"_s},
         config(u'\t'),
         u"+98 912 123 4567\t-1,500\t-\t+۹۸۹۱۲"_s},
        {"a guarded field in marks", {u"=A1,B1"_s}, config(u','), u"\"'=A1,B1\""_s},
        // A spreadsheet program skips what comes before the sign.
        {"formulas behind blanks and controls guarded",
         {u"\t=1+2"_s, u" @SUM(A1)"_s, u"\u200F+cmd"_s, u"\x01-x"_s},
         config(u';'),
         u"'\t=1+2;' @SUM(A1);'\u200F+cmd;'\x01-x"_s},
        {"behind a CR the field also goes in marks", {u"\r=1+2"_s}, config(u';'), u"\"'\r=1+2\""_s},
        {"a number behind blanks stays", {u" -1,500"_s, u"\t"_s}, config(u';'), u" -1,500;\t"_s},
    };
    // Every case runs in one test, so c.what names the failing one.
    for (const Case &c : cases)
        EXPECT_EQ(line(c.fields, c.config), c.expected) << c.what;

    QString out;
    // first starts false so the check below shows WriteCSVLineBreak resets it, letting the next
    // row's first field go without a delimiter.
    bool first = false;
    TCSVConfig lf = config(u',');
    // LineBreak is set here so the output can be matched exactly; the file test expects CRLF when
    // it keeps its default.
    lf.LineBreak = u"\n"_s;
    WriteCSVLineBreak(lf, out, first);
    EXPECT_TRUE(first);
    EXPECT_EQ(out, u"\n"_s);
}

TEST(CsvWriter, FileHasItsMarkReplacesTheOldOneAndReadsBackAsWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"rows.csv"_s);
    // The stale file is longer than the new one, so if save overwrote only the start, the leftover
    // tail would break the read-back comparison.
    writeBytes(file, "an older and longer file that must go entirely");
    // Persian text, a formula, a comma number, an embedded newline, a plus-led phone, quotes and
    // an empty last field.
    const QList<QStringList> rows = {
        {u"شرح کالا"_s, u"تعداد"_s, u"توضیح"_s},
        {u"=HYPERLINK(\"x\")"_s, u"-1,500"_s, u"two\nlines"_s},
        {u"+98 912"_s, u"say \"hi\""_s, QString()},
    };
    Durvan::CsvDocument csv(config(u','));
    for (const QStringList &row : rows)
    {
        csv.fields(row);
        csv.lineBreak();
    }
    ASSERT_TRUE(csv.save(file).ok());
    const QByteArray bytes = readBytes(file);
    // The UTF-8 byte-order mark EF BB BF comes first, then the first field unquoted and the
    // delimiter.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "شرح کالا,"));
    // The last row ends in the doubled marks, a comma before the empty field, and CRLF.
    EXPECT_TRUE(bytes.endsWith("\"say \"\"hi\"\"\",\r\n"));

    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    // The values come back equal to the input, so whatever quoting or apostrophe the writer added
    // is undone on reading.
    EXPECT_EQ(read.value().rows, rows);

    const Durvan::Result<void> failed = csv.save(dir.filePath(u"no/such/folder/x.csv"_s));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code, Durvan::ExchangeErrorCode(Durvan::ExchangeError::WriteFailed));
}

TEST(WorkbookWriter, SheetNamesAreMadeValid)
{
    const QString longName = QString(40, u'ب');
    // 30 letters plus one character of two UTF-16 units: 32 units but 31 characters, so it is kept
    // whole; with a y added, the cut drops the y rather than half of the emoji.
    const QString emoji = QString(30, u'x') + u"😀"_s;
    const QList<std::pair<QString, QString>> cases = {
        {QString(), u"Sheet1"_s},      {u"  "_s, u"Sheet1"_s},
        {u"[]:*?/\\"_s, u"_______"_s}, {u"فاکتور 1/2"_s, u"فاکتور 1_2"_s},
        {longName, longName.left(31)}, {u"'quoted'"_s, u"quoted"_s},
        {u"history"_s, u"history_"_s}, {emoji, emoji}, // 31 characters, one of them two UTF-16 units
        {emoji + u"y"_s, emoji},
    };
    for (const auto &[name, valid] : cases)
        EXPECT_EQ(Durvan::ValidSheetName(name), valid) << qPrintable(name);
}

TEST(WorkbookWriter, WorkbookReadsBackInAnotherProgram)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"invoice.xlsx"_s);
    writeBytes(file, "an old file");
    using Style = Durvan::CellStyle;
    Style title;
    title.bold = title.italic = true;
    title.fontName = u"Tahoma"_s;
    title.fontSize = 16;
    title.hAlign = Style::HAlign::Center;
    title.vAlign = Style::VAlign::Bottom;
    Style bold;
    bold.bold = true;

    // The colon in this title comes back as an underscore in the saved sheet name.
    Durvan::WorkbookWriter book(u"جدول: اول"_s);
    // Row 0, columns 0 to 3 becomes the merge A1:D1; the single-column merge on row 1 writes A2
    // but is not listed among the merges.
    book.merge(0, 0, 3, u"فاکتور فروش"_s, title);
    book.merge(1, 0, 0, u"one cell"_s, bold);
    // Rows and columns are zero-based, so row 3 is spreadsheet row 4 and the "=1+1" text lands in
    // D4.
    book.writeRow(3, 0, {u"ردیف"_s, u"شرح"_s, u"مبلغ"_s, u"=1+1"_s}, bold);
    book.writeRow(4, 0, {u"1"_s, u"پیچ"_s, u"1,500"_s, QString()});
    // Outlines A4:D5: corner cells carry two sides and edge cells one, as the border checks show.
    book.box(3, 0, 4, 3);
    ASSERT_TRUE(book.save(file).ok());
    // Hidden files are listed too, so the save leaves no temporary or lock file beside the result.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"invoice.xlsx"_s});

    const QJsonObject sheet = openpyxlSheet(file);
    EXPECT_EQ(sheet.value(u"name"_s).toString(), u"جدول_ اول"_s);
    EXPECT_TRUE(sheet.value(u"rtl"_s).toBool());
    EXPECT_FALSE(sheet.value(u"printGridLines"_s).toBool());
    EXPECT_TRUE(sheet.value(u"centred"_s).toBool());
    const QJsonObject cells = sheet.value(u"cells"_s).toObject();
    EXPECT_EQ(cells.value(u"A1"_s).toString(), u"فاکتور فروش"_s);
    EXPECT_EQ(cells.value(u"A2"_s).toString(), u"one cell"_s);
    // Texts stay texts: never a number, never a formula.
    EXPECT_EQ(cells.value(u"C5"_s).toString(), u"1,500"_s);
    EXPECT_EQ(cells.value(u"D4"_s).toString(), u"=1+1"_s);
    EXPECT_EQ(ExchangeFixtures::jsonTexts(sheet.value(u"merges"_s).toArray()), QStringList{u"A1:D1"_s});
    const QStringList boldCells = ExchangeFixtures::jsonTexts(sheet.value(u"bold"_s).toArray());
    for (const QString &cell : {u"A1"_s, u"A2"_s, u"A4"_s, u"D4"_s})
        EXPECT_TRUE(boldCells.contains(cell)) << qPrintable(cell);
    EXPECT_FALSE(boldCells.contains(u"B5"_s));
    EXPECT_EQ(sheet.value(u"fonts"_s).toObject().value(u"A1"_s).toArray(), (QJsonArray{u"Tahoma"_s, 16, true}));
    // Bottom is the default, so the file may leave it unsaid.
    const QJsonArray align = sheet.value(u"align"_s).toObject().value(u"A1"_s).toArray();
    EXPECT_EQ(align.at(0).toString(), u"center"_s);
    EXPECT_TRUE(align.at(1).isNull() || align.at(1).toString() == u"bottom"_s);
    const QJsonObject borders = sheet.value(u"borders"_s).toObject();
    EXPECT_EQ(borders.value(u"A4"_s).toString(), u"tl"_s);
    EXPECT_EQ(borders.value(u"B4"_s).toString(), u"t"_s);
    EXPECT_EQ(borders.value(u"D5"_s).toString(), u"br"_s);

    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(file, 0);
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    // cell(row, column) is zero-based: (4, 2) is C5.
    EXPECT_EQ(read.value().cell(4, 2), u"1,500"_s);
    EXPECT_EQ(read.value().cell(3, 3), u"=1+1"_s);

    const Durvan::Result<void> failed = book.save(dir.filePath(u"missing/x.xlsx"_s));
    EXPECT_FALSE(failed.ok());
}
