/*
 * Builds the two invoice grids and their pages and keeps them in step with the user and the tax
 * calculation. The constructor gives the body model one empty data row and the payment model none,
 * wraps each model in a grid, puts each grid on a page under row buttons, and lays finding marks
 * over their views. Cell and combo edits run recalculate, and the column menu hides or shows body
 * columns through width texts, where 0 means hidden. Rows are read and written through the models,
 * with column 0 holding the row number and field f in column f + 1.
 */
#include "tax/widgets/TaxEditorGrids.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "sheet/GridRowCommands.h"
#include "sheet/QVGrideModel.h"
#include "sheet/widgets/QVGride.h"
#include "tax/LevycoreTypes.h"
#include "tax/LevycoreValidation.h"
#include "tax/TaxEditorTexts.h"
#include "tax/TaxQueueHost.h"
#include "tax/widgets/TaxFindingMarks.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

namespace
{
// Passed to ShowMessageDialog as the button set of the delete question, whose answer is then
// compared with mrYes.
constexpr int YES_NO = 4;
// The computed columns, tinted apart from what the user types (grid columns, field + 1).
const QList<int> COMPUTED_COLUMNS = {12, 14, 16, 26, 30};
// Grid columns that the CanEditCell handler locks while m_autoCalcs is set.
constexpr int TCPBS_COLUMN = 26;
constexpr int TSSTAM_COLUMN = 30;

QString listText(bool typed, const QStringList &items)
{
    // "#" lets the user type beside the list, "^" keeps to the list.
    return (typed ? u"#"_s : u"^"_s) + items.join(u',');
}

QStringList unitNames()
{
    QStringList names;
    for (const TLCInvoiceUnit &unit : TLCUtils::InvoiceUnits())
        names.append(unit.Name);
    return names;
}

QStringList paymentMethodNames()
{
    QStringList names;
    // Codes 1 to 8 in order, so the name at list position i belongs to code i + 1.
    for (int code = 1; code <= 8; ++code)
    {
        QString name;
        GetPaymentMethodText(code, name);
        names.append(name);
    }
    return names;
}

// Sizes the model to one column per field plus the leading number column. Widths are texts: a body
// field not shown by default starts at width 0, hidden, while every payment field starts at 150.
void setColumns(TQVGrideModel &model, const QList<TLCFieldAttrib> &fields, bool body)
{
    model.setColCount(static_cast<int>(fields.size()) + 1);
    model.ColsAttrib[0].Caption = u"#"_s;
    model.ColsAttrib[0].Width = u"27"_s;
    for (int f = 0; f < fields.size(); ++f)
    {
        const TLCFieldAttrib &field = fields.at(f);
        TQVGrideCol &col = model.ColsAttrib[f + 1];
        col.Name = field.Name;
        col.Caption = field.Caption;
        // Payment captions run to three lines at less.
        const int width = !body ? 150 : (f == 0 ? 150 : (f == 1 ? 190 : 100));
        col.Width = QString::number(!body || field.DefShow ? width : 0);
        if (field.DType == TLCDataTypes::tmtInt || field.DType == TLCDataTypes::tmtDouble)
            col.ECType = TECType::etFloatOnly;
        // The unit column offers the unit list but also accepts typed text, while the payment
        // method column keeps to its fixed list and is marked constant.
        if (field.Name == u"mu"_s)
            col.DefValue = listText(true, unitNames());
        else if (field.Name == u"pmt"_s)
        {
            col.DefValue = listText(false, paymentMethodNames());
            col.IsConst = true;
        }
    }
    model.setFooterVisible(true);
    model.UpdateColumnsCaption();
}

int bodyWidth(int field)
{
    return field == 0 ? 150 : (field == 1 ? 190 : 100);
}
} // namespace

