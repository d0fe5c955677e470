/*
 * Moves goods chosen in the warehouse's bank window or the quick-goods drop-down into an invoice
 * target, either as table rows or into its end fields, and keeps the stock in step.
 * GoodsPanel::ShowBank prepares the window with SetUpBankWindow, shows it modally and passes the
 * result to quick goods or to InsertOrderedGoods, which takes rows from TargetRows and fills them
 * through InsertGoods. Each writer brackets its cell writes with BeginChanges and EndChanges,
 * telling the latter whether anything was written. Stock changes only for goods that were written:
 * ShowBank zeroes the order counts of goods left out before DoBuy, and ApplyQuickGoodsRow reduces
 * stock only after writing a row.
 */
#include "shell/quickgoods/GoodsInsertion.h"

#include <cmath>

#include "books/DataMem.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDialogRules.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// The price and count field numbers, looked up once when the program starts.
const int FE = bankFieldNumber(BankField::Fe);
const int COUNT = bankFieldNumber(BankField::Count);

// Fields the window keeps showing even when the sheet has no place for them.
bool alwaysInWindow(int field)
{
    static const QList<BankField> kept = {BankField::Fe,      BankField::Price0,   BankField::Price1, BankField::Price2,
                                          BankField::CountEx, BankField::CountMin, BankField::Note,   BankField::Image,
                                          BankField::Code,    BankField::TaxCode,  BankField::Tax};
    return std::any_of(kept.cbegin(), kept.cend(), [field](BankField k) { return bankFieldNumber(k) == field; });
}

// The description number a field name carries ("sharh3" is 3); -1 for "sharh".
int descriptionNumber(const QString &name)
{
    // Collects every digit anywhere in the name, so "sharh12" gives 12.
    QString digits;
    for (const QChar c : name)
    {
        if (c.isDigit())
            digits += c;
    }
    return digits.isEmpty() ? -1 : digits.toInt();
}

// Whole ten-thousandths, as the stock is compared.
qint64 fixedPoint(double value)
{
    return static_cast<qint64>(std::llround(value * 10000));
}

QString fieldText(const QStringList &fields, int field)
{
    return fields.value(field);
}

// Fields that tell which goods a row holds: its code and its descriptions.
bool namesGoods(int field)
{
    return field == bankFieldNumber(BankField::Code) || BankFieldName(field).startsWith(u"sharh"_s);
}
} // namespace

bool TableNamesGoods(const IGoodsTarget &target)
{
    for (int field = 0; field < BANK_FIELD_COUNT; ++field)
    {
        if (namesGoods(field) && target.ColumnOfField(field) >= 0)
            return true;
    }
    return false;
}

bool EndFieldsNameGoods(const IGoodsTarget &target)
{
    for (int field = 0; field < BANK_FIELD_COUNT; ++field)
    {
        if (namesGoods(field) && target.EndFieldOfField(field) >= 0)
            return true;
    }
    return false;
}

TargetRows::TargetRows(IGoodsTarget &target) : m_target(target)
{
}

// A growable table hands out the first empty data row after the last one given (from row 1 on the
// first call), appending a row when none is left. A fixed table starts at the current row and then
// takes each next row whatever it holds; with current row 5 of 6 the calls give 5, 6, then -1, and
// a failed call leaves m_previous unchanged.
int TargetRows::next()
{
    if (m_target.CanAddRow())
    {
        const int from = m_previous < 0 ? 1 : m_previous + 1;
        for (int row = from; row <= m_target.DataRowCount(); ++row)
        {
            if (m_target.RowIsEmpty(row))
                return m_previous = row;
        }
        return m_previous = m_target.AddRow();
    }
    const int row = m_previous < 0 ? m_target.CurrentRow() : m_previous + 1;
    // A table that cannot grow takes no more than its rows: nothing is written over.
    if (row < 1 || row > m_target.DataRowCount())
        return -1;
    return m_previous = row;
}

