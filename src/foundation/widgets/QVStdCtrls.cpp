/*
 * Builds the program's input controls on Qt widgets. Each bordered control mixes in QVBordered,
 * whose constructor puts a QVBorderOverlay child on the control. The setters store a value and ask
 * the overlay to repaint; the overlay's paintEvent reads the values back through its owner pointer
 * and draws the frame and state bar for the control's variant. The data-aware subclasses only
 * register with a QDataWidgetMapper, and the check box and radio button paint a stored caption
 * after the base paint. Free helpers set a date edit's direction before its format and keep a
 * memo's lines at its reading edge.
 */
#include "foundation/widgets/QVStdCtrls.h"

#include <QDataWidgetMapper>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextOption>

#include "foundation/ColorUtils.h"
#include "foundation/widgets/QVOverlay.h"

// The see-through layer that draws the frame and the state bar over a bordered control.
class QVBorderOverlay final : public QVOverlay
{
public:
    // Placed at once, because the parent's filter only moves it on later resize, child-added or
    // show events.
    QVBorderOverlay(QWidget *control, const QVBordered *owner) : QVOverlay(control), m_owner(owner) { follow(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Edits and date pickers share paintFrame with memos; only the memo flag changes its path.
        if (m_owner->paintVariant() == QVBordered::PaintVariant::pvCombo)
            paintCombo(painter);
        else
            paintFrame(painter, m_owner->paintVariant() == QVBordered::PaintVariant::pvMemo);
    }

private:
    // Drawing in the control's Base colour hides a line, so a hidden border blends into the
    // control.
    QColor controlColor() const { return parentWidget()->palette().color(QPalette::Base); }

    // Rectangles here count their right and bottom edges as outside, as the frame rules do.
    static void frameRect(QPainter &painter, int left, int top, int right, int bottom, const QColor &color)
    {
        // An empty or inverted rectangle draws nothing. Example: left 1, top 1, right 9, bottom 19
        // draws columns 1 and 8 and rows 1 and 18.
        if (right <= left || bottom <= top)
            return;
        painter.fillRect(left, top, right - left, 1, color);
        painter.fillRect(left, bottom - 1, right - left, 1, color);
        painter.fillRect(left, top, 1, bottom - top, color);
        painter.fillRect(right - 1, top, 1, bottom - top, color);
    }

    void paintFrame(QPainter &painter, bool memo)
    {
        const int right = width();
        // With the bottom border the frame reaches below the control, where it is clipped away.
        const int bottom = height() + (m_owner->ShowBottomBorder() ? 4 : 0);
        if (memo)
            fillAroundChildren(painter);
        if (!memo || m_owner->ShowBorder())
        {
            frameRect(painter, 0, 0, right, bottom, m_owner->ShowBorder() ? m_owner->BorderColor() : controlColor());
            frameRect(painter, 1, 1, right - 1, bottom - 1, controlColor());
        }
        // A state without a colour draws no bar.
        const auto state = Durvan::StateStatusColor(m_owner->StateStatus());
        if (!state)
            return;
        const QColor color = Durvan::colorFromTColor(*state);
        // Inside the frame when it shows, else over the control's edge.
        const int innerBottom = bottom - 1;
        if (m_owner->ShowBorder())
            painter.fillRect(QRect(QPoint(1, innerBottom - 3), QPoint(right - 2, innerBottom - 1)), color);
        else
            painter.fillRect(QRect(QPoint(0, innerBottom - 3), QPoint(right - 1, innerBottom)), color);
    }

    // A memo leaves a band between its frame and its text area that nothing else paints.
    void fillAroundChildren(QPainter &painter)
    {
        // The band starts as the whole overlay; each visible direct child of the memo, such as the
        // viewport, is cut out of it.
        QRegion band(rect());
        const QList<QWidget *> children = parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const QWidget *child : children)
        {
            // The overlay itself is skipped, or it would cut away the whole band.
            if (child != this && child->isVisible())
                band -= child->geometry();
        }
        // Saved and restored so the clip does not limit the frame drawn next.
        painter.save();
        painter.setClipRegion(band);
        painter.fillRect(rect(), controlColor());
        painter.restore();
    }

