/*
 * Draws two custom pieces of the queue window: a checkable button painted as a rounded track with
 * a sliding thumb and its caption, and an item delegate that turns the integer ordinal a list cell
 * holds into text and, for the status kind, into a coloured fill. The delegate's paint and
 * sizeHint both go through displayText, so the width a cell asks for matches the text it draws.
 * The switch mirrors its track, thumb and caption when the layout direction is right to left.
 */
#include "tax/widgets/TaxQueueControls.h"

#include <QPainter>
#include <QPainterPath>

#include "tax/LevycoreTypes.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Track size in pixels; sizeHint adds the gap, the caption width and 4 pixels of slack, and
// paintEvent centres the track vertically.
constexpr int TRACK_WIDTH = 40;
constexpr int TRACK_HEIGHT = 20;
constexpr int GAP = 6;
const QColor ON_COLOR(0x00, 0x80, 0x00);  // clGreen
const QColor OFF_COLOR(0x80, 0x80, 0x80); // clGray
const QColor TRACK_COLOR(0xE6, 0xE6, 0xE6);
// A cell's text sits this far below its top, as the list always drew it.
constexpr int TEXT_TOP = 2;
} // namespace

TaxToggleSwitch::TaxToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    // Checkable, so a click toggles isChecked, which paintEvent reads for the thumb's side and
    // colour; strong focus lets the keyboard reach the switch and brings up the dotted focus ring.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize TaxToggleSwitch::sizeHint() const
{
    // Width is track, gap, caption and 4 pixels: for a 30-pixel caption, 40 + 6 + 30 + 4 = 80.
    // Height is the larger of the track plus 4 and a text line plus 4.
    return {TRACK_WIDTH + GAP + fontMetrics().horizontalAdvance(text()) + 4,
            std::max(TRACK_HEIGHT + 4, fontMetrics().height() + 4)};
}

void TaxToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The track is centred vertically and kept one pixel in from the right edge in right to left,
    // or from the left edge otherwise.
    const int top = (height() - TRACK_HEIGHT) / 2;
    const QRect track(rtl ? width() - TRACK_WIDTH - 1 : 1, top, TRACK_WIDTH, TRACK_HEIGHT);
    const QColor thumbColor = isChecked() ? ON_COLOR : OFF_COLOR;
    painter.setPen(QPen(thumbColor, 1));
    // The fill is the on colour lightened to 180 percent when checked, or a fixed light grey when
    // not, while the outline always takes the thumb's colour.
    painter.setBrush(isChecked() ? ON_COLOR.lighter(180) : TRACK_COLOR);
    painter.drawRoundedRect(track, TRACK_HEIGHT / 2.0, TRACK_HEIGHT / 2.0);
    // On sits at the reading end of the track, as with every switch; right to left mirrors it.
    const bool thumbAtLeft = isChecked() ? rtl : !rtl;
    const int thumbSize = TRACK_HEIGHT - 6;
    // The thumb is inset 3 pixels inside the track: with the 20-pixel track it is 14 pixels
    // across, leaving 3 above and 3 below.
    const int thumbX = thumbAtLeft ? track.left() + 3 : track.right() - 3 - thumbSize;
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumbColor);
    painter.drawEllipse(QRect(thumbX, track.top() + 3, thumbSize, thumbSize));
    // The caption takes the room beyond the track and the gap, aligned towards the track so it
    // sits next to it in either direction.
    const QRect textRect =
        rtl ? QRect(0, 0, track.left() - GAP, height()) : QRect(track.right() + GAP, 0, width(), height());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
    // A dotted highlight ring two pixels outside the track marks keyboard focus.
    if (hasFocus())
    {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), TRACK_HEIGHT / 2.0, TRACK_HEIGHT / 2.0);
    }
}

TaxQueueCellDelegate::TaxQueueCellDelegate(Kind kind, QObject *parent) : QStyledItemDelegate(parent), m_kind(kind)
{
}

// The value is parsed from its text into an integer, and anything that is not a number shows as
// empty. Status ordinals outside 0 through the last status also show as empty, so no number is
// cast to a status outside the enum's range; subject ordinals go straight to the subject lookup.
QString TaxQueueCellDelegate::displayText(const QVariant &value, const QLocale &) const
{
    bool ok = false;
    const int ordinal = value.toString().toInt(&ok);
    if (!ok)
        return {};
    if (m_kind == Kind::Status)
    {
        const int last = static_cast<int>(TLCSendStatus::ssQueryError);
        return ordinal >= 0 && ordinal <= last ? GetSendStatusText(static_cast<TLCSendStatus>(ordinal)) : QString();
    }
    QString text;
    GetInvoiceSubjectText(ordinal, text);
    return text;
}

void TaxQueueCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::DisplayRole);
    // Empty or invalid cells get the stock drawing.
    if (!value.isValid() || value.toString().isEmpty())
    {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // One pixel narrower than the column, as the cells were always drawn.
    const QRect cell = option.rect.adjusted(0, 0, -1, 0);
    painter->save();
    QColor textColor = option.palette.color(QPalette::Text);
    // A selection fills the whole rect and switches to the highlighted text colour; a status
    // colour drawn next covers all but the last pixel column, and its black text replaces the
    // highlighted colour.
    if (option.state & QStyle::State_Selected)
    {
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
        textColor = option.palette.color(QPalette::HighlightedText);
    }
    if (m_kind == Kind::Status)
    {
        const int last = static_cast<int>(TLCSendStatus::ssQueryError);
        const int ordinal = value.toString().toInt();
        // Only an ordinal inside the status range looks up a colour; an invalid QColor leaves the
        // cell unfilled.
        const QColor fill =
            ordinal >= 0 && ordinal <= last ? GetSendStatusColor(static_cast<TLCSendStatus>(ordinal)) : QColor();
        if (fill.isValid())
        {
            painter->fillRect(cell, fill);
            textColor = Qt::black;
        }
    }
    painter->setPen(textColor);
    painter->setFont(option.font);
    // The text sits 3 pixels in from each side and TEXT_TOP down, top-aligned, at the reading edge
    // of the option's direction.
    const QRect textRect = cell.adjusted(3, TEXT_TOP, -3, 0);
    const Qt::Alignment align = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    painter->drawText(textRect, align, displayText(value, option.locale));
    painter->restore();
}

QSize TaxQueueCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Keeps the stock height but sets the width to the shown text plus 8 pixels, so column fitting
    // follows the mapped text rather than the raw ordinal.
    size.setWidth(option.fontMetrics.horizontalAdvance(displayText(index.data(Qt::DisplayRole), option.locale)) + 8);
    return size;
}
