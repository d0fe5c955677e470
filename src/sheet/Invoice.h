#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include "sheet/CalculationDriver.h"
#include "sheet/EndCalcFieldList.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaHost.h"
#include "sheet/QVDurvan.h"

class InvoiceNames;
class IPendingEdit;
class NameResolverHost;
class TemplateHost;
class TemplateVariables;
class TDurvanFileOptions;
class NamedControls;
class TQVGrideModel;

// How putting a sheet into an invoice ended.
enum class TSheetReadOutcome
{
    Read,
    Unreadable,
    TooNew, // made for a newer program; the sheet holder says so and nothing is loaded
};

struct InvoiceLoadOptions
{
    // The tax-code column of tables that add one automatically.
    bool showTaxCode = true;
};

// The invoice being edited, without any window: the sheet it is drawn on, one table model per
// sheet table, the end-calculation fields, the header values a document keeps (number, date,
// title, note, the customer's fields, the seller profile chosen, ...), the card payment, and the
// total with its words. Everything that shows, prints, saves, exports or sends an invoice reads
// it from here; widgets are given its models and bind their edits to its header.
//
// A change the user makes (a cell of an ordinary table, a field, the date, the payment) is
// announced once with changed() and followed by one recalculation, announced once with
// recalculated(). Changes made between beginBatch() and endBatch() count as one.
class Invoice final : public QObject, public FormulaSheetHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Invoice)

