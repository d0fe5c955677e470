#pragma once

#include <functional>
#include <memory>

#include <QScrollArea>

#include "foundation/Result.h"
#include "report/PreparedReport.h"

class QPrinter;

namespace Durvan::Report
{
class StockReportPreviewPage;

// Shows a laid-out report one sheet at a time, painted when shown, at a zoom of the paper's
// size on screen; moves between sheets and prints through the printer output.
class StockReportPreview final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockReportPreview)

public:
    static constexpr double MIN_ZOOM = 0.25;
    static constexpr double MAX_ZOOM = 4;
    static constexpr double ZOOM_STEP = 0.25;

    explicit StockReportPreview(QWidget *parent = nullptr);
    ~StockReportPreview() override;

    // Shows the first sheet.
    void setReport(PreparedReport report);
    const PreparedReport &report() const { return m_report; }

    // From 0; -1 without sheets.
    int pageIndex() const { return m_page; }
    int pageCount() const { return static_cast<int>(m_report.pages.size()); }
    void setPageIndex(int index);
    void firstPage() { setPageIndex(0); }
    void priorPage() { setPageIndex(m_page - 1); }
    void nextPage() { setPageIndex(m_page + 1); }
    void lastPage() { setPageIndex(pageCount() - 1); }

    // 1 is the paper's real size on this screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();

    // Asks for a printer (a test can answer instead) and prints every sheet.
    Result<void> print();
    Result<void> printTo(QPrinter &printer) const;
    // In place of the print dialog: gets the printer, false cancels. Tests install one.
    using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
    static void setPrinterChooser(PrinterChooser chooser);

    // The sheet shown, as drawn on screen.
    QImage renderCurrentPage() const;

signals:
    void pageChanged(int index, int count);
    void zoomChanged(double zoom);

private:
    void relayout();

    PreparedReport m_report;
    StockReportPreviewPage *m_canvas = nullptr;
    int m_page = -1;
    double m_zoom = 1;
};
} // namespace Durvan::Report
