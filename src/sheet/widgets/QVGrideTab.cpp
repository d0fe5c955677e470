/*
 * Shows one grid per model in a stack, with a tab bar underneath that appears only once there are
 * two grids or more. AddTab builds a grid on the stack, gives it the look-up and auto-height
 * settings stored so far, and hook re-emits that grid's signals with the grid as the first
 * argument. Refresh brings the tab captions into line with the models and selects the current
 * index again. setTabIndex keeps the stack, the visibility of each grid and the tab bar in step,
 * and an m_tabIndex of -1 means no grid is selected.
 */
#include "sheet/widgets/QVGrideTab.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "foundation/QVTheme.h"

using namespace Qt::Literals::StringLiterals;

TQVGrideTab::TQVGrideTab(QWidget *parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_tabSet(new QTabBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack);
    layout->addWidget(m_tabSet);
    m_tabSet->setObjectName(u"TabSet"_s);
    m_tabSet->setShape(QTabBar::RoundedSouth);
    m_tabSet->setFixedHeight(24);
    m_tabSet->setFont(QFont(u"Vazir"_s, 9));
    m_tabSet->setDrawBase(false);
    m_tabSet->hide();
    // tabBarClicked gives -1 for a click outside every tab. The grid is switched before TabChange
    // is emitted, so handlers already see the new tab, and allow starts as true.
    connect(m_tabSet, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index < 0)
            return;
        if (index != m_tabIndex)
            setTabIndex(index);
        bool allow = true;
        emit TabChange(m_tabSet, index, allow);
    });
    // At this point no grid exists yet, so only the tab bar and this widget take the theme.
    ApplyTheme(Durvan::CurrentTheme());
}

int TQVGrideTab::AddTab(TQVGrideModel *model)
{
    // The count before the append is the new grid's position: with two grids, the third gets 2.
    const int index = Count();
    auto *grid = new TQVGride(model, m_stack);
    grid->SetLookUp(m_lookUp);
    grid->SetAutoHeightRows(m_autoHeightRows);
    Grides.append(grid);
    m_stack->addWidget(grid);
    hook(grid);
    // Refresh adds the tab. For the first grid it also selects index 0, because m_tabIndex is
    // still -1.
    Refresh();
    return index;
}

void TQVGrideTab::hook(TQVGride *grid)
{
    // Each lambda captures its grid so that one handler can tell the tables apart. The reference
    // parameters (allow, canEdit, key, look) are passed on by reference, so a handler's change
    // reaches the grid that asked.
    connect(grid, &TQVGride::CellsChanged, this,
            [this, grid](int c1, int r1, int c2, int r2) { emit GrideCellsChanged(grid, c1, r1, c2, r2); });
    connect(grid, &TQVGride::EditChange, this,
            [this, grid](int col, const QString &value, int row) { emit GrideEditChange(grid, col, value, row); });
    connect(grid, &TQVGride::CanAddRow, this, [this, grid](bool &allow) { emit GrideCanAddRow(grid, allow); });
    connect(grid, &TQVGride::AutoAddRow, this, [this, grid] { emit GrideAutoAddRow(grid); });
    connect(grid, &TQVGride::CanInsertRow, this, [this, grid](bool &allow) { emit GrideCanInsertRow(grid, allow); });
    connect(grid, &TQVGride::AutoInsertRow, this, [this, grid] { emit GrideAutoInsertRow(grid); });
    connect(grid, &TQVGride::SelectCell, this,
            [this, grid](int col, int row) { emit GrideSelectCell(grid, col, row); });
    connect(grid, &TQVGride::CanEditCell, this,
            [this, grid](int col, int row, bool &canEdit) { emit GrideCanEditCell(grid, col, row, canEdit); });
    connect(grid, &TQVGride::ComboChange, this, [this, grid](int col, int row, int item, const QString &selection) {
        emit GrideComboChange(grid, col, row, item, selection);
    });
    connect(grid, &TQVGride::ComboCloseUp, this,
            [this, grid](int col, int row) { emit GrideComboCloseUp(grid, col, row); });
    connect(grid, &TQVGride::GetCellColor, this,
            [this, grid](int col, int row, TQVGrideCellLook &look) { emit GrideGetCellColor(grid, col, row, look); });
    connect(grid, &TQVGride::Click, this, [this, grid] { emit GrideClick(grid); });
    connect(grid, &TQVGride::KeyDown, this,
            [this, grid](int &key, Qt::KeyboardModifiers shift) { emit GrideKeyDown(grid, key, shift); });
    connect(grid, &TQVGride::KeyPress, this, [this, grid](QChar &key) { emit GrideKeyPress(grid, key); });
    connect(grid, &TQVGride::KeyUp, this,
            [this, grid](int &key, Qt::KeyboardModifiers shift) { emit GrideKeyUp(grid, key, shift); });
    connect(grid, &TQVGride::MouseDown, this,
            [this, grid](Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint &pos) {
                emit GrideMouseDown(grid, button, shift, pos);
            });
    connect(grid, &TQVGride::ContextMenu, this, [this, grid](const QPoint &pos) { emit GrideContextMenu(grid, pos); });
}

