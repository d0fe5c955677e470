#include <QFile>
#include <QTemporaryDir>

#include "FuzzTarget.h"
#include "exchange/Workbook.h"

// An ".xls" workbook, read as the program reads it: by the reader program in a process of its
// own. freexl's own faults end that process (the reader is built with the sanitizers too) and come
// back as an error; a fault here is one of ours.
DURVAN_FUZZ_TARGET(workbook_xls)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("input.xls"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(DurvanFuzz::bytesOf(data, size)) != qint64(size))
        return 0;
    file.close();
    Durvan::WorkbookLimits limits;
    limits.maxCells = 100'000;
    (void)Durvan::ReadSheetNames(path, limits);
    (void)Durvan::ReadWorksheet(path, 0, limits);
    return 0;
}
