/*
 * Reads column attributes and captions, numbers the rows and keeps the footer's sums. Grid row 0
 * holds the captions, column 0 the row numbers, and the last grid row (m_cells.size() - 1) is the
 * footer. SetAttribs marks sum columns and turns the footer on. UpdateFooter recomputes those sums
 * into the footer, guarded by m_inCalculate. ColumnSum, the caption lookups and GetAsText read the
 * cells for callers.
 */
#include "sheet/QVGrideModel.h"

// Column attributes and captions, the row numbers and the footer's sums.

#include <algorithm>

#include "foundation/CurrencyFunctions.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "sheet/UnitCalculations.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

// '|' counts as ',', so "a|b,c" sets three columns. Item c configures column c; columns beyond the
// items go back to the default attribute and etNormal, and items beyond the columns are ignored.
void TQVGrideModel::SetAttribs(const QString &iAttrib)
{
    QString text = iAttrib;
    text.replace(u'|', u',');
    const QStringList items = text.split(u',');
    bool anySum = false;
    for (int c = 0; c < ColCount(); ++c)
    {
        TQVGrideCol &col = ColsAttrib[c];
        if (c < items.size())
        {
            col.ECAttrib = GrideAttribOfText(items.at(c));
            col.ECType = GrideTypeOfAttrib(items.at(c));
        }
        else
        {
            col.ECAttrib = TECATTRIB();
            col.ECType = TECType::etNormal;
        }
        anySum = anySum || col.ECAttrib.has(TECATTRIBS::eaSum);
    }
    // A sum column turns the footer on; nothing here ever turns it off.
    if (anySum)
        setFooterVisible(true);
    // Attributes change how every cell shows, so all data rows are signalled.
    if (DataRowCount() > 0)
        emit dataChanged(index(0, 0), index(std::max(0, DataRowCount() - 1), ColCount() - 1));
    UpdateFooter();
}

void TQVGrideModel::UpdateColumnsCaption()
{
    for (int c = 0; c < ColCount(); ++c)
    {
        const QString caption = ColsAttrib.at(c).Caption;
        // A bracketed caption is resolved through m_resolver, falling back to the caption itself,
        // and is written into header row 0.
        m_cells.setText(c, 0, isBracketedName(caption) ? m_resolver->Read(caption, caption) : caption);
    }
    emit headerDataChanged(Qt::Horizontal, 0, ColCount() - 1);
}

void TQVGrideModel::UpdateRadif()
{
    // Row numbers follow shown order: the r-th shown row gets r in column 0 of the grid row behind
    // it.
    for (int r = 1; r <= DataRowCount(); ++r)
        m_cells.setText(0, allRow(r), QString::number(r));
    // The footer's column 0 shows how many rows are shown.
    if (m_footerVisible)
        m_cells.setText(0, m_cells.size() - 1, QString::number(DataRowCount()));
    if (DataRowCount() > 0 && m_updateDepth == 0)
        emit headerDataChanged(Qt::Vertical, 0, DataRowCount() - 1);
    emit FooterChanged();
}

void TQVGrideModel::UpdateFooter()
{
    updateFooterColumns(1, ColCount() - 1);
}

