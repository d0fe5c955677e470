#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "foundation/Result.h"
#include "sheet/FormulaValue.h"

class FormulaFieldList;
class FormulaGrid;
class ValueResolver;
struct FormulaContext;

namespace Durvan
{
struct ParsedFormulaCall;
}

// The formula language's operators, unit kinds and comparisons; their order is fixed.
namespace UnitCalculations
{
Q_NAMESPACE

enum class TOpratorType
{
    otNone,
    otPlus,
    otMinus,
    otMul,
    otDiv,
    otEqual,
    otMod,
    otIntDiv
};
Q_ENUM_NS(TOpratorType)
enum class TDataValueType
{
    dtInTable,
    dtInTableStr,
    dtNumber,
    dtControlValue,
    dtFunction,
    dtText
};
Q_ENUM_NS(TDataValueType)
enum class TLogicType
{
    leNone,
    leEqual,
    leNotEqual,
    leLess,
    leMore,
    leAND,
    leOR,
    leXOR
};
Q_ENUM_NS(TLogicType)
} // namespace UnitCalculations

using UnitCalculations::TDataValueType;
using UnitCalculations::TLogicType;
using UnitCalculations::TOpratorType;

// The language's characters, indexed by the types above (none has no character).
extern const std::array<QChar, 8> OPERATOR_CHARS;
extern const std::array<QChar, 8> LOGIC_CHARS;

// A list that keeps each item once, in first-seen order.
template <typename T>
struct TUniqList
{
    QList<T> Items;

    bool AddUniq(const T &iItem)
    {
        if (Items.contains(iItem))
            return false;
        Items.append(iItem);
        return true;
    }
    int Count() const { return static_cast<int>(Items.size()); }
    bool Contains(const T &iItem) const { return Items.contains(iItem); }
    void Clear() { Items.clear(); }
};

// One unit of an expression.
struct TDataValue
{
    QString Value;
    TOpratorType Opr = TOpratorType::otNone;
    TDataValueType ValueType = TDataValueType::dtInTable;
    // Read once while parsing so evaluation never parses again: the slot of a column unit, the
    // number of a literal.
    int Slot = 0;
    double Number = 0;
    // How arithmetic reads a finite literal (through its text when that does not give the
    // number back), so a row does not work it out again; false when the text is no number.
    double Operand = 0;
    bool OperandIsNumber = false;
    std::shared_ptr<const Durvan::ParsedFormulaCall> Call;

    void SetValue(const QString &iValue, TOpratorType iOpr);
};

// One formula: an optional destination slot and its expression units.
struct TFormul
{
    QString FFormul;
    bool FHaveDest = false;
    QStringList FMapKeys;
    int Dest = -1;
    QList<TDataValue> Units;

    // Raises FormulaParseError on the addressing check of the debug mode, keeping the units
    // read so far.
    void SetFormul(const QString &iFormul);
    void AddUnit(const TDataValue &iDataValue);
    void Clear();
    int UnitsCount() const { return static_cast<int>(Units.size()); }
};

namespace Durvan
{
class FormulaParseError : public DurvanException
{
public:
    using DurvanException::DurvanException;
};

// The value buffer the formula sets of one context share: slots -32 to 500. 0 and up hold the
// row or field list being calculated, -1 to -32 are memory slots that keep their values from
// set to set; -30, -31 and -32 double as the second to fourth function arguments.
class TCalcValues
{
public:
    static constexpr int LOW = -32;
    static constexpr int HIGH = 500;

