#include "FuzzSheets.h"
#include "FuzzTarget.h"
#include "sheet/QVDurvan.h"

// A whole sheet pack, as installed from the sheet market: the header alone (the chooser's list)
// and the whole sheet with its layout.
DURVAN_FUZZ_TARGET(sheet_pack)
{
    const QByteArray bytes = DurvanFuzz::bytesOf(data, size);
    TQVDurvan header(DurvanFuzz::quietSheet());
    (void)header.ReadFromBytes(bytes, true);
    TQVDurvan sheet(DurvanFuzz::quietSheet());
    if (sheet.ReadFromBytes(bytes, false))
    {
        (void)sheet.GetAllFieldsData();
        (void)sheet.InstallFonts();
        for (int t = 0; t < sheet.TableCount(); ++t)
            (void)sheet.GetRowDefValues(t, 0);
    }
    return 0;
}
