/*
 * Paints a flat button itself and keeps its own state in four flags for hover, focus, press and an
 * open drop-down. The event handlers set the flags, and paintEvent reads them to pick the face
 * colour, the focus ring and the picture. A click raises OnClick and then triggers the attached
 * action; it comes from a left release that a helper judges, or from Return, Enter or Space. A
 * press on the drop-down part, or the Down key, opens the menu instead. Setters go through assign,
 * and an attached action drives the caption, enabled state and picture index through
 * syncFromAction.
 */
#include "foundation/widgets/QVColorButton.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

template <typename T>
void TQVColorButton::assign(T &field, const T &value, Repaint when)
{
    // An unchanged value neither stores nor repaints.
    if (field == value)
        return;
    field = value;
    // repaint draws at once; update only schedules a paint.
    if (when == Repaint::now)
        repaint();
    else
        update();
}

TQVColorButton::TQVColorButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    resize(75, 25);
}

TQVColorButton::~TQVColorButton() = default;

void TQVColorButton::setBackColor(const QColor &color)
{
    assign(FBackColor, color, Repaint::later);
}

void TQVColorButton::setForeColor(const QColor &color)
{
    assign(FForeColor, color, Repaint::later);
}

void TQVColorButton::setHoverColor(const QColor &color)
{
    assign(FHoverColor, color, Repaint::later);
}

void TQVColorButton::setPressColor(const QColor &color)
{
    assign(FPressColor, color, Repaint::later);
}

void TQVColorButton::setDisableColor(const QColor &color)
{
    assign(FDisableColor, color, Repaint::now);
}

void TQVColorButton::setCurve(int curve)
{
    assign(FCurve, curve, Repaint::now);
}

void TQVColorButton::setSpace(int space)
{
    assign(FSpace, space, Repaint::now);
}

void TQVColorButton::setWordWrap(bool wrap)
{
    assign(FWordWrap, wrap, Repaint::now);
}

void TQVColorButton::setCaption(const QString &caption)
{
    if (caption != FCaption)
    {
        FCaption = caption;
        // The size hint depends on the caption's width, so layouts must ask again.
        updateGeometry();
        update();
    }
}

void TQVColorButton::setStyle(TButtonStyle style)
{
    assign(FStyle, style, Repaint::now);
}

void TQVColorButton::setImages(const QList<QPixmap> &images)
{
    // Always repaints, with no equality check.
    FImages = images;
    repaint();
}

void TQVColorButton::setImageIndex(int index)
{
    assign(FImageIndex, index, Repaint::now);
}

void TQVColorButton::setImageAlignment(TImageAlignment alignment)
{
    assign(FImageAlignment, alignment, Repaint::now);
}

void TQVColorButton::setImageMargins(const QMargins &margins)
{
    assign(FImageMargins, margins, Repaint::now);
}

void TQVColorButton::setAction(QAction *action)
{
    // Drops every connection from the previous action to this button.
    if (FAction)
        disconnect(FAction, nullptr, this, nullptr);
    FAction = action;
    if (action)
    {
        // Seeds the last-seen caption with the current one, so the first sync always takes the
        // action's text. With caption "Save" and action text "Store", the caption becomes "Store";
        // if the caption is later set to "Other", later action changes leave it alone.
        m_actionCaption = FCaption;
        connect(action, &QAction::changed, this, &TQVColorButton::syncFromAction);
        syncFromAction();
    }
}

void TQVColorButton::syncFromAction()
{
    if (FCaption == m_actionCaption)
        setCaption(FAction->text());
    m_actionCaption = FAction->text();
    setEnabled(FAction->isEnabled());
    // The picture index comes from a dynamic property on the action, used only when it is set.
    const QVariant index = FAction->property("ImageIndex");
    if (index.isValid())
        setImageIndex(index.toInt());
}

QSize TQVColorButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A caption 100 px wide gives a width of 120; any caption under 55 px gives the minimum of 75.
    return QSize(std::max(75, metrics.horizontalAdvance(FCaption) + 20), std::max(25, metrics.height() + 8));
}

int TQVColorButton::currentImageIndex() const
{
    // Order of choice: disabled, then pressed, then hover, then the normal index; -1 means not
    // set.
    if (!isEnabled() && FDisabledImageIndex >= 0)
        return FDisabledImageIndex;
    if (FPressed && FPressedImageIndex >= 0)
        return FPressedImageIndex;
    if (FMouseInControl && FHotImageIndex >= 0)
        return FHotImageIndex;
    return FImageIndex;
}

void TQVColorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, FCurve > 0);
    // Clears to the background first, so rounded corners show the parent's colour.
    painter.fillRect(rect(), palette().color(backgroundRole()));

    QRect face = rect();
    QColor brush = FBackColor;
    if (!isEnabled())
        brush = FDisableColor;
    else if (FPressed)
    {
        brush = FPressColor;
        // A pressed face shrinks by 1 px on each side, which looks like a push.
        face.adjust(1, 1, -1, -1);
    }
    else if (FMouseInControl)
        brush = FHoverColor;
    painter.setBrush(brush);
    painter.setPen(Qt::NoPen);
    if (FCurve > 0)
        painter.drawRoundedRect(QRectF(face), FCurve / 2.0, FCurve / 2.0);
    else
        painter.drawRect(QRectF(face));
    if (FFocused)
    {
        // A keyboard user must see at once which button Enter presses: a thin grey line on the
        // coloured face went unseen, so the focus is a ring in the window's text colour with a
        // line of the caption's colour inside it, one of which stands out on any face.
        const qreal radius = FCurve / 2.0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
        painter.drawRoundedRect(QRectF(face).adjusted(1, 1, -1, -1), radius, radius);
        painter.setPen(QPen(FForeColor, 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(face).adjusted(3.5, 3.5, -3.5, -3.5), radius, radius);
    }

    QRect content = rect();
    if (FStyle == TButtonStyle::bsSplitButton)
        content.setRight(content.right() - Durvan::SplitButtonPartWidth);
    if (!FImages.isEmpty())
    {
        const QSize imageSize = FImages.constFirst().size();
        const Durvan::ImagePlacement place =
            Durvan::PlaceButtonImage(content, imageSize, FImageAlignment, FImageMargins);
        const int index = currentImageIndex();
        // An index out of range draws no picture, but the picture's place is still taken from the
        // content.
        if (index >= 0 && index < FImages.size())
            painter.drawPixmap(place.image, FImages.at(index));
        content = place.content;
    }

    const QColor fontColor = isEnabled() ? FForeColor : palette().color(QPalette::Disabled, QPalette::ButtonText);
    if (FStyle == TButtonStyle::bsSplitButton)
    {
        const int w = width();
        painter.setPen(palette().color(QPalette::Dark));
        // Two divider lines, dark at w - 15 and light at w - 14, then an arrow whose rows narrow
        // from 7 px at cy - 3 to a single point at cy.
        painter.drawLine(w - 15, 3, w - 15, height() - 4);
        painter.setPen(isEnabled() ? Durvan::colorFromTColor(0xCCCCCC) : fontColor);
        painter.drawLine(w - 14, 3, w - 14, height() - 4);
        painter.setPen(fontColor);
        const int cx = w - 8;
        const int cy = height() / 2 + 1;
        for (int n = 3; n >= 0; --n)
            painter.drawLine(cx - n, cy - n, cx + n, cy - n);
    }

    if (!FCaption.isEmpty())
    {
        // Keeps 5 px between the caption and each side.
        content.adjust(5, 0, -5, 0);
        painter.setPen(FForeColor);
        painter.setFont(font());
        painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
}

void TQVColorButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    // The helper decides from the point and the style whether the press lands on the drop-down
    // part.
    if (Durvan::ColorButtonPressOpensDropDown(event->position().toPoint(), width(), FStyle))
        openDropDown();
    else if (!FDropDown)
        FPressed = true;
    repaint();
}

void TQVColorButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The helper decides from the point, the size, the press flag and the drop-down flag whether
    // the release counts as a click.
    if (Durvan::ColorButtonReleaseClicks(event->position().toPoint(), size(), FPressed, FDropDown, FStyle))
        click();
    FPressed = false;
    repaint();
    // Cleared after the check, so the release that ends a drop-down press does not click.
    FDropDown = false;
}

void TQVColorButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key())
    {
    case Qt::Key_Down:
        openDropDown();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Auto-repeats are ignored, so holding the key clicks only once.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TQVColorButton::click()
{
    emit OnClick();
    if (FAction)
        FAction->trigger();
}

void TQVColorButton::openDropDown()
{
    emit OnDropDownClick();
    if (FDropDownMenu)
    {
        // The flag is set only when a menu exists, and the menu opens under the button's
        // bottom-left corner.
        FDropDown = true;
        FDropDownMenu->popup(mapToGlobal(rect().bottomLeft()));
    }
}

void TQVColorButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    FMouseInControl = true;
    update();
    emit OnMouseEnter();
}

void TQVColorButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    FMouseInControl = false;
    update();
    emit OnMouseLeave();
}

void TQVColorButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    FFocused = true;
    // Receiving focus clears the drop-down flag, so the next press can mark the face pressed
    // again.
    FDropDown = false;
    update();
}

void TQVColorButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    FFocused = false;
    update();
}

void TQVColorButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Paint depends on the enabled state and the font, so either change repaints.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}
