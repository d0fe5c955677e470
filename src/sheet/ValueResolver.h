#pragma once

#include <QHash>
#include <QString>

// The one door through which formulas, sheets and reports read and write values by name.
// The main window installs the real resolver when it is created; until then, and in tests,
// another implementation can stand in.
class ValueResolver
{
public:
    virtual ~ValueResolver() = default;

    // Get true reads the named value into Result; Get false writes Value to it. Result starts
    // as Value, so a name that no source knows reads back as the value passed in. Flag is 1
    // when the formula evaluator reads a name unit, 0 otherwise.
    virtual void GetSetValueByName(const QString &Name, bool Get, const QString &Value,
                                   QString &Result, int Flag) = 0;

    QString Read(const QString &name, const QString &value = QString(), int flag = 0);
    void Write(const QString &name, const QString &value);
    // Whether the last write reached a target; a resolver that refuses names says when it did.
    virtual bool LastWriteTaken() const { return true; }
};

// A resolver over a plain table of names, for tests and the command line. It answers like the
// real one for the names that do not need a window: backquoted literals, memory slots of the
// formula buffer and formula functions; any other name is looked up in the table (ignoring
// letter case), and a name the table lacks comes back as the value passed in.
class MemoryValueResolver : public ValueResolver
{
public:
    void GetSetValueByName(const QString &Name, bool Get, const QString &Value, QString &Result,
                           int Flag) override;

    void setValue(const QString &name, const QString &value);
    bool contains(const QString &name) const;
    QString value(const QString &name) const;

private:
    QHash<QString, QString> m_values; // by lower-cased name
};

namespace Durvan
{
// The names every resolver answers the same way, whatever window stands behind it: backquoted
// literals, memory slots of the formula buffer and formula functions. False for any other name.
bool AnswerEngineName(const QString &name, bool get, const QString &value, QString &result);

// The program-wide resolver. Never null: until one is installed a resolver that knows only
// literals, memory slots and functions answers.
ValueResolver &CurrentValueResolver();
// Installs a resolver (not owned; it must outlive its use). nullptr restores the default.
void setValueResolver(ValueResolver *resolver);
} // namespace Durvan
