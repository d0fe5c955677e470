#include <QFile>
#include <QTemporaryDir>

#include "FuzzSheets.h"
#include "FuzzTarget.h"
#include "sheet/Invoice.h"
#include "shell/startup/FileTypeHandlers.h"

// A sheet pack as the installer takes it from a file: its header, then the whole pack opened as
// the window opens it, tables, default rows and end fields made. A count the configuration gives
// (end fields, columns, rows) must be refused, never looped over or allocated.
DURVAN_FUZZ_TARGET(sheet_install)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.qvdi"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(DurvanFuzz::bytesOf(data, size)) != qint64(size))
        return 0;
    file.close();
    TSheetPackFileReader reader;
    (void)reader.ReadSheetPack(path);
    Invoice invoice(DurvanFuzz::quietSheet());
    if (invoice.LoadSheet(path) == TSheetReadOutcome::Read)
        (void)invoice.Sheet().InstallFonts();
    return 0;
}
