#include "sheet/UnitCalculations.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaCalendar.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/FormulaHost.h"
#include "sheet/NumberReading.h"
#include "sheet/SheetTexts.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
Durvan::FormulaValue unitValue(const FormulaContext &context, const TDataValue &unit, const TFormul &formula,
                               int tableIndex)
{
    switch (unit.ValueType)
    {
    case TDataValueType::dtInTable:
        return context.values.Value(unit.Slot);
    case TDataValueType::dtInTableStr:
    {
        const QString text = context.values.Get(unit.Slot);
        return Durvan::FormulaValue::fromText(text.isEmpty() ? text : Durvan::FormulaCalendar::ToWords(context, text));
    }
    case TDataValueType::dtNumber:
        return Durvan::FormulaValue::fromFloat(unit.Number);
    case TDataValueType::dtControlValue:
        return Durvan::FormulaValue::fromText(context.resolver.Read(unit.Value, QString(), 1));
    case TDataValueType::dtFunction:
        return Durvan::EvaluateFormulaCall(context, *unit.Call, formula.FHaveDest ? formula.Dest : -1, tableIndex);
    case TDataValueType::dtText:
        return Durvan::FormulaValue::fromText(unit.Value);
    }
    return Durvan::FormulaValue();
}

Durvan::FormulaValue combine(Durvan::TCalcValues &buffer, const Durvan::FormulaValue &acc,
                             const Durvan::FormulaValue &v, TOpratorType opr)
{
    double left = 0;
    double right = 0;
    if (acc.calcNumber(left) && v.calcNumber(right))
    {
        const double result = Durvan::ApplyNumericOperator(opr, right, left);
        if (!std::isfinite(result))
            return Durvan::FormulaValue::fromText(Durvan::SheetTexts::AmountOutOfRange);
        return Durvan::FormulaValue::fromFloat(result);
    }
    // Not both numbers (or blank): the texts decide.
    const QString a = acc.toText();
    const QString b = v.toText();
    // A value already beyond the range stays so whatever follows; joined, it would read as text.
    if (a == Durvan::SheetTexts::AmountOutOfRange || b == Durvan::SheetTexts::AmountOutOfRange)
        return Durvan::FormulaValue::fromText(Durvan::SheetTexts::AmountOutOfRange);
    if (Durvan::FormulaCalendar::IsTimePair(a, b))
        return Durvan::FormulaValue::fromText(Durvan::FormulaCalendar::ApplyTimeOperator(a, b, opr));
    if (Durvan::FormulaCalendar::IsDatePair(a, b))
        return Durvan::FormulaValue::fromText(Durvan::FormulaCalendar::ApplyDateOperator(a, b, opr));
    // A formula that feeds a join its own result doubles the text on every step, and a sheet may
    // have many such formulas: the calculation's budget is asked before the text is made.
    buffer.TakeText(a.size() + b.size());
    return Durvan::FormulaValue::fromText(a + b);
}

// The digits a double keeps of a figure: one of more is no number it can stand for.
constexpr qsizetype MAX_FIGURE_DIGITS = 17;

// No character of the Arabic block (where Persian and Arabic-Indic digits are) and none of the
// operators of a small calculation.
bool isPlainCell(const QString &text)
{
    // The operators + - * / | \ x, as bits of the ASCII table; and the e of a number in exponent
    // form ("2e3"), which a number column reads as its number.
    constexpr quint64 LOW_OPERATORS = (1ULL << u'+') | (1ULL << u'-') | (1ULL << u'*') | (1ULL << u'/');
    constexpr quint64 HIGH_OPERATORS = (1ULL << (u'|' - 64)) | (1ULL << (u'\\' - 64)) | (1ULL << (u'x' - 64))
                                       | (1ULL << (u'e' - 64)) | (1ULL << (u'E' - 64));
    for (const QChar c : text)
    {
        const char16_t u = c.unicode();
        if (u < 64 ? (LOW_OPERATORS >> u) & 1 : (u < 128 ? (HIGH_OPERATORS >> (u - 64)) & 1 : u >= 0x0660))
            return false;
    }
    return true;
}

// Persian and Arabic-Indic digits made ASCII; most cells hold none, so they are not copied.
QString latinDigits(const QString &text)
{
    for (const QChar c : text)
    {
        if (c.unicode() >= 0x0660)
            return Durvan::PersianDigitsToLatin(text);
    }
    return text;
}

