/*
 * Evaluates the report's small expression language and expands the bracketed parts of memo texts.
 * Values are text, number or boolean and convert between one another on demand. Parser reads the
 * text by recursive descent and computes as it reads, taking names, system variables and
 * registered functions from an ExpressionContext. With evaluation off, it only checks the shape
 * and nesting depth. forEachBracket splits a memo text into plain runs and bracket contents;
 * expandText evaluates each bracket, and checkTextDepth checks the script brackets.
 */
#include "report/ReportExpression.h"

#include <cmath>

#include "foundation/CurrencyFunctions.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// One operand or result; only the field that matches `type` is meaningful, and the others keep
// their defaults.
struct Value
{
    enum class Type
    {
        Text,
        Number,
        Boolean,
    };
    Type type = Type::Text;
    QString text;
    double number = 0;
    bool flag = false;

    static Value ofText(QString t) { return Value{Type::Text, std::move(t), 0, false}; }
    static Value ofNumber(double n) { return Value{Type::Number, QString(), n, false}; }
    static Value ofBool(bool b) { return Value{Type::Boolean, QString(), 0, b}; }

    // A number is written by FloatToGeneralText and a boolean as "True" or "False"; text is
    // returned as it is.
    QString toText() const
    {
        switch (type)
        {
        case Type::Number:
            return FloatToGeneralText(number);
        case Type::Boolean:
            return flag ? u"True"_s : u"False"_s;
        case Type::Text:
            break;
        }
        return text;
    }
    double toNumber() const
    {
        switch (type)
        {
        case Type::Number:
            return number;
        case Type::Boolean:
            return flag ? 1 : 0;
        case Type::Text:
            break;
        }
        // A table's cell comes as its text: it counts as the number the grid computed for it.
        return NumberCellValue(text);
    }
    // Text counts as numeric when its trimmed form reads as a number or it is a table cell's
    // number text, so compare can treat a cell such as "12" as 12.
    bool isNumeric() const
    {
        return type == Type::Number || (type == Type::Text && (IsNumberText(text.trimmed()) || IsNumberCellText(text)));
    }
    // Text is true by isTrueText, so "true", " 2 " and "1.5" are true, while "", "false" and "yes"
    // are false.
    bool toBool() const
    {
        switch (type)
        {
        case Type::Boolean:
            return flag;
        case Type::Number:
            return number != 0;
        case Type::Text:
            break;
        }
        return isTrueText(text);
    }
};

// Recursive descent over the expression text. Lower levels: or, and, not, comparison, sum,
// product, unary, primary.
class Parser
{
public:
    // Without evaluating, names and calls are only read: the parse checks the shape alone.
    Parser(const QString &source, const ExpressionContext &context, bool evaluate = true)
        : m_s(source), m_context(context), m_evaluate(evaluate)
    {
    }

    // Anything left after the whole expression is an error, e.g. "1 2" fails at "2" and "a<b<c"
    // fails at "<c", since a comparison takes just one operator.
    Value parseAll()
    {
        Value v = parseOr();
        skipSpace();
        if (m_pos < m_s.size())
            fail(u"unexpected \"%1\""_s.arg(m_s.mid(m_pos)));
        return v;
    }

private:
    // Every parse and evaluation error leaves through here as an ExpressionError carrying the
    // whole expression; nothing inside the parser catches it.
    [[noreturn]] void fail(const QString &message) const
    {
        throw ExpressionError(u"expression \"%1\": %2"_s.arg(m_s, message));
    }

    // One more level of recursion for as long as it lives.
    class Level
    {
    public:
        // Counts the depth up on entry and down in the destructor, so an exception thrown deeper
        // still restores the count. Passing MAX_EXPRESSION_DEPTH throws ExpressionTooDeep rather
        // than letting the recursion run out of stack.
        explicit Level(Parser &parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > MAX_EXPRESSION_DEPTH)
                throw ExpressionTooDeep(u"expression nested more than %1 levels deep"_s.arg(MAX_EXPRESSION_DEPTH));
        }
        ~Level() { --m_parser.m_depth; }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;

