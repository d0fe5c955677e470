/*
 * Keeps every item's 25 field texts, folded, back to back in one char16_t buffer. Each Entry
 * records the item's start and the running end of each field. update either rebuilds the whole
 * buffer or appends fresh texts only for the positions marked invalid. The space left by old texts
 * is counted in m_unused and reclaimed by compact() once it passes half the buffer. holds()
 * answers a search from these texts, or gives nothing for an item that could not be kept.
 */
#include "books/BankSearchIndex.h"

#include <algorithm>
#include <limits>

#include "foundation/SearchDigits.h"

namespace
{
// Room kept per item when the texts are written whole, about what the goods of a shop need.
constexpr std::size_t UNITS_PER_ITEM = 48;
} // namespace

namespace Durvan
{
void BankSearchIndex::invalidate()
{
    m_allInvalid = true;
    m_invalid.clear();
}

// While everything is already due for rewriting, single positions need not be recorded.
void BankSearchIndex::invalidate(int position)
{
    if (m_allInvalid)
        return;
    // Duplicates are allowed here; update sorts them and removes repeats.
    m_invalid.push_back(position);
    // Past a quarter of the items, writing all again costs less than patching.
    if (m_invalid.size() > m_entries.size() / 4 + 1)
        invalidate();
}

bool BankSearchIndex::update(const QList<TDataMem> &items)
{
    // The list is recognised by its data pointer and size, so a reallocated, detached or resized
    // list is rebuilt rather than patched.
    if (m_allInvalid || items.constData() != m_followed || items.size() != m_followedSize)
    {
        rebuild(items);
        return true;
    }
    if (m_invalid.empty())
        return false;
    std::sort(m_invalid.begin(), m_invalid.end());
    m_invalid.erase(std::unique(m_invalid.begin(), m_invalid.end()), m_invalid.end());
    for (const int position : m_invalid)
    {
        // Marked positions beyond the current list are skipped.
        if (position < 0 || position >= items.size())
            continue;
        Entry &entry = m_entries[static_cast<std::size_t>(position)];
        // ends.back() is the item's whole text length; that old span becomes dead space, and write
        // appends the fresh texts at the end.
        if (entry.start != NOT_KEPT)
            m_unused += entry.ends.back();
        entry = write(items.at(position));
    }
    m_invalid.clear();
    // For example, a 10,000-unit buffer with 5,001 dead units gets compacted.
    if (m_unused > m_text.size() / 2)
        compact();
    return true;
}

void BankSearchIndex::clear()
{
    // A null followed list means the next update always rebuilds.
    m_followed = nullptr;
    m_followedSize = -1;
    m_allInvalid = true;
    m_invalid = {};
    m_text = {};
    m_entries = {};
    m_unused = 0;
}

void BankSearchIndex::rebuild(const QList<TDataMem> &items)
{
    m_text.clear();
    // Reserves at least UNITS_PER_ITEM units per item, and never less than the capacity already
    // held.
    m_text.reserve(std::max(m_text.capacity(), static_cast<std::size_t>(items.size()) * UNITS_PER_ITEM));
    m_unused = 0;
    m_entries.clear();
    m_entries.reserve(static_cast<std::size_t>(items.size()));
    for (const TDataMem &item : items)
        m_entries.push_back(write(item));
    m_followed = items.constData();
    m_followedSize = items.size();
    m_allInvalid = false;
    m_invalid.clear();
}

BankSearchIndex::Entry BankSearchIndex::write(const TDataMem &item)
{
    Entry entry;
    const std::size_t start = m_text.size();
    // An offset at or past NOT_KEPT cannot be stored in the quint32 start, so the item is left
    // unkept and holds() gives nothing for it.
    if (start >= NOT_KEPT)
        return entry;
    for (int field = 0; field < BANK_FIELD_COUNT; ++field)
    {
        if (IsBankNumberField(field))
        {
            char16_t text[BANK_NUMBER_TEXT_CAPACITY];
            const int length = WriteNumberFieldText(item, field, text);
            // Digits, a point and a sign: folding leaves them as they are.
            m_text.insert(m_text.end(), text, text + length);
        }
        else
        {
            // Each UTF-16 unit is first passed through LatinDigitUnit and then FoldSearchUnit,
            // giving the same units a folded search text is made of.
            const QString text = item.GetByIndex(field);
            const std::size_t at = m_text.size();
            m_text.resize(at + static_cast<std::size_t>(text.size()));
            std::transform(text.cbegin(), text.cend(), m_text.begin() + static_cast<std::ptrdiff_t>(at),
                           [](QChar c) { return FoldSearchUnit(LatinDigitUnit(c.unicode())); });
        }
        // Lengths run from the item's start, so ends are running totals and field f spans
        // ends[f-1] to ends[f].
        const std::size_t length = m_text.size() - start;
        if (length > std::numeric_limits<quint16>::max())
        {
            // Longer than the file could hold: such an item is searched field by field.
            m_text.resize(start);
            return Entry();
        }
        entry.ends[static_cast<std::size_t>(field)] = static_cast<quint16>(length);
    }
    entry.start = static_cast<quint32>(start);
    return entry;
}

void BankSearchIndex::compact()
{
    std::vector<char16_t> text;
    text.reserve(m_text.size() - m_unused);
    for (Entry &entry : m_entries)
    {
        if (entry.start == NOT_KEPT)
            continue;
        // Kept entries are copied in entry order, which packs the texts again in item order;
        // unkept entries are skipped.
        const auto from = m_text.begin() + entry.start;
        entry.start = static_cast<quint32>(text.size());
        text.insert(text.end(), from, from + entry.ends.back());
    }
    m_text = std::move(text);
    m_unused = 0;
}

std::optional<bool> BankSearchIndex::holds(int position, QStringView folded, const BankSearchFields &fields,
                                           bool startWith) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_entries.size())
        return std::nullopt;
    const Entry &entry = m_entries[static_cast<std::size_t>(position)];
    if (entry.start == NOT_KEPT)
        return std::nullopt;
    const char16_t *const text = m_text.data() + entry.start;
    const auto &ends = entry.ends;
    // Field 0 starts at the item's start; every other field starts where the previous one ends.
    const auto begin = [&ends](int field) -> qsizetype {
        return field == 0 ? 0 : ends[static_cast<std::size_t>(field) - 1];
    };
    const qsizetype length = folded.size();
    const char16_t *const wanted = folded.utf16();
    if (startWith)
    {
        // With startWith, each field from first to last except the skipped one is compared only at
        // its own start.
        for (int field = fields.first; field <= fields.last; ++field)
        {
            const qsizetype from = begin(field);
            if (field != fields.skipped && ends[static_cast<std::size_t>(field)] - from >= length
                && std::equal(wanted, wanted + length, text + from))
                return true;
        }
        return false;
    }
    // One scan over the fields asked for: a hit counts when it lies inside one of them.
    const qsizetype end = ends[static_cast<std::size_t>(fields.last)];
    const QStringView scanned(text, end);
    // The scan looks for the first unit with indexOf and then compares the rest of the text,
    // running through all the fields asked for in one pass.
    const QChar first(wanted[0]);
    int field = fields.first;
    for (qsizetype from = begin(fields.first); from + length <= end;)
    {
        const qsizetype hit = scanned.indexOf(first, from);
        if (hit < 0 || hit + length > end)
            return false;
        if (std::equal(wanted + 1, wanted + length, text + hit + 1))
        {
            // Hits only move forward, so the field index only advances and is never reset.
            while (ends[static_cast<std::size_t>(field)] <= hit)
                ++field;
            // A hit that crosses into the next field does not count. For fields "ab" and "cd",
            // "bc" hits at 1, but field 0 ends at 2 and 1 + 2 = 3 > 2.
            if (field != fields.skipped && hit + length <= ends[static_cast<std::size_t>(field)])
                return true;
        }
        from = hit + 1;
    }
    return false;
}
} // namespace Durvan
