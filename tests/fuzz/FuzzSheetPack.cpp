#include "FuzzTarget.h"
#include "report/SheetReportLayout.h"
#include "sheet/QVDurvan.h"

namespace
{
// Sheets read with their layouts, quietly, and fonts taken without handing them to the process.
const SheetEnvironment &quietSheet()
{
    static const SheetEnvironment environment = [] {
        SheetEnvironment made = Durvan::Report::SheetEnvironmentWithLayouts();
        made.messages = [](const QString &) {};
        made.fontRegistrar = [](const QByteArray &) { return true; };
        return made;
    }();
    return environment;
}
} // namespace

// A whole sheet pack, as installed from the sheet market: the header alone (the chooser's list)
// and the whole sheet with its layout.
DURVAN_FUZZ_TARGET(sheet_pack)
{
    const QByteArray bytes = DurvanFuzz::bytesOf(data, size);
    TQVDurvan header(quietSheet());
    (void)header.ReadFromBytes(bytes, true);
    TQVDurvan sheet(quietSheet());
    if (sheet.ReadFromBytes(bytes, false))
    {
        (void)sheet.GetAllFieldsData();
        (void)sheet.InstallFonts();
        for (int t = 0; t < sheet.TableCount(); ++t)
            (void)sheet.GetRowDefValues(t, 0);
    }
    return 0;
}
