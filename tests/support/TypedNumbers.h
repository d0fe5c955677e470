#pragma once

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
} // namespace TypedNumbers