void TQVGrideModel::updateFooterColumns(int fromCol, int toCol)
{
    // m_inCalculate stops a nested call while sums are being written; nothing is summed when the
    // footer is hidden.
    if (!m_footerVisible || m_inCalculate)
        return;
    m_inCalculate = true;
    // All sums in one walk over the rows, each still added up from the first row down.
    struct Sum
    {
        int col;
        double value = 0;
        bool failed = false;
    };
    std::vector<Sum> sums;
    // Column 0 is never summed, and the range is kept inside the grid's columns.
    for (int c = std::max(fromCol, 1); c <= toCol && c < ColCount(); ++c)
    {
        if (ColsAttrib.at(c).ECAttrib.has(TECATTRIBS::eaSum))
            sums.push_back({c});
    }
    // Rows are taken through allRow in shown order, so only the DataRowCount rows it reaches are
    // added.
    for (int r = 1; r <= DataRowCount() && !sums.empty(); ++r)
    {
        const int all = allRow(r);
        for (Sum &sum : sums)
        {
            if (sum.failed)
                continue;
            // Once a column's sum throws, it stops adding and its footer cell keeps its old text;
            // the other columns carry on.
            try
            {
                sum.value += m_cells.sumNumber(sum.col, all);
            }
            catch (const DurvanException &e)
            {
                sum.failed = true;
                qCDebug(lcSheet) << "footer sum of column" << sum.col << "kept:" << e.what();
            }
        }
    }
    const int footer = m_cells.size() - 1;
    for (const Sum &sum : sums)
    {
        if (sum.failed)
            continue;
        try
        {
            // Formatting can throw as well; that column's footer then keeps its old text.
            m_cells.setText(sum.col, footer, FloatToMoneyText(sum.value, MoneyDecimals()));
        }
        catch (const DurvanException &e)
        {
            qCDebug(lcSheet) << "footer sum of column" << sum.col << "kept:" << e.what();
        }
    }
    m_inCalculate = false;
    emit FooterChanged();
}

// Rows outside the grid, or an invalid column, each add GridCells::textNumber of an empty text.
double TQVGrideModel::ColumnSum(int iCol, int iFromRow, int iToRow) const
{
    const bool column = iCol >= 0 && iCol < ColCount();
    double sum = 0;
    for (int r = iFromRow; r <= iToRow; ++r)
    {
        // With no filter, rows 1 to 3, for example, are added by one addColumn call and the loop
        // then ends; with a filter, each row goes through allRow.
        if (column && r >= 0 && r < RowCount() && m_filters.isEmpty())
        {
            // Without a filter the rows lie in order: the run inside the grid is added at once.
            const int last = std::min(iToRow, RowCount() - 1);
            sum = m_cells.addColumn(iCol, r, last, sum);
            r = last;
            continue;
        }
        sum +=
            column && r >= 0 && r < RowCount() ? m_cells.sumNumber(iCol, allRow(r)) : GridCells::textNumber(QString());
    }
    return sum;
}

// Captions are compared trimmed but case-sensitively; the first match wins and -1 means none.
int TQVGrideModel::GetColIndexByCaption(const QString &iCap) const
{
    const QString wanted = iCap.trimmed();
    for (int c = 0; c < ColCount(); ++c)
    {
        if (ColsAttrib.at(c).Caption.trimmed() == wanted)
            return c;
    }
    return -1;
}

TQVGrideCol TQVGrideModel::GetColAttribByCaption(const QString &iCap) const
{
    const int c = GetColIndexByCaption(iCap);
    if (c >= 0)
        return ColsAttrib.at(c);
    // An unknown caption gives column 0's attributes, or a default column when there are no
    // columns at all.
    return ColsAttrib.value(0);
}

QString TQVGrideModel::GetAsText(const QString &iDelimiter, const QStringList &iColsCap) const
{
    QList<int> cols;
    for (const QString &caption : iColsCap)
    {
        const int c = GetColIndexByCaption(caption);
        // Column 0 and unknown captions are skipped; the given order and any repeats are kept.
        if (c > 0)
            cols.append(c);
    }
    if (cols.isEmpty())
        return {};
    // An empty delimiter becomes a single space.
    const QString delimiter = iDelimiter.isEmpty() ? u" "_s : iDelimiter;
    QString text;
    for (int r = 1; r <= DataRowCount(); ++r)
    {
        QStringList values;
        for (const int c : cols)
        {
            const QString cell = Cell(c, r);
            if (!IsFloatOnlyColumn(c))
                values.append(cell);
            else if (IsCalculationText(cell))
                values.append(ValueText(c, r)); // a typed calculation as the figure it makes
            else
                values.append(AutoFormatNumberText(cell, MoneyDecimals()));
        }
        text += values.join(delimiter) + u'\n';
    }
    // Trailing whitespace is cut, including the final newline and any trailing spaces of the last
    // value.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString TQVGrideModel::FooterText(int col) const
{
    // The footer is read from the last grid row; it is empty while the footer is hidden.
    return m_footerVisible ? Cell(col, RowCount() - 1) : QString();
}