// The number a unit gives to arithmetic: a cell that holds one, or a literal. False for any
// other unit, and for a cell without a number.
inline bool numericOperand(const Durvan::TCalcValues &buffer, const TDataValue &unit, double &out)
{
    if (unit.ValueType == TDataValueType::dtInTable)
        return buffer.CalcNumber(unit.Slot, out);
    if (unit.ValueType == TDataValueType::dtNumber)
    {
        // A literal too large for a double fails here as it does in the general evaluation.
        if (!std::isfinite(unit.Number))
            return Durvan::FormulaValue::fromFloat(unit.Number).calcNumber(out);
        out = unit.Operand;
        return unit.OperandIsNumber;
    }
    return false;
}

// Most row formulas are arithmetic over cells and literals. Those are worked here in doubles,
// step by step as `combine` works them, without a value object per unit; a unit that gives no
// number (a text, a function, a name) leaves the formula to the general evaluation, which then
// starts again from its first unit. Nothing here has a side effect, so starting again is safe.
bool numericChain(const Durvan::TCalcValues &buffer, const TFormul &formula, double &result)
{
    const QList<TDataValue> &units = formula.Units;
    if (units.size() < 2)
        return false;
    double acc = 0;
    if (!numericOperand(buffer, units.at(0), acc))
        return false;
    for (qsizetype k = 1; k < units.size(); ++k)
    {
        // A step reads the result before it as a stored float is read: through its text when
        // that text does not give the same number back.
        if (k > 1 && !Durvan::ReadBackFloat(acc))
            return false;
        double right = 0;
        if (!numericOperand(buffer, units.at(k), right))
            return false;
        acc = Durvan::ApplyNumericOperator(units.at(k - 1).Opr, right, acc);
        if (units.at(k).Opr == TOpratorType::otNone)
            break;
    }
    result = acc;
    return true;
}

qint64 wholeOperand(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        throw Durvan::FormulaCalcError(u"Integer overflow"_s);
    return Durvan::RoundHalfAwayFromZero(value);
}
} // namespace

namespace Durvan
{
void TCalcValues::TakeText(qsizetype length)
{
    if (length > MAX_FORMULA_TEXT_LENGTH || (m_budgetOpen && length > m_textBudget))
        throw FormulaCalcError(u"Text too long"_s);
    if (m_budgetOpen)
        m_textBudget -= length;
}

TCalcValues::TextBudget::TextBudget(TCalcValues &values) : m_values(values), m_opened(!values.m_budgetOpen)
{
    if (!m_opened)
        return;
    m_values.m_budgetOpen = true;
    m_values.m_textBudget = MAX_CALCULATION_TEXT;
}

TCalcValues::TextBudget::~TextBudget()
{
    if (m_opened)
        m_values.m_budgetOpen = false;
}

} // namespace Durvan

void TRowCalculations::evaluateFormula(const FormulaContext &context, const TFormul &formula, int tableIndex) const
{
    if (formula.Units.isEmpty())
        return;
    Durvan::TCalcValues &buffer = context.values;
    if (double number = 0; numericChain(buffer, formula, number))
    {
        if (formula.FHaveDest)
            buffer.SetFloat(formula.Dest, number);
        return;
    }
    Durvan::FormulaValue acc = unitValue(context, formula.Units.at(0), formula, tableIndex);
    if (formula.Units.at(0).ValueType != TDataValueType::dtInTableStr)
    {
        for (qsizetype k = 1; k < formula.Units.size(); ++k)
        {
            const Durvan::FormulaValue v = unitValue(context, formula.Units.at(k), formula, tableIndex);
            acc = combine(buffer, acc, v, formula.Units.at(k - 1).Opr);
            if (formula.Units.at(k).Opr == TOpratorType::otNone)
                break;
        }
    }
    if (formula.FHaveDest)
        buffer.SetValue(formula.Dest, acc);
}

Durvan::Result<void> TRowCalculations::CalculateBuffer(const FormulaContext &context, int iTableIndex)
{
    // Run on its own, the set is one calculation; inside the invoice's run, part of that one.
    const Durvan::TCalcValues::TextBudget budget(context.values);
    try
    {
        for (const TFormul &formula : std::as_const(FFormuls))
            evaluateFormula(context, formula, iTableIndex);
    }
    catch (const Durvan::DurvanException &error)
    {
        return Durvan::makeError(Durvan::FORMULA_CALC_ERROR, error.message());
    }
    catch (const std::exception &error)
    {
        // Out of memory, most likely, on a sheet's runaway formulas: a calculation error like
        // any other, never an abort of the program.
        qCWarning(lcSheet) << "a calculation failed:" << error.what();
        return Durvan::makeError(Durvan::FORMULA_CALC_ERROR, QString::fromLocal8Bit(error.what()));
    }
    return {};
}

