#include "FuzzTarget.h"
#include "exchange/WorkbookParts.h"

// An ".xlsx" workbook: its names and its first sheet, streamed, under small caps so that one
// input stays quick.
DURVAN_FUZZ_TARGET(workbook_xlsx)
{
    const QByteArray bytes = DurvanFuzz::bytesOf(data, size);
    Durvan::WorkbookLimits limits;
    limits.maxUncompressedBytes = 16 * 1024 * 1024;
    limits.maxCells = 100'000;
    (void)Durvan::WorkbookParts::xlsxSheetNames(bytes, limits);
    (void)Durvan::WorkbookParts::xlsxWorksheet(bytes, 0, limits, {});
    return 0;
}
