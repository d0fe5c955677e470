#pragma once

#include <optional>

#include <QList>
#include <QString>

// The ways a number is typed into an invoice's number cell, each with the number the grid
// computes for it: the number every reader of the cell (sums, sort, tax hand-over, stock,
// exports, reports) must take, never a loose reading of the typing ("2x1500" read loosely is
// 21500).
namespace TypedNumbers
{
using namespace Qt::Literals::StringLiterals;

struct Form
{
    QString typed;
    double value = 0;
    // A calculation the grid works out, rather than a number as it stands.
    bool calculation = false;
};

inline const QList<Form> &Forms()
{
    static const QList<Form> forms{
        {u"1,500"_s, 1500, false}, {u"\u06F2\u06F5\u06F0\u06F0"_s, 2500, false}, // Persian digits
        {u"2.5*2"_s, 5, true},     {u"2*3x4/2"_s, 12, true},
        {u"2x1500"_s, 3000, true}, {u"50%"_s, 50, false},
    };
    return forms;
}

// What a user may type where a number goes, each with its one reading: the number every reader of
// a typed number takes for it (the invoice's grid and its import, the warehouse's order count, the
// tax editor's cells and its import), or none for a text that is neither a number nor a
// calculation the grid works out, or a figure no amount holds, which every place it is typed in
// refuses and no reader runs together into a number ("(1+2)*2" is no 122, "2×3" no 23).
struct Reading
{
    QString typed;
    std::optional<double> value;
};

inline const QList<Reading> &Readings()
{
    static const QList<Reading> readings{
        {u"2x3"_s, 6},
        {u"2*3"_s, 6},
        {u"(1+2)*2"_s, std::nullopt},
        {u"2\u00D73"_s, std::nullopt},
        {u"2e3"_s, 2000},
        {u"1.5E+3"_s, 1500},
        {u"10/3"_s, 3.3333},
        {u"-7"_s, -7},
        {u"abc"_s, std::nullopt},
        {u"\u06F1\u06F2 \u0639\u062F\u062F"_s, std::nullopt}, // "۱۲ عدد"
        {u"1e10"_s, 1e10},
        {u"1e400"_s, std::nullopt},
        {u"1e-3"_s, 0.001},
        // Past the largest amount an invoice holds.
        {u"1234567890123456789012345"_s, std::nullopt},
    };
    return readings;
}
} // namespace TypedNumbers
