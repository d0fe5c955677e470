#pragma once

#include <functional>
#include <optional>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRect>
#include <QStringList>

#include "sheet/FormulaHost.h"
#include "sheet/GridCells.h"
#include "sheet/GrideTypes.h"
#include "sheet/LeftOutCells.h"
#include "sheet/MoneyFormat.h"
#include "sheet/ValueResolver.h"

namespace Durvan
{
// The text of a cell written with a floating value, with the invoice's decimals.
QString FloatCellText(double value, int decimals);
// A number cell's text (whose figure is `value`) as shown, with the invoice's decimals; where
// those would show a figure that is not 0 as 0, with as many as it takes up to six, so that a
// cell never shows 0 beside the amount its figure makes.
QString ShownFigureText(const QString &text, double value, int decimals);
// The calendar two pasted dates are counted on.
enum class TSeriesCalendar
{
    Solar,
    Gregorian
};
} // namespace Durvan

// The cells of one invoice table and everything the grid does with them that needs no window.
//
// Cell addresses are those the sheets and formulas use: row 0 is the header, column 0 holds the
// row numbers, and while the footer is shown the last row is the footer with the row count and
// the column sums; the rows between are data rows. As a Qt model the table shows the data rows
// only: model row r is data row r + 1, the header row is the horizontal header, column 0 the
// vertical header, and the footer is read with FooterText.
//
// A filter on the header hides data rows without removing them: while one is set, the grid
// addresses (Cell, SetCell, RowCount, DataRowCount) count the rows it shows only, as everything
// that walks the rows on screen expects, and the All* calls reach every data row, hidden ones
// included, as saving a document needs.
//
// What a user writes goes through one rule, whichever way it came (typing, paste, the fill
// handle, group fill, goods from the warehouse or a quick-goods button, a spreadsheet import): a
// number column (IsFloatOnlyColumn) takes a number or a calculation as the one reading of number
// texts (Durvan::ReadNumberText) says, a number in exponent form ("2e3") as its figure ("2000"),
// and a blank, which clears the cell; it refuses any other text ("abc", "(1+2)*2", "2×3", "1e400"),
// whose cell keeps its text, and hands it back to the road as a LeftOutCell so the road names it
// to the user once. Every other column takes any text. The user's writes are setData,
// WriteUserCell(s), PasteText, FillSeries and AddBuffer. SetCell and the other raw writes are for
// what is no user's typing: a document as its file holds it (SetDataRows), the formulas'
// results, the row numbers and the footer.
class TQVGrideModel : public QAbstractTableModel, public FormulaGrid
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Index READ Index WRITE setIndex)
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int DataRowCount READ DataRowCount WRITE setDataRowCount)
    Q_PROPERTY(int AllDataRowCount READ AllDataRowCount WRITE setDataRowCount)
    Q_PROPERTY(int ExtraColsWidth READ ExtraColsWidth WRITE setExtraColsWidth)
    Q_PROPERTY(bool AutoAddTaxability READ AutoAddTaxability WRITE setAutoAddTaxability)
    Q_PROPERTY(bool ShowTaxCode READ ShowTaxCode WRITE setShowTaxCode)
    Q_PROPERTY(TTableType TableType READ TableType WRITE setTableType)

