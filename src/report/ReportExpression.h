#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

#include "foundation/DurvanException.h"
#include "foundation/Result.h"

// Memo texts hold expressions in square brackets: system variables, names the program answers
// through its get-value hook, and small script expressions (they begin with "v") that call the
// functions the program registers.
namespace Durvan::Report
{
// A bad expression; caught by the engine, which reports it as the run's error.
class ExpressionError : public DurvanException
{
public:
    using DurvanException::DurvanException;
};

// An expression nested deeper than MAX_EXPRESSION_DEPTH (brackets, "not", signs, call
// arguments). The parser recurses once per level, so a hostile layout would otherwise run it out
// of stack; no real condition comes near the limit.
class ExpressionTooDeep : public ExpressionError
{
public:
    using ExpressionError::ExpressionError;
};

inline constexpr int MAX_EXPRESSION_DEPTH = 200;

using ReportFunction = std::function<QString(const QStringList &arguments)>;

struct FunctionParameter
{
    QString name;
    std::optional<QString> defaultValue;
};

struct RegisteredFunction
{
    QString name; // as the declaration spells it
    QString declaration;
    QString category;
    QString description;
    std::vector<FunctionParameter> parameters;
    ReportFunction call;
};

// The functions a layout may call, by name, case ignored.
class FunctionRegistry
{
public:
    // The declaration reads "function Name(a :string; b :integer=7; c :string='%s'):string";
    // parameters with a default may be left out of a call.
    Result<void> registerFunction(const QString &declaration, ReportFunction call, const QString &category = QString(),
                                  const QString &description = QString());
    const RegisteredFunction *find(const QString &name) const;
    std::vector<const RegisteredFunction *> functions() const;

private:
    std::vector<RegisteredFunction> m_functions;
    QHash<QString, qsizetype> m_byName; // upper-case name -> index
};

// What an expression can see while one band instance is evaluated.
struct ExpressionContext
{
    // The program's answer for a name; an unanswered name comes back unchanged.
    std::function<QString(const QString &name)> getValue;
    // The answer for a name a memo shows whole ("[@Number]"), where it may differ from what a
    // script reads (escaped for an HTML memo); getValue when unset.
    std::function<QString(const QString &name)> shownValue;
    const FunctionRegistry *functions = nullptr;
    // Answers the system variables (Page#, Line, Date, ...); empty optional when not one.
    std::function<std::optional<QString>(const QString &name)> systemVariable;
    // The same inside script expressions and conditions, where a value must be final (a page
    // number to add to or compare); systemVariable answers there when this is not set.
    std::function<std::optional<QString>(const QString &name)> scriptVariable;
};

// Evaluates the text between one pair of brackets.
QString evaluateBracket(const QString &content, const ExpressionContext &context);
// Evaluates a script expression (a highlight condition, or the body of a "v" bracket).
QString evaluateScript(const QString &expression, const ExpressionContext &context);
bool evaluateCondition(const QString &expression, const ExpressionContext &context);
bool isTrueText(const QString &text);

// Reads an expression without evaluating it (no function is called, no value asked for) and
// reports only what would stop every run of it: nesting past the depth limit. Other mistakes
// are left to the run, as before.
Result<void> checkScriptDepth(const QString &expression);
// The same over the bracketed script expressions of a memo text.
Result<void> checkTextDepth(const QString &text);

// Replaces every bracketed expression of a memo text by its value, in order, each once; format
// is applied to each value.
QString expandText(const QString &text, const ExpressionContext &context,
                   const std::function<QString(const QString &)> &format = {});
} // namespace Durvan::Report
