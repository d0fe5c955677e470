/*
 * Holds one invoice: its sheet, its table models, its end-calculation fields and its header map,
 * with every change routed to a single notification and recalculation. Cell and field edits arrive
 * through signal handlers, and header edits through SetHeaderValue. All of them pass to
 * noteChange, which emits changed() and calls Recalculate at once, or records both until the
 * outermost batch ends. While a run is in progress, m_calculating stops the run's own writes from
 * being counted as changes. Loading clears everything first; InvoiceSheetLoader then adds the
 * tables through addTable. EmptyRowTest works out once which columns of a table count, then
 * answers row by row.
 */
#include "sheet/Invoice.h"

#include <QScopedValueRollback>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "foundation/SolarCalendarPackage.h"
#include "sheet/CellEditability.h"
#include "sheet/DurvanDocument.h"
#include "sheet/InvoiceLoading.h"
#include "sheet/InvoiceNames.h"
#include "sheet/PendingEdit.h"
#include "sheet/QVGrideModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString CALENDAR_HEADER = u"MiladiDate"_s;
const QString DATE_HEADER = u"Date"_s;

// The customer's own fields; the caption the printout gives the customer is the sheet's.
bool isCustomerField(const QString &name)
{
    return name.startsWith(u"Cust"_s) && name != u"CustCaption"_s;
}
} // namespace

// m_context takes m_names->resolver(), m_values and m_money, so those members must be declared
// before m_context, as the header does.
Invoice::Invoice(const SheetEnvironment &environment, QObject *parent)
    : QObject(parent), m_environment(&environment), m_sheet(std::make_unique<TQVDurvan>(environment)),
      m_fields(std::make_unique<EndCalcFieldList>()),
      m_names(std::make_unique<InvoiceNames>(*this)), m_context{m_names->resolver(), m_values, this, &m_money}
{
    m_fields->SetFormulaContext(&m_context);
    // The map starts with every known name holding an empty value, and SetHeaderValue only ever
    // writes known names.
    for (const QString &name : HeaderNames())
        m_header.insert(name, QString());
    connect(m_fields.get(), &EndCalcFieldList::OnChange, this, &Invoice::handleFieldChanged);
}

Invoice::~Invoice()
{
    // Views of the tables go before the tables.
    emit sheetAboutToClear();
}

void Invoice::SetWindowControls(NamedControls *main, NamedControls *options)
{
    m_names->setWindowControls(main, options);
}

void Invoice::SetWindowTemplates(const TemplateHost *window)
{
    m_names->setWindowTemplates(window);
}

TemplateVariables &Invoice::Templates()
{
    return m_names->templates();
}

NameResolverHost &Invoice::Names()
{
    return *m_names;
}

// ---- the sheet -------------------------------------------------------------------------------

TSheetReadOutcome Invoice::LoadSheet(const QString &fileName, const InvoiceLoadOptions &options)
{
    // Clearing first means a load that fails leaves an empty sheet, not the old one.
    ClearSheet();
    InvoiceSheetLoader loader(*this);
    const TSheetReadOutcome outcome = loader.Load(fileName, options);
    if (outcome == TSheetReadOutcome::Read)
        emit sheetLoaded();
    return outcome;
}

void Invoice::ClearSheet()
{
    emit sheetAboutToClear();
    clearTables();
    m_fields->Clear();
    m_fields->IFCalcs = nullptr;
    // A new TQVDurvan reports not loaded, so Recalculate does nothing until a load succeeds.
    m_sheet = std::make_unique<TQVDurvan>(*m_environment);
    // Passes through SetHeaderValue, so a note that was not empty emits headerChanged and
    // changed(), but no recalculation.
    SetHeaderValue(u"Note"_s, QString());
}

bool Invoice::SheetLoaded() const
{
    return m_sheet->Loaded();
}

void Invoice::clearTables()
{
    // Disconnecting first keeps signals from tables being destroyed from reaching
    // handleTableCellsChanged.
    for (auto &model : m_tables)
        model->disconnect(this);
    m_tables.clear();
    m_activeTable = -1;
}