public:
    // How a column's cells are edited.
    enum class EditorKind
    {
        Plain,
        List,
        FixedList,
        SolarDate,
        GregorianDate,
        PicturePath
    };
    Q_ENUM(EditorKind)

    // Role of data(): true for cells shown with thousands separators.
    static constexpr int FloatCellRole = Qt::UserRole + 1;

    explicit TQVGrideModel(int iIndex = 0, QObject *parent = nullptr);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // FormulaGrid
    int ColCount() const override { return static_cast<int>(ColsAttrib.size()); }
    int RowCount() const override
    {
        return m_filters.isEmpty() ? static_cast<int>(m_cells.size())
                                   : static_cast<int>(m_shown.size()) + 1 + footerRows();
    }
    QString Cell(int col, int row) const override;
    const QStringList *RowCells(int row) const override;
    bool CellNumber(int col, int row, double &value) const override;
    bool RowNumbers(int row, int count, bool *exact, double *values) const override;
    bool CellChanges(quint64 &count) const override
    {
        count = m_cells.changes();
        return true;
    }
    void SetCell(int col, int row, const QString &text) override;
    void SetNumberCell(int col, int row, double number, int form) override;
    bool IsFloatOnlyColumn(int col) const override;
    void SetCellColor(int col, int row, TColor color) override;
    void AddBufferToRow(const QStringList &cells, bool merge, bool allowExchange, int countCol) override;

    // Writes a floating value as its general text with thousands separators.
    void SetFloatCell(int col, int row, double value)
    {
        SetCell(col, row, Durvan::FloatCellText(value, MoneyDecimals()));
    }

    // The user's write rule (see the class comment): the text a user's `text` becomes in column
    // `col`, or nothing when the column refuses it.
    std::optional<QString> UserCellText(int col, const QString &text) const;
    // A user's write into a cell in grid addresses: what the rule refuses is left out and given
    // back, the cell keeping its text. Row numbers, header and footer are no user's to write.
    [[nodiscard]] QList<Durvan::LeftOutCell> WriteUserCell(int col, int row, const QString &text);
    // The same for many cells, (column, row) in grid addresses, as one change; cells `canWrite`
    // refuses keep their text and are not named. The left-out cells come back row by row.
    [[nodiscard]] QList<Durvan::LeftOutCell> WriteUserCells(const QMap<std::pair<int, int>, QString> &writes,
                                                            const std::function<bool(int col, int row)> &canWrite = {});

    // Rows counted over all rows, hidden ones included; row 0 is the header here too.
    int AllRowCount() const { return static_cast<int>(m_cells.size()); }
    QString AllCell(int col, int row) const;
    void SetAllCell(int col, int row, const QString &text);
    void SetAllFloatCell(int col, int row, double value)
    {
        SetAllCell(col, row, Durvan::FloatCellText(value, MoneyDecimals()));
    }

    // The number format of the invoice the table belongs to; not owned. None: the default
    // decimals, as for a grid outside any invoice.
    void SetMoneyFormat(const MoneyFormat *format) { m_money = format; }
    int MoneyDecimals() const { return Durvan::DecimalsOf(m_money); }

    // Cell colour set by formulas; -1 for none.
    TColor CellColor(int col, int row) const;

    // Adds the row in iBuff (the value for column c is iBuff[c]) or merges it into the first
    // matching data row when iDistict; false when nothing was added. The values are a user's
    // write: one a number column refuses goes in as a blank (a count refused adds nothing), and
    // is named in `leftOut` when given.
    bool AddBuffer(const QStringList &iBuff, bool iDistict, bool iCanExchange, int iCountColIndex,
                   QList<Durvan::LeftOutCell> *leftOut = nullptr);

    void setColCount(int count);
    // Sets the number of rows, header and footer included.
    void setRowCount(int count);
    int DataRowCount() const;
    void setDataRowCount(int count);
    int AllDataRowCount() const;
    bool FooterVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);

    void AddRow();
    // Inserts an empty data row after data row `afterRow` (0 inserts first).
    void InsertRow(int afterRow);
    void ClearDataRows();
    // The data rows as loaded from a document: one list of cells per row, from column 1.
    void SetDataRows(const QList<QStringList> &rows);
    // All data rows, hidden ones included.
    QList<QStringList> DataRows() const;

    // The shown data rows, as model rows, with a line break in a cell: the rows whose height
    // follows their lines.
    QList<int> RowsWithLineBreaks() const;

    // The header filter. The texts a column's filter list offers: each distinct text the column
    // shows over all data rows, sorted; empty cells are not offered.
    QStringList FilterItems(int col) const;
    // Shows only the rows whose cell in `col` shows one of `accepted` (and that every other
    // column's filter accepts); an empty list removes the column's filter. Applied at once.
    void SetColumnFilter(int col, const QStringList &accepted);
    QStringList ColumnFilter(int col) const { return m_filters.value(col); }
    bool ColumnFiltered(int col) const { return m_filters.contains(col); }
    bool Filtered() const { return !m_filters.isEmpty(); }
    void ClearFilter();
    // Whether the filter shows data row `allRow` (counted over all rows).
    bool RowShown(int allRow) const;

    // The cells of a rectangle as lines of tab-separated values.
    QString CopyText(const QRect &cells) const;
    // Pastes lines of tab-separated values with the first at the rectangle's top-left cell, or,
    // for one value, into every cell of the rectangle. Two values pasted one above the other
    // into a taller rectangle, or side by side into a wider one, fill it with a series. Cells
    // `canWrite` refuses, the row numbers, the header and the footer keep their text. A user's
    // write: gives back what the number columns left out.
    [[nodiscard]] QList<Durvan::LeftOutCell> PasteText(const QString &text, const QRect &cells,
                                                       const std::function<bool(int col, int row)> &canWrite = {});
    // Extends the cells of `source` down or across to fill `target`, which starts with them:
    // the first two cells of each column (or row) start a series, a single cell is repeated. In a
    // number column a series goes on from the numbers the grid reads in its two cells ("1.5x2"
    // and "2.5x2" go on 7, 9). A user's write: gives back what the number columns left out.
    [[nodiscard]] QList<Durvan::LeftOutCell> FillSeries(const QRect &source, const QRect &target,
                                                        const std::function<bool(int col, int row)> &canWrite = {});

    void SetAttribs(const QString &iAttrib);
    void UpdateColumnsCaption();
    void UpdateRadif();
    void UpdateFooter();
    double ColumnSum(int iCol, int iFromRow, int iToRow) const;
    // -1 when no column has that caption.
    int GetColIndexByCaption(const QString &iCap) const;
    TQVGrideCol GetColAttribByCaption(const QString &iCap) const;
    QString GetAsText(const QString &iDelimiter, const QStringList &iColsCap) const;
    QString FooterText(int col) const;

    // Pixel widths of every column for a client width; empty while the attributes do not match
    // the columns. The stretch column also takes what the others leave of the width.
    QList<int> ColumnWidths(int clientWidth) const;
    // -1 for none.
    int StretchCol() const { return m_stretchCol; }
    void setStretchCol(int col);

    EditorKind ColumnEditor(int col) const;
    // The calendar a series of dates in the column counts on: Gregorian only in the date
    // columns of a sheet in Gregorian dates.
    Durvan::TSeriesCalendar SeriesCalendar(int col) const;
    // The items of a list column's drop-down.
    QStringList ColumnListItems(int col) const;
    // What an editor opened on an empty cell starts with; empty for nothing.
    QString DefaultEditText(int col) const;
    // The table's unit column starts with the user's default unit instead of its sheet's first
    // unit, unless its list is fixed and lacks it. -1 and an empty unit for none.
    void setDefaultUnit(int col, const QString &unit);
    // Whether a click opens the editor at once.
    bool EditsOnClick(int col) const;
    // The text a cell is shown, measured, printed, saved and searched with.
    QString DisplayText(int col, int row) const;
    // The number the grid computed for a cell (Durvan::NumberCellValue of its text, kept until
    // the text changes): what its sums add, and what every reader of the cell as a number takes.
    // 0 outside the table.
    double CellValue(int col, int row) const;
    // A cell as its value leaves the invoice where a figure is wanted rather than the typing (a
    // spreadsheet, a table in a template text): a calculation typed into a number column
    // ("2x1500") as the figure it makes ("3,000"), any other cell as DisplayText shows it.
    QString ValueText(int col, int row) const;

    // Runs a change of many cells as one: the footer and the views update once at the end.
    void BeginUpdate();
    void EndUpdate();

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }
    int Index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int ExtraColsWidth() const { return m_extraColsWidth; }
    void setExtraColsWidth(int width);
    bool AutoAddTaxability() const { return m_autoAddTaxability; }
    void setAutoAddTaxability(bool on);
    bool ShowTaxCode() const { return m_showTaxCode; }
    void setShowTaxCode(bool on);
    TTableType TableType() const { return m_tableType; }
    void setTableType(TTableType type) { m_tableType = type; }
    // Where captions and defaults in angle brackets are answered (the invoice's); not owned.
    // Until one is given only backquoted literals are.
    void setResolver(ValueResolver *resolver) { m_resolver = resolver ? resolver : &Durvan::LiteralResolver(); }
    // Gregorian dates in the date columns instead of solar ones.
    bool MiladiDate() const { return m_miladiDate; }
    void setMiladiDate(bool on) { m_miladiDate = on; }

    QList<TQVGrideCol> ColsAttrib;
    TAutoDistinctData DistinctData;
    TTableAccess TableAccess;

