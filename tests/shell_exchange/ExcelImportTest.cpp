#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ExchangeFakes.h"
#include "ShellFakes.h"
#include "exchange/WorkbookLoader.h"
#include "foundation/CurrencyFunctions.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "shell/exchange/ExcelImport.h"
#include "shell/exchange/ExchangeTexts.h"
#include "shell/exchange/ImportPreviewModel.h"
#include "shell/exchange/InvoiceExchangeAccess.h"
#include "shell/exchange/UnitExport.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
// Failures name the cell.
void PrintTo(const LeftOutCell &cell, std::ostream *out)
{
    *out << "row " << cell.row << " «" << cell.column.toStdString() << "» \"" << cell.text.toStdString() << '"';
}
} // namespace Durvan

namespace
{
Durvan::Worksheet sheetOf(const QList<QStringList> &rows)
{
    Durvan::Worksheet sheet;
    sheet.name = u"کالاها"_s;
    sheet.rows = rows;
    sheet.rowCount = static_cast<int>(rows.size());
    sheet.colCount = rows.isEmpty() ? 0 : static_cast<int>(rows.first().size());
    return sheet;
}

const Durvan::Worksheet GOODS = sheetOf({
    {u"شرح کالا"_s, u"تعداد"_s, u"مبلغ کل"_s},
    {u"پیچ"_s, u"12"_s, u"30000"_s},
    {u"مهره"_s, QString(), u"5000"_s},
    {u"واشر"_s, u"3"_s, u"600"_s},
});
} // namespace

TEST(ExcelImportRules, GuessingTakesTheEqualThenTheHoldingThenTheHeldItem)
{
    const QStringList items = {u" "_s, u"ردیف"_s, u"شرح کالا"_s, u"تعداد"_s, u"مبلغ"_s, u"Price"_s};
    const QList<std::pair<QString, int>> cases = {
        {u"شرح کالا"_s, 2}, {u"مبلغ کل"_s, 4}, {u"شرح"_s, 2},      {u"price"_s, 5},
        {u" تعداد "_s, 3},  {QString(), -1},   {u"توضیحات"_s, -1},
    };
    for (const auto &[header, item] : cases)
        EXPECT_EQ(Durvan::GuessTargetColumn(header, items), item) << qPrintable(header);
}

// A header is taken for a caption only by whole words: "فی" (unit price) lies inside "تخفیف"
// (discount) as letters, not as a word. "فی", the commonest caption of the unit price, fills the
// unit price column by whatever caption it has; it was left unmapped. The Arabic yeh and kaf read
// as the Persian ones.
TEST(ExcelImportRules, GuessingTakesWholeCaptionsNeverLettersInsideAWord)
{
    const QStringList items = {u" "_s,     u"ردیف"_s,    u"شرح کالا یا خدمات"_s, u"تعداد"_s, u"قیمت واحد"_s,
                               u"تخفیف"_s, u"مبلغ کل"_s, u"کد کالا"_s,           u"في"_s};
    const QStringList noFi = items.mid(0, items.size() - 1);
    const QList<std::tuple<QString, QStringList, int>> cases = {
        {u"فی"_s, noFi, 4},
        {u" في واحد "_s, noFi, 4},
        {u"مبلغ واحد"_s, noFi, 4},
        {u"قیمت واحد"_s, items, 4},
        {u"فی"_s, items, 8},
        {u"فی"_s, {u" "_s, u"تخفیف"_s, u"مبلغ"_s}, -1},
        {u" في "_s, items, 8},
        {u"كد كالا"_s, items, 7},
        {u"كد"_s, items, 7},
        {u"شرح کالا"_s, items, 2},
        {u"مبلغ کل (ریال)"_s, items, 6},
        {u"قیمت"_s, items, 4},
        {u"تخفیف ویژه"_s, items, 5},
    };
    for (const auto &[header, list, item] : cases)
        EXPECT_EQ(Durvan::GuessTargetColumn(header, list), item) << qPrintable(header);
}

// A row an import left below zero is shown before it stays. Below zero as the grid reads the
// cell: a calculation in a number column ("5-10") as much as a sign; a code or a range in a text
// column is no amount.
TEST(ExcelImportRules, RowsBelowZeroAsTheGridReadsThem)
{
    FakeInvoice invoice;
    invoice.setRows({{u"پیچ"_s, u"5-10"_s, u"100"_s},
                     {u"AB-12"_s, u"2"_s, u"100"_s},
                     {u"پیچ"_s, u"2"_s, u"-100"_s},
                     {u"12-15"_s, u"2x3"_s, u"100"_s},
                     {u"-5"_s, u"1"_s, u"100"_s}});
    EXPECT_EQ(Durvan::RowsWithNegativeAmounts(invoice.table, {1, 2, 3, 4, 5}), (QList<int>{1, 3, 5}));
}

