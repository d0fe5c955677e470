/*
 * Ties an invoice grid's editing to the quick-goods drop-down. Each edit looks the typed text up
 * in the warehouse, then shows and places the list or closes it. Clicking the grid, changing tabs
 * or the host's switch going off also closes it. While the list is shown, the grid's key events
 * pass through here first: Escape, Enter, the arrows and the keypad signs act on the list and are
 * zeroed. Adding a row or changing its count goes through the host's target and warehouse, and
 * does nothing without them.
 */
#include "shell/quickgoods/widgets/QuickGoodsEditing.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QHeaderView>
#include <QTableView>

#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/quickgoods/QuickGoodsSearch.h"
#include "shell/quickgoods/widgets/QuickGoodsDropDown.h"

QuickGoodsEditing::QuickGoodsEditing(TQVGrideTab &tabs, Invoice &invoice, QWidget &window, QuickGoodsEditingHost host)
    : QObject(&window), m_tabs(tabs), m_invoice(invoice), m_window(window), m_host(std::move(host))
{
    // A child of the window, not of the grid, so it can lie over any part of the window; place()
    // maps every position into the window's coordinates.
    pnlQBank = new QuickGoodsDropDown(&window);
    connect(&tabs, &TQVGrideTab::GrideEditChange, this, &QuickGoodsEditing::Gride1EditChange);
    connect(&tabs, &TQVGrideTab::GrideSelectCell, this,
            [this](TQVGride *grid, int col, int row) { Gride1SelectCell(grid, col, row); });
    connect(&tabs, &TQVGrideTab::GrideClick, pnlQBank, &QuickGoodsDropDown::Close);
    connect(&tabs, &TQVGrideTab::TabChange, pnlQBank, &QuickGoodsDropDown::Close);
    connect(&tabs, &TQVGrideTab::GrideKeyDown, this,
            [this](TQVGride *, int &key, Qt::KeyboardModifiers shift) { Gride1KeyDown(key, shift); });
    connect(&tabs, &TQVGrideTab::GrideKeyPress, this, [this](TQVGride *, QChar &key) { Gride1KeyPress(key); });
    connect(&tabs, &TQVGrideTab::GrideKeyUp, this,
            [this](TQVGride *, int &key, Qt::KeyboardModifiers shift) { Gride1KeyUp(key, shift); });
    // When the host's switch turns off, an open list closes at once.
    m_host.enabled.follow(pnlQBank, [this](bool on) {
        if (!on)
            pnlQBank->Close();
    });

    connect(pnlQBank, &QuickGoodsDropDown::addRequested, this, &QuickGoodsEditing::applyRow);
    connect(pnlQBank, &QuickGoodsDropDown::countPlusRequested, this, [this] {
        // The target is asked for on every press, so it is the invoice of that moment; without a
        // target or warehouse the press does nothing.
        if (Durvan::IGoodsTarget *target = m_host.target ? m_host.target() : nullptr; target && m_host.warehouse)
            Durvan::QuickGoodsCountPlus(*pnlQBank, *target, *m_host.warehouse, m_host.warn);
    });
    connect(pnlQBank, &QuickGoodsDropDown::countMinusRequested, this, [this] {
        if (Durvan::IGoodsTarget *target = m_host.target ? m_host.target() : nullptr)
            Durvan::QuickGoodsCountMinus(*pnlQBank, *target);
    });
}

void QuickGoodsEditing::Gride1EditChange(TQVGride *grid, int col, const QString &value, int row)
{
    // An unbound switch counts as on; only a bound switch that is off stops the lookup.
    if (!m_host.warehouse || (m_host.enabled.bound() && !m_host.enabled.on()) || !m_invoice.SheetLoaded())
        return;
    const int table = grid->Model()->Index();
    // The configuration is read by the grid model's index, so that index must name one of the
    // sheet's tables.
    if (table < 0 || table >= m_invoice.Sheet().TableCount())
        return;
    TConfigDataTable &config = m_invoice.Sheet().ConfigDataTable.at(static_cast<std::size_t>(table));
    // In a column that OffersQuickGoods refuses, the list is left as it is, whether open or not.
    if (!Durvan::OffersQuickGoods(config.ColsName.GetItem(col)))
        return;
    const QList<QuickGoodsMatch> matches =
        Durvan::SearchQuickGoods(*m_host.warehouse, config.RefrenceMap, config.Cols, col, value);
    // Set before the empty check, so an empty search also clears the old rows before the list
    // closes.
    pnlQBank->SetMatches(matches);
    if (matches.isEmpty())
    {
        pnlQBank->Close();
        return;
    }
    // Placed before it is shown, so the list first appears at its final size and position.
    place(grid, col, row);
    pnlQBank->show();
    pnlQBank->raise();
}

void QuickGoodsEditing::Gride1SelectCell(TQVGride *grid, int col, int row)
{
    QTableView *view = grid->View();
    // Grid rows count from 1 and the view's model rows from 0, hence row - 1.
    const QRect cell = view->visualRect(view->model()->index(row - 1, col));
    const int bottom = view->viewport()->mapTo(&m_window, cell.bottomLeft()).y();
    // Example: in a 600-high window, a cell whose bottom is at 300 opens the list below, and one
    // at 301 opens it above.
    FQBankInBottom = Durvan::QuickGoodsBelow(bottom, m_window.height());
}

