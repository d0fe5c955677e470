#include "sheet/FormulaFunctions.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <numbers>

#include <QHash>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaCalendar.h"
#include "sheet/FormulaHost.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
bool roundingSwitch = false;

// The platform's "no colour" value, which the grid reads as "use the default colour".
constexpr TColor clNone = 0x1FFFFFFF;
// A text result longer than this would only exhaust memory; such a call is a calculation error.
constexpr qsizetype MAX_TEXT_LENGTH = 1 << 26;

constexpr int ARG2_SLOT = -30;

struct Call
{
    QString a1;
    QString destValue;
    int tableIndex = 0;
    // When the call runs inside a formula, its destination slot, read only when asked for.
    std::optional<int> destSlot;

    QString dest() const { return destSlot ? Durvan::CalcValues().Get(*destSlot) : destValue; }

    // Arguments 2 to 4 live in the buffer, so they may hold what an earlier call left there.
    QString arg(int number) const { return Durvan::CalcValues().Get(ARG2_SLOT - (number - 2)); }
    QString a2() const { return arg(2); }
    QString a3() const { return arg(3); }
    QString a4() const { return arg(4); }
};

using Handler = Durvan::FormulaValue (*)(const Call &call);

double num(const QString &text)
{
    return Durvan::LooseNumber(text);
}

qint32 toInt(const QString &text, qint32 defaultValue)
{
    return Durvan::StrToIntLoose(text, defaultValue);
}

Durvan::FormulaValue text(QString value)
{
    return Durvan::FormulaValue::fromText(std::move(value));
}

Durvan::FormulaValue integer(qint64 value)
{
    return Durvan::FormulaValue::fromInteger(value);
}

Durvan::FormulaValue real(long double value)
{
    return Durvan::FormulaValue::fromFloat(Durvan::CheckedFloat(value));
}

qint64 wholeOf(long double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18L)
        throw Durvan::FormulaCalcError(u"Integer overflow"_s);
    return static_cast<qint64>(value);
}

Durvan::FormulaValue choose(bool condition, const Call &call)
{
    return text(condition ? call.a3() : call.a4());
}

// --- numbers

Durvan::FormulaValue fnRound(const Call &c)
{
    const double x = num(c.a1);
    wholeOf(x);
    return integer(Durvan::RoundHalfAwayFromZero(x));
}

Durvan::FormulaValue fnRoundUp(const Call &c)
{
    if (Durvan::FormulaCalendar::IsTime(c.a1))
        return text(Durvan::FormulaCalendar::RoundTimeUp(c.a1));
    const qint64 units = Durvan::CurrencyUnitsOf(num(c.a1));
    if (units % 10000 > 0)
        return integer(units / 10000 + 1);
    return Durvan::FormulaValue::fromCurrencyUnits(units);
}

Durvan::FormulaValue fnRoundDown(const Call &c)
{
    if (Durvan::FormulaCalendar::IsTime(c.a1))
        return text(Durvan::FormulaCalendar::RoundTimeDown(c.a1));
    return integer(wholeOf(std::trunc(num(c.a1))));
}

Durvan::FormulaValue fnRoundOff(const Call &)
{
    roundingSwitch = false;
    return integer(0);
}

Durvan::FormulaValue fnRoundOn(const Call &)
{
    roundingSwitch = true;
    return integer(0);
}

Durvan::FormulaValue fnInt(const Call &c)
{
    if (Durvan::FormulaCalendar::IsTime(c.a1))
        return integer(Durvan::FormulaCalendar::TimeToMinutes(c.a1));
    return integer(toInt(c.a1, 0));
}

Durvan::FormulaValue fnFloat(const Call &c) { return real(num(c.a1)); }
Durvan::FormulaValue fnTrunc(const Call &c) { return integer(wholeOf(std::trunc(num(c.a1)))); }

Durvan::FormulaValue fnFrac(const Call &c)
{
    const double x = num(c.a1);
    return real(x - std::trunc(x));
}

