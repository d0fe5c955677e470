/*
 * Builds the drop-down widget: a frame holding a column of buttons and a table. The table never
 * takes focus and never edits, so typing stays in the invoice grid. SetColumns copies the grid's
 * column widths, and SetMatches fills one row per match, with the item index in the hidden column
 * 0. MoveCurrent moves the selection and sets FInQBankSelect, which SetMatches and Close clear
 * again. Button presses and double clicks only emit signals; the code that owns the drop-down does
 * the work.
 */
#include "shell/quickgoods/widgets/QuickGoodsDropDown.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVUI.h"
#include "shell/quickgoods/QuickGoodsTexts.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::QuickGoodsTexts;

namespace
{
// Small enough for the buttons to stand over the grid's row numbers.
constexpr int BUTTON_SIZE = 24;

// Turns a theme color role into its "#rrggbb" name for the style sheet.
QString roleCss(int role)
{
    return Durvan::colorFromTColor(Durvan::ThemeColor(role)).name();
}
} // namespace

QuickGoodsDropDown::QuickGoodsDropDown(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"pnlQBank"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);

    grdQBank = new QTableWidget(this);
    grdQBank->setObjectName(u"grdQBank"_s);
    grdQBank->horizontalHeader()->setVisible(false);
    grdQBank->verticalHeader()->setVisible(false);
    grdQBank->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdQBank->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdQBank->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keys stay with the cell being typed; the list follows them.
    grdQBank->setFocusPolicy(Qt::NoFocus);
    grdQBank->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A double click on any cell asks for the same action as the add button.
    connect(grdQBank, &QTableWidget::cellDoubleClicked, this, [this] { emit addRequested(); });

    pnlQBankBtns = new QWidget(this);
    pnlQBankBtns->setObjectName(u"pnlQBankBtns"_s);
    auto *buttons = new QVBoxLayout(pnlQBankBtns);
    buttons->setContentsMargins(1, 1, 1, 1);
    buttons->setSpacing(1);
    // Each button is a fixed square that takes no focus; the calls below add them top to bottom in
    // call order.
    const auto button = [this, buttons](const QString &name, const QString &caption, const QString &hint) {
        auto *b = new QToolButton(pnlQBankBtns);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setFixedSize(BUTTON_SIZE, BUTTON_SIZE);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        return b;
    };
    btnQBankAddToGride = button(u"btnQBankAddToGride"_s, Texts::AddCaption, Texts::AddHint);
    btnQBankCountPlus = button(u"btnQBankCountPlus"_s, u"+"_s, Texts::PlusHint);
    btnQBankCountMinus = button(u"btnQBankCountMinus"_s, u"-"_s, Texts::MinusHint);
    // The stretch keeps the buttons at the top of their column.
    buttons->addStretch();
    connect(btnQBankAddToGride, &QToolButton::clicked, this, &QuickGoodsDropDown::addRequested);
    connect(btnQBankCountPlus, &QToolButton::clicked, this, &QuickGoodsDropDown::countPlusRequested);
    connect(btnQBankCountMinus, &QToolButton::clicked, this, &QuickGoodsDropDown::countMinusRequested);

    // The buttons stand over the grid's row numbers (on the right, right to left), so the
    // list's columns lie under the grid's own.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(pnlQBankBtns);
    layout->addWidget(grdQBank, 1);
    // Starts hidden; the editing code shows it only after matches are set and it has been placed.
    setVisible(false);
    ApplyTheme(Durvan::CurrentTheme());
}

void QuickGoodsDropDown::SetColumns(const QList<int> &widths, int height)
{
    // One list column per grid column, column 0 included.
    grdQBank->setColumnCount(static_cast<int>(widths.size()));
    for (int c = 0; c < widths.size(); ++c)
    {
        // Column 0 gets width 0 and is hidden; every other column loses one pixel for the grid
        // line, never going below 0: 80 becomes 79, and 0 stays 0 and is hidden.
        grdQBank->setColumnWidth(c, c == 0 ? 0 : std::max(0, widths.at(c) - 1));
        grdQBank->setColumnHidden(c, c == 0 || widths.at(c) <= 0);
    }
    grdQBank->verticalHeader()->setDefaultSectionSize(height);
    // Less the frame's line, as wide as the grid's row numbers when they leave the room.
    pnlQBankBtns->setFixedWidth(std::max(widths.value(0) - 1, BUTTON_SIZE + 2));
}

