#include <QBuffer>

#include "FuzzTarget.h"
#include "exchange/WorkbookParts.h"

// A CSV file as the import reads it: its encoding guessed, its separator counted, its fields.
DURVAN_FUZZ_TARGET(workbook_csv)
{
    Durvan::WorkbookLimits limits;
    limits.maxCells = 100'000;
    QByteArray bytes = DurvanFuzz::bytesOf(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    (void)Durvan::WorkbookParts::csvWorksheet(buffer, QStringLiteral("fuzz"), limits, {});
    return 0;
}
