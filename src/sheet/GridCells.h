#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "sheet/NumberReading.h"

// The texts of a table's rows (header, data rows, footer) together with what each text reads as
// a number. A cell's number is read from its text once, the first time it is asked for after the
// text changed, so that sums and calculations over long tables do not read every text again on
// every run. Every write goes through this class, which is what keeps a number from outliving
// its text.
class GridCells
{
public:
    int size() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList &at(int row) const { return m_rows.at(row); }
    const QStringList &last() const { return m_rows.last(); }
    QStringList value(int row) const { return m_rows.value(row); }

    // False when the cell already held the text.
    bool setText(int col, int row, const QString &text);
    // setText with the general text of `number`, written as AssignFloatText writes it (`form`
    // as there): the cell keeps the number it was handed, so its text is not read back.
    bool setNumber(int col, int row, double number, int form);
    void append(const QStringList &row);
    void insert(int at, const QStringList &row);
    void removeLast();
    QStringList takeLast();
    void clear();
    // Every row gets `count` cells.
    void resizeColumns(int count);

    // What the cell adds to its column's sum: a plain number read straight, anything else
    // through the small-calculation reading. Raises as that reading does, every time it is asked.
    double sumNumber(int col, int row) const;
    // `sum` with sumNumber of rows `from` to `to` of the column added in order, as a loop over
    // sumNumber adds them.
    double addColumn(int col, int from, int to, double sum) const;
    // True when the text is the general text of a number without a sign (as a formula writes
    // it), so the number stands for the text; `value` is then that number.
    bool exactNumber(int col, int row, double &value) const
    {
        // Asked for every cell of every row a calculation runs over: numbers already read are
        // answered here, without a call.
        if (static_cast<std::size_t>(col) < m_numbers.size())
        {
            const std::vector<Number> &column = m_numbers[static_cast<std::size_t>(col)];
            if (column.size() == static_cast<std::size_t>(m_rows.size()))
            {
                const Number &n = column[static_cast<std::size_t>(row)];
                if (n.reading != Reading::NotRead)
                {
                    value = n.value;
                    return n.reading == Reading::Exact;
                }
            }
        }
        return readExactNumber(col, row, value);
    }

    // exactNumber for the first `count` cells of a row, into `exact` and `values`.
    void exactNumbers(int row, int count, bool *exact, double *values) const;

    // What a text outside the table adds to a sum; raises as the small-calculation reading does
    // (Durvan::NumberCellValue is the same reading without raising).
    static double textNumber(const QString &text);

    // Grows with every change of a text or of the rows, so a reader can tell that what it read
    // still holds.
    quint64 changes() const { return m_changes; }

private:
    // Other: no plain decimal, so the number stands for no text; what it adds to a sum is read
    // when a sum asks, since most such cells (names, units, empty results) are never summed.
    enum class Reading : qint8
    {
        NotRead,
        Other,
        Exact,
        Plain,
        Fails
    };
    struct Number
    {
        double value = 0;
        Reading reading = Reading::NotRead;
    };
    const Number &number(int col, int row) const;
    // The cell's entry, the column's list made or matched to the rows first.
    Number &entry(int col, int row) const;
    bool readExactNumber(int col, int row, double &value) const;
    // Exact or Plain when the text is a plain decimal (true), else Other.
    static bool readPlain(Number &n, const QString &text);
    void forget(int col, int row);

    QList<QStringList> m_rows;
    quint64 m_changes = 0;
    // By column, then by row. A column whose list does not have a number per row is read again
    // as a whole; changes of the row count keep the lists in step where they can.
    mutable std::vector<std::vector<Number>> m_numbers;
};