void QuickGoodsDropDown::SetMatches(const QList<QuickGoodsMatch> &matches)
{
    FInQBankSelect = false;
    // Setting the count to 0 first drops every old item before the new rows are made.
    grdQBank->setRowCount(0);
    grdQBank->setRowCount(static_cast<int>(matches.size()));
    for (int r = 0; r < matches.size(); ++r)
    {
        const QuickGoodsMatch &match = matches.at(r);
        grdQBank->setItem(r, 0, new QTableWidgetItem(QString::number(match.itemIndex)));
        for (int c = 1; c < grdQBank->columnCount(); ++c)
            grdQBank->setItem(r, c, new QTableWidgetItem(match.cells.value(c - 1)));
    }
    if (!matches.isEmpty())
        grdQBank->setCurrentCell(0, 1);
}

void QuickGoodsDropDown::MoveCurrent(int step)
{
    if (grdQBank->rowCount() == 0)
        return;
    // Clamped to the list, so Up on the first row and Down on the last stay where they are; with
    // no current row (-1), both Up and Down land on row 0.
    const int row = std::clamp(grdQBank->currentRow() + step, 0, grdQBank->rowCount() - 1);
    // Keeps the current column but never the hidden column 0.
    grdQBank->setCurrentCell(row, std::max(1, grdQBank->currentColumn()));
    grdQBank->scrollToItem(grdQBank->item(row, 0));
    // Marks that the user chose a row with the arrows; Enter then applies it instead of only
    // closing the list.
    FInQBankSelect = true;
}

void QuickGoodsDropDown::Close()
{
    FInQBankSelect = false;
    hide();
}

int QuickGoodsDropDown::buttonsWidth() const
{
    return pnlQBankBtns->width();
}

int QuickGoodsDropDown::rowHeight() const
{
    return grdQBank->verticalHeader()->defaultSectionSize();
}

bool QuickGoodsDropDown::IsShown() const
{
    return isVisible();
}

int QuickGoodsDropDown::RowCount() const
{
    return grdQBank->rowCount();
}

int QuickGoodsDropDown::CurrentRow() const
{
    return grdQBank->currentRow();
}

int QuickGoodsDropDown::ColumnCount() const
{
    return grdQBank->columnCount();
}

QString QuickGoodsDropDown::Cell(int col, int row) const
{
    // A cell that was never set reads as empty.
    const QTableWidgetItem *item = grdQBank->item(row, col);
    return item ? item->text() : QString();
}

void QuickGoodsDropDown::SetCell(int col, int row, const QString &text)
{
    // A cell out of range is ignored; the table never grows here.
    if (row < 0 || row >= grdQBank->rowCount() || col < 0 || col >= grdQBank->columnCount())
        return;
    // An existing item only changes its text; a missing one is created.
    if (QTableWidgetItem *item = grdQBank->item(row, col))
        item->setText(text);
    else
        grdQBank->setItem(row, col, new QTableWidgetItem(text));
}

void QuickGoodsDropDown::SetInQBankSelect()
{
    FInQBankSelect = true;
}

bool QuickGoodsDropDown::ApplyTheme(TQVTheme)
{
    // Set again unchanged, a style sheet still styles every control below it once more.
    Durvan::SetStyleSheetIfChanged(this, uR"(
QFrame#pnlQBank { background: %1; border: 1px solid %4; }
QTableWidget#grdQBank { background: %2; color: %3; gridline-color: %4; border: none;
  selection-background-color: %5; selection-color: %3; }
QTableWidget#grdQBank::item:selected { background: %5; color: %3; }
QWidget#pnlQBankBtns { background: %1; }
QToolButton { background: %2; color: %3; border: 1px solid %4; font-weight: bold; }
QToolButton:hover { background: %5; }
)"_s.arg(roleCss(Durvan::trPanel), roleCss(Durvan::trInput), roleCss(Durvan::trText), roleCss(Durvan::trInputBorder),
                                         roleCss(Durvan::trSelectedItem)));
    return false;
}
