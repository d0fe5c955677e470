#pragma once

#include <optional>

#include <QString>

// The one reading of a number text, wherever it was typed or imported: the invoice's grid, the
// warehouse's order count and the tax invoice editor all take a text for the number this says,
// and refuse (or keep as text) what it says is no number.
namespace Durvan
{
struct NumberReading
{
    enum class Kind
    {
        Blank,
        // A number as it stands: "1,500", "۲۵۰۰", "-7", "9%", and the exponent form a
        // spreadsheet or CSV file may write ("2e3", "1.5E+3").
        Number,
        // A small calculation the grid works out left to right: "2x3", "2*3", "10/3".
        Calculation,
        // Anything else: words, codes, arithmetic the grid does not do ("(1+2)*2", "2×3"), and a
        // figure beyond the largest amount an invoice holds ("1e400", twenty-five digits).
        Text
    };
    Kind kind = Kind::Blank;
    // A number's or a calculation's value; 0 for a blank. For text, what the invoice's sums have
    // always added for it (digits read loosely: "12 000" adds 12000), but never digits run
    // together across a sign or bracket ("(1+2)*2" adds nothing, not 122), nor the digits of a
    // text with words ("۱۲ عدد" adds nothing, as "abc" does).
    double value = 0;

    bool isNumber() const { return kind == Kind::Number || kind == Kind::Calculation; }
};

// A calculation whose result no amount holds is text, as any other that cannot be worked out.
NumberReading ReadNumberText(const QString &text);
// The same reading, but such a calculation raises FormulaCalcError, as the grid's sums do.
NumberReading ReadNumberTextOrRaise(const QString &text);
// The number a text typed as one stands for: 0 for a blank; nothing for a text that is no number
// or calculation, which the place it was typed in refuses.
std::optional<double> TypedNumberValue(const QString &text);

// The one reading of a number cell: the number the grid's sums add and its formulas take for a
// cell's text, which is therefore the number every other reader of the invoice's cells takes (the
// tax hand-over, the stock, the sort, the exports, the reports): ReadNumberText's value, and 0 for
// a calculation that cannot be worked out. TQVGrideModel::CellValue keeps it per cell.
double NumberCellValue(const QString &text);
// Whether the whole text is a number or a small calculation, so that its value may stand for it:
// "1,500", "۲۵۰۰", "-3", "9%", "2x1500", "2e3"; not "", "A4", "2 boxes", nor an operator at either
// end ("x2", "3x"), which is more likely a code or a note than a sum.
bool IsNumberCellText(const QString &text);
// Whether the text is a small calculation the grid works out, numbers joined by operators
// ("2x1500", "2.5*2"), not a number as it stands.
bool IsCalculationText(const QString &text);
} // namespace Durvan
