#include <gtest/gtest.h>

#include <QFile>

#include "books/WarehouseExport.h"
#include "books/WarehouseRules.h"
#include "exchange/Workbook.h"
#include "support/TempHome.h"
#include "support/TypedNumbers.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
QList<TDataMem> exported()
{
    TDataMem first;
    first.Code = u"=SUM(A1)"_s;
    first.Sharh1 = u"a,b"_s;
    first.Sharh2 = u"say \"hi\""_s;
    first.Note = u"+98 912 000"_s;
    first.Vahed = u"-1,500"_s;
    first.Fe = Currency::fromRaw(12500 * Currency::SCALE);
    first.c1 = u"line\nbreak"_s;
    TDataMem second;
    second.Code = u"K2"_s;
    second.Sharh1 = u"پیچ"_s;
    second.Unlimited = true;
    return {first, second};
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(WarehouseExport, CsvQuotesWhatNeedsItAndKeepsFormulasFromRunning)
{
    DurvanTest::TempHome home;
    const QList<int> fields = {0, 1, 2, 3, 5, 9, 12, 15};
    const WarehouseExportTable table = WarehouseExportRows(exported(), {0, 1}, fields);
    EXPECT_EQ(table.captions.at(0), BankFieldDefaultCaption(0));
    TCSVConfig config;
    config.Delimiter = u',';
    const QString path = home.filePath(u"goods.csv"_s);
    ASSERT_TRUE(WriteWarehouseCsv(path, table, config));
    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s);
    EXPECT_EQ(lines.at(0), table.captions.join(u','));
    // A line break inside a field keeps the field in quotes; "+98…" stays a number, "-1,500" only
    // quoted for its comma.
    EXPECT_EQ(lines.at(1), u"'=SUM(A1),\"a,b\",\"say \"\"hi\"\"\",+98 912 000,\"-1,500\",12500,"_s + u"خیر"_s
                               + u",\"line\nbreak\""_s);
    EXPECT_EQ(lines.at(2), u"K2,پیچ,,,,0,"_s + u"بله"_s + u","_s);

    // Without the header the first item is the first line.
    config.WithHeaderFooter = false;
    ASSERT_TRUE(WriteWarehouseCsv(path, table, config));
    EXPECT_TRUE(QString::fromUtf8(readAll(path).mid(3)).startsWith(u"'=SUM(A1),"_s));
}

TEST(WarehouseExport, AWorkbookReadsBackWithEachFieldInItsOwnColumn)
{
    DurvanTest::TempHome home;
    const QString path = home.filePath(u"goods.xlsx"_s);
    const WarehouseExportTable table = WarehouseExportRows(exported(), {1}, {0, 1, 9, 13});
    ASSERT_TRUE(WriteWarehouseWorkbook(path, u"انبار 2"_s, table, true));
    const Result<QStringList> sheets = ReadSheetNames(path);
    ASSERT_TRUE(sheets);
    EXPECT_EQ(sheets.value(), QStringList({u"انبار 2"_s}));
    const Result<Worksheet> sheet = ReadWorksheet(path, 0);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet.value().firstCol, 0);
    EXPECT_EQ(sheet.value().cell(0, 0), BankFieldDefaultCaption(0));
    EXPECT_EQ(sheet.value().cell(1, 0), u"K2"_s);
    EXPECT_EQ(sheet.value().cell(1, 1), u"پیچ"_s);
    // Field 9 in column 10, field 13 in column 14; the columns between stay empty.
    EXPECT_EQ(sheet.value().cell(1, 9), u"0"_s);
    EXPECT_EQ(sheet.value().cell(1, 13), u"0"_s);
    EXPECT_EQ(sheet.value().cell(1, 5), QString());
}

TEST(WarehouseExport, AnImportIsAllOrNothingAndNamesTheRowThatDoesNotFit)
{
    // Rows 2 to 5 with only the code mapped: four items, the empty one too.
    QList<QStringList> rows;
    for (const QString &code : {u"A"_s, u""_s, u"C"_s, u"D"_s})
    {
        QStringList row(BANK_FIELD_COUNT, QString());
        row[0] = code;
        rows.append(row);
    }
    const Result<QList<TDataMem>> four = ImportedItems(rows, {0}, 3, 2);
    ASSERT_TRUE(four);
    ASSERT_EQ(four.value().size(), 4);
    EXPECT_EQ(four.value().at(1).Code, QString());
    EXPECT_EQ(four.value().at(3).Index, 3);
    EXPECT_TRUE(ImportedItems(rows, {}, 0, 2).value().isEmpty());

    rows[2][bankFieldNumber(BankField::CountMin)] = u"40000"_s;
    const Result<QList<TDataMem>> refused = ImportedItems(rows, {0, bankFieldNumber(BankField::CountMin)}, 0, 2);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message.contains(u"4"_s)); // worksheet row 4
}

// The import read "1/2" in a price column as 12 and "2x3" as 23, and "abc" as 0, where the
// invoice's import reads 0.5 and 6 and leaves "abc" out with a word. Each text a user may type
// for a number is read as the invoice reads it, or refused with a message naming its worksheet
// row and the text, and then nothing is imported.
TEST(WarehouseExport, AnImportReadsNumbersAsTheInvoiceDoes)
{
    QList<TypedNumbers::Reading> readings = TypedNumbers::Readings();
    readings.append({u"1/2"_s, 0.5});
    const int fe = bankFieldNumber(BankField::Fe);
    const int stock = bankFieldNumber(BankField::CountEx);
    for (const auto &[typed, value] : readings)
    {
        SCOPED_TRACE(typed.toStdString());
        QList<QStringList> rows(3, QStringList(BANK_FIELD_COUNT, QString()));
        for (QStringList &row : rows)
        {
            row[0] = u"K"_s;
            row[fe] = u"1000"_s;
            row[stock] = u"2"_s;
        }
        rows[1][fe] = typed;
        const Result<QList<TDataMem>> priced = ImportedItems(rows, {0, fe}, 0, 7);
        ASSERT_EQ(priced.ok(), value.has_value());
        if (priced)
        {
            EXPECT_NEAR(priced.value().at(1).Fe.toDouble(), *value, std::abs(*value) * 1e-9 + 1e-4);
        }
        else
        {
            EXPECT_TRUE(priced.error().message.contains(u"8"_s)) << priced.error().message.toStdString();
            EXPECT_TRUE(priced.error().message.contains(typed)) << priced.error().message.toStdString();
        }

        rows[1][fe] = u"1000"_s;
        rows[1][stock] = typed;
        const Result<QList<TDataMem>> stocked = ImportedItems(rows, {0, stock}, 0, 7);
        ASSERT_EQ(stocked.ok(), value && StockFits(*value));
        if (stocked)
            EXPECT_NEAR(stocked.value().at(1).CountEx, *value, 1e-4);
        else
            EXPECT_TRUE(stocked.error().message.contains(u"8"_s)) << stocked.error().message.toStdString();
    }
}