TaxEditorGrids::TaxEditorGrids(QWidget *parent) : QObject(parent)
{
    auto *bodyModel = new TQVGrideModel(0, this);
    setColumns(*bodyModel, BodyFieldAttribs(), true);
    // The body starts with one empty data row, which ImportFromWorkbook fills before it adds any
    // rows; payments start with no rows.
    bodyModel->setDataRowCount(1);
    auto *paymentModel = new TQVGrideModel(1, this);
    setColumns(*paymentModel, PaymentFieldAttribs(), false);
    paymentModel->setDataRowCount(0);
    m_body = makeGrid(bodyModel, u"grdBody"_s);
    m_payments = makeGrid(paymentModel, u"grdPayments"_s);
    // Pages come after the grids because makePage places each grid in its page's layout, and the
    // marks need the grids' views to exist.
    m_bodyPage = makeBodyPage(parent);
    m_paymentPage = makePaymentPage(parent);
    m_bodyMarks = new TaxFindingMarks(m_body->View(), BodyFieldAttribs());
    m_paymentMarks = new TaxFindingMarks(m_payments->View(), PaymentFieldAttribs());

    // While m_autoCalcs is set, edits to columns 26 and 30 are refused through the handler's out
    // parameter.
    connect(m_body, &TQVGride::CanEditCell, this, [this](int col, int, bool &canEdit) {
        if (m_autoCalcs && (col == TCPBS_COLUMN || col == TSSTAM_COLUMN))
            canEdit = false;
    });
    connect(m_body, &TQVGride::GetCellColor, this, &TaxEditorGrids::colourBodyCell);
    // Cell and combo changes in either grid recalculate. Closing a combo in either grid, and an
    // edit change in the body only, are reported as dataChanged.
    for (TQVGride *grid : {m_body, m_payments})
    {
        connect(grid, &TQVGride::CellsChanged, this, &TaxEditorGrids::recalculate);
        connect(grid, &TQVGride::ComboChange, this, &TaxEditorGrids::recalculate);
        connect(grid, &TQVGride::ComboCloseUp, this, &TaxEditorGrids::dataChanged);
    }
    connect(m_body, &TQVGride::EditChange, this, &TaxEditorGrids::dataChanged);
}

TaxEditorGrids::~TaxEditorGrids()
{
    // The grids go before the models they show.
    delete m_bodyPage;
    delete m_paymentPage;
}

void TaxEditorGrids::SetMoneyFormat(const MoneyFormat *format)
{
    m_body->Model()->SetMoneyFormat(format);
    m_payments->Model()->SetMoneyFormat(format);
}

TQVGrideModel &TaxEditorGrids::BodyModel() const
{
    return *m_body->Model();
}

TQVGrideModel &TaxEditorGrids::PaymentModel() const
{
    return *m_payments->Model();
}

TQVGride *TaxEditorGrids::makeGrid(TQVGrideModel *model, const QString &name)
{
    auto *grid = new TQVGride(model);
    grid->setObjectName(name);
    grid->SetAutoHeightRows(true);
    return grid;
}

// Lays the page out as a button bar above the grid, which takes all the spare height. The buttons
// call the given member functions and are named from what, for example btnAddBody.
QHBoxLayout *TaxEditorGrids::makePage(QWidget *page, TQVGride *grid, const QString &what, void (TaxEditorGrids::*add)(),
                                      void (TaxEditorGrids::*remove)())
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(4, 4, 4, 4);
    auto *bar = new QHBoxLayout;
    const auto button = [&](const QString &name, const QString &caption, void (TaxEditorGrids::*click)()) {
        auto *made = new TQVColorButton(page);
        made->setObjectName(name);
        made->setCaption(caption);
        made->setMinimumWidth(80);
        connect(made, &TQVColorButton::OnClick, this, click);
        bar->addWidget(made);
        return made;
    };
    button(u"btnAdd"_s + what, TaxEditorTexts::AddRow(), add);
    button(u"btnDel"_s + what, TaxEditorTexts::DeleteRow(), remove);
    column->addLayout(bar);
    column->addWidget(grid, 1);
    return bar;
}

