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
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/QVStringTools.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/SheetTexts.h"

#include "sheet/widgets/QVGrideParts.h"

using namespace Qt::Literals::StringLiterals;
using namespace QVGrideParts;

TQVGride::TQVGride(TQVGrideModel *model, QWidget *parent)
    : QWidget(parent), m_model(model), m_view(new GrideView(this)), m_footer(new GrideFooter(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    m_view->setObjectName(u"grideView"_s);
    // The colours' style sheet comes before the headers, the model and the font: each part is
    // then styled once, as it is made, not again when the sheet arrives.
    ApplyTheme(Durvan::CurrentTheme());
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
    // A click on the current cell opens its editor at once (below), not after the double-click
    // time: keys typed meanwhile opened an editor of their own, which the late one then reset,
    // losing what was typed.
    m_view->setEditTriggers(QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers)
                            & ~QAbstractItemView::EditTriggers(QAbstractItemView::SelectedClicked));
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The header (and the cells with it) follows the scroll bar only when the bar's value moves.
    // Columns hidden or narrowed under a view scrolled to its far end change only the bar's
    // range, and the header stayed where the wider columns had put it: an empty grid. Placed
    // again once the range has settled.
    connect(
        m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, m_view,
        [view = m_view] {
            const QScrollBar *bar = view->horizontalScrollBar();
            if (bar->maximum() > 0 && bar->value() == bar->maximum())
                view->horizontalHeader()->setOffsetToLastSection();
            else
                view->horizontalHeader()->setOffsetToSectionPosition(bar->value());
        },
        Qt::QueuedConnection);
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
    // Told once the editor has let go of the cell, not from inside its commit.
    connect(m_model, &TQVGrideModel::UserTextLeftOut, this, [this](const QList<Durvan::LeftOutCell> &cells) {
        QTimer::singleShot(0, this, [cells] { tellLeftOut(cells); });
    });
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
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fitPending = false;
                fitMultiLineRows();
            },
            Qt::QueuedConnection);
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
        if (m_model->EditsOnClick(index.column()) || !m_view->indexWidget(index))
            m_view->edit(index);
    });
    connect(m_view->verticalHeader(), &QHeaderView::sectionClicked, m_view, &QTableView::selectRow);
}

TQVGride::~TQVGride()
{
    // An open editor commits while the widgets below are taken down; the model outlives the
    // grid and must no longer tell this half-destroyed grid about it.
    disconnect(m_model, nullptr, this, nullptr);
    // Editors (and a list's drop-down) answer their hiding by calling back into the grid: hide
    // them now, while the grid is whole, and let the delegate call nothing here afterwards.
    m_view->hide();
    if (QAbstractItemDelegate *delegate = m_view->itemDelegate())
        disconnect(delegate, nullptr, this, nullptr);
}

TQVGride::Colors TQVGride::ThemePalette(TQVTheme theme)
{
    using namespace Durvan;
    const bool light = theme == TQVTheme::mtWhite;
    Colors colors;
    colors.text = tc(ThemeColorOf(trText, theme));
    colors.grid = light ? tc(0xF0F0F0) : tc(ThemeColorOf(trForm, theme));
    colors.fixedText = light ? QColor(Qt::white) : colors.text;
    colors.band1 = light ? tc(0xFCFCFC) : tc(0x222222);
    colors.band2 = light ? tc(0xF1F1F1) : tc(0x333333);
    colors.lines = light ? tc(0xC0C0C0) : tc(0x555555);
    colors.headerFrom = light ? tc(0xB98C02) : tc(0x352B20);
    // The dark header's gradient stays dark: ending in the light grey of the light one, it put the
    // light captions on a light ground.
    colors.headerTo = light ? tc(0xD6D6D6) : tc(0x4A3C2E);
    colors.activeCell = light ? tc(0xA37600) : tc(0x684D1A);
    colors.activeCellText = light ? QColor(Qt::white) : colors.text;
    colors.activeRow = light ? tc(0xF9F4E2) : tc(0x453B30);
    colors.footer = light ? tc(0xAEA18A) : tc(0x251B10);
    colors.footerBorder = tc(0xDADADA);
    colors.footerText = light ? QColor(Qt::white) : colors.text;
    return colors;
}

bool TQVGride::ApplyTheme(TQVTheme theme)
{
    ApplyColors(ThemePalette(theme), theme);
    return true;
}

void TQVGride::ApplyColors(const Colors &colors, TQVTheme theme)
{
    m_colors = colors;
    const QString css =
        u"QTableView { background: %1; alternate-background-color: %2; color: %3; gridline-color: %4;"
        " selection-background-color: transparent; selection-color: %3; }"
        " QHeaderView { background: %5; }"
        " QHeaderView::section { color: %6; border: 1px solid %4;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %7, stop:1 %8); }"
        " QTableCornerButton::section { background: %7; border: 1px solid %4; }"_s.arg(
            colors.band1.name(), colors.band2.name(), colors.text.name(), colors.lines.name(), colors.grid.name(),
            colors.fixedText.name(), colors.headerFrom.name(), colors.headerTo.name());
    Durvan::SetStyleSheetIfChanged(m_view, css);
    Durvan::SetWidgetColors(this, Durvan::ThemeColorOf(Durvan::trForm, theme),
                            Durvan::ThemeColorOf(Durvan::trText, theme));
    m_footer->update();
    m_view->viewport()->update();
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

bool TQVGride::TakePendingEdit()
{
    // The editor of the current cell is the one being edited, whether or not it has the keys now
    // (a list cell keeps its editor open while another window is in front).
    const QModelIndex current = m_view->currentIndex();
    QWidget *editor = current.isValid() ? m_view->indexWidget(current) : nullptr;
    if (!editor)
        return false;
    const int col = current.column();
    const int row = current.row() + 1;
    const QString held = m_model->Cell(col, row);
    {
        // Written by the delegate itself: the view's own commit would move the delegate's key
        // watcher in front of the grid's on an editor that stays open.
        const QScopedValueRollback<const QWidget *> taking(m_takingFrom, editor);
        m_view->itemDelegate()->setModelData(editor, m_model, current);
    }
    return m_model->Cell(col, row) != held;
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
        tellLeftOut(m_model->PasteText(QGuiApplication::clipboard()->text(), cells,
                                       [this](int col, int row) { return CanEdit(col, row); }));
}

void TQVGride::ClearSelectedCells()
{
    const QRect cells = SelectedCells();
    QMap<std::pair<int, int>, QString> blanks;
    for (int r = cells.top(); r <= cells.bottom(); ++r)
        for (int c = cells.left(); c <= cells.right(); ++c)
            blanks.insert({c, r}, QString());
    // A blank is taken by every column.
    tellLeftOut(m_model->WriteUserCells(blanks, [this](int col, int row) { return CanEdit(col, row); }));
}

void TQVGride::tellLeftOut(const QList<Durvan::LeftOutCell> &leftOut)
{
    if (!leftOut.isEmpty())
        Durvan::ShowMessageDialog(Durvan::LeftOutCellsMessage(leftOut), QString(), 0);
}

bool TQVGride::CanEdit(int col, int row)
{
    bool canEdit = true;
    emit CanEditCell(col, row, canEdit);
    return canEdit;
}

QString TQVGride::ShownText(int col, const QString &text) const
{
    return QVGrideParts::shownText(*m_model, col, text);
}

TQVGrideCellLook TQVGride::CellLook(int col, int row, const TQVGrideCellLook &base)
{
    TQVGrideCellLook look = base;
    emit GetCellColor(col, row, look);
    return look;
}
