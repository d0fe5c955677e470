#pragma once

#include <memory>

#include "sheet/NameResolver.h"

class Invoice;

// The names an invoice answers besides cells and fields: "@" and a header name ("@Number",
// "@edtNumber", "@CustName", ...) read and write the invoice's header; "@SumAll" and
// "@SumAllStr" read its total and words. Any other "@" name goes to the window's declared
// controls, when a window is there; nothing else of a window is reachable.
class InvoiceNames final : public NameResolverHost
{
public:
    explicit InvoiceNames(Invoice &invoice);
    ~InvoiceNames() override;
    InvoiceNames(const InvoiceNames &) = delete;
    InvoiceNames &operator=(const InvoiceNames &) = delete;

    ValueResolver &resolver() { return *m_resolver; }
    void setWindowControls(NamedControls *main, NamedControls *options);

    // NameResolverHost
    TQVGrideModel *GridOfTable(int table) override;
    EndCalcFieldList *FieldList() override;
    QStringList ColumnNames(int table) const override;
    NamedControls *MainControls() override;
    NamedControls *OptionsControls() override { return m_optionsControls; }
    void ColumnCaptionChanged(int table, int col, const QString &caption) override;

private:
    class OwnControls;

    Invoice &m_invoice;
    std::unique_ptr<OwnControls> m_own;
    NamedControls *m_optionsControls = nullptr;
    std::unique_ptr<NameResolver> m_resolver;
};
