/*
 * Reads and holds the formulas and conditions a sheet row is calculated with.
 * TRowCalculations::SetFormuls splits a comma list into TFormul objects. Each TFormul takes an
 * optional destination before its only unquoted ":" and splits the rest at operators into
 * TDataValue units; parseFormulaToken types each unit, mapping names to slot numbers through
 * FMapKeys. TLogicExps splits a condition at " & ", " | " and " ^ " into comparisons, and TIFCalcs
 * pairs each condition with its own formula set. TCalcValues holds slot values: it keeps numbers
 * and makes their text only when the text is read, and it caches how a text reads as a number.
 */
#include "sheet/UnitCalculations.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/SheetTexts.h"

using namespace Qt::Literals::StringLiterals;

// The index of each character is the value of its TOpratorType, as OperatorOfChar casts it. Slot 0
// is empty and stands for otNone.
const std::array<QChar, 8> OPERATOR_CHARS = {QChar(), u'+', u'-', u'*', u'/', u':', u'|', u'\\'};
const std::array<QChar, 8> LOGIC_CHARS = {QChar(), u':', u'`', u'<', u'>', u'&', u'|', u'^'};

namespace
{
constexpr QChar BACKQUOTE = u'`';

// Shared by the whole process and read through FormulaDebugMode. When it is on, bad slot addresses
// throw FormulaParseError.
bool debugMode = false;

void logFormulaError(const QString &caption, const QString &text)
{
    qCWarning(lcSheet).noquote() << caption << text;
}

// setFormulaErrorReporter replaces this, and a null reporter brings back the logging default.
Durvan::FormulaErrorReporter errorReporter = &logFormulaError;

// ":" is not a split point here, unlike in OPERATOR_CHARS: SetFormul reads an unquoted ":" only as
// the destination mark.
bool isExpressionOperator(QChar c)
{
    return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'|' || c == u'\\';
}

// The positions of a character that stand outside backquoted text.
QList<qsizetype> positionsOutsideBackquotes(const QString &text, QChar wanted)
{
    // Each backquote flips the quoted state, so an unmatched backquote hides every later
    // character.
    QList<qsizetype> found;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text.at(i);
        if (c == BACKQUOTE)
            quoted = !quoted;
        else if (!quoted && c == wanted)
            found.append(i);
    }
    return found;
}

int floorSlot(const QString &text)
{
    // "2.7" gives slot 2 and "-0.5" gives -1. Values beyond a million become HIGH + 1 before the
    // int cast, so the cast cannot overflow.
    const double value = std::floor(Durvan::StrToFloatLoose(text, 0));
    if (value < -1e6 || value > 1e6)
        return Durvan::TCalcValues::HIGH + 1; // outside the buffer either way
    return static_cast<int>(value);
}

QString addressingMessage(int slot)
{
    return u"Error in Addressing, Index \""_s + QString::number(slot) + u"\" is not valid address in table."_s;
}

