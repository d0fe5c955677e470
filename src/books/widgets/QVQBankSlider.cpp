/*
 * Draws the quick-access tiles and the scroll area that holds them. Each tile paints its caption
 * and code. While the tile is hovered or focused, it also lays out round action buttons above the
 * code, and it reports clicks on those buttons apart from clicks on the tile itself. The slider
 * creates each tile as a child of a flow panel inside the scroll area. It tags each tile with its
 * insertion index so the panel keeps that order, copies part of its colours into each tile, and
 * re-emits tile clicks with the tile's index in Items. Items deletes the tiles on Clear and when
 * it is destroyed.
 */
#include "books/widgets/QVQBankSlider.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "books/widgets/QVFlowPanel.h"
#include "foundation/ColorUtils.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// This is the largest action-button side; layoutActionButtons shrinks the buttons from here.
constexpr int ACTION_BUTTON_SIZE = 35;
// Below this the values no longer read; a tile too low for it lets its buttons reach higher.
constexpr int SMALLEST_ACTION_BUTTON = 18;
// This is the corner's diameter; drawRoundedRect takes a radius, so paint halves it.
constexpr int CORNER = 20;
// The height of the strip at the bottom of the face where the code is written.
constexpr int KEY_HEIGHT = 15;
// No font is set below this point size, even if the text still does not fit.
constexpr int MIN_FONT_SIZE = 3;

QColor tcolor(TColor color)
{
    return Durvan::colorFromTColor(color);
}

// The largest size from `start` down (not below 3) at which the text's one-line width fits.
int fittingSize(const QFont &base, const QString &text, int start, double maxWidth)
{
    QFont font = base;
    // The size steps down one point at a time, checking sizes down to 4. If even 4 is too wide, 3
    // is returned without being checked.
    for (int size = start; size > MIN_FONT_SIZE; --size)
    {
        font.setPointSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= maxWidth)
            return size;
    }
    return MIN_FONT_SIZE;
}
} // namespace

TQVQBankSliderColors TQVQBankSliderColors::tileDefaults()
{
    // The values fill the fields in their declared order: border, fill, hover, caption, key, then
    // the three action-button colours.
    return {QColor(0xC0, 0xC0, 0xC0), tcolor(0x553535), tcolor(0x6F4F4F), tcolor(0xEEEEEE),
            tcolor(0xDDDDDD),         tcolor(0xF7853A), tcolor(0xFCC35C), tcolor(0xEEEEEE)};
}

TQVQBankSliderColors TQVQBankSliderColors::sliderDefaults()
{
    TQVQBankSliderColors colors = tileDefaults();
    colors.BorderColor = Qt::black;
    return colors;
}

// ---- the tile

