#include "books/CustomerIndex.h"

#include <algorithm>
#include <bit>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "books/CustomerBookSql.h"

namespace Durvan
{
namespace
{
// Ends every folded field: a stored value is cut at its first NUL and a searched text never holds
// one, so no match can run from one field, or one row, into the next.
constexpr char16_t FIELD_END = u'\0';

// SQLite's LIKE ignores letter case for A to Z only; digits of every form are one, and so are the
// Arabic and Persian forms of yeh and kaf (the book's SQL search folds them the same way).
void foldInto(QString &target, QStringView text)
{
    for (const QChar c : text)
    {
        const char16_t u = c.unicode();
        target += (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + (u'a' - u'A'))) : QChar(CustomerBookSql::SearchUnit(u));
    }
}

// Texts in the order of their UTF-8 bytes, which is the order of their code points: UTF-16 units
// order the same except that a surrogate pair must come after U+E000 … U+FFFF.
int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
    {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800)
        {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Where `needle` next occurs in `haystack` from `from` on, or -1. Eight places are tried at once
// for the needle's first and last character, so a scan of every customer costs a fraction of a
// pass over its characters.
qsizetype indexOfText(QStringView haystack, QStringView needle, qsizetype from)
{
#if defined(__SSE2__)
    const qsizetype length = needle.size();
    if (length >= 2)
    {
        const char16_t *text = haystack.utf16();
        const char16_t *wanted = needle.utf16();
        const __m128i first = _mm_set1_epi16(static_cast<short>(wanted[0]));
        const __m128i last = _mm_set1_epi16(static_cast<short>(wanted[length - 1]));
        qsizetype at = from;
        for (; at + length - 1 + 8 <= haystack.size(); at += 8)
        {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
            const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + length - 1));
            auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first),
                                                                                    _mm_cmpeq_epi16(ends, last))));
            while (candidates != 0)
            {
                const int byte = std::countr_zero(candidates);
                const qsizetype candidate = at + byte / 2;
                if (std::equal(wanted + 1, wanted + length - 1, text + candidate + 1))
                    return candidate;
                candidates &= ~(3u << byte);
            }
        }
        return haystack.indexOf(needle, at);
    }
#endif
    return haystack.indexOf(needle, from);
}

template <typename T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareKeys(const CustomerIndex::SortKey &a, QStringView aText, const CustomerIndex::SortKey &b, QStringView bText)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind)
    {
    case CustomerIndex::SortKey::Null:
        return 0;
    case CustomerIndex::SortKey::Number:
        if (a.integral && b.integral)
            return threeWay(a.integer, b.integer);
        return threeWay(a.integral ? double(a.integer) : a.real, b.integral ? double(b.integer) : b.real);
    // A blob's bytes are compared as the text read from them, alike for any valid UTF-8.
    case CustomerIndex::SortKey::Text:
    case CustomerIndex::SortKey::Blob:
        return compareCodePoints(aText, bText);
    }
    return 0;
}

bool isDescending(CustomerSort sort)
{
    return sort == CustomerSort::CodeDescending || sort == CustomerSort::NameDescending;
}

bool byName(CustomerSort sort)
{
    return sort == CustomerSort::NameAscending || sort == CustomerSort::NameDescending;
}
} // namespace

CustomerIndex::SortKey CustomerIndex::SortKey::from(const QVariant &stored)
{
    SortKey key;
    if (stored.isNull())
        return key;
    switch (stored.typeId())
    {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        key.kind = Number;
        key.integer = stored.toLongLong();
        break;
    case QMetaType::Double:
        key.kind = Number;
        key.integral = false;
        key.real = stored.toDouble();
        break;
    case QMetaType::QByteArray:
        key.kind = Blob;
        break;
    default:
        key.kind = Text;
        break;
    }
    return key;
}

