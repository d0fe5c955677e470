/*
 * Reads and writes values by name for formulas. Read and Write both go through the virtual
 * GetSetValueByName. Engine names (backquoted literals, memory slots and formula functions) are
 * answered by AnswerEngineName, in a FormulaContext that points back at the resolver.
 * MemoryValueResolver sends any other name to a case-insensitive hash, and LiteralsOnly answers
 * only backquoted literals. FormulaScope puts a resolver, a value buffer and a host together into
 * one context.
 */
#include "sheet/ValueResolver.h"

#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaContext.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/FormulaHost.h"
#include "sheet/NameResolver.h"
#include "sheet/UnitCalculations.h"

namespace
{
class LiteralsOnly final : public ValueResolver
{
public:
    // Takes only backquoted names, dropping the first and last character before escapes apply:
    // "`x`" (size 3) gives mid(1, 1) = "x". Any other name returns the trimmed value.
    void GetSetValueByName(const QString &Name, bool, const QString &Value, QString &Result, int) override
    {
        const QString name = Durvan::TrimText(Name);
        Result = Durvan::IsBackquotedText(name) ? Durvan::ApplyTextEscapes(name.mid(1, name.size() - 2))
                                                : Durvan::TrimText(Value);
    }
};
} // namespace

QString ValueResolver::Read(const QString &name, const QString &value, int flag)
{
    // Result is seeded with the value, so an override that leaves it alone reads back what the
    // caller passed.
    QString result = value;
    GetSetValueByName(name, true, value, result, flag);
    return result;
}

void ValueResolver::Write(const QString &name, const QString &value)
{
    QString result;
    // The result of a write is discarded; flag is always 0 here.
    GetSetValueByName(name, false, value, result, 0);
}

bool EngineValueResolver::answerEngineName(const QString &name, bool get, const QString &value, QString &result)
{
    // A context is built on each call around this resolver, so functions evaluated inside resolve
    // their own names through this same object.
    const FormulaContext context{*this, m_values, m_host};
    return Durvan::AnswerEngineName(context, name, get, value, result);
}

void EngineValueResolver::GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int)
{
    Result = Durvan::TrimText(Value);
    // Result serves as both the value and the output, so a name the engine does not know leaves
    // the trimmed value in Result; the boolean return is ignored.
    answerEngineName(Durvan::TrimText(Name), Get, Result, Result);
}

void MemoryValueResolver::GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int)
{
    const QString name = Durvan::TrimText(Name);
    const QString value = Durvan::TrimText(Value);
    Result = value;
    // An empty name returns at once. Engine names are checked before the table, so a table key
    // spelled like a memory slot or a function is never reached.
    if (name.isEmpty() || answerEngineName(name, Get, value, Result))
        return;
    const QString key = name.toLower();
    if (Get)
    {
        const auto found = m_values.constFind(key);
        if (found != m_values.constEnd())
            Result = *found;
        return;
    }
    // A write to a name not yet in the table creates the entry with the trimmed value.
    m_values.insert(key, value);
}

// Stores the value untrimmed, unlike a write through GetSetValueByName.
void MemoryValueResolver::setValue(const QString &name, const QString &value)
{
    m_values.insert(name.toLower(), value);
}

bool MemoryValueResolver::contains(const QString &name) const
{
    return m_values.contains(name.toLower());
}

QString MemoryValueResolver::value(const QString &name) const
{
    return m_values.value(name.toLower());
}

FormulaScope::FormulaScope(FormulaSheetHost *host) : m_engine(m_values, host), m_context{m_engine, m_values, host}
{
}

FormulaScope::FormulaScope(ValueResolver &resolver, FormulaSheetHost *host)
    : m_engine(m_values, host), m_context{resolver, m_values, host}
{
}

namespace Durvan
{
bool AnswerEngineName(const FormulaContext &context, const QString &name, bool get, const QString &value,
                      QString &result)
{
    // Checks run in a fixed order, literal first, then memory slot, then function; the first match
    // decides.
    if (IsBackquotedText(name))
    {
        result = ApplyTextEscapes(name.mid(1, name.size() - 2));
        return true;
    }
    if (IsMemorySlotName(name))
    {
        const int slot = MemorySlotOfName(name);
        if (get)
            result = context.values.Get(slot);
        else
            context.values.Set(slot, value);
        // A slot write returns true, so MemoryValueResolver never copies it into its table.
        return true;
    }
    if (IsFunctionName(name))
    {
        // The function runs with no arguments, whether get is true or false, and its text replaces
        // result.
        result = EvaluateFormulaFunction(context, name, {}, QString(), 0).toText();
        return true;
    }
    return false;
}

ValueResolver &LiteralResolver()
{
    // It keeps nothing, so one serves everybody.
    static LiteralsOnly resolver;
    return resolver;
}
} // namespace Durvan