void Invoice::addTable(std::unique_ptr<TQVGrideModel> model)
{
    TQVGrideModel *table = model.get();
    table->SetMoneyFormat(&m_money);
    // The lambda captures the model so the handler can skip tables the sheet builds.
    connect(table, &TQVGrideModel::CellsChanged, this, [this, table] { handleTableCellsChanged(table); });
    m_tables.push_back(std::move(model));
}

void Invoice::SetDefaultUnit(const QString &unit)
{
    m_defaultUnit = unit;
    applyDefaultUnit();
}

void Invoice::applyDefaultUnit()
{
    for (int t = 0; t < TableCount(); ++t)
    {
        // A table with no sheet config gets -1, meaning no unit column.
        const int unitCol =
            t < m_sheet->TableCount() ? m_sheet->ConfigDataTable.at(static_cast<std::size_t>(t)).vahed : -1;
        Table(t)->setDefaultUnit(unitCol, m_defaultUnit);
    }
}

// ---- tables ----------------------------------------------------------------------------------

TQVGrideModel *Invoice::Table(int index) const
{
    return index >= 0 && index < TableCount() ? m_tables.at(static_cast<std::size_t>(index)).get() : nullptr;
}

void Invoice::setActiveTable(int index)
{
    // Asking for the current table again emits nothing.
    if (index < 0 || index >= TableCount() || index == m_activeTable)
        return;
    m_activeTable = index;
    emit activeTableChanged(index);
}

QString Invoice::Cell(int table, int col, int row) const
{
    const TQVGrideModel *model = Table(table);
    return model ? model->Cell(col, row) : QString();
}

void Invoice::SetCell(int table, int col, int row, const QString &text)
{
    if (TQVGrideModel *model = Table(table))
        model->SetCell(col, row, text);
}

void Invoice::AppendRows(int table, const QList<QStringList> &rows)
{
    TQVGrideModel *model = Table(table);
    if (!model || rows.isEmpty())
        return;
    // The batch turns all the SetCell calls below into one changed() and one recalculation when it
    // is destroyed.
    InvoiceBatch batch(*this);
    model->BeginUpdate();
    int row = model->DataRowCount();
    // Steps back over trailing empty rows so they are reused. Example: five data rows with rows 4
    // and 5 empty gives row 3, and writing starts at row 4.
    while (row >= 1 && RowIsEmpty(table, row))
        --row;
    for (const QStringList &cells : rows)
    {
        ++row;
        if (row > model->DataRowCount())
            model->setDataRowCount(row);
        // Column 0 holds the row number, so input cell c goes to column c+1. Cells beyond the last
        // column are dropped.
        for (int c = 0; c < cells.size() && c + 1 < model->ColCount(); ++c)
            model->SetCell(c + 1, row, cells.at(c));
    }
    model->UpdateRadif();
    model->EndUpdate();
}

namespace
{
bool isBlank(const QString &text)
{
    for (const QChar c : text)
    {
        // Any character at or below a space counts as blank, including control characters.
        if (c.unicode() > u' ')
            return false;
    }
    return true;
}
} // namespace

bool Invoice::CellEditable(int table, int col, int row) const
{
    const TQVGrideModel *model = Table(table);
    // A table index with no sheet config is never editable.
    if (!model || table >= m_sheet->TableCount())
        return false;
    const TConfigDataTable &config = m_sheet->ConfigDataTable.at(static_cast<std::size_t>(table));
    return Durvan::CellEditable(config, *model, col, row);
}

bool Invoice::RowIsEmpty(int table, int row) const
{
    // Builds the column lists for every call; to scan many rows, build one EmptyRowTest and reuse
    // it.
    return EmptyRowTest(*this, table)(row);
}

EmptyRowTest::EmptyRowTest(const Invoice &invoice, int table) : m_model(invoice.Table(table))
{
    if (!m_model || table >= invoice.Sheet().TableCount())
    {
        m_model = nullptr;
        return;
    }
    const TConfigDataTable &config = invoice.Sheet().ConfigDataTable.at(static_cast<std::size_t>(table));
    // Nobody types into a built table, so judged by its editable cells every row of it would be
    // empty and its row formulas would never run.
    const bool built = config.TableType != TTableType::ttNormal;
    for (int c = 1; c < m_model->ColCount(); ++c)
    {
        if (built || Durvan::ColumnEditable(config, *m_model, c))
            m_columns.append(c);
    }
    // A built table keeps every column: constant cells and the unit column do not apply to it.
    if (built)
        return;
    if (config.vahed >= 1 && config.vahed < m_model->ColCount())
        m_unitColumn = config.vahed;
    for (const QString &item : config.ConstCols.GetArray())
        m_constCols.append(Durvan::StrToIntDef(item, -1));
    for (const QString &item : config.ConstRows.GetArray())
        m_constRows.append(Durvan::StrToIntDef(item, -2) + 1);
}

