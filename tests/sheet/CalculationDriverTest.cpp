#include <gtest/gtest.h>

#include <tuple>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "foundation/CurrencyFunctions.h"
#include "sheet/CalculationDriver.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "SheetPackTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using SheetPackTest::PackBytes;
using SheetPackTest::WriteFile;

// A table of goods: count × fee = price, the end sum in price; the row count goes to the
// footer of column radif and the columns listed in sums are summed.
QString goodsTable(const QString &section, const QString &caption, int radif, const QString &sums, int rows)
{
    QString table = u"["_s + section + u"]\nCaption="_s + caption + u"\nCols=5\nradif="_s + QString::number(radif)
                    + u"\nAttrib=f,n,f,f,f\nname0=radif\n"_s;
    for (const auto &[col, name, width] : {std::tuple{1, u"name"_s, 30}, {2, u"count"_s, 10}, {3, u"fee"_s, 10},
                                           {4, u"price"_s, 10}})
        table += u"name%1=%2\nwidth%1=%3\n"_s.arg(col).arg(name).arg(width);
    return table + u"Calcs=price:count*fee\nCS="_s + sums + u"\nES=price\nDefRowCount="_s + QString::number(rows)
           + u"\n"_s;
}

// Two tables of goods and a third that gathers the rows of the first; two fields: "got" takes
// the running total, "pay" doubles it and is the list's result. "%1" is the calculation order.
const QString CALC_SHEET = uR"([Info]
GID=CALCSHEET1
[Settings]
AppBuild=1007
CalcsOrder=%1
)"_s + goodsTable(u"Table"_s, u"A"_s, 2, u"price"_s, 3)
                           + goodsTable(u"Table1"_s, u"B"_s, -1, u"price+,count-,fee"_s, 2) + uR"([Table2]
Caption=Gathered
Type=AutoFromTables
TableSource=0,1,0
Cols=3
Attrib=f,n,f
name0=radif
name1=what
name2=amount
Calcs0=_MEM11:name,_MEM12:price,__ADDTOROW
Calcs1=_MEM11:name,_MEM12:price,__ADDTOROW
Calcs2=_MEM11:name,_MEM12:price,__ADDTOROW
[EndCalcs]
Count=2
IS=got
ES=pay
Attrib=f,f
name0=got
name1=pay
Formul=pay:got*02
)"_s;

class RecordedMessages final : public ICalculationMessages
{
public:
    void ShowPlainMessage(const QString &text) override { plain.append(text); }
    void ShowCodeError(const QString &caption, const QString &text) override { errors.append(caption + u'|' + text); }

    QStringList plain;
    QStringList errors;
};

class CalculationDriverTest : public ::testing::Test
{
protected:
    void load(const QString &order, const QString &extra = QString())
    {
        const QString path = dir.path() + u"/calc.qvd"_s;
        QString config = CALC_SHEET.arg(order);
        if (!extra.isEmpty())
            config.replace(u"Calcs=price:count*fee\nCS=price\n"_s, extra);
        WriteFile(path, PackBytes(config));
        ASSERT_EQ(invoice.LoadSheet(path), TSheetReadOutcome::Read);
        invoice.SetMessages(&messages);
    }

    // Row r of a table gets a name, a count and a fee; the calculation follows.
    void row(int table, int r, const QString &name, const QString &count, const QString &fee)
    {
        InvoiceBatch batch(invoice);
        invoice.SetCell(table, 1, r, name);
        invoice.SetCell(table, 2, r, count);
        invoice.SetCell(table, 3, r, fee);
    }

    double number(const QString &text) const { return Durvan::StrToFloatLoose(text, -1); }
    QString footer(int table, int col) const { return invoice.Table(table)->FooterText(col); }

    QTemporaryDir dir;
    Invoice invoice;
    RecordedMessages messages;
};
} // namespace