    static bool InRange(int slot) { return slot >= LOW && slot <= HIGH; }
    // An index outside the buffer reads as the empty text.
    QString Get(int slot) const;
    // A write outside the buffer is dropped.
    void Set(int slot, const QString &text);
    // Set, for a text that is no number whatever digits it holds ("1e400", "۱۲ عدد"): no formula
    // reads it as one, every one joins it as the text it is.
    void SetText(int slot, const QString &text);
    const QString &At(int slot) const;
    // The slot as a value: a number a formula stored stays a number, so the next formula does not
    // read it back from text. Its text is made when somebody asks for it, and is the same text.
    FormulaValue Value(int slot) const;
    // The slot as arithmetic reads it (as Value(slot).calcNumber does), without making a value:
    // false when it holds no number, or lies outside the buffer. Asked for every operand of
    // every row: a kept number is answered here, without a call.
    bool CalcNumber(int slot, double &out) const
    {
        if (InRange(slot) && slotAt(slot).hasNumber)
        {
            out = slotAt(slot).number;
            return true;
        }
        return readCalcNumber(slot, out);
    }
    // True when the slot keeps a number whose text is a plain decimal (ReadPlainDecimal reads
    // it back as `value`), without making the text.
    bool PlainNumber(int slot, double &value) const;
    void SetValue(int slot, const FormulaValue &value);
    // SetValue of FormulaValue::fromFloat(value), without making the value. Made by most
    // formulas of every row, so it is inline.
    void SetFloat(int slot, double value)
    {
        if (!InRange(slot))
            return;
        if (!FitsAmountValue(value))
        {
            storeOutOfRange(slot);
            return;
        }
        const int form = ExactFloatForm(CheckedFloat(value));
        if (form == -2)
            storeFloatText(slot, value);
        else
            keepNumber(slotAt(slot), value, form);
    }
    // A number whose general text is the slot's text, as SetValue keeps an exact float. Made for
    // most cells of every row.
    void SetExactNumber(int slot, double value)
    {
        if (InRange(slot))
            keepNumber(slotAt(slot), value, -2);
    }
    // True when the slot keeps a number whose general text is its text.
    bool ExactNumber(int slot, double &value) const
    {
        if (!InRange(slot))
            return false;
        value = slotAt(slot).number;
        return slotAt(slot).hasNumber;
    }
    // For a kept number, how its text is written (FormulaValue::textForm); -2 when not known.
    int NumberForm(int slot) const { return InRange(slot) && slotAt(slot).hasNumber ? slotAt(slot).textForm : -2; }
    // Set by ROUNDON and ROUNDOFF; nothing reads it.
    bool RoundingSwitch() const { return m_roundingSwitch; }
    void setRoundingSwitch(bool on) { m_roundingSwitch = on; }
    // A join or repeat takes the length of the text it is about to make; it is refused ("Text too
    // long") when the text would pass MAX_FORMULA_TEXT_LENGTH, or, while a calculation is open,
    // when the calculation's budget left does not cover it, so many capped texts cost no more
    // than one.
    void TakeText(qsizetype length);

    // Opens one calculation's budget of MAX_CALCULATION_TEXT for its lifetime, unless one is open
    // already: the whole invoice's run opens one for all its tables and fields, a formula set run
    // on its own opens its own.
    class TextBudget
    {
    public:
        explicit TextBudget(TCalcValues &values);
        ~TextBudget();
        TextBudget(const TextBudget &) = delete;
        TextBudget &operator=(const TextBudget &) = delete;

    private:
        TCalcValues &m_values;
        bool m_opened;
    };

private:
    struct Slot
    {
        mutable QString text;
        // Storage of a number text that `text` gave up when a cell's text was stored, kept for
        // the next number text so writing it needs no new storage.
        mutable QString spare;
        // With hasNumber the slot's value; otherwise how the text reads as a number, once read.
        mutable double number = 0;
        mutable bool textStale = false; // number holds the value and text is not made yet
        bool hasNumber = false;
        mutable qint8 reading = -1; // without hasNumber: -1 not read yet, 0 no number, 1 number
        qint8 textForm = -2;        // with hasNumber: how its text is written, when known
    };
    bool readCalcNumber(int slot, double &out) const;
    // A number whose text is made when asked for, written as `form` says (as
    // FormulaValue::textForm).
    static void keepNumber(Slot &s, double value, int form)
    {
        s.number = value;
        s.hasNumber = true;
        s.textStale = true;
        s.textForm = static_cast<qint8>(form);
    }
    // A float whose text does not read back as itself is kept as that text, which the next
    // formula reads back (rounded to 15 digits).
    void storeFloatText(int slot, double value);
    // A number beyond the amounts an invoice holds is kept as the out-of-range text, which every
    // later step carries on (see combine).
    void storeOutOfRange(int slot);
    Slot &slotAt(int slot) { return m_slots[static_cast<std::size_t>(slot - LOW)]; }
    const Slot &slotAt(int slot) const { return m_slots[static_cast<std::size_t>(slot - LOW)]; }

    std::array<Slot, HIGH - LOW + 1> m_slots;
    bool m_roundingSwitch = false;
    qsizetype m_textBudget = 0;
    bool m_budgetOpen = false;
};

// With the debug switch the parser checks column addresses and reports bad ones.
bool FormulaDebugMode();
void setFormulaDebugMode(bool on);

// Shows a parse failure ("Code Error" box); the shell installs one that shows the program's
// message box. The default writes a warning to the log.
using FormulaErrorReporter = void (*)(const QString &caption, const QString &text);
void setFormulaErrorReporter(FormulaErrorReporter reporter);

QString ResolveFormulaName(const QStringList &Names, const QString &Token);
int MemorySlotOfName(const QString &Name);
bool IsMemorySlotName(const QString &Name);
bool IsFunctionName(const QString &Name);

TOpratorType OperatorOfChar(QChar Ch);
TOpratorType OperatorInText(const QString &Text, TOpratorType Default);
QString RemoveOperatorChars(const QString &Text);
// "|" and "\" over the operands rounded to whole numbers; 0 for a divisor of 0.
double ApplyWholeOperator(TOpratorType Opr, double Right, double Left);
// Raises FormulaCalcError when the result is no finite number. Every step of every row's
// arithmetic passes here, so it is inline.
inline double ApplyNumericOperator(TOpratorType Opr, double Right, double Left)
{
    switch (Opr)
    {
    case TOpratorType::otPlus:
        return CheckedFloat(static_cast<long double>(Left) + Right);
    case TOpratorType::otMinus:
        return CheckedFloat(static_cast<long double>(Left) - Right);
    case TOpratorType::otMul:
        return CheckedFloat(static_cast<long double>(Left) * Right);
    case TOpratorType::otDiv:
        return Right == 0 ? 0 : CheckedFloat(static_cast<long double>(Left) / Right);
    case TOpratorType::otMod:
    case TOpratorType::otIntDiv:
        return ApplyWholeOperator(Opr, Right, Left);
    case TOpratorType::otNone:
    case TOpratorType::otEqual:
        break;
    }
    return Left;
}
QString EvaluateSimpleExpression(const QString &Text);
bool IsCalcNumber(const QString &Value);
bool IsDigitText(const QString &Value);
} // namespace Durvan

