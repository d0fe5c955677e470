#include "FuzzTarget.h"
#include "report/SheetReportLayout.h"
#include "sheet/QVDurvan.h"

namespace
{
void quietSheet()
{
    static const bool once = [] {
        Durvan::Report::installSheetReportLayouts();
        Durvan::setSheetMessageSink([](const QString &) {});
        Durvan::setFontRegistrar([](const QByteArray &) { return true; });
        return true;
    }();
    (void)once;
}
} // namespace

// A whole sheet pack, as installed from the sheet market: the header alone (the chooser's list)
// and the whole sheet with its layout.
DURVAN_FUZZ_TARGET(sheet_pack)
{
    quietSheet();
    const QByteArray bytes = DurvanFuzz::bytesOf(data, size);
    TQVDurvan header;
    (void)header.ReadFromBytes(bytes, true);
    TQVDurvan sheet;
    if (sheet.ReadFromBytes(bytes, false))
    {
        (void)sheet.GetAllFieldsData();
        (void)sheet.InstallFonts();
        for (int t = 0; t < sheet.TableCount(); ++t)
            (void)sheet.GetRowDefValues(t, 0);
    }
    return 0;
}