Durvan::Result<void> TRowCalculations::CalculateRow(const FormulaContext &context, FormulaGrid &iGride, int iRow,
                                                    int iTableIndex)
{
    FCurRow = iRow;
    LoadedRow loaded;
    try
    {
        PushRow(context.values, iGride, FCurRow, &loaded);
    }
    catch (const Durvan::DurvanException &error)
    {
        return Durvan::makeError(Durvan::FORMULA_CALC_ERROR, error.message());
    }
    Durvan::Result<void> result = CalculateBuffer(context, iTableIndex);
    if (!result)
        return result;
    PopRow(context.values, iGride, FCurRow, &loaded);
    return {};
}

Durvan::Result<void> TRowCalculations::CalculateECList(const FormulaContext &context, FormulaFieldList &iECList)
{
    PushECList(context.values, iECList);
    Durvan::Result<void> result = CalculateBuffer(context, 0);
    if (!result)
        return result;
    PopECList(context.values, iECList);
    return {};
}

void TRowCalculations::PushRow(Durvan::TCalcValues &buffer, const FormulaGrid &iGride, int iRow,
                               LoadedRow *loaded) const
{
    const int columns = std::min(iGride.ColCount(), Durvan::TCalcValues::HIGH + 1);
    const QStringList *cells = iGride.RowCells(iRow);
    if (cells && cells->size() < columns)
        cells = nullptr;
    // Left unset: only the first `columns` of each are written and read.
    LoadedRow local;
    LoadedRow &row = loaded ? *loaded : local;
    std::array<bool, Durvan::TCalcValues::HIGH + 1> &exact = row.exact;
    std::array<double, Durvan::TCalcValues::HIGH + 1> &numbers = row.numbers;
    const bool known = iGride.RowNumbers(iRow, columns, exact.data(), numbers.data());
    row.counted = iGride.CellChanges(row.changes);
    row.count = columns;
    QString fetched;
    for (int i = 0; i < columns; ++i)
    {
        if (!known)
            exact[i] = iGride.CellNumber(i, iRow, numbers[i]);
        // A number the grid already read stands for its text: neither is copied nor read again.
        if (exact[i])
        {
            buffer.SetExactNumber(i, numbers[i]);
            continue;
        }
        const QString &cell = cells ? cells->at(i) : (fetched = iGride.Cell(i, iRow));
        // Most cells are plain: digits, a point, letters below the Arabic block. Those are
        // stored as they are, without the digit and small-calculation passes; but not, in a
        // number column, a figure of more digits than a double keeps.
        const bool floatOnly = iGride.IsFloatOnlyColumn(i);
        if (isPlainCell(cell) && !(floatOnly && cell.size() > MAX_FIGURE_DIGITS))
        {
            buffer.Set(i, cell);
            continue;
        }
        const QString text = latinDigits(cell);
        if (!floatOnly)
        {
            buffer.Set(i, text);
            continue;
        }
        // A number column's "2e3" (from a spreadsheet or CSV file) is the number 2000 its cell
        // shows and its sum adds; as text it would be joined to the other operand ("32e3").
        double exponentNumber = 0;
        if (Durvan::ReadExponentNumber(text, exponentNumber))
        {
            buffer.SetFloat(i, exponentNumber);
            continue;
        }
        // Any other text the one reading of number texts takes for no number ("۱۲ عدد",
        // "(1+2)*2") is joined as the text the cell holds, its digits read as ASCII as every
        // cell's are, never taken as the digits it holds. A figure beyond the amounts reads on as
        // the figure, so that its row is shown out of range.
        if (Durvan::ReadNumberText(cell).kind == Durvan::NumberReading::Kind::Text)
            buffer.SetText(i, text);
        else
            buffer.Set(i, Durvan::EvaluateSimpleExpression(text));
    }
}

void TRowCalculations::PopRow(const Durvan::TCalcValues &buffer, FormulaGrid &iGride, int iRow,
                              const LoadedRow *loaded) const
{
    for (const int d : DestCols.Items)
    {
        if (d < 0)
            continue;
        // The same number as the cell holds has the same text: nothing to write. What the cell
        // held is known from the row's loading while the grid has not changed since.
        double result = 0;
        if (buffer.ExactNumber(d, result))
        {
            quint64 changes = 0;
            bool held = false;
            double number = 0;
            if (loaded && loaded->counted && d < loaded->count && iGride.CellChanges(changes)
                && changes == loaded->changes)
            {
                held = loaded->exact[d];
                number = loaded->numbers[d];
            }
            else
                held = iGride.CellNumber(d, iRow, number);
            if (held && std::bit_cast<quint64>(result) == std::bit_cast<quint64>(number))
                continue;
            iGride.SetNumberCell(d, iRow, result, buffer.NumberForm(d));
            continue;
        }
        iGride.SetCell(d, iRow, buffer.At(d));
    }
}