bool EmptyRowTest::operator()(int row) const
{
    if (!m_model)
        return true;
    // The row's list may be missing, so each cell falls back to Cell.
    const QStringList *cells = m_model->RowCells(row);
    const bool constRow = m_constRows.contains(row);
    for (const int c : m_columns)
    {
        // A cell is skipped only when its row and its column are both constant.
        if (constRow && m_constCols.contains(c))
            continue;
        if (c == m_unitColumn)
            continue;
        if (!isBlank(cells ? cells->at(c) : m_model->Cell(c, row)))
            return false;
    }
    return true;
}

// ---- header ----------------------------------------------------------------------------------

const QStringList &Invoice::HeaderNames()
{
    return Durvan::DOCUMENT_HEADER_FIELDS;
}

QString Invoice::HeaderName(const QString &name)
{
    for (const QString &known : HeaderNames())
    {
        // Returns the canonical spelling, so "number" maps to "Number".
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    }
    return {};
}

QString Invoice::HeaderValue(const QString &name) const
{
    return m_header.value(HeaderName(name));
}

bool Invoice::SetHeaderValue(const QString &name, const QString &value)
{
    const QString known = HeaderName(name);
    if (known.isEmpty())
        return false;
    if (known == CALENDAR_HEADER)
        return setCalendar(value);
    QString &stored = m_header[known];
    // Writing the same value emits nothing and triggers no recalculation.
    if (stored == value)
        return true;
    stored = value;
    emit headerChanged(known, value);
    // The date is part of the calculation (formulas count days); the other header values are not.
    noteChange(known == u"Date"_s);
    return true;
}

bool Invoice::setCalendar(const QString &value)
{
    // A value naming no calendar (a document without one) leaves the invoice's as it is.
    const QString before = m_header.value(CALENDAR_HEADER);
    // An empty value or the current one leaves everything as it is and still reports success.
    if (value.isEmpty() || before == value)
        return true;
    const bool gregorian = Durvan::TextToBool(value);
    // A conversion happens only when a calendar was already set and the Gregorian flag flips. The
    // first setting is only stored.
    const bool converts = !before.isEmpty() && Durvan::TextToBool(before) != gregorian;
    const TDateKind from = Durvan::DateKindOf(!gregorian);
    // The batch gathers the signals and field updates below into one changed() at most.
    InvoiceBatch batch(*this);
    // Both values are stored before anyone hears of either, so no reader meets a date in the
    // other calendar.
    m_header[CALENDAR_HEADER] = value;
    const QString date = m_header.value(DATE_HEADER);
    const QString converted = converts ? Durvan::DateInOtherCalendar(date, from) : date;
    if (converted != date)
        m_header[DATE_HEADER] = converted;
    emit headerChanged(CALENDAR_HEADER, value);
    if (converted != date)
        emit headerChanged(DATE_HEADER, converted);
    // Every field is told; it receives nullopt when no date was converted.
    for (int i = 0; i < m_fields->Count(); ++i)
        m_fields->Item(i).CalendarChanged(converts ? std::optional<TDateKind>(from) : std::nullopt);
    // Only a converted date needs a recalculation.
    noteChange(converts);
    return true;
}

void Invoice::ClearCustomerFields()
{
    InvoiceBatch batch(*this);
    for (const QString &name : HeaderNames())
    {
        if (isCustomerField(name))
            SetHeaderValue(name, QString());
    }
}

void Invoice::SetPaymentInfo(const TPaymentInfo &payment)
{
    m_sheet->PaymentInfo = payment;
    noteChange(true);
}

void Invoice::SetTotals(double total, const QString &text, const QString &words, bool payment)
{
    m_total = total;
    m_totalText = text;
    m_totalWords = words;
    m_totalWordsArePayment = payment;
}

