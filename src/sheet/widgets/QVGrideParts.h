#pragma once

// What the grid's sources share: the fixed header and footer rows, the measures and colours they
// use, the fill handle's place and the editors' text.

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "foundation/ColorUtils.h"
#include "foundation/QVStringTools.h"
#include "foundation/QVTheme.h"
#include "sheet/NumberReading.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"

namespace QVGrideParts
{
inline constexpr int HeaderHeight = 48;
inline const char *const GregorianFormat = "yyyy/MM/dd";
inline constexpr int FilterButtonSize = 11;
inline constexpr int FillHandleSize = 7;
// Text of the filter lists, in both themes.
inline constexpr TColor FilterListText = 0x111111;

inline QColor tc(TColor color)
{
    return Durvan::colorFromTColor(color);
}

// A number, or a small calculation such as "2*3x4/2", reads left to right also in a right-to-left
// grid: left to the paragraph's direction its signs and operators would move ("-1,100" would
// show as "1,100-"). So shows every cell of a number column, and every number in a cell of
// another column or of the footer row (a count of -1, a sum).
inline QString shownText(const TQVGrideModel &model, int col, const QString &text)
{
    if (text.isEmpty() || !(model.IsFloatOnlyColumn(col) || Durvan::IsNumberCellText(text)))
        return text;
    return Durvan::IsolatedLeftToRight(text);
}

// The view under the grid: the grid decides where the keys that move the current cell lead.
class GrideView : public QTableView
{
public:
    explicit GrideView(TQVGride *grid) : QTableView(grid), m_grid(grid) {}

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex proposed = QTableView::moveCursor(action, modifiers);
        if (action == MoveNext || action == MovePrevious)
            return m_grid->TabTarget(action == MoveNext, proposed);
        if (action == MoveDown)
            return m_grid->DownTarget(modifiers, proposed);
        return proposed;
    }

private:
    TQVGride *m_grid;
};

// The fixed last row: the row count under the row numbers and each column's sum under it.
class GrideFooter : public QWidget
{
public:
    explicit GrideFooter(TQVGride *grid) : QWidget(grid), m_grid(grid) { setFixedHeight(TQVGride::DefaultRowHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const TQVGride::Colors &colors = m_grid->ThemeColors();
        p.fillRect(rect(), colors.footer);
        p.setPen(colors.footerText);
        QFont bold = m_grid->View()->font();
        bold.setBold(true);
        p.setFont(bold);
        QTableView *view = m_grid->View();
        TQVGrideModel *model = m_grid->Model();
        // The row count sits under the row numbers.
        const QWidget *numbers = view->verticalHeader();
        // Both sit in the grid, beside the footer rather than in it.
        const int numbersX = numbers->mapTo(m_grid, QPoint(0, 0)).x() - x();
        const QRect numbersRect(numbersX, 0, numbers->width(), height());
        const int footerRow = model->RowCount() - 1;
        const TQVGrideCellLook base{colors.footer, colors.footerText, false, false};
        const TQVGrideCellLook numbersLook = m_grid->CellLook(0, footerRow, base);
        if (numbersLook.brush != colors.footer)
            p.fillRect(numbersRect, numbersLook.brush);
        p.setPen(numbersLook.font);
        p.drawText(numbersRect, Qt::AlignCenter, model->FooterText(0));
        const QHeaderView *header = view->horizontalHeader();
        const int origin = view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
        p.setClipRect(QRect(origin, 0, view->viewport()->width(), height()));
        for (int c = 1; c < model->ColCount(); ++c)
        {
            if (header->isSectionHidden(c))
                continue;
            const QRect cell(origin + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            const TQVGrideCellLook look = m_grid->CellLook(c, footerRow, base);
            if (look.brush != colors.footer)
                p.fillRect(cell, look.brush);
            p.setPen(colors.footerBorder);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(look.font);
            p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignCenter, m_grid->ShownText(c, model->FooterText(c)));
        }
    }

private:
    TQVGride *m_grid;
};

// The column headers and the row numbers: the colour hook sees them, and each column header
// carries the button of its filter list.
class GrideHeader : public QHeaderView
{
public:
    GrideHeader(Qt::Orientation orientation, TQVGride *grid) : QHeaderView(orientation), m_grid(grid) {}

    // The filter button inside a section's rectangle: in its top left corner, where the
    // header's gradient is darkest.
    static QRect buttonIn(const QRect &section)
    {
        return QRect(section.left() + 3, section.top() + 3, FilterButtonSize, FilterButtonSize);
    }

    // A header of fixed thickness (both of the grid's are) is that thick whatever its captions
    // say: measuring every wrapped caption for the view's geometry would change nothing.
    QSize sizeHint() const override
    {
        if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
            return QSize(length(), minimumHeight());
        if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
            return QSize(minimumWidth(), length());
        return QHeaderView::sizeHint();
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        const bool horizontal = orientation() == Qt::Horizontal;
        const int col = horizontal ? logicalIndex : 0;
        const int row = horizontal ? 0 : logicalIndex + 1;
        const TQVGride::Colors &colors = m_grid->ThemeColors();
        const TQVGrideCellLook look = m_grid->CellLook(col, row, {QColor(), colors.fixedText, false, false});
        if (look.brush.isValid())
        {
            painter->save();
            painter->fillRect(rect, look.brush);
            painter->setPen(colors.footerBorder);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->setPen(look.font);
            painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap,
                              model()->headerData(logicalIndex, orientation()).toString());
            painter->restore();
        }
        else
        {
            painter->save();
            QHeaderView::paintSection(painter, rect, logicalIndex);
            painter->restore();
        }
        if (horizontal && logicalIndex > 0)
            paintFilterButton(painter, buttonIn(rect), m_grid->Model()->ColumnFiltered(logicalIndex), look.font);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (orientation() == Qt::Horizontal && event->button() == Qt::LeftButton)
        {
            const int col = logicalIndexAt(event->position().toPoint());
            if (col > 0 && m_grid->FilterButtonRect(col).contains(event->position().toPoint()))
            {
                m_grid->ShowFilterList(col);
                return;
            }
        }
        QHeaderView::mousePressEvent(event);
    }

private:
    // A funnel, filled while the column is filtered.
    static void paintFilterButton(QPainter *painter, const QRect &r, bool filtered, const QColor &color)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath funnel;
        funnel.moveTo(r.left(), r.top() + 1);
        funnel.lineTo(r.right(), r.top() + 1);
        funnel.lineTo(r.center().x() + 2, r.center().y() + 1);
        funnel.lineTo(r.center().x() + 2, r.bottom());
        funnel.lineTo(r.center().x() - 2, r.bottom() - 2);
        funnel.lineTo(r.center().x() - 2, r.center().y() + 1);
        funnel.closeSubpath();
        painter->setPen(QPen(color, 1.2));
        painter->setBrush(filtered ? QBrush(color) : QBrush(Qt::NoBrush));
        painter->drawPath(funnel);
        painter->restore();
    }

    TQVGride *m_grid;
};

// A list editor that says when its drop-down closes.

// The selection's handle inside its corner cell: at the corner where the selection ends, bottom
// left in a right-to-left grid.
inline QRect fillHandleIn(const QRect &cell, bool rightToLeft)
{
    const int x = rightToLeft ? cell.left() : cell.right() - FillHandleSize + 1;
    return QRect(x, cell.bottom() - FillHandleSize + 1, FillHandleSize, FillHandleSize);
}

QString editorText(QWidget *editor);
void setEditorText(QWidget *editor, const QString &text);
} // namespace QVGrideParts
