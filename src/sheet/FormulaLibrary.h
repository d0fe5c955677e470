#pragma once

#include <optional>

#include <QString>

#include "foundation/ColorUtils.h"
#include "sheet/FormulaValue.h"

struct FormulaContext;

// The functions of the formula language, behind the call reader of FormulaFunctions. Internal
// to the sheet library.
namespace Durvan::FormulaLibrary
{
// Arguments 2 to 4 of a call live in these buffer slots and keep their contents between calls.
constexpr int ARG2_SLOT = -30;
// The platform's "no colour" value, which the grid reads as "use the default colour".
constexpr TColor clNone = 0x1FFFFFFF;

struct Call
{
    QString a1;
    QString destValue;
    int tableIndex = 0;
    // When the call runs inside a formula, its destination slot, read only when asked for.
    std::optional<int> destSlot;
    // The buffer, resolver and sheet the call works with.
    const FormulaContext *ctx = nullptr;

    QString dest() const;
    QString arg(int number) const;
    QString a2() const { return arg(2); }
    QString a3() const { return arg(3); }
    QString a4() const { return arg(4); }
};

using Handler = FormulaValue (*)(const Call &call);

// nullptr for an unknown name; the name is upper case, without underscores and digits.
Handler FindFunction(const QString &name);

// The IF functions that compare their first two arguments (IFE, IFM, IFME, IFL, IFLE) choose
// their third argument for some outcomes of the comparison: this gives which, as a mask of the
// COMPARED_ values, or 0 for any other function. Their caller may then compare two plain
// numbers itself and call `choose` with ComparisonChooses.
constexpr int COMPARED_LESS = 1;
constexpr int COMPARED_EQUAL = 2;
constexpr int COMPARED_MORE = 4;
int ComparisonChoice(Handler handler);
bool ComparisonChooses(int choice, double left, double right);

// Shared by the function groups.
double num(const QString &text);
qint32 toInt(const QString &text, qint32 defaultValue);
FormulaValue text(QString value);
FormulaValue integer(qint64 value);
FormulaValue real(long double value);
FormulaValue choose(bool condition, const Call &call);
// Where a text stands in another, from 1; an empty text is found nowhere.
qsizetype positionOf(const QString &part, const QString &whole);

// Conditions, named values and the sheet (FormulaLibrarySheet.cpp).
FormulaValue fnIf(const Call &c);
FormulaValue fnIfE(const Call &c);
FormulaValue fnIfM(const Call &c);
FormulaValue fnIfME(const Call &c);
FormulaValue fnIfL(const Call &c);
FormulaValue fnIfLE(const Call &c);
FormulaValue fnIfLenE(const Call &c);
FormulaValue fnIfLenM(const Call &c);
FormulaValue fnIfLenL(const Call &c);
FormulaValue fnIfLenME(const Call &c);
FormulaValue fnIfLenLE(const Call &c);
FormulaValue fnIfTLenE(const Call &c);
FormulaValue fnIfTLenM(const Call &c);
FormulaValue fnIfTLenL(const Call &c);
FormulaValue fnIfTLenME(const Call &c);
FormulaValue fnIfTLenLE(const Call &c);
FormulaValue fnIfCon(const Call &c);
FormulaValue fnIfNCon(const Call &c);
FormulaValue fnIfHmTime(const Call &c);
FormulaValue fnSwitch(const Call &c);
FormulaValue fnSwitchE(const Call &c);
FormulaValue fnGet(const Call &c);
FormulaValue fnSet(const Call &c);
FormulaValue fnCellColor(const Call &c);
FormulaValue fnRowColor(const Call &c);
FormulaValue fnColColor(const Call &c);
FormulaValue fnAddToRow(const Call &c);
FormulaValue fnCurTable(const Call &c);
} // namespace Durvan::FormulaLibrary
