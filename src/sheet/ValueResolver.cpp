#include "sheet/ValueResolver.h"

#include "foundation/DurvanDefines.h"
#include "foundation/QVStringTools.h"
#include "sheet/FormulaFunctions.h"
#include "sheet/FormulaHost.h"
#include "sheet/UnitCalculations.h"

namespace
{
bool isBackquoted(const QString &text)
{
    return text.size() > 1 && text.startsWith(u'`') && text.endsWith(u'`');
}

// The names every resolver answers the same way, whatever window stands behind it.
bool answerEngineName(const QString &name, bool get, const QString &value, QString &result)
{
    if (isBackquoted(name))
    {
        result = Durvan::ApplyTextEscapes(name.mid(1, name.size() - 2));
        return true;
    }
    if (Durvan::IsMemorySlotName(name))
    {
        const int slot = Durvan::MemorySlotOfName(name);
        if (get)
            result = Durvan::CalcValues().Get(slot);
        else
            Durvan::CalcValues().Set(slot, value);
        return true;
    }
    if (Durvan::IsFunctionName(name))
    {
        result = Durvan::EvaluateFormulaFunction(name, {}, QString(), 0).toText();
        return true;
    }
    return false;
}

class EngineOnlyResolver final : public ValueResolver
{
public:
    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int) override
    {
        Result = Durvan::TrimText(Value);
        answerEngineName(Durvan::TrimText(Name), Get, Result, Result);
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
