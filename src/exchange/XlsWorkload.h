#pragma once

#include <QByteArray>
#include <QList>

#include "foundation/Result.h"

// What freexl will do with an ".xls" file, found without freexl, before it is given the file.
// freexl lays out every cell of every sheet's used range as soon as it opens a workbook (even
// to list its sheets), follows the workbook stream's chain of sectors for as many bytes as the
// directory claims, and counts out a date cell's days one by one: a 5.6 KB file with one
// damaged date kept the reader busy for seconds, and one with a damaged used range or a looped
// chain for longer. Read here once, record by record, its work is bounded by the file before any
// of it starts. For the reader program only (XlsDirect.h).
namespace Durvan::XlsWorkload
{
struct Workload
{
    // The cells freexl lays out, over every sheet's used range (or, where a sheet declares none,
    // its cells' farthest row and column).
    quint64 declaredCells = 0;
    // Where in the file the format field of each number cell lies whose value no date can have
    // (before the first day or past 9999/12/31): freexl would count up to two thousand million
    // days for one of them if its format were a date's.
    QList<qint64> farNumberFormats;
};

// The workbook stream of a compound file (or a file of bare records, as Excel 4 and older wrote)
// read to its end. An error for a container freexl would read past the file or round in circles
// in, or a record longer than any a workbook holds.
Result<Workload> Measure(const QByteArray &file);

// The file with each of those format fields set to a format no workbook has, so freexl takes the
// cell for the plain number it is. Nothing else changes.
QByteArray WithoutFarDates(QByteArray file, const Workload &workload);
} // namespace Durvan::XlsWorkload