QWidget *TaxEditorGrids::makeBodyPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    QHBoxLayout *bar = makePage(page, m_body, u"Body"_s, &TaxEditorGrids::AddBodyRow, &TaxEditorGrids::DeleteBodyRow);
    auto *columns = new QToolButton(page);
    columns->setObjectName(u"btnShowColumns"_s);
    columns->setText(TaxEditorTexts::ShowColumns());
    columns->setPopupMode(QToolButton::MenuButtonPopup);
    pmShowColumns = new QMenu(columns);
    pmShowColumns->setObjectName(u"pmShowColumns"_s);
    columns->setMenu(pmShowColumns);
    // A click on the button's main part opens the menu too, not only a click on its arrow.
    connect(columns, &QToolButton::clicked, columns, &QToolButton::showMenu);
    auto *import = new TQVColorButton(page);
    import->setObjectName(u"btnImportFromExcel"_s);
    import->setCaption(TaxEditorTexts::ImportFromWorkbook());
    import->setMinimumWidth(170);
    connect(import, &TQVColorButton::OnClick, this, &TaxEditorGrids::ImportFromWorkbook);
    bar->addWidget(columns);
    bar->addStretch(1);
    bar->addWidget(import);
    // Must run after pmShowColumns is created, because it fills that menu.
    buildColumnMenu();
    return page;
}

QWidget *TaxEditorGrids::makePaymentPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    makePage(page, m_payments, u"Payment"_s, &TaxEditorGrids::AddPaymentRow, &TaxEditorGrids::DeletePaymentRow)
        ->addStretch(1);
    return page;
}

// Adds three commands, a separator, then one checkable item per body field, checked when the field
// shows by default. FMnuBodyCols keeps the items in field order, so setColumnShown finds field f's
// item at index f.
void TaxEditorGrids::buildColumnMenu()
{
    auto *defaults = pmShowColumns->addAction(TaxEditorTexts::ColsDefault());
    defaults->setObjectName(u"mnuShowColDefaults"_s);
    connect(defaults, &QAction::triggered, this, &TaxEditorGrids::ShowDefaultColumns);
    auto *withValue = pmShowColumns->addAction(TaxEditorTexts::ColsWithValue());
    withValue->setObjectName(u"mnuShowColHaveValue"_s);
    connect(withValue, &QAction::triggered, this, &TaxEditorGrids::ShowColumnsWithValues);
    auto *all = pmShowColumns->addAction(TaxEditorTexts::ColsAll());
    all->setObjectName(u"mnuShowColAll"_s);
    connect(all, &QAction::triggered, this, &TaxEditorGrids::ShowAllColumns);
    pmShowColumns->addSeparator();
    const QList<TLCFieldAttrib> &fields = BodyFieldAttribs();
    for (int f = 0; f < fields.size(); ++f)
    {
        QAction *item = pmShowColumns->addAction(fields.at(f).Caption);
        item->setCheckable(true);
        item->setChecked(fields.at(f).DefShow);
        item->setData(f);
        connect(item, &QAction::triggered, this, [this, f](bool checked) { setColumnShown(f, checked); });
        FMnuBodyCols.append(item);
    }
}

// ---- columns ----

bool TaxEditorGrids::ColumnShown(int field) const
{
    return field >= 0 && field < BodyFields && BodyModel().ColsAttrib.at(field + 1).Width != u"0"_s;
}

void TaxEditorGrids::setColumnShown(int field, bool shown)
{
    // Out-of-range fields are ignored. Otherwise the width, the menu item's check and the view's
    // column widths are updated together.
    if (field < 0 || field >= BodyFields)
        return;
    BodyModel().ColsAttrib[field + 1].Width = QString::number(shown ? bodyWidth(field) : 0);
    FMnuBodyCols.at(field)->setChecked(shown);
    m_body->UpdateColumnWidths();
}

void TaxEditorGrids::ShowDefaultColumns()
{
    const QList<TLCFieldAttrib> &fields = BodyFieldAttribs();
    for (int f = 0; f < BodyFields; ++f)
        setColumnShown(f, fields.at(f).DefShow);
}

