#include "FuzzTarget.h"
#include "exchange/WorkbookParts.h"

// A CSV file as the import reads it: its encoding guessed, its separator counted, its fields.
DURVAN_FUZZ_TARGET(workbook_csv)
{
    Durvan::WorkbookLimits limits;
    limits.maxCells = 100'000;
    (void)Durvan::WorkbookParts::csvWorksheet(DurvanFuzz::bytesOf(data, size), QStringLiteral("fuzz"), limits, {});
    return 0;
}
