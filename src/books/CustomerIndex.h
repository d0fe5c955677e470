#pragma once

#include <array>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include "books/CustomerFields.h"
#include "books/CustomerRow.h"

namespace Durvan
{
// The customers as last read from the book, kept so that a search while the user types is a scan
// of memory rather than seven LIKE tests per row in SQLite. It matches and orders exactly as the
// book's statement "<column> LIKE '%text%' ESCAPE '\' OR … ORDER BY <column>" does: the text
// literally, letter case ignored for A to Z only, a stored value read up to its first NUL, rows of
// equal sort value by record number.
// Rows are kept in slots; a slot's number stays while the row lives, so that a write touches one
// slot, the text searched and the orders made so far, never the whole copy.
class CustomerIndex
{
public:
    // A stored value as SQLite orders it: nothing first, then numbers, then texts and blobs by
    // their bytes.
    struct SortKey
    {
        enum Kind : quint8
        {
            Null,
            Number,
            Text,
            Blob
        };
        Kind kind = Null;
        bool integral = true;
        qint64 integer = 0;
        double real = 0;

        static SortKey from(const QVariant &stored);
    };

    struct Row
    {
        qint64 id = 0;
        // Every column's text, in table order.
        QStringList fields;
        // The searched columns' texts as LIKE sees them.
        QStringList searched;
        SortKey code;
        SortKey name;
    };

    // False for a text the index cannot match as SQLite would (a NUL or a broken UTF-16 pair in
    // it): such a search is left to the database.
    static bool canMatch(QStringView text);

    void clear();
    void reserve(qsizetype rows);
    // Adds the row, or replaces the row with the same record number.
    void put(const Row &row);
    void erase(qint64 id);
    qsizetype size() const { return m_positions.size(); }

    // Sorts the rows in the order `sort` ahead of the searches that need it.
    void prepareOrder(CustomerSort sort);
    // Slots of the rows holding `text` (every row when it is empty), in the order `sort`.
    std::vector<int> find(QStringView text, CustomerSort sort);
    qint64 id(int slot) const;
    // The row as stored; a write to the row makes a new one, so a copy stays as it was.
    const CustomerRow &row(int slot) const;
    // A column's text, by its place in the table.
    QStringView field(int slot, int column) const;

private:
    struct Slot
    {
        bool live = false; // false once the row is gone
        CustomerRow row;
        SortKey code;
        SortKey name;
        qsizetype textAt = 0; // where the row's folded text starts in m_haystack
        qsizetype textLength = 0;
    };

    bool less(int left, int right, CustomerSort sort) const;
    // The segment of m_haystack holding place `at`, which is `from` or one after it.
    size_t segmentAt(qsizetype at, size_t from) const;
    std::vector<int> &order(CustomerSort sort);
    void placeText(int slot, const QString &folded);
    void forgetText(int slot);
    void compactIfWasteful();
    void compact();

    std::vector<Slot> m_slots;
    QHash<qint64, int> m_positions;
    // Every live row's folded fields, each field ended by a NUL, rows one after another. A row
    // whose text changed leaves NULs behind, found by no search, until there are as many of them
    // as there are live characters.
    QString m_haystack;
    qsizetype m_deadText = 0;
    // Where each segment of m_haystack begins and whose it is, by place; a segment left behind is
    // all NULs and never hit.
    std::vector<std::pair<qsizetype, int>> m_segments;
    std::array<std::vector<int>, 4> m_orders;
    std::array<bool, 4> m_orderValid = {};
};
} // namespace Durvan
