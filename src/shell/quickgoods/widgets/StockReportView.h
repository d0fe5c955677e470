#pragma once

#include <functional>

#include <QObject>

#include "books/IStockReportView.h"
#include "shell/quickgoods/StockReportLayout.h"

namespace Durvan::Report
{
class ReportPreview;
}

// The warehouse window's report preview: the stock report laid out with the program's layout and
// shown in the report preview.
class TStockReportView final : public QObject, public IStockReportView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TStockReportView)

public:
    // `context` gives the date and remark of each run; the report shows in the program's preview
    // control, as the invoice does.
    TStockReportView(std::function<Durvan::StockReportContext()> context, QWidget *parent);
    ~TStockReportView() override;

    QWidget *widget() override;
    void ShowReport(const Durvan::StockReport &report) override;
    void Print() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void FirstPage() override;
    void PriorPage() override;
    void NextPage() override;
    void LastPage() override;
    int PageIndex() const override;
    int PageCount() const override;
    void setOnPageChanged(std::function<void()> handler) override;

    Durvan::Report::ReportPreview *preview() const { return m_preview; }

private:
    std::function<Durvan::StockReportContext()> m_context;
    Durvan::Report::ReportPreview *m_preview;
    std::function<void()> m_onPageChanged;
};