Durvan::FormulaValue fnPow(const Call &c)
{
    return real(std::pow(static_cast<long double>(num(c.a1)), static_cast<long double>(num(c.a2()))));
}

Durvan::FormulaValue fnCube(const Call &c)
{
    const long double x = num(c.a1);
    return real(x * x * x);
}

Durvan::FormulaValue fnSqr(const Call &c)
{
    const long double x = num(c.a1);
    return real(x * x);
}

Durvan::FormulaValue fnSqrt(const Call &c) { return real(std::sqrt(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnPi(const Call &) { return real(std::numbers::pi_v<long double>); }
Durvan::FormulaValue fnSin(const Call &c) { return real(std::sin(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnCos(const Call &c) { return real(std::cos(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnTan(const Call &c) { return real(std::tan(static_cast<long double>(num(c.a1)))); }

// 1/x raises for 0 instead of giving infinity.
long double reciprocal(long double x)
{
    if (x == 0)
        throw Durvan::FormulaCalcError(u"Division by zero"_s);
    return 1.0L / x;
}

Durvan::FormulaValue fnCot(const Call &c) { return real(reciprocal(std::tan(static_cast<long double>(num(c.a1))))); }
Durvan::FormulaValue fnAsin(const Call &c) { return real(std::asin(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnAcos(const Call &c) { return real(std::acos(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnAtan(const Call &c) { return real(std::atan(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnAcot(const Call &c) { return real(std::atan(reciprocal(num(c.a1)))); }
Durvan::FormulaValue fnSinh(const Call &c) { return real(std::sinh(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnCosh(const Call &c) { return real(std::cosh(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnTanh(const Call &c) { return real(std::tanh(static_cast<long double>(num(c.a1)))); }
Durvan::FormulaValue fnCoth(const Call &c) { return real(reciprocal(std::tanh(static_cast<long double>(num(c.a1))))); }

// --- texts

Durvan::FormulaValue fnLen(const Call &c) { return integer(c.a1.size()); }
Durvan::FormulaValue fnTLen(const Call &c) { return integer(Durvan::TrimText(c.a1).size()); }
Durvan::FormulaValue fnTrim(const Call &c) { return text(Durvan::TrimText(c.a1)); }
Durvan::FormulaValue fnNumber(const Call &c) { return text(Durvan::CleanNumberText(c.a1, false, false)); }
Durvan::FormulaValue fnNumbers(const Call &c) { return real(num(Durvan::CleanNumberText(c.a1, true, false))); }

Durvan::FormulaValue fnCopy(const Call &c)
{
    const qint64 start = std::max<qint64>(toInt(c.a2(), 1), 1);
    const qint64 count = toInt(c.a3(), 1);
    if (count <= 0 || start > c.a1.size())
        return text(QString());
    return text(c.a1.mid(start - 1, count));
}

Durvan::FormulaValue fnStrRep(const Call &c)
{
    const qint32 times = toInt(c.a2(), 1);
    if (times <= 0)
        return text(QString());
    if (static_cast<qint64>(times) * c.a1.size() > MAX_TEXT_LENGTH)
        throw Durvan::FormulaCalcError(u"Text too long"_s);
    return text(c.a1.repeated(times));
}

// Where a text stands in another, from 1; an empty text is found nowhere.
qsizetype positionOf(const QString &part, const QString &whole)
{
    return part.isEmpty() ? 0 : whole.indexOf(part, 0, Qt::CaseSensitive) + 1;
}

Durvan::FormulaValue fnPos(const Call &c) { return integer(positionOf(c.a1, c.a2())); }

Durvan::FormulaValue fnGetCh(const Call &c)
{
    const qint32 n = toInt(c.a2(), 0);
    if (n < 1 || n > c.a1.size())
        return text(QString());
    return text(QString(c.a1.at(n - 1)));
}

Durvan::FormulaValue fnGetItem(const Call &c)
{
    TQKStrings list(c.a1);
    const qint32 n = toInt(c.a2(), 0);
    if (n < 0 || n >= list.GetCount())
        return text(c.a3());
    return text(list.GetItem(n));
}

bool isWordBreak(QChar ch)
{
    static const QString BREAKS = u" .,\r\n)]-/\\%+?!<>{}*"_s + QChar(0x061F) + QChar(0x060C);
    return BREAKS.contains(ch);
}

Durvan::FormulaValue fnWordCount(const Call &c)
{
    const QString source = Durvan::CurrentValueResolver().Read(c.a1);
    const qint32 minimum = std::max(toInt(c.a2(), 1), 1);
    int words = 0;
    int run = 0;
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
    return text(QString::number(words));
}

Durvan::FormulaValue fnStrCount(const Call &c)
{
    ValueResolver &resolver = Durvan::CurrentValueResolver();
    const QString part = resolver.Read(c.a1);
    const QString whole = resolver.Read(c.a2());
    if (part.isEmpty() || whole.isEmpty())
        return integer(0);
    qint64 count = 0;
    for (qsizetype at = whole.indexOf(part); at >= 0; at = whole.indexOf(part, at + part.size()))
        ++count;
    return integer(count);
}

Durvan::FormulaValue fnAutoFormat(const Call &c) { return text(Durvan::AutoFormatNumberText(c.a1)); }
Durvan::FormulaValue fnWords(const Call &c) { return text(Durvan::FormulaCalendar::ToWords(c.a1)); }

// --- times and dates

Durvan::FormulaValue fnHmTime(const Call &c) { return text(Durvan::FormulaCalendar::TimeText(c.a1)); }
Durvan::FormulaValue fnHmTimeH(const Call &c) { return integer(Durvan::FormulaCalendar::TimeHours(c.a1)); }
Durvan::FormulaValue fnHmTimeM(const Call &c) { return integer(Durvan::FormulaCalendar::TimeMinutesPart(c.a1)); }
Durvan::FormulaValue fnToSolar(const Call &c) { return text(Durvan::FormulaCalendar::GregorianToSolar(c.a1)); }
Durvan::FormulaValue fnToGregorian(const Call &c) { return text(Durvan::FormulaCalendar::SolarToGregorian(c.a1)); }
Durvan::FormulaValue fnSolarDays(const Call &c) { return text(Durvan::FormulaCalendar::SolarDaysBetween(c.a1, c.a2())); }
Durvan::FormulaValue fnGregorianDays(const Call &c)
{
    return text(Durvan::FormulaCalendar::GregorianDaysBetween(c.a1, c.a2()));
}

// --- percentages

// Base and part as ten-thousandths; a part written with '%' is that share of the base. Slot
// "_IFTRUE" receives the part, so a sheet can show the amount of a discount or tax.
qint64 percentPart(const Call &c, qint64 &base)
{
    base = Durvan::CurrencyUnitsOf(num(Durvan::CleanNumberText(c.a2(), true, false)));
    qint64 part = Durvan::CurrencyUnitsOf(num(Durvan::CleanNumberText(c.a1, true, false)));
    if (c.a1.contains(u'%'))
        part = Durvan::CurrencyUnitsOf(static_cast<long double>(base) * part / 100.0L / 1e8L);
    Durvan::CalcValues().Set(-31, Durvan::FloatToMoneyText(static_cast<double>(part / 10000.0L)));
    return part;
}

Durvan::FormulaValue fnCalcPm(const Call &c)
{
    qint64 base = 0;
    const qint64 part = percentPart(c, base);
    return Durvan::FormulaValue::fromCurrencyUnits(base - part);
}

Durvan::FormulaValue fnCalcPp(const Call &c)
{
    qint64 base = 0;
    const qint64 part = percentPart(c, base);
    return Durvan::FormulaValue::fromCurrencyUnits(base + part);
}

// --- conditions

Durvan::FormulaValue fnIf(const Call &c)
{
    return text(Durvan::TrimText(c.a1).toLower() == u"true"_s ? c.a2() : c.a3());
}

// Times when the pair reads as times, numbers when the first is a number, else texts.
int compareOperands(const QString &a, const QString &b)
{
    if (Durvan::FormulaCalendar::IsTimePair(a, b))
        return Durvan::FormulaCalendar::CompareTimes(a, b);
    if (Durvan::IsCalcNumber(a))
    {
        const double x = num(a);
        const double y = num(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return Durvan::TrimText(a).compare(Durvan::TrimText(b), Qt::CaseInsensitive);
}

Durvan::FormulaValue fnIfE(const Call &c) { return choose(compareOperands(c.a1, c.a2()) == 0, c); }
Durvan::FormulaValue fnIfM(const Call &c) { return choose(compareOperands(c.a1, c.a2()) > 0, c); }
Durvan::FormulaValue fnIfME(const Call &c) { return choose(compareOperands(c.a1, c.a2()) >= 0, c); }
Durvan::FormulaValue fnIfL(const Call &c) { return choose(compareOperands(c.a1, c.a2()) < 0, c); }
Durvan::FormulaValue fnIfLE(const Call &c) { return choose(compareOperands(c.a1, c.a2()) <= 0, c); }

qint64 lengthDiff(const Call &c, bool trimmed)
{
    const qint64 length = trimmed ? Durvan::TrimText(c.a1).size() : c.a1.size();
    return length - toInt(c.a2(), -1);
}

Durvan::FormulaValue fnIfLenE(const Call &c) { return choose(lengthDiff(c, false) == 0, c); }
Durvan::FormulaValue fnIfLenM(const Call &c) { return choose(lengthDiff(c, false) > 0, c); }
Durvan::FormulaValue fnIfLenL(const Call &c) { return choose(lengthDiff(c, false) < 0, c); }
Durvan::FormulaValue fnIfLenME(const Call &c) { return choose(lengthDiff(c, false) >= 0, c); }
Durvan::FormulaValue fnIfLenLE(const Call &c) { return choose(lengthDiff(c, false) <= 0, c); }
Durvan::FormulaValue fnIfTLenE(const Call &c) { return choose(lengthDiff(c, true) == 0, c); }
Durvan::FormulaValue fnIfTLenM(const Call &c) { return choose(lengthDiff(c, true) > 0, c); }
Durvan::FormulaValue fnIfTLenL(const Call &c) { return choose(lengthDiff(c, true) < 0, c); }
Durvan::FormulaValue fnIfTLenME(const Call &c) { return choose(lengthDiff(c, true) >= 0, c); }
Durvan::FormulaValue fnIfTLenLE(const Call &c) { return choose(lengthDiff(c, true) <= 0, c); }
Durvan::FormulaValue fnIfCon(const Call &c) { return choose(positionOf(c.a2(), c.a1) > 0, c); }
Durvan::FormulaValue fnIfNCon(const Call &c) { return choose(positionOf(c.a2(), c.a1) == 0, c); }
Durvan::FormulaValue fnIfHmTime(const Call &c) { return choose(Durvan::FormulaCalendar::IsTime(c.a1), c); }

Durvan::FormulaValue fnSwitch(const Call &c)
{
    switch (toInt(c.a1, 0))
    {
    case 0:
        return text(c.a2());
    case 1:
        return text(c.a3());
    case 2:
        return text(c.a4());
    default:
        return text(c.dest());
    }
}

Durvan::FormulaValue fnSwitchE(const Call &c)
{
    switch (toInt(c.a1, 0))
    {
    case 0:
        return text(c.a2());
    case 1:
        return text(c.a3());
    default:
        return text(c.a4());
    }
}

// --- named values and the sheet

Durvan::FormulaValue fnGet(const Call &c) { return text(Durvan::CurrentValueResolver().Read(c.a1)); }

Durvan::FormulaValue fnSet(const Call &c)
{
    ValueResolver &resolver = Durvan::CurrentValueResolver();
    resolver.Write(c.a1, resolver.Read(c.a2()));
    return integer(0);
}

FormulaGrid *gridOf(int tableIndex)
{
    FormulaSheetHost *host = Durvan::CurrentFormulaSheetHost();
    return host ? host->GridOfTable(tableIndex) : nullptr;
}

Durvan::FormulaValue fnCellColor(const Call &c)
{
    const qint32 column = toInt(c.a1, -1);
    const qint32 color = Durvan::StrToIntDef(c.a2(), -1);
    FormulaGrid *grid = gridOf(c.tableIndex);
    if (column >= 0 && color >= 0 && grid)
        grid->SetCellColor(column, Durvan::CurrentFormulaSheetHost()->LastCalculatedRow(c.tableIndex), color);
    return integer(0);
}

Durvan::FormulaValue fnRowColor(const Call &c)
{
    const TColor color = c.a1.compare(u"clnone"_s, Qt::CaseInsensitive) == 0 ? clNone : Durvan::StrToIntDef(c.a1, -1);
    FormulaSheetHost *host = Durvan::CurrentFormulaSheetHost();
    if (color >= 0 && host)
        host->SetGrideRowColor(c.tableIndex, host->LastCalculatedRow(c.tableIndex), color);
    return integer(0);
}

Durvan::FormulaValue fnColColor(const Call &c)
{
    const qint32 column = toInt(c.a1, 0);
    const qint32 color = Durvan::StrToIntDef(c.a2(), -1);
    FormulaGrid *grid = gridOf(c.tableIndex);
    if (column >= 0 && color >= 0 && grid)
    {
        for (int row = 1; row <= grid->RowCount() - 2; ++row)
            grid->SetCellColor(column, row, color);
    }
    return integer(0);
}

Durvan::FormulaValue fnAddToRow(const Call &c)
{
    // Columns 0 to 22 of the new row come from memory slots 10 to 32.
    constexpr int FIRST_SLOT = 10;
    constexpr int COLUMNS = 23;
    FormulaGrid *grid = gridOf(c.tableIndex);
    if (grid)
    {
        QStringList cells;
        for (int k = 0; k < COLUMNS; ++k)
            cells.append(Durvan::CalcValues().Get(-(FIRST_SLOT + k)));
        grid->AddBufferToRow(cells, c.a1.compare(u"true"_s, Qt::CaseInsensitive) == 0,
                             c.a2().compare(u"true"_s, Qt::CaseInsensitive) == 0, Durvan::StrToIntDef(c.a3(), -1));
    }
    return integer(0);
}

Durvan::FormulaValue fnCurTable(const Call &)
{
    FormulaSheetHost *host = Durvan::CurrentFormulaSheetHost();
    return integer(host ? host->ActiveTableIndex() : 0);
}

const QHash<QString, Handler> &functionTable()
{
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
    return table;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int slotOfNumberText(const QString &text)
{
    return static_cast<int>(std::floor(std::clamp(num(text), -1e6, 1e6)));
}
} // namespace

namespace Durvan
{
// One argument as the call was written: a buffer slot, a literal, or a name for the resolver.
struct FormulaCallArgument
{
    enum class Kind { NotGiven, Slot, Literal, Name };
    Kind kind = Kind::NotGiven;
    int slot = 0;
    QString text;
};

struct ParsedFormulaCall
{
    Handler handler = nullptr; // nullptr: an unknown function
    std::array<FormulaCallArgument, 4> arguments;
};

bool RoundingSwitch()
{
    return roundingSwitch;
}

void setRoundingSwitch(bool on)
{
    roundingSwitch = on;
}

std::shared_ptr<const ParsedFormulaCall> ParseFormulaCall(const QString &Token, const QStringList &Names)
{
    auto parsed = std::make_shared<ParsedFormulaCall>();
    if (!IsFunctionName(Token))
        return parsed;

    QString namePart = Token;
    const bool hasArguments = Token.indexOf(u'.', 3) >= 0;
    if (hasArguments)
    {
        TQKStrings list(Token);
        const QStringList tags{u"``"_s};
        const int count = std::min(list.GetCountSkipBetwenTagsByDelimiters({u'.'}, tags, true), 5);
        namePart = list.GetItemSkipBetwenTags(0, tags, true, QString(), u'.');
        for (int i = 1; i < count; ++i)
        {
            const QString item = list.GetItemSkipBetwenTags(i, tags, true, QString(), u'.');
            if (item.isEmpty())
                continue;
            // A number names a buffer slot ('3' is column 3, '_MEM2' memory slot 2); a literal
            // is read here once; anything else goes to the resolver on every call.
            FormulaCallArgument &argument = parsed->arguments[static_cast<std::size_t>(i - 1)];
            const QString resolved = ResolveFormulaName(Names, item);
            if (IsNumberText(resolved))
            {
                argument.kind = FormulaCallArgument::Kind::Slot;
                argument.slot = slotOfNumberText(resolved);
            }
            else if (item.size() > 1 && item.startsWith(u'`') && item.endsWith(u'`'))
            {
                argument.kind = FormulaCallArgument::Kind::Literal;
                argument.text = ApplyTextEscapes(item.mid(1, item.size() - 2));
            }
            else
            {
                argument.kind = FormulaCallArgument::Kind::Name;
                argument.text = item;
            }
        }
    }

    QString name = namePart.mid(2);
    qsizetype end = name.size();
    while (end > 1 && (isDigit(name.at(end - 1)) || name.at(end - 1) == u' '))
        --end;
    const QString digits = name.mid(end).remove(u' ');
    name.truncate(end);
    if (!hasArguments && !digits.isEmpty())
    {
        bool ok = false;
        const int n = digits.toInt(&ok);
        parsed->arguments[0].kind = FormulaCallArgument::Kind::Slot;
        parsed->arguments[0].slot = ok && n <= 32 ? -n : 0;
    }

    const auto handler = functionTable().constFind(name.toUpper());
    if (handler != functionTable().constEnd())
        parsed->handler = *handler;
    return parsed;
}

namespace
{
FormulaValue evaluateCall(const ParsedFormulaCall &Parsed, Call &call)
{
    for (std::size_t i = 0; i < Parsed.arguments.size(); ++i)
    {
        const FormulaCallArgument &argument = Parsed.arguments[i];
        QString value;
        switch (argument.kind)
        {
        case FormulaCallArgument::Kind::NotGiven:
            continue;
        case FormulaCallArgument::Kind::Slot:
            value = CalcValues().Get(argument.slot);
            break;
        case FormulaCallArgument::Kind::Literal:
            value = argument.text;
            break;
        case FormulaCallArgument::Kind::Name:
            value = CurrentValueResolver().Read(argument.text, argument.text);
            break;
        }
        if (i == 0)
            call.a1 = value;
        else
            CalcValues().Set(ARG2_SLOT - static_cast<int>(i - 1), value);
    }
    if (!Parsed.handler)
        return FormulaValue::fromInteger(0);
    return Parsed.handler(call);
}
} // namespace

FormulaValue EvaluateFormulaCall(const ParsedFormulaCall &Parsed, int DestSlot, int TableIndex)
{
    Call call{QString(), QString(), TableIndex, DestSlot};
    return evaluateCall(Parsed, call);
}

FormulaValue EvaluateFormulaFunction(const QString &Token, const QStringList &Names, const QString &DestValue,
                                     int TableIndex)
{
    Call call{QString(), DestValue, TableIndex, std::nullopt};
    return evaluateCall(*ParseFormulaCall(Token, Names), call);
}
} // namespace Durvan
