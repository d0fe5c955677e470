#include "sheet/widgets/QVGride.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/QVStringTools.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;
using Kind = TQVGrideModel::EditorKind;

namespace
{
constexpr int HeaderHeight = 48;
const char *const GregorianFormat = "yyyy/MM/dd";
constexpr int FilterButtonSize = 11;
constexpr int FillHandleSize = 7;
// Text of the filter lists, in both themes.
constexpr TColor FilterListText = 0x111111;

QColor tc(TColor color)
{
    return Durvan::colorFromTColor(color);
}

// The fixed last row: the row count under the row numbers and each column's sum under it.
class GrideFooter : public QWidget
{
public:
    explicit GrideFooter(TQVGride *grid) : QWidget(grid), m_grid(grid) { setFixedHeight(TQVGride::DefaultRowHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const TQVGride::Colors &colors = m_grid->ThemeColors();
        p.fillRect(rect(), colors.footer);
        p.setPen(colors.footerText);
        QFont bold = m_grid->View()->font();
        bold.setBold(true);
        p.setFont(bold);
        QTableView *view = m_grid->View();
        TQVGrideModel *model = m_grid->Model();
        // The row count sits under the row numbers.
        const QWidget *numbers = view->verticalHeader();
        // Both sit in the grid, beside the footer rather than in it.
        const int numbersX = numbers->mapTo(m_grid, QPoint(0, 0)).x() - x();
        const QRect numbersRect(numbersX, 0, numbers->width(), height());
        const int footerRow = model->RowCount() - 1;
        const TQVGrideCellLook base{colors.footer, colors.footerText, false, false};
        const TQVGrideCellLook numbersLook = m_grid->CellLook(0, footerRow, base);
        if (numbersLook.brush != colors.footer)
            p.fillRect(numbersRect, numbersLook.brush);
        p.setPen(numbersLook.font);
        p.drawText(numbersRect, Qt::AlignCenter, model->FooterText(0));
        const QHeaderView *header = view->horizontalHeader();
        const int origin = view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
        p.setClipRect(QRect(origin, 0, view->viewport()->width(), height()));
        for (int c = 1; c < model->ColCount(); ++c)
        {
            if (header->isSectionHidden(c))
                continue;
            const QRect cell(origin + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            const TQVGrideCellLook look = m_grid->CellLook(c, footerRow, base);
            if (look.brush != colors.footer)
                p.fillRect(cell, look.brush);
            p.setPen(colors.footerBorder);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(look.font);
            p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignCenter, model->FooterText(c));
        }
    }

private:
    TQVGride *m_grid;
};

// The column headers and the row numbers: the colour hook sees them, and each column header
// carries the button of its filter list.
class GrideHeader : public QHeaderView
{
public:
    GrideHeader(Qt::Orientation orientation, TQVGride *grid) : QHeaderView(orientation), m_grid(grid) {}

    // The filter button inside a section's rectangle: in its top left corner, where the
    // header's gradient is darkest.
    static QRect buttonIn(const QRect &section)
    {
        return QRect(section.left() + 3, section.top() + 3, FilterButtonSize, FilterButtonSize);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        const bool horizontal = orientation() == Qt::Horizontal;
        const int col = horizontal ? logicalIndex : 0;
        const int row = horizontal ? 0 : logicalIndex + 1;
        const TQVGride::Colors &colors = m_grid->ThemeColors();
        const TQVGrideCellLook look = m_grid->CellLook(col, row, {QColor(), colors.fixedText, false, false});
        if (look.brush.isValid())
        {
            painter->save();
            painter->fillRect(rect, look.brush);
            painter->setPen(colors.footerBorder);
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->setPen(look.font);
            painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextWordWrap,
                              model()->headerData(logicalIndex, orientation()).toString());
            painter->restore();
        }
        else
        {
            painter->save();
            QHeaderView::paintSection(painter, rect, logicalIndex);
            painter->restore();
        }
        if (horizontal && logicalIndex > 0)
            paintFilterButton(painter, buttonIn(rect), m_grid->Model()->ColumnFiltered(logicalIndex), look.font);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (orientation() == Qt::Horizontal && event->button() == Qt::LeftButton)
        {
            const int col = logicalIndexAt(event->position().toPoint());
            if (col > 0 && m_grid->FilterButtonRect(col).contains(event->position().toPoint()))
            {
                m_grid->ShowFilterList(col);
                return;
            }
        }
        QHeaderView::mousePressEvent(event);
    }

private:
    // A funnel, filled while the column is filtered.
    static void paintFilterButton(QPainter *painter, const QRect &r, bool filtered, const QColor &color)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPainterPath funnel;
        funnel.moveTo(r.left(), r.top() + 1);
        funnel.lineTo(r.right(), r.top() + 1);
        funnel.lineTo(r.center().x() + 2, r.center().y() + 1);
        funnel.lineTo(r.center().x() + 2, r.bottom());
        funnel.lineTo(r.center().x() - 2, r.bottom() - 2);
        funnel.lineTo(r.center().x() - 2, r.center().y() + 1);
        funnel.closeSubpath();
        painter->setPen(QPen(color, 1.2));
        painter->setBrush(filtered ? QBrush(color) : QBrush(Qt::NoBrush));
        painter->drawPath(funnel);
        painter->restore();
    }

