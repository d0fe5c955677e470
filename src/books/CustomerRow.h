#pragma once

#include <array>

#include <QString>
#include <QStringList>
#include <QStringView>

namespace Durvan
{
struct CustomerRecord;

// One customer as stored, every column's text end to end in one shared string: a copy costs one
// reference rather than 21 strings, so a list of thousands of rows is made at the cost of a copy
// of memory. A row is never changed in place where others may hold it: a changed row is a new one.
class CustomerRow
{
public:
    static constexpr int COLUMNS = 21;

    CustomerRow() = default;
    // `fields` in table order; missing columns are empty.
    CustomerRow(qint64 id, const QStringList &fields);
    explicit CustomerRow(const CustomerRecord &record);

    qint64 id() const { return m_id; }
    // A column's text, by its place in the table; empty for a place outside it.
    QStringView field(int column) const;
    CustomerRecord record() const;

private:
    qint64 m_id = 0;
    QString m_packed;
    std::array<qint32, COLUMNS> m_ends = {};
};
} // namespace Durvan
