#include <functional>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "books/DataMem.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "shell/quickgoods/GoodsInsertion.h"
#include "shell/quickgoods/InvoiceGoodsTarget.h"
#include "support/TypedNumbers.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// Code, description, count and unit price from the warehouse; the amount is calculated. Two
// empty rows to begin with, more when needed; an end field takes the code.
const QString GOODS_SHEET = uR"([Info]
GID=GOODSSHEET1
Groups=1
[Settings]
AppBuild=1007
[Table]
Caption=Goods
Cols=6
radif=0
StretchCol=-1
DefRowCount=2
CanAddRow=true
AutoAddTaxability=false
Attrib=f,n,n,n,n,n
name0=radif
cap0=Row
name1=code
cap1=Code
width1=10%
ref1=d.bank.code
name2=sharh
cap2=Description
width2=30%
ref2=d.bank.sharh
name3=count
cap3=Count
width3=10%
ref3=d.bank.count
name4=fee
cap4=Fee
width4=10%
ref4=d.bank.fe
name5=price
cap5=Amount
width5=10%
Calcs=price:count*fee
[EndCalcs]
Count=1
name0=lastcode
cap0=Last code
value0=0
ref0=d.bank.code
)"_s;

OrderedGoods ordered(int item, const QString &code, int count, qint64 sale, qint64 wholesale)
{
    TDataMem goods;
    goods.Code = code;
    goods.Sharh1 = u"کالای "_s + code;
    goods.Count = static_cast<float>(count);
    goods.CountEx = 10;
    goods.Fe = Currency::fromRaw(sale * Currency::SCALE);
    goods.Price2 = Currency::fromRaw(wholesale * Currency::SCALE);
    OrderedGoods picked;
    picked.item = item;
    for (int field = 0; field < BANK_FIELD_COUNT; ++field)
        picked.fields.append(goods.GetByIndex(field));
    return picked;
}
} // namespace

TEST(InvoiceGoodsTarget, OrderedGoodsGoIntoTheInvoiceAsOneChangeWithTheChosenPrice)
{
    QTemporaryDir dir;
    const QString pack = dir.filePath(u"goods.qvd"_s);
    SheetPackTest::WriteFile(pack, SheetPackTest::PackBytes(GOODS_SHEET));
    Invoice invoice;
    ASSERT_EQ(invoice.LoadSheet(pack), TSheetReadOutcome::Read);
    invoice.SetCell(0, 2, 1, u"دستی"_s); // the first row is in use
    int current = 1;
    InvoiceGoodsTarget target(invoice, [&current] { return current; });
    QSignalSpy changed(&invoice, &Invoice::changed);
    QSignalSpy recalculated(&invoice, &Invoice::recalculated);

    // As the warehouse window's closing puts them in.
    const int wholesale = bankFieldNumber(BankField::Price2);
    target.BeginChanges();
    const QList<int> inserted =
        InsertOrderedGoods(target, {ordered(0, u"A"_s, 2, 1000, 800), ordered(3, u"B"_s, 3, 500, 400)}, BANK_RESULT_ADD,
                           wholesale);
    target.EndChanges(true);
    EXPECT_EQ(inserted, QList<int>({0, 3}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(recalculated.count(), 1);
    // The second row was empty; the third was added. The fee column takes the wholesale price,
    // and the amounts are calculated.
    const TQVGrideModel *table = invoice.Table(0);
    ASSERT_EQ(table->DataRowCount(), 3);
    EXPECT_EQ(invoice.Cell(0, 1, 2), u"A"_s);
    EXPECT_EQ(invoice.Cell(0, 1, 3), u"B"_s);
    EXPECT_EQ(invoice.Cell(0, 3, 3), u"3"_s);
    EXPECT_EQ(invoice.Cell(0, 4, 2), u"800"_s);
    EXPECT_FALSE(invoice.Cell(0, 5, 3).isEmpty());
    EXPECT_NE(invoice.Cell(0, 5, 3), invoice.Cell(0, 5, 2));

    // A sheet that sends goods to its end fields would take the first only; this one offers
    // the end field by its reference, and the cursor row when rows cannot be added.
    EXPECT_EQ(target.EndFieldOfField(bankFieldNumber(BankField::Code)), 0);
    EXPECT_TRUE(target.CanAddRow());
    current = 0;
    EXPECT_EQ(target.CurrentRow(), 1);
}

// A quick-goods button whose value was changed to "abc" wrote it into the count cell, and the
// row's formulas joined it into the sums (a payable of 1,000,100,009,000). Goods go in as the
// user's write: a count the grid reads as a number comes in as that number, any other text is
// left out and named once, the rest of the row coming in. The warehouse's goods the same way.
TEST(InvoiceGoodsTarget, AGoodsCountTakesTheOneReadingOrIsLeftOutAndNamedOnce)
{
    QTemporaryDir dir;
    const QString pack = dir.filePath(u"goods.qvd"_s);
    QString counted = GOODS_SHEET;
    counted.replace(u"Attrib=f,n,n,n,n,n"_s, u"Attrib=n,n,n,f$,f$,f$"_s);
    SheetPackTest::WriteFile(pack, SheetPackTest::PackBytes(counted));
    const int fee = bankFieldNumber(BankField::Fe);
    const int count = bankFieldNumber(BankField::Count);
    struct Road
    {
        const char *name;
        std::function<void(InvoiceGoodsTarget &, const QString &typed)> put;
    };
    const Road roads[] = {
        {"a quick-goods button",
         [fee](InvoiceGoodsTarget &target, const QString &typed) {
             QuickGoodsPick pick;
             pick.fields = ordered(0, u"A"_s, 1, 1000, 800).fields;
             pick.actionField = u"count"_s;
             pick.priceIndex = fee;
             pick.value = typed;
             InsertQuickStockItem(target, pick);
         }},
        {"the warehouse's ordered goods",
         [fee, count](InvoiceGoodsTarget &target, const QString &typed) {
             OrderedGoods goods = ordered(0, u"A"_s, 1, 1000, 800);
             goods.fields[count] = typed;
             target.BeginChanges();
             InsertOrderedGoods(target, {goods}, BANK_RESULT_ADD, fee);
             target.EndChanges(true);
         }},
    };
    for (const Road &road : roads)
    {
        for (const auto &[typed, value] : TypedNumbers::Readings())
        {
            SCOPED_TRACE(road.name);
            SCOPED_TRACE(typed.toStdString());
            Invoice invoice;
            ASSERT_EQ(invoice.LoadSheet(pack), TSheetReadOutcome::Read);
            QStringList told;
            InvoiceGoodsTarget target(
                invoice, [] { return 1; }, [&told](const QString &message) { told.append(message); });
            road.put(target, typed);
            const TQVGrideModel &table = *invoice.Table(0);
            EXPECT_EQ(invoice.Cell(0, 2, 1), u"کالای A"_s) << "the rest of the row comes in";
            if (value)
            {
                EXPECT_TRUE(told.isEmpty());
                EXPECT_DOUBLE_EQ(table.CellValue(3, 1), *value);
                continue;
            }
            EXPECT_EQ(table.Cell(3, 1), QString());
            EXPECT_EQ(table.CellValue(5, 1), 0) << "no amount of a count left out";
            EXPECT_EQ(told, QStringList{LeftOutCellsMessage({{1, u"Count"_s, typed}})});
        }
    }
}
