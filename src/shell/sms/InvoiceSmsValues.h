#pragma once

#include <functional>

#include "books/IBooksServices.h"

class Invoice;
class NamedControls;

// What the SMS windows read of the invoice: the customer's values from the invoice's header, the
// end-calculation fields from its field list, and the seller's published fields from the window's
// declared controls (the seller page holds them).
class InvoiceSmsValues final : public ISmsInvoiceValues
{
public:
    // sellerControls may answer nullptr (no window, or it closed).
    InvoiceSmsValues(Invoice &invoice, std::function<NamedControls *()> sellerControls)
        : m_invoice(invoice), m_sellerControls(std::move(sellerControls))
    {
    }

    void TakePendingEdit() override;
    QString CustomerMobile() const override;
    QString ResolveDynamicTextEqual(const QString &caption) const override;
    QStringList EndCalcCaptions() const override;

private:
    QString customerValue(const QString &caption) const;
    QString sellerValue(const QString &caption) const;
    QString controlText(const QString &name) const;

    Invoice &m_invoice;
    std::function<NamedControls *()> m_sellerControls;
};
