// The texts a whole table holds after its row formulas ran, pinned byte for byte: the engine
// keeps numbers as numbers between formulas and writes their texts late, and none of that may
// show in a cell (decimals, rounding to 15 digits, exponents, texts mixed into arithmetic,
// memory slots running over the rows, the footer sums of the grid).
#include "FormulaTestSupport.h"

#include <QCryptographicHash>

#include "sheet/QVGrideModel.h"

namespace
{
const QStringList COLUMNS = {u"row"_s,      u"code"_s, u"name"_s, u"qty"_s,   u"price"_s, u"amount"_s, u"disc"_s,
                             u"discount"_s, u"net"_s,  u"tax"_s,  u"total"_s, u"size"_s,  u"rounded"_s};

// The script of a typical invoice row.
const QString INVOICE_SCRIPT = u"amount:qty*price, 7:amount*disc/0100, net:amount-7, tax:net*09/0100, "
                               u"total:net+tax, 11:__IFM.total.`1000000`.`big`.`small`, _MEM1:_MEM1+total, "
                               u"12:__ROUND.total"_s;
// Steps whose values have long fractions, exponents and texts, and a memory slot fed back.
const QString AWKWARD_SCRIPT = u"amount:qty*price/03, 7:amount*disc/07, net:amount-7*0100, tax:net/09, "
                               u"total:net+tax+_MEM2, 11:__ROUNDU.total*01000000000, _MEM2:__ROUNDD.total/0100000, "
                               u"12:__FLOAT.tax/0100000000"_s;

// Inputs of every kind a sheet meets: whole and decimal prices, negatives, empty and text
// cells, Persian digits, small calculations typed into number columns, tiny and huge values.
// A text never reaches a total, or the memory slot that adds the totals up would collect texts.
QStringList inputRow(int row, bool floatColumns)
{
    static const QString persianTwelve = QString(QChar(0x06F1)) + QChar(0x06F2);
    QString qty = QString::number(row % 7 + 1);
    switch (row % 23)
    {
    case 3:
        qty = u"-2"_s;
        break;
    case 5:
        qty = QString();
        break;
    case 11:
        qty = persianTwelve;
        break;
    case 13:
        qty = floatColumns ? u"2x3"_s : u"6"_s;
        break;
    case 17:
        qty = u"1,250"_s;
        break;
    default:
        break;
    }
    QString price = QString::number(row * 7919 % 100003) + u'.' + QString::number(row % 1000);
    if (row % 19 == 4)
        price = u"0.00"_s + QString::number(row % 9 + 1);
    else if (row % 19 == 9)
        price = u"987654321.5"_s;
    else if (row % 19 == 14)
        price = u"-"_s + QString::number(row * 31);
    const QString disc = QString::number(row % 13 * 3);
    return {QString::number(row), u"G-"_s + QString::number(row), u"Item"_s, qty, price, QString(), disc};
}

QString digestOf(const FormulaGrid &grid, int rows)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int row = 1; row <= rows; ++row)
    {
        for (int col = 0; col < grid.ColCount(); ++col)
        {
            hash.addData(grid.Cell(col, row).toUtf8());
            hash.addData(QByteArrayView("\t"));
        }
        hash.addData(QByteArrayView("\n"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

constexpr int ROWS = 3000;

using RecalculationTextsTest = FormulaTest;
} // namespace

// Runs the script over a fresh table of ROWS rows, memory slots 1 and 2 emptied first; gives
// how many rows failed.
int recalculate(const FormulaContext &context, FormulaGrid &grid, const QString &script)
{
    context.values.Set(-1, QString());
    context.values.Set(-2, QString());
    TRowCalculations calculations;
    calculations.FMapKeys = COLUMNS;
    calculations.SetFormuls(script);
    int failed = 0;
    for (int row = 1; row <= ROWS; ++row)
        failed += calculations.CalculateRow(context, grid, row, 0).ok() ? 0 : 1;
    return failed;
}

QStringList rowCells(const FormulaGrid &grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid.ColCount(); ++col)
        cells.append(grid.Cell(col, row));
    return cells;
}

TEST_F(RecalculationTextsTest, InvoiceRowsInAPlainTable)
{
    struct Case
    {
        QString script;
        QString digest; // of every cell of the table
        QString memory; // the memory slot the script runs over the rows
        int memorySlot;
        QList<std::pair<int, QString>> rows; // a few rows in full, cells joined by '|'
    } cases[] = {
        {INVOICE_SCRIPT,
         u"19e2bdc4d2565d4f71aab150e017f5127bb019a7f13de13f3ea0204758ad4e4b"_s,
         u"7282966739248.58"_s,
         -1,
         {{1, u"1|G-1|Item|2|7919.1|15838.2|3|475.146|15363.054|1382.67486|16745.72886|small|16746"_s},
          {4, u"4|G-4|Item|5|0.005|0.025|12|0.003|0.022|0.00198|0.02398|small|0"_s},
          {5, u"5|G-5|Item||39595.5|0|15|0|0|0|0|small|0"_s},
          {9, u"9|G-9|Item|3|987654321.5|2962962964.5|27|800000000.415|2162962964.085|194666666.76765|"
              u"2357629630.85265|big|2357629631"_s},
          {11, u"11|G-11|Item|\u06F1\u06F2|87109.11|1045309.32|33|344952.0756|700357.2444|63032.151996|"
               u"763389.396396|small|763389"_s},
          {17, u"17|G-17|Item|1,250|34620.17|43275212.5|12|5193025.5|38082187|3427396.83|41509583.83|big|41509584"_s}}},
        {AWKWARD_SCRIPT,
         u"672934d87ec53679d4a851a3c0b1e52d7883a78a7d87b0abdcd62c5878e02cad"_s,
         u"-342.50125"_s,
         -2,
         {{4, u"4|G-4|Item|5|0.005|0.00833333333333333|12|0.0142857142857143|-0.595238095238097|"
              u"-0.0661375661375663|4.36664433862434|5000000000|-6.61375661375663E-10"_s},
          {6, u"6|G-6|Item|7|47514.6|110867.4|18|285087.6|-17422020|-1935780|-19357800|خارج از محدوده|-0.0193578"_s},
          {9, u"9|G-9|Item|3|987654321.5|987654321.5|27|3809523811.5|-282186949000|-31354105444.4444|"
              u"-313541054558.412|خارج از محدوده|-313.541054444444"_s},
          {14, u"14|G-14|Item|1|-434|-144.666666666667|3|-62.0000000000001|-8266.66666666669|-918.518518518521|"
               u"-9178.65142518521|-9178651400000|-9.18518518518521E-6"_s},
          {28, u"28|G-28|Item||987654321.5|0|6|0|0|0|20.45517|21000000000|0"_s}}},
    };
    for (const Case &c : cases)
    {
        MemoryFormulaGrid grid(static_cast<int>(COLUMNS.size()), ROWS + 1);
        for (int row = 1; row <= ROWS; ++row)
        {
            const QStringList cells = inputRow(row, false);
            for (int col = 0; col < cells.size(); ++col)
                grid.SetCell(col, row, cells.at(col));
        }
        EXPECT_EQ(recalculate(context(), grid, c.script), 0) << qPrintable(c.script);
        for (const auto &[row, expected] : c.rows)
            EXPECT_EQ(rowCells(grid, row).join(u'|'), expected) << row;
        EXPECT_EQ(values.Get(c.memorySlot), c.memory) << qPrintable(c.script);
        EXPECT_EQ(digestOf(grid, ROWS), c.digest) << qPrintable(c.script);
    }
}

TEST_F(RecalculationTextsTest, InvoiceRowsInTheGridModel)
{
    struct Case
    {
        QString script;
        QString digest;
        QString footer; // the footer cells joined by '|'
    } cases[] = {
        {INVOICE_SCRIPT, u"a620c728f53086e84067eb0bf5328748a6812f8e5716de7ffb726636cf06de34"_s,
         u"3000|||||8,014,881,493,345.82||1,333,260,631,649.82|6,681,620,861,696|601,345,877,552.64|"
         u"7,282,966,739,248.64||7,282,966,739,263"_s},
        {AWKWARD_SCRIPT, u"3098570c0929dda214649a8e7498096a8621c219bfefd405f05bbfd87694465d"_s,
         u"3000|||||2,671,627,164,448.6||6,348,860,150,713.41|-367,723,298,626,481|-40,858,144,291,831.1|"
         u"-408,585,528,773,256||-408,581.44"_s},
    };
    for (const Case &c : cases)
    {
        TQVGrideModel model;
        model.setColCount(static_cast<int>(COLUMNS.size()));
        // Number columns: a small calculation typed into one ("2x3") is worked out when read.
        model.SetAttribs(u"n,n,n,f,f,f$,f,f$,f$,f$,f$,n,f$"_s);
        QList<QStringList> rows;
        for (int row = 1; row <= ROWS; ++row)
            rows.append(inputRow(row, true).mid(1));
        model.SetDataRows(rows);
        model.BeginUpdate();
        EXPECT_EQ(recalculate(context(), model, c.script), 0) << qPrintable(c.script);
        model.EndUpdate();
        QStringList footer;
        for (int col = 0; col < model.ColCount(); ++col)
            footer.append(model.FooterText(col));
        EXPECT_EQ(footer.join(u'|'), c.footer) << qPrintable(c.script);
        EXPECT_EQ(digestOf(model, ROWS), c.digest) << qPrintable(c.script);
    }
}

TEST_F(RecalculationTextsTest, TextsHandedOutStayAsTheyWere)
{
    // Slots and grid cells reuse their storage for the next number text; a text somebody
    // already holds must not change with it.
    Durvan::TCalcValues &buffer = values;
    buffer.SetValue(5, Durvan::FormulaValue::fromFloat(1.5));
    const QString held = buffer.At(5);
    buffer.SetValue(5, Durvan::FormulaValue::fromFloat(2.25));
    EXPECT_EQ(buffer.At(5), u"2.25"_s);
    EXPECT_EQ(held, u"1.5"_s);
    buffer.Set(5, u"7"_s);
    buffer.SetValue(5, Durvan::FormulaValue::fromFloat(1.0 / 3));
    EXPECT_EQ(buffer.At(5), u"0.333333333333333"_s);
    EXPECT_EQ(held, u"1.5"_s);

    TQVGrideModel model;
    model.setColCount(3);
    model.setDataRowCount(2);
    model.SetCell(1, 1, u"12345.678"_s);
    model.SetCell(1, 2, u"12345.678"_s); // the same text, so the two cells share it
    const QString cell = model.Cell(1, 1);
    const QList<QStringList> saved = model.DataRows();
    TRowCalculations calculations;
    calculations.SetFormuls(u"1:1*02"_s);
    ASSERT_TRUE(calculations.CalculateRow(context(), model, 1, 0).ok());
    ASSERT_TRUE(calculations.CalculateRow(context(), model, 2, 0).ok());
    EXPECT_EQ(model.Cell(1, 1), u"24691.356"_s);
    EXPECT_EQ(model.Cell(1, 2), u"24691.356"_s);
    EXPECT_EQ(cell, u"12345.678"_s);
    EXPECT_EQ(saved.at(0).at(0), u"12345.678"_s);
    EXPECT_EQ(saved.at(1).at(0), u"12345.678"_s);
    model.SetCell(1, 1, u"5"_s);
    EXPECT_EQ(model.Cell(1, 1), u"5"_s);
    EXPECT_EQ(model.Cell(1, 2), u"24691.356"_s);
}
