#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "report/ReportLayout.h"
#include "report/ReportPainter.h"

namespace Durvan::Report
{
// One laid-out page: every object is a copy of its layout object with its text evaluated, its
// highlight applied and its bounds in millimetres from the paper's top left corner.
struct PreparedPage
{
    double paperWidth = 210;
    double paperHeight = 297;
    bool landscape = false;
    QImage background;
    bool backgroundPrintable = false;
    std::vector<ReportObject> objects;
};

struct PreparedReport
{
    QString name;
    QString author;
    std::vector<PreparedPage> pages;
    // The texts the run laid out to measure them, found again by every output of this report.
    std::shared_ptr<MemoTextCache> texts = std::make_shared<MemoTextCache>();

    // The texts of the memos of one page, in drawing order (tests and the tool read them).
    QStringList pageTexts(std::size_t page) const;
};
} // namespace Durvan::Report