// A parsed formula set: the formulas of a table row, a field list or an IF-calc.
class TRowCalculations
{
public:
    TRowCalculations() = default;
    TRowCalculations(const TRowCalculations &) = delete;
    TRowCalculations &operator=(const TRowCalculations &) = delete;
    ~TRowCalculations();

    QString FFormulText;
    QList<TFormul> FFormuls;
    QStringList FMapKeys;
    TUniqList<int> EffectiveCols;
    TUniqList<int> DestCols;
    qint32 FCurRow = -1;

    void SetFormuls(const QString &iFormuls);
    void AddFormul(const QString &iFormul);
    void Clear();
    int FormulsCount() const { return static_cast<int>(FFormuls.size()); }
    // False when running the set over a row would only copy the row into the buffer: no formula
    // has a part or a destination, as an empty list parses.
    bool Evaluates() const;
    int ColsCount() const { return EffectiveCols.Count(); }

    // Each runs in the context's buffer, with its resolver and sheet, and fails with
    // FORMULA_CALC_ERROR when a formula raises: the slots written so far keep their values and
    // nothing is written back.
    Durvan::Result<void> CalculateRow(const FormulaContext &context, FormulaGrid &iGride, int iRow, int iTableIndex);
    Durvan::Result<void> CalculateECList(const FormulaContext &context, FormulaFieldList &iECList);
    Durvan::Result<void> CalculateBuffer(const FormulaContext &context, int iTableIndex);

    // What a row's cells read as numbers when it was loaded, and the grid's change count then:
    // its results are compared with these rather than read from the grid again, unless the grid
    // changed in between (a function may add or merge rows while the row is worked out).
    struct LoadedRow
    {
        int count = 0;
        quint64 changes = 0;
        bool counted = false;
        std::array<bool, Durvan::TCalcValues::HIGH + 1> exact;
        std::array<double, Durvan::TCalcValues::HIGH + 1> numbers;
    };

    void PushRow(Durvan::TCalcValues &buffer, const FormulaGrid &iGride, int iRow, LoadedRow *loaded = nullptr) const;
    void PopRow(const Durvan::TCalcValues &buffer, FormulaGrid &iGride, int iRow,
                const LoadedRow *loaded = nullptr) const;
    void PushECList(Durvan::TCalcValues &buffer, const FormulaFieldList &iECList) const;
    void PopECList(const Durvan::TCalcValues &buffer, FormulaFieldList &iECList) const;

private:
    void evaluateFormula(const FormulaContext &context, const TFormul &formula, int tableIndex) const;
};

// One comparison of a logic expression.
struct TLogicExp
{
    QString LeftSide;
    QString RightSide;
    TLogicType MiddleExp = TLogicType::leNone;
    TLogicType NextExp = TLogicType::leNone;

    bool AddLogicExp(const QString &iStrLogic, TLogicType iNextLogicExp);
    // Both sides are read through the resolver.
    bool Evaluate(ValueResolver &resolver) const;
};

class TLogicExps
{
public:
    QList<TLogicExp> Items;

    QString Expression() const { return m_expression; }
    void setExpression(const QString &text);
    bool CalcResult(ValueResolver &resolver) const;
    bool CalcExps(const QString &iExps, ValueResolver &resolver);
    int Count() const { return static_cast<int>(Items.size()); }

private:
    void parse(const QString &text);

    QString m_expression;
};

struct TIFCalc
{
    TLogicExps LogicExp;
    TRowCalculations CalcFormul;
};

class TIFCalcs
{
public:
    bool IfBreak = true;

    void AddIFCalc(const QString &iLogicExp, const QString &iCalc, const QStringList &iMapKeys);
    bool DestsContains(int iItem) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    TIFCalc &Item(int index) { return *m_items.at(static_cast<std::size_t>(index)); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TIFCalc>> m_items;
};

class TQVStrings;

namespace Durvan
{
// A list's GetSet with a formula value: reading (GetSet true) gives iValue with the list's
// text as its text; writing sets the list's text from iValue's text and gives an empty value.
TDataValue TQVStringsGetSet(TQVStrings &list, const TDataValue &iValue, bool GetSet);
} // namespace Durvan
