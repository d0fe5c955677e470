/*
 * Keeps a click-through, focusless child layer placed over its parent by filtering the parent's
 * resize, child-added and show events.
 */
#include "foundation/widgets/QVOverlay.h"

#include <QEvent>

QVOverlay::QVOverlay(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    parent->installEventFilter(this);
}

bool QVOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()
        && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded || event->type() == QEvent::Show))
        follow();
    // Returning false lets the parent still handle every event.
    return false;
}

void QVOverlay::follow()
{
    setGeometry(parentWidget()->rect());
    raise();
}
