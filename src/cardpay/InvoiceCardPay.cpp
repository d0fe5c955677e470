#include "cardpay/InvoiceCardPay.h"

#include "sheet/Invoice.h"

InvoiceCardPay::InvoiceCardPay(Invoice &invoice) : m_invoice(invoice)
{
}

void InvoiceCardPay::TakePendingEdit()
{
    m_invoice.TakePendingEdit();
}

QString InvoiceCardPay::TotalText() const
{
    return m_invoice.TotalText();
}

QString InvoiceCardPay::Number() const
{
    return m_invoice.Number();
}

void InvoiceCardPay::RecordPayment(const TPaymentInfo &payment)
{
    // One change of the invoice: the window marks the document, and the calculation that follows
    // puts the payment's sentence in place of the total in words.
    m_invoice.SetPaymentInfo(payment);
}
