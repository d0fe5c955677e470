/*
 * Tests the invoice and customer exports and the command that drives them. CSV output is compared
 * byte for byte, including its UTF-8 byte order mark. Workbooks are read back by an outside reader
 * (ExchangeFixtures::openpyxlSheet), which reports cells, merges, bold cells, fonts and borders.
 * Exported rows go back in through ReadWorksheet and ImportRowsIntoTable. Each test writes into
 * the Export fixture's temporary folder, and FakeExportUi stands in for the file dialog and the
 * message box.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "ExchangeFakes.h"
#include "ExchangeFixtures.h"
#include "books/CustomerBook.h"
#include "exchange/Workbook.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/FileFunctions.h"
#include "foundation/WriteFailure.h"
#include "sheet/NumberReading.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "shell/exchange/CustomerExport.h"
#include "shell/exchange/ExcelImport.h"
#include "shell/exchange/ExchangeTexts.h"
#include "shell/exchange/UnitExport.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::ExportTexts;

namespace
{
// The amounts sum to 35,000, the footer figure the exports are expected to write.
const QList<QStringList> ROWS = {{u"پیچ"_s, u"12"_s, u"30000"_s}, {u"مهره"_s, u"2"_s, u"5000"_s}};

// Defaults are tab, CRLF, the whole invoice, heading and footer on, no forced text and a
// double-quote mark; the mark comes last so most cases name only the first few switches.
TCSVConfig csv(QChar delimiter = u'\t', QString lineBreak = u"\r\n"_s, bool onlyTable = false, bool headerFooter = true,
               bool forceText = false, QChar mark = u'"')
{
    // Brace initialisation follows TCSVConfig's own field order, where the mark is second, not
    // last as in this helper's parameters.
    return TCSVConfig{delimiter, mark, std::move(lineBreak), onlyTable, headerFooter, forceText};
}

// Records what the exports ask and say.
class FakeExportUi final : public Durvan::IExportUi
{
public:
    // Records each filter offered and reports index as the chosen filter; an empty file makes
    // ExportInvoice return false without a message, as the first call in the command test shows.
    QString ChooseExportFile(const QString &filter, int &filterIndex) override
    {
        filters.append(filter);
        filterIndex = index;
        return file;
    }
    void ShowMessage(const QString &text) override { messages.append(text); }

    QString file;
    // 1 picks the workbook and 2 the CSV, as the SetExportFileExt cases at the end show.
    int index = 1;
    QStringList filters;
    QStringList messages;
};

class Export : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(Export, InvoiceCsvByteForByte)
{
    const QString heading = u"شماره\t1024\tعنوان\tفاکتور فروش\tتاریخ\t1403/01/15\r\n"_s;
    const QString table = u"شرح کالا\tتعداد\tمبلغ\r\n"_s;
    const QString rows = u"پیچ\t12\t30,000\r\nمهره\t2\t5,000\r\n"_s;
    const QString footer = u"\t\t35,000\r\n"_s;
    // The last line carries no line break: the file ends right after the amount in words.
    const QString totals = u"تخفیف\t5\tدرصد\r\nمالیات\t1,200\r\nجمع نهایی\t13,200\tسیزده هزار و دویست ریال"_s;
    struct Case
    {
        const char *what;
        TCSVConfig config;
        bool footer;
        QString expected;
    };
    // "Only the table" keeps the table header and footer but drops the heading and totals, and
    // headerFooter false does the opposite. Without a footer row no footer line is written. Forced
    // text wraps every value in the mark.
    const QList<Case> cases = {
        {"defaults", csv(), true, heading + table + rows + footer + totals},
        {"only the table", csv(u'\t', u"\r\n"_s, true), true, table + rows + footer},
        {"without heading and sums", csv(u'\t', u"\r\n"_s, false, false), true, heading + rows + totals},
        {"a table without a footer writes every row and no sums", csv(), false, heading + table + rows + totals},
        {"forced text, comma, LF, another mark", csv(u',', u"\n"_s, true, false, true, u'\''), true,
         u"'پیچ','12','30,000'\n'مهره','2','5,000'\n"_s},
    };
    for (const Case &c : cases)
    {
        FakeInvoice invoice(c.footer);
        invoice.setRows(ROWS);
        const QString file = path(u"invoice.csv"_s);
        // Every case writes to the same path, so each file replaces the one before.
        ASSERT_TRUE(Durvan::WriteInvoiceCsv(invoice, c.config, file).ok()) << c.what;
        // EF BB BF is the UTF-8 byte order mark, expected at the head of every CSV the exports
        // write.
        EXPECT_EQ(ExchangeFixtures::readBytes(file), "\xEF\xBB\xBF" + c.expected.toUtf8()) << c.what;
    }
}

TEST_F(Export, InvoiceWorkbookReadsBackInAnotherProgram)
{
    FakeInvoice invoice;
    invoice.setRows(ROWS);
    // The note adds the final notes row, A15, below the totals.
    invoice.note = true;
    const QString file = path(u"invoice.xlsx"_s);
    ASSERT_TRUE(Durvan::WriteInvoiceWorkbook(invoice, csv(), file).ok());
    const QJsonObject sheet = ExchangeFixtures::openpyxlSheet(file);
    EXPECT_EQ(sheet.value(u"name"_s).toString(), u"فاکتور"_s);
    EXPECT_TRUE(sheet.value(u"rtl"_s).toBool());
    EXPECT_FALSE(sheet.value(u"printGridLines"_s).toBool());
    EXPECT_TRUE(sheet.value(u"centred"_s).toBool());

    const QJsonObject cells = sheet.value(u"cells"_s).toObject();
    // Heading pairs take rows 1 to 5, the table header row 7, data rows 8 and 9, and the footer
    // row 10. Totals start at row 12 after a blank row. Each label merges A:B and each value C:E,
    // as the merges below list.
    const QList<std::pair<QString, QString>> expected = {
        {u"A1"_s, u"فاکتور فروش"_s},   {u"A2"_s, u"تاریخ"_s},       {u"C2"_s, u"1403/01/15"_s},
        {u"A3"_s, u"شماره"_s},         {u"C3"_s, u"1024"_s},        {u"A4"_s, u"فروشنده"_s},
        {u"C4"_s, u"فروشگاه نمونه"_s}, {u"A5"_s, u"خریدار"_s},      {u"C5"_s, u"علی رضایی"_s},
        {u"A7"_s, u"ردیف"_s},          {u"D7"_s, u"مبلغ"_s},        {u"A8"_s, u"1"_s},
        {u"B8"_s, u"پیچ"_s},           {u"D8"_s, u"30,000"_s},      {u"B9"_s, u"مهره"_s},
        {u"A10"_s, u"مجموع"_s},        {u"B10"_s, QString()},       {u"D10"_s, u"35,000"_s},
        {u"A12"_s, u"تخفیف"_s},        {u"C12"_s, u"5 درصد"_s},     {u"A13"_s, u"مالیات"_s},
        {u"C13"_s, u"1,200"_s},        {u"A14"_s, u"مبلغ نهایی"_s}, {u"C14"_s, u"13,200"_s},
        {u"A15"_s, u"توضیحات"_s},      {u"C15"_s, u"تحویل فوری"_s},
    };
    for (const auto &[cell, text] : expected)
        EXPECT_EQ(cells.value(cell).toString(), text) << qPrintable(cell);
    EXPECT_EQ(ExchangeFixtures::jsonTexts(sheet.value(u"merges"_s).toArray()),
              (QStringList{u"A12:B12"_s, u"A13:B13"_s, u"A14:B14"_s, u"A15:B15"_s, u"A1:D1"_s, u"A2:B2"_s, u"A3:B3"_s,
                           u"A4:B4"_s, u"A5:B5"_s, u"C12:E12"_s, u"C13:E13"_s, u"C14:E14"_s, u"C15:E15"_s, u"C2:E2"_s,
                           u"C3:E3"_s, u"C4:E4"_s, u"C5:E5"_s}));
    const QStringList bold = ExchangeFixtures::jsonTexts(sheet.value(u"bold"_s).toArray());
    for (const QString &cell : {u"A1"_s, u"A2"_s, u"A7"_s, u"D7"_s, u"D10"_s, u"A12"_s})
        EXPECT_TRUE(bold.contains(cell)) << qPrintable(cell);
    for (const QString &cell : {u"B8"_s, u"C2"_s, u"A10"_s})
        EXPECT_FALSE(bold.contains(cell)) << qPrintable(cell);
    EXPECT_EQ(sheet.value(u"fonts"_s).toObject().value(u"A1"_s).toArray().at(0).toString(), u"Tahoma"_s);
    const QJsonObject borders = sheet.value(u"borders"_s).toObject();
    // A7 is the header row's first cell, A8 the first data cell and D9 the last cell of the last
    // data row; each is expected to carry a different set of the table's outer edges.
    EXPECT_EQ(borders.value(u"A7"_s).toString(), u"tbl"_s);
    EXPECT_EQ(borders.value(u"A8"_s).toString(), u"tl"_s);
    EXPECT_EQ(borders.value(u"D9"_s).toString(), u"br"_s);
}

TEST_F(Export, WorkbookEdgesTheTablesGive)
{
    // No footer: no sums row. One column: no one-cell merge of the title. No rows: no headings.
    FakeInvoice noFooter(false);
    noFooter.setRows(ROWS);
    ASSERT_TRUE(Durvan::WriteInvoiceWorkbook(noFooter, csv(), path(u"a.xlsx"_s)).ok());
    QJsonObject cells = ExchangeFixtures::openpyxlSheet(path(u"a.xlsx"_s)).value(u"cells"_s).toObject();
    EXPECT_EQ(cells.value(u"B9"_s).toString(), u"مهره"_s);
    EXPECT_FALSE(cells.contains(u"A10"_s));

    // With one column the title stays in A1 unmerged, since a merge of A1:A1 would cover one cell.
    FakeInvoice narrow(true, 1);
    narrow.setRows({{}, {}});
    ASSERT_TRUE(Durvan::WriteInvoiceWorkbook(narrow, csv(), path(u"b.xlsx"_s)).ok());
    const QJsonObject one = ExchangeFixtures::openpyxlSheet(path(u"b.xlsx"_s));
    EXPECT_EQ(one.value(u"cells"_s).toObject().value(u"A1"_s).toString(), u"فاکتور فروش"_s);
    EXPECT_FALSE(ExchangeFixtures::jsonTexts(one.value(u"merges"_s).toArray()).contains(u"A1:A1"_s));

    FakeInvoice empty;
    empty.setRows({});
    ASSERT_TRUE(Durvan::WriteInvoiceWorkbook(empty, csv(), path(u"c.xlsx"_s)).ok());
    cells = ExchangeFixtures::openpyxlSheet(path(u"c.xlsx"_s)).value(u"cells"_s).toObject();
    EXPECT_FALSE(cells.contains(u"A7"_s));
    // With no rows there is no header row at A7 and the totals move up to row 8.
    EXPECT_EQ(cells.value(u"A8"_s).toString(), u"تخفیف"_s);

    FakeInvoice tableOnly;
    tableOnly.setRows(ROWS);
    // Only the table: its header lands in row 1, the two rows in 2 and 3, and the footer in 4.
    ASSERT_TRUE(Durvan::WriteInvoiceWorkbook(tableOnly, csv(u'\t', u"\r\n"_s, true), path(u"d.xlsx"_s)).ok());
    cells = ExchangeFixtures::openpyxlSheet(path(u"d.xlsx"_s)).value(u"cells"_s).toObject();
    EXPECT_EQ(cells.value(u"A1"_s).toString(), u"ردیف"_s);
    EXPECT_EQ(cells.value(u"A4"_s).toString(), u"مجموع"_s);
    // The headings, two full rows, and the footer's "مجموع" and sum.
    EXPECT_EQ(cells.size(), 4 + 2 * 4 + 2);
}

TEST_F(Export, CustomersWithTheirFieldsAndTheBarRule)
{
    // Each known field maps to a pair of field name and caption; an unknown name such as
    // "Password" makes the call fail.
    const Durvan::Result<Durvan::TFieldCap> fields =
        Durvan::CustomerFieldCapsOf({u"CustCode"_s, u"CustName"_s, u"CustTell"_s});
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields.value().at(2), (QStringList{u"CustTell"_s, u"تلفن"_s}));
    EXPECT_FALSE(Durvan::CustomerFieldCapsOf({u"Password"_s}).ok());
    EXPECT_EQ(Durvan::CustomerFieldCaps().size(), 15);

    Durvan::CustomerBook book(path(u"qdata.db3"_s));
    ASSERT_TRUE(book.open().ok());
    Durvan::CustomerRecord first;
    first.CustCode = u"7"_s;
    first.CustName = u"علی"_s;
    // Values starting with "|" exercise the bar rule: a lone "|" stays, and a leading one is
    // stripped from longer values.
    first.CustTell = u"|02155"_s;
    Durvan::CustomerRecord second;
    second.CustCode = u"12"_s;
    second.CustName = u"|"_s;
    second.CustTell = u"||5"_s;
    ASSERT_TRUE(book.insert(first).ok());
    ASSERT_TRUE(book.insert(second).ok());
    // Name order puts "|" before the Persian name, so customer 12 comes out first.
    const Durvan::Result<QList<QStringList>> records =
        Durvan::CustomerExportRecords(book, fields.value(), Durvan::CustomerSort::NameAscending);
    ASSERT_TRUE(records) << qPrintable(records.error().message);
    book.close();

    ASSERT_TRUE(Durvan::WriteCustomersCsv(records.value(), fields.value(), csv(u','), path(u"c.csv"_s)).ok());
    // A value "|" alone stays; a leading "|" goes from longer ones; every line ends.
    EXPECT_EQ(ExchangeFixtures::readBytes(path(u"c.csv"_s)),
              "\xEF\xBB\xBF" + u"شماره / کد اشتراک,نام,تلفن\r\n12,|,|5\r\n7,علی,02155\r\n"_s.toUtf8());
    // headerFooter false drops the caption line, and LF replaces CRLF; the last record still ends
    // with a line break.
    ASSERT_TRUE(Durvan::WriteCustomersCsv(records.value(), fields.value(), csv(u',', u"\n"_s, false, false),
                                          path(u"d.csv"_s))
                    .ok());
    EXPECT_EQ(ExchangeFixtures::readBytes(path(u"d.csv"_s)), "\xEF\xBB\xBF" + u"12,|,|5\n7,علی,02155\n"_s.toUtf8());

    ASSERT_TRUE(Durvan::WriteCustomersWorkbook(records.value(), fields.value(), csv(), path(u"c.xlsx"_s)).ok());
    const QJsonObject sheet = ExchangeFixtures::openpyxlSheet(path(u"c.xlsx"_s));
    EXPECT_EQ(sheet.value(u"name"_s).toString(), u"اطلاعات مشتری"_s);
    const QJsonObject cells = sheet.value(u"cells"_s).toObject();
    EXPECT_EQ(cells.value(u"C1"_s).toString(), u"تلفن"_s);
    // Row 3 is customer 7 because of the name order; its phone loses the leading "|".
    EXPECT_EQ(cells.value(u"C3"_s).toString(), u"02155"_s);
    EXPECT_EQ(cells.value(u"B2"_s).toString(), u"|"_s);
}

TEST_F(Export, ExportedFilesImportBackAsTheSameRows)
{
    FakeInvoice source;
    // Quotes, a formula-looking text, a plus sign, an embedded line break, a negative amount with
    // separators and decimals all have to survive the trip out and back.
    source.setRows({{u"پیچ \"ریز\""_s, u"12"_s, u"-1,500"_s},
                    {u"=HYPERLINK(\"x\")"_s, u"+98 912"_s, u"30000"_s},
                    {u"دو\nخط"_s, QString(), u"5000.25"_s}});
    const QList<QStringList> shown = Durvan::InvoiceTableRows(source.table, false);
    struct Case
    {
        QString file;
        TCSVConfig config;
        int firstRow;
        QList<int> choices;
    };
    // The CSV is table-only with no header, so data starts at worksheet row 1 and three columns
    // map straight across. The workbook keeps its header row and the row-number column A, so data
    // starts at row 2 and choice 0 leaves column A out.
    for (const Case &c : {Case{path(u"rows.csv"_s), csv(u',', u"\n"_s, true, false), 1, {2, 3, 4}},
                          Case{path(u"rows.xlsx"_s), csv(u'\t', u"\r\n"_s, true), 2, {0, 2, 3, 4}}})
    {
        const Durvan::Result<void> written = c.file.endsWith(u".csv"_s)
                                                 ? Durvan::WriteInvoiceCsv(source, c.config, c.file)
                                                 : Durvan::WriteInvoiceWorkbook(source, c.config, c.file);
        ASSERT_TRUE(written.ok());
        const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(c.file, 0);
        ASSERT_TRUE(read) << qPrintable(read.error().message);
        FakeInvoice target;
        target.setRows({});
        // firstRow to firstRow + 2 covers exactly the three source rows.
        Durvan::ImportRowsIntoTable(target.table, target.config, read.value(), c.firstRow, c.firstRow + 2, c.choices);
        EXPECT_EQ(Durvan::InvoiceTableRows(target.table, false), shown) << qPrintable(c.file);
    }
}

// A count typed as a calculation leaves for a spreadsheet as the figure the grid made of it, not as
// "2x1500" that no spreadsheet reads as a number; numbers leave as the grid shows them.
TEST_F(Export, ACountTypedAsACalculationLeavesAsItsFigure)
{
    FakeInvoice invoice;
    QList<QStringList> rows;
    for (const TypedNumbers::Form &form : TypedNumbers::Forms())
        rows.append({u"پیچ"_s, form.typed, u"1"_s});
    invoice.setRows(rows);
    // One figure for each entry of TypedNumbers::Forms, in the same order.
    const QStringList expected{u"1,500"_s, u"2,500"_s, u"5"_s, u"12"_s, u"3,000"_s, u"50%"_s};
    QStringList written;
    for (const QStringList &row : Durvan::InvoiceTableRows(invoice.table, false))
        written.append(row.value(1));
    EXPECT_EQ(written, expected);

    // Table only, so worksheet row 0 is the header and rows 1 to 6 are data; column 2 is the
    // count, after the row number and the description.
    ASSERT_TRUE(Durvan::WriteInvoiceWorkbook(invoice, csv(u'\t', u"\r\n"_s, true), path(u"counts.xlsx"_s)).ok());
    const Durvan::Result<Durvan::Worksheet> read = Durvan::ReadWorksheet(path(u"counts.xlsx"_s), 0);
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    QStringList cells;
    for (int r = 1; r <= expected.size(); ++r)
        cells.append(read.value().cell(r, 2));
    EXPECT_EQ(cells, expected);
}

// A count typed "+5" left for a spreadsheet as the text "+5", where "2x3" left as 6. Every text
// the grid reads as a number leaves as the figure it makes, as the screen and the sums take it; a
// number written out leaves as it shows, a percentage too, a figure no amount holds (which only a
// file puts in a cell) as the screen shows it, out of range, and a text that is no number as it is.
TEST_F(Export, EveryTextTheGridReadsAsANumberLeavesAsItsFigure)
{
    QList<std::pair<QString, QString>> counts = {
        {u"+5"_s, u"5"_s},  {u"+1,500"_s, u"1,500"_s}, {u"1.50"_s, u"1.50"_s},
        {u"2x3"_s, u"6"_s}, {u"50%"_s, u"50%"_s},      {u"abc"_s, u"abc"_s},
    };
    // A reading with a value leaves as FloatCellText at the money decimals. A text beyond any
    // amount leaves as the out-of-range text, and any other text as typed.
    for (const auto &[typed, value] : TypedNumbers::Readings())
        counts.append({typed, value ? Durvan::FloatCellText(*value, Durvan::DEFAULT_MONEY_DECIMALS)
                              : Durvan::IsBeyondAmounts(typed) ? Durvan::SheetTexts::AmountOutOfRange
                                                               : typed});
    FakeInvoice invoice;
    QList<QStringList> rows;
    QStringList expected;
    // std::as_const keeps the range-for from detaching the QList for a non-const traversal.
    for (const auto &[typed, written] : std::as_const(counts))
    {
        rows.append({u"پیچ"_s, typed, u"1"_s});
        expected.append(written);
    }
    invoice.setRows(rows);
    QStringList written;
    for (const QStringList &row : Durvan::InvoiceTableRows(invoice.table, false))
        written.append(row.value(1));
    EXPECT_EQ(written, expected);
}

TEST_F(Export, TheCommandAsksForTheFileAndSaysHowItWent)
{
    FakeInvoice invoice;
    invoice.setRows(ROWS);
    FakeExportUi ui;
    // No file chosen: false, the filter offered once, and nothing said.
    EXPECT_FALSE(Durvan::ExportInvoice(invoice, csv(), ui));
    EXPECT_EQ(ui.filters, QStringList{T::FileFilter});
    EXPECT_TRUE(ui.messages.isEmpty());

    // "out" with the CSV filter gets ".csv" appended.
    ui.file = path(u"out"_s);
    ui.index = 2;
    EXPECT_TRUE(Durvan::ExportInvoice(invoice, csv(), ui));
    EXPECT_TRUE(QFileInfo::exists(path(u"out.csv"_s)));
    // A matching extension in upper case is kept as written, and the file still reads back as a
    // workbook.
    ui.file = path(u"OUT.XLSX"_s);
    ui.index = 1;
    EXPECT_TRUE(Durvan::ExportInvoice(invoice, csv(), ui));
    EXPECT_TRUE(Durvan::ReadWorksheet(path(u"OUT.XLSX"_s), 0).ok());
    // The missing folder makes the write fail, and the message names the file and then the folder
    // that is not there.
    ui.file = path(u"no/such/folder/x.csv"_s);
    ui.index = 2;
    EXPECT_FALSE(Durvan::ExportInvoice(invoice, csv(), ui));
    // Which file, and why, in our words: the folder is not there.
    EXPECT_EQ(
        ui.messages,
        (QStringList{T::Done, T::Done,
                     T::FileAccessError + u'\n' + Durvan::PathForReading(ui.file) + u'\n'
                         + Durvan::FOLDER_MISSING_TEXT.arg(Durvan::FolderForReading(path(u"no/such/folder"_s)))}));

    // Extensions are matched in any case; a name ending in the other kind's extension gets the
    // chosen one appended, so "b.xlsx" with the CSV filter becomes "b.xlsx.csv".
    const QList<std::tuple<int, QString, QString>> names = {
        {1, u"a"_s, u"a.xlsx"_s},          {1, u"a.XLSX"_s, u"a.XLSX"_s}, {2, u"b.Csv"_s, u"b.Csv"_s},
        {2, u"b.xlsx"_s, u"b.xlsx.csv"_s}, {2, u"c"_s, u"c.csv"_s},
    };
    for (const auto &[kind, name, result] : names)
        EXPECT_EQ(Durvan::SetExportFileExt(kind, name), result);
}
