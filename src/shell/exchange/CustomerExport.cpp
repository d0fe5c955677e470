/*
 * Turns the customer book into export data: pairs of field name and caption in the order
 * CustomerExportFields gives them, a pick of those pairs by name, and one row of stored texts per
 * customer in the requested sort.
 */
#include "shell/exchange/CustomerExport.h"

#include "books/CustomerBook.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
TFieldCap CustomerFieldCaps()
{
    TFieldCap fields;
    for (const CustomerColumn &column : CustomerExportFields())
        fields.append(QStringList{column.name, column.caption});
    return fields;
}

Result<TFieldCap> CustomerFieldCapsOf(const QStringList &fieldNames)
{
    const TFieldCap offered = CustomerFieldCaps();
    TFieldCap fields;
    for (const QString &name : fieldNames)
    {
        // Names are matched case-insensitively against the field name, so "NAME" finds "name". The
        // first unknown name fails the whole list with error code 1.
        const auto found = std::find_if(offered.cbegin(), offered.cend(), [&](const QStringList &pair) {
            return pair.at(0).compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == offered.cend())
            return makeError(1, u"no customer field "_s + name);
        fields.append(*found);
    }
    return fields;
}

Result<QList<QStringList>> CustomerExportRecords(CustomerBook &book, const TFieldCap &fields, CustomerSort sort)
{
    // The book is opened only if it is closed, and it is left open afterward.
    if (!book.isOpen())
    {
        if (const Result<void> opened = book.open(); !opened)
            return opened.error();
    }
    // The search runs with an empty search text and the requested sort.
    const Result<QList<CustomerRecord>> records = book.search(QString(), sort);
    if (!records)
        return records.error();
    QList<QStringList> rows;
    rows.reserve(records.value().size());
    for (const CustomerRecord &record : records.value())
    {
        QStringList row;
        for (const QStringList &pair : fields)
            row.append(record.value(pair.at(0)));
        rows.append(row);
    }
    return rows;
}
} // namespace Durvan