    void paintCombo(QPainter &painter)
    {
        const int w = width();
        const int h = height();
        // Flattens the style's raised edges round the edit part; a drop-down list keeps its face.
        const auto *combo = qobject_cast<const QComboBox *>(parentWidget());
        // Two rings in the Base colour, one and two pixels in, cover the style's edge round an
        // editable combo.
        if (combo && combo->isEditable())
        {
            frameRect(painter, 1, 1, w - 1, h - 1, controlColor());
            frameRect(painter, 2, 2, w - 2, h - 2, controlColor());
        }
        frameRect(painter, 0, 0, w, h, m_owner->ShowBorder() ? m_owner->BorderColor() : controlColor());
        // The white strip covers the two bottom rows, the frame's bottom line included.
        if (m_owner->ShowBottomBorder())
            painter.fillRect(0, h - 2, w, 2, Qt::white);
        const auto state = Durvan::StateStatusColor(m_owner->StateStatus());
        if (!state)
            return;
        const QColor color = Durvan::colorFromTColor(*state);
        // With the border the bar fills rows h-3 and h-2 inside the frame; without it rows h-3 to
        // h-1 across the full width.
        if (m_owner->ShowBorder())
            painter.fillRect(QRect(QPoint(1, h - 3), QPoint(w - 2, h - 2)), color);
        else
            painter.fillRect(QRect(QPoint(0, h - 3), QPoint(w - 1, h - 1)), color);
    }

    const QVBordered *m_owner;
};

// Each control lists its Qt base before this mixin, so the control's QWidget exists when the
// overlay is parented to it, and Qt deletes the overlay with the control.
QVBordered::QVBordered(QWidget *control, PaintVariant variant)
    : m_overlay(new QVBorderOverlay(control, this)), m_variant(variant)
{
}

void QVBordered::repaintBorder()
{
    m_overlay->update();
}

void QVBordered::setShowBottomBorder(bool value)
{
    m_showBottomBorder = value;
    // Cleared only by the date picker, which then stores the value without repainting.
    if (m_repaintOnBottomBorder)
        repaintBorder();
}

void QVBordered::setShowBorder(bool value)
{
    m_showBorder = value;
    if (m_variant == PaintVariant::pvMemo)
    {
        // A QPlainTextEdit is a QFrame, so for a memo the cast succeeds and its own box frame
        // follows ShowBorder.
        if (auto *frame = qobject_cast<QFrame *>(m_overlay->parentWidget()))
            frame->setFrameShape(value ? QFrame::Box : QFrame::NoFrame);
    }
    repaintBorder();
}

void QVBordered::setStateStatus(TQVStateStatus value)
{
    m_stateStatus = value;
    repaintBorder();
}

void QVBordered::setBorderColor(const QColor &value)
{
    m_borderColor = value;
    repaintBorder();
}

TQVEdit::TQVEdit(QWidget *parent) : QLineEdit(parent), QVBordered(this, PaintVariant::pvFrame)
{
    // The line edit keeps its own frame; the overlay paints over it.
    setFrame(true);
}

TQVButtonedEdit::TQVButtonedEdit(QWidget *parent) : QLineEdit(parent), QVBordered(this, PaintVariant::pvFrame)
{
}

TQVMemo::TQVMemo(QWidget *parent) : QPlainTextEdit(parent), QVBordered(this, PaintVariant::pvMemo)
{
    // A one-pixel box frame, switched off by setShowBorder when the border is hidden.
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // Room for the state bar below the text.
    setViewportMargins(1, 1, 1, 3);
    Durvan::FollowReadingEdge(this);
}

TQVComboBox::TQVComboBox(QWidget *parent) : QComboBox(parent), QVBordered(this, PaintVariant::pvCombo)
{
}

TQVDateTimePicker::TQVDateTimePicker(QWidget *parent) : QDateTimeEdit(parent), QVBordered(this, PaintVariant::pvFrame)
{
    m_repaintOnBottomBorder = false;
    // Picking a date opens a calendar rather than using only the step arrows.
    setCalendarPopup(true);
    // Dates and times read left to right in right-to-left forms too; the direction must come
    // before a format is read, or the sections are laid out the other way round.
    setLayoutDirection(Qt::LeftToRight);
}

void Durvan::SetLeftToRightFormat(QDateTimeEdit *edit, const QString &format)
{
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setDisplayFormat(format);
}

namespace
{
// A child of the memo, so it is deleted with it; it re-aligns the text whenever the memo's
// direction changes.
class ReadingEdgeFollower final : public QObject
{
public:
    explicit ReadingEdgeFollower(QPlainTextEdit *memo) : QObject(memo), m_memo(memo)
    {
        memo->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            apply();
        // The event is passed on, not consumed.
        return QObject::eventFilter(watched, event);
    }

private:
    void apply()
    {
        QTextOption option = m_memo->document()->defaultTextOption();
        const bool rtl = m_memo->layoutDirection() == Qt::RightToLeft;
        // AlignAbsolute makes AlignRight mean the physical right edge, instead of being swapped by
        // the layout direction.
        option.setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
        m_memo->document()->setDefaultTextOption(option);
    }

