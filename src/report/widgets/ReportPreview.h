#pragma once

#include <memory>
#include <vector>

#include <QAbstractScrollArea>

#include "report/PreparedReport.h"
#include "report/PreviewNavigation.h"
#include "report/ReportPainter.h"

namespace Durvan::Report
{
// The preview control (object name "Preview1"): the laid-out pages one under the other, only
// the visible ones painted, at a zoom from 25 % to 400 %; search hits marked on the pages.
// It shows what it is given and tells the window about page and zoom changes.
class ReportPreview final : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportPreview)

public:
    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    void setReport(std::shared_ptr<const PreparedReport> report);
    // The colour around the pages.
    void setBackground(const QColor &colour);
    const PreparedReport *report() const { return m_report.get(); }
    void clear();

    int pageCount() const;
    // 1-based, as the status line shows it.
    int currentPage() const { return m_page + 1; }
    double zoom() const { return m_zoom; }

    // Finds the text from the current page on; false when no page holds it.
    bool find(const QString &text);
    bool findNext();
    const std::vector<PreviewHit> &hits() const { return m_hits; }

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void showPage(int page);
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();

signals:
    void pageChanged(int page, int count);
    void zoomChanged(double zoom);
    // A wheel notch, for the window's zoom box to apply (its text is the zoom's source).
    void wheelZoomed(double zoom);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageSize(std::size_t page) const; // pixels at the current zoom
    double pageTop(std::size_t page) const;
    void updateScrollBars();
    void updateCurrentPage();
    void showHit();

    std::shared_ptr<const PreparedReport> m_report;
    std::vector<double> m_tops; // page tops at zoom 1, in pixels
    double m_contentHeight = 0;
    double m_contentWidth = 0;
    double m_zoom = 1;
    int m_page = 0;
    QColor m_background = QColor(0xA0, 0xA0, 0xA0);
    int m_fromRight = 0; // horizontal scroll, counted from the right edge
    std::vector<PreviewHit> m_hits;
    std::size_t m_hit = 0;
};
} // namespace Durvan::Report
