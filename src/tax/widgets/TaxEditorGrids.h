#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QWidget>

#include "foundation/QVTheme.h"
#include "sheet/widgets/QVGride.h"
#include "tax/TaxAutoCalc.h"

class ITaxSpreadsheetImport;
class QAction;
class QMenu;
class TaxFindingMarks;
class TLCLogs;
class TQVGrideModel;
struct TQVGrideCellLook;

// The tax invoice editor's two grids, on the program's own grid: the lines (`grdBody`, a column
// per body field) and the payments (`grdPayments`), each with its totals in the footer; the
// column menu, the row buttons and the import of lines from a workbook. The computed cells come
// from the tax library's calculation; the grids show them and mark the cells of findings.
class TaxEditorGrids final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxEditorGrids)

public:
    static constexpr int BodyFields = 30;
    static constexpr int PaymentFields = 9;

    explicit TaxEditorGrids(QWidget *parent);
    ~TaxEditorGrids() override;
    // The number format both grids show with; not owned.
    void SetMoneyFormat(const MoneyFormat *format);

    QWidget *BodyPage() const { return m_bodyPage; }
    QWidget *PaymentPage() const { return m_paymentPage; }
    TQVGride *grdBody() const { return m_body; }
    TQVGride *grdPayments() const { return m_payments; }
    TQVGrideModel &BodyModel() const;
    TQVGrideModel &PaymentModel() const;
    QMenu *ColumnMenu() const { return pmShowColumns; }

    void setAutoCalcs(bool on);
    void setImport(ITaxSpreadsheetImport *import) { m_import = import; }
    bool ApplyTheme(TQVTheme theme);

    // The data rows, one list of field texts per row.
    QList<QStringList> BodyRows() const;
    QList<QStringList> PaymentRows() const;
    // Replaces the lines, each a list of body field texts.
    void SetBodyRows(const QList<QStringList> &rows);

    // Shows what the automatic calculation computed: the computed cells and the totals rows, each
    // written only where its text changes. The basis (type, pattern, settlement, credit entry) is
    // kept for the calculations a changed cell runs between two validation cycles.
    void ApplyCalculation(const TaxCalcResult &result, const TaxCalcInput &basis);
    // The last cycle's findings, marked under their cells; not owned.
    void setLogs(const TLCLogs *logs);

    // The column menu's commands.
    void ShowDefaultColumns();
    // The columns that hold a value or show by default, with the lines' first columns in sight:
    // the goods' ids come first, and a view left at the far end hid them from a new invoice.
    void ShowColumnsWithValues();
    void ShowAllColumns();
    bool ColumnShown(int field) const;
    void setColumnShown(int field, bool shown);

    void AddBodyRow();
    void AddPaymentRow();
    // Asks first; the current row goes on Yes.
    void DeleteBodyRow();
    void DeletePaymentRow();
    void ImportFromWorkbook();

    bool IsBodyField(const QString &field) const;
    // Selects the cell of a field's finding; false when no grid has that field.
    bool SelectFinding(const QString &field, int index);

signals:
    // An edit the validation should see.
    void dataChanged();
    // The header totals of a calculation the grids ran on their own (a cell changed).
    void headerTotals(const QList<QPair<QString, QString>> &totals);

private:
    TQVGride *makeGrid(TQVGrideModel *model, const QString &name);
    // A grid's page: its add and delete buttons over it; the bar the buttons sit in.
    class QHBoxLayout *makePage(QWidget *page, TQVGride *grid, const QString &what, void (TaxEditorGrids::*add)(),
                                void (TaxEditorGrids::*remove)());
    QWidget *makeBodyPage(QWidget *parent);
    QWidget *makePaymentPage(QWidget *parent);
    void buildColumnMenu();
    void syncColumnMenu();
    void recalculate();
    void writeCell(TQVGrideModel &model, int col, int row, const QString &text);
    void colourBodyCell(int col, int row, TQVGrideCellLook &look);
    void deleteRow(TQVGride *grid);

    TQVGride *m_body = nullptr;
    TQVGride *m_payments = nullptr;
    QWidget *m_bodyPage = nullptr;
    QWidget *m_paymentPage = nullptr;
    QMenu *pmShowColumns = nullptr;
    QList<QAction *> FMnuBodyCols;
    TaxFindingMarks *m_bodyMarks = nullptr;
    TaxFindingMarks *m_paymentMarks = nullptr;
    ITaxSpreadsheetImport *m_import = nullptr;
    bool m_autoCalcs = true;
    bool m_calculating = false;
    TQVTheme m_theme = TQVTheme::mtWhite;
    // What the last cycle's calculation ran with, for the calculations between cycles.
    TaxCalcInput m_basis;
};

// The colours of the editor's grids in a theme: green in the light theme where the invoice grid
// is blue.
TQVGride::Colors TaxGridPalette(TQVTheme theme);