TEST_F(CalculationDriverTest, TheOrderDecidesWhatIsFoldedAndWhen)
{
    struct Case
    {
        QString order;
        QString countB;
        double total;
        int messages;
        const char *why;
    };
    // Table A's end sum is 100, table B's 30 (or 0); the field list doubles what it is given.
    const Case cases[] = {
        {u"+0,e"_s, u"3"_s, 200, 0, "the sum added, then the fields"},
        {u"e,+0"_s, u"3"_s, 100, 0, "the fields over the start value, then the sum"},
        {u"-1"_s, u"3"_s, -30, 0, "a minus is the operator, not a sign"},
        {u"+-1"_s, u"3"_s, -30, 0, "the later in + - * / : | \\ wins"},
        {u"-+1"_s, u"3"_s, -30, 0, "whatever their order in the entry"},
        {u"+0,*1"_s, u"3"_s, 3000, 0, "times"},
        {u"+0,:1"_s, u"3"_s, 100, 0, "equals calculates the table and adds nothing"},
        {u"0"_s, u"3"_s, 0, 0, "no operator: nothing added"},
        {u"+0,E"_s, u"3"_s, 100, 0, "a capital E is ignored"},
        {u"+0,x"_s, u"3"_s, 100, 0, "so is any other letter"},
        {u"+0,1e"_s, u"3"_s, 200, 0, "an entry holding e runs the fields"},
        {u"+0,"_s, u"3"_s, 100, 1, "a trailing comma names table -1; the rest runs"},
        {u"+0,+7"_s, u"3"_s, 100, 1, "a table the sheet lacks"},
        {u"+0,/1"_s, u"0"_s, 0, 0, "dividing by a sum of 0 gives 0"},
        {u"+0,|1"_s, u"0"_s, 0, 0, "so does the remainder of a sum that rounds to 0"},
        {u"+0,\\1"_s, u"0"_s, 0, 0, "and the whole quotient"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.why);
        messages.plain.clear();
        load(c.order);
        row(0, 1, u"pen"_s, u"2"_s, u"50"_s);
        row(1, 1, u"ink"_s, c.countB, u"10"_s);
        messages.plain.clear();
        invoice.Recalculate();
        EXPECT_DOUBLE_EQ(invoice.Total(), c.total) << c.order.toStdString();
        ASSERT_EQ(messages.plain.size(), c.messages) << c.order.toStdString();
        EXPECT_TRUE(messages.errors.isEmpty());
    }
    load(u"+0,"_s);
    messages.plain.clear();
    invoice.Recalculate();
    EXPECT_EQ(messages.plain, QStringList{u"Error in index \"-1\" in CalcsOrder"_s});
}

TEST_F(CalculationDriverTest, FootersSumsAndRowCount)
{
    load(u"+0,+1,e"_s);
    row(0, 1, u"pen"_s, u"2"_s, u"1000.5"_s);
    row(0, 2, u"ink"_s, u"1"_s, u"10"_s);
    row(1, 1, u"box"_s, u"3"_s, u"5"_s);
    EXPECT_EQ(invoice.Cell(0, 4, 1), u"2001"_s);
    EXPECT_EQ(footer(0, 4), u"2,011"_s);
    EXPECT_EQ(footer(0, 2), u"3"_s) << "the row count stands in the radif column";
    // Table B: the price sum goes next (past the last column: nowhere), the count's sum to the
    // column before, the fee's to its own; no row count (radif -1).
    EXPECT_EQ(footer(1, 1), u"3"_s);
    EXPECT_EQ(footer(1, 3), u"5"_s);
    EXPECT_EQ(footer(1, 4), u"15"_s) << "the end sum is written in its own column";
    EXPECT_EQ(footer(1, 2), QString());
    EXPECT_DOUBLE_EQ(invoice.Total(), 2 * (2011 + 15));
    EXPECT_EQ(invoice.Fields().Item(0).Text().remove(u','), u"2026"_s);

    // Rounded sums show whole numbers.
    CalculationOptions options;
    options.roundSums = true;
    invoice.SetOptions(options);
    invoice.Recalculate();
    EXPECT_EQ(footer(0, 4), u"2011"_s);
    EXPECT_EQ(invoice.TotalText(), u"4,052"_s);
}

TEST_F(CalculationDriverTest, AHiddenFooterStillGivesTheTrueEndSum)
{
    load(u"+0"_s);
    invoice.Table(0)->setFooterVisible(false);
    row(0, 1, u"a"_s, u"1"_s, u"5"_s);
    row(0, 2, u"b"_s, u"1"_s, u"6"_s);
    row(0, 3, u"c"_s, u"1"_s, u"7"_s);
    EXPECT_DOUBLE_EQ(invoice.Total(), 18);
    // No footer row: the last data row keeps its cells.
    EXPECT_EQ(invoice.Cell(0, 2, 3), u"1"_s);
    EXPECT_EQ(invoice.Cell(0, 4, 3), u"7"_s);
}

