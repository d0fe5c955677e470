#include "sheet/GridCells.h"

#include <algorithm>
#include <bit>

#include "foundation/DurvanException.h"
#include "sheet/FormulaValue.h"

bool GridCells::setText(int col, int row, const QString &text)
{
    QString &cell = m_rows[row][col];
    if (cell == text)
        return false;
    // A recalculation rewrites most cells with texts of about the same length: one that keeps
    // its own storage is overwritten in place, so the writer's text stays unshared for reuse.
    if (cell.isDetached() && cell.capacity() >= text.size() && !text.isEmpty())
    {
        cell.resize(text.size());
        std::copy_n(text.constData(), text.size(), cell.data());
    }
    else
        cell = text;
    forget(col, row);
    ++m_changes;
    return true;
}

bool GridCells::setNumber(int col, int row, double number, int form)
{
    // Written in place, as setText writes: a cell's own storage is reused, shared storage
    // never written into.
    QString &text = m_rows[row][col];
    if (!Durvan::AssignFloatText(text, number, form))
        return false;
    forget(col, row);
    ++m_changes;
    // Kept as reading the text would keep it; only the check that the text is the number's
    // general text is left out, it was just made so. A number with a known form reads back
    // from its text as itself (what the form says), so only the text's shape is looked at;
    // "0" reads as +0. A text that is no plain decimal, or reads as another number, is read
    // when asked.
    double value = 0;
    bool plain = false;
    if (form >= -1)
    {
        // A whole number of that form has at most 15 digits: always plain.
        plain = form == -1 || Durvan::IsPlainDecimal(text);
        value = number == 0 ? 0.0 : number;
    }
    else
        plain =
            Durvan::ReadPlainDecimal(text, value) && std::bit_cast<quint64>(value) == std::bit_cast<quint64>(number);
    if (plain)
    {
        Number &n = entry(col, row);
        n.value = value;
        n.reading = text.startsWith(u'-') ? Reading::Plain : Reading::Exact;
    }
    return true;
}

void GridCells::append(const QStringList &row)
{
    insert(size(), row);
}

void GridCells::insert(int at, const QStringList &row)
{
    const std::size_t before = m_rows.size();
    ++m_changes;
    m_rows.insert(at, row);
    for (std::vector<Number> &column : m_numbers)
    {
        if (column.size() == before)
            column.insert(column.begin() + at, Number());
    }
}

void GridCells::removeLast()
{
    takeLast();
}

QStringList GridCells::takeLast()
{
    const std::size_t before = m_rows.size();
    ++m_changes;
    for (std::vector<Number> &column : m_numbers)
    {
        if (column.size() == before)
            column.pop_back();
    }
    return m_rows.takeLast();
}

void GridCells::clear()
{
    ++m_changes;
    m_rows.clear();
    m_numbers.clear();
}

void GridCells::resizeColumns(int count)
{
    ++m_changes;
    for (QStringList &row : m_rows)
        row.resize(count);
    if (m_numbers.size() > static_cast<std::size_t>(count))
        m_numbers.resize(static_cast<std::size_t>(count));
}

double GridCells::textNumber(const QString &text)
{
    // Most cells of a fresh table are empty, and an empty text reads as 0 every way.
    if (text.isEmpty())
        return 0;
    double value = 0;
    if (!Durvan::ReadPlainDecimal(text, value))
        value = Durvan::ReadNumberTextOrRaise(text).value;
    return value;
}

double GridCells::sumNumber(int col, int row) const
{
    const Number &n = number(col, row);
    // A text whose reading failed is read again, so that it fails the same way each time.
    return n.reading == Reading::Fails ? textNumber(m_rows.at(row).at(col)) : n.value;
}

void GridCells::exactNumbers(int row, int count, bool *exact, double *values) const
{
    const auto rows = static_cast<std::size_t>(m_rows.size());
    const auto at = static_cast<std::size_t>(row);
    const int known = std::min(count, static_cast<int>(m_numbers.size()));
    for (int col = 0; col < count; ++col)
    {
        if (col < known)
        {
            const std::vector<Number> &column = m_numbers[static_cast<std::size_t>(col)];
            if (column.size() == rows && column[at].reading != Reading::NotRead)
            {
                const Number n = column[at];
                values[col] = n.value;
                exact[col] = n.reading == Reading::Exact;
                continue;
            }
        }
        // Reading a cell may add its column's list, so the lists are looked up afresh.
        double value = 0;
        exact[col] = readExactNumber(col, row, value);
        values[col] = value;
    }
}

double GridCells::addColumn(int col, int from, int to, double sum) const
{
    const auto rows = static_cast<std::size_t>(m_rows.size());
    for (int row = from; row <= to; ++row)
    {
        // Numbers already read are added straight from the column's list; the rest, and texts
        // that failed (read again so they fail again), take the long way.
        if (static_cast<std::size_t>(col) < m_numbers.size())
        {
            const std::vector<Number> &column = m_numbers[static_cast<std::size_t>(col)];
            if (column.size() == rows)
            {
                const Number &n = column[static_cast<std::size_t>(row)];
                if (n.reading == Reading::Exact || n.reading == Reading::Plain)
                {
                    sum += n.value;
                    continue;
                }
            }
        }
        sum += sumNumber(col, row);
    }
    return sum;
}

bool GridCells::readExactNumber(int col, int row, double &value) const
{
    Number &n = entry(col, row);
    if (n.reading == Reading::NotRead)
        readPlain(n, m_rows.at(row).at(col));
    value = n.value;
    return n.reading == Reading::Exact;
}

bool GridCells::readPlain(Number &n, const QString &text)
{
    if (!Durvan::ReadPlainDecimal(text, n.value))
    {
        n.value = 0;
        n.reading = Reading::Other;
        return false;
    }
    // Only unsigned texts stand for their number: a sign counts as an operator where a row's
    // cells are handed to its formulas.
    const bool exact = !text.startsWith(u'-') && Durvan::IsFloatText(text, n.value);
    n.reading = exact ? Reading::Exact : Reading::Plain;
    return true;
}

GridCells::Number &GridCells::entry(int col, int row) const
{
    if (m_numbers.size() <= static_cast<std::size_t>(col))
        m_numbers.resize(static_cast<std::size_t>(col) + 1);
    std::vector<Number> &column = m_numbers[static_cast<std::size_t>(col)];
    const auto rows = static_cast<std::size_t>(m_rows.size());
    if (column.size() != rows)
        column.assign(rows, Number());
    return column[static_cast<std::size_t>(row)];
}

const GridCells::Number &GridCells::number(int col, int row) const
{
    Number &n = entry(col, row);
    if (n.reading != Reading::NotRead && n.reading != Reading::Other)
        return n;
    const QString &text = m_rows.at(row).at(col);
    if (n.reading == Reading::NotRead && readPlain(n, text))
        return n;
    try
    {
        n.value = textNumber(text);
        n.reading = Reading::Plain;
    }
    catch (const Durvan::DurvanException &)
    {
        n.value = 0;
        n.reading = Reading::Fails;
    }
    return n;
}

void GridCells::forget(int col, int row)
{
    if (static_cast<std::size_t>(col) < m_numbers.size())
    {
        std::vector<Number> &column = m_numbers[static_cast<std::size_t>(col)];
        if (static_cast<std::size_t>(row) < column.size())
            column[static_cast<std::size_t>(row)] = Number();
    }
}