TEST(ExcelImportRules, MapTextAndTheOrderSwitch)
{
    EXPECT_EQ(Durvan::MapText({1, 0, -1, 3}), u"1,0,-1,3"_s);
    EXPECT_EQ(Durvan::MapChoices(u"2,x"_s, 4), (QList<int>{2, -1, -1, -1}));
    EXPECT_EQ(Durvan::MapChoices(u" 1, 3 ,0"_s, 3), (QList<int>{1, 3, 0}));
    EXPECT_TRUE(Durvan::MapChoices(u"  "_s, 3).isEmpty());
    // Worksheet column 3 fills table column 0 (item 1), column 1 fills table column 1.
    EXPECT_EQ(Durvan::OrderChoices(u"3,1"_s, 4), (QList<int>{2, 0, 1, 0}));
    EXPECT_EQ(Durvan::OrderChoices(u"3, 9,0,x,1"_s, 4), (QList<int>{5, 0, 1, 0}));
}

TEST(ExcelImportRules, EachImportTakesTheSwitchesAfterIt)
{
    const QStringList switches = {u"/iexcel_from:5"_s, u"/IEXCEL:/a b/x.xlsx"_s, u"/iexcel_TO:9"_s,
                                  u"/fgid:QV1"_s,      u"/iexcel:/b.xls"_s,      u"/iexcel_order:2,1"_s};
    EXPECT_EQ(Durvan::ExcelImportRuns(switches), (QList<QStringList>{{u"/IEXCEL:/a b/x.xlsx"_s, u"/iexcel_TO:9"_s},
                                                                     {u"/iexcel:/b.xls"_s, u"/iexcel_order:2,1"_s}}));
    const Durvan::ExcelSwitch from = Durvan::ReadExcelSwitch(u"/IEXCEL_FROM:3"_s);
    EXPECT_EQ(from.kind, Durvan::ExcelSwitch::Kind::From);
    EXPECT_EQ(from.value, u"3"_s);
    EXPECT_EQ(Durvan::ReadExcelSwitch(u"/iexcel:C:/x:y.xlsx"_s).value, u"C:/x:y.xlsx"_s);
    EXPECT_EQ(Durvan::ReadExcelSwitch(u"/iexcelx:1"_s).kind, Durvan::ExcelSwitch::Kind::None);
}

TEST(ExcelImport, RowsLandInTheLastDataRowWithOrWithoutAFooter)
{
    struct Case
    {
        const char *what;
        bool footer;
        QList<QStringList> before;
        QList<QStringList> after;
    };
    const QStringList empty = {QString(), QString(), QString()};
    const QList<Case> cases = {
        {"empty row, footer",
         true,
         {empty},
         {{u"پیچ"_s, u"12"_s, u"30000"_s}, {u"مهره"_s, QString(), u"5000"_s}, {u"واشر"_s, u"3"_s, u"600"_s}}},
        {"empty row, no footer",
         false,
         {empty},
         {{u"پیچ"_s, u"12"_s, u"30000"_s}, {u"مهره"_s, QString(), u"5000"_s}, {u"واشر"_s, u"3"_s, u"600"_s}}},
        {"a written row stays, no footer",
         false,
         {{u"میخ"_s, u"1"_s, u"10"_s}},
         {{u"میخ"_s, u"1"_s, u"10"_s},
          {u"پیچ"_s, u"12"_s, u"30000"_s},
          {u"مهره"_s, QString(), u"5000"_s},
          {u"واشر"_s, u"3"_s, u"600"_s}}},
        {"no data row at all",
         true,
         {},
         {{u"پیچ"_s, u"12"_s, u"30000"_s}, {u"مهره"_s, QString(), u"5000"_s}, {u"واشر"_s, u"3"_s, u"600"_s}}},
    };
    for (const Case &c : cases)
    {
        FakeInvoice invoice(c.footer);
        invoice.setRows(c.before);
        QSignalSpy resets(&invoice.table, &QAbstractItemModel::modelReset);
        EXPECT_EQ(Durvan::ImportRowsIntoTable(invoice.table, invoice.config, GOODS, 2, 4, {2, 3, 4}).rows, 3) << c.what;
        EXPECT_EQ(invoice.table.DataRows(), c.after) << c.what;
        // One change for the whole import, the footer summed at its end.
        EXPECT_EQ(resets.count(), 1) << c.what;
        EXPECT_EQ(invoice.table.FooterText(3), c.footer ? u"35,600"_s : QString()) << c.what;
        EXPECT_EQ(invoice.table.Cell(0, invoice.table.DataRowCount()), QString::number(c.after.size())) << c.what;
    }
}

