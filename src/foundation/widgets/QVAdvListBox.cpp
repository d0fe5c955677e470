/*
 * Keeps each entry as one QStandardItem whose caption, info line, note, tag string, key and
 * picture sit under their own roles, shows the model through a filter proxy, and draws each row
 * with a delegate that reads the list's theme colours at paint time. Every row number that the
 * public methods take or give is a row of the unfiltered model. The proxy maps it to a shown row
 * and back, so a row keeps its number while the search text hides or shows others.
 */
#include "foundation/widgets/QVAdvListBox.h"

#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "foundation/QVDialogRules.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The roles start one past Qt::UserRole. AddItem writes them, and Items and the filter read them
// back.
enum AdvRole
{
    InfoRole = Qt::UserRole + 1,
    NoteRole,
    TagStrRole,
    GidRole,
};

// Draws an entry: picture on the right, bold caption beside it, info line at the left end,
// the note wrapped below.
class AdvItemDelegate final : public QStyledItemDelegate
{
public:
    AdvItemDelegate(const TQVAdvListBox *list, QObject *parent) : QStyledItemDelegate(parent), m_list(list) {}

    // Every row has the fixed height ItemHeight and is at least 320 wide. With uniform item sizes
    // set on the view, one answer serves all rows.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(std::max(320, option.rect.width()), TQVAdvListBox::ItemHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const TQVAdvListBox::Colors &colors = m_list->colors();
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(r, selected ? colors.selected : colors.normal);

        // The picture's left offset from the row's left edge puts it 6 px inside the right edge.
        // For example, with pictureLeft 200 the caption box is 150 wide, starts at 44 and ends 6
        // px short of the picture. Once pictureLeft is 50 or less, the caption box has zero width.
        const int pictureLeft = r.width() - TQVAdvListBox::ImageWidth - 6;
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull())
            painter->drawPixmap(QRect(r.left() + pictureLeft, r.top() + 6, TQVAdvListBox::ImageWidth,
                                      TQVAdvListBox::ImageHeight),
                                picture);

        // The font is built on each paint, and its line height sizes the caption and info boxes.
        QFont base(u"Vazir"_s);
        base.setPointSize(9);
        const QFontMetrics metrics(base);
        const int lineHeight = metrics.height();

        QFont bold = base;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(colors.caption);
        const int captionWidth = std::max(0, pictureLeft - 50);
        painter->drawText(QRect(r.left() + pictureLeft - captionWidth - 6, r.top() + 12, captionWidth, lineHeight + 2),
                          Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());

        painter->setFont(base);
        painter->setPen(colors.info);
        // AlignAbsolute keeps the 120 px info box at the real left end, although the view lays out
        // right to left.
        painter->drawText(QRect(r.left() + 6, r.top() + 12, 120, lineHeight + 2),
                          Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(InfoRole).toString());

        painter->setPen(colors.note);
        // The note box runs from 6 px in to ImageWidth + 18 short of the right edge, below the
        // caption line.
        painter->drawText(QRect(r.left() + 6, r.top() + 32, r.width() - TQVAdvListBox::ImageWidth - 18,
                                TQVAdvListBox::ItemHeight - 32 - 6),
                          Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap,
                          index.data(NoteRole).toString());
        painter->restore();
    }

private:
    const TQVAdvListBox *m_list;
};
} // namespace

// Shows the entries whose caption, info line, note or key hold the search text.
class QVAdvListFilterModel final : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setText(const QString &text)
    {
        m_text = text;
        // This makes the proxy ask filterAcceptsRow again for every row.
        invalidateFilter();
    }

protected:
    // The tag string is not among the texts searched.
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return Durvan::ListEntryMatches(m_text,
                                        {index.data(Qt::DisplayRole).toString(), index.data(InfoRole).toString(),
                                         index.data(NoteRole).toString(), index.data(GidRole).toString()});
    }

private:
    QString m_text;
};

