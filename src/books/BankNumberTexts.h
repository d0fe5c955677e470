#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <QtGlobal>

struct TDataMem;

namespace Durvan
{
// The texts of the items' number fields as the warehouse search compares them, kept from one
// search to the next so that a keystroke does not write every price and count of every item
// again. Each item's texts remember the numbers they were made from and are made again when one
// of them differs, so they always say what the item's numbers say, however the list changed.
class BankNumberTexts
{
public:
    // The texts of one item's number fields.
    class Texts
    {
    public:
        // The text of number field `field` (as numbered by BankField); empty for other fields.
        std::string_view field(int field) const;

    private:
        friend class BankNumberTexts;
        // The numbers the texts were made from.
        std::array<qint64, 4> m_prices{};
        quint64 m_taxCode = 0;
        quint32 m_countEx = 0;
        quint32 m_count = 0;
        qint16 m_countMin = 0;
        quint8 m_tax = 0;
        bool m_made = false;
        // Where each number field's text starts in m_text, and where the last one ends.
        std::array<quint8, 10> m_starts{};
        std::array<char, 96> m_text{};
    };

    // The texts of the item at `position` of the list searched; nullptr when they do not fit the
    // room kept for them (the search then writes them itself).
    const Texts *of(int position, const TDataMem &item);

private:
    std::vector<Texts> m_items;
};
} // namespace Durvan
