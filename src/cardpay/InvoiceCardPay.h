#pragma once

#include "cardpay/CardPayController.h"

class Invoice;

// The invoice being edited as a card payment meets it: the total it shows, its number, and its
// payment record.
class InvoiceCardPay final : public ICardPayInvoice
{
public:
    explicit InvoiceCardPay(Invoice &invoice);

    void TakePendingEdit() override;
    QString TotalText() const override;
    QString Number() const override;
    void RecordPayment(const TPaymentInfo &payment) override;

private:
    Invoice &m_invoice;
};