signals:
    // Cells changed, the footer is up to date.
    void CellsChanged(int fromCol, int fromRow, int toCol, int toRow);
    void Changed();
    // The footer row or the row numbers were rewritten.
    void FooterChanged();
    // Column widths depend on something that changed.
    void LayoutChanged();
    // The header filter changed which rows show.
    void FilterChanged();
    // setData refused a text a number column does not take: the cell kept its text. The one
    // user's write with no caller to hand the cell back to; the grid tells the user.
    void UserTextLeftOut(const QList<Durvan::LeftOutCell> &cells);

private:
    // "<name>": a caption or list the resolver answers.
    static bool isBracketedName(const QString &text)
    {
        return text.size() >= 3 && text.startsWith(u'<') && text.endsWith(u'>');
    }
    bool isData(int row) const { return row >= 1 && row <= DataRowCount(); }
    int footerRows() const { return m_footerVisible ? 1 : 0; }
    // The index in m_cells of a row in grid addresses; no filter leaves it as it is.
    int allRow(int row) const
    {
        if (m_filters.isEmpty() || row <= 0)
            return row;
        const int shown = static_cast<int>(m_shown.size());
        return row <= shown ? m_shown.at(row - 1) : row - shown + AllDataRowCount();
    }
    // The grid address of a data row counted over all rows; -1 while the filter hides it.
    int shownRow(int all) const;
    void writeCell(int col, int all, const QString &text);
    // What follows a write that changed a cell.
    void cellWritten(int col, int all);
    void applyFilter();
    // A filter says nothing about rows that replace the table's contents.
    void dropFilter();
    // Appends an empty data row and gives its grid address.
    int appendRow();
    // Writes cells given as (column, row) in grid addresses, as they are, and reports them as one
    // change; the row numbers, header and footer are left alone.
    void writeMany(const QMap<std::pair<int, int>, QString> &writes);
    // A series of `count` cells in column `col` from two of its texts.
    QStringList seriesOf(int col, const QString &first, const QString &second, int count) const;
    Durvan::LeftOutCell leftOutCell(int col, int row, const QString &text) const;
    int firstMatchingRow(const QStringList &buff, bool canExchange) const;
    void mergeInto(int row, const QStringList &buff);
    // A model reset; inside BeginUpdate it opens once and closes with the outermost EndUpdate.
    void openReset();
    void beginReset();
    void endReset();
    // Only the sums of the columns that changed are computed again.
    void updateFooterColumns(int fromCol, int toCol);
    void cellsChanged(int fromCol, int fromRow, int toCol, int toRow);
    void resizeRows(int count);

    // Every row: the header, all data rows, the footer.
    GridCells m_cells;
    const MoneyFormat *m_money = nullptr;
    // Column -> the texts its filter accepts.
    QMap<int, QStringList> m_filters;
    // While a filter is set: the m_cells indexes of the data rows it shows, in order.
    QList<int> m_shown;
    QHash<quint64, TColor> m_colors;
    QString m_caption;
    int m_index = 0;
    int m_extraColsWidth = 0;
    bool m_autoAddTaxability = false;
    bool m_showTaxCode = false;
    bool m_footerVisible = true;
    bool m_miladiDate = false;
    int m_stretchCol = -1;
    int m_unitCol = -1;
    QString m_defaultUnit;
    bool m_inCalculate = false;
    int m_updateDepth = 0;
    bool m_resetOpen = false;
    bool m_pendingChange = false;
    TTableType m_tableType = TTableType::ttNormal;
    ValueResolver *m_resolver = &Durvan::LiteralResolver();
};

