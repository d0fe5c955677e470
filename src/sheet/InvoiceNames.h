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
    // The window's part of the template variables (clock, dates, options, seller and customer
    // captions); nullptr: none. Not owned.
    void setWindowTemplates(const TemplateHost *window);
    TemplateVariables &templates();

    // NameResolverHost
    TQVGrideModel *GridOfTable(int table) override;
    EndCalcFieldList *FieldList() override;
    QStringList ColumnNames(int table) const override;
    NamedControls *MainControls() override;
    NamedControls *OptionsControls() override { return m_optionsControls; }
    const MoneyFormat *Money() const override;
    void ColumnCaptionChanged(int table, int col, const QString &caption) override;
    const TemplateHost *Templates() const override;

private:
    class OwnControls;
    class OwnTemplates;

    Invoice &m_invoice;
    std::unique_ptr<OwnControls> m_own;
    std::unique_ptr<OwnTemplates> m_templates;
    NamedControls *m_optionsControls = nullptr;
    std::unique_ptr<NameResolver> m_resolver;
};
