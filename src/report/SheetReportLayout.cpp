/*
 * Wraps a report-engine layout as a sheet's print layout. Load reads the sheet's bytes under the
 * sheet's object and picture limits, and the query methods look only at the loaded layout; each
 * answers none, false or no format until a load succeeds, and again after Clear.
 * SheetEnvironmentWithLayouts hands the sheet a factory that makes a new, empty one on each call.
 */
#include "report/SheetReportLayout.h"

#include "report/ReportLayout.h"
#include "report/ReportLayoutBudget.h"
#include "sheet/QVDurvan.h"
#include "sheet/SheetLimits.h"

namespace Durvan::Report
{
namespace
{
class SheetReportLayout final : public ISheetReport
{
public:
    Result<void> Load(const QByteArray &bytes) override
    {
        LayoutBudget budget;
        budget.maxElements = SheetLimits::MAX_LAYOUT_OBJECTS;
        budget.maxPictureBytes = SheetLimits::MAX_PICTURE_BYTES;
        Result<ReportLayout> layout = readReportLayout(bytes, budget);
        // The two budget errors go out under the sheet's own codes and any other error goes out
        // unchanged; a failed load leaves the earlier layout in place.
        if (!layout)
        {
            const int code = layout.error().code;
            if (code == LAYOUT_TOO_MANY_ELEMENTS)
                return makeError(SheetLimits::LAYOUT_TOO_MANY_OBJECTS, layout.error().message);
            if (code == LAYOUT_PICTURES_TOO_LARGE)
                return makeError(SheetLimits::LAYOUT_PICTURES_TOO_LARGE, layout.error().message);
            return layout.error();
        }
        m_layout = std::move(layout).value();
        return {};
    }
    void Clear() override { m_layout.reset(); }
    std::optional<QSizeF> PageClientSize(const QString &pageName) const override
    {
        if (!m_layout)
            return std::nullopt;
        // Names must match exactly, and the first page with the name wins.
        for (const ReportPage &page : m_layout->pages)
            if (page.name == pageName)
                return QSizeF(page.clientWidth(), page.clientHeight());
        return std::nullopt;
    }
    MemoFormat MemoFormatOfText(const QString &text) const override
    {
        if (!m_layout)
            return MemoFormat::None;
        const ReportObject *memo = m_layout->findMemoByText(text, false);
        if (!memo)
            return MemoFormat::None;
        return memo->displayFormat == DisplayFormat::Numeric ? MemoFormat::Numeric : MemoFormat::Other;
    }
    bool HasObject(const QString &name) const override
    {
        if (!m_layout)
            return false;
        // Object names are compared exactly, across every object the layout's allObjects returns.
        for (const ReportObject *object : m_layout->allObjects())
        {
            if (object->name == name)
                return true;
        }
        return false;
    }
    bool AnyMemoContains(const QString &text) const override
    {
        if (!m_layout)
            return false;
        for (const ReportObject *object : m_layout->allObjects())
        {
            // Memos only, matched as a substring ignoring case; as QString::contains goes, an
            // empty text matches any memo.
            if (object->kind == ObjectKind::Memo && object->text.contains(text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

private:
    // findMemoByText hands out a changeable object; the layout itself is never changed here.
    mutable std::optional<ReportLayout> m_layout;
};
} // namespace

SheetEnvironment SheetEnvironmentWithLayouts()
{
    SheetEnvironment environment;
    // The environment's other fields keep their defaults.
    environment.reportFactory = [] { return std::make_unique<SheetReportLayout>(); };
    return environment;
}
} // namespace Durvan::Report