    QPlainTextEdit *m_memo;
};
} // namespace

void Durvan::FollowReadingEdge(QPlainTextEdit *memo)
{
    // The memo owns the follower as its QObject parent; each call adds another follower, all
    // setting the same alignment.
    new ReadingEdgeFollower(memo);
}

TQVDBEdit::TQVDBEdit(QWidget *parent) : TQVEdit(parent)
{
}

void TQVDBEdit::setDataSource(QDataWidgetMapper *mapper, int section)
{
    // Without a property name the mapper uses the edit's user property.
    mapper->addMapping(this, section);
}

TQVDBMemo::TQVDBMemo(QWidget *parent) : TQVMemo(parent)
{
}

void TQVDBMemo::setDataSource(QDataWidgetMapper *mapper, int section)
{
    // The memo's text is mapped through the plainText property by name.
    mapper->addMapping(this, section, "plainText");
}

TQVDBComboBox::TQVDBComboBox(QWidget *parent) : TQVComboBox(parent)
{
}

void TQVDBComboBox::setDataSource(QDataWidgetMapper *mapper, int section)
{
    // The shown text is mapped, so the column holds the text rather than an item index.
    mapper->addMapping(this, section, "currentText");
}

namespace
{
// Draws a self-painted caption beside the box: left of it in right-to-left mode, right of it
// otherwise; grey while disabled.
void paintOwnCaption(QAbstractButton *button, const QString &caption)
{
    QPainter painter(button);
    painter.setFont(button->font());
    // The disabled grey is fixed and ignores the palette.
    painter.setPen(button->isEnabled() ? button->palette().color(QPalette::WindowText) : QColor(0x80, 0x80, 0x80));
    const int mark = button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button);
    const QFontMetrics metrics(button->font());
    const int textWidth = metrics.horizontalAdvance(caption);
    // Example: indicator 13, button width 100, text width 40: right to left x is 100-13-5-40 = 42,
    // so the text ends 5 pixels before the box; left to right x is 18.
    const int x = button->layoutDirection() == Qt::RightToLeft ? button->width() - mark - 5 - textWidth : mark + 5;
    // Centres one line of text vertically in the button.
    const int y = (button->height() - metrics.height()) / 2;
    painter.drawText(QRect(x, y, textWidth + 1, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

void setOwnCaption(QAbstractButton *button, QString &stored, const QString &caption)
{
    stored = caption;
    // updateGeometry is needed because the size hint depends on the caption.
    button->updateGeometry();
    button->update();
}

QSize ownCaptionSizeHint(const QAbstractButton *button, QSize boxOnly, const QString &caption)
{
    const QFontMetrics metrics(button->font());
    // Example: a 17 by 17 box, text 60 wide and font 15 high give 82 by 17.
    return QSize(boxOnly.width() + 5 + metrics.horizontalAdvance(caption),
                 std::max(boxOnly.height(), metrics.height()));
}
} // namespace

TQVCheckBox::TQVCheckBox(QWidget *parent) : QCheckBox(parent)
{
}

void TQVCheckBox::setCaption(const QString &caption)
{
    // Stores into the painted caption, the same field the Text property reads.
    setOwnCaption(this, FOriginalCaption, caption);
}

QSize TQVCheckBox::sizeHint() const
{
    // The button's own text is empty, so the base hint covers the box alone.
    return ownCaptionSizeHint(this, QCheckBox::sizeHint(), FOriginalCaption);
}

void TQVCheckBox::paintEvent(QPaintEvent *event)
{
    // The base paints the box, then the caption is drawn over the empty text area.
    QCheckBox::paintEvent(event);
    paintOwnCaption(this, FOriginalCaption);
}

TQVRadioButton::TQVRadioButton(QWidget *parent) : QRadioButton(parent)
{
}

void TQVRadioButton::setCaption(const QString &caption)
{
    setOwnCaption(this, FOriginalCaption, caption);
}

QSize TQVRadioButton::sizeHint() const
{
    return ownCaptionSizeHint(this, QRadioButton::sizeHint(), FOriginalCaption);
}

void TQVRadioButton::paintEvent(QPaintEvent *event)
{
    QRadioButton::paintEvent(event);
    paintOwnCaption(this, FOriginalCaption);
}

TQVScrollBox::TQVScrollBox(QWidget *parent) : QScrollArea(parent)
{
    // The lambdas drop valueChanged's value; the signals fire on any change of position, by the
    // user or by code.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnScrollVert(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit OnScrollHorz(); });
}