void TaxEditorGrids::ShowColumnsWithValues()
{
    const QList<TLCFieldAttrib> &fields = BodyFieldAttribs();
    const QList<QStringList> rows = BodyRows();
    for (int f = 0; f < BodyFields; ++f)
    {
        bool value = false;
        // A field counts as holding a value when any row has non-blank text in it; with no rows,
        // only the default columns show.
        for (const QStringList &row : rows)
            value = value || !row.value(f).trimmed().isEmpty();
        setColumnShown(f, fields.at(f).DefShow || value);
    }
    QScrollBar *across = m_body->View()->horizontalScrollBar();
    across->setValue(across->minimum());
}

void TaxEditorGrids::ShowAllColumns()
{
    for (int f = 0; f < BodyFields; ++f)
        setColumnShown(f, true);
}

// ---- rows ----

namespace
{
// Reads data rows 1 to DataRowCount and columns 1 to fields, skipping the number column, so each
// list holds the field texts in field order.
QList<QStringList> dataRows(const TQVGrideModel &model, int fields)
{
    QList<QStringList> rows;
    for (int r = 1; r <= model.DataRowCount(); ++r)
    {
        QStringList row;
        for (int f = 1; f <= fields; ++f)
            row.append(model.Cell(f, r));
        rows.append(row);
    }
    return rows;
}
} // namespace

QList<QStringList> TaxEditorGrids::BodyRows() const
{
    return dataRows(BodyModel(), BodyFields);
}

QList<QStringList> TaxEditorGrids::PaymentRows() const
{
    return dataRows(PaymentModel(), PaymentFields);
}

void TaxEditorGrids::SetBodyRows(const QList<QStringList> &rows)
{
    QList<QStringList> cells;
    for (const QStringList &row : rows)
    {
        // Each row is cut or padded to exactly BodyFields texts: a row of 2 gets 28 empty ones,
        // and a row of 32 loses its last 2.
        QStringList padded = row.mid(0, BodyFields);
        while (padded.size() < BodyFields)
            padded.append(QString());
        cells.append(padded);
    }
    BodyModel().SetDataRows(cells);
}

void TaxEditorGrids::AddBodyRow()
{
    BodyModel().AddRow();
    emit dataChanged();
}

void TaxEditorGrids::AddPaymentRow()
{
    PaymentModel().AddRow();
    emit dataChanged();
}

void TaxEditorGrids::DeleteBodyRow()
{
    deleteRow(m_body);
}

void TaxEditorGrids::DeletePaymentRow()
{
    deleteRow(m_payments);
}

void TaxEditorGrids::deleteRow(TQVGride *grid)
{
    // Without a current cell nothing happens. The view's row r is data row r + 1 of the model.
    const QModelIndex current = grid->View()->currentIndex();
    if (!current.isValid())
        return;
    if (Durvan::ShowMessageDialog(TaxEditorTexts::DeleteQuestion(), TaxEditorTexts::DeleteTitle(), YES_NO)
        != Durvan::mrYes)
        return;
    Durvan::DeleteGridRow(*grid->Model(), current.row() + 1);
}

void TaxEditorGrids::ImportFromWorkbook()
{
    // Nothing happens until setImport has given a service, or when Run returns no sheet.
    if (!m_import)
        return;
    // The first target is blank, so a sheet column can map to no field. The targets after it are
    // the body fields in order, so a map value k names grid column k.
    QList<TaxImportTarget> targets = {{u" "_s, QString()}};
    for (const TLCFieldAttrib &field : BodyFieldAttribs())
        targets.append({field.Caption, field.Name});
    const std::optional<TaxImportSheet> sheet = m_import->Run(targets, 120, QString());
    if (!sheet)
        return;
    TQVGrideModel &model = BodyModel();
    for (int row = sheet->firstRow; row <= sheet->lastRow; ++row)
    {
        const int last = model.DataRowCount();
        // The last data row is reused when all its field cells are blank; otherwise, or when there
        // are no rows at all, a row is added. Example: the constructor's empty row takes the first
        // imported row, and each later row is added.
        bool filled = last == 0;
        for (int f = 1; f <= BodyFields && !filled; ++f)
            filled = !model.Cell(f, last).trimmed().isEmpty();
        if (filled)
            model.AddRow();
        const int target = model.DataRowCount();
        for (int c = 0; c < sheet->map.size(); ++c)
        {
            const int k = sheet->map.at(c);
            if (k > 0 && k <= BodyFields)
                model.SetCell(k, target, sheet->cell(row, c));
        }
    }
}

