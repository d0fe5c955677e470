#include "sheet/FormulaFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaLibrary.h"
#include "sheet/UnitCalculations.h"
#include "sheet/ValueResolver.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using Durvan::FormulaLibrary::ARG2_SLOT;
using Durvan::FormulaLibrary::Call;
using Durvan::FormulaLibrary::Handler;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int slotOfNumberText(const QString &text)
{
    return static_cast<int>(std::floor(std::clamp(Durvan::LooseNumber(text), -1e6, 1e6)));
}
} // namespace

namespace Durvan
{
// One argument as the call was written: a buffer slot, a literal, or a name for the resolver.
struct FormulaCallArgument
{
    enum class Kind
    {
        NotGiven,
        Slot,
        Literal,
        Name
    };
    Kind kind = Kind::NotGiven;
    int slot = 0;
    QString text;
    // A literal that is a plain decimal, and its number.
    bool plain = false;
    double number = 0;
};

struct ParsedFormulaCall
{
    Handler handler = nullptr; // nullptr: an unknown function
    int comparison = 0;        // FormulaLibrary::ComparisonChoice of the handler
    std::array<FormulaCallArgument, 4> arguments;
};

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
                argument.plain = ReadPlainDecimal(argument.text, argument.number);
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

    parsed->handler = FormulaLibrary::FindFunction(name.toUpper());
    parsed->comparison = FormulaLibrary::ComparisonChoice(parsed->handler);
    return parsed;
}

namespace
{
// An argument that is a plain decimal without being written as text or read from it: a literal
// read so when the call was parsed, or a slot that keeps such a number.
bool plainArgument(const TCalcValues &buffer, const FormulaCallArgument &argument, double &out)
{
    if (argument.kind == FormulaCallArgument::Kind::Literal)
    {
        out = argument.number;
        return argument.plain;
    }
    return argument.kind == FormulaCallArgument::Kind::Slot && buffer.PlainNumber(argument.slot, out);
}

// Stores the arguments from `first` on: the first in the call, the others in their slots.
void storeArguments(const ParsedFormulaCall &Parsed, Call &call, std::size_t first)
{
    static const QString outside;
    TCalcValues &buffer = call.ctx->values;
    for (std::size_t i = first; i < Parsed.arguments.size(); ++i)
    {
        const FormulaCallArgument &argument = Parsed.arguments[i];
        // Slots and literals are passed on without a copy of their own.
        QString resolved;
        const QString *value = &resolved;
        switch (argument.kind)
        {
        case FormulaCallArgument::Kind::NotGiven:
            continue;
        case FormulaCallArgument::Kind::Slot:
            value = TCalcValues::InRange(argument.slot) ? &buffer.At(argument.slot) : &outside;
            break;
        case FormulaCallArgument::Kind::Literal:
            value = &argument.text;
            break;
        case FormulaCallArgument::Kind::Name:
            resolved = call.ctx->resolver.Read(argument.text, argument.text);
            break;
        }
        if (i == 0)
            call.a1 = *value;
        else
            buffer.Set(ARG2_SLOT - static_cast<int>(i - 1), *value);
    }
}

FormulaValue evaluateCall(const ParsedFormulaCall &Parsed, Call &call)
{
    // A comparison of two plain numbers, as most rows make it, compares the numbers: the first
    // is not written as text and neither is read back. Only the choice reads the call's first
    // argument, so it is not stored.
    double left = 0;
    double right = 0;
    if (Parsed.comparison != 0 && plainArgument(call.ctx->values, Parsed.arguments[0], left)
        && plainArgument(call.ctx->values, Parsed.arguments[1], right))
    {
        storeArguments(Parsed, call, 1);
        return FormulaLibrary::choose(FormulaLibrary::ComparisonChooses(Parsed.comparison, left, right), call);
    }
    storeArguments(Parsed, call, 0);
    if (!Parsed.handler)
        return FormulaValue::fromInteger(0);
    return Parsed.handler(call);
}
} // namespace

FormulaValue EvaluateFormulaCall(const FormulaContext &Context, const ParsedFormulaCall &Parsed, int DestSlot,
                                 int TableIndex)
{
    Call call{QString(), QString(), TableIndex, DestSlot, &Context};
    return evaluateCall(Parsed, call);
}

FormulaValue EvaluateFormulaFunction(const FormulaContext &Context, const QString &Token, const QStringList &Names,
                                     const QString &DestValue, int TableIndex)
{
    Call call{QString(), DestValue, TableIndex, std::nullopt, &Context};
    return evaluateCall(*ParseFormulaCall(Token, Names), call);
}
} // namespace Durvan