TEST(ExcelImport, NothingComesInWhenTheRangeIsEmptyOrTheTableTakesNoRows)
{
    FakeInvoice invoice;
    invoice.setRows({{u"میخ"_s, u"1"_s, u"10"_s}});
    const QList<QStringList> before = invoice.table.DataRows();
    EXPECT_EQ(Durvan::ImportRowsIntoTable(invoice.table, invoice.config, GOODS, 4, 3, {2, 3, 4}).rows, 0);
    invoice.config.CanAddRow = false;
    EXPECT_EQ(Durvan::ImportRowsIntoTable(invoice.table, invoice.config, GOODS, 2, 4, {2, 3, 4}).rows, 0);
    EXPECT_EQ(invoice.table.DataRows(), before);
    EXPECT_EQ(Durvan::ImportRowsIntoInvoice(invoice, GOODS, 2, 4, {2, 3, 4}).rows, 0);
    EXPECT_EQ(invoice.recalculations, 0);
}

TEST(ExcelImport, TheInvoiceIsRecalculatedOnceAndNumberedWhenAsked)
{
    FakeInvoice invoice;
    invoice.newNumberOnExport = true;
    EXPECT_EQ(Durvan::ImportRowsIntoInvoice(invoice, GOODS, 2, 3, {2, 0, 4}).rows, 2);
    EXPECT_EQ(invoice.recalculations, 1);
    EXPECT_EQ(invoice.newNumbers, 1);
    EXPECT_EQ(invoice.table.DataRows(),
              (QList<QStringList>{{u"پیچ"_s, QString(), u"30000"_s}, {u"مهره"_s, QString(), u"5000"_s}}));
}