bool CustomerIndex::canMatch(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        if (c.unicode() == FIELD_END)
            return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

void CustomerIndex::clear()
{
    *this = CustomerIndex();
}

void CustomerIndex::reserve(qsizetype rows)
{
    m_slots.reserve(size_t(rows));
    m_positions.reserve(rows);
    m_segments.reserve(size_t(rows));
}

qint64 CustomerIndex::id(int slot) const
{
    return m_slots.at(size_t(slot)).row.id();
}

const CustomerRow &CustomerIndex::row(int slot) const
{
    return m_slots.at(size_t(slot)).row;
}

QStringView CustomerIndex::field(int slot, int column) const
{
    return m_slots.at(size_t(slot)).row.field(column);
}

void CustomerIndex::put(const Row &row)
{
    Slot fresh;
    fresh.live = true;
    fresh.row = CustomerRow(row.id, row.fields);
    fresh.code = row.code;
    fresh.name = row.name;
    QString folded;
    for (const QString &field : row.searched)
    {
        const qsizetype end = field.indexOf(QChar(FIELD_END));
        foldInto(folded, end < 0 ? QStringView(field) : QStringView(field).left(end));
        folded += QChar(FIELD_END);
    }

    int slot = 0;
    const auto known = m_positions.constFind(row.id);
    const bool replaced = known != m_positions.cend();
    if (replaced)
    {
        slot = *known;
        fresh.textAt = m_slots[size_t(slot)].textAt;
        fresh.textLength = m_slots[size_t(slot)].textLength;
        m_slots[size_t(slot)] = std::move(fresh);
    }
    else
    {
        slot = int(m_slots.size());
        m_positions.insert(row.id, slot);
        m_slots.push_back(std::move(fresh));
    }
    placeText(slot, folded);

    for (size_t sort = 0; sort < m_orders.size(); ++sort)
    {
        if (!m_orderValid[sort])
            continue;
        std::vector<int> &ordered = m_orders[sort];
        if (replaced)
            std::erase(ordered, slot);
        const CustomerSort by = CustomerSortFromTag(int(sort));
        ordered.insert(
            std::lower_bound(ordered.begin(), ordered.end(), slot, [&](int a, int b) { return less(a, b, by); }), slot);
    }
    compactIfWasteful();
}

void CustomerIndex::erase(qint64 id)
{
    const auto known = m_positions.constFind(id);
    if (known == m_positions.cend())
        return;
    const int slot = *known;
    m_positions.erase(known);
    forgetText(slot);
    Slot &gone = m_slots[size_t(slot)];
    gone = Slot();
    for (size_t sort = 0; sort < m_orders.size(); ++sort)
    {
        if (m_orderValid[sort])
            std::erase(m_orders[sort], slot);
    }
    compactIfWasteful();
}

void CustomerIndex::compactIfWasteful()
{
    if (m_deadText > m_haystack.size() / 2 || m_slots.size() > size_t(m_positions.size()) * 2 + 64)
        compact();
}

void CustomerIndex::forgetText(int slot)
{
    Slot &row = m_slots[size_t(slot)];
    if (row.textLength == 0)
        return;
    std::fill_n(m_haystack.data() + row.textAt, row.textLength, QChar(FIELD_END));
    m_deadText += row.textLength;
    row.textLength = 0;
}

void CustomerIndex::placeText(int slot, const QString &folded)
{
    Slot &row = m_slots[size_t(slot)];
    if (row.textLength >= folded.size() && row.textLength > 0)
    {
        // The new text fits where the old one was: the rest of that place stays NULs.
        QChar *at = m_haystack.data() + row.textAt;
        std::copy(folded.cbegin(), folded.cend(), at);
        std::fill(at + folded.size(), at + row.textLength, QChar(FIELD_END));
        m_deadText += row.textLength - folded.size();
        row.textLength = folded.size();
        return;
    }
    forgetText(slot);
    row.textAt = m_haystack.size();
    row.textLength = folded.size();
    m_haystack += folded;
    m_segments.emplace_back(row.textAt, slot);
}

void CustomerIndex::compact()
{
    std::vector<Slot> kept;
    kept.reserve(size_t(m_positions.size()));
    QString haystack;
    haystack.reserve(m_haystack.size() - m_deadText);
    std::vector<std::pair<qsizetype, int>> segments;
    segments.reserve(size_t(m_positions.size()));
    for (Slot &row : m_slots)
    {
        if (!row.live)
            continue;
        const qsizetype at = haystack.size();
        haystack += QStringView(m_haystack).mid(row.textAt, row.textLength);
        row.textAt = at;
        segments.emplace_back(at, int(kept.size()));
        m_positions[row.row.id()] = int(kept.size());
        kept.push_back(std::move(row));
    }
    m_slots = std::move(kept);
    m_haystack = std::move(haystack);
    m_segments = std::move(segments);
    m_deadText = 0;
    m_orderValid.fill(false);
}

bool CustomerIndex::less(int left, int right, CustomerSort sort) const
{
    const Slot &a = m_slots[size_t(left)];
    const Slot &b = m_slots[size_t(right)];
    const bool name = byName(sort);
    const int column = name ? 1 : 0;
    int compared =
        compareKeys(name ? a.name : a.code, field(left, column), name ? b.name : b.code, field(right, column));
    if (isDescending(sort))
        compared = -compared;
    // Rows of equal value come in the order they were stored, as SQLite's sort leaves them.
    return compared != 0 ? compared < 0 : a.row.id() < b.row.id();
}

void CustomerIndex::prepareOrder(CustomerSort sort)
{
    (void)order(sort);
}

std::vector<int> &CustomerIndex::order(CustomerSort sort)
{
    const size_t which = size_t(CustomerSortTag(sort));
    std::vector<int> &ordered = m_orders[which];
    if (m_orderValid[which])
        return ordered;
    ordered.clear();
    ordered.reserve(size_t(m_positions.size()));
    for (int slot = 0; slot < int(m_slots.size()); ++slot)
    {
        if (m_slots[size_t(slot)].live)
            ordered.push_back(slot);
    }
    std::sort(ordered.begin(), ordered.end(), [&](int a, int b) { return less(a, b, sort); });
    m_orderValid[which] = true;
    return ordered;
}

size_t CustomerIndex::segmentAt(qsizetype at, size_t from) const
{
    // The hit is a few segments on as a rule, when a search finds many rows: steps that double
    // find a range holding it without a walk through the whole list for each hit.
    size_t low = from;
    size_t high = from + 1;
    for (size_t step = 1; high < m_segments.size() && m_segments[high].first <= at; step *= 2)
    {
        low = high;
        high = low + step;
    }
    high = std::min(high, m_segments.size());
    const auto past = std::upper_bound(m_segments.begin() + qsizetype(low) + 1, m_segments.begin() + qsizetype(high),
                                       at, [](qsizetype place, const auto &segment) { return place < segment.first; });
    return size_t(past - m_segments.begin()) - 1;
}

std::vector<int> CustomerIndex::find(QStringView text, CustomerSort sort)
{
    const std::vector<int> &ordered = order(sort);
    if (text.isEmpty())
        return ordered;

    QString needle;
    needle.reserve(text.size());
    foldInto(needle, text);
    std::vector<char> hit(m_slots.size(), 0);
    const QStringView haystack(m_haystack);
    qsizetype from = 0;
    size_t after = 0; // the first segment the next hit can be in
    for (qsizetype at; (at = indexOfText(haystack, needle, from)) >= 0;)
    {
        // A hit never lands in a segment left behind, which holds only NULs; the rest of the row
        // is skipped up to the next segment, as only NULs can lie between.
        const size_t segment = segmentAt(at, after);
        hit[size_t(m_segments[segment].second)] = 1;
        after = segment + 1;
        from = after < m_segments.size() ? m_segments[after].first : haystack.size();
    }
    std::vector<int> found;
    for (const int slot : ordered)
    {
        if (hit[size_t(slot)])
            found.push_back(slot);
    }
    return found;
}
} // namespace Durvan