public:
    // Every sheet the invoice reads is read in the environment (which outlives the invoice).
    explicit Invoice(const SheetEnvironment &environment = Durvan::BareSheetEnvironment(), QObject *parent = nullptr);
    ~Invoice() override;

    // ---- the sheet
    // Unloads the sheet there and reads the pack at fileName: tables with their columns,
    // defaults and default rows, the fields with their formulas. Nothing is loaded unless the
    // answer is Read.
    TSheetReadOutcome LoadSheet(const QString &fileName, const InvoiceLoadOptions &options = {});
    // Why the last LoadSheet refused its sheet, for the user (TQVDurvan::RefusalMessage); empty
    // when it was read or failed for no reason the reader could name.
    const QString &SheetRefusalMessage() const { return m_sheetRefusal; }
    // The tables and fields go; the header keeps its values but the note.
    void ClearSheet();
    bool SheetLoaded() const;
    TQVDurvan &Sheet() { return *m_sheet; }
    const TQVDurvan &Sheet() const { return *m_sheet; }
    const SheetEnvironment &Environment() const { return *m_environment; }

    // ---- tables: cells in grid addresses (row 0 the header, data rows from 1, column 0 the
    // row number)
    int TableCount() const { return static_cast<int>(m_tables.size()); }
    // nullptr outside 0..TableCount()-1.
    TQVGrideModel *Table(int index) const;
    // The table the user works in; -1 without tables.
    int ActiveTable() const { return m_activeTable; }
    void setActiveTable(int index);
    QString Cell(int table, int col, int row) const;
    void SetCell(int table, int col, int row, const QString &text);
    // Writes rows of cells (each from column 1) after the last row holding anything, adding
    // rows as needed: one change, one recalculation.
    void AppendRows(int table, const QList<QStringList> &rows);
    // Whether the user wrote nothing into the row: only cells the user may edit count (not those
    // of calculated, constant or hidden columns). A table the sheet builds has no such cells; its
    // row is empty when the build wrote nothing into it, so the table's own formulas still run
    // over the rows it was given.
    bool RowIsEmpty(int table, int row) const;
    // Whether the user may edit the cell.
    bool CellEditable(int table, int col, int row) const;

    // ---- end-calculation fields
    EndCalcFieldList &Fields() { return *m_fields; }
    const EndCalcFieldList &Fields() const { return *m_fields; }

    // ---- header: the invoice's own named values, as documents store them ("Number", "Date",
    // "Tittle", "Note", "CustName", "SelectedCom", ...), names compared ignoring case
    static const QStringList &HeaderNames();
    // The name as HeaderNames() spells it, or empty for no header name.
    static QString HeaderName(const QString &name);
    QString HeaderValue(const QString &name) const;
    // False, and nothing changes, for a name that is not a header name.
    // The date ("Date" and the date fields) is always written in the calendar "MiladiDate" names
    // ("true": Gregorian): a change of calendar writes the date anew in the new one, in the same
    // change. A document that brings its own date sets its calendar first (TDurvanDocument).
    bool SetHeaderValue(const QString &name, const QString &value);
    // The customer's fields ("Cust..." and the customer type) emptied.
    void ClearCustomerFields();
    QString Number() const { return HeaderValue(QStringLiteral("Number")); }
    QString Date() const { return HeaderValue(QStringLiteral("Date")); }

    // ---- the card payment recorded in the invoice
    const TPaymentInfo &PaymentInfo() const { return m_sheet->PaymentInfo; }
    void SetPaymentInfo(const TPaymentInfo &payment);

    // ---- totals of the last calculation
    // NaN when an amount of the invoice went beyond what it holds; the text and words say so.
    double Total() const { return m_total; }
    bool TotalOutOfRange() const { return std::isnan(m_total); }
    // The total as shown (thousands separators; whole when sums are rounded).
    QString TotalText() const { return m_totalText; }
    // The total in words with the price unit, or the card payment's sentence.
    QString TotalWords() const { return m_totalWords; }
    bool TotalWordsArePayment() const { return m_totalWordsArePayment; }
    // The calculation driver writes these.
    void SetTotals(double total, const QString &text, const QString &words, bool payment);

    // ---- calculation
    // Runs the whole calculation once (nothing without a sheet, nothing while one runs).
    void Recalculate();
    bool Calculating() const { return m_calculating; }
    const CalculationOptions &Options() const { return m_options; }
    // Takes effect with the next calculation.
    void SetOptions(const CalculationOptions &options) { m_options = options; }
    // The unit a new line's unit cell starts with (the options' default unit); empty for the
    // sheet's first unit. Kept for the sheets loaded later.
    void SetDefaultUnit(const QString &unit);
    // Where the calculation reports; nullptr logs. Not owned.
    void SetMessages(ICalculationMessages *messages) { m_messages = messages; }
    // The decimals this invoice's numbers show with: those of its last calculation (the
    // options' at the start of the run), the default ones before any.
    const MoneyFormat &Money() const { return m_money; }
    void SetMoneyDecimals(int decimals) { m_money.decimals = decimals; }

    // ---- the cell being edited
    // The view whose cell the user may be typing into; nullptr for none. Not owned.
    void SetPendingEdit(IPendingEdit *view) { m_pendingEdit = view; }
    // Takes the text of the cell being edited into its table, recalculated as any edit is, before
    // a command reads, writes, prints, sends or leaves the invoice. True when that text differed
    // from the cell's (the invoice announced the change then).
    bool TakePendingEdit();

    // ---- names and formulas
    // The context every formula of this invoice runs in: its resolver, its value buffer, the
    // invoice itself as the sheet the functions act on, and its number format.
    const FormulaContext &Context() const { return m_context; }
    ValueResolver &Resolver() const { return m_context.resolver; }
    Durvan::TCalcValues &Values() { return m_values; }
    // The window's declared controls that names may reach besides the invoice's own; nullptr
    // for none (no window, or it closed). Not owned.
    void SetWindowControls(NamedControls *main, NamedControls *options = nullptr);
    // The window's part of the template variables; nullptr for none. Not owned.
    void SetWindowTemplates(const TemplateHost *window);
    // Template variables, list definitions and formatted values over this invoice.
    TemplateVariables &Templates();
    // What names resolve over: the tables, the fields, the header and the window's controls.
    NameResolverHost &Names();
    // The tax system's answers kept in the open document, read by "@qtax..." names; nullptr for
    // none. Not owned.
    void SetDocumentOptions(const TDurvanFileOptions *options) { m_documentOptions = options; }
    const TDurvanFileOptions *DocumentOptions() const { return m_documentOptions; }

    // FormulaSheetHost: what the formula functions act on.
    FormulaGrid *GridOfTable(int tableIndex) override;
    int ActiveTableIndex() const override;
    int LastCalculatedRow(int tableIndex) const override;
    // Every cell of the data row takes the colour (clNone clears it).
    void SetGrideRowColor(int tableIndex, int row, TColor color) override;
    TQVLanguageType SheetLanguage() const override;
    // The calculation driver says which row of a table it calculates.
    void SetLastCalculatedRow(int tableIndex, int row);
    // The data rows of a table the last calculation ran its row formulas over: a row among them
    // that is empty now was emptied by the user, and its results go.
    QSet<int> CalculatedRows(int tableIndex) const { return m_calculatedRows.value(tableIndex); }
    void SetCalculatedRows(int tableIndex, QSet<int> rows);

    // Changes inside count as one: changed() and the recalculation come once, at the end of the
    // outermost batch, when anything changed.
    void beginBatch();
    void endBatch();