// ---- look ----

void TaxEditorGrids::colourBodyCell(int col, int row, TQVGrideCellLook &look)
{
    const TQVGrideModel &model = BodyModel();
    // Rows outside 1 to DataRowCount, and cells without a valid brush, keep the grid's own look.
    if (row < 1 || row > model.DataRowCount() || !look.brush.isValid())
        return;
    if (COMPUTED_COLUMNS.contains(col))
    {
        // As on the invoice grid: the dark bands lie further apart, so computed cells are lifted
        // further to stand above both of them.
        const float factor = m_theme == TQVTheme::mtDark ? 0.12F : -0.08F;
        look.brush = colorFromTColor(AdjustColorBrightness(tcolorFromColor(look.brush), true, factor));
    }
    // The font colour is chosen after any tint, so it contrasts with the brush that is actually
    // drawn.
    look.font = colorFromTColor(ContrastFontColor(tcolorFromColor(look.brush)));
}

TQVGride::Colors TaxGridPalette(TQVTheme theme)
{
    // The invoice grid's colours stand where the editor's grids agree with them: lines, bands
    // and texts; the header, the active cell and row and the totals row are the editor's own.
    TQVGride::Colors colors = TQVGride::ThemePalette(theme);
    // The dark theme keeps the grid's own palette. Every other theme replaces the header, active
    // cell, active row and footer colours.
    if (theme == TQVTheme::mtDark)
        return colors;
    const auto tc = [](TColor color) { return colorFromTColor(color); };
    colors.headerFrom = tc(0x6D9F6A);
    colors.activeCell = tc(0x445B43);
    colors.activeRow = tc(0xEEF5EE);
    colors.footer = tc(0x6D9F6A);
    return colors;
}

bool TaxEditorGrids::ApplyTheme(TQVTheme theme)
{
    // Stored for colourBodyCell; the result is always true.
    m_theme = theme;
    for (TQVGride *grid : {m_body, m_payments})
        grid->ApplyColors(TaxGridPalette(theme), theme);
    return true;
}

void TaxEditorGrids::setAutoCalcs(bool on)
{
    // Read by the CanEditCell handler and copied into each recalculation's input.
    m_autoCalcs = on;
}

void TaxEditorGrids::setLogs(const TLCLogs *logs)
{
    // Both mark layers share one logs object, which must outlive them or be replaced.
    m_bodyMarks->setLogs(logs);
    m_paymentMarks->setLogs(logs);
}

bool TaxEditorGrids::IsBodyField(const QString &field) const
{
    return GetAttribIndexByName(field, BodyFieldAttribs(), -1) >= 0;
}

bool TaxEditorGrids::SelectFinding(const QString &field, int index)
{
    const int body = GetAttribIndexByName(field, BodyFieldAttribs(), -1);
    const int payment = GetAttribIndexByName(field, PaymentFieldAttribs(), -1);
    // The body is searched first, so a name found in both field lists selects in the body. The
    // index is a view row counted from 0 and must lie within the model's rows.
    TQVGride *grid = body >= 0 ? m_body : (payment >= 0 ? m_payments : nullptr);
    if (!grid || index < 0 || index >= grid->Model()->rowCount())
        return false;
    const int column = (body >= 0 ? body : payment) + 1;
    grid->View()->setCurrentIndex(grid->Model()->index(index, column));
    return true;
}
