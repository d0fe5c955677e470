/*
 * Adapts the invoice to the goods-insertion interface. Each query reads the active table's grid
 * model or configuration, or the sheet's end-calculation fields, and gives a neutral answer (-1,
 * 0, empty or false) when the active table index names no table. Cell writes go through the grid
 * model's user write, which reports the cells it left out; these collect in m_leftOut. A count of
 * open BeginChanges calls decides when they are told: right after a write made outside any change,
 * otherwise when the outermost EndChanges closes.
 */
#include "shell/quickgoods/InvoiceGoodsTarget.h"

#include <algorithm>
#include <utility>

#include "books/DataMem.h"
#include "foundation/CurrencyFunctions.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"
#include "sheet/QVGrideModel.h"

namespace Durvan
{
InvoiceGoodsTarget::InvoiceGoodsTarget(Invoice &invoice, std::function<int()> currentRow,
                                       std::function<void(const QString &message)> tell)
    : m_invoice(invoice), m_currentRow(std::move(currentRow)), m_tell(std::move(tell))
{
}

bool InvoiceGoodsTarget::HasTables() const
{
    return table() != nullptr;
}

bool InvoiceGoodsTarget::BankForEC() const
{
    return m_invoice.Sheet().ConfigDataSettings.BankForEC;
}

bool InvoiceGoodsTarget::HasEndFields() const
{
    return m_invoice.Fields().Count() > 0;
}

int InvoiceGoodsTarget::ColumnOfField(int field) const
{
    const TConfigDataTable *table = config();
    // Looks the warehouse field up by its BankFieldName among the configuration's column
    // references; without a configuration for the active table the answer is -1.
    return table ? table->GetTableColRefrenceIndex(BankFieldName(field)) : -1;
}

bool InvoiceGoodsTarget::ColumnShown(int col) const
{
    const TQVGrideModel *grid = table();
    // A width that does not parse reads as the loose conversion's default 0, so that column counts
    // as hidden, as does a column out of range.
    return grid && col >= 0 && col < grid->ColsAttrib.size() && StrToIntLoose(grid->ColsAttrib.at(col).Width, 0) > 0;
}

QString InvoiceGoodsTarget::ColumnCaption(int col) const
{
    const TQVGrideModel *grid = table();
    return grid && col >= 0 && col < grid->ColsAttrib.size() ? grid->ColsAttrib.at(col).Caption : QString();
}

bool InvoiceGoodsTarget::CanAddRow() const
{
    const TConfigDataTable *table = config();
    return table && table->CanAddRow;
}

int InvoiceGoodsTarget::DataRowCount() const
{
    const TQVGrideModel *grid = table();
    return grid ? grid->DataRowCount() : 0;
}

bool InvoiceGoodsTarget::RowIsEmpty(int row) const
{
    return m_invoice.RowIsEmpty(m_invoice.ActiveTable(), row);
}

int InvoiceGoodsTarget::AddRow()
{
    TQVGrideModel *grid = table();
    grid->AddRow();
    // The new row is the last one, so the data row count after adding is its number: 4 rows become
    // 5, and 5 is given.
    return grid->DataRowCount();
}

int InvoiceGoodsTarget::CurrentRow() const
{
    // Clamped to 1, so a callback answering 0 or less, or no callback at all, gives the first data
    // row.
    return std::max(1, m_currentRow ? m_currentRow() : 1);
}

void InvoiceGoodsTarget::SetCell(int col, int row, const QString &text)
{
    if (TQVGrideModel *grid = table())
        m_leftOut.append(grid->WriteUserCell(col, row, text));
    // Outside any change (m_changes is 0) the left-out cells are told right after this write;
    // inside one they wait for the closing EndChanges.
    if (m_changes == 0)
        tellLeftOut();
}

int InvoiceGoodsTarget::EndFieldOfField(int field) const
{
    return m_invoice.Sheet().ConfigDataEndCalcs.GetTableColRefrenceIndex(BankFieldName(field));
}

bool InvoiceGoodsTarget::EndFieldShown(int index) const
{
    const EndCalcFieldList &fields = m_invoice.Fields();
    return index >= 0 && index < fields.Count() && fields.Item(index).Visible();
}

QString InvoiceGoodsTarget::EndFieldCaption(int index) const
{
    const EndCalcFieldList &fields = m_invoice.Fields();
    return index >= 0 && index < fields.Count() ? fields.Item(index).Caption() : QString();
}

void InvoiceGoodsTarget::SetEndField(int index, const QString &text)
{
    EndCalcFieldList &fields = m_invoice.Fields();
    if (index >= 0 && index < fields.Count())
        fields.SetFieldText(index, text);
}

// The invoice announces the change and recalculates once, at the end of the batch; the window
// marks the document changed from that announcement.
void InvoiceGoodsTarget::BeginChanges()
{
    ++m_changes;
    m_invoice.beginBatch();
}

void InvoiceGoodsTarget::EndChanges(bool)
{
    m_invoice.endBatch();
    // Only the outermost EndChanges tells: with two nested BeginChanges, the first EndChanges
    // takes the count from 2 to 1 and tells nothing, and the second reaches 0 and tells. An
    // unmatched call leaves the count at 0 instead of going below it.
    if (m_changes > 0 && --m_changes == 0)
        tellLeftOut();
}

void InvoiceGoodsTarget::tellLeftOut()
{
    // The list is emptied before the message is built, so each left-out cell is told once.
    const QList<LeftOutCell> leftOut = std::exchange(m_leftOut, {});
    if (!leftOut.isEmpty() && m_tell)
        m_tell(LeftOutCellsMessage(leftOut));
}

TQVGrideModel *InvoiceGoodsTarget::table() const
{
    return m_invoice.Table(m_invoice.ActiveTable());
}

const TConfigDataTable *InvoiceGoodsTarget::config() const
{
    const int index = m_invoice.ActiveTable();
    const TQVDurvan &sheet = m_invoice.Sheet();
    // The sheet's configuration list is indexed only after the active index is checked against the
    // table count; otherwise nullptr.
    return index >= 0 && index < sheet.TableCount() ? &sheet.ConfigDataTable.at(static_cast<std::size_t>(index))
                                                    : nullptr;
}

int InvoiceGoodsTarget::MoneyDecimals() const
{
    return m_invoice.Money().decimals;
}
} // namespace Durvan