QList<OrderedGoods> OrderedGoodsOf(IWarehouse &warehouse)
{
    QList<OrderedGoods> goods;
    // Only items with a positive order count are taken, each with all its fields in field order,
    // so fields[n] is field n.
    for (int i = 0; i < warehouse.ItemCount(); ++i)
    {
        if (warehouse.OrderCount(i) <= 0)
            continue;
        OrderedGoods ordered;
        ordered.item = i;
        for (int field = 0; field < BANK_FIELD_COUNT; ++field)
            ordered.fields.append(warehouse.Item(i).GetSetByIndex(field, true));
        goods.append(ordered);
    }
    return goods;
}

bool InsertGoods(IGoodsTarget &target, TargetRows &rows, const QStringList &fields, int defaultPriceField,
                 bool withoutPrice)
{
    // A row that would hold a unit or a price but not which goods they belong to is no sale.
    if (!TableNamesGoods(target))
        return false;
    // Checked before asking for a row, so a table without a code or description column uses up no
    // row.
    const int row = rows.next();
    if (row < 0)
        return false;
    for (int field = 0; field < BANK_FIELD_COUNT; ++field)
    {
        const int col = target.ColumnOfField(field);
        if (col < 0)
            continue;
        // The price column is filled from the window's chosen price field instead of the unit
        // price field; without price that cell is left as it was.
        if (field == FE)
        {
            if (!withoutPrice)
                target.SetCell(col, row, fieldText(fields, defaultPriceField));
            continue;
        }
        target.SetCell(col, row, fieldText(fields, field));
    }
    return true;
}

QList<int> InsertOrderedGoods(IGoodsTarget &target, const QList<OrderedGoods> &goods, int result, int defaultPriceField)
{
    QList<int> inserted;
    if (goods.isEmpty())
        return inserted;
    // End fields hold one good: only the first ordered good is written, which is why ShowBank asks
    // for a single selection on such targets.
    if (target.BankForEC())
    {
        if (!EndFieldsNameGoods(target))
            return inserted;
        const OrderedGoods &first = goods.first();
        for (int field = 0; field < BANK_FIELD_COUNT; ++field)
        {
            const int index = target.EndFieldOfField(field);
            if (index >= 0)
                target.SetEndField(index, fieldText(first.fields, field));
        }
        inserted.append(first.item);
        return inserted;
    }
    TargetRows rows(target);
    for (const OrderedGoods &ordered : goods)
    {
        // Stops at the first good that finds no row, so the inserted items are always a leading
        // part of goods.
        if (!InsertGoods(target, rows, ordered.fields, defaultPriceField, result == BANK_RESULT_ADD_WITHOUT_PRICE))
            break;
        inserted.append(ordered.item);
    }
    return inserted;
}

void InsertQuickStockItem(IGoodsTarget &target, const QuickGoodsPick &pick)
{
    target.BeginChanges();
    TargetRows rows(target);
    // With no code or description column no row is taken, yet EndChanges is still called, with
    // false.
    const int row = TableNamesGoods(target) ? rows.next() : -1;
    if (row >= 0)
    {
        for (int field = 0; field < BANK_FIELD_COUNT; ++field)
        {
            const int col = target.ColumnOfField(field);
            if (col < 0)
                continue;
            const QString name = BankFieldName(field);
            // The price check comes first, so an action field naming the unit price field is
            // filled with the pick's price, not its value.
            if (field == FE)
                target.SetCell(col, row, fieldText(pick.fields, pick.priceIndex));
            else if (name.compare(pick.actionField, Qt::CaseInsensitive) == 0)
                target.SetCell(col, row, pick.value);
            else
                target.SetCell(col, row, fieldText(pick.fields, field));
        }
    }
    target.EndChanges(row >= 0);
}