    TQVGride *m_grid;
};

// A list editor that says when its drop-down closes.
class GrideCombo : public QComboBox
{
public:
    GrideCombo(QWidget *parent, std::function<void()> closedUp) : QComboBox(parent), m_closedUp(std::move(closedUp)) {}

    void hidePopup() override
    {
        QComboBox::hidePopup();
        m_closedUp();
    }

private:
    std::function<void()> m_closedUp;
};

// The selection's handle inside its corner cell: at the corner where the selection ends, bottom
// left in a right-to-left grid.
QRect fillHandleIn(const QRect &cell, bool rightToLeft)
{
    const int x = rightToLeft ? cell.left() : cell.right() - FillHandleSize + 1;
    return QRect(x, cell.bottom() - FillHandleSize + 1, FillHandleSize, FillHandleSize);
}

QString editorText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *date = qobject_cast<QDateEdit *>(editor))
        return date->date().toString(QLatin1StringView(GregorianFormat));
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        return text->toPlainText();
    return {};
}

void setEditorText(QWidget *editor, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
    {
        const int at = combo->findText(text);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(text);
    }
    else if (auto *date = qobject_cast<QDateEdit *>(editor))
    {
        const QDate value = QDate::fromString(text, QLatin1StringView(GregorianFormat));
        date->setDate(value.isValid() ? value : QDate::currentDate());
    }
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *lines = qobject_cast<QPlainTextEdit *>(editor))
    {
        // Not a change the user made; and all of it selected, as a line editor starts, so a
        // typed key replaces it.
        const QSignalBlocker quiet(lines);
        // Cells written elsewhere may break their lines with CR LF; the editor would see two.
        lines->setPlainText(Durvan::LineBreaksToLF(text));
        lines->selectAll();
    }
}
} // namespace

// ---- editors ----------------------------------------------------------------------------------

std::function<QString(QWidget *, const QString &)> TQVGrideDelegate::ChoosePicture =
    [](QWidget *parent, const QString &folder) { return QFileDialog::getOpenFileName(parent, QString(), folder); };

TQVGrideDelegate::TQVGrideDelegate(TQVGride *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
}

