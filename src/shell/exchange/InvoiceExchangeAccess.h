#pragma once

#include <functional>

#include "shell/exchange/InvoiceExchange.h"

class Invoice;

namespace Durvan
{
// The import's and the export's way into an invoice: its active table, its header, its fields and
// its total, and a run of the calculation driver after rows came in. The program hands it the
// invoice the window shows; the tool and the tests one without a window.
class InvoiceExchangeAccess final : public IInvoiceExchange
{
public:
    struct Hooks
    {
        // The first line of the seller's name; without it empty.
        std::function<QString()> sellerName;
        // Whether an import or export takes a new number, and taking one; without them never.
        std::function<bool()> newNumberOnExport;
        std::function<void()> newNumber;
    };

    explicit InvoiceExchangeAccess(Invoice &invoice, Hooks hooks = {});

    bool SheetLoaded() const override;
    void TakePendingEdit() override;
    TQVGrideModel *ActiveTable() const override;
    const TConfigDataTable *ActiveTableConfig() const override;
    InvoiceHeading Heading() const override;
    QList<InvoiceEndField> EndFields() const override;
    QString SumAll() const override;
    QString SumAllWords() const override;
    bool ShowsSummaryPanel() const override;
    bool ShowsNote() const override;
    void Recalculate() override;
    void BeginChanges() override;
    void EndChanges() override;
    bool NewNumberOnExport() const override;
    void NewNumber() override;

private:
    Invoice &m_invoice;
    Hooks m_hooks;
};
} // namespace Durvan
