/*
 * Caches the texts of each item's nine number fields, packed one byte per character, by list
 * position. Each cache slot remembers the numbers it was written from. of() rewrites the slot only
 * when one of them differs, and Texts::field cuts one field's text out of the packed buffer using
 * the start offsets.
 */
#include "books/BankNumberTexts.h"

#include <bit>

#include "books/DataMem.h"

namespace
{
// The number fields in the order their texts are kept.
constexpr std::array<Durvan::BankField, 9> NUMBER_FIELDS = {
    Durvan::BankField::Price0,  Durvan::BankField::Price1,   Durvan::BankField::Price2,
    Durvan::BankField::Fe,      Durvan::BankField::CountMin, Durvan::BankField::CountEx,
    Durvan::BankField::TaxCode, Durvan::BankField::Tax,      Durvan::BankField::Count,
};

// Field number -> position in NUMBER_FIELDS, -1 for the text fields.
constexpr std::array<qint8, Durvan::BANK_FIELD_COUNT> SLOTS = []
{
    // Every slot starts at -1, so the text fields keep -1 and field() gives an empty view for
    // them.
    std::array<qint8, Durvan::BANK_FIELD_COUNT> positions{};
    positions.fill(-1);
    for (std::size_t i = 0; i < NUMBER_FIELDS.size(); ++i)
        positions[static_cast<std::size_t>(Durvan::bankFieldNumber(NUMBER_FIELDS[i]))] = static_cast<qint8>(i);
    return positions;
}();
} // namespace

namespace Durvan
{
std::string_view BankNumberTexts::Texts::field(int field) const
{
    // A field number outside 0..BANK_FIELD_COUNT-1 is treated like a text field.
    const int slot = field >= 0 && field < BANK_FIELD_COUNT ? SLOTS[static_cast<std::size_t>(field)] : -1;
    if (slot < 0)
        return {};
    const auto from = m_starts[static_cast<std::size_t>(slot)];
    // m_starts has one entry more than there are number fields, so slot + 1 always exists. For
    // example, with Price0 "12.5" and Price1 "3", the starts begin 0, 4, 5.
    const auto to = m_starts[static_cast<std::size_t>(slot) + 1];
    return std::string_view(m_text.data() + from, to - from);
}

const BankNumberTexts::Texts *BankNumberTexts::of(int position, const TDataMem &item)
{
    if (position < 0)
        return nullptr;
    // New slots are default-built with m_made false. Growing the vector may move it, so pointers
    // returned by earlier calls are invalid afterwards.
    if (m_items.size() <= static_cast<std::size_t>(position))
        m_items.resize(static_cast<std::size_t>(position) + 1);
    Texts &texts = m_items[static_cast<std::size_t>(position)];
    const std::array<qint64, 4> prices = {item.Price0.raw(), item.Price1.raw(), item.Price2.raw(), item.Fe.raw()};
    // The counts are compared by their 32-bit patterns, not by value, so any change in their bits
    // makes the texts be written again.
    const quint32 countEx = std::bit_cast<quint32>(item.CountEx);
    const quint32 count = std::bit_cast<quint32>(item.Count);
    if (texts.m_made && texts.m_prices == prices && texts.m_taxCode == item.TaxCode && texts.m_countEx == countEx
        && texts.m_count == count && texts.m_countMin == item.CountMin && texts.m_tax == item.Tax)
        return &texts;

    // Cleared before rewriting, so if the texts overflow below, the slot stays unmade and the next
    // call tries again instead of using part of a text.
    texts.m_made = false;
    texts.m_prices = prices;
    texts.m_taxCode = item.TaxCode;
    texts.m_countEx = countEx;
    texts.m_count = count;
    texts.m_countMin = item.CountMin;
    texts.m_tax = item.Tax;
    std::size_t length = 0;
    for (std::size_t i = 0; i < NUMBER_FIELDS.size(); ++i)
    {
        char16_t text[BANK_NUMBER_TEXT_CAPACITY];
        const int size = WriteNumberFieldText(item, bankFieldNumber(NUMBER_FIELDS[i]), text);
        // The nine texts together must fit the 96 bytes of m_text; otherwise the caller gets
        // nullptr.
        if (length + static_cast<std::size_t>(size) > texts.m_text.size())
            return nullptr;
        // Fits a quint8, because length never passes 96.
        texts.m_starts[i] = static_cast<quint8>(length);
        // Digits, a point and a minus sign: one byte each.
        for (int k = 0; k < size; ++k)
            texts.m_text[length++] = static_cast<char>(text[k]);
    }
    // Closing end offset: field i spans m_starts[i] up to m_starts[i + 1].
    texts.m_starts[NUMBER_FIELDS.size()] = static_cast<quint8>(length);
    texts.m_made = true;
    return &texts;
}
} // namespace Durvan
