/*
 * Tab pages without a frame: the page control switches on document mode, and a sheet held in a tab
 * widget fills itself with a light colour.
 */
#include "foundation/widgets/QVCtrlsStyleHook.h"

#include <QPainter>

TPageControl::TPageControl(QWidget *parent) : QTabWidget(parent)
{
    // Document mode draws the pages without the frame round them.
    setDocumentMode(true);
}

TTabSheet::TTabSheet(QWidget *parent) : QWidget(parent)
{
}

void TTabSheet::paintEvent(QPaintEvent *event)
{
    // A page sits in the tab widget's inner stack, so the tab widget is two parents up.
    QWidget *holder = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (qobject_cast<QTabWidget *>(holder))
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xFA, 0xFA, 0xFA));
        return;
    }
    QWidget::paintEvent(event);
}
