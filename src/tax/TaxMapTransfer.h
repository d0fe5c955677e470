#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "tax/TaxColumnMap.h"

// The active table of the invoice as the hand-over to the tax invoice editor reads it.
struct TaxSourceTable
{
    QStringList columnNames;
    // Data rows only, each a cell text per column.
    QList<QStringList> rows;

    QString cell(int row, int column) const { return rows.value(row).value(column); }
};

// The common tax percent P below the table, from its report value: 0 when there is none.
int CommonTaxPercent(const QString &reportValue);

// A tax-rate cell as the editor gets it: "9%" gives 9, a rate above 40 is taken for an amount and
// becomes 9 with a notice due; a common percent P is then added to the cell's whole number.
QString TaxRateCellText(const QString &cell, int commonPercent, bool &notice);

struct TaxTransfer
{
    // One list of 30 field texts per data row; unmapped fields stay empty.
    QList<QStringList> bodyRows;
    bool rateNotice = false;
};

// The body of the tax invoice from the mapped columns of the active table.
TaxTransfer TransferInvoiceRows(const TaxColumnMap &map, const TaxSourceTable &table, int commonPercent);

// The header values the editor takes from the invoice's report values.
struct TaxEditorHeader
{
    QString number; // digits only
    QString date;
    QString sellerCode;
    QString buyerCode;
    QString buyerNationalCode;
    int personType = -1; // index in the editor's person types, -1 none
    QString buyerPostalCode;
};
TaxEditorHeader ReadTaxEditorHeader(const std::function<QString(const QString &)> &reportValue);
