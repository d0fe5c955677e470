// Thousands of rows written into the shipped sales sheet at once, as a spreadsheet import writes
// them, then calculated. The table keeps the numbers of the texts it was handed, so how a text
// came into a cell must never show: every text the calculation leaves behind is pinned byte for
// byte, and rows calculated over again, or rewritten, read as the same rows imported afresh.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "sheet/CalculationDriver.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int ROWS = 2500;
// The sales sheet's columns that rows bring in.
constexpr int DESCRIPTION = 1, COUNT = 2, UNIT = 3, FEE = 4, DISCOUNT = 6;

// Whole and decimal counts and fees, negatives, empty cells, Persian digits, separators, a small
// calculation typed into a number column, tiny fees; with `huge`, now and then a row whose
// amounts pass what an invoice holds.
QStringList importedRow(int row, bool huge, int variant)
{
    static const QString persianTwelve = QString(QChar(0x06F1)) + QChar(0x06F2);
    static const QString persianFee = QString(QChar(0x06F4)) + QChar(0x06F5) + u'.' + QChar(0x06F2);
    QString count = QString::number(row % 9 + 1);
    switch (row % 29)
    {
    case 2:
        count = u"-3"_s;
        break;
    case 5:
        count = QString();
        break;
    case 8:
        count = persianTwelve;
        break;
    case 12:
        count = u"2x3"_s;
        break;
    case 15:
        count = u"1,250"_s;
        break;
    case 21:
        count = u"2.75"_s;
        break;
    default:
        break;
    }
    QString fee = QString::number((row * 7919 + variant * 13) % 1000003) + u'.' + QString::number(row % 100);
    switch (row % 31)
    {
    case 3:
        fee = u"0.00"_s + QString::number(row % 9 + 1);
        break;
    case 7:
        fee = u"987654321.5"_s;
        break;
    case 11:
        fee = u"-"_s + QString::number(row * 31 + variant);
        break;
    case 17:
        fee = persianFee;
        break;
    case 23:
        fee = QString::number(row * 1000 + variant);
        break;
    case 27:
        fee = huge ? u"99999999999999"_s : u"12345678901.25"_s;
        break;
    default:
        break;
    }
    const QString discount = row % 5 == 0 ? QString::number(row % 700 + variant) + u".5"_s : QString();
    return {u"کالای "_s + QString::number(row), count, u"عدد"_s, fee, discount};
}

// Written as an import writes: one batch of cells, the table grown once, the rows numbered once.
void importRows(Invoice &invoice, bool huge, int variant)
{
    TQVGrideModel &table = *invoice.Table(0);
    {
        InvoiceBatch batch(invoice);
        table.BeginUpdate();
        table.setDataRowCount(ROWS);
        for (int r = 1; r <= ROWS; ++r)
        {
            const QStringList cells = importedRow(r, huge, variant);
            const int cols[] = {DESCRIPTION, COUNT, UNIT, FEE, DISCOUNT};
            for (int k = 0; k < cells.size(); ++k)
                table.SetCell(cols[k], r, cells.at(k));
        }
        table.UpdateRadif();
        table.EndUpdate();
    }
    invoice.Recalculate();
}

// Every cell of the table with its header and footer, the fields and the totals.
QString digestOf(const Invoice &invoice)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const TQVGrideModel &table = *invoice.Table(0);
    for (int r = 0; r < table.RowCount(); ++r)
    {
        for (int c = 0; c < table.ColCount(); ++c)
        {
            hash.addData(table.Cell(c, r).toUtf8());
            hash.addData(QByteArrayView("\t"));
        }
        hash.addData(QByteArrayView("\n"));
    }
    for (int i = 0; i < invoice.Fields().Count(); ++i)
        hash.addData((invoice.Fields().Item(i).Text() + u'\n').toUtf8());
    hash.addData((invoice.TotalText() + u'\n' + invoice.TotalWords()).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

int outOfRangeCells(const TQVGrideModel &table)
{
    int count = 0;
    for (int r = 1; r <= table.DataRowCount(); ++r)
    {
        for (int c = 0; c < table.ColCount(); ++c)
            count += table.Cell(c, r) == Durvan::SheetTexts::AmountOutOfRange ? 1 : 0;
    }
    return count;
}

class ImportedRowsTest : public ::testing::Test
{
protected:
    static void load(Invoice &invoice, const CalculationOptions &options)
    {
        ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        invoice.SetOptions(options);
    }
};

CalculationOptions options(int decimals, qint64 roundUnit, bool roundSums)
{
    CalculationOptions o;
    o.decimals = decimals;
    o.roundUnit = roundUnit;
    o.roundSums = roundSums;
    return o;
}
} // namespace

TEST_F(ImportedRowsTest, TextsOfImportedRowsAfterTheirCalculation)
{
    struct Case
    {
        const char *name;
        CalculationOptions options;
        bool huge;
        QString digest;
        QString total;
    } cases[] = {
        {"two decimals", options(2, 0, false), false,
         u"13d6750f9b8935338125234c9511e799979e6c1726c0f1066543cbeb7e39fb94"_s, u"43,568,643,426,951.2"_s},
        // The payable field shows the rounded total too.
        {"whole sums rounded to thousands", options(0, 1000, true), false,
         u"82c08020f7cbae0d5b94f5f4e2b48caca2ebc8dc3547eff41b3326e3ff9bc00f"_s, u"43,568,643,427,000"_s},
        {"no decimals", options(0, 0, false), false,
         u"0df5eb27143ba92d30e6e0529b6cb6677483a4c3d82496202f51fe30a745a714"_s, u"43,568,643,426,951"_s},
        {"amounts beyond the range", options(2, 0, false), true,
         u"0a12f307f9efda55b1fd0ce3c4c681428c26b3d38d2afd643a571269ab5696f7"_s, Durvan::SheetTexts::AmountOutOfRange},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        Invoice invoice;
        load(invoice, c.options);
        importRows(invoice, c.huge, 0);
        EXPECT_EQ(outOfRangeCells(*invoice.Table(0)) > 0, c.huge);
        EXPECT_EQ(invoice.TotalText().toStdString(), c.total.toStdString());
        const QString digest = digestOf(invoice);
        EXPECT_EQ(digest.toStdString(), c.digest.toStdString());

        // Calculated again with nothing changed, and with every input rewritten to other values
        // and back: the same texts as the rows imported afresh.
        invoice.Recalculate();
        EXPECT_EQ(digestOf(invoice).toStdString(), digest.toStdString()) << "calculated again";
        importRows(invoice, c.huge, 1);
        Invoice other;
        load(other, c.options);
        importRows(other, c.huge, 1);
        EXPECT_EQ(digestOf(invoice).toStdString(), digestOf(other).toStdString()) << "rewritten";
        importRows(invoice, c.huge, 0);
        EXPECT_EQ(digestOf(invoice).toStdString(), digest.toStdString()) << "written back";
    }
}
