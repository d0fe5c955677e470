#include "FuzzTarget.h"
#include "report/ReportEngine.h"

using namespace Qt::Literals::StringLiterals;

// A report layout as a sheet pack carries it: read, then laid out over a few records with every
// name answered, as a preview would.
DURVAN_FUZZ_TARGET(report_layout)
{
    Durvan::Report::ReportEngine engine;
    if (!engine.loadLayout(DurvanFuzz::bytesOf(data, size)))
        return 0;
    // A layout whose pages would run to thousands is not the reader's business; keep runs short.
    for (const Durvan::Report::ReportPage &page : engine.layout().pages)
    {
        if (page.bands.size() > 50 || page.paperHeight < 20 || page.clientHeight() < 10)
            return 0;
    }
    engine.setRecordCount(u"Table1"_s, 3);
    engine.setRecordCount(u"UserDataSet1"_s, 3);
    engine.setGetValue([](const QString &name) { return name.size() % 2 ? u"12500"_s : u"<b>کالا</b>"_s; });
    engine.setNow(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    (void)engine.functions().registerFunction(u"function Sum(a :string; b :string='0'):string"_s,
                                              [](const QStringList &args) { return args.join(u'+'); });
    (void)engine.prepare();
    return 0;
}