QWidget *TQVGrideDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const TQVGrideModel *model = m_grid->Model();
    const int col = index.column();
    const int row = index.row() + 1;
    if (!m_grid->CanEdit(col, row))
        return nullptr;
    switch (model->ColumnEditor(col))
    {
    case Kind::List:
    case Kind::FixedList: {
        TQVGride *grid = m_grid;
        auto *combo = new GrideCombo(parent, [grid, col, row] { emit grid->ComboCloseUp(col, row); });
        combo->setObjectName(u"grideCombo"_s);
        combo->setEditable(model->ColumnEditor(col) == Kind::List);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->addItems(model->ColumnListItems(col));
        connect(combo, &QComboBox::activated, combo, [grid, combo, col, row](int item) {
            emit grid->ComboChange(col, row, item, combo->itemText(item));
        });
        return combo;
    }
    case Kind::SolarDate: {
        auto *picker = new TSolarDatePicker(parent);
        picker->setObjectName(u"grideSolarDate"_s);
        return picker;
    }
    case Kind::GregorianDate: {
        auto *date = new QDateEdit(parent);
        date->setObjectName(u"grideDate"_s);
        date->setDisplayFormat(QLatin1StringView(GregorianFormat));
        date->setCalendarPopup(true);
        return date;
    }
    case Kind::PicturePath: {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(u"gridePicture"_s);
        QAction *ellipsis = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        ellipsis->setObjectName(u"grideEllipsis"_s);
        ellipsis->setText(u"..."_s);
        connect(ellipsis, &QAction::triggered, edit, [edit] {
            const QFileInfo current(edit->text());
            const QString chosen = ChoosePicture(edit, current.exists() ? current.absolutePath() : QString());
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
        return edit;
    }
    case Kind::Plain:
        break;
    }
    TQVGride *grid = m_grid;
    if (!model->IsFloatOnlyColumn(col))
    {
        // Text may run over more than one line.
        auto *lines = new QPlainTextEdit(parent);
        lines->setObjectName(u"grideText"_s);
        lines->setFrameShape(QFrame::NoFrame);
        lines->setTabChangesFocus(true);
        lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines->document()->setDocumentMargin(TQVGride::CellTextMargin - 1);
        lines->setProperty("grideRow", row);
        connect(lines, &QPlainTextEdit::textChanged, lines,
                [grid, lines, col, row] { grid->textEditorChanged(lines, col, row); });
        return lines;
    }
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(u"grideEdit"_s);
    connect(edit, &QLineEdit::textEdited, edit, [grid, edit, col, row] { grid->editorTextEdited(edit, col, row); });
    return edit;
}

void TQVGrideDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // A whole date and the calendar button do not fit a narrow column: the editor grows over
    // the neighbouring cell rather than scrolling the date's start out of sight.
    int wanted = 0;
    if (auto *picker = qobject_cast<TSolarDatePicker *>(editor))
    {
        const QMargins text = picker->textMargins();
        wanted = picker->fontMetrics().horizontalAdvance(u"0000/00/00"_s) + text.left() + text.right() +
                 2 * TQVGride::CellTextMargin + 4;
    }
    else if (qobject_cast<QDateEdit *>(editor))
        wanted = editor->sizeHint().width();
    const QWidget *room = editor->parentWidget();
    if (wanted <= editor->width() || !room)
        return;
    QRect area = editor->geometry();
    wanted = std::min(wanted, room->width());
    if (option.direction == Qt::RightToLeft)
    {
        area.setLeft(area.right() - wanted + 1);
        if (area.left() < 0)
            area.moveLeft(0);
    }
    else
    {
        area.setWidth(wanted);
        if (area.right() >= room->width())
            area.moveRight(room->width() - 1);
    }
    editor->setGeometry(area);
}

void TQVGrideDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QString text = index.data(Qt::EditRole).toString();
    if (text.trimmed().isEmpty())
    {
        const QString start = m_grid->Model()->DefaultEditText(index.column());
        if (!start.isEmpty())
        {
            text = start;
            emit m_grid->Changed();
        }
    }
    setEditorText(editor, text);
    // Installed after the view's own watcher, so the grid's key hooks see the keys first.
    m_grid->watchEditor(editor);
}

void TQVGrideDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = editorText(editor);
    // A cell with CR LF breaks the editor did not change keeps them.
    if (qobject_cast<QPlainTextEdit *>(editor) && Durvan::LineBreaksToLF(index.data(Qt::EditRole).toString()) == text)
        return;
    model->setData(index, text, Qt::EditRole);
}

void TQVGrideDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // A line broken with CR LF shows as one break.
    if (item.text.contains(u'\r'))
        item.text.remove(u'\r');
    const TQVGride::Colors &colors = m_grid->ThemeColors();
    const QModelIndex current = m_grid->View()->currentIndex();
    const bool activeRow = current.isValid() && current.row() == index.row() && m_grid->Model()->DataRowCount() > 2;
    const QVariant cellColor = index.data(Qt::BackgroundRole);
    const QColor band = index.row() % 2 == 1 ? colors.band2 : colors.band1;
    TQVGrideCellLook look{cellColor.isValid() ? cellColor.value<QColor>() : band, colors.text,
                          (option.state & QStyle::State_Selected) != 0, current == index};
    look = m_grid->CellLook(index.column(), index.row() + 1, look);
    item.backgroundBrush = look.brush;
    item.palette.setColor(QPalette::Text, look.font);
    if (current == index)
    {
        item.backgroundBrush = colors.activeCell;
        item.palette.setColor(QPalette::Text, colors.activeCellText);
        item.font.setBold(true);
    }
    else if (activeRow && (look.brush == colors.band1 || look.brush == colors.band2))
        item.backgroundBrush = colors.activeRow;
    // The selection is outlined, never filled.
    item.state &= ~QStyle::State_Selected;
    item.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (option.state & QStyle::State_Selected)
    {
        // One rectangle around the whole selection: each cell draws the edges it shares with it.
        const QColor outline = m_grid->ThemeColors().activeCell;
        const QRect cells = m_grid->SelectedCells();
        const QRect &r = option.rect;
        const bool rightToLeft = option.direction == Qt::RightToLeft;
        const int row = index.row() + 1;
        const int col = index.column();
        if (row == cells.top())
            painter->fillRect(r.left(), r.top(), r.width(), 2, outline);
        if (row == cells.bottom())
            painter->fillRect(r.left(), r.bottom() - 1, r.width(), 2, outline);
        if (col == (rightToLeft ? cells.left() : cells.right()))
            painter->fillRect(r.right() - 1, r.top(), 2, r.height(), outline);
        if (col == (rightToLeft ? cells.right() : cells.left()))
            painter->fillRect(r.left(), r.top(), 2, r.height(), outline);
        if (row == cells.bottom() && col == cells.right())
            painter->fillRect(fillHandleIn(r, rightToLeft), outline);
    }
}

// ---- the grid ---------------------------------------------------------------------------------

TQVGride::TQVGride(int iIndex, QWidget *parent)
    : QWidget(parent), m_model(new TQVGrideModel(iIndex, this)), m_view(new QTableView(this)),
      m_footer(new GrideFooter(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    m_view->setObjectName(u"grideView"_s);
    m_view->setHorizontalHeader(new GrideHeader(Qt::Horizontal, this));
    m_view->setVerticalHeader(new GrideHeader(Qt::Vertical, this));
    m_view->setModel(m_model);
    auto *delegate = new TQVGrideDelegate(this);
    m_view->setItemDelegate(delegate);
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *editor) {
        m_hookedKey = nullptr;
        // What was typed and not kept no longer sizes the row.
        if (m_autoHeightRows && qobject_cast<QPlainTextEdit *>(editor))
            FitRowHeight(editor->property("grideRow").toInt() - 1);
    });
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFont(QFont(u"Vazir"_s, 10));
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(true);
    m_view->setSortingEnabled(false);
    m_view->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_view->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    m_view->verticalHeader()->setMinimumSectionSize(DefaultRowHeight);
    m_view->verticalHeader()->setFixedWidth(40);
    m_view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setFixedHeight(HeaderHeight);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setMinimumSectionSize(0);
    m_view->setColumnHidden(0, true);
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    m_view->verticalHeader()->viewport()->installEventFilter(this);
    m_footer->installEventFilter(this);

    connect(m_model, &TQVGrideModel::CellsChanged, this, &TQVGride::CellsChanged);
    connect(m_model, &TQVGrideModel::Changed, this, &TQVGride::Changed);
    connect(m_model, &TQVGrideModel::FooterChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &TQVGrideModel::LayoutChanged, this, &TQVGride::UpdateColumnWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_view->setColumnHidden(0, true);
        resetRowHeights();
        UpdateColumnWidths();
    });
    connect(m_model, &TQVGrideModel::CellsChanged, this, &TQVGride::fitChangedRows);
    connect(m_model, &TQVGrideModel::FilterChanged, m_view->horizontalHeader()->viewport(),
            qOverload<>(&QWidget::update));
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    // A column dragged wider or narrower: the rows of more than one line once it settles.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_fitPending || !m_autoHeightRows)
            return;
        m_fitPending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_fitPending = false;
            fitMultiLineRows();
        }, Qt::QueuedConnection);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (current.isValid())
                    emit SelectCell(current.column(), current.row() + 1);
                // The active row and cell are drawn differently.
                if (previous.isValid())
                    m_view->viewport()->update();
            });
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_model->EditsOnClick(index.column()))
            m_view->edit(index);
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionClicked, m_view, &QTableView::selectRow);
    ApplyTheme(Durvan::CurrentTheme());
}