// The name is resolved first. If CleanNumberText changes it, the token is not a plain number and
// becomes backquoted text, a "__" function call, or a control value read from the floor of its
// text. Otherwise "00…" longer than two characters is a string table slot, "0…" longer than one is
// a literal number ("0.5" gives 0.5), and anything else is a table slot. For example "_MEM5"
// resolves to "-5" and becomes table slot -5.
TDataValue parseFormulaToken(const QStringList &names, const QString &token, TOpratorType opr)
{
    TDataValue unit;
    const QString r = Durvan::ResolveFormulaName(names, Durvan::TrimText(token));
    unit.SetValue(r, opr);
    const QString c = Durvan::CleanNumberText(r, true, false);
    if (r.compare(c, Qt::CaseInsensitive) != 0)
    {
        if (r.size() > 1 && r.startsWith(BACKQUOTE) && r.endsWith(BACKQUOTE))
        {
            unit.ValueType = TDataValueType::dtText;
            unit.Value = Durvan::ApplyTextEscapes(r.mid(1, r.size() - 2));
        }
        else if (Durvan::IsFunctionName(r))
        {
            unit.ValueType = TDataValueType::dtFunction;
            unit.Call = Durvan::ParseFormulaCall(r, names);
        }
        else
        {
            unit.ValueType = TDataValueType::dtControlValue;
            unit.Slot = floorSlot(r);
        }
        return unit;
    }
    if (r.size() > 2 && r.startsWith(u"00"_s))
        unit.ValueType = TDataValueType::dtInTableStr;
    else if (r.size() > 1 && r.startsWith(u'0'))
    {
        unit.ValueType = TDataValueType::dtNumber;
        unit.Number = Durvan::StrToFloatLoose(r, 0);
        // A non-finite number leaves OperandIsNumber as it was.
        if (std::isfinite(unit.Number))
            unit.OperandIsNumber = Durvan::FormulaValue::fromFloat(unit.Number).calcNumber(unit.Operand);
        return unit;
    }
    else
        unit.ValueType = TDataValueType::dtInTable;
    unit.Slot = floorSlot(r);
    // The throw loses this unit. AddFormul catches it and keeps the units read before it.
    if (Durvan::FormulaDebugMode() && unit.Slot >= names.size())
        throw Durvan::FormulaParseError(addressingMessage(unit.Slot));
    return unit;
}
} // namespace

void TDataValue::SetValue(const QString &iValue, TOpratorType iOpr)
{
    Value = iValue;
    Opr = iOpr;
}

void TFormul::Clear()
{
    Dest = -1;
    FHaveDest = false;
    Units.clear();
}

void TFormul::AddUnit(const TDataValue &iDataValue)
{
    Units.append(iDataValue);
}

// Spaces outside backquotes are removed first. Exactly one unquoted ":" splits the destination
// from the expression, so "Total:Price*Count" writes to the slot of "Total". With no ":" or
// several, the whole text is the expression.
void TFormul::SetFormul(const QString &iFormul)
{
    Clear();
    const QString text = Durvan::RemoveSpacesOutsideBackquotes(iFormul);
    QString expression = text;
    bool badDestination = false;
    const QList<qsizetype> colons = positionsOutsideBackquotes(text, u':');
    if (colons.size() == 1)
    {
        const QString destName = Durvan::ResolveFormulaName(FMapKeys, Durvan::TrimText(text.left(colons.first())));
        // A destination that does not resolve to a whole number becomes -1 here.
        const int dest = Durvan::StrToIntDef(destName, -1);
        // A destination outside the buffer would write into nothing (or into memory that is
        // not the buffer's): such a formula is one without destination.
        if (Durvan::TCalcValues::InRange(dest))
        {
            Dest = dest;
            FHaveDest = true;
        }
        else
            badDestination = true;
        expression = text.mid(colons.first() + 1);
    }

    bool quoted = false;
    qsizetype start = 0;
    // The loop runs one step past the end so the last token is added with otNone. Each unit
    // carries the operator that follows it: "a+b*c" gives a(+), b(*), c(none).
    for (qsizetype i = 0; i <= expression.size(); ++i)
    {
        const bool atEnd = i == expression.size();
        const QChar c = atEnd ? QChar() : expression.at(i);
        if (!atEnd && c == BACKQUOTE)
            quoted = !quoted;
        if (!atEnd && (quoted || !isExpressionOperator(c)))
            continue;
        const QString token = expression.mid(start, i - start);
        // An empty token stops the reading. It comes from a leading operator, two operators in a
        // row or a trailing one, so "-5" gives no units, and "a++b" keeps only a.
        if (token.isEmpty())
            break;
        AddUnit(parseFormulaToken(FMapKeys, token, atEnd ? TOpratorType::otNone : Durvan::OperatorOfChar(c)));
        start = i + 1;
    }
    // The error is thrown only after the expression is read, so the formula keeps its units and
    // stays without destination.
    if (badDestination && Durvan::FormulaDebugMode())
    {
        const QString destText = text.left(colons.first());
        throw Durvan::FormulaParseError(addressingMessage(
            Durvan::StrToIntDef(Durvan::ResolveFormulaName(FMapKeys, Durvan::TrimText(destText)), -1)));
    }
}