TQVQBankSliderButton::TQVQBankSliderButton(QWidget *parent) : QWidget(parent)
{
    // Tab focus lets the keyboard reach a tile, and focus counts as hover, so the buttons show.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Mouse tracking sends moves even with no button pressed; mouseMoveEvent needs these to follow
    // the button under the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void TQVQBankSliderButton::setKey(const QString &key)
{
    m_key = key;
    update();
}

void TQVQBankSliderButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TQVQBankSliderButton::setActionBtnCaptions(const QStringList &captions)
{
    m_actionCaptions = captions;
    update();
}

void TQVQBankSliderButton::setPadd(int padd)
{
    m_padd = padd;
    update();
}

void TQVQBankSliderButton::setActionBtnSpace(int space)
{
    m_actionBtnSpace = space;
    update();
}

void TQVQBankSliderButton::setColors(const TQVQBankSliderColors &colors)
{
    m_colors = colors;
    update();
}

QRect TQVQBankSliderButton::innerBox() const
{
    // Each side is inset by m_padd, and the right and bottom sides by one pixel more, so the
    // border drawn on the box's edge stays inside the widget.
    return rect().adjusted(m_padd, m_padd, -m_padd - 1, -m_padd - 1);
}

QList<QRect> TQVQBankSliderButton::layoutActionButtons() const
{
    QList<QRect> rects;
    // The buttons' horizontal area is the face's painted margins plus one button spacing on each
    // side.
    const QRect box = innerBox().adjusted(4 + m_actionBtnSpace, 10, -4 - m_actionBtnSpace, -10);
    const int bottom = keyArea().top() - 1;
    if (m_actionCaptions.isEmpty())
        return rects;
    const int count = static_cast<int>(m_actionCaptions.size());
    // The buttons stay between the face's centre and the code: a click on the middle of the tile
    // is always the tile's own (one of the goods), and the code stays readable. They are as large
    // as that band lets them be.
    const int band = bottom - rect().center().y();
    int size = ACTION_BUTTON_SIZE;
    int step = 0;
    int perRow = 0;
    int rows = 0;
    // Sizes are tried from 35 down. At each size the loop works out how many buttons fit in a row
    // and how many rows the count needs. It stops at the first size whose rows fit in the band, or
    // at 18 whether they fit or not. For example, with 7 buttons, spacing 5, a 150 px box and an
    // 80 px band: at 35 the step is 40, 3 fit a row, and 3 rows take 115 px. At 32 the step is 37,
    // 4 fit a row, and 2 rows take 69 px, which fits.
    for (;; --size)
    {
        step = m_actionBtnSpace + size;
        perRow = box.width() / step;
        rows = perRow > 0 ? (count + perRow - 1) / perRow : 0;
        if (size <= SMALLEST_ACTION_BUTTON || (perRow > 0 && rows * step - m_actionBtnSpace <= band))
            break;
    }
    // If not one button fits across even at the smallest size, no buttons are laid out.
    if (perRow <= 0)
        return rects;
    // The last row's bottom edge lands on `bottom`, one pixel above the code area, and the rows
    // stack upward from there. At the smallest size they can rise past the band.
    const int top = bottom + m_actionBtnSpace - rows * step + 1;
    // The buttons read in the panel's direction: the first one at the right end in Persian.
    const bool rightToLeft = isRightToLeft();
    for (int i = 0; i < m_actionCaptions.size(); ++i)
    {
        const int offset = (i % perRow) * step;
        // Both directions measure from box.left(), so the row covers the same span; only the order
        // of the buttons reverses.
        const int left = rightToLeft ? box.left() + (perRow - 1) * step - offset : box.left() + offset;
        rects.append(QRect(left, top + (i / perRow) * step, size, size));
    }
    return rects;
}

QRect TQVQBankSliderButton::keyArea() const
{
    const QRect box = innerBox().adjusted(4, 10, -4, -10);
    // The code sits in the last KEY_HEIGHT pixel rows of the same inset box that paint uses.
    return QRect(box.left(), box.bottom() - KEY_HEIGHT + 1, box.width(), KEY_HEIGHT);
}

int TQVQBankSliderButton::actionButtonAt(QPoint point) const
{
    // Only the rectangles from the last paint are checked, so before the first hovered paint, and
    // while the tile is not hovered, no button is found.
    for (int i = 0; i < FBtnRects.size(); ++i)
    {
        if (FBtnRects.at(i).contains(point))
            return i;
    }
    return -1;
}

void TQVQBankSliderButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRect box = innerBox();
    painter.setPen(m_colors.BorderColor);
    painter.setBrush(FIsHover ? m_colors.HoverColor : m_colors.FillColor);
    painter.drawRoundedRect(box, CORNER / 2.0, CORNER / 2.0);

    box.adjust(4, 10, -4, -10);
    // pointSize() is -1 for a font sized in pixels; this floor keeps the sizes derived from it
    // valid.
    const int baseSize = std::max(font().pointSize(), MIN_FONT_SIZE + 1);
    // The caption takes the face minus 20 px at the bottom, which is left for the code.
    QRect captionArea(box.left(), box.top(), box.width(), std::max(0, box.height() - 20));
    // While the buttons show, the caption moves up over them on one line, smaller if need be.
    const QList<QRect> buttons = FIsHover ? layoutActionButtons() : QList<QRect>();
    int lines = 2;
    // Only when the top row of buttons, plus a 2 px gap, reaches into the caption area does the
    // caption end above the buttons.
    if (!buttons.isEmpty() && buttons.first().top() - 2 < captionArea.bottom())
    {
        captionArea.setBottom(std::max(captionArea.top(), buttons.first().top() - 2));
        lines = 1;
    }
    QFont captionFont = font();
    // The width limit is 90% of the area's width times the line count, so a caption on two lines
    // may be up to 1.8 area widths long. The search starts 4 points above the base size.
    captionFont.setPointSize(fittingSize(font(), m_caption, baseSize + 4,
                                         std::round(0.9 * lines * captionArea.width())));
    // On one line, the size also drops until a line's height fits the shortened area.
    while (lines == 1 && captionFont.pointSize() > MIN_FONT_SIZE
           && QFontMetrics(captionFont).height() > captionArea.height())
        captionFont.setPointSize(captionFont.pointSize() - 1);
    painter.setFont(captionFont);
    painter.setPen(m_colors.CaptionColor);
    painter.drawText(captionArea, Qt::AlignCenter | Qt::TextWordWrap, m_caption);

    const QRect keyArea = this->keyArea();
    QFont keyFont = font();
    keyFont.setPointSize(std::max(MIN_FONT_SIZE, baseSize - 2));
    painter.setFont(keyFont);
    painter.setPen(m_colors.KeyColor);
    painter.drawText(keyArea, Qt::AlignCenter, m_key);

    // The rectangles are cleared on each paint, so they only ever describe the tile as it was last
    // painted.
    FBtnRects.clear();
    if (!FIsHover)
        return;
    FBtnRects = layoutActionButtons();
    for (int i = 0; i < FBtnRects.size(); ++i)
    {
        const QRect square = FBtnRects.at(i);
        // The highlight follows FMousePos, which mouseMoveEvent stores.
        const bool hovered = square.contains(FMousePos);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hovered ? m_colors.ActionBtnHoverColor : m_colors.ActionBtnColor);
        painter.drawEllipse(square);
        const QString value = m_actionCaptions.at(i);
        QFont valueFont = font();
        // Each value gets its own size: the largest at which it fits the circle's width less 6 px.
        valueFont.setPointSize(fittingSize(font(), value, baseSize + 4, square.width() - 6));
        painter.setFont(valueFont);
        painter.setPen(m_colors.ActionBtnTextColor);
        painter.drawText(square, Qt::AlignCenter | Qt::TextSingleLine, value);
    }
}