TEST_F(CalculationDriverTest, EmptyRowsKeepTheirCells)
{
    load(u"+0"_s, u"Calcs=price:count*fee,name:`filled`\nCS=price\n"_s);
    invoice.SetCell(0, 4, 2, u"9"_s); // only the calculated column: the row is empty
    row(0, 1, QString(), u"2"_s, u"3"_s);
    EXPECT_EQ(invoice.Cell(0, 1, 1), u"filled"_s);
    EXPECT_EQ(invoice.Cell(0, 4, 2), u"9"_s);
    EXPECT_EQ(invoice.Cell(0, 1, 2), QString());
    EXPECT_EQ(invoice.Cell(0, 1, 3), QString());
    EXPECT_EQ(invoice.Cell(0, 4, 3), QString());
}

TEST_F(CalculationDriverTest, IfCalcsReadTheirRowWhenTheTableHasNoOtherFormulas)
{
    // Empty Calcs and CalcsAfterIf: the condition still reads the row it is asked about (slot 2
    // is the count), not the row before it.
    load(u"+0"_s, u"Calcs=\nCS=price\nIF0=__TRIM.2:5\nCF0=price:count*fee\n"_s);
    row(0, 1, u"a"_s, u"5"_s, u"3"_s);
    row(0, 2, u"b"_s, u"4"_s, u"3"_s);
    row(0, 3, u"c"_s, u"5"_s, u"7"_s);
    EXPECT_EQ(invoice.Cell(0, 4, 1), u"15"_s);
    EXPECT_EQ(invoice.Cell(0, 4, 2), QString());
    EXPECT_EQ(invoice.Cell(0, 4, 3), u"35"_s);
    EXPECT_EQ(footer(0, 4), u"50"_s);
    EXPECT_DOUBLE_EQ(invoice.Total(), 50);
}

TEST_F(CalculationDriverTest, RoundingUnitsOfTheFinalAmount)
{
    struct Case
    {
        QString unit;
        QString fee;
        double total;
    };
    const Case cases[] = {
        {u"100"_s, u"12351"_s, 12400},   {u"100"_s, u"12350"_s, 12300},  {u"100"_s, u"-12351"_s, -12300},
        {u"1000"_s, u"12500"_s, 12000},  {u"1000"_s, u"12501"_s, 13000}, {u"100000"_s, u"149999"_s, 100000},
        {u"100000"_s, u"150001"_s, 200000}, {u"0"_s, u"12351"_s, 12351}, {u"-100"_s, u"12351"_s, 12351},
        {u"abc"_s, u"12351"_s, 12351},
    };
    load(u"+0"_s);
    for (const Case &c : cases)
    {
        invoice.SetOptions(CalculationOptions::fromTexts(u"2"_s, c.unit, false, CalculationOptions().priceUnit));
        row(0, 1, u"x"_s, u"1"_s, c.fee);
        invoice.Recalculate();
        EXPECT_DOUBLE_EQ(invoice.Total(), c.total) << c.unit.toStdString() << " " << c.fee.toStdString();
    }
    EXPECT_EQ(Durvan::RoundToUnit(12351, 100), 12400);
}

TEST_F(CalculationDriverTest, TotalInWordsOrTheCardPayment)
{
    load(u"+0"_s);
    invoice.SetOptions(CalculationOptions::fromTexts(u"2"_s, u"0"_s, false, u"تومان"_s));
    row(0, 1, u"x"_s, u"1"_s, u"1200"_s);
    EXPECT_EQ(invoice.TotalText(), u"1,200"_s);
    EXPECT_TRUE(invoice.TotalWords().endsWith(u" تومان"_s));
    EXPECT_EQ(invoice.TotalWords(), Durvan::TotalInWords(u"1200"_s, TQVLanguageType::lnFarsi, u"تومان"_s));
    EXPECT_FALSE(invoice.TotalWordsArePayment());

    // A reference of two characters is no payment; of three it is.
    TPaymentInfo payment;
    payment.Amount = 1200;
    payment.PayTime = u"1403/01/02 10:00"_s;
    payment.RefrenceCode = u"12"_s;
    invoice.SetPaymentInfo(payment);
    EXPECT_FALSE(invoice.TotalWordsArePayment());
    payment.RefrenceCode = u"123"_s;
    invoice.SetPaymentInfo(payment);
    EXPECT_TRUE(invoice.TotalWordsArePayment());
    QString sentence = Durvan::SheetTexts::CardPaymentSentence;
    sentence.replace(u"%2.0f"_s, u"1200"_s).replace(sentence.indexOf(u"%s"_s), 2, payment.PayTime);
    sentence.replace(sentence.indexOf(u"%s"_s), 2, payment.RefrenceCode);
    EXPECT_EQ(invoice.TotalWords(), sentence);
}

