#include "sheet/ValueResolver.h"

#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/FormulaHost.h"
#include "sheet/NameResolver.h"
#include "sheet/UnitCalculations.h"

namespace
{
class EngineOnlyResolver final : public ValueResolver
{
public:
    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int) override
    {
        Result = Durvan::TrimText(Value);
        Durvan::AnswerEngineName(Durvan::TrimText(Name), Get, Result, Result);
    }
};

EngineOnlyResolver engineOnlyResolver;
ValueResolver *currentResolver = &engineOnlyResolver;
FormulaSheetHost *currentHost = nullptr;
} // namespace

QString ValueResolver::Read(const QString &name, const QString &value, int flag)
{
    QString result = value;
    GetSetValueByName(name, true, value, result, flag);
    return result;
}

void ValueResolver::Write(const QString &name, const QString &value)
{
    QString result;
    GetSetValueByName(name, false, value, result, 0);
}

void MemoryValueResolver::GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result,
                                            int)
{
    const QString name = Durvan::TrimText(Name);
    const QString value = Durvan::TrimText(Value);
    Result = value;
    if (name.isEmpty() || Durvan::AnswerEngineName(name, Get, value, Result))
        return;
    const QString key = name.toLower();
    if (Get)
    {
        const auto found = m_values.constFind(key);
        if (found != m_values.constEnd())
            Result = *found;
        return;
    }
    m_values.insert(key, value);
}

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

namespace Durvan
{
bool AnswerEngineName(const QString &name, bool get, const QString &value, QString &result)
{
    if (IsBackquotedText(name))
    {
        result = ApplyTextEscapes(name.mid(1, name.size() - 2));
        return true;
    }
    if (IsMemorySlotName(name))
    {
        const int slot = MemorySlotOfName(name);
        if (get)
            result = CalcValues().Get(slot);
        else
            CalcValues().Set(slot, value);
        return true;
    }
    if (IsFunctionName(name))
    {
        result = EvaluateFormulaFunction(name, {}, QString(), 0).toText();
        return true;
    }
    return false;
}

ValueResolver &CurrentValueResolver()
{
    return *currentResolver;
}

void setValueResolver(ValueResolver *resolver)
{
    currentResolver = resolver ? resolver : &engineOnlyResolver;
}

FormulaSheetHost *CurrentFormulaSheetHost()
{
    return currentHost;
}

void setFormulaSheetHost(FormulaSheetHost *host)
{
    currentHost = host;
}
} // namespace Durvan
