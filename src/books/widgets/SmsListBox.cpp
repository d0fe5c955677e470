/*
 * Provides a right-to-left list of SMS lines that the user reorders by dragging one line onto
 * another, and two delegates that paint number lines and name lines. A drag carries only the
 * source row number in a private MIME format. Only drops from the same list onto an existing line
 * are accepted, and MoveLine then moves the item and emits lineMoved. Both delegates read the
 * list's SearchMarked flag through the option's widget to pick the colour of selected rows. In the
 * dark theme they darken their light backgrounds and take their text colours from the theme.
 */
#include "books/widgets/SmsListBox.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include "books/SmsNumbers.h"
#include "foundation/QVTheme.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QColor SEARCH_BACK(0xEE, 0xEE, 0xB0);
const QColor HIGHLIGHT_BACK(0xF2, 0xF2, 0xF2);
const QColor CHECKED_BACK(0xD0, 0xFF, 0xD0);
const QColor MAIN_TEXT(0x11, 0x11, 0x11);
const QColor SECONDARY_TEXT(0x77, 0x77, 0x77);
// A private format: dragEnterEvent rejects any drag that lacks it, even one that starts in this
// list.
const char DRAG_FORMAT[] = "application/x-durvan-sms-line";
// The notch triangle is NOTCH pixels deep and twice NOTCH high, and name text keeps NOTCH plus 4
// pixels clear of each edge.
constexpr int NOTCH = 9;

bool dark()
{
    return Durvan::CurrentTheme() == TQVTheme::mtDark;
}

// In the dark theme the light backgrounds keep their meaning but lose their glare.
QColor back(const QColor &light)
{
    // darker(330) divides the colour's brightness by 3.3; a brightness of 240 becomes about 73.
    return dark() ? light.darker(330) : light;
}

QColor mainText()
{
    return dark() ? Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)) : MAIN_TEXT;
}

QColor secondaryText()
{
    return dark() ? Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trSecondaryText)) : SECONDARY_TEXT;
}

