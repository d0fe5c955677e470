/*
 * Places a widget's direct children in a grid of equal-width cells and recomputes the grid
 * whenever the width or a layout property changes. Each setter stores its value and realigns at
 * once, so the properties can be set in any order.
 */
#include "books/widgets/QVFlowPanel.h"

#include <algorithm>

#include <QVariant>

TQVFlowPanel::TQVFlowPanel(QWidget *parent) : QWidget(parent)
{
}

void TQVFlowPanel::setBlockWidth(int width)
{
    m_blockWidth = width;
    Realign();
}

void TQVFlowPanel::setBlockHeight(int height)
{
    m_blockHeight = height;
    Realign();
}

void TQVFlowPanel::setPadd(int padd)
{
    m_padd = padd;
    Realign();
}

void TQVFlowPanel::setSpace(int space)
{
    m_space = space;
    Realign();
}

void TQVFlowPanel::setAutoHeight(bool automatic)
{
    m_autoHeight = automatic;
    Realign();
}

int TQVFlowPanel::columnsFor(int clientWidth) const
{
    // Each column takes a block plus one space, but the last column needs no trailing space, so
    // m_space is added back. For example, width 430, padding 5, space 10 and block 200 give
    // (430+10-10)/210 = 2 columns.
    return std::max(1, (clientWidth + m_space - 2 * m_padd) / std::max(1, m_space + m_blockWidth));
}

void TQVFlowPanel::Realign()
{
    // setFixedHeight can resize the panel and re-enter Realign through resizeEvent; this flag
    // stops that recursion.
    if (m_realigning)
        return;
    m_realigning = true;
    QList<QWidget *> children;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    {
        if (child->property("Tag").toInt() >= 0)
            children.append(child);
    }
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        return a->property("Tag").toInt() < b->property("Tag").toInt();
    });
    const int columns = columnsFor(width());
    // The cells widen to share the spare width: in the example above, 440/2 = 220, so each block
    // is 210 wide.
    const int cell = (width() + m_space - 2 * m_padd) / columns;
    for (int i = 0; i < children.size(); ++i)
    {
        const int row = i / columns;
        // Counted from the right when the panel runs right to left.
        int column = i % columns;
        if (layoutDirection() == Qt::RightToLeft)
            column = columns - 1 - column;
        children.at(i)->setGeometry(cell * column + m_padd, m_padd + row * (m_blockHeight + m_space),
                                    std::max(0, cell - m_space), m_blockHeight);
    }
    if (m_autoHeight)
    {
        // The row count is rounded up, so 5 children in 2 columns make 3 rows. The height formula
        // leaves out the last row's trailing space.
        const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
        setFixedHeight(std::max(0, rows * (m_blockHeight + m_space) + 2 * m_padd - m_space));
    }
    m_realigning = false;
}

void TQVFlowPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Realign();
}
