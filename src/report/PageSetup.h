#pragma once

namespace Durvan::Report
{
struct ReportPage;

// The page settings of the ribbon, in millimetres: the four margin boxes (a negative box widens
// the paper instead), the shift of the output (positive right and down) and the turn.
struct PageSetup
{
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double moveH = 0;
    double moveV = 0;
    bool rotate = false;
};

// The paper of one page: what the settings change.
struct PaperRecord
{
    double width = 210;
    double height = 297;
    bool landscape = false;
    int paperSize = 9;
    double marginLeft = 10;
    double marginRight = 10;
    double marginTop = 10;
    double marginBottom = 10;

    bool operator==(const PaperRecord &) const = default;
};

// The paper a page is printed on under the settings. A shifted output moves onto A4 paper in the
// page's orientation, the page centred on it before the shift.
PaperRecord setUpPaper(PaperRecord paper, const PageSetup &setup);

PaperRecord paperOf(const ReportPage &page);
void applyPaper(ReportPage &page, const PaperRecord &paper);
} // namespace Durvan::Report
