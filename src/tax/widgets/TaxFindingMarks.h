#pragma once

#include <QList>
#include <QWidget>

#include "tax/LevycoreValidation.h"

class QTableView;

// The marks of a validation's findings under the cells of a tax grid: a line along the bottom
// of each cell with a finding, in the colour of its most severe one. It lies on the grid's
// viewport and lets every click through.
class TaxFindingMarks final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxFindingMarks)

public:
    // The grid's columns from 1 hold the fields in table order.
    TaxFindingMarks(QTableView *view, QList<TLCFieldAttrib> fields);

    // Not owned; nullptr draws nothing.
    void setLogs(const TLCLogs *logs);
    // The most severe finding of a cell (column from 1, data row from 1); nothing without one.
    std::optional<TLCLogTypes> Finding(int col, int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTableView *m_view;
    QList<TLCFieldAttrib> m_fields;
    const TLCLogs *m_logs = nullptr;
};
