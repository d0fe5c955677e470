/*
 * Handlers of the formula function library, found by name through FindFunction. Each handler shown
 * takes a Call: the first argument is in a1, later ones come from the value buffer through a2() to
 * a4(), and the context supplies the resolver, buffer and sheet. The small helpers below turn
 * texts into numbers and results into FormulaValue. Domain errors and overflow raise
 * FormulaCalcError.
 */
#include "sheet/FormulaLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QHash>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaCalendar.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/FormulaHost.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::FormulaLibrary
{
namespace
{
qint64 wholeOf(long double value)
{
    // 9.2e18 sits just under the largest qint64, so the cast below cannot overflow. NaN and
    // infinities raise as well.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18L)
        throw FormulaCalcError(u"Integer overflow"_s);
    return static_cast<qint64>(value);
}

// --- numbers

FormulaValue fnRound(const Call &c)
{
    const double x = num(c.a1);
    // Called only for its overflow check; the rounding itself is done separately.
    wholeOf(x);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return integer(RoundHalfAwayFromZero(x));
}

FormulaValue fnRoundUp(const Call &c)
{
    if (FormulaCalendar::IsTime(c.a1))
        return text(FormulaCalendar::RoundTimeUp(c.a1));
    // The amount in ten-thousandths: 2.3 gives 23000. Its remainder 3000 is above 0, so the result
    // is 3.
    const qint64 units = CurrencyUnitsOf(num(c.a1));
    if (units % 10000 > 0)
        return integer(units / 10000 + 1);
    // A whole amount has a remainder of 0 and comes back as itself.
    return FormulaValue::fromCurrencyUnits(units);
}

FormulaValue fnRoundDown(const Call &c)
{
    if (FormulaCalendar::IsTime(c.a1))
        return text(FormulaCalendar::RoundTimeDown(c.a1));
    // Truncates toward zero, so -2.7 gives -2.
    return integer(wholeOf(std::trunc(num(c.a1))));
}

FormulaValue fnRoundOff(const Call &c)
{
    // Only switches the buffer's rounding off. The 0 returned is the call's value.
    c.ctx->values.setRoundingSwitch(false);
    return integer(0);
}

FormulaValue fnRoundOn(const Call &c)
{
    c.ctx->values.setRoundingSwitch(true);
    return integer(0);
}

FormulaValue fnInt(const Call &c)
{
    // A time text gives its count of minutes rather than an integer parse of the text.
    if (FormulaCalendar::IsTime(c.a1))
        return integer(FormulaCalendar::TimeToMinutes(c.a1));
    return integer(toInt(c.a1, 0));
}

FormulaValue fnFloat(const Call &c)
{
    return real(num(c.a1));
}
FormulaValue fnTrunc(const Call &c)
{
    return integer(wholeOf(std::trunc(num(c.a1))));
}

FormulaValue fnFrac(const Call &c)
{
    const double x = num(c.a1);
    // Keeps the sign: -2.5 gives -0.5.
    return real(x - std::trunc(x));
}

FormulaValue fnPow(const Call &c)
{
    return real(std::pow(static_cast<long double>(num(c.a1)), static_cast<long double>(num(c.a2()))));
}

FormulaValue fnCube(const Call &c)
{
    const long double x = num(c.a1);
    return real(x * x * x);
}

FormulaValue fnSqr(const Call &c)
{
    const long double x = num(c.a1);
    return real(x * x);
}

FormulaValue fnSqrt(const Call &c)
{
    return real(std::sqrt(static_cast<long double>(num(c.a1))));
}
FormulaValue fnPi(const Call &)
{
    return real(std::numbers::pi_v<long double>);
}
FormulaValue fnSin(const Call &c)
{
    return real(std::sin(static_cast<long double>(num(c.a1))));
}
FormulaValue fnCos(const Call &c)
{
    return real(std::cos(static_cast<long double>(num(c.a1))));
}
FormulaValue fnTan(const Call &c)
{
    return real(std::tan(static_cast<long double>(num(c.a1))));
}

// 1/x raises for 0 instead of giving infinity.
long double reciprocal(long double x)
{
    // Checked exactly, so only a true 0 raises. Tiny values still give huge reciprocals, which
    // real() then checks.
    if (x == 0)
        throw FormulaCalcError(u"Division by zero"_s);
    return 1.0L / x;
}

FormulaValue fnCot(const Call &c)
{
    // Cotangent as 1/tan, so an argument whose tangent is 0 raises a division error.
    return real(reciprocal(std::tan(static_cast<long double>(num(c.a1)))));
}
FormulaValue fnAsin(const Call &c)
{
    return real(std::asin(static_cast<long double>(num(c.a1))));
}
FormulaValue fnAcos(const Call &c)
{
    return real(std::acos(static_cast<long double>(num(c.a1))));
}
FormulaValue fnAtan(const Call &c)
{
    return real(std::atan(static_cast<long double>(num(c.a1))));
}
FormulaValue fnAcot(const Call &c)
{
    // For 0 this raises instead of giving π/2.
    return real(std::atan(reciprocal(num(c.a1))));
}
FormulaValue fnSinh(const Call &c)
{
    return real(std::sinh(static_cast<long double>(num(c.a1))));
}
FormulaValue fnCosh(const Call &c)
{
    return real(std::cosh(static_cast<long double>(num(c.a1))));
}
FormulaValue fnTanh(const Call &c)
{
    return real(std::tanh(static_cast<long double>(num(c.a1))));
}
FormulaValue fnCoth(const Call &c)
{
    return real(reciprocal(std::tanh(static_cast<long double>(num(c.a1)))));
}

// --- texts

FormulaValue fnLen(const Call &c)
{
    // Counts UTF-16 code units of the text as given.
    return integer(c.a1.size());
}
FormulaValue fnTLen(const Call &c)
{
    return integer(TrimText(c.a1).size());
}
FormulaValue fnTrim(const Call &c)
{
    return text(TrimText(c.a1));
}
FormulaValue fnNumber(const Call &c)
{
    return text(CleanNumberText(c.a1, false, false));
}
FormulaValue fnNumbers(const Call &c)
{
    return real(num(CleanNumberText(c.a1, true, false)));
}

FormulaValue fnCopy(const Call &c)
{
    // The start is 1-based and clamped to at least 1. The count defaults to 1.
    const qint64 start = std::max<qint64>(toInt(c.a2(), 1), 1);
    const qint64 count = toInt(c.a3(), 1);
    // For example, "ABCDE", 2, 3 gives "BCD". A start past the end gives an empty text.
    if (count <= 0 || start > c.a1.size())
        return text(QString());
    return text(c.a1.mid(start - 1, count));
}

FormulaValue fnStrRep(const Call &c)
{
    const qint32 times = toInt(c.a2(), 1);
    if (times <= 0)
        return text(QString());
    // The size is checked in 64 bits before anything is built, so an oversized repeat raises
    // instead of allocating.
    if (static_cast<qint64>(times) * c.a1.size() > MAX_FORMULA_TEXT_LENGTH)
        throw FormulaCalcError(u"Text too long"_s);
    // The length is reported to the buffer through TakeText before the text is made.
    if (c.ctx)
        c.ctx->values.TakeText(times * c.a1.size());
    return text(c.a1.repeated(times));
}

FormulaValue fnPos(const Call &c)
{
    return integer(positionOf(c.a1, c.a2()));
}

FormulaValue fnGetCh(const Call &c)
{
    // 1-based position of one character. Out of range gives an empty text.
    const qint32 n = toInt(c.a2(), 0);
    if (n < 1 || n > c.a1.size())
        return text(QString());
    return text(QString(c.a1.at(n - 1)));
}

FormulaValue fnGetItem(const Call &c)
{
    TQKStrings list(c.a1);
    const qint32 n = toInt(c.a2(), 0);
    // The item index is 0-based. Out of range gives the third argument as a default.
    if (n < 0 || n >= list.GetCount())
        return text(c.a3());
    return text(list.GetItem(n));
}

bool isWordBreak(QChar ch)
{
    static const QString BREAKS = u" .,\r\n)]-/\\%+?!<>{}*"_s + QChar(0x061F) + QChar(0x060C);
    return BREAKS.contains(ch);
}

FormulaValue fnWordCount(const Call &c)
{
    // The first argument is read again through the resolver as a name, not used as it arrived.
    const QString source = c.ctx->resolver.Read(c.a1);
    const qint32 minimum = std::max(toInt(c.a2(), 1), 1);
    int words = 0;
    int run = 0;
    // The loop runs one step past the end, so the last run is counted too. With "ab c" and a
    // minimum of 2, the runs are 2 and 1, giving one word.
    for (qsizetype i = 0; i <= source.size(); ++i)
    {
        if (i < source.size() && !isWordBreak(source.at(i)))
        {
            ++run;
            continue;
        }
        if (run >= minimum)
            ++words;
        run = 0;
    }
    // The count comes back as text, not as an integer value.
    return text(QString::number(words));
}

FormulaValue fnStrCount(const Call &c)
{
    ValueResolver &resolver = c.ctx->resolver;
    const QString part = resolver.Read(c.a1);
    const QString whole = resolver.Read(c.a2());
    if (part.isEmpty() || whole.isEmpty())
        return integer(0);
    qint64 count = 0;
    // Searching again after each match counts matches without overlap: "aa" in "aaaa" is counted 2
    // times.
    for (qsizetype at = whole.indexOf(part); at >= 0; at = whole.indexOf(part, at + part.size()))
        ++count;
    return integer(count);
}

FormulaValue fnAutoFormat(const Call &c)
{
    // Without a context the default money decimals are used.
    return text(AutoFormatNumberText(c.a1, c.ctx ? c.ctx->moneyDecimals() : DEFAULT_MONEY_DECIMALS));
}
FormulaValue fnWords(const Call &c)
{
    return text(FormulaCalendar::ToWords(*c.ctx, c.a1));
}

// --- times and dates

FormulaValue fnHmTime(const Call &c)
{
    return text(FormulaCalendar::TimeText(c.a1));
}
FormulaValue fnHmTimeH(const Call &c)
{
    return integer(FormulaCalendar::TimeHours(c.a1));
}
FormulaValue fnHmTimeM(const Call &c)
{
    return integer(FormulaCalendar::TimeMinutesPart(c.a1));
}
FormulaValue fnToSolar(const Call &c)
{
    return text(FormulaCalendar::GregorianToSolar(c.a1));
}
FormulaValue fnToGregorian(const Call &c)
{
    return text(FormulaCalendar::SolarToGregorian(c.a1));
}
FormulaValue fnSolarDays(const Call &c)
{
    return text(FormulaCalendar::SolarDaysBetween(c.a1, c.a2()));
}
FormulaValue fnGregorianDays(const Call &c)
{
    return text(FormulaCalendar::GregorianDaysBetween(c.a1, c.a2()));
}

// --- percentages

// Base and part as ten-thousandths; a part written with '%' is that share of the base. Slot
// "_IFTRUE" receives the part, so a sheet can show the amount of a discount or tax.
qint64 percentPart(const Call &c, qint64 &base)
{
    // Both base and part become ten-thousandths. For base 200 that is 2,000,000.
    base = CurrencyUnitsOf(num(CleanNumberText(c.a2(), true, false)));
    qint64 part = CurrencyUnitsOf(num(CleanNumberText(c.a1, true, false)));
    // For part "10%": 2,000,000 × 100,000 / 100 / 1e8 = 20. CurrencyUnitsOf then turns that into
    // 200,000 units.
    if (c.a1.contains(u'%'))
        part = CurrencyUnitsOf(static_cast<long double>(base) * part / 100.0L / 1e8L);
    // The part is written back as money text. In the example this slot gets 20.
    c.ctx->values.Set(-31, FloatToMoneyText(static_cast<double>(part / 10000.0L), c.ctx->moneyDecimals()));
    return part;
}

FormulaValue fnCalcPm(const Call &c)
{
    qint64 base = 0;
    const qint64 part = percentPart(c, base);
    // Base minus part: 200 and "10%" give 180.
    return FormulaValue::fromCurrencyUnits(base - part);
}

FormulaValue fnCalcPp(const Call &c)
{
    qint64 base = 0;
    const qint64 part = percentPart(c, base);
    // Base plus part: 200 and "10%" give 220.
    return FormulaValue::fromCurrencyUnits(base + part);
}

} // namespace

QString Call::dest() const
{
    // A parsed call carries a destination slot and reads it now. A call evaluated from its token
    // uses the text handed in.
    return destSlot ? ctx->values.Get(*destSlot) : destValue;
}

QString Call::arg(int number) const
{
    // Argument 2 sits in ARG2_SLOT, argument 3 one slot below it, and so on, as storeArguments
    // writes them.
    return ctx->values.Get(ARG2_SLOT - (number - 2));
}

double num(const QString &text)
{
    // Loose parsing, so a text that is no number still gives a number and does not raise.
    return LooseNumber(text);
}

qint32 toInt(const QString &text, qint32 defaultValue)
{
    return StrToIntLoose(text, defaultValue);
}

FormulaValue text(QString value)
{
    return FormulaValue::fromText(std::move(value));
}

FormulaValue integer(qint64 value)
{
    return FormulaValue::fromInteger(value);
}

FormulaValue real(long double value)
{
    // Every float result goes through CheckedFloat before it becomes a value. The float functions
    // here do no checks of their own.
    return FormulaValue::fromFloat(CheckedFloat(value));
}

// Where a text stands in another, from 1; an empty text is found nowhere.
qsizetype positionOf(const QString &part, const QString &whole)
{
    // indexOf gives -1 when the part is not found, so the result is 0. "b" in "abc" gives 2.
    return part.isEmpty() ? 0 : whole.indexOf(part, 0, Qt::CaseSensitive) + 1;
}

FormulaValue choose(bool condition, const Call &call)
{
    // The third argument when the condition holds, the fourth otherwise, always as text.
    return text(condition ? call.a3() : call.a4());
}

Handler FindFunction(const QString &name)
{
    // Built once, on the first lookup. Keys are upper case, and the caller upper-cases the name
    // before looking it up.
    static const QHash<QString, Handler> table = {
        {u"ROUND"_s, &fnRound},
        {u"ROUNDU"_s, &fnRoundUp},
        {u"ROUNDD"_s, &fnRoundDown},
        {u"ROUNDOFF"_s, &fnRoundOff},
        {u"ROUNDON"_s, &fnRoundOn},
        {u"INT"_s, &fnInt},
        {u"FLOAT"_s, &fnFloat},
        {u"TRUNC"_s, &fnTrunc},
        {u"FRAC"_s, &fnFrac},
        {u"POW"_s, &fnPow},
        {u"CUBE"_s, &fnCube},
        {u"SQR"_s, &fnSqr},
        {u"SQRT"_s, &fnSqrt},
        {u"PI"_s, &fnPi},
        {u"SIN"_s, &fnSin},
        {u"COS"_s, &fnCos},
        {u"TAN"_s, &fnTan},
        {u"COT"_s, &fnCot},
        {u"ASIN"_s, &fnAsin},
        {u"ACOS"_s, &fnAcos},
        {u"ATAN"_s, &fnAtan},
        {u"ACOT"_s, &fnAcot},
        {u"SINH"_s, &fnSinh},
        {u"COSH"_s, &fnCosh},
        {u"TANH"_s, &fnTanh},
        {u"COTH"_s, &fnCoth},
        {u"LEN"_s, &fnLen},
        {u"TLEN"_s, &fnTLen},
        {u"TRIM"_s, &fnTrim},
        {u"NUMBER"_s, &fnNumber},
        {u"NUMBERS"_s, &fnNumbers},
        {u"COPY"_s, &fnCopy},
        {u"STRREP"_s, &fnStrRep},
        {u"POS"_s, &fnPos},
        {u"GETCH"_s, &fnGetCh},
        {u"GETITEM"_s, &fnGetItem},
        {u"WORDCOUNT"_s, &fnWordCount},
        {u"STRCOUNT"_s, &fnStrCount},
        {u"AUTOFORMAT"_s, &fnAutoFormat},
        {u"DNTOSTR"_s, &fnWords},
        {u"HMTIME"_s, &fnHmTime},
        {u"HMTIMEH"_s, &fnHmTimeH},
        {u"HMTIMEM"_s, &fnHmTimeM},
        {u"MILADITOHIJRI"_s, &fnToSolar},
        {u"HIJRITOMILADI"_s, &fnToGregorian},
        {u"HIJRIDAYBTW"_s, &fnSolarDays},
        {u"MILADIDAYBTW"_s, &fnGregorianDays},
        {u"CALCPM"_s, &fnCalcPm},
        {u"CALCPP"_s, &fnCalcPp},
        {u"IF"_s, &fnIf},
        {u"IFE"_s, &fnIfE},
        {u"IFM"_s, &fnIfM},
        {u"IFME"_s, &fnIfME},
        {u"IFL"_s, &fnIfL},
        {u"IFLE"_s, &fnIfLE},
        {u"IFLENE"_s, &fnIfLenE},
        {u"IFLENM"_s, &fnIfLenM},
        {u"IFLENL"_s, &fnIfLenL},
        {u"IFLENME"_s, &fnIfLenME},
        {u"IFLENLE"_s, &fnIfLenLE},
        {u"IFTLENE"_s, &fnIfTLenE},
        {u"IFTLENM"_s, &fnIfTLenM},
        {u"IFTLENL"_s, &fnIfTLenL},
        {u"IFTLENME"_s, &fnIfTLenME},
        {u"IFTLENLE"_s, &fnIfTLenLE},
        {u"IFCON"_s, &fnIfCon},
        {u"IFNCON"_s, &fnIfNCon},
        {u"IFHMTIME"_s, &fnIfHmTime},
        {u"SWITCH"_s, &fnSwitch},
        {u"SWITCHE"_s, &fnSwitchE},
        {u"GET"_s, &fnGet},
        {u"SET"_s, &fnSet},
        {u"CELLCOLOR"_s, &fnCellColor},
        {u"ROWCOLOR"_s, &fnRowColor},
        {u"COLCOLOR"_s, &fnColColor},
        {u"ADDTOROW"_s, &fnAddToRow},
        {u"CURTABLE"_s, &fnCurTable},
    };
    // An unknown name gives nullptr. The caller then still stores the arguments and evaluates the
    // call to 0.
    return table.value(name, nullptr);
}

} // namespace Durvan::FormulaLibrary
