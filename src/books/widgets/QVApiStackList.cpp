/*
 * Presents the request stack to a list view. The model keeps no copy of the items and reads each
 * row from the stack when a view asks for it. It refreshes views from the stack's signals: a
 * change to the list's structure resets every view, and a change to one item reports only that
 * row, or every row for a negative index. The delegate paints each row only from the model's
 * roles, at fixed pixel offsets inside the row rectangle.
 */
#include "books/widgets/QVApiStackList.h"

#include <QPainter>

#include "books/QVApiStack.h"
#include "foundation/QVTheme.h"

using namespace Qt::Literals::StringLiterals;
using Status = TQVApiStackItemStatus;

namespace
{
// These colours are used only in the light theme; in the dark theme paint() takes its colours from
// Durvan::ThemeColor instead.
const QColor SELECTED_BACK(0xE5, 0xE5, 0xE5);
const QColor CAPTION_TEXT(0x11, 0x11, 0x11);
const QColor SECONDARY_TEXT(0x77, 0x77, 0x77);

// Returns a copy of the base font at the given point size and weight, so the option's own font is
// left unchanged.
QFont sized(const QFont &base, int points, bool bold = false)
{
    QFont font = base;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Right-aligned, right to left, cut with an ellipsis.
void drawLine(QPainter &painter, const QRect &rect, const QString &text)
{
    // elidedText cuts the end of the string to fit the rectangle's width, and Qt::AlignAbsolute
    // keeps the text flush right in either layout direction.
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextSingleLine, shown);
}
} // namespace

TQVApiStackModel::TQVApiStackModel(TQVApiStack &stack, QObject *parent) : QAbstractListModel(parent), m_stack(stack)
{
    // The model has no rows of its own, so any change to the list's structure is reported as a
    // full reset, and views then ask rowCount and data again.
    connect(&m_stack, &TQVApiStack::listChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&m_stack, &TQVApiStack::itemChanged, this, [this](int index) {
        // An empty stack has no valid index to report, and index(0) would be invalid.
        if (m_stack.Count() == 0)
            return;
        // A negative index means every item changed: with 5 items, rows 0 through 4 are reported.
        const int first = index < 0 ? 0 : index;
        const int last = index < 0 ? m_stack.Count() - 1 : index;
        emit dataChanged(this->index(first), this->index(last));
    });
}

int TQVApiStackModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so only the invisible root has children.
    return parent.isValid() ? 0 : m_stack.Count();
}

QVariant TQVApiStackModel::data(const QModelIndex &index, int role) const
{
    // A row at or past the stack's present count gets an empty value.
    if (!index.isValid() || index.row() >= m_stack.Count())
        return {};
    const TQVApiStackItem &item = m_stack.Item(index.row());
    switch (role)
    {
    case CaptionRole:
        return item.Caption;
    case DetailRole:
        // Line breaks become spaces so the detail fits on the delegate's single line. The \r\n
        // pair is replaced first so that one break becomes one space, not two.
        return QString(item.Detail).replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    case TimeRole:
    {
        // Hour and minute are not zero-padded, so 09:05 local time shows as "9:5".
        const QTime time = item.LastUpdate.toLocalTime().time();
        return QString(QString::number(time.hour()) + u':' + QString::number(time.minute()));
    }
    case StatusRole:
        // The status is passed as an int, and the delegate casts it back to TQVApiStackItemStatus.
        return static_cast<int>(item.Status);
    case StatusTextRole:
        return Durvan::ApiStatusText(item.Status);
    case StatusColorRole:
        return Durvan::colorFromTColor(Durvan::ApiStatusColor(item.Status));
    case MessageRole:
        return item.Msg;
    default:
        return {};
    }
}

TQVApiStackDelegate::TQVApiStackDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

QSize TQVApiStackDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // A width of 0 leaves the width to the view, so every row is exactly RowHeight high.
    return {0, RowHeight};
}

void TQVApiStackDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // save and restore keep this row's pen and font changes from reaching the next row's paint.
    painter->save();
    const QRect r = option.rect;
    const bool dark = Durvan::CurrentTheme() == TQVTheme::mtDark;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(r,
                          dark ? Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trSelectedItem)) : SELECTED_BACK);
    const QColor captionColor = dark ? Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)) : CAPTION_TEXT;
    const QColor secondary =
        dark ? Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trSecondaryText)) : SECONDARY_TEXT;

    painter->setFont(sized(option.font, 8));
    painter->setPen(secondary);
    // The time is drawn in a fixed 40x16 box at the row's top-left corner.
    painter->drawText(QRect(r.left() + 2, r.top() + 2, 40, 16), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop,
                      index.data(TQVApiStackModel::TimeRole).toString());

    painter->setFont(sized(option.font, 10, true));
    painter->setPen(captionColor);
    // The caption starts 45 px in, right of the time box, and ends 2 px before the row's right
    // edge. For example, a 300 px row gives a 253 px caption line.
    drawLine(*painter, QRect(r.left() + 15 + 30, r.top() + 1, r.width() - 17 - 30, 20),
             index.data(TQVApiStackModel::CaptionRole).toString());

    painter->setFont(sized(option.font, 8));
    painter->setPen(secondary);
    drawLine(*painter, QRect(r.left() + 15, r.top() + 20, r.width() - 17, 20),
             index.data(TQVApiStackModel::DetailRole).toString());

    const auto status = static_cast<Status>(index.data(TQVApiStackModel::StatusRole).toInt());
    const QString statusText = index.data(TQVApiStackModel::StatusTextRole).toString();
    const QString message = index.data(TQVApiStackModel::MessageRole).toString();
    painter->setPen(index.data(TQVApiStackModel::StatusColorRole).value<QColor>());
    // The status line fills the rest of the row below y+34.
    const QRect statusRect(r.left() + 15, r.top() + 34, r.width() - 17, r.height() - 34);
    // An error with a message shows the status text flush right and the message in parentheses to
    // its left. The message's area is shortened by the status text's width plus a 6 px gap.
    if ((status == Status::asError || status == Status::asErrorCanRetry) && !message.isEmpty())
    {
        const int statusWidth = painter->fontMetrics().horizontalAdvance(statusText) + 6;
        drawLine(*painter, statusRect, statusText);
        drawLine(*painter, statusRect.adjusted(0, 0, -statusWidth, 0), u'(' + message + u')');
    }
    else
    {
        drawLine(*painter, statusRect, statusText);
    }
    if (option.state & QStyle::State_HasFocus)
    {
        painter->setPen(QPen(secondary, 1, Qt::DotLine));
        // The rectangle is shrunk by one pixel so its right and bottom lines fall inside the row.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
