#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"
#include "report/ReportPainter.h"

namespace Durvan::Report
{
struct PreparedReport;

struct PdfInfo
{
    QString title;
    QString author;
    QString creator;
    QString subject;
    bool persianDigitsInRtl = false;
    // Stands in the document information in place of the writer's own name.
    QString producer = QStringLiteral("Quarvelton Durvan Report");
};

// Writes every page to one PDF file, whole or not at all. Page backgrounds are left out.
Result<void> exportPdf(const PreparedReport &report, const QString &path, const PdfInfo &info);

// One page as a white picture at the given resolution, background included.
QImage renderPageImage(const PreparedReport &report, std::size_t page, double dpi,
                       const PaintOptions &options = PaintOptions());

// Writes one picture file per page: the first under the path, page n under the path with "_n"
// before its extension. The format follows the extension (png, jpg/jpeg, bmp, gif of 256
// colours). The result lists the files written.
Result<QStringList> exportImages(const PreparedReport &report, const QString &path, double dpi, int quality = -1);
} // namespace Durvan::Report