TRowCalculations::~TRowCalculations()
{
    Clear();
}

void TRowCalculations::Clear()
{
    FFormuls.clear();
    EffectiveCols.Clear();
    DestCols.Clear();
}

void TRowCalculations::AddFormul(const QString &iFormul)
{
    TFormul formula;
    formula.FMapKeys = FMapKeys;
    try
    {
        formula.SetFormul(iFormul);
    }
    catch (const Durvan::FormulaParseError &error)
    {
        // The formula is still appended, with the units read before the failure.
        errorReporter(u"Code Error"_s,
                      u"Error in Code :"_s + u'\n' + iFormul + u"\n\n"_s + u"Details :"_s + u'\n' + error.message());
        // SetFormul left the units it read before the failure in the formula.
    }
    FFormuls.append(formula);
}

void TRowCalculations::SetFormuls(const QString &iFormuls)
{
    Clear();
    TQKStrings list(iFormuls);
    const QStringList tags{u"``"_s};
    // Counting every ',' (also those inside backquotes) is how the lists have always been read:
    // a quoted ',' adds an empty formula at the end, which does nothing.
    const int count = static_cast<int>(iFormuls.count(u',')) + 1;
    const QStringList items = list.GetItemsSkipBetwenTags(tags, true, u',');
    // items.value gives an empty text past the end of the list, and an empty text makes a formula
    // with no destination and no units.
    for (int i = 0; i < count; ++i)
        AddFormul(items.value(i));

    for (const TFormul &formula : std::as_const(FFormuls))
    {
        // A formula without destination adds -1 here too. AddUniq keeps each slot once.
        EffectiveCols.AddUniq(formula.Dest);
        DestCols.AddUniq(formula.Dest);
        for (const TDataValue &unit : formula.Units)
        {
            // Only units that read a slot count as effective columns; numbers, texts and function
            // calls do not.
            if (unit.ValueType == TDataValueType::dtInTable || unit.ValueType == TDataValueType::dtInTableStr
                || unit.ValueType == TDataValueType::dtControlValue)
                EffectiveCols.AddUniq(unit.Slot);
        }
    }
}

bool TRowCalculations::Evaluates() const
{
    // The empty formulas that extra commas add are left out here.
    return std::any_of(FFormuls.cbegin(), FFormuls.cend(),
                       [](const TFormul &formula) { return formula.FHaveDest || !formula.Units.isEmpty(); });
}

// The comparison characters are tried in order, and the first one that occurs exactly once splits
// the text. "a<b" gives leLess, while in "a:b:c" the ":" occurs twice and is skipped. With none,
// the result is false and leNone.
bool TLogicExp::AddLogicExp(const QString &iStrLogic, TLogicType iNextLogicExp)
{
    NextExp = iNextLogicExp;
    const struct
    {
        QChar ch;
        TLogicType type;
    } comparisons[] = {{u':', TLogicType::leEqual},
                       {BACKQUOTE, TLogicType::leNotEqual},
                       {u'<', TLogicType::leLess},
                       {u'>', TLogicType::leMore}};
    for (const auto &comparison : comparisons)
    {
        if (iStrLogic.count(comparison.ch) != 1)
            continue;
        const qsizetype at = iStrLogic.indexOf(comparison.ch);
        LeftSide = Durvan::TrimText(iStrLogic.left(at));
        RightSide = Durvan::TrimText(iStrLogic.mid(at + 1));
        MiddleExp = comparison.type;
        return true;
    }
    MiddleExp = TLogicType::leNone;
    return false;
}

void TLogicExps::setExpression(const QString &text)
{
    m_expression = text;
    parse(text);
}

