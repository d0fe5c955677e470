/*
 * Shows a one-line label's text cut at the right with an ellipsis to fit its present width, and
 * lets layouts shrink it down to that ellipsis alone. Painting and the tool tip both go through
 * shownText(), so the drawn text and the choice to show the whole text as a tip always agree.
 */
#include "foundation/widgets/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    const int ellipsis = fontMetrics().horizontalAdvance(QChar(0x2026));
    // The narrowest width is one ellipsis plus the margins, or the full text's width when that is
    // already smaller; the height stays QLabel's.
    return QSize(std::min(full.width(), ellipsis + margins.left() + margins.right() + 2 * margin()), full.height());
}

QString ElidedLabel::shownText() const
{
    const int room = contentsRect().width() - 2 * margin();
    // The room is clamped to zero when the margins take more than the contents width.
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    const QString shown = shownText();
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

bool ElidedLabel::event(QEvent *event)
{
    // A tool tip set on the label by its owner takes precedence; this one shows only when the text
    // is actually cut.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text())
    {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}
