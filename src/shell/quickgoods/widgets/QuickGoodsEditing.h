#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "foundation/SettingSwitch.h"
#include "shell/quickgoods/GoodsInsertion.h"

class Invoice;
class QAction;
class QWidget;
class QuickGoodsDropDown;
class TQVGride;
class TQVGrideTab;

// What the quick goods need of the window around them.
struct QuickGoodsEditingHost
{
    IWarehouse *warehouse = nullptr;
    // The invoice as goods go in; nullptr without a loaded sheet.
    std::function<Durvan::IGoodsTarget *()> target;
    // The sheet's quick goods setting (QBank): the drop-down is offered only while it is on. An
    // unbound one offers it always.
    SettingSwitch enabled;
    // The warning when a count would pass the stock.
    std::function<void(const QString &title, const QString &text)> warn;
    // The strip along the window's foot, which the drop-down stays clear of.
    std::function<int()> stripHeight;
};

// The window's answers to typing in a grid cell: the warehouse goods whose text matches are
// offered in a drop-down by the cell, the arrow keys walk them, Enter puts the chosen one into
// the row, Escape closes. The search and the insertion are the shell's; this joins them to
// the grid's events and places the list.
class QuickGoodsEditing final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickGoodsEditing)

public:
    // The drop-down floats over `window`, which owns it.
    QuickGoodsEditing(TQVGrideTab &tabs, Invoice &invoice, QWidget &window, QuickGoodsEditingHost host);

    QuickGoodsDropDown *dropDown() const { return pnlQBank; }

private:
    void Gride1EditChange(TQVGride *grid, int col, const QString &value, int row);
    void Gride1SelectCell(TQVGride *grid, int col, int row);
    void Gride1KeyDown(int &key, Qt::KeyboardModifiers shift);
    void Gride1KeyPress(QChar &key);
    void Gride1KeyUp(int &key, Qt::KeyboardModifiers shift);
    // Sizes the list to its rows and puts it by the cell, its columns under the grid's (the row
    // numbers are the view's own header, outside its columns).
    void place(TQVGride *grid, int col, int row);
    void applyRow();

    TQVGrideTab &m_tabs;
    Invoice &m_invoice;
    QWidget &m_window;
    QuickGoodsEditingHost m_host;
    QuickGoodsDropDown *pnlQBank = nullptr;
    bool FQBankInBottom = true;
};