    private:
        Parser &m_parser;
    };

    void skipSpace()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos).isSpace())
            ++m_pos;
    }

    bool isIdentStart(QChar c) const { return c.isLetter() || c == u'_'; }
    bool isIdentPart(QChar c) const { return c.isLetterOrNumber() || c == u'_' || c == u'#'; }

    // A keyword operator such as "and" or "mod", matched as a whole word, case ignored.
    bool acceptWord(QStringView word)
    {
        skipSpace();
        const qsizetype end = m_pos + word.size();
        if (end > m_s.size() || QStringView(m_s).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // A following letter, digit, "_" or "#" means a longer name, so "order" is not read as
        // "or" followed by "der".
        if (end < m_s.size() && isIdentPart(m_s.at(end)))
            return false;
        m_pos = end;
        return true;
    }

    // Matches a literal prefix after spaces, so callers must try longer symbols before shorter
    // ones that begin them.
    bool accept(QStringView symbol)
    {
        skipSpace();
        if (QStringView(m_s).mid(m_pos).startsWith(symbol))
        {
            m_pos += symbol.size();
            return true;
        }
        return false;
    }

    Value parseOr()
    {
        Value left = parseAnd();
        while (acceptWord(u"or"))
        {
            const Value right = parseAnd();
            left = Value::ofBool(left.toBool() || right.toBool());
        }
        return left;
    }

    Value parseAnd()
    {
        Value left = parseNot();
        while (acceptWord(u"and"))
        {
            const Value right = parseNot();
            left = Value::ofBool(left.toBool() && right.toBool());
        }
        return left;
    }

    Value parseNot()
    {
        // Every way into a nested expression (brackets, call arguments, "not") passes here.
        const Level level(*this);
        // Each nested "not" re-enters parseNot and so adds one Level; "not not x" is x read as a
        // boolean.
        if (acceptWord(u"not"))
            return Value::ofBool(!parseNot().toBool());
        return parseComparison();
    }

    // Returns negative, zero or positive. A boolean on either side makes both booleans. A number
    // on one side with both numeric compares as numbers, so 9 < "10". Otherwise the texts compare
    // case-sensitively, so "10" < "9".
    static int compare(const Value &a, const Value &b)
    {
        if (a.type == Value::Type::Boolean || b.type == Value::Type::Boolean)
            return int(a.toBool()) - int(b.toBool());
        if ((a.type == Value::Type::Number || b.type == Value::Type::Number) && a.isNumeric() && b.isNumeric())
        {
            const double x = a.toNumber();
            const double y = b.toNumber();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        return a.toText().compare(b.toText());
    }

    Value parseComparison()
    {
        Value left = parseSum();
        // "<>", "<=" and ">=" come before "<", ">" and "=", or "a<=b" would match "<" and then
        // fail on "=b".
        static const QStringView ops[] = {u"<>", u"<=", u">=", u"=", u"<", u">"};
        for (QStringView op : ops)
        {
            if (accept(op))
            {
                // The right side is a sum, so "1+1 = 2" compares 2 with 2.
                const int c = compare(left, parseSum());
                if (op == u"<>")
                    return Value::ofBool(c != 0);
                if (op == u"<=")
                    return Value::ofBool(c <= 0);
                if (op == u">=")
                    return Value::ofBool(c >= 0);
                if (op == u"=")
                    return Value::ofBool(c == 0);
                if (op == u"<")
                    return Value::ofBool(c < 0);
                return Value::ofBool(c > 0);
            }
        }
        return left;
    }

    // Operators of one level group to the left: "5-2-1" is 2.
    Value parseSum()
    {
        Value left = parseProduct();
        for (;;)
        {
            if (accept(u"+"))
            {
                const Value right = parseProduct();
                // Only two numbers add; anything else joins as text, so 1 + 2 is 3, but 1 + '2' is
                // "12", as is the sum of two program names, which come as text.
                if (left.type == Value::Type::Number && right.type == Value::Type::Number)
                    left = Value::ofNumber(left.number + right.number);
                else
                    left = Value::ofText(left.toText() + right.toText());
            }
            else if (accept(u"-"))
                left = Value::ofNumber(left.toNumber() - parseProduct().toNumber());
            else
                return left;
        }
    }

    Value parseProduct()
    {
        Value left = parseUnary();
        for (;;)
        {
            if (accept(u"*"))
                left = Value::ofNumber(left.toNumber() * parseUnary().toNumber());
            else if (accept(u"/"))
            {
                // Division by zero yields 0 instead of an infinity or an error.
                const double d = parseUnary().toNumber();
                left = Value::ofNumber(d == 0 ? 0 : left.toNumber() / d);
            }
            else if (acceptWord(u"mod"))
            {
                // Both sides are rounded to whole numbers first, and the remainder takes the sign
                // of the left: 7.6 mod 3 is 8 mod 3 = 2, -7 mod 2 is -1, and anything mod 0 is 0.
                const auto d = std::llround(parseUnary().toNumber());
                left = Value::ofNumber(d == 0 ? 0 : double(std::llround(left.toNumber()) % d));
            }
            else if (acceptWord(u"div"))
            {
                // Rounded operands, then integer division toward zero: 7.6 div 2 is 8/2 = 4, -7
                // div 2 is -3, and anything div 0 is 0.
                const auto d = std::llround(parseUnary().toNumber());
                left = Value::ofNumber(d == 0 ? 0 : double(std::llround(left.toNumber()) / d));
            }
            else
                return left;
        }
    }

    Value parseUnary()
    {
        // A run of signs recurses without passing parseNot, so each sign counts its own Level;
        // "---1" is -1 and takes three levels.
        if (accept(u"-"))
        {
            const Level level(*this);
            return Value::ofNumber(-parseUnary().toNumber());
        }
        if (accept(u"+"))
        {
            const Level level(*this);
            return Value::ofNumber(parseUnary().toNumber());
        }
        return parsePrimary();
    }

    Value parseString(QChar quote)
    {
        QString text;
        // Steps over the opening quote; the same character must close the text, so 'say "hi"'
        // keeps the double quotes as text.
        ++m_pos;
        for (;;)
        {
            if (m_pos >= m_s.size())
                fail(u"a text is not closed"_s);
            const QChar c = m_s.at(m_pos++);
            if (c == quote)
            {
                // A doubled quote stands for the quote itself.
                if (m_pos < m_s.size() && m_s.at(m_pos) == quote)
                {
                    text += quote;
                    ++m_pos;
                    continue;
                }
                return Value::ofText(text);
            }
            text += c;
        }
    }

    // Called with the "<" already consumed; "< page >" looks up "page", and the name may contain
    // anything but ">".
    Value parseName()
    {
        // <name>: a value of the program, or a system variable written in angle brackets.
        const qsizetype close = m_s.indexOf(u'>', m_pos);
        if (close < 0)
            fail(u"\"<\" without \">\""_s);
        const QString name = m_s.mid(m_pos, close - m_pos).trimmed();
        m_pos = close + 1;
        // In a check, no lookup happens, so an empty context is never consulted.
        if (!m_evaluate)
            return Value::ofText(QString());
        // A system variable wins over the program's value of the same name; with no getValue, the
        // name itself is the value.
        if (const std::optional<Value> system = systemValue(name))
            return *system;
        return Value::ofText(m_context.getValue ? m_context.getValue(name) : name);
    }

    // System variables are numbers where they are numbers (page, line), so that scripts add
    // and compare them rather than join their texts.
    std::optional<Value> systemValue(const QString &name) const
    {
        // A script-specific lookup, when set, is used instead of the general one; it is not a
        // fallback.
        const auto &variable = m_context.scriptVariable ? m_context.scriptVariable : m_context.systemVariable;
        if (!variable)
            return std::nullopt;
        const std::optional<QString> system = variable(name);
        if (!system)
            return std::nullopt;
        bool number = false;
        // Only whole integers become numbers: "3" becomes 3, while "3.5" and "" stay text.
        const int value = system->toInt(&number);
        return number ? Value::ofNumber(value) : Value::ofText(*system);
    }

    Value parsePrimary()
    {
        skipSpace();
        if (m_pos >= m_s.size())
            fail(u"a value is missing"_s);
        const QChar c = m_s.at(m_pos);
        if (c == u'(')
        {
            ++m_pos;
            Value v = parseOr();
            if (!accept(u")"))
                fail(u"\")\" is missing"_s);
            return v;
        }
        if (c == u'\'' || c == u'"')
            return parseString(c);
        if (c == u'<')
        {
            ++m_pos;
            return parseName();
        }
        // A number is digits and dots only, without sign or exponent; ".5" reads as 0.5.
        if (c.isDigit() || c == u'.')
        {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && (m_s.at(m_pos).isDigit() || m_s.at(m_pos) == u'.'))
                ++m_pos;
            bool ok = false;
            const double n = m_s.mid(start, m_pos - start).toDouble(&ok);
            if (!ok)
                fail(u"\"%1\" is not a number"_s.arg(m_s.mid(start, m_pos - start)));
            return Value::ofNumber(n);
        }
        // A name starts with a letter or "_" and may then hold digits and "#".
        if (isIdentStart(c))
        {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && isIdentPart(m_s.at(m_pos)))
                ++m_pos;
            return identifier(m_s.mid(start, m_pos - start));
        }
        fail(u"unexpected \"%1\""_s.arg(c));
    }

    Value identifier(const QString &name)
    {
        // The boolean literals come before any function lookup, so no function named "true" or
        // "false" can be reached.
        if (name.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return Value::ofBool(true);
        if (name.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return Value::ofBool(false);
        // In a check, the arguments are still parsed, so an expression nested in them counts
        // toward the depth limit.
        if (!m_evaluate)
        {
            readArguments(name);
            return Value::ofText(QString());
        }
        // A registered function shadows a system variable of the same name; a function result is
        // always text.
        const RegisteredFunction *function = m_context.functions ? m_context.functions->find(name) : nullptr;
        if (function)
            return Value::ofText(call(*function));
        if (const std::optional<Value> system = systemValue(name))
            return *system;
        fail(u"\"%1\" is not a known function"_s.arg(name));
    }

    // The brackets are optional: "f" and "f()" both give no arguments. Each argument is converted
    // to text.
    QStringList readArguments(const QString &functionName)
    {
        QStringList arguments;
        if (accept(u"("))
        {
            if (!accept(u")"))
            {
                do
                    arguments << parseOr().toText();
                while (accept(u","));
                if (!accept(u")"))
                    fail(u"\")\" is missing after the arguments of %1"_s.arg(functionName));
            }
        }
        return arguments;
    }

    QString call(const RegisteredFunction &function)
    {
        QStringList arguments = readArguments(function.name);
        // Missing trailing arguments take their parameter's default, e.g. a function with two
        // parameters, called with one, gets the second's default or fails if it has none.
        if (arguments.size() > qsizetype(function.parameters.size()))
            fail(u"%1 takes at most %2 arguments"_s.arg(function.name).arg(function.parameters.size()));
        for (std::size_t i = std::size_t(arguments.size()); i < function.parameters.size(); ++i)
        {
            if (!function.parameters[i].defaultValue)
                fail(u"%1 needs its argument %2"_s.arg(function.name, function.parameters[i].name));
            arguments << *function.parameters[i].defaultValue;
        }
        return function.call ? function.call(arguments) : QString();
    }

    // A reference to the caller's string, so a Parser must not outlive the text it reads.
    const QString &m_s;
    const ExpressionContext &m_context;
    const bool m_evaluate;
    qsizetype m_pos = 0;
    // Current nesting, kept only by Level.
    int m_depth = 0;
};

// Calls `visit` with the content of every bracketed expression of a memo text, in order, and
// copies the text between them to `plain`.
template <typename Visit, typename Plain>
void forEachBracket(const QString &text, Visit visit, Plain plain)
{
    // For "a [x] b" the calls are plain("a "), visit("x"), plain(" b"); nested brackets stay
    // inside one content, as "[f([1])]" gives "f([1])".
    qsizetype i = 0;
    while (i < text.size())
    {
        const qsizetype open = text.indexOf(u'[', i);
        if (open < 0)
        {
            plain(QStringView(text).mid(i));
            return;
        }
        plain(QStringView(text).mid(i, open - i));
        // Find the matching "]", stepping over nested brackets and quoted texts.
        int depth = 0;
        QChar quote;
        qsizetype j = open;
        for (; j < text.size(); ++j)
        {
            const QChar d = text.at(j);
            if (!quote.isNull())
            {
                if (d == quote)
                    quote = QChar();
                continue;
            }
            // Only single quotes hide brackets, and only inside a bracket, so a "]" within 'x]y'
            // does not close it.
            if (d == u'\'' && depth > 0)
                quote = d;
            else if (d == u'[')
                ++depth;
            else if (d == u']' && --depth == 0)
                break;
        }
        // A "[" with no matching "]" leaves the rest of the text as plain text.
        if (j >= text.size())
        {
            plain(QStringView(text).mid(open));
            return;
        }
        const QString content = text.mid(open + 1, j - open - 1);
        // "[]" and "[  ]" are kept as they are instead of being evaluated.
        if (content.trimmed().isEmpty())
            plain(QStringView(text).mid(open, j - open + 1));
        else
            visit(content);
        i = j + 1;
    }
}
} // namespace

