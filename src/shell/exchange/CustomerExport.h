#pragma once

#include <QList>
#include <QStringList>

#include "books/CustomerFields.h"
#include "foundation/Result.h"
#include "shell/exchange/UnitExport.h"

namespace Durvan
{
class CustomerBook;

// The fields the chooser offers, in its order, as pairs of field name and caption.
TFieldCap CustomerFieldCaps();
// The pairs of the named fields, in the order given; an unknown name is an error.
Result<TFieldCap> CustomerFieldCapsOf(const QStringList &fieldNames);
// Every customer of the book in the list's order, as the stored texts of the fields.
Result<QList<QStringList>> CustomerExportRecords(CustomerBook &book, const TFieldCap &fields, CustomerSort sort);
} // namespace Durvan
