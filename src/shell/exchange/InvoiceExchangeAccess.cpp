/*
 * Adapts an Invoice to the exchange interface by passing each call on to the invoice, its sheet
 * settings or the optional hooks. The hooks supply what the invoice itself does not answer here:
 * the seller's name and new numbering. A hook that was not given reads as empty or false.
 */
#include "shell/exchange/InvoiceExchangeAccess.h"

#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
InvoiceExchangeAccess::InvoiceExchangeAccess(Invoice &invoice, Hooks hooks)
    : m_invoice(invoice), m_hooks(std::move(hooks))
{
}

bool InvoiceExchangeAccess::SheetLoaded() const
{
    return m_invoice.SheetLoaded();
}

void InvoiceExchangeAccess::TakePendingEdit()
{
    m_invoice.TakePendingEdit();
}

TQVGrideModel *InvoiceExchangeAccess::ActiveTable() const
{
    return m_invoice.Table(m_invoice.ActiveTable());
}

// The config is the sheet's table definition at the active table's index. An index below zero or
// past TableCount gives null, and the import then stops before it touches the table.
const TConfigDataTable *InvoiceExchangeAccess::ActiveTableConfig() const
{
    const int index = m_invoice.ActiveTable();
    const TQVDurvan &sheet = m_invoice.Sheet();
    return index >= 0 && index < sheet.TableCount() ? &sheet.ConfigDataTable.at(static_cast<std::size_t>(index))
                                                    : nullptr;
}

// Header values are read by field name. The seller name keeps only the text before its first line
// break, so a name of several lines fills one cell.
InvoiceHeading InvoiceExchangeAccess::Heading() const
{
    const auto header = [this](const QString &name) { return m_invoice.HeaderValue(name); };
    return InvoiceHeading{
        header(u"Tittle"_s),      header(u"Number"_s),
        header(u"Date"_s),        header(u"ComCaption"_s),
        header(u"CustCaption"_s), m_hooks.sellerName ? m_hooks.sellerName().section(u'\n', 0, 0) : QString(),
        header(u"CustName"_s),    header(u"Note"_s)};
}

QList<InvoiceEndField> InvoiceExchangeAccess::EndFields() const
{
    QList<InvoiceEndField> fields;
    const EndCalcFieldList &list = m_invoice.Fields();
    for (int i = 0; i < list.Count(); ++i)
        fields.append({list.Item(i).Caption(), list.Item(i).Text(), list.Item(i).Percent()});
    return fields;
}

QString InvoiceExchangeAccess::SumAll() const
{
    return m_invoice.TotalText();
}

QString InvoiceExchangeAccess::SumAllWords() const
{
    return m_invoice.TotalWords();
}

bool InvoiceExchangeAccess::ShowsSummaryPanel() const
{
    return m_invoice.Sheet().ConfigDataSettings.SH_SummaryPanel;
}

bool InvoiceExchangeAccess::ShowsNote() const
{
    return m_invoice.Sheet().ConfigDataSettings.SH_Note;
}

void InvoiceExchangeAccess::Recalculate()
{
    m_invoice.Recalculate();
}

// These map onto the invoice's batch, so every BeginChanges needs its EndChanges, as
// ImportRowsIntoInvoice pairs them even when nothing came in.
void InvoiceExchangeAccess::BeginChanges()
{
    m_invoice.beginBatch();
}

void InvoiceExchangeAccess::EndChanges()
{
    m_invoice.endBatch();
}

// Without the hook this is false, so an import or export takes no new number.
bool InvoiceExchangeAccess::NewNumberOnExport() const
{
    return m_hooks.newNumberOnExport && m_hooks.newNumberOnExport();
}

void InvoiceExchangeAccess::NewNumber()
{
    if (m_hooks.newNumber)
        m_hooks.newNumber();
}
} // namespace Durvan