void TQVQBankSliderButton::setHover(bool hover)
{
    if (FIsHover == hover)
        return;
    FIsHover = hover;
    // Leaving hover forgets the highlighted button, so the next hover's first move over a button
    // repaints.
    if (!hover)
        FLastHoverBtn = -1;
    update();
}

void TQVQBankSliderButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHover(true);
}

void TQVQBankSliderButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // The tile stays hovered while it keeps keyboard focus.
    setHover(hasFocus());
}

void TQVQBankSliderButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    setHover(true);
}

void TQVQBankSliderButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The tile stays hovered while the pointer is still over it.
    setHover(underMouse());
}

void TQVQBankSliderButton::mouseMoveEvent(QMouseEvent *event)
{
    FMousePos = event->position().toPoint();
    if (!FIsHover)
        setHover(true);
    // Before the first hovered paint the painted rectangles are empty, so the layout is worked out
    // here instead.
    const QList<QRect> rects = FBtnRects.isEmpty() ? layoutActionButtons() : FBtnRects;
    int inside = -1;
    for (int i = 0; i < rects.size(); ++i)
    {
        if (rects.at(i).contains(FMousePos))
            inside = i;
    }
    // The tile repaints only when the pointer moves onto another button or off all of them.
    if (inside != FLastHoverBtn)
    {
        FLastHoverBtn = inside;
        update();
    }
}

void TQVQBankSliderButton::mouseReleaseEvent(QMouseEvent *event)
{
    FMousePos = event->position().toPoint();
    // A release outside the tile, after a press inside and a drag out, emits nothing.
    if (!rect().contains(FMousePos))
        return;
    // The buttons count where they would be painted, also before the first hovered paint.
    const QList<QRect> rects = layoutActionButtons();
    for (int i = 0; i < rects.size(); ++i)
    {
        if (rects.at(i).contains(FMousePos))
        {
            // i is the button's index in m_actionCaptions, not its place on screen, which differs
            // in right-to-left.
            emit OnClickActionBtns(event->button(), m_actionCaptions.at(i), event->modifiers(), i);
            return;
        }
    }
    emit OnClick(event->button(), event->modifiers());
}

// ---- the list of tiles

