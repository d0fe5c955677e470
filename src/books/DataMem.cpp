/*
 * Maps a goods item's fields to numbered texts and back, and runs the bank search over them.
 * Numbers 0 to Vahed are plain strings, the nine numbers from Sharh3 on are description slots c1
 * to c9, and the price, count and tax fields are numbers. Numbers are written as text without heap
 * allocations and read back through the invoice's typed-number rules, each checked against its
 * range. BankSearch prepares its options once: it makes the search text's digits ASCII and folds
 * its case. It then checks the price condition, then any field in range except the skipped one,
 * using an index when it can answer.
 */
#include "books/DataMem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "books/BankSearchIndex.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "foundation/SearchDigits.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::BankField;
using Durvan::Currency;

namespace
{
// A field's number is its place in this array; BankFieldIndex looks a name up ignoring letter case
// and gives -1 when it is absent.
const std::array<QString, Durvan::BANK_FIELD_COUNT> FIELD_NAMES = {
    u"code"_s,   u"sharh"_s,   u"sharh2"_s,  u"note"_s,     u"image"_s,   u"vahed"_s,     u"price0"_s,
    u"price1"_s, u"price2"_s,  u"fe"_s,      u"countmin"_s, u"countex"_s, u"unlimited"_s, u"taxcode"_s,
    u"tax"_s,    u"sharh3"_s,  u"sharh4"_s,  u"sharh5"_s,   u"sharh6"_s,  u"sharh7"_s,    u"sharh8"_s,
    u"sharh9"_s, u"sharh10"_s, u"sharh11"_s, u"count"_s,
};

constexpr int FIRST_DESCRIPTION_SLOT_FIELD = Durvan::bankFieldNumber(BankField::Sharh3);
// UTF-8 byte capacities: 255 for each of the six leading strings, 127 for each description slot.
// SetByIndex cuts texts to them.
constexpr int STRING_BYTES = 255;
constexpr int DESCRIPTION_SLOT_BYTES = 127;

// Slot 1 is c1. DescriptionSlot takes the slot number from 1 to 9 and does not check it.
QString TDataMem::*const DESCRIPTION_SLOTS[9] = {
    &TDataMem::c1, &TDataMem::c2, &TDataMem::c3, &TDataMem::c4, &TDataMem::c5,
    &TDataMem::c6, &TDataMem::c7, &TDataMem::c8, &TDataMem::c9,
};

// The first six fields are plain strings, in this order.
QString TDataMem::*const LEADING_TEXTS[6] = {
    &TDataMem::Code, &TDataMem::Sharh1, &TDataMem::Sharh2, &TDataMem::Note, &TDataMem::Image, &TDataMem::Vahed,
};

bool isDescriptionSlotField(int index)
{
    return index >= FIRST_DESCRIPTION_SLOT_FIELD && index < FIRST_DESCRIPTION_SLOT_FIELD + 9;
}

bool isNumberField(int index)
{
    // Price0 through Tax except Unlimited, which is a yes/no, plus Count.
    return (index >= Durvan::bankFieldNumber(BankField::Price0) && index <= Durvan::bankFieldNumber(BankField::Tax)
            && index != Durvan::bankFieldNumber(BankField::Unlimited))
           || index == Durvan::bankFieldNumber(BankField::Count);
}

constexpr int NUMBER_TEXT_CAPACITY = Durvan::BANK_NUMBER_TEXT_CAPACITY;

int writeUnsigned(quint64 value, bool negative, char16_t *out)
{
    // Digits come out least significant first and are copied back reversed: 305 fills the buffer
    // "503" and writes "305". The do-while writes "0" for zero.
    char16_t digits[NUMBER_TEXT_CAPACITY];
    int count = 0;
    do
    {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    int length = 0;
    if (negative)
        out[length++] = u'-';
    while (count > 0)
        out[length++] = digits[--count];
    return length;
}

int writeSigned(qint64 value, char16_t *out)
{
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, so qint64's minimum gives
    // 9223372036854775808, which negating in signed arithmetic could not hold.
    return writeUnsigned(negative ? quint64(0) - static_cast<quint64>(value) : static_cast<quint64>(value), negative,
                         out);
}

// Rounded to four decimals on the way; a float that has no currency value shows as 0.
int writeFloat(float value, char16_t *out)
{
    return Currency::fromDoubleRounded(static_cast<double>(value)).value_or(Currency()).writeText(out);
}

// The text of a number field, written into `out` without a heap allocation: the search runs
// it for every item on every keystroke.
QStringView numberFieldText(const TDataMem &item, int field, char16_t *out)
{
    // A field that is not a number falls to default and yields an empty view.
    int length = 0;
    switch (static_cast<BankField>(field))
    {
    case BankField::Price0:
        length = item.Price0.writeText(out);
        break;
    case BankField::Price1:
        length = item.Price1.writeText(out);
        break;
    case BankField::Price2:
        length = item.Price2.writeText(out);
        break;
    case BankField::Fe:
        length = item.Fe.writeText(out);
        break;
    case BankField::CountMin:
        length = writeSigned(item.CountMin, out);
        break;
    case BankField::CountEx:
        length = writeFloat(item.CountEx, out);
        break;
    case BankField::TaxCode:
        length = writeUnsigned(item.TaxCode, false, out);
        break;
    case BankField::Tax:
        length = writeSigned(item.Tax, out);
        break;
    case BankField::Count:
        length = writeFloat(item.Count, out);
        break;
    default:
        break;
    }
    return QStringView(out, length);
}

} // namespace

bool Durvan::IsBankNumberField(int index)
{
    return isNumberField(index);
}

QString Durvan::NumberTextRefusal(const QString &typed)
{
    return u"«"_s + IsolatedInItsOwnDirection(typed.trimmed())
           + u"» عدد نیست؛ عددی یا محاسبه‌ای ساده مانند 2x3 بنویسید."_s;
}

bool Durvan::StockFits(double stock)
{
    // Infinite or NaN stock is refused. The value is narrowed to float, as CountEx holds it, and
    // truncated, then must fit qint16: 32767.9 passes as 32767, and 32768 fails.
    if (!std::isfinite(stock))
        return false;
    const double whole = std::trunc(static_cast<double>(static_cast<float>(stock)));
    return whole >= std::numeric_limits<qint16>::min() && whole <= std::numeric_limits<qint16>::max();
}

int Durvan::WriteNumberFieldText(const TDataMem &item, int field, char16_t *out)
{
    // Writes nothing and returns 0 for a field that is not a number.
    return isNumberField(field) ? static_cast<int>(numberFieldText(item, field, out).size()) : 0;
}

namespace
{
Durvan::Error outOfRange(const QString &message)
{
    return Durvan::makeError(Durvan::beNumberOutOfRange, message);
}

// A number field's text as the invoice reads a typed number: "1/2" is 0.5 and "2x3" is 6, never
// the 12 and 23 of its digits run together; a text that is no number is refused, not stored as 0.
Durvan::Result<double> numberOf(const QString &text)
{
    // The invoice's reading comes first. Otherwise, a text that is still a plain or exponent
    // number is refused as out of range, and anything else as not a number.
    if (const std::optional<double> value = Durvan::TypedNumberValue(text))
        return *value;
    // A figure written out that no amount holds is a number all the same, and told as too large.
    const QString latin = Durvan::LatinNumberText(text.trimmed());
    double exponent = 0;
    if (Durvan::IsValidNumber(latin) || Durvan::ReadExponentNumber(latin, exponent))
        return outOfRange(u"عدد «"_s + Durvan::IsolatedLeftToRight(text.trimmed()) + u"» بیش از حد بزرگ است."_s);
    return Durvan::makeError(Durvan::beNotANumber, Durvan::NumberTextRefusal(text));
}

// Whole numbers are rounded as they always were: halves to the even neighbour.
Durvan::Result<double> wholeNumberOf(const QString &text)
{
    Durvan::Result<double> value = numberOf(text);
    if (value)
        return std::nearbyint(value.value());
    return value;
}

Currency priceOf(const TDataMem &item, int priceSel)
{
    // Selections 0 to 2 are the three prices and 3 is Fe; any other gives a default Currency.
    switch (priceSel)
    {
    case 0:
        return item.Price0;
    case 1:
        return item.Price1;
    case 2:
        return item.Price2;
    case 3:
        return item.Fe;
    default:
        return Currency();
    }
}

// An empty text counts as true. A text with any other character is taken to be unable to match a
// number field's text.
bool onlyNumberCharacters(const QString &text)
{
    for (const QChar c : text)
    {
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-'))
            return false;
    }
    return true;
}

// A field's unit as the search compares it: case-folded, with digits of every form made ASCII.
char16_t foldUnit(char16_t c)
{
    return Durvan::FoldSearchUnit(Durvan::LatinDigitUnit(c));
}

// `folded` is the search text already case-folded and free of surrogates, so folding the field
// unit by unit finds what a case-blind comparison finds.
bool matchFolded(QStringView fieldText, QStringView folded, bool startWith)
{
    // Every start from 0 to n-m is tried, or only 0 for startWith: a 5-unit field and a 2-unit
    // search try starts 0 to 3. `folded` must be non-empty, and fieldMatches calls this only then.
    const qsizetype n = fieldText.size();
    const qsizetype m = folded.size();
    if (m > n)
        return false;
    const qsizetype lastStart = startWith ? 0 : n - m;
    for (qsizetype i = 0; i <= lastStart; ++i)
    {
        if (foldUnit(fieldText[i].unicode()) != folded[0].unicode())
            continue;
        qsizetype j = 1;
        while (j < m && foldUnit(fieldText[i + j].unicode()) == folded[j].unicode())
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

// Digits of either form find the same goods: the search text is held with ASCII digits, as the
// fields are compared.
Durvan::BankSearch::Options withLatinDigits(Durvan::BankSearch::Options options)
{
    options.text = Durvan::LatinDigits(std::move(options.text));
    return options;
}

bool hasSurrogates(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
}

// `searchText` has its digits made ASCII already; the field's are made so here.
bool matchText(QStringView fieldText, QStringView searchText, bool startWith)
{
    // The fallback when no folded text exists: the field's digits are converted on every call,
    // which allocates a string.
    const QString field = Durvan::LatinDigits(fieldText.toString());
    return startWith ? field.startsWith(searchText, Qt::CaseInsensitive)
                     : field.contains(searchText, Qt::CaseInsensitive);
}
} // namespace

namespace Durvan
{
QString BankFieldName(int index)
{
    // A number outside the array gives an empty name.
    return index >= 0 && index < BANK_FIELD_COUNT ? FIELD_NAMES[index] : QString();
}

int BankFieldIndex(const QString &name)
{
    for (int i = 0; i < BANK_FIELD_COUNT; ++i)
    {
        if (FIELD_NAMES[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int BankFieldByteCapacity(int index)
{
    if (index >= 0 && index <= bankFieldNumber(BankField::Vahed))
        return STRING_BYTES;
    return isDescriptionSlotField(index) ? DESCRIPTION_SLOT_BYTES : 0;
}

QByteArray Utf8Prefix(const QString &text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // Steps back from maxBytes to a character start. For "abcé" (61 62 63 C3 A9) with maxBytes 4,
    // byte 4 is A9, a continuation, so the cut is at 3, which gives "abc". A negative maxBytes
    // gives nothing.
    qsizetype end = qMax(maxBytes, 0);
    // Step back over continuation bytes (10xxxxxx) to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

QString CutToUtf8Bytes(const QString &text, int maxBytes)
{
    const QByteArray bytes = Utf8Prefix(text, maxBytes);
    // An equal size means nothing was cut, so the text is returned without decoding it again.
    return bytes.size() == text.toUtf8().size() ? text : QString::fromUtf8(bytes);
}
} // namespace Durvan

const QString &TDataMem::DescriptionSlot(int slot) const
{
    return this->*DESCRIPTION_SLOTS[slot - 1];
}

QString &TDataMem::DescriptionSlot(int slot)
{
    return this->*DESCRIPTION_SLOTS[slot - 1];
}

QString TDataMem::GetByIndex(int iIndex) const
{
    if (iIndex >= 0 && iIndex <= Durvan::bankFieldNumber(BankField::Vahed))
        return this->*LEADING_TEXTS[iIndex];
    if (isDescriptionSlotField(iIndex))
        return DescriptionSlot(iIndex - FIRST_DESCRIPTION_SLOT_FIELD + 1);
    if (iIndex == Durvan::bankFieldNumber(BankField::Unlimited))
        return Durvan::BoolToYesNo(Unlimited);
    if (!isNumberField(iIndex))
        return QString();
    // The number is written into a stack buffer, so the only allocation is the returned QString.
    char16_t text[NUMBER_TEXT_CAPACITY];
    return numberFieldText(*this, iIndex, text).toString();
}

Durvan::Result<void> TDataMem::SetByIndex(int iIndex, const QString &iValue)
{
    if (iIndex >= 0 && iIndex <= Durvan::bankFieldNumber(BankField::Vahed))
    {
        this->*LEADING_TEXTS[iIndex] = Durvan::CutToUtf8Bytes(iValue, STRING_BYTES);
        return {};
    }
    if (isDescriptionSlotField(iIndex))
    {
        DescriptionSlot(iIndex - FIRST_DESCRIPTION_SLOT_FIELD + 1) =
            Durvan::CutToUtf8Bytes(iValue, DESCRIPTION_SLOT_BYTES);
        return {};
    }
    switch (static_cast<BankField>(iIndex))
    {
    case BankField::Price0:
    case BankField::Price1:
    case BankField::Price2:
    case BankField::Fe:
    {
        const Durvan::Result<double> value = numberOf(iValue);
        if (!value)
            return value.error();
        // A value that no Currency holds is refused, and the price is left unchanged.
        const std::optional<Currency> price = Currency::fromDoubleRounded(value.value());
        if (!price)
            return outOfRange(u"مبلغ «"_s + iValue + u"» بیش از حد بزرگ است و ذخیره نشد."_s);
        // The array follows the field order Price0, Price1, Price2, Fe, so the offset from Price0
        // picks the target: Fe is Price0 plus 3.
        Currency *const prices[] = {&Price0, &Price1, &Price2, &Fe};
        *prices[iIndex - Durvan::bankFieldNumber(BankField::Price0)] = *price;
        return {};
    }
    case BankField::CountMin:
    {
        const Durvan::Result<double> value = wholeNumberOf(iValue);
        if (!value)
            return value.error();
        // The range is checked after rounding: "32767.4" stores 32767, while "32767.5" rounds to
        // the even 32768 and is refused.
        if (value.value() < std::numeric_limits<qint16>::min() || value.value() > std::numeric_limits<qint16>::max())
            return outOfRange(u"حداقل موجودی باید عددی بین 32768- و 32767 باشد."_s);
        CountMin = static_cast<qint16>(value.value());
        return {};
    }
    case BankField::CountEx:
    {
        const Durvan::Result<double> value = numberOf(iValue);
        if (!value)
            return value.error();
        if (!Durvan::StockFits(value.value()))
            return outOfRange(u"موجودی باید عددی بین 32768- و 32767 باشد."_s);
        CountEx = static_cast<float>(value.value());
        return {};
    }
    case BankField::Unlimited:
        Unlimited = Durvan::YesNoToBool(iValue);
        return {};
    case BankField::TaxCode:
    {
        const qint64 value = Durvan::DigitsToInt64(iValue, -1);
        if (value < 0)
        {
            // A negative result from a text holding ASCII digits is refused as too long. A text
            // without digits stores 0, which clears the code.
            const bool hasDigits =
                std::any_of(iValue.cbegin(), iValue.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (hasDigits)
                return outOfRange(u"شناسه کالا/خدمت «"_s + iValue + u"» بیش از حد طولانی است."_s);
            TaxCode = 0;
            return {};
        }
        TaxCode = static_cast<quint64>(value);
        return {};
    }
    case BankField::Tax:
    {
        const Durvan::Result<double> value = wholeNumberOf(iValue);
        if (!value)
            return value.error();
        // After rounding, the percentage must lie in 0 to 255 to fit a quint8.
        if (value.value() < 0 || value.value() > std::numeric_limits<quint8>::max())
            return outOfRange(u"درصد مالیات باید عددی بین 0 و 255 باشد."_s);
        Tax = static_cast<quint8>(value.value());
        return {};
    }
    case BankField::Count:
    {
        const Durvan::Result<double> value = numberOf(iValue);
        if (!value)
            return value.error();
        // The value must still be finite as a float, the type Count holds.
        if (!std::isfinite(static_cast<float>(value.value())))
            return outOfRange(u"تعداد «"_s + iValue + u"» بیش از حد بزرگ است."_s);
        Count = static_cast<float>(value.value());
        return {};
    }
    default:
        return {};
    }
}

QString TDataMem::GetSetByIndex(int iIndex, bool GetSet, const QString &iValue)
{
    // GetSet true reads the field. False writes it and returns an empty string on success, or the
    // error's message.
    if (GetSet)
        return GetByIndex(iIndex);
    const Durvan::Result<void> stored = SetByIndex(iIndex, iValue);
    return stored ? QString() : stored.error().message;
}

bool TDataMem::MatchBankFilter(const QString &iStr, int iField, bool iStartWith) const
{
    // A blank filter matches every item.
    if (iStr.trimmed().isEmpty())
        return true;
    return matchText(GetByIndex(iField), Durvan::LatinDigits(iStr), iStartWith);
}

bool TDataMem::Search(const QString &iStr, bool iAdvSearch, const QString &iPrice, int iPriceSel,
                      TAdvSearchLogic iPriceLogic, bool iStartWith, int iInItem, int iLastItem, bool iSkipVahed) const
{
    // A new BankSearch is built on each call, so its digit conversion and folding run again for
    // every item.
    return Durvan::BankSearch({iStr, iAdvSearch, iPrice, iPriceSel, iPriceLogic, iStartWith, iInItem, iLastItem,
                               iSkipVahed})
        .matches(*this);
}

namespace Durvan
{
// Digits are made ASCII before anything else, so the fold, the blank test and the number-character
// test all see ASCII digits. m_folded stays empty for a blank text or one with surrogates, and
// then fieldMatches falls back to matchText.
BankSearch::BankSearch(Options options)
    : m_options(withLatinDigits(std::move(options))), m_textPassesAll(m_options.text.trimmed().isEmpty()),
      m_textCouldBeNumber(onlyNumberCharacters(m_options.text)),
      m_folded(!m_textPassesAll && !hasSurrogates(m_options.text) ? m_options.text.toCaseFolded() : QString()),
      m_priceActive(m_options.advSearch && !m_options.price.trimmed().isEmpty())
{
    if (m_priceActive)
    {
        // A price text that does not read as a number compares as 0.
        const double typed = StrToFloatLoose(m_options.price, 0);
        // A typed price beyond the currency range compares as the largest value of its sign.
        m_price = Currency::fromDoubleRounded(typed).value_or(
            Currency::fromRaw(typed < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max()));
    }
    // m_fields holds first, last and skipped. A chosen field searches only itself; otherwise
    // fields 0 to lastItem, capped at the last field, are searched, with Vahed skipped when asked.
    if (m_options.inItem >= 0)
        m_fields = {m_options.inItem, m_options.inItem, -1};
    else
        m_fields = {0, std::min(m_options.lastItem, BANK_FIELD_COUNT - 1),
                    m_options.skipVahed ? bankFieldNumber(BankField::Vahed) : -1};
    // The kept texts hold the number fields' texts too: a text that folds into a number's
    // characters but was none before would find them there and not here.
    m_indexed = !m_folded.isEmpty() && (m_textCouldBeNumber || !onlyNumberCharacters(m_folded)) && m_fields.first >= 0
                && m_fields.first <= m_fields.last && m_fields.last < BANK_FIELD_COUNT;
}

bool BankSearch::priceHolds(const TDataMem &item) const
{
    if (!m_priceActive)
        return true;
    const Currency price = priceOf(item, m_options.priceSel);
    // A logic value outside these cases matches nothing.
    switch (m_options.priceLogic)
    {
    case TAdvSearchLogic::alEqual:
        return price == m_price;
    case TAdvSearchLogic::alMore:
        return price > m_price;
    case TAdvSearchLogic::alLess:
        return price < m_price;
    case TAdvSearchLogic::alMoreEqual:
        return price >= m_price;
    case TAdvSearchLogic::alLessEqual:
        return price <= m_price;
    case TAdvSearchLogic::alNotEqual:
        return price != m_price;
    }
    return false;
}

bool BankSearch::fieldMatches(QStringView fieldText) const
{
    if (!m_folded.isEmpty())
        return matchFolded(fieldText, m_folded, m_options.startWith);
    return matchText(fieldText, m_options.text, m_options.startWith);
}

bool BankSearch::textMatches(const TDataMem &item, int field) const
{
    if (m_textPassesAll)
        return true;
    if (isNumberField(field))
    {
        // A search text with letters can never match a number, so the number is not even written.
        if (!m_textCouldBeNumber)
            return false;
        char16_t text[NUMBER_TEXT_CAPACITY];
        return fieldMatches(numberFieldText(item, field, text));
    }
    if (field >= 0 && field <= bankFieldNumber(BankField::Vahed))
        return fieldMatches(item.*LEADING_TEXTS[field]);
    if (isDescriptionSlotField(field))
        return fieldMatches(item.DescriptionSlot(field - FIRST_DESCRIPTION_SLOT_FIELD + 1));
    // The remaining fields, Unlimited among them, go through GetByIndex.
    return fieldMatches(item.GetByIndex(field));
}

bool BankSearch::matches(const TDataMem &item) const
{
    // The price condition does not depend on the field, so it is asked once.
    if (!priceHolds(item))
        return false;
    // Any one field matching is enough for the item to match.
    for (int field = m_fields.first; field <= m_fields.last; ++field)
    {
        if (field != m_fields.skipped && textMatches(item, field))
            return true;
    }
    return false;
}

bool BankSearch::matches(const TDataMem &item, const BankSearchIndex &index, int position) const
{
    if (!m_indexed)
        return matches(item);
    if (!priceHolds(item))
        return false;
    // When the index cannot answer for this position, the item is checked field by field.
    const std::optional<bool> held = index.holds(position, m_folded, m_fields, m_options.startWith);
    return held ? *held : matches(item);
}

bool BankSearch::narrows(const BankSearch &wider) const
{
    // True only when every option but the text is equal and this text begins with the wider one's
    // text: "abc" narrows "ab", while "ba" does not.
    Options same = wider.m_options;
    same.text = m_options.text;
    // Without surrogates both texts are folded unit by unit, so the longer one's folded text
    // extends the shorter one's.
    return same == m_options && m_options.text.startsWith(wider.m_options.text) && !hasSurrogates(m_options.text);
}
} // namespace Durvan