bool TQVGride::ApplyTheme(TQVTheme theme)
{
    using namespace Durvan;
    const bool light = theme == TQVTheme::mtWhite;
    const QColor gridColor = light ? tc(0xF0F0F0) : tc(ThemeColorOf(trForm, theme));
    const QColor text = tc(ThemeColorOf(trText, theme));
    const QColor fixedText = light ? QColor(Qt::white) : text;
    const QColor band1 = light ? tc(0xFCFCFC) : tc(0x222222);
    const QColor band2 = light ? tc(0xF1F1F1) : tc(0x333333);
    const QColor lines = light ? tc(0xC0C0C0) : tc(0x555555);
    const QColor fixedFrom = light ? tc(0xB98C02) : tc(0x352B20);
    m_colors.activeCell = light ? tc(0xA37600) : tc(0x684D1A);
    m_colors.activeCellText = light ? QColor(Qt::white) : text;
    m_colors.activeRow = light ? tc(0xF9F4E2) : tc(0x453B30);
    m_colors.footer = light ? tc(0xAEA18A) : tc(0x251B10);
    m_colors.footerBorder = tc(0xDADADA);
    m_colors.footerText = light ? QColor(Qt::white) : text;
    m_colors.band1 = band1;
    m_colors.band2 = band2;
    m_colors.text = text;
    m_colors.fixedText = fixedText;
    const QString css =
        u"QTableView { background: %1; alternate-background-color: %2; color: %3; gridline-color: %4;"
        " selection-background-color: transparent; selection-color: %3; }"
        " QHeaderView { background: %5; }"
        " QHeaderView::section { color: %6; border: 1px solid %4;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %7, stop:1 %8); }"
        " QTableCornerButton::section { background: %7; border: 1px solid %4; }"_s.arg(
            band1.name(), band2.name(), text.name(), lines.name(), gridColor.name(), fixedText.name(),
            fixedFrom.name(), tc(0xD6D6D6).name());
    m_view->setStyleSheet(css);
    Durvan::SetWidgetColors(this, ThemeColorOf(trForm, theme), ThemeColorOf(trText, theme));
    m_footer->update();
    return true;
}

void TQVGride::UpdateColumnWidths()
{
    const QList<int> widths = m_model->ColumnWidths(m_view->viewport()->width());
    for (int c = 1; c < widths.size(); ++c)
    {
        m_view->setColumnHidden(c, widths.at(c) <= 0);
        if (widths.at(c) > 0)
            m_view->setColumnWidth(c, widths.at(c));
    }
    m_footer->update();
    // Other widths wrap the lines differently.
    fitMultiLineRows();
}

void TQVGride::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateColumnWidths();
}

void TQVGride::MoveNextCell()
{
    const QModelIndex current = m_view->currentIndex();
    const int lastCol = m_model->ColCount() - 1;
    int col = current.isValid() ? current.column() : 0;
    int row = current.isValid() ? current.row() : 0;
    do
        ++col;
    while (col <= lastCol && m_view->isColumnHidden(col));
    if (col > lastCol)
    {
        col = 1;
        ++row;
    }
    if (row >= m_model->DataRowCount())
    {
        bool allow = true;
        emit CanAddRow(allow);
        if (!allow)
            return;
        m_model->AddRow();
        emit AutoAddRow();
    }
    m_view->setCurrentIndex(m_model->index(row, col));
}

void TQVGride::InsertRowAfterCurrent()
{
    bool allow = true;
    emit CanInsertRow(allow);
    if (!allow)
        return;
    const QModelIndex current = m_view->currentIndex();
    const int after = current.isValid() ? current.row() + 1 : m_model->DataRowCount();
    m_model->InsertRow(after);
    emit AutoInsertRow();
    m_view->setCurrentIndex(m_model->index(after, current.isValid() ? current.column() : 1));
}