// The earliest join splits off one comparison at a time. "a:1 & b>2 | c`3" gives (a:1, AND), (b>2,
// OR) and (c`3, none), so each item holds the join that links it to the next item.
void TLogicExps::parse(const QString &text)
{
    Items.clear();
    const struct
    {
        QString join;
        TLogicType type;
    } joins[] = {{u" & "_s, TLogicType::leAND}, {u" | "_s, TLogicType::leOR}, {u" ^ "_s, TLogicType::leXOR}};
    QString rest = text;
    for (;;)
    {
        qsizetype earliest = -1;
        int which = -1;
        for (int j = 0; j < 3; ++j)
        {
            const qsizetype at = rest.indexOf(joins[j].join);
            if (at >= 0 && (earliest < 0 || at < earliest))
            {
                earliest = at;
                which = j;
            }
        }
        if (which < 0)
            break;
        // The comparison ends at the first join character, even one without spaces around it.
        const qsizetype cut = rest.indexOf(joins[which].join.at(1));
        TLogicExp comparison;
        comparison.AddLogicExp(Durvan::TrimText(rest.left(cut)), joins[which].type);
        Items.append(comparison);
        // Skips the join together with its two spaces.
        rest = rest.mid(earliest + 3);
    }
    // An empty tail adds nothing. Otherwise the last comparison gets leNone, and AddLogicExp trims
    // its two sides.
    if (!Durvan::TrimText(rest).isEmpty())
    {
        TLogicExp comparison;
        comparison.AddLogicExp(rest, TLogicType::leNone);
        Items.append(comparison);
    }
}

bool TLogicExps::CalcExps(const QString &iExps, ValueResolver &resolver)
{
    // Parses again on each call and leaves m_expression as it was.
    parse(iExps);
    return CalcResult(resolver);
}

void TIFCalcs::AddIFCalc(const QString &iLogicExp, const QString &iCalc, const QStringList &iMapKeys)
{
    // The list owns each IF through unique_ptr. FMapKeys are set before SetFormuls because
    // SetFormul resolves names through them.
    auto calc = std::make_unique<TIFCalc>();
    calc->LogicExp.setExpression(iLogicExp);
    calc->CalcFormul.FMapKeys = iMapKeys;
    calc->CalcFormul.SetFormuls(iCalc);
    m_items.push_back(std::move(calc));
}

// True when any condition's formulas write the slot.
bool TIFCalcs::DestsContains(int iItem) const
{
    for (const auto &calc : m_items)
    {
        if (calc->CalcFormul.DestCols.Contains(iItem))
            return true;
    }
    return false;
}

