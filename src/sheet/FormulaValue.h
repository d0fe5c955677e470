#pragma once

#include <cmath>
#include <limits>

#include <QString>

#include "foundation/DurvanException.h"

namespace Durvan
{
// Raised inside the formula engine when a calculation cannot give a usable number (the square
// root of a negative, an overflow, an impossible date). It ends the formula set and becomes an
// error Result at the engine's edge, so no NaN or infinity ever reaches a cell.
class FormulaCalcError : public DurvanException
{
public:
    using DurvanException::DurvanException;
};

// The error code of a Result that carries a FormulaCalcError.
constexpr int FORMULA_CALC_ERROR = 1;

// The longest text a calculation makes, by repeating or by joining with "+", and all the text
// one calculation may make that way, its formulas and rows together: beyond them a sheet's
// formulas only exhaust time and memory, so they are a calculation error. Both are far above what
// an invoice writes (a thousand rows of joined descriptions make well under a million
// characters). The fuzzing build stops far earlier, the same way, so that a runaway join costs it
// milliseconds per run.
#ifdef DURVAN_FUZZING
constexpr qsizetype MAX_FORMULA_TEXT_LENGTH = qsizetype(1) << 16;
constexpr qsizetype MAX_CALCULATION_TEXT = qsizetype(1) << 18;
#else
constexpr qsizetype MAX_FORMULA_TEXT_LENGTH = qsizetype(1) << 22;
constexpr qsizetype MAX_CALCULATION_TEXT = qsizetype(1) << 24;
#endif

// The largest amount an invoice holds (a 64-bit count of ten-thousandths), and whether a value
// is within it (never NaN or infinity). A calculated number beyond it is not written as a figure:
// its general text would be an exponent form that reads back as text, and any figure shown would
// be smaller than the truth.
constexpr double MAX_AMOUNT_VALUE = 922337203685477.0;
inline bool FitsAmountValue(double value)
{
    return value <= MAX_AMOUNT_VALUE && value >= -MAX_AMOUNT_VALUE;
}

// One value inside an expression: a text, a double, a 64-bit integer or a currency amount
// (a 64-bit count of ten-thousandths). It becomes text only when it is stored in a slot.
class FormulaValue
{
public:
    enum class Kind
    {
        Text,
        Float,
        Integer,
        Currency
    };

    FormulaValue() = default; // the integer 0

    static FormulaValue fromText(QString text);
    // Raises FormulaCalcError for NaN and infinity.
    static FormulaValue fromFloat(double value);
    static FormulaValue fromInteger(qint64 value);
    static FormulaValue fromCurrencyUnits(qint64 tenThousandths);
    // Rounds to four decimals, halves to the even neighbour; raises when out of range.
    static FormulaValue fromFloatAsCurrency(long double value);
    // A number the value buffer kept: finite, and its slot text reads back as the same double.
    static FormulaValue fromExactFloat(double value);
    // A text whose reading as a calculation number (ReadCalcNumber) is already known.
    static FormulaValue fromTextWithReading(QString text, bool isNumber, double number);

    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind == Kind::Text; }
    // The text the value has in a slot: general float text (15 significant digits), plain
    // integers, currency with up to four decimals.
    QString toText() const;
    // For the numeric kinds only: the value as a double.
    double numericValue() const;
    // True when the value is numeric and its slot text is a plain decimal that reads back as
    // the same double, so the text round trip can be skipped.
    bool isPlainWholeNumber() const;
    bool readsBackExactly() const;
    // The value as arithmetic reads it: a number whose slot text reads back exactly is itself;
    // any other value is its slot text read by ReadCalcNumber. False when that is no number.
    bool calcNumber(double &out) const;
    // For a text, its reading when already known: -1 not known, 0 no number, 1 `number`.
    int knownReading(double &number) const;
    // For a float that reads back exactly, how its text is written (for AssignFloatText):
    // -1 a whole number, 0 to 7 the decimals less one; -2 when not known.
    int textForm() const { return m_kind == Kind::Float && m_exact == 1 ? m_decimals : -2; }

private:
    Kind m_kind = Kind::Integer;
    QString m_text;
    double m_float = 0;
    mutable qint8 m_exact = -1;    // readsBackExactly, worked out once: -1 not yet
    mutable qint8 m_decimals = -2; // with m_exact 1, textForm
    mutable qint8 m_reading = -1;  // ReadCalcNumber of the text, once: -1 not yet, 0 none, 1 m_number
    mutable double m_number = 0;
    qint64 m_int = 0;
};

// Currency helpers: ten-thousandths, rounded half to even; raise FormulaCalcError when the
// value does not fit.
qint64 CurrencyUnitsOf(long double value);
QString CurrencyUnitsToText(qint64 tenThousandths);
// The general text of a double (15 significant digits), as FloatToGeneralText writes it, made
// without its slow path where the value allows.
QString FloatText(double value);
// FloatText(value) == text, without making the text where the value allows.
bool IsFloatText(const QString &text, double value);
// The same text written into `target`: left alone when it already holds it, else written into
// its own storage, or into `spare`'s when target's is shared. `form` is the value's textForm
// when known. False when target already held the text.
bool AssignFloatText(QString &target, double value, int form = -2, QString *spare = nullptr);
// Whole doubles below this magnitude have an exact plain decimal text of at most 15 digits.
constexpr double PLAIN_WHOLE_LIMIT = 1e15;

// ExactFloatForm of a value that is no whole number below the limit.
int FractionFloatForm(double value);
// How the general text of a finite double is written when that text reads back as the same
// double: -1 a whole number, 0 to 7 the decimals less one; -2 when it does not read back. Asked
// for every number a formula stores, most of them whole, so that test is inline.
inline int ExactFloatForm(double value)
{
    return std::fabs(value) < PLAIN_WHOLE_LIMIT && value == std::trunc(value) ? -1 : FractionFloatForm(value);
}
// A double as arithmetic reads a stored one: itself when its text reads back exactly, else
// that text read again (rounded to 15 digits). False when the text is no number; raises
// FormulaCalcError for NaN and infinity.
bool ReadBackFloat(double &value);
// A plain ASCII decimal ("-12", "3.25", at most 15 digits) read directly; false for anything
// else. LooseNumber reads such texts that way and any other as StrToFloatLoose(text, 0).
bool ReadPlainDecimal(const QString &text, double &out);
// True when ReadPlainDecimal reads the text, without reading it.
bool IsPlainDecimal(const QString &text);
double LooseNumber(const QString &text);
// A text as the arithmetic of formulas reads it: a calculation number, or blank as 0; false
// for any other text.
bool ReadCalcNumber(const QString &text, double &out);
[[noreturn]] void ThrowFloatOverflow();
// Raises FormulaCalcError unless the value is finite. Every step of every row's arithmetic
// passes here, so it is inline.
inline double CheckedFloat(long double value)
{
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<double>::max())
        ThrowFloatOverflow();
    return static_cast<double>(value);
}
} // namespace Durvan
