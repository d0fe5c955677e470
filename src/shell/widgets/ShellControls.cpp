/*
 * Thin Qt widgets that take their object name at construction; the label also emits clicked on a
 * left-button press before its usual press handling.
 */
#include "shell/widgets/ShellControls.h"

#include <QMouseEvent>

TShellEdit::TShellEdit(const QString &name, QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(name);
}

TShellLabel::TShellLabel(const QString &name, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(name);
}

void TShellLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}
