#pragma once

#include <functional>

#include "shell/quickgoods/GoodsInsertion.h"

class Invoice;
class TQVGrideModel;
struct TConfigDataTable;

namespace Durvan
{
// Goods go into the invoice itself: its active table and its end-calculation fields, written
// through the invoice as one change with one recalculation. Only the cursor comes from the
// screen.
class InvoiceGoodsTarget final : public IGoodsTarget
{
public:
    // `currentRow` gives the active grid's current data row (0 or less for none).
    InvoiceGoodsTarget(Invoice &invoice, std::function<int()> currentRow);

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

    Invoice &m_invoice;
    std::function<int()> m_currentRow;
};
} // namespace Durvan