bool TQVGride::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
    {
        // Keys an editor leaves come on to the view; the hooks saw them at the editor.
        const bool fromEditor = watched == m_view && event == m_hookedKey;
        if (watched == m_view)
            m_hookedKey = nullptr;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!fromEditor && !m_inKeyReplace)
        {
            if (keyHooks(watched, key))
                return true;
            if (watched == m_view && type == QEvent::KeyPress)
            {
                // Delivered here and now: a typed key opens an editor and is handed on to it,
                // and the hooks must not see it a second time there.
                const QScopedValueRollback delivering(m_inKeyReplace, true);
                QCoreApplication::sendEvent(m_view, event);
                return true;
            }
        }
        if (type == QEvent::KeyPress && watched == m_view)
        {
            // The date editor keeps the arrow keys, also those it has no use for at the moment:
            // they move within the date, never to another cell.
            const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                               key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
            if (arrow && qobject_cast<TSolarDatePicker *>(QApplication::focusWidget()))
                return true;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            {
                MoveNextCell();
                return true;
            }
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
            {
                InsertRowAfterCurrent();
                return true;
            }
            if (key->matches(QKeySequence::Copy))
            {
                CopySelection();
                return true;
            }
            if (key->matches(QKeySequence::Paste))
            {
                PasteClipboard();
                return true;
            }
        }
        else if (type == QEvent::KeyPress && leavesTextEditor(watched, key))
        {
            // Up on the first line, Down on the last and the page keys move between cells, as
            // they do from a one-line editor.
            QCoreApplication::sendEvent(m_view, event);
            return true;
        }
        else if (type == QEvent::KeyPress && watched != m_view
                 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                 && (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        {
            // Ctrl+Enter or Shift+Enter breaks the line in a text cell; Enter alone moves on.
            const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
            auto *lines = qobject_cast<QPlainTextEdit *>(watched);
            if (lines && (held == Qt::ControlModifier || held == Qt::ShiftModifier))
            {
                // A cell opens with all its text selected; a new line goes after it rather
                // than over it.
                if (lines->textCursor().selectedText().size() == lines->toPlainText().size())
                    lines->moveCursor(QTextCursor::End);
                lines->insertPlainText(u"\n"_s);
                return true;
            }
        }
        else if (type == QEvent::KeyPress && watched != m_view
                 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        {
            // Enter in an editor keeps its text and moves on, as on the grid.
            auto *delegate = static_cast<TQVGrideDelegate *>(m_view->itemDelegate());
            QWidget *editor = qobject_cast<QWidget *>(watched);
            while (editor && editor->parentWidget() != m_view->viewport())
                editor = editor->parentWidget();
            if (editor)
            {
                emit delegate->commitData(editor);
                emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
                MoveNextCell();
                return true;
            }
        }
    }
    else if (type == QEvent::Wheel && watched == m_view->viewport())
    {
        // The wheel moves one row a notch.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int notches = wheel->angleDelta().y() / 120;
        if (notches != 0)
        {
            QScrollBar *bar = m_view->verticalScrollBar();
            bar->setValue(bar->value() - notches * m_view->verticalHeader()->defaultSectionSize());
            return true;
        }
    }
    else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
    {
        if (type != QEvent::MouseMove)
            mouseHooks(watched, event);
        if (watched == m_view->viewport() && fillDrag(event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QRect TQVGride::FillHandleRect() const
{
    const QRect cells = SelectedCells();
    if (!cells.isValid() || m_view->selectionModel()->selection().isEmpty())
        return {};
    const QRect corner = m_view->visualRect(m_model->index(cells.bottom() - 1, cells.right()));
    if (corner.isEmpty())
        return {};
    return fillHandleIn(corner, m_view->isRightToLeft());
}

bool TQVGride::fillDrag(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress)
    {
        if (mouse->button() != Qt::LeftButton || !FillHandleRect().adjusted(-2, -2, 2, 2).contains(pos))
            return false;
        m_fillDragging = true;
        m_fillSource = m_fillTarget = SelectedCells();
        return true;
    }
    if (!m_fillDragging)
        return false;
    if (event->type() == QEvent::MouseMove)
    {
        const QModelIndex over = m_view->indexAt(pos);
        if (!over.isValid())
            return true;
        // Down or across, whichever the mouse went further; never back into the source.
        const int down = over.row() + 1 - m_fillSource.bottom();
        const int across = over.column() - m_fillSource.right();
        QRect target = m_fillSource;
        if (down > 0 && down >= across)
            target.setBottom(over.row() + 1);
        else if (across > 0)
            target.setRight(over.column());
        if (target != m_fillTarget)
        {
            m_fillTarget = target;
            m_view->selectionModel()->select(QItemSelection(m_model->index(target.top() - 1, target.left()),
                                                            m_model->index(target.bottom() - 1, target.right())),
                                             QItemSelectionModel::ClearAndSelect);
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease)
    {
        m_fillDragging = false;
        m_model->FillSeries(m_fillSource, m_fillTarget, [this](int col, int row) { return CanEdit(col, row); });
        return true;
    }
    return false;
}

bool TQVGride::leavesTextEditor(QObject *watched, const QKeyEvent *key) const
{
    const auto *lines = qobject_cast<const QPlainTextEdit *>(watched);
    if (!lines || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key())
    {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        QTextCursor probe = lines->textCursor();
        return !probe.movePosition(key->key() == Qt::Key_Up ? QTextCursor::Up : QTextCursor::Down);
    }
    default:
        return false;
    }
}

bool TQVGride::keyHooks(QObject *watched, QKeyEvent *key)
{
    if (watched != m_view)
        m_hookedKey = key;
    int code = key->key();
    if (key->type() == QEvent::KeyRelease)
    {
        emit KeyUp(code, key->modifiers());
        return code == 0;
    }
    emit KeyDown(code, key->modifiers());
    if (code == 0)
        return true;
    if (key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    const QChar typed = key->text().at(0);
    QChar ch = typed;
    emit KeyPress(ch);
    if (ch.isNull())
        return true;
    if (ch == typed)
        return false;
    QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(ch), key->isAutoRepeat());
    m_inKeyReplace = true;
    QCoreApplication::sendEvent(watched, &replaced);
    m_inKeyReplace = false;
    return true;
}

void TQVGride::mouseHooks(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress)
        emit MouseDown(mouse->button(), mouse->modifiers(), widget->mapTo(this, mouse->position().toPoint()));
    else if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
        emit Click();
}

void TQVGride::watchEditor(QWidget *editor)
{
    // The widget that takes the keys: an editable list's text box, else the editor itself.
    QWidget *target = editor;
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->lineEdit())
        target = combo->lineEdit();
    target->installEventFilter(this);
}

QHeaderView *TQVGride::Header() const
{
    return m_view->horizontalHeader();
}

QPoint TQVGride::MouseToCell(const QPoint &pos) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    const QHeaderView *numbers = m_view->verticalHeader();
    auto inside = [this, &pos](const QWidget *w) {
        const QPoint local = w->mapFrom(this, pos);
        return w->isVisible() && w->rect().contains(local) ? local : QPoint(-1, -1);
    };
    if (const QPoint p = inside(header->viewport()); p.x() >= 0)
        return {header->logicalIndexAt(p.x()), 0};
    if (const QPoint p = inside(numbers->viewport()); p.x() >= 0)
    {
        const int r = numbers->logicalIndexAt(p.y());
        return r < 0 ? QPoint(-1, -1) : QPoint(0, r + 1);
    }
    if (const QPoint p = inside(m_view->viewport()); p.x() >= 0)
    {
        const QModelIndex index = m_view->indexAt(p);
        return index.isValid() ? QPoint(index.column(), index.row() + 1) : QPoint(-1, -1);
    }
    if (const QPoint p = inside(m_footer); p.x() >= 0)
    {
        const int footerRow = m_model->RowCount() - 1;
        const QPoint inView = m_view->viewport()->mapFrom(this, pos);
        if (inView.x() >= 0 && inView.x() < m_view->viewport()->width())
            return {header->logicalIndexAt(inView.x()), footerRow};
        return {0, footerRow};
    }
    return {-1, -1};
}

QRect TQVGride::SelectedCells() const
{
    QRect cells;
    const QItemSelection selection = m_view->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        cells |= QRect(QPoint(range.left(), range.top() + 1), QPoint(range.right(), range.bottom() + 1));
    if (cells.isNull() && m_view->currentIndex().isValid())
        cells = QRect(m_view->currentIndex().column(), m_view->currentIndex().row() + 1, 1, 1);
    return cells;
}

void TQVGride::CopySelection() const
{
    const QRect cells = SelectedCells();
    if (cells.isValid())
        QGuiApplication::clipboard()->setText(m_model->CopyText(cells));
}

void TQVGride::PasteClipboard()
{
    const QRect cells = SelectedCells();
    if (cells.isValid())
        m_model->PasteText(QGuiApplication::clipboard()->text(), cells,
                           [this](int col, int row) { return CanEdit(col, row); });
}

bool TQVGride::CanEdit(int col, int row)
{
    bool canEdit = true;
    emit CanEditCell(col, row, canEdit);
    return canEdit;
}

TQVGrideCellLook TQVGride::CellLook(int col, int row, const TQVGrideCellLook &base)
{
    TQVGrideCellLook look = base;
    emit GetCellColor(col, row, look);
    return look;
}

QRect TQVGride::FilterButtonRect(int col) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    if (col < 1 || col >= m_model->ColCount() || header->isSectionHidden(col))
        return {};
    const QRect section(header->sectionViewportPosition(col), 0, header->sectionSize(col), header->height());
    return GrideHeader::buttonIn(section);
}

