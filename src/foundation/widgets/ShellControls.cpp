/*
 * Builds small named controls: a line edit and a label that take their object name when made, the
 * label also emitting clicked on a left press, and a helper that makes a captioned TQVColorButton
 * of the given width and 30 pixels high.
 */
#include "foundation/widgets/ShellControls.h"

#include "foundation/widgets/QVColorButton.h"

#include <QMouseEvent>

TShellEdit::TShellEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
}

TShellLabel::TShellLabel(const QString &name, const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setObjectName(name);
}

void TShellLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

TQVColorButton *MakeDialogButton(const QString &name, const QString &caption, int width, QWidget *parent)
{
    auto *button = new TQVColorButton(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    button->setFixedSize(width, 30);
    return button;
}
