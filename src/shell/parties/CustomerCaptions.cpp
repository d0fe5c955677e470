/*
 * Finds an invoice customer value by the caption the customer window gives its field. Only header
 * names starting with "Cust" are tried, and the first field whose trimmed caption equals the
 * trimmed request wins.
 */
#include "shell/parties/CustomerCaptions.h"

#include "books/IBooksServices.h"
#include "sheet/Invoice.h"

using namespace Qt::Literals::StringLiterals;

QString CustomerValueByCaption(ICustomerWindow *customers, const Invoice &invoice, const QString &caption)
{
    const QString wanted = caption.trimmed();
    // Without a customer window, or with a blank caption, nothing can match, so the result is
    // empty.
    if (!customers || wanted.isEmpty())
        return {};
    for (const QString &field : Invoice::HeaderNames())
    {
        if (!field.startsWith(u"Cust"_s))
            continue;
        QString shown;
        if (customers->GetSetCapByName(field, true, shown) && shown.trimmed() == wanted)
            return invoice.HeaderValue(field);
    }
    return {};
}
