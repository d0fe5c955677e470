#pragma once

// What the customer book's sources share of its SQL: the table and the columns a search looks in.

#include <QString>
#include <QStringList>

#include "books/CustomerFields.h"
#include "foundation/SearchDigits.h"

namespace Durvan::CustomerBookSql
{
// Letters a search takes as one: the Arabic forms of yeh (and alef maksura) and kaf, which an
// Arabic keyboard layout or an imported list gives, as the Persian letters. The spreadsheet
// import reads captions the same way.
struct LetterFold
{
    char16_t from;
    char16_t to;
};
inline constexpr LetterFold LETTER_FOLDS[] = {{0x064A, 0x06CC}, {0x0649, 0x06CC}, {0x0643, 0x06A9}};

// One UTF-16 unit as a search compares it: a digit of any form as ASCII, a folded letter as the
// Persian one.
constexpr char16_t SearchUnit(char16_t c)
{
    for (const LetterFold &fold : LETTER_FOLDS)
    {
        if (c == fold.from)
            return fold.to;
    }
    return LatinDigitUnit(c);
}

inline QString SearchText(QString text)
{
    for (QChar &c : text)
        c = QChar(SearchUnit(c.unicode()));
    return text;
}

inline const QString TABLE = QStringLiteral("cust");
inline const QStringList SEARCHED_COLUMNS = {
    QStringLiteral("CustCode"),    QStringLiteral("CustName"), QStringLiteral("CustTell"),
    QStringLiteral("CustMobile"),  QStringLiteral("CustAdr"),  QStringLiteral("CustAdrCity"),
    QStringLiteral("CustCompany"),
};

inline QString selectColumns()
{
    return QStringLiteral("id, ") + CustomerColumnNames().join(QStringLiteral(", "));
}
} // namespace Durvan::CustomerBookSql
