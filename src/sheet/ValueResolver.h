#pragma once

#include <QHash>
#include <QString>

class FormulaSheetHost;
struct FormulaContext;
namespace Durvan
{
class TCalcValues;
}

// The one door through which formulas, sheets and reports read and write values by name. Each
// formula context has its own (an invoice answers over its tables, fields, header and the
// window's declared controls); nothing is installed process-wide.
class ValueResolver
{
public:
    virtual ~ValueResolver() = default;

    // Get true reads the named value into Result; Get false writes Value to it. Result starts
    // as Value, so a name that no source knows reads back as the value passed in. Flag is 1
    // when the formula evaluator reads a name unit, 0 otherwise.
    virtual void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int Flag) = 0;

    QString Read(const QString &name, const QString &value = QString(), int flag = 0);
    void Write(const QString &name, const QString &value);
    // Whether the last write reached a target; a resolver that refuses names says when it did.
    virtual bool LastWriteTaken() const { return true; }
};

// The names every resolver answers the same way, whatever stands behind it: backquoted literals,
// memory slots of a buffer and formula functions; any other name comes back as the value given.
class EngineValueResolver : public ValueResolver
{
public:
    explicit EngineValueResolver(Durvan::TCalcValues &values, FormulaSheetHost *host = nullptr)
        : m_values(values), m_host(host)
    {
    }

    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int Flag) override;

protected:
    // The engine's names in this resolver's own context; false for any other name.
    bool answerEngineName(const QString &name, bool get, const QString &value, QString &result);

private:
    Durvan::TCalcValues &m_values;
    FormulaSheetHost *m_host;
};

// A resolver over a plain table of names, for tests and the command line: the engine's names as
// above, any other looked up in the table (ignoring letter case); a name the table lacks comes
// back as the value passed in.
class MemoryValueResolver : public EngineValueResolver
{
public:
    using EngineValueResolver::EngineValueResolver;

    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result, int Flag) override;

    void setValue(const QString &name, const QString &value);
    bool contains(const QString &name) const;
    QString value(const QString &name) const;

private:
    QHash<QString, QString> m_values; // by lower-cased name
};

namespace Durvan
{
// The engine's names in a context: backquoted literals, memory slots of its buffer and formula
// functions. False for any other name.
bool AnswerEngineName(const FormulaContext &context, const QString &name, bool get, const QString &value,
                      QString &result);
// A resolver that needs no context: backquoted literals; every other name comes back as the
// value passed in. What a table or a field falls back on until it belongs to an invoice.
ValueResolver &LiteralResolver();
} // namespace Durvan