void TQVQBankSliderButtonList::Clear()
{
    // The tiles are deleted here, so pointers taken from at() become dangling.
    qDeleteAll(m_tiles);
    m_tiles.clear();
}

int TQVQBankSliderButtonList::indexOf(const TQVQBankSliderButton *tile) const
{
    // QList::indexOf gives -1 for a tile not in the list; the const_cast is needed because the
    // list holds non-const pointers.
    return static_cast<int>(m_tiles.indexOf(const_cast<TQVQBankSliderButton *>(tile)));
}

// ---- the slider

TQVQBankSlider::TQVQBankSlider(QWidget *parent) : QScrollArea(parent), FFPanel(new TQVFlowPanel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setTracking(true);
    setWidget(FFPanel);
    // The scroll area does not resize the panel. resizeEvent sets its width to the viewport's, and
    // the flow panel's AutoHeight sets its height, so the vertical bar covers every row.
    setWidgetResizable(false);
    FFPanel->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

TQVQBankSlider::~TQVQBankSlider()
{
    Items.Clear();
}

void TQVQBankSlider::giveColors(TQVQBankSliderButton *tile) const
{
    // The tile keeps its own hover, caption and key colours; only the fill, the border and the
    // three action-button colours come from the slider.
    TQVQBankSliderColors colors = tile->colors();
    colors.FillColor = m_colors.FillColor;
    colors.BorderColor = m_colors.BorderColor;
    colors.ActionBtnColor = m_colors.ActionBtnColor;
    colors.ActionBtnHoverColor = m_colors.ActionBtnHoverColor;
    colors.ActionBtnTextColor = m_colors.ActionBtnTextColor;
    tile->setColors(colors);
}

void TQVQBankSlider::setColors(const TQVQBankSliderColors &colors)
{
    m_colors = colors;
    for (int i = 0; i < Items.count(); ++i)
        giveColors(Items.at(i));
}

TQVQBankSliderButton *TQVQBankSlider::Add(const QString &caption, const QString &key, const QString &buttons)
{
    auto *tile = new TQVQBankSliderButton(FFPanel);
    tile->setObjectName(u"QSTile"_s + QString::number(Items.count()));
    tile->setCaption(caption);
    tile->setKey(key);
    tile->setPadd(0);
    // The tag is the insertion index, which the flow panel sorts by, so tiles appear in the order
    // they were added.
    tile->setTag(Items.count());
    // Values are split on \r\n only. An empty string gives no buttons, where split would give one
    // empty value.
    tile->setActionBtnCaptions(buttons.isEmpty() ? QStringList() : buttons.split(u"\r\n"_s));
    giveColors(tile);
    connect(tile, &TQVQBankSliderButton::OnClickActionBtns, this,
            [this, tile](Qt::MouseButton button, const QString &value, Qt::KeyboardModifiers shift, int index) {
                // The tile's index is looked up when the signal fires, not captured when the tile
                // is added.
                emit OnClickActionBtns(button, value, shift, Items.indexOf(tile), index);
            });
    connect(tile, &TQVQBankSliderButton::OnClick, this,
            [this, tile](Qt::MouseButton button, Qt::KeyboardModifiers shift) {
                emit OnClick(button, shift, Items.indexOf(tile));
            });
    Items.append(tile);
    tile->show();
    // Realign places the new tile and, with AutoHeight, makes the panel taller.
    FFPanel->Realign();
    return tile;
}

void TQVQBankSlider::Clear()
{
    Items.Clear();
    FFPanel->Realign();
}

void TQVQBankSlider::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The width follows the viewport while the height set by the flow panel is kept.
    FFPanel->resize(viewport()->width(), FFPanel->height());
    FFPanel->Realign();
}

void TQVQBankSlider::wheelEvent(QWheelEvent *event)
{
    // One step a turn of the wheel, whatever the turn's size.
    QScrollBar *bar = verticalScrollBar();
    // A turn of the wheel scrolls one single step, whatever its size.
    const int delta = event->angleDelta().y();
    if (delta > 0)
        bar->setValue(bar->value() - bar->singleStep());
    else if (delta < 0)
        bar->setValue(bar->value() + bar->singleStep());
    // Accepting the event keeps the wheel event from reaching the parent.
    event->accept();
}
