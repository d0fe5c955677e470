#include "FuzzTarget.h"
#include "foundation/QVFilePack.h"
#include "sheet/QVDurvan.h"

using namespace Qt::Literals::StringLiterals;

// A sheet's configuration on its own, packed with an empty picture and layout, so every run
// reaches the configuration parser instead of stopping at the container.
DURVAN_FUZZ_TARGET(sheet_config)
{
    static const SheetEnvironment quiet = [] {
        SheetEnvironment made;
        made.messages = [](const QString &) {};
        return made;
    }();
    TQVFilePack pack;
    pack.setHeader(SHEET_PACK_HEADER);
    pack.AddFile(u"config.ini"_s, DurvanFuzz::bytesOf(data, size));
    pack.AddFile(u"logo"_s, QByteArray());
    pack.AddFile(u"preview"_s, QByteArray());
    pack.AddFile(u"report"_s, QByteArray());
    TQVDurvan sheet(quiet);
    if (sheet.ReadFromBytes(pack.SaveToBytes(), false))
    {
        (void)sheet.ECNames();
        for (int t = 0; t < sheet.TableCount(); ++t)
        {
            for (int c = 0; c < 4; ++c)
            {
                (void)sheet.GetColCaption(t, c);
                (void)sheet.GetResolvedColDefValue(t, c);
            }
        }
    }
    return 0;
}
