#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "SheetPackTestSupport.h"
#include "foundation/CurrencyFunctions.h"
#include "sheet/CalculationDriver.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "sheet/TemplateVariables.h"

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
    for (const auto &[col, name, width] :
         {std::tuple{1, u"name"_s, 30}, {2, u"count"_s, 10}, {3, u"fee"_s, 10}, {4, u"price"_s, 10}})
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
        QString config = CALC_SHEET.arg(order);
        if (!extra.isEmpty())
            config.replace(u"Calcs=price:count*fee\nCS=price\n"_s, extra);
        loadConfig(config);
    }

    void loadConfig(const QString &config)
    {
        const QString path = dir.path() + u"/calc.qvd"_s;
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

TEST_F(CalculationDriverTest, TwoInvoicesCalculatedInTurnShowNumbersEachWithItsOwnDecimals)
{
    load(u"+0,e"_s);
    Invoice other;
    ASSERT_EQ(other.LoadSheet(dir.path() + u"/calc.qvd"_s), TSheetReadOutcome::Read);
    other.SetMessages(&messages);
    CalculationOptions whole;
    whole.decimals = 0;
    CalculationOptions three;
    three.decimals = 3;
    invoice.SetOptions(whole);
    other.SetOptions(three);
    for (Invoice *each : {&invoice, &other})
    {
        InvoiceBatch batch(*each);
        each->SetCell(0, 1, 1, u"pen"_s);
        each->SetCell(0, 2, 1, u"1"_s);
        each->SetCell(0, 3, 1, u"1234.5678"_s);
        // Read by its caption from the report texts ("Number.Running").
        each->Fields().Item(0).setCaption(u"Running"_s);
    }
    struct Shown
    {
        Invoice *invoice;
        QString cell;
        QString footer;
        QString total;
        QString formula;
        QString money;
    };
    const Shown shown[] = {
        {&invoice, u"1,235"_s, u"1,235"_s, u"2,470"_s, u"1,235"_s, u"1,235"_s},
        {&other, u"1,234.568"_s, u"1,234.568"_s, u"2,469.136"_s, u"1,234.568"_s, u"1,234.568"_s},
    };
    // Whichever ran last, each shows its own, and goes on doing so as the other runs again.
    for (Invoice *last : {&other, &invoice, &other})
    {
        last->Recalculate();
        for (const Shown &s : shown)
        {
            SCOPED_TRACE(s.invoice == &invoice ? "no decimals" : "three decimals");
            const TQVGrideModel &table = *s.invoice->Table(0);
            EXPECT_EQ(table.data(table.index(0, 4), Qt::DisplayRole).toString(), s.cell);
            EXPECT_EQ(table.FooterText(4), s.footer);
            EXPECT_EQ(s.invoice->TotalText(), s.total);
            EXPECT_EQ(Durvan::EvaluateFormulaFunction(s.invoice->Context(), u"__AUTOFORMAT.`1234.5678`"_s, {},
                                                      QString(), 0)
                          .toText(),
                      s.formula);
            EXPECT_EQ(s.invoice->Templates().FormatValueByKind(u"Number.Running"_s), s.money);
        }
    }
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

// A row the user empties again loses the results its formulas wrote, whatever the last edit left
// there; a row never calculated keeps what it was given.
TEST_F(CalculationDriverTest, ARowEmptiedAgainLosesItsResults)
{
    load(u"+0"_s, u"Calcs=price:count*fee,name:`filled`\nCS=price\n"_s);
    invoice.SetCell(0, 4, 3, u"9"_s);
    row(0, 1, QString(), u"2"_s, u"3"_s);
    ASSERT_EQ(invoice.Cell(0, 4, 1), u"6"_s);
    ASSERT_EQ(invoice.Cell(0, 1, 1), u"filled"_s);
    row(0, 1, QString(), QString(), QString());
    EXPECT_EQ(invoice.Cell(0, 4, 1), QString());
    EXPECT_EQ(invoice.Cell(0, 1, 1), QString()) << "the formula's text goes too";
    EXPECT_EQ(invoice.Cell(0, 4, 3), u"9"_s);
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
        {u"100"_s, u"12351"_s, 12400},      {u"100"_s, u"12350"_s, 12300},  {u"100"_s, u"-12351"_s, -12300},
        {u"1000"_s, u"12500"_s, 12000},     {u"1000"_s, u"12501"_s, 13000}, {u"100000"_s, u"149999"_s, 100000},
        {u"100000"_s, u"150001"_s, 200000}, {u"0"_s, u"12351"_s, 12351},    {u"-100"_s, u"12351"_s, 12351},
        {u"abc"_s, u"12351"_s, 12351},
    };
    load(u"+0"_s);
    for (const Case &c : cases)
    {
        invoice.SetOptions(CalculationOptions::fromOptions(2, c.unit, false, CalculationOptions().priceUnit));
        row(0, 1, u"x"_s, u"1"_s, c.fee);
        invoice.Recalculate();
        EXPECT_DOUBLE_EQ(invoice.Total(), c.total) << c.unit.toStdString() << " " << c.fee.toStdString();
    }
    EXPECT_EQ(Durvan::RoundToUnit(12351, 100), 12400);
}

TEST(RoundToUnit, HalvesNegativesAndEveryUnitOfTheBox)
{
    struct Case
    {
        double total;
        qint64 unit;
        double rounded;
    };
    const Case cases[] = {
        // A total ending in .5 is first a whole number, then rounded to the unit once.
        {200.5, 1000, 0},      {0.5, 100, 0},       {5.5, 10, 10},       {500.5, 1000, 1000},   {499.5, 1000, 0},
        {4.5, 10, 0},          {-0.5, 100, 0},      {-0.5, 10, 0},       {-200.5, 1000, 0},     {-5.5, 10, 0},
        {-12351, 100, -12300}, {12351, 100, 12400}, {12350, 100, 12300}, {12349.5, 100, 12300}, {12350.5, 100, 12400},
        {0, 1000, 0},          {12.4, 0, 12.4},     {1e20, 100, 1e20},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Durvan::RoundToUnit(c.total, c.unit), c.rounded) << c.total << " to " << c.unit;

    // Every unit the options offer: the result is a multiple of it, within one unit of the total,
    // and a remainder of exactly half a unit goes down.
    for (const qint64 unit : {10, 50, 100, 200, 500, 1000, 5000, 10000})
    {
        for (const double total : {1.0, 7.5, 123456.5, -123456.5, 987654321.0, -3.5})
        {
            const double rounded = Durvan::RoundToUnit(total, unit);
            EXPECT_EQ(std::fmod(rounded, static_cast<double>(unit)), 0) << total << " to " << unit;
            EXPECT_LE(std::fabs(rounded - total), static_cast<double>(unit)) << total << " to " << unit;
        }
        const double half = static_cast<double>(unit / 2);
        EXPECT_EQ(Durvan::RoundToUnit(7 * unit + half, unit), 7 * unit) << unit;
        EXPECT_EQ(Durvan::RoundToUnit(7 * unit + half + 1, unit), 8 * unit) << unit;
        EXPECT_EQ(Durvan::RoundToUnit(7 * unit + half + 0.5, unit), 8 * unit) << unit;
        EXPECT_EQ(Durvan::RoundToUnit(-(7 * unit + half + 1), unit), -7 * unit) << unit;
    }
}

// The payable field showed the total before the rounding step while the label and its words
// showed it after; the print lays both side by side.
TEST_F(CalculationDriverTest, ThePayableFieldShowsTheRoundedTotalOfTheLabel)
{
    struct Case
    {
        QString order;
        QString unit;
        bool roundSums;
        QString fee;
        QString label;
        QString field;
        const char *why;
    };
    // Four of the fee; the fields double the table's sum into "pay".
    const Case cases[] = {
        {u"+0,e"_s, u"1000"_s, false, u"18333.5"_s, u"147,000"_s, u"147000"_s, "rounded to thousands"},
        {u"+0,e"_s, u"0"_s, true, u"25.08"_s, u"201"_s, u"201"_s, "shown whole"},
        {u"+0,e"_s, u"0"_s, false, u"25.08"_s, u"200.64"_s, u"200.64"_s, "as it is"},
        {u"e,+0"_s, u"1000"_s, false, u"18333.5"_s, u"73,000"_s, u"0"_s,
         "a table folded in after the fields: the field never held the payable"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.why);
        load(c.order);
        invoice.SetOptions(CalculationOptions::fromOptions(2, c.unit, c.roundSums, u"تومان"_s));
        row(0, 1, u"x"_s, u"4"_s, c.fee);
        EXPECT_EQ(invoice.TotalText(), c.label);
        EXPECT_EQ(invoice.Resolver().Read(u"%pay"_s), c.field);
        EXPECT_EQ(invoice.TotalWords(), Durvan::TotalInWords(c.label, TQVLanguageType::lnFarsi, u"تومان"_s));
        // The next run starts from the fields again and ends where this one did.
        invoice.Recalculate();
        EXPECT_EQ(invoice.Resolver().Read(u"%pay"_s), c.field);
    }
}

TEST_F(CalculationDriverTest, TotalInWordsOrTheCardPayment)
{
    load(u"+0"_s);
    invoice.SetOptions(CalculationOptions::fromOptions(2, u"0"_s, false, u"تومان"_s));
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
    // Its rows cannot be typed into; a row the build wrote holds something, one past it nothing.
    EXPECT_FALSE(invoice.CellEditable(2, 1, 1));
    EXPECT_FALSE(invoice.RowIsEmpty(2, 1));
    invoice.Table(2)->setDataRowCount(gathered.DataRowCount() + 1);
    EXPECT_TRUE(invoice.RowIsEmpty(2, gathered.DataRowCount()));
}

TEST_F(CalculationDriverTest, ABuiltTableRunsItsRowFormulasOverTheRowsItWasGiven)
{
    // The gathered table doubles each amount it was given, marks the pens by an IF-calc
    // and sums them into its footer.
    const QString gathered = u"Calcs2=_MEM11:name,_MEM12:price,__ADDTOROW\n"_s;
    QString config = CALC_SHEET.arg(u"+0,+1,2"_s);
    config.replace(gathered, gathered + u"Calcs=amount:amount*02\nIF0=__TRIM.1:pen\nCF0=what:`big`\nCS=amount\n"_s);
    loadConfig(config);
    row(0, 1, u"pen"_s, u"2"_s, u"50"_s);
    row(1, 1, u"box"_s, u"3"_s, u"5"_s);
    const TQVGrideModel &built = *invoice.Table(2);
    ASSERT_EQ(built.DataRowCount(), 2);
    EXPECT_EQ(built.Cell(1, 1) + u'=' + built.Cell(2, 1), u"big=200"_s);
    EXPECT_EQ(built.Cell(1, 2) + u'=' + built.Cell(2, 2), u"box=30"_s);
    EXPECT_EQ(footer(2, 2), u"230"_s);
}

TEST_F(CalculationDriverTest, AFailingFormulaStopsTheRunAndKeepsWhatWasWritten)
{
    load(u"+0"_s, u"Calcs=price:count*fee,name:name|fee\nCS=price\n"_s);
    QSignalSpy runs(&invoice, &Invoice::recalculated);
    {
        InvoiceBatch batch(invoice);
        invoice.SetCell(0, 1, 1, u"2"_s);
        invoice.SetCell(0, 2, 1, u"2"_s);
        invoice.SetCell(0, 3, 1, u"3"_s);
        // Too big for the whole numbers of "|". In a text column: a number column reads a figure
        // no amount holds as no number, and joins it.
        invoice.SetCell(0, 1, 2, u"99999999999999999999"_s);
        invoice.SetCell(0, 2, 2, u"4"_s);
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
    invoice.SetCell(0, 1, 2, u"4"_s);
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

// On the sheet the program ships: a row beyond what an invoice holds leaves no smaller payable
// behind, writes no exponent form, and is reported once, in Persian; a row whose steps pass the
// range on the way but whose amounts fit is calculated whole.
TEST_F(CalculationDriverTest, AnAmountBeyondTheRangeIsNeverASmallerPayable)
{
    ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
    invoice.SetMessages(&messages);
    const TQVGrideModel &grid = *invoice.Table(0);
    const int price = 5, vat = 7, total = 8;
    auto typeRow = [&](int r, const QString &count, const QString &fee) {
        InvoiceBatch batch(invoice);
        invoice.SetCell(0, 1, r, u"x"_s);
        invoice.SetCell(0, 2, r, count);
        invoice.SetCell(0, 4, r, fee);
    };
    auto payable = [&] { return invoice.Fields().Item(invoice.Fields().Count() - 1).Text(); };
    auto noExponent = [&] {
        for (const int col : {price, vat, total})
        {
            EXPECT_FALSE(grid.Cell(col, 2).contains(u'E')) << col << " " << grid.Cell(col, 2).toStdString();
            EXPECT_FALSE(grid.FooterText(col).contains(u'E')) << col;
            EXPECT_FALSE(grid.FooterText(col).contains(u"INF"_s)) << col;
        }
    };
    typeRow(1, u"1"_s, u"24"_s);
    ASSERT_EQ(invoice.TotalText(), u"26.4"_s);

    // Ten times 12,345,678,901,234: the tax step passes the range (price × 10) before it comes
    // back (÷ 100), and every amount fits.
    typeRow(2, u"10"_s, u"12345678901234"_s);
    noExponent();
    EXPECT_EQ(grid.Cell(vat, 2), u"12345678901234"_s);
    EXPECT_EQ(grid.Cell(total, 2), u"135802467913574"_s);
    EXPECT_NEAR(Durvan::StrToFloatLoose(invoice.TotalText(), 0), 135802467913600.4, 1);
    EXPECT_NEAR(Durvan::StrToFloatLoose(payable(), 0), 135802467913600.4, 1);
    EXPECT_TRUE(messages.plain.isEmpty());

    struct Case
    {
        QString count;
        QString fee;
        const char *why;
    };
    const Case cases[] = {
        {u"1000000"_s, u"999999999999"_s, "the product passes the range"},
        {u"100"_s, u"9000000000000"_s, "the price fits, its tax and total do not"},
        {u"1"_s, u"99999999999999999999"_s, "a fee typed beyond it"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.why);
        messages.plain.clear();
        typeRow(2, c.count, c.fee);
        noExponent();
        EXPECT_EQ(grid.DisplayText(total, 2), Durvan::SheetTexts::AmountOutOfRange);
        EXPECT_EQ(grid.FooterText(total), Durvan::SheetTexts::AmountOutOfRange);
        EXPECT_EQ(payable(), Durvan::SheetTexts::AmountOutOfRange);
        EXPECT_EQ(invoice.TotalText(), Durvan::SheetTexts::AmountOutOfRange);
        EXPECT_EQ(invoice.TotalWords(), Durvan::SheetTexts::TotalOutOfRangeWords);
        EXPECT_TRUE(invoice.TotalOutOfRange());
        EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(u'\n').toStdString();

        // Told once, not again on the next edit while the row stays as it is.
        invoice.SetCell(0, 1, 1, u"y"_s);
        EXPECT_EQ(messages.plain, QStringList{Durvan::SheetTexts::TotalOutOfRangeMessage});
        EXPECT_EQ(invoice.TotalText(), Durvan::SheetTexts::AmountOutOfRange);

        // Back in range, the invoice is whole again.
        typeRow(2, u"1"_s, u"10"_s);
        EXPECT_EQ(invoice.TotalText(), u"37.4"_s);
        EXPECT_FALSE(invoice.TotalOutOfRange());
        EXPECT_EQ(payable(), u"37.4"_s);
        EXPECT_TRUE(messages.errors.isEmpty());
    }
}

// Each join of a formula is capped, but a sheet may hold many: all the text one calculation
// makes shares one budget, so many capped texts are refused as one would be, before they are
// built.
TEST_F(CalculationDriverTest, ACalculationMakesNoMoreTextThanItsBudget)
{
    // Column 1 is typed; each further column doubles it 21 times, to exactly the longest text one
    // join may make.
    auto sheet = [](int columns) -> QString {
        QString config = u"[Info]\nGID=TEXTSHEET1\n[Settings]\nAppBuild=1007\nCalcsOrder=+0\n[Table]\nCaption=T\n"_s
                         u"DefRowCount=1\nname0=radif\nwidth0=5\nname1=src\nwidth1=5\n"_s;
        QStringList attribs{u"f"_s, u"n"_s};
        QStringList formulas;
        for (int c = 2; c <= columns + 1; ++c)
        {
            config += u"name%1=t%1\nwidth%1=3\n"_s.arg(c);
            attribs.append(u"n"_s);
            formulas.append(u"t%1:src"_s.arg(c));
            for (int step = 0; step < 21; ++step)
                formulas.append(u"t%1:t%1+t%1"_s.arg(c));
        }
        return config
               + u"Cols=%1\nAttrib=%2\nCalcs=%3\n"_s.arg(columns + 2).arg(attribs.join(u','), formulas.join(u','));
    };
    for (const int columns : {1, 28})
    {
        SCOPED_TRACE(columns);
        loadConfig(sheet(columns));
        messages.errors.clear();
        invoice.SetCell(0, 1, 1, u"ab"_s);
        qsizetype longest = 0;
        for (int c = 2; c <= columns + 1; ++c)
            longest = std::max(longest, invoice.Cell(0, c, 1).size());
        EXPECT_LE(longest, Durvan::MAX_FORMULA_TEXT_LENGTH);
        if (columns == 1)
        {
            EXPECT_TRUE(messages.errors.isEmpty());
            EXPECT_EQ(longest, Durvan::MAX_FORMULA_TEXT_LENGTH) << "one capped text is allowed";
        }
        else
        {
            ASSERT_EQ(messages.errors.size(), 1);
            EXPECT_TRUE(messages.errors.first().endsWith(u"Text too long"_s)) << messages.errors.first().toStdString();
        }
    }
}

// On the sheet the program ships, a row without a price and a discount of "10/3" showed its tax
// as "-0.33333", in its cell, its sum and its end field, on a two-decimal invoice. Every computed
// number shows the invoice's decimals.
TEST_F(CalculationDriverTest, ComputedNumbersBelowOneShowTheInvoicesDecimals)
{
    ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
    const int takhfif = 6, vat = 7, total = 8;
    struct Case
    {
        int decimals;
        QString vat;
        QString total;
    };
    for (const Case &c : {Case{2, u"-0.33"_s, u"-3.67"_s}, Case{3, u"-0.333"_s, u"-3.667"_s}})
    {
        SCOPED_TRACE(c.decimals);
        invoice.SetOptions(CalculationOptions::fromOptions(c.decimals, u"0"_s, false, CalculationOptions().priceUnit));
        invoice.SetCell(0, takhfif, 1, QString());
        {
            InvoiceBatch batch(invoice);
            invoice.SetCell(0, 1, 1, u"x"_s);
            invoice.SetCell(0, takhfif, 1, u"10/3"_s);
        }
        const TQVGrideModel &grid = *invoice.Table(0);
        EXPECT_EQ(grid.DisplayText(vat, 1), c.vat);
        EXPECT_EQ(grid.FooterText(vat), c.vat);
        EXPECT_EQ(grid.DisplayText(total, 1), c.total);
        const EndCalcFieldList &fields = invoice.Fields();
        for (int i = 0; i < fields.Count(); ++i)
        {
            if (fields.Item(i).FieldName == u"maliyat"_s)
                EXPECT_EQ(fields.Item(i).EditText(), c.vat);
        }
        EXPECT_EQ(invoice.TotalText(), c.total);
    }
}

// On the sheet the program ships: a discount as large as the amount leaves a remainder far
// below a hundred-thousandth, which formulas write in exponent form. The next formula reads it
// as that number, and no cell, sum or end field shows it in exponent form, nor as another number.
TEST_F(CalculationDriverTest, TinyRemaindersAreNumbersAndNeverShowInExponentForm)
{
    ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
    invoice.SetMessages(&messages);
    const TQVGrideModel &grid = *invoice.Table(0);
    const int price = 5, takhfif = 6, vat = 7, total = 8;
    {
        InvoiceBatch batch(invoice);
        invoice.SetCell(0, 1, 1, u"x"_s);
        invoice.SetCell(0, 2, 1, u"3"_s);
        invoice.SetCell(0, 4, 1, u"0.333333333333333"_s);
        invoice.SetCell(0, takhfif, 1, u"1"_s);
    }
    ASSERT_TRUE(grid.Cell(vat, 1).contains(u'E')) << "the remainder this case is about";
    EXPECT_NEAR(Durvan::StrToFloatLoose(grid.Cell(total, 1), 1), -1.1e-15, 1e-16) << grid.Cell(total, 1).toStdString();
    for (const int col : {price, takhfif, vat, total})
    {
        SCOPED_TRACE(col);
        EXPECT_FALSE(grid.DisplayText(col, 1).contains(u'E', Qt::CaseInsensitive))
            << grid.DisplayText(col, 1).toStdString();
        EXPECT_FALSE(grid.FooterText(col).contains(u'E', Qt::CaseInsensitive)) << grid.FooterText(col).toStdString();
    }
    EXPECT_EQ(grid.DisplayText(vat, 1), u"0"_s);
    EXPECT_EQ(grid.DisplayText(total, 1), u"0"_s);
    const EndCalcFieldList &fields = invoice.Fields();
    for (int i = 0; i < fields.Count(); ++i)
    {
        SCOPED_TRACE(fields.Item(i).FieldName.toStdString());
        EXPECT_FALSE(fields.Item(i).EditText().contains(u'E', Qt::CaseInsensitive))
            << fields.Item(i).EditText().toStdString();
        EXPECT_LT(std::fabs(Durvan::StrToFloatLoose(fields.Item(i).Text(), 0)), 1.01)
            << fields.Item(i).Text().toStdString();
    }
    EXPECT_EQ(invoice.TotalText(), u"0"_s);
}
