#pragma once

#include <functional>

class QWidget;

namespace Durvan
{
struct StockReport;
}

// The preview of a stock report inside the warehouse window. The program lays the report out on
// its report engine and provides this; the books only hand over the rows.
class IStockReportView
{
public:
    virtual ~IStockReportView() = default;
    virtual QWidget *widget() = 0;
    // Lays the report out and shows its first page.
    virtual void ShowReport(const Durvan::StockReport &report) = 0;
    // Asks for a printer and prints the laid-out pages.
    virtual void Print() = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void FirstPage() = 0;
    virtual void PriorPage() = 0;
    virtual void NextPage() = 0;
    virtual void LastPage() = 0;
    // From 0; -1 without pages.
    virtual int PageIndex() const = 0;
    virtual int PageCount() const = 0;
    virtual void setOnPageChanged(std::function<void()> handler) = 0;
};