void TRowCalculations::PushECList(Durvan::TCalcValues &buffer, const FormulaFieldList &iECList) const
{
    const int fields = std::min(iECList.FieldCount(), Durvan::TCalcValues::HIGH + 1);
    for (int i = 0; i < fields; ++i)
        buffer.Set(i, latinDigits(iECList.FieldText(i)));
}

void TRowCalculations::PopECList(const Durvan::TCalcValues &buffer, FormulaFieldList &iECList) const
{
    for (const int d : DestCols.Items)
    {
        if (d >= 0 && d < iECList.FieldCount())
            iECList.SetFieldText(d, buffer.At(d));
    }
}

bool TLogicExp::Evaluate(ValueResolver &resolver) const
{
    if (MiddleExp == TLogicType::leNone)
        return false;
    const QString left = resolver.Read(LeftSide, LeftSide);
    const QString right = resolver.Read(RightSide, RightSide);
    switch (MiddleExp)
    {
    case TLogicType::leEqual:
        return left.toLower() == right.toLower();
    case TLogicType::leNotEqual:
        return left.toLower() != right.toLower();
    case TLogicType::leLess:
        return Durvan::StrToFloatLoose(left, 0) < Durvan::StrToFloatLoose(right, 0);
    case TLogicType::leMore:
        return Durvan::StrToFloatLoose(left, 0) > Durvan::StrToFloatLoose(right, 0);
    default:
        return false;
    }
}

bool TLogicExps::CalcResult(ValueResolver &resolver) const
{
    if (Items.isEmpty())
        return true;
    bool result = Items.at(0).Evaluate(resolver);
    // Only the first join counts for the whole expression; sheets rely on that reading.
    const TLogicType join = Items.at(0).NextExp;
    for (qsizetype i = 1; i < Items.size(); ++i)
    {
        switch (join)
        {
        case TLogicType::leAND:
            if (result)
                result = Items.at(i).Evaluate(resolver);
            break;
        case TLogicType::leOR:
            if (!result)
                result = Items.at(i).Evaluate(resolver);
            break;
        case TLogicType::leXOR:
            result = result != Items.at(i).Evaluate(resolver);
            break;
        default:
            break;
        }
    }
    return result;
}

namespace Durvan
{
double ApplyWholeOperator(TOpratorType Opr, double Right, double Left)
{
    const qint64 r = wholeOperand(Right);
    const qint64 l = wholeOperand(Left);
    if (r == 0)
        return 0;
    return static_cast<double>(Opr == TOpratorType::otMod ? l % r : l / r);
}

QString EvaluateSimpleExpression(const QString &Text)
{
    // Most cells hold a plain number: without an operator the text stays as it is.
    bool anyOperator = false;
    for (const QChar c : Text)
    {
        switch (c.unicode())
        {
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'|':
        case u'\\':
        case u'x':
            anyOperator = true;
            break;
        case u' ':
        case u',':
        case u'.':
            break;
        default:
            if (c < u'0' || c > u'9')
                return Text; // ':' or any other character: no calculation
        }
    }
    if (!anyOperator)
        return Text;
    // A number with only a sign is a number, not a calculation: it keeps every decimal.
    const QString trimmed = Text.trimmed();
    if (trimmed.startsWith(u'-') && trimmed.count(u'.') <= 1
        && std::all_of(trimmed.begin() + 1, trimmed.end(),
                       [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); }))
        return Text;
    QString operand;
    bool started = false;
    bool point = false;
    double running = 0;
    TOpratorType previous = TOpratorType::otNone;
    for (const QChar c : Text)
    {
        if (c >= u'0' && c <= u'9')
        {
            operand += c;
            continue;
        }
        // The grid puts thousands separators into what is typed, so "1,500x2" is 1500 times 2.
        if (c == u' ' || c == u',')
            continue;
        if (c == u'.')
        {
            // 2.5x2 is 5; a second point in one operand is no number to calculate with.
            if (point)
                return Text;
            point = true;
            operand += c;
            continue;
        }
        const TOpratorType opr = c == u'x' ? TOpratorType::otMul : OperatorOfChar(c);
        if (opr == TOpratorType::otNone || opr == TOpratorType::otEqual)
            return Text;
        const double value = StrToFloatLoose(operand, 0);
        running = started ? ApplyNumericOperator(previous, value, running) : value;
        started = true;
        previous = opr;
        operand.clear();
        point = false;
    }
    if (!started)
        return Text;
    if (!operand.isEmpty())
        running = ApplyNumericOperator(previous, StrToFloatLoose(operand, 0), running);
    return CurrencyUnitsToText(CurrencyUnitsOf(running));
}
} // namespace Durvan