QFont sized(const QFont &base, int points, bool bold = false)
{
    QFont font = base;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

bool searchMarked(const QStyleOptionViewItem &option)
{
    // The cast gives null when the delegate paints for some other widget, and the search colour is
    // then never used.
    const auto *list = qobject_cast<const TSmsListBox *>(option.widget);
    return list && list->SearchMarked();
}

void drawFocus(QPainter &painter, const QStyleOptionViewItem &option)
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    painter.setPen(QPen(secondaryText(), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so its right and bottom lines stay inside the item.
    painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
}
} // namespace

TSmsListBox::TSmsListBox(QWidget *parent) : QListWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    // QListWidget's own dragging stays off; mouseMoveEvent starts the custom drag that carries
    // only the row number.
    setDragEnabled(false);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool TSmsListBox::ApplyTheme(TQVTheme theme)
{
    Durvan::SetWidgetColors(this, Durvan::ThemeColorOf(Durvan::trInput, theme),
                            Durvan::ThemeColorOf(Durvan::trText, theme));
    viewport()->update();
    // Every paint colour is read at paint time, so repainting the viewport is enough to show the
    // new theme.
    return true;
}

void TSmsListBox::setSearchMarked(bool marked)
{
    m_searchMarked = marked;
    viewport()->update();
}

QStringList TSmsListBox::Lines() const
{
    QStringList lines;
    for (int row = 0; row < count(); ++row)
        lines << Line(row);
    return lines;
}

QString TSmsListBox::Line(int row) const
{
    const QListWidgetItem *line = item(row);
    return line ? line->data(LineRole).toString() : QString();
}

int TSmsListBox::MarkLines(const std::function<bool(const QString &, const QString &)> &matches)
{
    int found = 0;
    // The selection is cleared first so lines from an earlier search lose their highlight. Only
    // the first hit is scrolled into view.
    clearSelection();
    for (int row = 0; row < count(); ++row)
    {
        QListWidgetItem *line = item(row);
        // The predicate gets both the stored line and its shown text.
        const bool hit = matches(line->data(LineRole).toString(), line->text());
        line->setSelected(hit);
        if (hit)
        {
            if (found == 0)
                scrollToItem(line);
            ++found;
        }
    }
    return found;
}

QList<int> TSmsListBox::HighlightedRows() const
{
    QList<int> rows;
    for (int row = 0; row < count(); ++row)
    {
        if (item(row)->isSelected())
            rows << row;
    }
    return rows;
}

void TSmsListBox::mousePressEvent(QMouseEvent *event)
{
    FDragItemStartPoint = event->position().toPoint();
    QListWidgetItem *pressed = itemAt(FDragItemStartPoint);
    m_dragRow = pressed ? row(pressed) : -1;
    // The press is passed on so that clicking still selects lines as usual.
    QListWidget::mousePressEvent(event);
}

void TSmsListBox::mouseMoveEvent(QMouseEvent *event)
{
    // A drag starts only with the left button held over a line and after a move of at least
    // startDragDistance. With a distance of 10, a move of 4 right and 5 down (9) still only
    // selects.
    if (!(event->buttons() & Qt::LeftButton) || m_dragRow < 0
        || (event->position().toPoint() - FDragItemStartPoint).manhattanLength() < QApplication::startDragDistance())
    {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(DRAG_FORMAT), QByteArray::number(m_dragRow));
    drag->setMimeData(data);
    // The row is cleared before the blocking exec, so the same press cannot start a second drag
    // afterwards.
    m_dragRow = -1;
    drag->exec(Qt::MoveAction);
}

void TSmsListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this && event->mimeData()->hasFormat(QString::fromLatin1(DRAG_FORMAT)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSmsListBox::dragMoveEvent(QDragMoveEvent *event)
{
    // Hovering over empty space is refused, so the cursor shows that a drop there would move
    // nothing.
    if (event->source() == this && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSmsListBox::dropEvent(QDropEvent *event)
{
    QListWidgetItem *target = itemAt(event->position().toPoint());
    if (event->source() != this || !target)
    {
        event->ignore();
        return;
    }
    bool ok = false;
    const int from = event->mimeData()->data(QString::fromLatin1(DRAG_FORMAT)).toInt(&ok);
    const int to = row(target);
    // The drop is accepted even when the row cannot be read; ok is then false and nothing moves.
    event->acceptProposedAction();
    if (ok)
        MoveLine(from, to);
}

void TSmsListBox::MoveLine(int from, int to)
{
    // Rows out of range, and dropping a line on itself, change nothing and emit no signal.
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    QListWidgetItem *moved = takeItem(from);
    // With lines A B C D, moving 0 to 2 gives B C A D: A takes the index C had, and C moves up
    // one.
    insertItem(to, moved);
    setCurrentItem(moved);
    emit lineMoved(from, to);
}

void TSmsNumberDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    const bool highlighted = option.state & QStyle::State_Selected;
    // A selected row takes the highlight colour even when it is also checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    if (highlighted)
        painter->fillRect(r, back(searchMarked(option) ? SEARCH_BACK : HIGHLIGHT_BACK));
    else if (checked)
        painter->fillRect(r, back(CHECKED_BACK));
    const TPairedNumerName line = TPairedNumerName::GetNamePhone(index.data(TSmsListBox::LineRole).toString());
    painter->setFont(sized(option.font, 10));
    painter->setPen(mainText());
    // The blocks of a number read left to right, in a right-to-left list too.
    painter->setLayoutDirection(Qt::LeftToRight);
    // The phone fills the top half and the name the bottom half, each with a 6-pixel side margin.
    // AlignAbsolute keeps "right" meaning the right edge under either layout direction.
    painter->drawText(r.adjusted(6, 2, -6, -r.height() / 2), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                      SmsNumbers::PhoneBlocks(line.Phone));
    painter->setLayoutDirection(option.direction);
    painter->setFont(sized(option.font, 8));
    painter->setPen(secondaryText());
    painter->drawText(r.adjusted(6, r.height() / 2, -6, -2), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(line.Name, Qt::ElideRight, r.width() - 12));
    drawFocus(*painter, option);
    painter->restore();
}

// The height of 40 gives room for the phone row and the name row.
QSize TSmsNumberDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // As wide as the list shows; a wider hint would scroll the text out of sight.
    return {0, 40};
}

TSmsNameDelegate::TSmsNameDelegate(bool notchRight, QObject *parent)
    : QStyledItemDelegate(parent), m_notchRight(notchRight)
{
}

void TSmsNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QRect r = option.rect;
    const bool highlighted = option.state & QStyle::State_Selected;
    const bool marked = searchMarked(option);
    if (highlighted)
    {
        painter->fillRect(r, back(marked ? SEARCH_BACK : HIGHLIGHT_BACK));
        // The notch points at the neighbouring list the highlighted line feeds.
        if (!marked)
        {
            // On the right edge the base sits one pixel past r.right() and the tip points inward
            // (dir -1). On the left edge it points inward from r.left().
            const int x = m_notchRight ? r.right() + 1 : r.left();
            const int dir = m_notchRight ? -1 : 1;
            QPainterPath notch;
            notch.moveTo(x, r.center().y() - NOTCH);
            notch.lineTo(x + dir * NOTCH, r.center().y());
            notch.lineTo(x, r.center().y() + NOTCH);
            notch.closeSubpath();
            painter->setRenderHint(QPainter::Antialiasing);
            // The notch is filled with the list's Base colour, so it looks cut out of the
            // highlight.
            painter->fillPath(notch, option.widget ? option.widget->palette().color(QPalette::Base) : Qt::white);
        }
    }
    painter->setFont(sized(option.font, 10, highlighted));
    painter->setPen(highlighted ? mainText() : secondaryText());
    // Both sides are inset by NOTCH plus 4, so the text clears a notch on either edge.
    const QRect text = r.adjusted(NOTCH + 4, 0, -NOTCH - 4, 0);
    painter->drawText(text, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        text.width()));
    drawFocus(*painter, option);
    painter->restore();
}

QSize TSmsNameDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {0, 30};
}
