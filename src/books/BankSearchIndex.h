#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QList>
#include <QStringView>

#include "books/DataMem.h"

namespace Durvan
{
// The items' fields as the warehouse search compares them, written once and kept from one
// keystroke to the next: each item's 25 field texts case-folded (the numbers written out) one
// after another in one buffer, so that a keystroke scans plain memory instead of folding every
// field of every item again.
//
// Whoever changes the items says so (invalidate); the next update writes those items' texts
// again. A list that is not the one last followed (another one, or one resized or moved) is
// written whole in any case.
class BankSearchIndex
{
public:
    // Every item's texts, or those of the item at `position`, are to be written again.
    void invalidate();
    void invalidate(int position);
    // Brings the texts up to `items`; false when nothing had to be written.
    bool update(const QList<TDataMem> &items);
    // Forgets the items and frees the texts.
    void clear();

    // Whether one of the fields `fields` names of the item at `position` of the followed list
    // holds `folded` (a case-folded text without surrogates), or starts with it with
    // `startWith`; nothing when that item's texts are too long to be kept here.
    std::optional<bool> holds(int position, QStringView folded, const BankSearchFields &fields, bool startWith) const;

private:
    static constexpr quint32 NOT_KEPT = 0xFFFFFFFF;

    // Where one item's texts lie in m_text: from `start`, field f ending `ends[f]` units later.
    struct Entry
    {
        quint32 start = NOT_KEPT;
        std::array<quint16, BANK_FIELD_COUNT> ends{};
    };

    void rebuild(const QList<TDataMem> &items);
    // Appends the item's texts to m_text.
    Entry write(const TDataMem &item);
    // Writes the texts again in item order, without the parts no item uses any more.
    void compact();

    // The list followed, known by its place and length, and the items to write again in it.
    const TDataMem *m_followed = nullptr;
    qsizetype m_followedSize = -1;
    bool m_allInvalid = true;
    std::vector<int> m_invalid;

    std::vector<char16_t> m_text;
    std::vector<Entry> m_entries;
    std::size_t m_unused = 0;
};
} // namespace Durvan
