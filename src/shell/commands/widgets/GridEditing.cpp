#include "shell/commands/widgets/GridEditing.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

#include "foundation/ColorUtils.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVTheme.h"
#include "foundation/SettingSwitch.h"
#include "sheet/CellEditability.h"
#include "sheet/Invoice.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "sheet/widgets/UnitfrmSetCells.h"
#include "shell/ShellDocument.h"
#include "shell/widgets/InvoicePage.h"
#include "shell/window_api/IMainWindow.h"
#include "shell/window_api/MainWindowActions.h"
#include "shell/window_api/TAction.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The header of a column whose filter is on.
const TColor FILTERED_HEADER = 0x85DF04;
constexpr float CONSTANT_SHADE = 0.08F;
// The dark theme's two bands lie further apart than the light one's: shaded as little as the light
// theme's cells, a computed cell on one band matched an editable cell on the other. A larger step
// lifts the computed cells above both bands, as the light theme's lie below both.
constexpr float DARK_CONSTANT_SHADE = 0.12F;
} // namespace

GridEditing::GridEditing(IMainWindow &window, Invoice &invoice, const MainWindowActions &actions, InvoicePage &page,
                         IShellDocument &document, IShellPrompts &prompts, const SettingSwitch &lookUp,
                         const SettingSwitch &autoHeightRows)
    : QObject(&window.widget()), m_window(window), m_page(page), m_document(document), m_invoice(invoice)
{
    TQVGrideTab *tabs = page.gridTabs();
    m_menus = new GridMenus(*tabs, *this, actions.actAutoHeightRows, &window.widget());
    m_search = page.searchPanel();
    m_search->setTarget(this, &prompts);

    connect(tabs, &TQVGrideTab::GrideCanEditCell, this, [this](TQVGride *grid, int col, int row, bool &canEdit) {
        const TConfigDataTable *config = tableConfig(grid->Model()->Index());
        canEdit = config && Durvan::CellEditable(*config, *grid->Model(), col, row);
    });
    const auto canAdd = [this](TQVGride *grid, bool &allow) {
        const TConfigDataTable *config = tableConfig(grid->Model()->Index());
        allow = config && config->CanAddRow;
    };
    connect(tabs, &TQVGrideTab::GrideCanAddRow, this, canAdd);
    connect(tabs, &TQVGrideTab::GrideCanInsertRow, this, canAdd);
    connect(tabs, &TQVGrideTab::GrideGetCellColor, this, &GridEditing::colourCell);
    connect(tabs, &TQVGrideTab::GrideEditChange, this, [this] { m_document.SetChanged(true); });
    // The menu comes with the request for one, from the mouse or from the keyboard, and it is the
    // only one: an open cell editor shows none of its own.
    connect(tabs, &TQVGrideTab::GrideContextMenu, this, [this](TQVGride *grid, const QPoint &pos) {
        const QPoint cell = grid->MouseToCell(pos);
        m_menus->MenuForCell(cell.x(), cell.y())->popup(grid->mapToGlobal(pos));
    });

    connect(m_menus, &GridMenus::searchToggled, this, [this] {
        if (m_search->isVisible())
            m_search->hide();
        else
            m_search->Search();
    });
    connect(m_menus, &GridMenus::groupFillRequested, this, &GridEditing::ShowGroupFill);
    themeMenus();
    connect(&window.events(), &MainWindowEvents::themeApplied, this, &GridEditing::themeMenus);
    // A new sheet's first line is where typing starts; the focus was nowhere, and the first keys
    // of a user without a mouse went lost. Once the window has settled, so a field a start-up
    // step focused keeps the keys.
    connect(&window.events(), &MainWindowEvents::sheetLoaded, this,
            [this] { QMetaObject::invokeMethod(this, &GridEditing::focusFirstLine, Qt::QueuedConnection); });
    // The look-up and the rows' growing follow their settings, also for grids a sheet loaded
    // later adds.
    if (lookUp.bound())
    {
        tabs->SetLookUp(lookUp.on());
        lookUp.follow(tabs, [tabs](bool on) { tabs->SetLookUp(on); });
    }
    if (autoHeightRows.bound())
    {
        tabs->SetAutoHeightRows(autoHeightRows.on());
        autoHeightRows.follow(tabs, [tabs](bool on) { tabs->SetAutoHeightRows(on); });
    }
    for (const QString &name : {u"actTCopy"_s, u"actTCut"_s, u"actTPaste"_s, u"actTSelectAll"_s, u"actShowSearch"_s,
                                u"actDeleteCurRow"_s, u"actSetSelectedCells"_s})
    {
        if (QAction *action = m_menus->action(name))
            window.widget().addAction(action);
    }
}