// Only "true", "false", blank and numeric texts have a defined truth; any other text is false.
bool isTrueText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (t.isEmpty() || t.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    return IsNumberText(t) && StrToFloatLoose(t, 0) != 0;
}

QString evaluateScript(const QString &expression, const ExpressionContext &context)
{
    // Errors are not caught here, so callers receive the ExpressionError or ExpressionTooDeep.
    return Parser(expression, context).parseAll().toText();
}

bool evaluateCondition(const QString &expression, const ExpressionContext &context)
{
    // An empty or blank condition holds, so a missing condition lets the band or object through.
    if (expression.trimmed().isEmpty())
        return true;
    return Parser(expression, context).parseAll().toBool();
}

QString evaluateBracket(const QString &content, const ExpressionContext &context)
{
    const QString name = content.trimmed();
    // A system variable is tried first, before a name starting with "v" is parsed as a script.
    if (context.systemVariable)
    {
        if (const std::optional<QString> system = context.systemVariable(name))
            return *system;
    }
    // Only script expressions begin with a lower-case "v"; every other name is the program's.
    if (name.startsWith(u'v'))
        return evaluateScript(name, context);
    if (context.shownValue)
        return context.shownValue(name);
    return context.getValue ? context.getValue(name) : name;
}

QString expandText(const QString &text, const ExpressionContext &context,
                   const std::function<QString(const QString &)> &format)
{
    // Texts without "[" come back unchanged, without building a copy.
    if (!text.contains(u'['))
        return text;
    QString result;
    result.reserve(text.size());
    forEachBracket(
        text,
        [&](const QString &content) {
            const QString value = evaluateBracket(content, context);
            // The format applies to each bracket's value only, never to the plain text around it.
            result += format ? format(value) : value;
        },
        [&](QStringView plain) { result += plain; });
    return result;
}

Result<void> checkScriptDepth(const QString &expression)
{
    const ExpressionContext none;
    try
    {
        // Check mode parses the whole text without lookups, so only the shape and depth are
        // exercised.
        Parser(expression, none, false).parseAll();
    }
    catch (const ExpressionTooDeep &error)
    {
        return makeError(1, error.message());
    }
    catch (const ExpressionError &)
    {
        // a mistake of another kind shows when the report runs
    }
    return {};
}

Result<void> checkTextDepth(const QString &text)
{
    Result<void> result;
    forEachBracket(
        text,
        [&](const QString &content) {
            const QString name = content.trimmed();
            // Once one bracket fails, later ones are skipped, so the first error is the one
            // returned.
            if (result && name.startsWith(u'v'))
                result = checkScriptDepth(name);
        },
        [](QStringView) {});
    return result;
}
} // namespace Durvan::Report
