#pragma once

#include <functional>
#include <optional>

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
    // Per data row, the warehouse code of its goods, from the column that keeps it (often
    // hidden); empty when the sheet keeps none.
    QStringList goodsCodes;
    // Per data row and column, the number the grid computed for a cell whose text is a number or
    // a small calculation ("2x1500" is 3000); nothing for other texts, and for tables given
    // without numbers.
    QList<QList<std::optional<double>>> numbers;

    QString cell(int row, int column) const { return rows.value(row).value(column); }
    std::optional<double> number(int row, int column) const { return numbers.value(row).value(column); }
};

// The common tax percent P below the table, from its report value: 0 when there is none.
int CommonTaxPercent(const QString &reportValue);

// A tax-rate cell as the editor gets it: "9%" gives 9, and a common percent P is added to the
// cell's whole number. A cell above 40 or below 0 (a return's) holds an amount, not a rate: it
// takes the invoice's own
// rate instead, P when the invoice has one, else rowRate (the rate the row's own amounts show;
// empty when they show none), and `replaced` tells that this happened.
QString TaxRateCellText(const QString &cell, int commonPercent, const QString &rowRate, bool &replaced);

// The rate a row's tax amount makes of its amount after discount (the mapped adis, else prdis -
// dis, else am * fee - dis), as text with at most two decimals; empty when it is no rate. A
// return's row, both below zero, has its rate as a sale's does.
QString RowTaxRate(const QString &taxAmount, const QStringList &cells);

// A row whose tax-rate cell held no valid rate, and the rate it took (empty: none was found).
struct TaxRateTaken
{
    int row = 0; // 1-based, as the invoice numbers its rows
    QString rate;
};

struct TaxTransfer
{
    // One list of 30 field texts per data row; unmapped fields stay empty, and an amount field
    // holds the number the grid computed for its cell.
    QList<QStringList> bodyRows;
    QList<TaxRateTaken> ratesTaken;
    // Rows (1-based) whose tax amount came from the invoice while no column gave a rate, and
    // whose rate could not be read from their amounts either.
    QList<int> ratesMissing;
    // The common percent the rows took, 0 when the invoice has none.
    int commonPercent = 0;
};

// The body of the tax invoice from the mapped columns of the active table. An amount field takes
// the number the grid computed for its cell, never the typing ("2x1500" goes as 3000). Where the
// map gives the tax amount but no rate, every row takes the invoice's own rate: the common
// percent when there is one, else the rate the row's amounts show.
TaxTransfer TransferInvoiceRows(const TaxColumnMap &map, const TaxSourceTable &table, int commonPercent);

// The message that tells which rate rows without a valid one took; empty when none did.
QString TaxRateNotice(const TaxTransfer &transfer);

// A registered invoice revised instead of registered again: by a correction (subject 2) or a
// cancellation (subject 3) that refers to its tax number.
struct TaxRevision
{
    int subject = 2;
    QString reference;
};

// The header values the editor takes from the invoice's report values.
struct TaxEditorHeader
{
    QString number; // digits only
    // The invoice has no number yet and gets one when saved: number is that one, or empty when
    // it cannot be told yet.
    bool numberOnSave = false;
    QString date;
    QString sellerCode;
    QString buyerCode;
    QString buyerNationalCode;
    int personType = -1; // index in the editor's person types, -1 none
    QString buyerPostalCode;
    // Set when the send revises the document's registered invoice.
    std::optional<TaxRevision> revision;
};
TaxEditorHeader ReadTaxEditorHeader(const std::function<QString(const QString &)> &reportValue,
                                    const std::function<std::optional<QString>()> &pendingNumber = {});
