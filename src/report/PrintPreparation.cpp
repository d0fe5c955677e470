/*
 * Readies a report engine from the sheet's stored layout and the print settings. PrepairPreview
 * loads the layout, passes the record counts and hooks to the engine, then edits the loaded layout
 * in place. Objects addressed by name go through forNumberedNames, so a layout may hold a single
 * object or a numbered series. The table cursors are reset last so that the run reads every table
 * from its first row.
 */
#include "report/PrintPreparation.h"

#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "report/ReportEngine.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// The name itself, then the name followed by 1, 2, ... up to the first number the layout lacks.
template <typename Apply>
void forNumberedNames(const QString &name, Apply apply)
{
    // The bare name is tried whatever apply returns; only the numbered names stop at the first
    // miss. So "imgArm1" is still reached when "imgArm" is absent, and at most
    // MAX_NUMBERED_OBJECTS numbers are tried.
    apply(name);
    for (int i = 1; i <= MAX_NUMBERED_OBJECTS; ++i)
    {
        if (!apply(name + QString::number(i)))
            break;
    }
}

void applyFonts(ReportLayout &layout, const PrintSettings &settings)
{
    const double step = PrintPreparation::fontSizeStep(settings.fontSizeStep);
    const QString name = settings.fontName.trimmed();
    const bool useName = !name.isEmpty() && name.compare(u"Default"_s, Qt::CaseInsensitive) != 0;
    // With no step and no family to set, every memo keeps its font untouched, size included.
    if (step == 0 && !useName)
        return;
    const QString webAddress = QString::fromUtf16(MAKER_WEB_ADDRESS);
    for (ReportObject *object : layout.allObjects())
    {
        if (object->kind != ObjectKind::Memo || object->text.trimmed() == webAddress)
            continue;
        // When a family is set, the size is rounded even with a zero step, so 9.5 pt becomes 10
        // pt; the size never drops below 1.
        if (useName)
            object->font.family = name;
        // Half a point rounds away from zero, as the sizes of the box are whole steps.
        object->font.size = std::max(1.0, std::round(object->font.size + step));
    }
}
} // namespace

PrintPreparation::PrintPreparation(IPrintSheet &sheet, IInvoiceTables &tables, IReportHooks &hooks)
    : m_sheet(sheet), m_tables(tables), m_hooks(hooks)
{
}

double PrintPreparation::fontSizeStep(const QString &text)
{
    return StrToFloatLoose(CleanNumberText(text, true, false), 0);
}

Result<void> PrintPreparation::PrepairPreview(ReportEngine &engine, const PrintSettings &settings)
{
    // A failed load returns its error before the sheet, the tables or the hooks are touched.
    if (const Result<void> loaded = engine.loadLayout(m_sheet.reportLayout()); !loaded)
        return loaded;
    for (int table = 0; table < m_tables.tableCount(); ++table)
        engine.setRecordCount(m_tables.dataSetName(table), m_tables.dataRowCount(table));
    m_sheet.prepareOutput();
    // The callback rewinds the table cursors at the start of every run, so repeated runs of one
    // engine read from the first row again.
    m_hooks.install(engine, [this] { m_tables.resetTableAccess(); });

    forNumberedNames(u"imgArm"_s, [&](const QString &name) { return engine.setPictureLink(name, settings.logoPath); });
    forNumberedNames(u"imgComEmza"_s,
                     [&](const QString &name) { return engine.setPictureLink(name, settings.signaturePath); });

    engine.setHighlightActive(u"BackRow"_s, settings.showBackRow);
    if (settings.hideCountSum)
    {
        // Only the first memo whose whole text is [$count] is blanked, since the match is not
        // partial.
        if (ReportObject *count = engine.layout().findMemoByText(u"[$count]"_s, false))
            count->text.clear();
    }

    // Each page receives the settings' page setup, fitted to the paper that page already has.
    for (ReportPage &page : engine.layout().pages)
        applyPaper(page, setUpPaper(paperOf(page), settings.page));

    // Fonts change on the layout just loaded, so the step adds to the layout's own sizes, never to
    // those of an earlier run.
    applyFonts(engine.layout(), settings);

    forNumberedNames(u"cCust"_s,
                     [&](const QString &name) { return engine.setObjectVisible(name, settings.showCustInfo); });
    forNumberedNames(u"cCom"_s,
                     [&](const QString &name) { return engine.setObjectVisible(name, settings.showComInfo); });

    engine.layout().author = u"Quarvelton"_s;
    // A name that is empty or only blanks falls back to the program's own name.
    engine.layout().name = settings.name.trimmed().isEmpty() ? u"Quarvelton Durvan"_s : settings.name.trimmed();
    m_tables.resetTableAccess();
    return {};
}
} // namespace Durvan::Report