void TQVGrideTab::Clear()
{
    m_tabIndex = -1;
    for (TQVGride *grid : std::as_const(Grides))
    {
        // The grid is disconnected first so that it cannot forward any signal while it is being
        // torn down. Its model is not deleted here.
        grid->disconnect(this);
        grid->hide();
        m_stack->removeWidget(grid);
        delete grid;
    }
    Grides.clear();
    while (m_tabSet->count() > 0)
        m_tabSet->removeTab(0);
    m_tabSet->hide();
}

void TQVGrideTab::Refresh()
{
    // Surplus tabs go from the end first: three tabs and two grids remove tab 2. Existing tabs are
    // then renamed and any missing ones are appended.
    while (m_tabSet->count() > Count())
        m_tabSet->removeTab(m_tabSet->count() - 1);
    for (int i = 0; i < Count(); ++i)
    {
        const QString caption = Grides.at(i)->Model()->Caption();
        if (i < m_tabSet->count())
            m_tabSet->setTabText(i, caption);
        else
            m_tabSet->addTab(caption);
    }
    // With no grids, m_tabIndex stays -1.
    if (m_tabIndex == -1 && Count() > 0)
        m_tabIndex = 0;
    const int current = m_tabIndex;
    // m_tabIndex is cleared so that a current index setTabIndex rejects leaves -1 behind, not a
    // stale value. With zero grids, -1 goes in and -1 stays.
    m_tabIndex = -1;
    setTabIndex(current);
    for (TQVGride *grid : std::as_const(Grides))
        grid->Model()->UpdateRadif();
    // A single grid needs no tab strip.
    m_tabSet->setVisible(Count() >= 2);
}

void TQVGrideTab::setTabIndex(int index)
{
    // An index out of range changes nothing, so the previous selection stays.
    if (index < 0 || index >= Count())
        return;
    m_tabIndex = index;
    m_stack->setCurrentIndex(index);
    for (int i = 0; i < Count(); ++i)
        Grides.at(i)->setVisible(i == index);
    // The blocker keeps the bar's own change signals from reaching their handlers while its index
    // is brought into line.
    const QSignalBlocker quiet(m_tabSet);
    m_tabSet->setCurrentIndex(index);
}

TQVGride *TQVGrideTab::ActiveGride() const
{
    // Gride(-1) gives nullptr, so ActiveGride is null until a grid is selected.
    return Gride(m_tabIndex);
}

void TQVGrideTab::SetLookUp(bool on)
{
    m_lookUp = on;
    for (TQVGride *grid : std::as_const(Grides))
        grid->SetLookUp(on);
}

void TQVGrideTab::SetAutoHeightRows(bool on)
{
    m_autoHeightRows = on;
    for (TQVGride *grid : std::as_const(Grides))
        grid->SetAutoHeightRows(on);
}

void TQVGrideTab::setShowTaxCode(bool on)
{
    for (TQVGride *grid : std::as_const(Grides))
    {
        TQVGrideModel *model = grid->Model();
        // Only models with AutoAddTaxability are touched, and only when their setting differs from
        // on.
        if (model->AutoAddTaxability() && model->ShowTaxCode() != on)
            model->setShowTaxCode(on);
    }
}

void TQVGrideTab::ResetAllTableAccess()
{
    for (TQVGride *grid : std::as_const(Grides))
        grid->Model()->TableAccess.Reset();
}

bool TQVGrideTab::ApplyTheme(TQVTheme theme)
{
    using namespace Durvan;
    for (TQVGride *grid : std::as_const(Grides))
        grid->ApplyTheme(theme);
    // %1 colours the unselected tabs. %2 colours both the bar and the selected tab, so the
    // selected tab blends into the strip.
    const QColor unselected = colorFromTColor(ThemeColorOf(trInput, theme));
    const QColor selected = colorFromTColor(ThemeColorOf(trForm, theme));
    const QColor text = colorFromTColor(ThemeColorOf(trText, theme));
    m_tabSet->setStyleSheet(
        u"QTabBar { background: %2; } QTabBar::tab { background: %1; color: %3; padding: 2px 12px; }"
        " QTabBar::tab:selected { background: %2; }"_s.arg(unselected.name(), selected.name(), text.name()));
    // The white theme uses a fixed 0xF0F0F0 background here in place of its form colour.
    SetWidgetColors(this, theme == TQVTheme::mtWhite ? 0xF0F0F0 : ThemeColorOf(trForm, theme),
                    ThemeColorOf(trText, theme));
    return true;
}

bool TQVGrideTab::TakePendingEdit()
{
    bool taken = false;
    for (TQVGride *grid : std::as_const(Grides))
        taken = grid->TakePendingEdit() || taken;
    return taken;
}

bool TQVGrideTab::CalculateAutoDistinct(int iTableSrc, int iTableDst, const TAutoDistinctData &iDistincData)
{
    TQVGride *src = Gride(iTableSrc);
    TQVGride *dst = Gride(iTableDst);
    // Both indices must name grids, and they must be different grids.
    if (!src || !dst || src == dst)
        return false;
    return Durvan::CalculateAutoDistinct(*src->Model(), *dst->Model(), iDistincData);
}
