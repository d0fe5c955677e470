#pragma once

#include <functional>

#include "sheet/LeftOutCells.h"
#include "shell/quickgoods/GoodsInsertion.h"

class Invoice;
class TQVGrideModel;
struct TConfigDataTable;

namespace Durvan
{
// Goods go into the invoice itself: its active table and its end-calculation fields, written
// through the invoice as one change with one recalculation. Only the cursor comes from the
// screen. The goods' texts are a user's write into the table: a number column leaves out a text
// that is no number (a quick-goods button's old "abc" as much as a pasted one), and `tell` names
// what was left out once, at the end of the change.
class InvoiceGoodsTarget final : public IGoodsTarget
{
public:
    // `currentRow` gives the active grid's current data row (0 or less for none).
    InvoiceGoodsTarget(Invoice &invoice, std::function<int()> currentRow,
                       std::function<void(const QString &message)> tell = {});

    bool HasTables() const override;
    bool BankForEC() const override;
    bool HasEndFields() const override;

    int ColumnOfField(int field) const override;
    bool ColumnShown(int col) const override;
    QString ColumnCaption(int col) const override;
    bool CanAddRow() const override;
    int DataRowCount() const override;
    bool RowIsEmpty(int row) const override;
    int AddRow() override;
    int CurrentRow() const override;
    void SetCell(int col, int row, const QString &text) override;

    int EndFieldOfField(int field) const override;
    bool EndFieldShown(int index) const override;
    QString EndFieldCaption(int index) const override;
    void SetEndField(int index, const QString &text) override;
    int MoneyDecimals() const override;

    void BeginChanges() override;
    void EndChanges(bool changed) override;

private:
    TQVGrideModel *table() const;
    const TConfigDataTable *config() const;

    void tellLeftOut();

    Invoice &m_invoice;
    std::function<int()> m_currentRow;
    std::function<void(const QString &)> m_tell;
    QList<LeftOutCell> m_leftOut;
    int m_changes = 0;
};
} // namespace Durvan