void GridEditing::themeMenus()
{
    // The menus float outside the window's style sheet; they take the theme's colours here,
    // through their palette so the style still draws the check marks.
    const auto colour = [](int role) { return Durvan::colorFromTColor(Durvan::ThemeColor(role)); };
    QPalette palette;
    palette.setColor(QPalette::Window, colour(Durvan::trPanel));
    palette.setColor(QPalette::Base, colour(Durvan::trInput));
    palette.setColor(QPalette::Button, colour(Durvan::trPanel));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour(Durvan::trText));
    palette.setColor(QPalette::Highlight, colour(Durvan::trSelectedItem));
    palette.setColor(QPalette::HighlightedText, colour(Durvan::trText));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colour(Durvan::trSecondaryText));
    for (QMenu *menu : {m_menus->rowMenu(), m_menus->headerMenu()})
    {
        menu->setPalette(palette);
        for (QMenu *sub : menu->findChildren<QMenu *>())
            sub->setPalette(palette);
    }
}

void GridEditing::ShowGroupFill()
{
    TfrmSetCells dialog(m_page.gridTabs()->ActiveGride(), &m_window.widget());
    dialog.exec();
}

void GridEditing::focusFirstLine()
{
    TQVGride *grid = m_page.gridTabs()->ActiveGride();
    const QWidget *focus = m_window.widget().focusWidget();
    const bool typing = qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus)
                        || qobject_cast<const QPlainTextEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
                        || qobject_cast<const QAbstractItemView *>(focus);
    if (grid && grid->isVisible() && !typing)
        grid->TakeKeys();
}

const TConfigDataTable *GridEditing::tableConfig(int table) const
{
    if (!m_invoice.SheetLoaded() || table < 0 || table >= m_invoice.Sheet().TableCount())
        return nullptr;
    return &m_invoice.Sheet().ConfigDataTable.at(static_cast<std::size_t>(table));
}

void GridEditing::colourCell(TQVGride *grid, int col, int row, TQVGrideCellLook &look)
{
    TQVGrideModel *model = grid->Model();
    const TConfigDataTable *config = tableConfig(model->Index());
    if (!config || row >= model->RowCount() - 1)
        return;
    if (row == 0)
    {
        if (model->ColumnFiltered(col))
            look.brush = Durvan::colorFromTColor(FILTERED_HEADER);
        return;
    }
    const TQVGride::Colors &colours = grid->ThemeColors();
    const bool banded = look.brush == colours.band1 || look.brush == colours.band2 || !look.brush.isValid();
    if (!look.brush.isValid())
        look.brush = row % 2 == 1 ? colours.band2 : colours.band1;
    const bool fixed = config->ColumnsType.value(col, TColumnType::ctNormal) == TColumnType::ctCalc
                       || Durvan::ConstantCell(*config, col, row);
    if (banded && fixed)
    {
        const bool dark = Durvan::CurrentTheme() == TQVTheme::mtDark;
        look.brush = Durvan::colorFromTColor(Durvan::ShadeForTheme(Durvan::tcolorFromColor(look.brush),
                                                                   dark ? DARK_CONSTANT_SHADE : CONSTANT_SHADE, dark));
    }
    look.font = Durvan::colorFromTColor(Durvan::ContrastFontColor(Durvan::tcolorFromColor(look.brush)));
}

bool GridEditing::CanAddRow()
{
    const TConfigDataTable *config = tableConfig(m_invoice.ActiveTable());
    return config && config->CanAddRow;
}

bool GridEditing::NormalTable()
{
    const TConfigDataTable *config = tableConfig(m_invoice.ActiveTable());
    return config && config->TableType == TTableType::ttNormal;
}

TQVGrideModel *GridEditing::SearchModel()
{
    return m_invoice.Table(m_invoice.ActiveTable());
}

bool GridEditing::ColumnShown(int col)
{
    const TQVGrideModel *model = SearchModel();
    return model && col < model->ColCount() && Durvan::StrToIntLoose(model->ColsAttrib.at(col).Width, 0) > 0;
}

void GridEditing::SelectCell(int col, int row)
{
    TQVGride *grid = m_page.gridTabs()->ActiveGride();
    if (!grid)
        return;
    QTableView *view = grid->View();
    view->setCurrentIndex(view->model()->index(row - 1, col));
    view->scrollTo(view->currentIndex());
}
