/*
 * Tests how chosen goods get into an invoice table: through the warehouse window
 * (GoodsPanel::ShowBank), a quick-access tile (InsertQuickStockItem) and the quick-goods drop-down
 * (QuickGoodsCountPlus, QuickGoodsCountMinus, ApplyQuickGoodsRow). FakeGrid is the table: it keeps
 * cells as text, records end-field values and counts BeginChanges/EndChanges calls. Panel joins a
 * FakeWarehouse, a QuickGoodsStub and a grid into a GoodsPanelHost and collects every message in
 * told. Each test sets the warehouse's items and the window's answer, runs the code, then reads
 * back the grid's cells, field 11 (stock) and field 24 (ordered count) of each item, and the
 * messages told.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "ShellFakes.h"
#include "foundation/QVDialogRules.h"
#include "shell/quickgoods/GoodsInsertion.h"
#include "support/TypedNumbers.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
// An invoice table of text cells: columns referencing warehouse fields, rows from 1.
class FakeGrid final : public IGoodsTarget
{
public:
    // Column c references field fields[c] (-1 for none).
    FakeGrid(QList<int> fields, int rows, bool canAddRow) : m_fields(std::move(fields)), m_canAddRow(canAddRow)
    {
        // Rows are stored from index 0 while the interface numbers them from 1; each new row holds
        // one empty text per column.
        for (int r = 0; r < rows; ++r)
            cells.append(QStringList(m_fields.size(), QString()));
    }

    bool HasTables() const override { return true; }
    int MoneyDecimals() const override { return 2; }
    bool BankForEC() const override { return bankForEC; }
    bool HasEndFields() const override { return !endFields.isEmpty(); }
    // indexOf gives -1 when no column references the field, and that -1 is how the code under test
    // learns that a field has no column.
    int ColumnOfField(int field) const override { return static_cast<int>(m_fields.indexOf(field)); }
    bool ColumnShown(int col) const override { return !hidden.contains(col); }
    QString ColumnCaption(int col) const override { return u"col"_s + QString::number(col); }
    bool CanAddRow() const override { return m_canAddRow; }
    int DataRowCount() const override { return static_cast<int>(cells.size()); }
    bool RowIsEmpty(int row) const override
    {
        // A row counts as empty only if every cell is empty, so the "x" the tests write into cell
        // 0 marks row 1 as in use.
        return std::all_of(cells.at(row - 1).cbegin(), cells.at(row - 1).cend(),
                           [](const QString &c) { return c.isEmpty(); });
    }
    // Appends an empty row and returns its 1-based number, which equals the new row count.
    int AddRow() override
    {
        cells.append(QStringList(m_fields.size(), QString()));
        return DataRowCount();
    }
    int CurrentRow() const override { return currentRow; }
    void SetCell(int col, int row, const QString &text) override { cells[row - 1][col] = text; }
    // An end field's index is its position in endFields, or -1 when the field is not there.
    int EndFieldOfField(int field) const override { return static_cast<int>(endFields.indexOf(field)); }
    bool EndFieldShown(int) const override { return true; }
    QString EndFieldCaption(int index) const override { return u"ec"_s + QString::number(index); }
    void SetEndField(int index, const QString &text) override { endValues[index] = text; }
    void BeginChanges() override { ++begun; }
    // ended counts every EndChanges call and changes counts only those reporting a change, so
    // tests can tell whether anything went in.
    void EndChanges(bool changed) override
    {
        ++ended;
        changes += changed ? 1 : 0;
    }

    QList<QStringList> cells;
    int currentRow = 1;
    bool bankForEC = false;
    QList<int> endFields;
    QHash<int, QString> endValues;
    QList<int> hidden;
    int begun = 0;
    int ended = 0;
    int changes = 0;

private:
    QList<int> m_fields;
    bool m_canAddRow;
};

// Code, description, count and sale price.
const QList<int> COLUMNS = {0, 1, 24, 9};

// goods("A", 1) gives code A, description "کالا A", prices 700, 800 and 1000 in fields 6, 7 and 9,
// stock 10 and an ordered count of 1.
FakeDataMem goods(const QString &code, double count, double stock = 10)
{
    FakeDataMem item;
    item.fields[0] = code;
    item.fields[1] = u"کالا "_s + code;
    item.fields[6] = u"700"_s;
    item.fields[7] = u"800"_s; // the partner price, the window's default in the fake
    item.fields[9] = u"1000"_s;
    item.fields[11] = QString::number(stock);
    item.fields[24] = QString::number(count);
    return item;
}

class QuickGoodsStub final : public IQuickGoods
{
public:
    QWidget *widget() override { return nullptr; }
    void LoadQSBankMem(const QStringList &) override {}
    QStringList SaveQSBankList() const override { return {}; }
    void FillQSBankSlider() override {}
    bool QSBankHasCode(const QString &) const override { return false; }
    void ClearItems() override {}
    int AddOrderedGoods(int priceIndex) override
    {
        // Records the price index of each add, so a test can check which price the quick-access
        // mode asked for.
        added.append(priceIndex);
        return 1;
    }
    void setOnInsert(std::function<void(const QuickGoodsPick &)>) override {}
    void setOnListChanged(std::function<void(const QStringList &)>) override {}
    void setOnAddRequested(std::function<void()>) override {}
    void setOnCloseRequested(std::function<void()>) override {}

    QList<int> added;
};

struct Panel
{
    explicit Panel(FakeGrid &grid)
    {
        // The lambdas capture grid and this by reference, so the grid must outlive the Panel and
        // the Panel must stay where it was built.
        host.warehouse = &warehouse;
        host.quickGoods = &quick;
        host.target = [&grid]() -> IGoodsTarget * { return &grid; };
        host.tell = [this](const QString &message) { told.append(message); };
    }
    // A new GoodsPanel is made for every call, so what carries from one call to the next lives
    // only in the warehouse, the stub and the grid.
    int show(TBankMode mode = TBankMode::bmNormal) { return GoodsPanel(host).ShowBank(mode); }

    FakeWarehouse warehouse;
    QuickGoodsStub quick;
    GoodsPanelHost host;
    QStringList told;
};

QStringList column(const FakeGrid &grid, int col)
{
    // Gathers one column over all rows in order, so a whole column is compared in one assertion.
    QStringList values;
    for (const QStringList &row : grid.cells)
        values.append(row.at(col));
    return values;
}
} // namespace

TEST(GoodsInsertion, TheWarehouseWindowsResultsIntoTheTable)
{
    struct Case
    {
        const char *what;
        int rows;
        bool canAddRow;
        int currentRow;
        int result;
        QStringList codes;  // column 0 afterwards
        QStringList prices; // column 3 afterwards
        QStringList stocks; // the three goods' stock afterwards
        int told;
    };
    // First case: rows 2 and 3 are empty and take A and B, a fourth row is added for C, and each
    // price cell gets the 800 of field 7. Second case: with no row adding the current row 3 takes
    // A, B and C do not fit, one message is told and only A's stock drops, 10 to 9. Fourth case:
    // one row, so all three are added and buying leaves stocks 10-1=9, 10-2=8 and 10-3=7.
    const Case cases[] = {
        {"rows are added: two empty rows after the first, then a new one",
         3,
         true,
         1,
         BANK_RESULT_ADD,
         {u"x"_s, u"A"_s, u"B"_s, u"C"_s},
         {u""_s, u"800"_s, u"800"_s, u"800"_s},
         {u"10"_s, u"10"_s, u"10"_s},
         0},
        {"no row adding: the last row takes the first, the rest are left with their stock",
         3,
         false,
         3,
         BANK_RESULT_BUY,
         {u"x"_s, u""_s, u"A"_s},
         {u""_s, u""_s, u"800"_s},
         {u"9"_s, u"10"_s, u"10"_s},
         1},
        {"without price the sale price stays",
         3,
         true,
         1,
         BANK_RESULT_ADD_WITHOUT_PRICE,
         {u"x"_s, u"A"_s, u"B"_s, u"C"_s},
         {u""_s, u""_s, u""_s, u""_s},
         {u"10"_s, u"10"_s, u"10"_s},
         0},
        {"buying takes the counts off the stock",
         1,
         true,
         1,
         BANK_RESULT_BUY,
         {u"x"_s, u"A"_s, u"B"_s, u"C"_s},
         {u""_s, u"800"_s, u"800"_s, u"800"_s},
         {u"9"_s, u"8"_s, u"7"_s},
         0},
        {"cancel puts nothing in",
         3,
         true,
         1,
         mrCancel,
         {u"x"_s, u""_s, u""_s},
         {u""_s, u""_s, u""_s},
         {u"10"_s, u"10"_s, u"10"_s},
         0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeGrid grid(COLUMNS, c.rows, c.canAddRow);
        grid.cells[0][0] = u"x"_s; // the first row is in use
        grid.currentRow = c.currentRow;
        Panel panel(grid);
        // Z has a count of 0 and never reaches the table, as the codes column shows; its stock is
        // not checked.
        panel.warehouse.items = {goods(u"A"_s, 1), goods(u"B"_s, 2), goods(u"Z"_s, 0), goods(u"C"_s, 3)};
        panel.warehouse.bankAnswer = c.result;
        EXPECT_EQ(panel.show(), c.result);
        EXPECT_EQ(column(grid, 0), c.codes);
        EXPECT_EQ(column(grid, 3), c.prices);
        // Items 0, 1 and 3 are A, B and C; Z at index 2 is skipped.
        EXPECT_EQ(QStringList({panel.warehouse.items.at(0).fields.at(11), panel.warehouse.items.at(1).fields.at(11),
                               panel.warehouse.items.at(3).fields.at(11)}),
                  c.stocks);
        EXPECT_EQ(panel.told.size(), c.told);
        // One recalculation, and every order count back to 0.
        EXPECT_EQ(grid.ended, 1);
        // Every item's count returns to "0", the cancelled case included.
        for (const FakeDataMem &item : panel.warehouse.items)
            EXPECT_EQ(item.fields.at(24), u"0"_s);
    }
}

TEST(GoodsInsertion, EndFieldsTakeOnlyTheFirstAndTheQuickAccessModeAddsUnlessCancelled)
{
    FakeGrid grid(COLUMNS, 1, true);
    // With bankForEC set and end fields present the window is set to single select, and only the
    // first goods, A, fills end field 0 with its code and end field 1 with its description, while
    // the table's row stays empty.
    grid.bankForEC = true;
    grid.endFields = {0, 1};
    Panel panel(grid);
    panel.warehouse.items = {goods(u"A"_s, 1), goods(u"B"_s, 1)};
    panel.warehouse.bankAnswer = BANK_RESULT_ADD;
    panel.show();
    EXPECT_TRUE(panel.warehouse.lastSetup.singleSelect);
    EXPECT_EQ(grid.endValues.value(0), u"A"_s);
    EXPECT_EQ(grid.endValues.value(1), u"کالا A"_s);
    EXPECT_EQ(column(grid, 0), QStringList({u""_s}));

    // Four answers run in this mode; each but mrCancel calls AddOrderedGoods with price index 7,
    // giving three entries.
    for (const int result : {mrOk, mrYes, BANK_RESULT_ADD_WITHOUT_PRICE, mrCancel})
    {
        panel.warehouse.bankAnswer = result;
        panel.show(TBankMode::bmSelectQSBankSlider);
    }
    EXPECT_EQ(panel.quick.added, QList<int>({7, 7, 7}));
    EXPECT_EQ(panel.warehouse.lastSetup.mode, TBankMode::bmSelectQSBankSlider);

    // Without a sheet the window is not opened.
    GoodsPanelHost none = panel.host;
    // A target of nullptr makes ShowBank return -1 without opening the window and tell one
    // message, the only one in this test.
    none.target = [] { return nullptr; };
    EXPECT_EQ(GoodsPanel(none).ShowBank(TBankMode::bmNormal), -1);
    EXPECT_EQ(panel.told.size(), 1);
}

TEST(GoodsInsertion, TheWindowTakesTheSheetsCaptionsAndHidesWhatItLacks)
{
    // Code, description 1, description 4 (hidden), unit, sale price.
    FakeGrid grid({0, 1, 16, 5, 9}, 1, true);
    // Column 2 references field 16 but is hidden.
    grid.hidden = {2};
    FakeWarehouse warehouse;
    std::unique_ptr<IBankWindow> window = warehouse.CreateBankWindow({}, nullptr);
    SetUpBankWindow(*window, grid);
    // Shown columns give their captions to the window; the hidden column 2 gives none.
    EXPECT_TRUE(warehouse.windowLog.contains(u"caption code=col0"_s));
    EXPECT_TRUE(warehouse.windowLog.contains(u"caption vahed=col3"_s));
    EXPECT_FALSE(warehouse.windowLog.contains(u"caption sharh4=col2"_s));
    // A window field with no column in the sheet is hidden, while price0 and count stay shown.
    EXPECT_TRUE(warehouse.windowLog.contains(u"hide sharh2"_s));
    EXPECT_FALSE(warehouse.windowLog.contains(u"hide price0"_s));
    EXPECT_FALSE(warehouse.windowLog.contains(u"hide count"_s));
    // The last log entry is hideAfter: -1 while a column is hidden, 4 once all five columns are
    // shown.
    EXPECT_EQ(warehouse.windowLog.last(), u"hideAfter -1"_s);
    grid.hidden.clear();
    warehouse.windowLog.clear();
    SetUpBankWindow(*window, grid);
    EXPECT_EQ(warehouse.windowLog.last(), u"hideAfter 4"_s);
}

TEST(GoodsInsertion, AQuickAccessEntryFillsOneRowWithItsValueAndPrice)
{
    FakeGrid grid(COLUMNS, 2, true);
    grid.cells[0][0] = u"x"_s;
    QuickGoodsPick pick;
    pick.fields = goods(u"Q"_s, 0).fields;
    pick.actionField = u"count"_s;
    // Price index 6 puts the 700 of field 6 into the price column, and actionField "count" puts
    // value "5" into the count column.
    pick.priceIndex = 6;
    pick.value = u"5"_s;
    InsertQuickStockItem(grid, pick);
    // Row 1 holds "x", so the first empty row, row 2, takes the goods, as one change.
    EXPECT_EQ(grid.cells.at(1), QStringList({u"Q"_s, u"کالا Q"_s, u"5"_s, u"700"_s}));
    EXPECT_EQ(grid.changes, 1);
    // A full table without row adding takes it in the current row.
    FakeGrid fixed(COLUMNS, 1, false);
    // The only row is in use and no row can be added, so the current row 1 is written over.
    fixed.cells[0][0] = u"x"_s;
    InsertQuickStockItem(fixed, pick);
    EXPECT_EQ(fixed.cells.at(0).at(0), u"Q"_s);
}

namespace
{
class FakeDropDown final : public IQuickGoodsDropDown
{
public:
    bool IsShown() const override { return true; }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    int CurrentRow() const override { return 0; }
    int ColumnCount() const override { return 4; }
    QString Cell(int col, int row) const override { return rows.at(row).at(col); }
    void SetCell(int col, int row, const QString &text) override { rows[row][col] = text; }
    // arrows counts SetInQBankSelect calls; every plus call is expected to make one.
    void SetInQBankSelect() override { ++arrows; }

    QList<QStringList> rows;
    int arrows = 0;
};
} // namespace

TEST(GoodsInsertion, TheDropDownsCountStaysWithinTheStockOfLimitedGoods)
{
    struct Case
    {
        QString stock;
        bool unlimited;
        QString count;
        QString expected;
        bool warned;
    };
    // Stock 2.5 is limited: adding 1 to a count of 2 would pass it, so the count stays 2 and the
    // warning names 2.5. Stock 3 allows 3. Field 12 set to "unlimited" allows 3 against a stock of
    // 0.
    const Case cases[] = {
        {u"2.5"_s, false, u"2"_s, u"2"_s, true},
        {u"3"_s, false, u"2"_s, u"3"_s, false},
        {u"0"_s, true, u"2"_s, u"3"_s, false},
    };
    FakeGrid grid(COLUMNS, 1, true);
    for (const Case &c : cases)
    {
        FakeWarehouse warehouse;
        warehouse.items = {goods(u"A"_s, 0, c.stock.toDouble())};
        if (c.unlimited)
            warehouse.items[0].fields[12] = u"unlimited"_s;
        FakeDropDown dropDown;
        dropDown.rows = {{u"0"_s, u"A"_s, c.count, u"1000"_s}};
        QStringList warnings;
        QuickGoodsCountPlus(dropDown, grid, warehouse,
                            [&warnings](const QString &title, const QString &text) { warnings << title << text; });
        EXPECT_EQ(dropDown.rows.at(0).at(2), c.expected) << c.stock.toStdString();
        EXPECT_EQ(!warnings.isEmpty(), c.warned);
        if (c.warned)
        {
            EXPECT_TRUE(warnings.at(1).contains(u"2.5"_s));
        }
        EXPECT_EQ(dropDown.arrows, 1);
    }

    FakeWarehouse warehouse;
    warehouse.items = {goods(u"A"_s, 0, 5), goods(u"B"_s, 0, 5)};
    warehouse.items[1].fields[12] = u"unlimited"_s;
    FakeDropDown dropDown;
    dropDown.rows = {{u"0"_s, u"A"_s, u"2"_s, u""_s}};
    // Three steps from 2 give 1, 0 and 0: the count does not go below zero.
    QuickGoodsCountMinus(dropDown, grid);
    QuickGoodsCountMinus(dropDown, grid);
    QuickGoodsCountMinus(dropDown, grid);
    EXPECT_EQ(dropDown.rows.at(0).at(2), u"0"_s);
    dropDown.rows = {{u"0"_s, u"A"_s, u"2"_s, u""_s}};
    ApplyQuickGoodsRow(dropDown, grid, warehouse);
    // Empty cells leave the table's cells as they were.
    EXPECT_EQ(grid.cells.at(0), QStringList({u""_s, u"A"_s, u"2"_s, u""_s}));
    // Applying a count of 2 takes A's stock from 5 to 3.
    EXPECT_EQ(warehouse.items.at(0).fields.at(11), u"3"_s);
    dropDown.rows = {{u"1"_s, u"B"_s, u"2"_s, u""_s}};
    ApplyQuickGoodsRow(dropDown, grid, warehouse);
    // B is unlimited, so its stock of 5 stays.
    EXPECT_EQ(warehouse.items.at(1).fields.at(11), u"5"_s);
}

// The stock gives the count the written row took, read as the grid reads a count: a loose
// reading took 21,500 goods off for "2x1500".
TEST(GoodsInsertion, TheStockGivesTheCountAsTheGridReadsIt)
{
    for (const TypedNumbers::Form &form : TypedNumbers::Forms())
    {
        SCOPED_TRACE(form.typed.toStdString());
        // A new grid and warehouse for each form, so every form starts from a stock of 10000.
        FakeGrid grid(COLUMNS, 1, true);
        FakeWarehouse warehouse;
        warehouse.items = {goods(u"A"_s, 0, 10000)};
        FakeDropDown dropDown;
        dropDown.rows = {{u"0"_s, u"A"_s, form.typed, u"1000"_s}};
        ApplyQuickGoodsRow(dropDown, grid, warehouse);
        // The cell keeps the text as typed, and the stock drops by the value the grid reads from
        // it.
        EXPECT_EQ(grid.cells.at(0).at(2), form.typed);
        EXPECT_DOUBLE_EQ(warehouse.Stock(0), 10000 - form.value);
    }
}

TEST(GoodsInsertion, StockComesOffOnlyForGoodsARowTook)
{
    // A sheet whose table links only its unit column to the warehouse: nothing says which goods a
    // row would hold, so nothing goes in and nothing comes off the stock.
    struct Case
    {
        const char *what;
        QList<int> columns;
        int result;
        QStringList firstRow; // the table's first row afterwards
        QString stock;        // goods A's stock afterwards
        bool told;
    };
    // Only the last two cases link a column that names the goods: the row takes description and
    // count, and buying takes A's stock from 10 to 8. In the first two nothing goes in, the stock
    // stays 10 and a message is told.
    const Case cases[] = {
        {"only the unit is linked", {5, -1, -1, -1}, BANK_RESULT_BUY, {u""_s, u""_s, u""_s, u""_s}, u"10"_s, true},
        {"only the unit and the price are linked",
         {5, 9, -1, -1},
         BANK_RESULT_ADD,
         {u""_s, u""_s, u""_s, u""_s},
         u"10"_s,
         true},
        {"code, description, count and price",
         COLUMNS,
         BANK_RESULT_BUY,
         {u"A"_s, u"کالا A"_s, u"2"_s, u"800"_s},
         u"8"_s,
         false},
        {"a description alone names the goods",
         {1, 24, -1, -1},
         BANK_RESULT_BUY,
         {u"کالا A"_s, u"2"_s, u""_s, u""_s},
         u"8"_s,
         false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeGrid grid(c.columns, 1, true);
        Panel panel(grid);
        panel.warehouse.items = {goods(u"A"_s, 2)};
        panel.warehouse.bankAnswer = c.result;
        panel.show();
        EXPECT_EQ(grid.cells.at(0), c.firstRow);
        // The grid keeps its single row in every case.
        EXPECT_EQ(grid.cells.size(), 1) << "no row is added for goods that do not go in";
        EXPECT_EQ(panel.warehouse.items.at(0).fields.at(11), c.stock);
        EXPECT_EQ(!panel.told.isEmpty(), c.told);
        // A change is reported only when goods went in, that is, when nothing was told.
        EXPECT_EQ(grid.changes, c.told ? 0 : 1);
    }

    // A quick-access tile into such a table writes nothing either.
    FakeGrid unitOnly({5, -1, -1, -1}, 1, true);
    QuickGoodsPick pick;
    pick.fields = goods(u"Q"_s, 0).fields;
    pick.actionField = u"count"_s;
    pick.value = u"1"_s;
    InsertQuickStockItem(unitOnly, pick);
    // The unit-only table keeps its row empty and reports no change.
    EXPECT_EQ(unitOnly.cells.at(0), QStringList(4, QString()));
    EXPECT_EQ(unitOnly.changes, 0);

    // The drop-down's row goes nowhere in a table without data rows, and the stock stays.
    FakeGrid empty(COLUMNS, 0, true);
    FakeWarehouse warehouse;
    warehouse.items = {goods(u"A"_s, 0, 5)};
    FakeDropDown dropDown;
    dropDown.rows = {{u"0"_s, u"A"_s, u"2"_s, u"1000"_s}};
    // With no data rows nothing is written, A's stock stays 5 and no change is reported.
    ApplyQuickGoodsRow(dropDown, empty, warehouse);
    EXPECT_EQ(warehouse.items.at(0).fields.at(11), u"5"_s);
    EXPECT_EQ(empty.changes, 0);
}