TQVAdvListBox::TQVAdvListBox(QWidget *parent)
    : QListView(parent), m_model(new QStandardItemModel(this)), m_filter(new QVAdvListFilterModel(this))
{
    m_filter->setSourceModel(m_model);
    setModel(m_filter);
    setItemDelegate(new AdvItemDelegate(this, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Integer division drops the odd pixel when the difference is odd.
    setSpacing((ItemStep - ItemHeight) / 2);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setLayoutDirection(Qt::RightToLeft);
    setFrameShape(QFrame::NoFrame);
    // The clicked index belongs to the proxy, so it is mapped to a model row before selecting.
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { SelectItem(m_filter->mapToSource(index).row()); });
    // This reports the row of the last selection, which is -1 after Clear or before any selection.
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { emit OnDblClickSelect(FLastSelected); });
    // This takes the theme current at construction; a later theme change needs another ApplyTheme
    // call.
    ApplyTheme(Durvan::CurrentTheme());
}

TQVAdvListBox::~TQVAdvListBox() = default;

void TQVAdvListBox::AddItem(const QString &iCaption, const QString &iInfo, const QString &iNote, const QString &iTagStr,
                            const QString &iGID, const QPixmap &iBitmap)
{
    auto *item = new QStandardItem(iCaption);
    item->setData(iInfo, InfoRole);
    item->setData(iNote, NoteRole);
    item->setData(iTagStr, TagStrRole);
    item->setData(iGID, GidRole);
    item->setData(iBitmap, Qt::DecorationRole);
    m_model->appendRow(item);
}

void TQVAdvListBox::Clear()
{
    // The last selection is reset before the rows go, so a double click after Clear reports -1.
    FLastSelected = -1;
    clearSelection();
    m_model->clear();
}

int TQVAdvListBox::Count() const
{
    return m_model->rowCount();
}

void TQVAdvListBox::Sort()
{
    doItemsLayout();
}

TQVAdvListBoxItem TQVAdvListBox::Items(int index) const
{
    // An index outside the model gives a null item, and then an empty entry is returned.
    const QStandardItem *item = m_model->item(index);
    if (!item)
        return {};
    return {item->text(),
            item->data(InfoRole).toString(),
            item->data(NoteRole).toString(),
            item->data(TagStrRole).toString(),
            item->data(GidRole).toString(),
            item->data(Qt::DecorationRole).value<QPixmap>()};
}

void TQVAdvListBox::SelectItem(int index)
{
    const QModelIndex shown = m_filter->mapFromSource(m_model->index(index, 0));
    // A row that the filter hides, or that is out of range, maps to an invalid index; then nothing
    // is selected and no signal is sent.
    if (!shown.isValid())
        return;
    // One selected entry at most.
    selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect);
    scrollTo(shown);
    // This stores the model row rather than the shown row, so it stays valid while the filter
    // changes.
    FLastSelected = index;
    emit OnSelect(index);
}

bool TQVAdvListBox::IsItemShown(int index) const
{
    return m_filter->mapFromSource(m_model->index(index, 0)).isValid();
}

int TQVAdvListBox::ItemAt(const QPoint &position) const
{
    const QModelIndex shown = indexAt(position);
    // A point over no entry gives -1.
    return shown.isValid() ? m_filter->mapToSource(shown).row() : -1;
}

void TQVAdvListBox::setFilter(const QString &filter)
{
    FFilter = filter;
    m_filter->setText(filter);
}

bool TQVAdvListBox::ApplyTheme(TQVTheme theme)
{
    m_colors.caption = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trText, theme));
    m_colors.info = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trSecondaryText, theme));
    m_colors.note = m_colors.info;
    m_colors.normal = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trForm, theme));
    m_colors.selected = Durvan::colorFromTColor(Durvan::ThemeColorOf(Durvan::trSelectedItem, theme));
    // Setting Base paints the viewport outside the rows in the same colour as an unselected row.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, m_colors.normal);
    setPalette(palette);
    // The delegate reads m_colors only while painting, so this repaint is what shows the new
    // colours.
    viewport()->update();
    return true;
}