namespace Durvan
{
QString TCalcValues::Get(int slot) const
{
    // At itself does not check the slot; Get returns an empty text for one out of range.
    return InRange(slot) ? At(slot) : QString();
}

// A kept number gets its text only when the text is first read. The text is made in its recorded
// form, and the slot's spare string is passed to AssignFloatText.
const QString &TCalcValues::At(int slot) const
{
    const Slot &s = slotAt(slot);
    if (s.textStale)
    {
        AssignFloatText(s.text, s.number, s.textForm, &s.spare);
        s.textStale = false;
    }
    return s.text;
}

void TCalcValues::Set(int slot, const QString &text)
{
    if (!InRange(slot))
        return;
    Slot &s = slotAt(slot);
    // A row's text cells come in again for each formula set of the row. A slot that holds the
    // very same text (shared storage is never written in place) keeps it, and what it reads as.
    if (!s.hasNumber && s.text.isSharedWith(text) && s.text.constData() == text.constData()
        && s.text.size() == text.size())
        return;
    // The old text goes to spare only when this slot alone holds it and spare is empty, and never
    // when the caller passes the slot's own text.
    if (&text != &s.text && s.text.isDetached() && s.spare.isNull())
        s.spare = std::move(s.text);
    s.text = text;
    s.textStale = false;
    s.hasNumber = false;
    // -1 means the text has not yet been read as a number; 0 means it is not a number and 1 that
    // it is.
    s.reading = -1;
}

void TCalcValues::SetText(int slot, const QString &text)
{
    Set(slot, text);
    if (InRange(slot))
    {
        // The slot is fixed as text, so "12" written here never reads as a number.
        slotAt(slot).reading = 0;
        slotAt(slot).number = 0;
    }
}

// A number comes back exactly. A text is read through ReadCalcNumber on the first call, and later
// calls reuse that reading.
FormulaValue TCalcValues::Value(int slot) const
{
    if (!InRange(slot))
        return FormulaValue::fromText(QString());
    const Slot &s = slotAt(slot);
    if (s.hasNumber)
        return FormulaValue::fromExactFloat(s.number);
    // Read as a number once, however many formulas of the row read the slot.
    if (s.reading < 0)
    {
        double number = 0;
        s.reading = ReadCalcNumber(s.text, number) ? 1 : 0;
        s.number = number;
    }
    return FormulaValue::fromTextWithReading(s.text, s.reading == 1, s.number);
}

// Shares the cached reading with Value. out gets the stored number even when false is returned.
bool TCalcValues::readCalcNumber(int slot, double &out) const
{
    if (!InRange(slot))
        return false;
    const Slot &s = slotAt(slot);
    if (!s.hasNumber && s.reading < 0)
    {
        double number = 0;
        s.reading = ReadCalcNumber(s.text, number) ? 1 : 0;
        s.number = number;
    }
    out = s.number;
    return s.hasNumber || s.reading == 1;
}

bool TCalcValues::PlainNumber(int slot, double &value) const
{
    if (!InRange(slot) || !slotAt(slot).hasNumber)
        return false;
    value = slotAt(slot).number;
    // A kept number's text has at most 15 digits. Only a negative one with a point can pass
    // the 16 characters of a plain decimal, and not below a million.
    return value >= 0 || value > -1e6 || value == std::trunc(value);
}

// A text keeps the reading FormulaValue already knows. A Float outside the amount range stores the
// out-of-range text. A value that reads back exactly is kept as a number with its text form. An
// inexact Float is stored as text at once, and any other inexact kind as its own text.
void TCalcValues::SetValue(int slot, const FormulaValue &value)
{
    if (!InRange(slot))
        return;
    if (value.isText())
    {
        double number = 0;
        const int reading = value.knownReading(number);
        Set(slot, value.toText());
        Slot &s = slotAt(slot);
        s.reading = static_cast<qint8>(reading);
        s.number = number;
        return;
    }
    if (value.kind() == FormulaValue::Kind::Float && !FitsAmountValue(value.numericValue()))
    {
        storeOutOfRange(slot);
        return;
    }
    const bool exact = value.readsBackExactly();
    if (!exact && value.kind() != FormulaValue::Kind::Float)
    {
        Set(slot, value.toText());
        return;
    }
    if (exact)
        keepNumber(slotAt(slot), value.numericValue(), value.textForm());
    else
        storeFloatText(slot, value.numericValue());
}

void TCalcValues::storeOutOfRange(int slot)
{
    Set(slot, SheetTexts::AmountOutOfRange);
}

void TCalcValues::storeFloatText(int slot, double value)
{
    Slot &s = slotAt(slot);
    // The text is made now rather than on reading, and the slot holds no number.
    AssignFloatText(s.text, value, -2, &s.spare);
    s.textStale = false;
    s.hasNumber = false;
    s.reading = -1;
}

bool FormulaDebugMode()
{
    return debugMode;
}

void setFormulaDebugMode(bool on)
{
    debugMode = on;
}

void setFormulaErrorReporter(FormulaErrorReporter reporter)
{
    errorReporter = reporter ? reporter : &logFormulaError;
}

// True for "_" followed by an ASCII letter: "_a" counts, "_1" and "_" do not.
bool IsMemorySlotName(const QString &Name)
{
    if (Name.size() < 2 || Name.at(0) != u'_')
        return false;
    const char16_t c = Name.at(1).unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// "_MEM0" to "_MEM32" give 0 to -32, while "_MEM33" and any unknown name give 0. "_IFEXP",
// "_IFTRUE" and "_IFFALSE" give -30, -31 and -32, so "_MEM30" and "_IFEXP" name the same slot.
int MemorySlotOfName(const QString &Name)
{
    if (!IsMemorySlotName(Name))
        return 0;
    if (Name.startsWith(u"_MEM"_s, Qt::CaseInsensitive))
    {
        const QString digits = Name.mid(4);
        if (!digits.isEmpty() && IsDigitsOnly(digits))
        {
            bool ok = false;
            const int number = digits.toInt(&ok);
            return ok && number <= 32 ? -number : 0;
        }
    }
    const QString word = Name.mid(1);
    if (word.compare(u"IFEXP"_s, Qt::CaseInsensitive) == 0)
        return -30;
    if (word.compare(u"IFTRUE"_s, Qt::CaseInsensitive) == 0)
        return -31;
    if (word.compare(u"IFFALSE"_s, Qt::CaseInsensitive) == 0)
        return -32;
    return 0;
}

bool IsFunctionName(const QString &Name)
{
    return Name.size() >= 3 && Name.startsWith(u"__"_s);
}

// A memory name becomes "-N", and an unknown one becomes "-0". Other names are matched without
// case from the end, so a later duplicate wins and its index comes back as text. An unmatched
// token comes back as written.
QString ResolveFormulaName(const QStringList &Names, const QString &Token)
{
    if (IsMemorySlotName(Token))
        return u'-' + QString::number(std::abs(MemorySlotOfName(Token)));
    for (qsizetype i = Names.size() - 1; i >= 0; --i)
    {
        if (Names.at(i).compare(Token, Qt::CaseInsensitive) == 0)
            return QString::number(i);
    }
    return Token;
}

TOpratorType OperatorOfChar(QChar Ch)
{
    for (std::size_t i = 1; i < OPERATOR_CHARS.size(); ++i)
    {
        if (OPERATOR_CHARS[i] == Ch)
            return static_cast<TOpratorType>(i);
    }
    return TOpratorType::otNone;
}

// The operator latest in OPERATOR_CHARS wins, not the first in the text: "a+b*c" and "a*b+c" both
// give the "*" type.
TOpratorType OperatorInText(const QString &Text, TOpratorType Default)
{
    TOpratorType found = Default;
    for (std::size_t i = 1; i < OPERATOR_CHARS.size(); ++i)
    {
        if (Text.contains(OPERATOR_CHARS[i]))
            found = static_cast<TOpratorType>(i);
    }
    return found;
}

QString RemoveOperatorChars(const QString &Text)
{
    QString result;
    result.reserve(Text.size());
    for (const QChar c : Text)
    {
        if (OperatorOfChar(c) == TOpratorType::otNone)
            result += c;
    }
    return result;
}

bool IsCalcNumber(const QString &Value)
{
    const QString text = TrimText(LatinNumberText(Value));
    // A result very small or very large is stored in exponent form, as a formula writes it
    // ("-9.99200722162641E-17"): it is still that number, and must not be joined to the next
    // operand as text.
    static const QRegularExpression exponentForm(u"^-?[0-9](\\.[0-9]+)?E-?[0-9]+$"_s);
    if (exponentForm.match(text).hasMatch())
        return true;
    // Digits may mix with "%", "-", "." and ",", and at least one digit is needed: "1-2" is true,
    // while "-" and "" are false.
    bool digit = false;
    for (const QChar c : text)
    {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u'%' && c != u'-' && c != u'.' && c != u',')
            return false;
    }
    return digit;
}

bool IsDigitText(const QString &Value)
{
    return IsDigitsOnly(TrimText(Value));
}

// GetSet true returns a copy of iValue holding the list's text. False writes iValue's text into
// the list and returns an empty TDataValue.
TDataValue TQVStringsGetSet(TQVStrings &list, const TDataValue &iValue, bool GetSet)
{
    if (GetSet)
    {
        TDataValue result = iValue;
        result.Value = list.Text();
        return result;
    }
    list.setText(iValue.Value);
    return TDataValue();
}
} // namespace Durvan