// On the sheet the program ships: the rows come in calculated, and the invoice announces one
// change and one calculation, not one for the table's new rows and another when asked.
TEST(ExcelImport, TheShippedSheetCalculatesImportedRowsInOneRun)
{
    Invoice sales;
    ASSERT_EQ(sales.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
    Durvan::InvoiceExchangeAccess invoice(sales);
    QSignalSpy runs(&sales, &Invoice::recalculated);
    QSignalSpy changes(&sales, &Invoice::changed);
    EXPECT_EQ(Durvan::ImportRowsIntoInvoice(invoice, GOODS, 2, 4, {2, 3, 5}).rows, 3);
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(sales.TotalText(), u"397,980"_s);
}

// A CSV "شرح کالا,تعداد,قیمت واحد" / "oil,3,2e3" showed 3 x 2,000 = 32,000: the formula joined
// "3" and "2e3" as text, the tax went out of range, the payable was 32,332,310,100 and the file
// kept "32e3". Every text a user may type for a number comes in on the shipped sheet with one
// reading: a number in exponent form as its figure (kept so in the file), a calculation as the
// grid works it out; the exports show what the screen shows. A text that is no number came in
// as text all the same, and the formulas joined it to the count ("(1+2)*2" with a count of 3 made
// the amount "3(1+2)*2"): it stays out of the number column, as the grid's keys keep it out, the
// rest of its row comes in, and the import names the cell.
TEST(ExcelImport, EveryTypedNumberComesInWithOneReadingOnTheShippedSheet)
{
    constexpr int FEE = 4;
    constexpr int PRICE = 5;
    struct Imported
    {
        Invoice sales;
        Durvan::RowsImport import;
        QString total;
        QString goods;
        QString fee;
        QString amount;
        QString exported;
    };
    const auto import = [](const QString &price) {
        auto imported = std::make_unique<Imported>();
        EXPECT_EQ(imported->sales.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        Durvan::InvoiceExchangeAccess invoice(imported->sales);
        const Durvan::Worksheet sheet =
            sheetOf({{u"شرح کالا"_s, u"تعداد"_s, u"قیمت واحد"_s}, {u"oil"_s, u"3"_s, price}});
        imported->import = Durvan::ImportRowsIntoInvoice(invoice, sheet, 2, 2, {2, 3, 5});
        EXPECT_EQ(imported->import.rows, 1);
        imported->total = imported->sales.TotalText();
        // The row lands below the sheet's empty rows, in its last data row.
        const TQVGrideModel &table = *invoice.ActiveTable();
        imported->goods = table.Cell(1, table.DataRowCount());
        imported->fee = table.Cell(FEE, table.DataRowCount());
        imported->amount = table.Cell(PRICE, table.DataRowCount());
        imported->exported = Durvan::InvoiceTableRows(table, false).value(table.DataRowCount() - 1).value(FEE - 1);
        return imported;
    };
    const auto blank = import(QString());
    for (const auto &[typed, value] : TypedNumbers::Readings())
    {
        SCOPED_TRACE(typed.toStdString());
        const auto imported = import(typed);
        EXPECT_EQ(imported->goods, u"oil"_s) << "the rest of the row comes in";
        if (!value)
        {
            EXPECT_EQ(imported->fee, QString());
            EXPECT_EQ(imported->amount, blank->amount);
            EXPECT_EQ(imported->total, blank->total);
            EXPECT_EQ(imported->import.leftOut, (QList<Durvan::LeftOutCell>{{2, u"قیمت واحد"_s, typed}}));
            continue;
        }
        EXPECT_TRUE(imported->import.leftOut.isEmpty());
        const auto plain = import(Durvan::FloatToGeneralText(*value));
        EXPECT_EQ(imported->total, plain->total);
        EXPECT_EQ(imported->exported, Durvan::FloatCellText(*value, Durvan::DEFAULT_MONEY_DECIMALS));
        double exponent = 0;
        if (Durvan::ReadExponentNumber(typed, exponent))
            EXPECT_EQ(imported->fee, Durvan::FloatToGeneralText(*value)) << "the file keeps the figure";
        else
            EXPECT_EQ(imported->fee, typed);
    }
}

// The grid keeps its number columns for numbers and refuses any other text at its keys; the
// import put such a text in all the same. Only the number columns are held to it: a text column
// takes anything; a number column a number, a calculation or a blank. What is left out is named
// by its worksheet row, its column's caption and its text, and takes no place of its own: a row
// with nothing else is filled by the next one.
TEST(ExcelImport, ANumberColumnTakesNoTextThatIsNoNumber)
{
    FakeInvoice invoice;
    invoice.setRows({});
    const Durvan::Worksheet sheet = sheetOf({
        {u"شرح کالا"_s, u"تعداد"_s, u"مبلغ"_s},
        {u"(1+2)*2"_s, u"2x3"_s, u"N/A"_s},
        {u"پیچ"_s, u"2\u00D73"_s, u"2e3"_s},
        {QString(), u"12 عدد"_s, QString()},
        {u"مهره"_s, u" "_s, u"\u06F2\u06F5\u06F0\u06F0"_s},
    });
    const Durvan::RowsImport import =
        Durvan::ImportRowsIntoTable(invoice.table, invoice.config, sheet, 2, 5, {2, 3, 4});
    EXPECT_EQ(import.rows, 4);
    EXPECT_EQ(invoice.table.DataRows(), (QList<QStringList>{{u"(1+2)*2"_s, u"2x3"_s, QString()},
                                                            {u"پیچ"_s, QString(), u"2000"_s},
                                                            {u"مهره"_s, u" "_s, u"\u06F2\u06F5\u06F0\u06F0"_s}}));
    EXPECT_EQ(import.leftOut,
              (QList<Durvan::LeftOutCell>{
                  {2, u"مبلغ"_s, u"N/A"_s}, {3, u"تعداد"_s, u"2\u00D73"_s}, {4, u"تعداد"_s, u"12 عدد"_s}}));
    EXPECT_EQ(invoice.table.FooterText(3), u"4,500"_s);

    // Of two worksheet columns into one number column, a text that is no number leaves the other's
    // number in place.
    FakeInvoice twice;
    twice.setRows({});
    const Durvan::RowsImport both = Durvan::ImportRowsIntoTable(twice.table, twice.config, sheet, 3, 3, {0, 4, 4});
    EXPECT_EQ(twice.table.DataRows(), (QList<QStringList>{{QString(), QString(), u"2000"_s}}));
    EXPECT_EQ(both.leftOut, (QList<Durvan::LeftOutCell>{{3, u"مبلغ"_s, u"2\u00D73"_s}}));
}

// The user is told once what was left out: each cell by its worksheet row, its column and its
// text, set apart in its own direction so that it reads as in the file within the Persian line
// ("(1+2)*2" left to right, "۱۲ عدد" right to left); past ten cells, a count of the rest.
TEST(ExcelImport, TheLeftOutCellsAreNamedAndAListOfManyIsCut)
{
    namespace T = Durvan::ImportTexts;
    EXPECT_EQ(Durvan::LeftOutCellsMessage({}), QString());
    const QString one = Durvan::LeftOutCellsMessage({{2, u" تعداد "_s, u"(1+2)*2"_s}});
    EXPECT_EQ(one, Durvan::LeftOutTexts::Cells + u"\nسطر 2، ستون «تعداد»: «\u2066(1+2)*2\u2069»\n"_s
                       + Durvan::LeftOutTexts::Hint);

    QList<Durvan::LeftOutCell> many;
    for (int row = 2; row <= 14; ++row)
        many.append({row, u"مبلغ"_s, u"N/A"_s});
    const QStringList lines = Durvan::LeftOutCellsMessage(many).split(u'\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines.at(10), u"سطر 11، ستون «مبلغ»: «\u2066N/A\u2069»"_s);
    EXPECT_EQ(lines.at(11), u"و 3 خانه دیگر"_s);
    EXPECT_EQ(lines.last(), Durvan::LeftOutTexts::Hint);
}

TEST(ExcelImport, OnlyEditableCellsMakeARowNonEmpty)
{
    FakeInvoice invoice;
    invoice.setRows({{QString(), u"5"_s, u"7"_s}});
    invoice.config.ColumnsType[2] = TColumnType::ctCalc; // a calculated count
    invoice.table.ColsAttrib[3].Width = u"0"_s;          // a hidden amount
    EXPECT_TRUE(Durvan::RowIsEmpty(invoice.table, invoice.config, 1));
    invoice.table.ColsAttrib[3].Width = u"80"_s;
    invoice.config.ConstCols = u"3"_s;
    invoice.config.ConstRows = u"0"_s; // the amount of the first row is fixed
    EXPECT_TRUE(Durvan::RowIsEmpty(invoice.table, invoice.config, 1));
    invoice.config.ConstRows = u"1"_s;
    EXPECT_FALSE(Durvan::RowIsEmpty(invoice.table, invoice.config, 1));
}

TEST(ExcelImport, MappedRowsForTheOtherForms)
{
    // Two worksheet columns into one target: the later wins; a target past the list is dropped.
    EXPECT_EQ(Durvan::MappedRows(GOODS, 2, 3, {1, 1, 9}, 2),
              (QList<QStringList>{{u"12"_s, QString()}, {QString(), QString()}}));
    EXPECT_EQ(Durvan::MappedRows(GOODS, 1, 9, {2, 0, 1}, 2).size(), 4);
}

TEST(ImportPreview, LettersNumbersAndGreyedCells)
{
    Durvan::Worksheet wide = sheetOf({QStringList(703, u"x"_s), QStringList(703, u"y"_s), QStringList(703, u"z"_s)});
    ImportPreviewModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setWorksheet(wide);
    const QList<std::pair<int, QString>> letters = {{0, u"A"_s},   {25, u"Z"_s},   {26, u"AA"_s},
                                                    {52, u"BA"_s}, {701, u"ZZ"_s}, {702, u"AAA"_s}};
    for (const auto &[column, text] : letters)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), text);
    EXPECT_EQ(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);

    model.setRange(2, 3);
    model.setChoices({1, 0});
    auto grey = [&](int row, int col) {
        return model.data(model.index(row, col), Qt::BackgroundRole).value<QColor>().rgb()
               == QColor::fromRgb(ImportPreviewModel::GREYED).rgb();
    };
    EXPECT_TRUE(grey(0, 0));  // the header row is outside the range
    EXPECT_FALSE(grey(1, 0)); // imported
    EXPECT_TRUE(grey(1, 1));  // a column that is not imported
    EXPECT_TRUE(grey(2, 5));  // a column without a list choice
    EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), u"z"_s);
}

TEST(WorkbookLoader, ACancelledReadingBringsNothing)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"long.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 50000; ++i)
        file.write("a,1,2\n");
    file.close();
    WorkbookLoader loader;
    QSignalSpy failed(&loader, &WorkbookLoader::failed);
    QSignalSpy loaded(&loader, &WorkbookLoader::loaded);
    ASSERT_TRUE(loader.load(file.fileName(), 0));
    EXPECT_FALSE(loader.load(file.fileName(), 0));
    loader.cancel();
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed.first().at(0).toInt(), Durvan::ExchangeErrorCode(Durvan::ExchangeError::Cancelled));
    EXPECT_TRUE(loaded.isEmpty());

    ASSERT_TRUE(loader.load(file.fileName(), 0));
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(loaded.first().at(1).value<Durvan::Worksheet>().rowCount, 50000);
}
