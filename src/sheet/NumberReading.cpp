#include "sheet/NumberReading.h"

#include <algorithm>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanException.h"
#include "sheet/FormulaValue.h"
#include "sheet/UnitCalculations.h"

namespace
{
using Kind = Durvan::NumberReading::Kind;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Signs and brackets of arithmetic, the grid's and others': digits on both sides of one are two
// numbers, never one.
bool isArithmetic(QChar c)
{
    switch (c.unicode())
    {
    case u'+':
    case u'-':
    case u'*':
    case u'/':
    case u'\\':
    case u'|':
    case u'x':
    case u'X':
    case u'(':
    case u')':
    case u'^':
    case u'=':
    case u'\u00D7': // ×
    case u'\u00F7': // ÷
        return true;
    default:
        return false;
    }
}

bool digitsAcrossArithmetic(const QString &text)
{
    bool digitBefore = false;
    bool signAfterDigit = false;
    for (const QChar c : text)
    {
        if (isDigit(c))
        {
            if (signAfterDigit)
                return true;
            digitBefore = true;
        }
        else if (digitBefore && isArithmetic(c))
            signAfterDigit = true;
    }
    return false;
}
Durvan::NumberReading withinAmounts(Durvan::NumberReading reading)
{
    if (!Durvan::FitsAmountValue(reading.value))
        reading.kind = Kind::OutOfRange;
    return reading;
}
} // namespace

namespace Durvan
{
NumberReading ReadNumberTextOrRaise(const QString &text)
{
    // Most cells hold a plain number, or nothing.
    if (text.isEmpty())
        return {};
    double value = 0;
    if (ReadPlainDecimal(text, value))
        return withinAmounts({Kind::Number, value});
    const QString latin = LatinNumberText(text);
    if (latin.trimmed().isEmpty())
        return {};
    // A sign alone ("x", "-") is no figure, whatever the calculation makes of it.
    if (std::none_of(latin.cbegin(), latin.cend(), isDigit))
        return {Kind::Text, 0};
    // The calculation hands back any text that is no calculation as it was.
    const QString worked = EvaluateSimpleExpression(latin);
    if (worked != latin)
        return withinAmounts({Kind::Calculation, StrToFloatLoose(worked, 0)});
    if (ReadExponentNumber(latin, value))
        return withinAmounts({Kind::Number, value});
    if (IsCalcNumber(latin))
        return withinAmounts({Kind::Number, StrToFloatLoose(latin, 0)});
    return {Kind::Text, digitsAcrossArithmetic(latin) ? 0 : StrToFloatLoose(latin, 0)};
}

NumberReading ReadNumberText(const QString &text)
{
    try
    {
        return ReadNumberTextOrRaise(text);
    }
    catch (const DurvanException &)
    {
        return {Kind::Text, 0};
    }
}

std::optional<double> TypedNumberValue(const QString &text)
{
    const NumberReading reading = ReadNumberText(text);
    if (reading.kind == Kind::Text || reading.kind == Kind::OutOfRange)
        return std::nullopt;
    return reading.value;
}

bool IsBeyondAmounts(const QString &text)
{
    try
    {
        return ReadNumberTextOrRaise(text).kind == Kind::OutOfRange;
    }
    catch (const DurvanException &)
    {
        // The calculation raises only for a result no whole number or amount holds.
        return true;
    }
}

double NumberCellValue(const QString &text)
{
    return ReadNumberText(text).value;
}

bool IsCalculationText(const QString &text)
{
    const QString latin = LatinNumberText(text).trimmed();
    if (latin.isEmpty() || !(isDigit(latin.front()) || latin.front() == u'-' || latin.front() == u'.')
        || !isDigit(latin.back()))
        return false;
    return ReadNumberText(latin).kind == Kind::Calculation;
}

bool IsNumberCellText(const QString &text)
{
    const QString latin = LatinNumberText(text).trimmed();
    double value = 0;
    return !latin.isEmpty() && (IsCalcNumber(latin) || IsCalculationText(latin) || ReadExponentNumber(latin, value))
           && ReadNumberText(latin).isNumber();
}
} // namespace Durvan