TEST_F(CalculationDriverTest, AnAutoTableGathersEachWrittenRowOnce)
{
    load(u"+0,+1,2"_s);
    row(0, 1, u"pen"_s, u"2"_s, u"50"_s);
    row(0, 3, u"ink"_s, u"1"_s, u"10"_s);
    row(1, 2, u"box"_s, u"3"_s, u"5"_s);
    invoice.Recalculate();
    invoice.Recalculate();
    // Table 0 named twice as a source: still each row once, in source order, and never piled up
    // by another run.
    const TQVGrideModel &gathered = *invoice.Table(2);
    QStringList whats;
    for (int r = 1; r <= gathered.DataRowCount(); ++r)
        whats.append(gathered.Cell(1, r) + u'=' + gathered.Cell(2, r));
    EXPECT_EQ(whats, (QStringList{u"pen=100"_s, u"ink=10"_s, u"box=15"_s}));
    // Its rows start no run and cannot be typed into.
    EXPECT_FALSE(invoice.CellEditable(2, 1, 1));
    EXPECT_TRUE(invoice.RowIsEmpty(2, 1));
}

TEST_F(CalculationDriverTest, AFailingFormulaStopsTheRunAndKeepsWhatWasWritten)
{
    load(u"+0"_s, u"Calcs=price:count*fee,name:count|fee\nCS=price\n"_s);
    QSignalSpy runs(&invoice, &Invoice::recalculated);
    {
        InvoiceBatch batch(invoice);
        invoice.SetCell(0, 2, 1, u"2"_s);
        invoice.SetCell(0, 3, 1, u"3"_s);
        invoice.SetCell(0, 2, 2, u"99999999999999999999"_s); // too big for the whole numbers of "|"
        invoice.SetCell(0, 3, 2, u"7"_s);
    }
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_TRUE(messages.errors.first().startsWith(u"Code Error|Error in Calculation :\n\nDetails :\n"_s));
    EXPECT_EQ(invoice.Cell(0, 4, 1), u"6"_s) << "the first row was written before the failure";
    EXPECT_EQ(invoice.Cell(0, 1, 1), u"2"_s);
    EXPECT_EQ(invoice.Cell(0, 4, 2), QString()) << "the failing row writes nothing";
    EXPECT_FALSE(invoice.Calculating());
    EXPECT_EQ(runs.count(), 1);

    // The guard was let go: the next edit runs again.
    invoice.SetCell(0, 2, 2, u"4"_s);
    EXPECT_EQ(runs.count(), 2);
    EXPECT_EQ(invoice.Cell(0, 4, 2), u"28"_s);
    EXPECT_EQ(messages.errors.size(), 1);
}

TEST_F(CalculationDriverTest, OneEditOneRunAndTheRunsOwnWritesStartNone)
{
    load(u"+0,+1,2,e"_s);
    QSignalSpy runs(&invoice, &Invoice::recalculated);
    QSignalSpy changes(&invoice, &Invoice::changed);
    TQVGrideModel &grid = *invoice.Table(0);
    ASSERT_TRUE(grid.setData(grid.index(0, 2), u"4"_s, Qt::EditRole));
    ASSERT_TRUE(grid.setData(grid.index(0, 3), u"25"_s, Qt::EditRole));
    EXPECT_EQ(runs.count(), 2);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_DOUBLE_EQ(invoice.Total(), 200);
    // A field the user changes: one more run.
    invoice.Fields().Item(0).userSetText(u"5"_s);
    EXPECT_EQ(runs.count(), 3);
}
