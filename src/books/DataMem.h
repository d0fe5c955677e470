#pragma once

#include <QObject>
#include <QString>

#include "books/BooksError.h"
#include "books/Currency.h"
#include "foundation/Result.h"

namespace DurvanBooks
{
Q_NAMESPACE

// How an item's chosen price must stand to the price the user typed into the search.
enum class TAdvSearchLogic
{
    alEqual,
    alMore,
    alLess,
    alMoreEqual,
    alLessEqual,
    alNotEqual
};
Q_ENUM_NS(TAdvSearchLogic)
} // namespace DurvanBooks

using DurvanBooks::TAdvSearchLogic;

namespace Durvan
{
// The warehouse fields by number. Sheets, reports, imports and the quick-access list address them
// by these positions, so the order is fixed.
enum class BankField : int
{
    Code,
    Sharh,
    Sharh2,
    Note,
    Image,
    Vahed,
    Price0,
    Price1,
    Price2,
    Fe,
    CountMin,
    CountEx,
    Unlimited,
    TaxCode,
    Tax,
    Sharh3,
    Sharh4,
    Sharh5,
    Sharh6,
    Sharh7,
    Sharh8,
    Sharh9,
    Sharh10,
    Sharh11,
    Count
};
constexpr int BANK_FIELD_COUNT = 25;
constexpr int bankFieldNumber(BankField field)
{
    return static_cast<int>(field);
}

// The name of field `index` ("code", "sharh", ..., "count"); empty outside 0..24.
QString BankFieldName(int index);
// The number 0..24 of a field name, ignoring letter case; -1 when it is not a field.
int BankFieldIndex(const QString &name);
// How many UTF-8 bytes a text field holds in the warehouse file; 0 for number fields.
int BankFieldByteCapacity(int index);

// Room for the longest text of a number field.
constexpr int BANK_NUMBER_TEXT_CAPACITY = 32;
// Whether field `index` holds a number (prices, stock, counts, tax code and tax).
bool IsBankNumberField(int index);

// One UTF-16 unit simply case-folded, as the search compares field texts: ASCII and Arabic
// script without a table lookup, since they have no other case or (ASCII) a fixed one.
inline char16_t FoldSearchUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    if (c >= 0x0600 && c <= 0x06FF)
        return c;
    return QChar(c).toCaseFolded().unicode();
}

// Bytes the warehouse file keeps of the sheet id an item was saved under.
constexpr int PID_BYTE_CAPACITY = 31;

// The longest start of `text` whose UTF-8 form fits `maxBytes`, never ending inside a character.
QString CutToUtf8Bytes(const QString &text, int maxBytes);
QByteArray Utf8Prefix(const QString &text, int maxBytes);
} // namespace Durvan

// One goods or service item of the warehouse: a plain value, copied and compared as a whole.
struct TDataMem
{
    QString Code;
    QString Sharh1;
    QString Sharh2;
    QString Note;
    QString Image;
    QString Vahed;
    Durvan::Currency Price0;
    Durvan::Currency Price1;
    Durvan::Currency Price2;
    Durvan::Currency Fe;
    float CountEx = 0;
    qint16 CountMin = 0;
    QString PID;
    quint8 Index = 0;
    bool Unlimited = false;
    quint64 TaxCode = 0;
    quint8 Tax = 0;
    QString c1;
    QString c2;
    QString c3;
    QString c4;
    QString c5;
    QString c6;
    QString c7;
    QString c8;
    QString c9;
    // Order count: how many units are picked for the invoice. Never stored.
    float Count = 0;

    // GetSet true: the text of field iIndex. GetSet false: stores iValue into that field and gives
    // an empty text, or the message of a refused number (the field then keeps its value).
    // Outside 0..24 nothing happens and the text is empty.
    QString GetSetByIndex(int iIndex, bool GetSet, const QString &iValue);
    QString GetByIndex(int iIndex) const;
    // Stores a field's text form. A number field reads its text as the invoice reads a typed
    // number ("1/2" is 0.5, "2x3" is 6); a text that is no number, or a number that does not fit
    // the field's stored width, is refused with a message and changes nothing. A text is cut,
    // between characters, to the bytes the file keeps of it.
    Durvan::Result<void> SetByIndex(int iIndex, const QString &iValue);

    bool Search(const QString &iStr, bool iAdvSearch, const QString &iPrice, int iPriceSel, TAdvSearchLogic iPriceLogic,
                bool iStartWith, int iInItem, int iLastItem, bool iSkipVahed = false) const;
    bool MatchBankFilter(const QString &iStr, int iField, bool iStartWith) const;

    // The description slot c1..c9 by its number 1..9 (description 3 is c1).
    const QString &DescriptionSlot(int slot) const;
    QString &DescriptionSlot(int slot);

    bool operator==(const TDataMem &) const = default;
};

namespace Durvan
{
// The text of number field `field` of `item` written into `out` (BANK_NUMBER_TEXT_CAPACITY
// units), as GetByIndex gives it; its length. 0 for the other fields.
int WriteNumberFieldText(const TDataMem &item, int field, char16_t *out);
// The message for a text given where a number goes that is neither a number nor a small
// calculation the invoice works out ("abc", "(1+2)*2", "۱۲ عدد").
QString NumberTextRefusal(const QString &typed);
// Whether the file can keep `stock`: its whole part is stored in 16 bits, and a stock beyond them
// would come back as another number.
bool StockFits(double stock);
} // namespace Durvan

namespace Durvan
{
class BankSearchIndex;

// The fields a search tests: `first` to `last`, but `skipped` (-1 for none).
struct BankSearchFields
{
    int first = 0;
    int last = BANK_FIELD_COUNT - 1;
    int skipped = -1;
};

// One search, prepared once and then run over many items: the search window and the in-grid
// goods list test every item of the warehouse on each keystroke.
class BankSearch
{
public:
    struct Options
    {
        QString text;
        bool advSearch = false;
        QString price;
        int priceSel = 3;
        TAdvSearchLogic priceLogic = TAdvSearchLogic::alEqual;
        bool startWith = false;
        int inItem = -1;
        int lastItem = BANK_FIELD_COUNT - 1;
        // The window hides the unit field when the sheet has no unit column.
        bool skipVahed = false;

        bool operator==(const Options &) const = default;
    };

    explicit BankSearch(Options options);
    bool matches(const TDataMem &item) const;
    // The same for the item at `position` of the list `index` follows, read from its kept texts.
    bool matches(const TDataMem &item, const BankSearchIndex &index, int position) const;
    // Whether every item this search passes also passes `wider`, because this one's text only
    // extends that one's and all else is the same.
    bool narrows(const BankSearch &wider) const;

private:
    bool priceHolds(const TDataMem &item) const;
    bool textMatches(const TDataMem &item, int field) const;
    bool fieldMatches(QStringView fieldText) const;

    Options m_options;
    bool m_textPassesAll = false;
    // A text with anything but digits, "." and "-" cannot occur in a number field's text.
    bool m_textCouldBeNumber = false;
    // The text case-folded, compared unit by unit with the fields folded the same way. Empty for
    // a text with surrogate pairs, which Qt compares.
    QString m_folded;
    // The fields tested, and whether the folded text can be looked for in an index's texts.
    BankSearchFields m_fields;
    bool m_indexed = false;
    bool m_priceActive = false;
    Currency m_price;
};
} // namespace Durvan
