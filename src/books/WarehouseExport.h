#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "books/DataMem.h"
#include "exchange/CsvWriter.h"
#include "foundation/Result.h"

// The warehouse's items out to a workbook or a CSV file, and the default captions of its fields.
namespace Durvan
{
// A field's caption as the warehouse window shows it before any sheet renames it.
QString BankFieldDefaultCaption(int field);

// What an export writes: one caption per exported field, and per item the exported fields'
// texts, in field order.
struct WarehouseExportTable
{
    QList<int> fields;
    QStringList captions;
    QList<QStringList> rows;
};
// `captions` gives every field's caption by number (shorter lists fall back to the defaults).
WarehouseExportTable WarehouseExportRows(const QList<TDataMem> &items, const QList<int> &positions,
                                         const QList<int> &fields, const QStringList &captions = {});

// UTF-8 with its byte-order mark; the captions first with WithHeaderFooter.
Result<void> WriteWarehouseCsv(const QString &path, const WarehouseExportTable &table, const TCSVConfig &config);
// One worksheet; each field in the column of its number (code in A), cells as text, the captions
// in the first row with WithHeaderFooter.
Result<void> WriteWarehouseWorkbook(const QString &path, const QString &sheetName, const WarehouseExportTable &table,
                                    bool withHeader);
} // namespace Durvan