// ---- what formulas act on ---------------------------------------------------------------------

FormulaGrid *Invoice::GridOfTable(int tableIndex)
{
    return Table(tableIndex);
}

int Invoice::ActiveTableIndex() const
{
    // Formulas see table 0 while no table is active.
    return std::max(m_activeTable, 0);
}

int Invoice::LastCalculatedRow(int tableIndex) const
{
    return m_lastRows.value(tableIndex, -1);
}

void Invoice::SetCalculatedRows(int tableIndex, QSet<int> rows)
{
    if (tableIndex < 0)
        return;
    // The list grows to reach the index; new slots hold empty sets.
    if (tableIndex >= m_calculatedRows.size())
        m_calculatedRows.resize(tableIndex + 1);
    m_calculatedRows[tableIndex] = std::move(rows);
}

void Invoice::SetLastCalculatedRow(int tableIndex, int row)
{
    if (tableIndex < 0)
        return;
    // New slots hold -1, meaning no row calculated.
    if (tableIndex >= m_lastRows.size())
        m_lastRows.resize(tableIndex + 1, -1);
    m_lastRows[tableIndex] = row;
}

void Invoice::SetGrideRowColor(int tableIndex, int row, TColor color)
{
    TQVGrideModel *model = Table(tableIndex);
    // Only data rows 1..DataRowCount are coloured, the row-number column included. Row 0 is never
    // touched.
    if (!model || row < 1 || row > model->DataRowCount())
        return;
    for (int c = 0; c < model->ColCount(); ++c)
        model->SetCellColor(c, row, color);
}

TQVLanguageType Invoice::SheetLanguage() const
{
    return m_sheet->ConfigDataSettings.Language.LanguageType;
}

// ---- changes and calculation -----------------------------------------------------------------

void Invoice::handleTableCellsChanged(TQVGrideModel *model)
{
    // A run's own writes come back here; tables the sheet builds follow the run, never start one.
    if (m_calculating || model->TableType() != TTableType::ttNormal)
        return;
    noteChange(true);
}

void Invoice::handleFieldChanged()
{
    if (!m_calculating)
        noteChange(true);
}

void Invoice::noteChange(bool recalculate)
{
    // Changes made during a run are ignored, not deferred.
    if (m_calculating)
        return;
    if (m_batchDepth > 0)
    {
        m_batchChanged = true;
        // Combined with OR, so one request to recalculate in a batch survives later changes that
        // need none.
        m_batchRecalculate = m_batchRecalculate || recalculate;
        return;
    }
    emit changed();
    if (recalculate)
        Recalculate();
}

void Invoice::beginBatch()
{
    // Only the outermost begin resets the pending flags.
    if (m_batchDepth++ == 0)
    {
        m_batchChanged = false;
        m_batchRecalculate = false;
    }
}

void Invoice::endBatch()
{
    // An endBatch with no open batch is ignored; inner ends only count down.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    // The flags are cleared before emitting, so changes made by slots start from clean state.
    const bool changedNow = m_batchChanged;
    const bool recalculate = m_batchRecalculate;
    m_batchChanged = false;
    m_batchRecalculate = false;
    if (changedNow)
        emit changed();
    if (recalculate)
        Recalculate();
}

bool Invoice::TakePendingEdit()
{
    // A run's own writes never stand for the user's typing.
    return m_pendingEdit && !m_calculating && m_pendingEdit->TakePendingEdit();
}

void Invoice::Recalculate()
{
    if (!SheetLoaded() || m_calculating)
        return;
    if (m_batchDepth > 0)
    {
        // Within a batch, the run waits for the outermost endBatch.
        m_batchRecalculate = true;
        return;
    }
    {
        // The rollback resets m_calculating to false even if the run throws. recalculated() then
        // comes after the flag is already false.
        const QScopedValueRollback inCalc(m_calculating, true);
        runCalculation();
    }
    emit recalculated();
}

void Invoice::runCalculation()
{
    // Until the driver reports a row, LastCalculatedRow answers -1 for every table.
    m_lastRows.clear();
    CalculationDriver(*this, m_options, m_messages).CalcAll();
}