void TQVGride::ShowFilterList(int col)
{
    if (m_filterList)
        m_filterList->close();
    auto *list = new QListWidget(this);
    m_filterList = list;
    list->setObjectName(u"grideFilterList"_s);
    list->setWindowFlags(Qt::Popup);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->setLayoutDirection(layoutDirection());
    list->setFont(m_view->font());
    QPalette palette = list->palette();
    palette.setColor(QPalette::Text, tc(FilterListText));
    list->setPalette(palette);
    {
        const QScopedValueRollback filling(m_fillingFilter, true);
        const QStringList accepted = m_model->ColumnFilter(col);
        auto *all = new QListWidgetItem(Durvan::SheetTexts::FilterAll, list);
        all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        all->setCheckState(accepted.isEmpty() ? Qt::Checked : Qt::Unchecked);
        for (const QString &text : m_model->FilterItems(col))
        {
            auto *item = new QListWidgetItem(text, list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(accepted.contains(text) ? Qt::Checked : Qt::Unchecked);
        }
    }
    connect(list, &QListWidget::itemChanged, this, [this, col, list](QListWidgetItem *item) {
        if (m_fillingFilter)
            return;
        const QScopedValueRollback filling(m_fillingFilter, true);
        QListWidgetItem *all = list->item(0);
        if (item == all && all->checkState() == Qt::Checked)
        {
            for (int i = 1; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Unchecked);
        }
        QStringList accepted;
        for (int i = 1; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                accepted.append(list->item(i)->text());
        all->setCheckState(accepted.isEmpty() ? Qt::Checked : Qt::Unchecked);
        m_model->SetColumnFilter(col, accepted);
    });
    const QHeaderView *header = m_view->horizontalHeader();
    const int rows = std::min(list->count(), 10);
    const int width = std::max(160, header->sectionSize(col));
    const int height = rows * list->sizeHintForRow(0) + 2 * list->frameWidth() + 4;
    // Under the column, growing away from where its caption starts.
    const int left = header->sectionViewportPosition(col);
    const int x = isRightToLeft() ? left + header->sectionSize(col) - width : left;
    const QPoint below = header->viewport()->mapToGlobal(QPoint(x, header->height()));
    list->setGeometry(QRect(below, QSize(width, height)));
    list->show();
}

void TQVGride::editorTextEdited(QLineEdit *editor, int col, int row)
{
    if (m_model->IsFloatOnlyColumn(col) && !m_inOnEdit)
    {
        m_inOnEdit = true;
        const Durvan::TypedNumber typed = Durvan::ReformatTypedNumber(editor->text(), editor->cursorPosition());
        if (typed.text != editor->text())
        {
            editor->setText(typed.text);
            editor->setCursorPosition(typed.caret);
        }
        m_inOnEdit = false;
    }
    emit EditChange(col, editor->text(), row);
}
