#pragma once

// What the customer book's sources share of its SQL: the table and the columns a search looks in.

#include <QString>
#include <QStringList>

#include "books/CustomerFields.h"

namespace Durvan::CustomerBookSql
{
inline const QString TABLE = QStringLiteral("cust");
inline const QStringList SEARCHED_COLUMNS = {
    QStringLiteral("CustCode"),    QStringLiteral("CustName"), QStringLiteral("CustTell"),
    QStringLiteral("CustMobile"),  QStringLiteral("CustAdr"),  QStringLiteral("CustAdrCity"),
    QStringLiteral("CustCompany"),
};

inline QString selectColumns()
{
    return QStringLiteral("id, ") + CustomerColumnNames().join(QStringLiteral(", "));
}
} // namespace Durvan::CustomerBookSql