void SetUpBankWindow(IBankWindow &window, const IGoodsTarget &target)
{
    // A target with neither tables nor end fields leaves the window as it was.
    if (!target.HasTables() && !target.HasEndFields())
        return;
    const bool toFields = target.BankForEC();
    int highestDescription = -1;
    // Only fields numbered below the count field are set up; the later ones keep the window's own
    // state.
    for (int field = 0; field < COUNT; ++field)
    {
        const QString name = BankFieldName(field);
        const int index = toFields ? target.EndFieldOfField(field) : target.ColumnOfField(field);
        if (index >= 0)
        {
            const bool shown = toFields ? target.EndFieldShown(index) : target.ColumnShown(index);
            // A column the target has but hides is neither captioned nor hidden in the window.
            if (!shown)
                continue;
            window.GetSetFieldsCaption(name, false,
                                       toFields ? target.EndFieldCaption(index) : target.ColumnCaption(index));
            if (name.contains(u"sharh"_s))
                highestDescription = std::max(highestDescription, descriptionNumber(name));
        }
        else if (!alwaysInWindow(field))
        {
            window.HideField(name);
        }
    }
    // The highest description number among shown ones, e.g. 3 when "sharh1" and "sharh3" show, or
    // -1 when none does.
    window.HideAfterField(highestDescription);
}

GoodsPanel::GoodsPanel(GoodsPanelHost host) : m_host(std::move(host))
{
}

int GoodsPanel::ShowBank(TBankMode mode)
{
    IGoodsTarget *target = m_host.target ? m_host.target() : nullptr;
    // Returns -1 without opening a window when no target or warehouse is there, telling the user
    // when it can.
    if (!target || !m_host.warehouse)
    {
        if (m_host.tell)
            m_host.tell(u"هیچ برگه ای انتخاب نشده است . لطفا ابتدا یک برگه را انتخاب نمایید."_s);
        return -1;
    }
    IWarehouse &warehouse = *m_host.warehouse;
    BankWindowSetup setup = m_host.setup ? m_host.setup() : BankWindowSetup();
    setup.mode = mode;
    setup.singleSelect = target->BankForEC();
    std::unique_ptr<IBankWindow> window = warehouse.CreateBankWindow(setup, m_host.parent);
    SetUpBankWindow(*window, *target);
    window->RefreshFilterSearchMenus();
    window->UpdateCaptions();
    // A saved size only counts when wider than 100 pixels, so a window never shown before keeps
    // its own geometry.
    if (m_lastBankRect.width() > 100)
        window->SetGeometry(m_lastBankRect);
    const int result = window->ShowModal();

    target->BeginChanges();
    bool changed = false;
    const bool quickAccess = mode == TBankMode::bmSelectQSBankSlider;
    // Cancel adds nothing, in either mode.
    if ((result == BANK_RESULT_QUICK_ACCESS || quickAccess) && result != mrCancel)
    {
        if (m_host.quickGoods)
            m_host.quickGoods->AddOrderedGoods(window->DefaultPriceField());
    }
    else if (result == BANK_RESULT_BUY || result == BANK_RESULT_ADD || result == BANK_RESULT_ADD_WITHOUT_PRICE)
    {
        const QList<OrderedGoods> goods = OrderedGoodsOf(warehouse);
        const QList<int> inserted = InsertOrderedGoods(*target, goods, result, window->DefaultPriceField());
        changed = !inserted.isEmpty();
        // Only goods the invoice took come off the stock: the others' order counts go before
        // the purchase is applied.
        for (const OrderedGoods &left : goods)
        {
            if (!inserted.contains(left.item))
                warehouse.Item(left.item).GetSetByIndex(COUNT, false, u"0"_s);
        }
        const bool named = target->BankForEC() ? EndFieldsNameGoods(*target) : TableNamesGoods(*target);
        if (!named && m_host.tell)
            m_host.tell(u"این برگه جایی برای کد یا شرح کالا ندارد؛ کالایی به فاکتور اضافه نشد و موجودی تغییری نکرد."_s);
        else if (!target->BankForEC() && inserted.size() < goods.size() && m_host.tell)
            m_host.tell(QString::number(goods.size() - inserted.size())
                        + u" کالا در جدول جا نشد و به فاکتور اضافه نشد؛ موجودی آنها تغییری نکرد."_s);
        // The purchase is applied only when the invoice took at least one good.
        if (result == BANK_RESULT_BUY && changed)
            window->DoBuy();
    }
    // Every order count is cleared whatever the result, and the geometry is saved before the
    // window is destroyed and EndChanges runs.
    warehouse.ClearBankOrderCounts();
    m_lastBankRect = window->Geometry();
    window.reset();
    target->EndChanges(changed);
    return result;
}

