/*
 * Works out column widths and the editor, default text and list items of each column. The setters
 * store a layout option and emit LayoutChanged so views re-query ColumnWidths. When
 * m_autoAddTaxability is on, the last column is the tax-code column, and m_showTaxCode decides
 * whether it takes any width. Editors come from the column's list attribute, its default value as
 * resolved by m_resolver, and its type.
 */
#include "sheet/QVGrideModel.h"

// Column widths and the editors a table's columns take.

#include <algorithm>

#include "foundation/CurrencyFunctions.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan;

void TQVGrideModel::setExtraColsWidth(int width)
{
    m_extraColsWidth = width;
    emit LayoutChanged();
}

void TQVGrideModel::setAutoAddTaxability(bool on)
{
    m_autoAddTaxability = on;
    emit LayoutChanged();
}

void TQVGrideModel::setShowTaxCode(bool on)
{
    m_showTaxCode = on;
    emit LayoutChanged();
}

QList<int> TQVGrideModel::ColumnWidths(int clientWidth) const
{
    const int count = ColCount();
    const bool taxShown = m_autoAddTaxability && m_showTaxCode && count > 0;
    auto percentOf = [](const QString &width) { return width.contains(u'%'); };
    // A width text is either pixels ("40") or a percentage of the client width ("50%").
    auto numberOf = [](const QString &width) {
        QString digits = width;
        digits.remove(u'%');
        return StrToIntLoose(digits.trimmed(), 0);
    };
    // While the tax-code column is shown it takes its share first and the other percentage
    // columns share what is left, so the columns still fill the client width.
    int width = clientWidth;
    if (taxShown && percentOf(ColsAttrib.at(count - 1).Width))
    {
        const int extra = count - 1 == 0 ? 0 : m_extraColsWidth;
        // With client width 1000 and a tax column of "10%", the others share 900: a "50%" column
        // gets 450, the tax column 100 and a "40" column 40. Integer division truncates each
        // result.
        width -= (numberOf(ColsAttrib.at(count - 1).Width) + extra) * clientWidth / 100;
    }
    QList<int> widths;
    widths.reserve(count);
    for (int c = 0; c < count; ++c)
    {
        const TQVGrideCol &col = ColsAttrib.at(c);
        const int extra = c == 0 ? 0 : m_extraColsWidth;
        const int n = numberOf(col.Width) + extra;
        const bool isTax = m_autoAddTaxability && c == count - 1;
        // A hidden tax column keeps its place with width 0.
        if (isTax && !m_showTaxCode)
            widths.append(0);
        else if (!percentOf(col.Width))
            widths.append(n);
        else
            widths.append(n * (isTax ? clientWidth : width) / 100);
    }
    // Column 0 is drawn as the row numbers, not among the columns.
    if (m_stretchCol >= 1 && m_stretchCol < count && widths.at(m_stretchCol) > 0)
    {
        int used = 0;
        for (int c = 1; c < count; ++c)
            used += widths.at(c);
        // The stretch column takes whatever client width the other columns leave, only when it has
        // width; it never shrinks. In the example above, stretching column 1 makes it 450 + 450 =
        // 900.
        widths[m_stretchCol] += std::max(0, clientWidth - used);
    }
    return widths;
}

void TQVGrideModel::setStretchCol(int col)
{
    // An unchanged value sends no LayoutChanged.
    if (col == m_stretchCol)
        return;
    m_stretchCol = col;
    emit LayoutChanged();
}

TQVGrideModel::EditorKind TQVGrideModel::ColumnEditor(int col) const
{
    if (col < 0 || col >= ColCount())
        return EditorKind::Plain;
    const TQVGrideCol &column = ColsAttrib.at(col);
    TQKStrings read;
    read.Init(u',', true);
    read.SetText(m_resolver->Read(column.DefValue, column.DefValue));
    // A list editor is used when the column has eaList or its resolved default value reads as a
    // list; a const column may only pick from it.
    if (column.ECAttrib.has(TECATTRIBS::eaList) || read.FIsList)
        return column.IsConst ? EditorKind::FixedList : EditorKind::List;
    switch (column.ECType)
    {
    case TECType::etDate:
        // m_miladiDate chooses a Gregorian rather than a solar date editor.
        return m_miladiDate ? EditorKind::GregorianDate : EditorKind::SolarDate;
    case TECType::etImageAdr:
        return EditorKind::PicturePath;
    default:
        return EditorKind::Plain;
    }
}

// Returns zero-based model rows: shown rows with a line break in any cell from column 1 on, each
// listed once.
QList<int> TQVGrideModel::RowsWithLineBreaks() const
{
    QList<int> rows;
    const int count = DataRowCount();
    for (int r = 1; r <= count; ++r)
    {
        const QStringList &cells = m_cells.at(allRow(r));
        for (qsizetype c = 1; c < cells.size(); ++c)
        {
            if (cells.at(c).contains(u'\n'))
            {
                rows.append(r - 1);
                break;
            }
        }
    }
    return rows;
}

TSeriesCalendar TQVGrideModel::SeriesCalendar(int col) const
{
    // Every column whose editor is not GregorianDate, date or not, counts on the solar calendar.
    return ColumnEditor(col) == EditorKind::GregorianDate ? TSeriesCalendar::Gregorian : TSeriesCalendar::Solar;
}

QStringList TQVGrideModel::ColumnListItems(int col) const
{
    if (col < 0 || col >= ColCount())
        return {};
    const QString def = ColsAttrib.at(col).DefValue;
    TQKStrings list;
    list.Init(u',', true);
    // A bracketed default value is resolved first, falling back to itself.
    list.SetText(isBracketedName(def) ? m_resolver->Read(def, def) : def);
    return list.GetArray();
}

QString TQVGrideModel::DefaultEditText(int col) const
{
    if (col < 0 || col >= ColCount())
        return {};
    TQKStrings list;
    list.Init(u',', true);
    list.SetText(ColsAttrib.at(col).GetResolvedDefValue(*m_resolver));
    // The unit column starts with the default unit, unless the column is const and its list lacks
    // that unit; otherwise it starts with the first item of the resolved default list.
    if (col == m_unitCol && !m_defaultUnit.isEmpty()
        && !(ColsAttrib.at(col).IsConst && list.Contains(m_defaultUnit, true) < 0))
        return m_defaultUnit;
    return list.GetItem(0);
}

void TQVGrideModel::setDefaultUnit(int col, const QString &unit)
{
    m_unitCol = col;
    // The unit is stored trimmed, so a blank unit counts as none.
    m_defaultUnit = unit.trimmed();
}

bool TQVGrideModel::EditsOnClick(int col) const
{
    if (col < 0 || col >= ColCount())
        return false;
    const TQVGrideCol &column = ColsAttrib.at(col);
    TECATTRIB listOnly;
    listOnly.include(TECATTRIBS::eaList);
    // The list test requires the attribute set to be exactly eaList alone; a list column with any
    // other attribute waits for a normal edit.
    return column.ECType == TECType::etImageAdr || column.ECType == TECType::etDate || column.ECAttrib == listOnly;
}