signals:
    // The user's data changed; once per change (or batch).
    void changed();
    // A calculation finished; once per run.
    void recalculated();
    void headerChanged(const QString &name, const QString &value);
    // The tables and fields are about to go: whatever shows them lets go first.
    void sheetAboutToClear();
    void sheetLoaded();
    void activeTableChanged(int index);
    // A sheet wrote a column caption by name.
    void columnCaptionChanged(int table, int col, const QString &caption);

private:
    friend class InvoiceSheetLoader;
    void clearTables();
    void addTable(std::unique_ptr<TQVGrideModel> model);
    void applyDefaultUnit();
    void handleTableCellsChanged(TQVGrideModel *model);
    void handleFieldChanged();
    // A change from outside a run: announced now, or at the end of the batch.
    void noteChange(bool recalculate);
    void runCalculation();
    bool setCalendar(const QString &value);

    const SheetEnvironment *m_environment;
    std::unique_ptr<TQVDurvan> m_sheet;
    QString m_sheetRefusal;
    std::vector<std::unique_ptr<TQVGrideModel>> m_tables;
    std::unique_ptr<EndCalcFieldList> m_fields;
    Durvan::TCalcValues m_values;
    MoneyFormat m_money;
    std::unique_ptr<InvoiceNames> m_names;
    FormulaContext m_context;
    QHash<QString, QString> m_header; // by the name as HeaderNames() spells it
    int m_activeTable = -1;
    QList<int> m_lastRows;             // by table; -1 for none
    QList<QSet<int>> m_calculatedRows; // by table

    CalculationOptions m_options;
    QString m_defaultUnit;
    ICalculationMessages *m_messages = nullptr;
    IPendingEdit *m_pendingEdit = nullptr;
    const TDurvanFileOptions *m_documentOptions = nullptr;
    double m_total = 0;
    QString m_totalText;
    QString m_totalWords;
    bool m_totalWordsArePayment = false;
    bool m_calculating = false;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    bool m_batchRecalculate = false;
};

// Which rows of one table hold nothing, worked out once for a table and then asked row by row:
// the columns the user may edit and the constant cells among them, or, for a table the sheet
// builds, every column after the row number.
class EmptyRowTest
{
public:
    EmptyRowTest(const Invoice &invoice, int table);
    bool operator()(int row) const;

private:
    const TQVGrideModel *m_model = nullptr;
    QList<int> m_columns; // editable, constant cells aside
    QList<int> m_constCols;
    QList<int> m_constRows; // as data rows from 1
    // The grid fills the unit in by itself as the caret passes (the options' default unit): a unit
    // alone, with no goods, count or price, is no line of the invoice.
    int m_unitColumn = -1;
};

// Runs a batch of changes for the lifetime of the object.
class InvoiceBatch final
{
public:
    explicit InvoiceBatch(Invoice &invoice) : m_invoice(invoice) { m_invoice.beginBatch(); }
    ~InvoiceBatch() { m_invoice.endBatch(); }
    InvoiceBatch(const InvoiceBatch &) = delete;
    InvoiceBatch &operator=(const InvoiceBatch &) = delete;

private:
    Invoice &m_invoice;
};
