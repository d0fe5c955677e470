/*
 * Packs the 21 column texts end to end in m_packed, with m_ends holding where each ends, so field
 * slices from the previous end to its own.
 */
#include "books/CustomerRow.h"

namespace Durvan
{
CustomerRow::CustomerRow(qint64 id, const QStringList &fields) : m_id(id)
{
    qsizetype length = 0;
    for (const QString &field : fields)
        length += field.size();
    m_packed.reserve(length);
    for (int column = 0; column < COLUMNS; ++column)
    {
        // A missing column ends where the previous one did. For example, fields {"A","BC"} give
        // ends 1,3,3,…; field(1) is mid(1,2), which is "BC", and field(2) is empty.
        if (column < fields.size())
            m_packed += fields.at(column);
        m_ends[size_t(column)] = qint32(m_packed.size());
    }
}

QStringView CustomerRow::field(int column) const
{
    if (column < 0 || column >= COLUMNS)
        return {};
    const qint32 begin = column == 0 ? 0 : m_ends[size_t(column - 1)];
    return QStringView(m_packed).mid(begin, m_ends[size_t(column)] - begin);
}
} // namespace Durvan
