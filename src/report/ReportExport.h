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

// The file of page n (from 1) of a picture export: the first under the path, page n under the
// path with "_n" before its extension, its stem cut as FitFileName cuts it so that the name with
// "_n" still fits.
QString pageFileName(const QString &firstPage, std::size_t page);
// Writes one picture file per page, named by pageFileName. The format follows the extension (png,
// jpg/jpeg, bmp, gif of 256 colours). The pages take their places only once all are written, and
// pages of an earlier export beyond this one's last are removed: the files under the name are one
// export's. The result lists the files written.
Result<QStringList> exportImages(const PreparedReport &report, const QString &path, double dpi, int quality = -1);
} // namespace Durvan::Report
