#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"

// Reading spreadsheets: ".xlsx" (minizip + QXmlStreamReader, streamed), ".xls" (freexl, in a
// reader program of its own) and ".csv". Every
// cell comes back as the text a user sees in it. Shared by the invoice import, the customer book
// and the warehouse; nothing here knows what the rows are for. See docs/exchange.md.
namespace Durvan
{
// What went wrong, for the caller to pick its message by.
enum class ExchangeError
{
    FileAccess = 1, // the file cannot be opened or read at all
    Unreadable,     // not a workbook of its kind, damaged or cut short
    TooLarge,       // past one of the limits below
    Cancelled,      // the progress callback asked to stop
    WriteFailed,    // a file could not be written
    ReaderStopped,  // the separate ".xls" reader crashed, ran out of time or memory, or is missing
    CellTooLong,    // a cell's text is longer than a spreadsheet cell holds (32767 characters)
};
int ExchangeErrorCode(ExchangeError error);

// Caps that keep a hostile or damaged file from taking the machine's memory: the file itself,
// what its zip entries unpack to, the columns of a sheet's used range and its cells, and what the
// reading keeps in memory besides the file (maxHeldBytes): a workbook's shared strings, the cells
// read so far and the finished sheet, each counted at what it costs. So reading one sheet never
// holds much more than maxFileBytes + maxHeldBytes (260 MB with these values; the zip and XML
// readers add a few megabytes), whatever the file's shape. A CSV file is read in pieces and holds
// neither its bytes nor its text whole, so it takes no more than maxHeldBytes.
struct WorkbookLimits
{
    qint64 maxFileBytes = 100LL * 1024 * 1024;
    qint64 maxUncompressedBytes = 400LL * 1024 * 1024;
    int maxColumns = 1024;
    qint64 maxCells = 4'000'000;
    qint64 maxHeldBytes = 160LL * 1024 * 1024;
};

// One worksheet's used range: the smallest rectangle holding every cell with a text.
struct Worksheet
{
    QString name;
    // Where the used range starts in the sheet, counted from 0 (A1 is 0, 0).
    int firstRow = 0;
    int firstCol = 0;
    int rowCount = 0;
    int colCount = 0;
    // rowCount rows of colCount texts each.
    QList<QStringList> rows;

    // Counted from the used range's top-left cell; empty outside it.
    QString cell(int row, int col) const;
};

// Called now and then while a sheet is read, with 0..100; false asks the reader to stop, which
// then fails with ExchangeError::Cancelled. Called on the reading thread.
using ReadProgress = std::function<bool(int percent)>;

enum class WorkbookKind
{
    Xlsx,
    Xls,
    Csv,
    Unknown
};
// By the file name's extension, without regard to case.
WorkbookKind WorkbookKindOf(const QString &path);

// The worksheets' names in workbook order; a CSV file has one sheet, named after the file.
Result<QStringList> ReadSheetNames(const QString &path, const WorkbookLimits &limits = {});
// One worksheet by its index (from 0). Safe to call from any thread; each call reads the file
// again and shares nothing.
Result<Worksheet> ReadWorksheet(const QString &path, int sheetIndex, const WorkbookLimits &limits = {},
                                const ReadProgress &progress = {});

// The ".xls" reader program beside this program (durvan-xls-reader); empty when it is not there.
QString XlsReaderProgram();

// The texts cells are given in: numbers as their shortest plain decimal text (never an
// exponent, "-0" as "0"), date cells as "yyyy/MM/dd" from the spreadsheet serial day.
QString NumberCellText(double value);
QString SerialDateText(double serial, bool date1904);
} // namespace Durvan