void QuickGoodsEditing::place(TQVGride *grid, int col, int row)
{
    QTableView *view = grid->View();
    QList<int> widths;
    // A hidden grid column counts as width 0, so SetColumns hides the matching list column.
    for (int c = 0; c < view->model()->columnCount(); ++c)
        widths.append(view->isColumnHidden(c) ? 0 : view->columnWidth(c));
    pnlQBank->SetColumns(widths, grid->RowHeight());
    // Decides below or above for this cell again before PlaceQuickGoods reads FQBankInBottom.
    Gride1SelectCell(grid, col, row);

    const QRect cell = view->visualRect(view->model()->index(row - 1, col));
    const QPoint cellTop = view->viewport()->mapTo(&m_window, cell.topLeft());
    // The +1 starts the list just under the cell's last pixel line.
    const int cellBottom = view->viewport()->mapTo(&m_window, cell.bottomLeft()).y() + 1;
    const int strip = m_host.stripHeight ? m_host.stripHeight() : 0;
    const Durvan::QuickGoodsPlace place =
        Durvan::PlaceQuickGoods(FQBankInBottom, cellBottom, cellTop.y(), pnlQBank->rowHeight(), pnlQBank->RowCount(),
                                m_window.height(), strip);

    // The panel covers the grid's width, its frame just outside it; the buttons take the row
    // numbers' place, and only when they need more room does it reach past the grid.
    const QRect viewArea(view->viewport()->mapTo(&m_window, QPoint(0, 0)), view->viewport()->size());
    // Only the room the buttons need beyond the grid's column 0 is added: buttons 26 wide over a
    // 20-wide column 0 give 26 + 1 − 20 = 7.
    const int extra = std::max(0, pnlQBank->buttonsWidth() + 1 - widths.value(0));
    const bool rtl = view->layoutDirection() == Qt::RightToLeft;
    const int width = viewArea.width() + 2 + extra;
    // Right to left, the extra width grows to the right of the view's edge; left to right, the
    // panel starts further left by the extra width. In both cases the frame line sits one pixel
    // outside the view.
    int left = rtl ? viewArea.left() - 1 : viewArea.left() - 1 - extra;
    // Kept inside the window; a panel wider than the window starts at 0.
    left = std::clamp(left, 0, std::max(0, m_window.width() - width));
    // At least one row plus 4 pixels high, even when PlaceQuickGoods gives less or a negative
    // height.
    pnlQBank->setGeometry(left, place.top, width, std::max(place.height, pnlQBank->rowHeight() + 4));
}

void QuickGoodsEditing::Gride1KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (!pnlQBank->IsShown())
        return;
    // The keypad flag is masked off, so Ctrl with the keypad's Enter also counts as Ctrl alone.
    const Qt::KeyboardModifiers held = shift & ~Qt::KeypadModifier;
    switch (key)
    {
    case Qt::Key_Escape:
        pnlQBank->Close();
        // A zeroed key is not acted on further by the grid.
        key = 0;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter applies the row only after the arrows chose one or with Ctrl alone held; otherwise
        // it just closes the list and keeps the typed text.
        if (pnlQBank->InQBankSelect() || held == Qt::ControlModifier)
            applyRow();
        pnlQBank->Close();
        key = 0;
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        pnlQBank->MoveCurrent(key == Qt::Key_Up ? -1 : 1);
        key = 0;
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Only the keypad's + and − change the count; other signs pass on unchanged here.
        if (!(shift & Qt::KeypadModifier))
            return;
        if (key == Qt::Key_Plus)
            emit pnlQBank->countPlusRequested();
        else
            emit pnlQBank->countMinusRequested();
        key = 0;
        return;
    default:
        return;
    }
}

void QuickGoodsEditing::Gride1KeyPress(QChar &key)
{
    // While the list is shown, a newline and both signs are dropped, so they never reach the cell
    // being typed.
    if (pnlQBank->IsShown() && (key == u'\n' || key == u'+' || key == u'-'))
        key = QChar();
}

void QuickGoodsEditing::Gride1KeyUp(int &key, Qt::KeyboardModifiers shift)
{
    if (!pnlQBank->IsShown())
        return;
    // The release of a key that key down took is zeroed too, so the grid sees neither half of it.
    const bool keypadSign = (key == Qt::Key_Plus || key == Qt::Key_Minus) && (shift & Qt::KeypadModifier);
    const bool ctrlEnter =
        (key == Qt::Key_Return || key == Qt::Key_Enter) && (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (keypadSign || ctrlEnter)
        key = 0;
}

void QuickGoodsEditing::applyRow()
{
    Durvan::IGoodsTarget *target = m_host.target ? m_host.target() : nullptr;
    // Without an invoice or a warehouse the list still closes, so an add request never leaves it
    // open.
    if (!target || !m_host.warehouse)
    {
        pnlQBank->Close();
        return;
    }
    // The typed text gives way to the goods' own: the cell's editor closes without writing it,
    // or it would overwrite the name just put in.
    if (TQVGride *grid = m_tabs.ActiveGride())
    {
        QTableView *view = grid->View();
        if (QWidget *editor = view->indexWidget(view->currentIndex()))
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    Durvan::ApplyQuickGoodsRow(*pnlQBank, *target, *m_host.warehouse);
    // Closes after applying, whether or not any cell was written.
    pnlQBank->Close();
}