namespace Durvan
{
// Rebuilds table `dst` from table `src`: one row per group of equal distinct columns, with the
// merge-sum columns added up and the merge-text columns collected.
bool CalculateAutoDistinct(const TQVGrideModel &src, TQVGrideModel &dst, const TAutoDistinctData &data);

// Number display in grid cells.
// True for text in integer, decimal or exponent form.
bool ReadsAsNumber(const QString &text);
// A series filled from two pasted values over `count` cells; empty when the platform's own
// series applies (no decimal point in either value).
QStringList DecimalSeries(const QString &first, const QString &second, int count, int decimals);
// A series of numbers from the values of two cells: whole numbers without separators, as the
// whole-number series is written, unless either cell was written with a decimal point or a value
// is a fraction; then every value as a floating cell shows it (FloatCellText).
QStringList NumberSeries(double first, double second, int count, int decimals, bool decimal);
// Two dates written year/month/day (or with "-") counted on by their difference in days, in the
// text form of the first; empty when either is no date of the calendar.
QStringList DateSeries(const QString &first, const QString &second, int count, TSeriesCalendar calendar);
// Two times hh:mm (or hh:mm:ss) counted on by their difference, round the clock past midnight,
// in the text form of the first; empty when either is no time.
QStringList TimeSeries(const QString &first, const QString &second, int count);
// Any series filled from two pasted values: the decimal one above, dates and times counted on
// by their difference, whole numbers by theirs without separators, other texts repeated in turn.
QStringList PastedSeries(const QString &first, const QString &second, int count, int decimals,
                         TSeriesCalendar calendar = TSeriesCalendar::Solar);
// A typed number reformatted, and where the caret goes so it stays by the same digit.
struct TypedNumber
{
    QString text;
    int caret = 0;
};
TypedNumber ReformatTypedNumber(const QString &text, int caret, int decimals);
} // namespace Durvan