void ApplyQuickGoodsRow(IQuickGoodsDropDown &dropDown, IGoodsTarget &target, IWarehouse &warehouse)
{
    const int row = dropDown.CurrentRow();
    // Nothing happens unless the drop-down is shown, has rows and has a current row.
    if (!dropDown.IsShown() || dropDown.RowCount() == 0 || row < 0)
        return;
    target.BeginChanges();
    const int targetRow = target.CurrentRow();
    bool written = false;
    if (targetRow >= 1 && targetRow <= target.DataRowCount())
    {
        // Column 0 holds the item's warehouse index, so copying starts at column 1 into the same
        // column numbers of the target's current row, skipping empty cells.
        for (int col = 1; col < dropDown.ColumnCount(); ++col)
        {
            const QString text = dropDown.Cell(col, row);
            if (text.isEmpty())
                continue;
            target.SetCell(col, targetRow, text);
            written = true;
        }
    }
    // The stock gives only what a written row took.
    const int countCol = target.ColumnOfField(COUNT);
    bool numbered = false;
    const int item = dropDown.Cell(0, row).toInt(&numbered);
    // Stock falls by the row's count only if a cell was written, column 0 names a valid item and
    // that item's stock is not unlimited.
    if (written && countCol >= 0 && numbered && item >= 0 && item < warehouse.ItemCount() && !warehouse.Unlimited(item))
        warehouse.ReduceStock(item, NumberCellValue(dropDown.Cell(countCol, row)));
    target.EndChanges(written);
}

void QuickGoodsCountMinus(IQuickGoodsDropDown &dropDown, const IGoodsTarget &target)
{
    const int row = dropDown.CurrentRow();
    const int countCol = target.ColumnOfField(COUNT);
    if (row >= 0 && countCol >= 0)
    {
        const double count = NumberCellValue(dropDown.Cell(countCol, row));
        // Only a positive count is lowered, written with the target's money decimals;
        // SetInQBankSelect is called even when nothing changed.
        if (count > 0)
            dropDown.SetCell(countCol, row, FloatToMoneyText(count - 1, target.MoneyDecimals()));
    }
    dropDown.SetInQBankSelect();
}

void QuickGoodsCountPlus(IQuickGoodsDropDown &dropDown, const IGoodsTarget &target, IWarehouse &warehouse,
                         const std::function<void(const QString &title, const QString &text)> &warn)
{
    const int row = dropDown.CurrentRow();
    const int countCol = target.ColumnOfField(COUNT);
    bool numbered = false;
    const int item = row >= 0 ? dropDown.Cell(0, row).toInt(&numbered) : -1;
    if (countCol >= 0 && numbered && item >= 0 && item < warehouse.ItemCount())
    {
        const double count = NumberCellValue(dropDown.Cell(countCol, row));
        const double stock = warehouse.Stock(item);
        // Compared in ten-thousandths: a stock of 3 with count 2 gives 30000 >= 30000, so the
        // count becomes 3, while count 3 needs 40000 and the user is warned instead.
        if (warehouse.Unlimited(item) || fixedPoint(stock) >= fixedPoint(count + 1))
            dropDown.SetCell(countCol, row, FloatToMoneyText(count + 1, target.MoneyDecimals()));
        else if (warn)
            warn(u"تعداد بیش از موجودی!"_s, u"موجودی کالا "_s + FloatToMoneyText(stock, target.MoneyDecimals())
                                                + u" میباشد و امکان وارد کردن بیش از موجودی وجود ندارد."_s);
    }
    dropDown.SetInQBankSelect();
}
} // namespace Durvan
