/*
 * Applies the ribbon's page settings to one page's paper record. setUpPaper clamps the margins at
 * zero and optionally flips the orientation. It widens the paper for negative margin boxes. For
 * any shift, it moves the page onto A4 and spreads the size difference plus the shift into the
 * margins. paperOf and applyPaper copy the same eight fields between a ReportPage and a
 * PaperRecord.
 */
#include "report/PageSetup.h"

#include <algorithm>
#include <cmath>

#include "report/ReportLayout.h"

namespace Durvan::Report
{
namespace
{
constexpr double A4_SHORT = 210;
constexpr double A4_LONG = 297;
constexpr int A4_PAPER_SIZE = 9;
} // namespace

PaperRecord setUpPaper(PaperRecord paper, const PageSetup &setup)
{
    // A negative box becomes a zero margin here; its size widens the paper further down.
    paper.marginLeft = std::max(0.0, setup.marginLeft);
    paper.marginRight = std::max(0.0, setup.marginRight);
    paper.marginTop = std::max(0.0, setup.marginTop);
    paper.marginBottom = std::max(0.0, setup.marginBottom);

    if (setup.rotate)
    {
        // Only the orientation flag turns; the paper keeps the layout's sides. A portrait page
        // turned landscape exchanges its opposite margins, a landscape one turned back keeps them.
        if (!paper.landscape)
        {
            std::swap(paper.marginLeft, paper.marginRight);
            std::swap(paper.marginTop, paper.marginBottom);
        }
        paper.landscape = !paper.landscape;
    }

    // Both sides grow by twice the most negative box. With left -5 and right 3, the width grows by
    // 10; with left -5 and right -8, it grows by 16.
    if (setup.marginLeft < 0 || setup.marginRight < 0)
        paper.width += 2 * std::abs(std::min(setup.marginLeft, setup.marginRight));
    if (setup.marginTop < 0 || setup.marginBottom < 0)
        paper.height += 2 * std::abs(std::min(setup.marginTop, setup.marginBottom));

    // Example without rotation: a portrait page of 200×280 with moveH 3 and moveV 2 becomes A4
    // 210×297 with d = 5. Left then gains 8, right 2, top 2 and bottom 15.
    if (setup.moveH != 0 || setup.moveV != 0)
    {
        const double w0 = paper.width;
        const double h0 = paper.height;
        paper.paperSize = A4_PAPER_SIZE;
        // landscape has already been flipped when rotate is set, so the A4 sides follow the turned
        // page.
        paper.width = paper.landscape ? A4_LONG : A4_SHORT;
        paper.height = paper.landscape ? A4_SHORT : A4_LONG;
        // Unturned: the width difference is centred and then shifted by moveH, and the whole
        // height difference goes to the bottom after moveV.
        if (!setup.rotate)
        {
            const double d = (paper.width - w0) / 2;
            paper.marginLeft += d + setup.moveH;
            paper.marginRight += d - setup.moveH;
            paper.marginTop += setup.moveV;
            paper.marginBottom += (paper.height - h0) - setup.moveV;
        }
        else
        {
            // The shift follows the turned paper: across it is the layout's down.
            paper.marginLeft += setup.moveV;
            // Turned: the whole width difference goes to the right margin less moveV. The height
            // difference is centred, with moveH taken from the top and added to the bottom.
            paper.marginRight += (paper.width - w0) - setup.moveV;
            const double d = (paper.height - h0) / 2;
            paper.marginTop += d - setup.moveH;
            paper.marginBottom += d + setup.moveH;
        }
    }
    return paper;
}

PaperRecord paperOf(const ReportPage &page)
{
    // The aggregate follows PaperRecord's field order: width, height, landscape, paperSize, then
    // the left, right, top and bottom margins.
    return PaperRecord{page.paperWidth, page.paperHeight, page.landscape, page.paperSize,
                       page.marginLeft, page.marginRight, page.marginTop, page.marginBottom};
}

void applyPaper(ReportPage &page, const PaperRecord &paper)
{
    page.paperWidth = paper.width;
    page.paperHeight = paper.height;
    page.landscape = paper.landscape;
    page.paperSize = paper.paperSize;
    page.marginLeft = paper.marginLeft;
    page.marginRight = paper.marginRight;
    page.marginTop = paper.marginTop;
    page.marginBottom = paper.marginBottom;
}
} // namespace Durvan::Report
