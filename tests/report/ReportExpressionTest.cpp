/*
 * Checks the report expression engine through its free functions: evaluateScript and
 * evaluateCondition evaluate one expression against an ExpressionContext, expandText replaces the
 * bracketed parts of a text, and checkScriptDepth, checkTextDepth and checkMarkupDepth measure
 * nesting without evaluating anything. The context ties evaluation to a FunctionRegistry of
 * declared functions, a lookup for bracketed names and a hook for system variables such as Line,
 * all set up by one shared fixture. Syntax, arity and unknown-name failures are expected as
 * ExpressionError, and nesting past MAX_EXPRESSION_DEPTH as ExpressionTooDeep. The registry tests
 * show how declaration text becomes parameters and defaults.
 */
#include <gtest/gtest.h>

#include <QHash>

#include "report/ReportExpression.h"
#include "report/ReportMarkup.h"
#include "support/TypedNumbers.h"

using namespace Qt::Literals::StringLiterals;
using namespace Durvan::Report;

namespace
{
// Builds one context whose value lookup, system variables and functions all resolve against this
// object's own members; the getValue lambda captures this, so a Fixture must stay where it was
// built and must not be copied.
struct Fixture
{
    FunctionRegistry functions;
    // getValue returns a name's entry here or, when the name is absent, the name itself, which is
    // why an unknown bracketed name expands to its own text.
    QHash<QString, QString> values{{u"#Price"_s, u"1500"_s}, {u"@Name"_s, u"Ali"_s}, {u"index"_s, u"3"_s}};
    ExpressionContext context;

    Fixture()
    {
        context.functions = &functions;
        context.getValue = [this](const QString &name) { return values.value(name, name); };
        // Only Line is a system variable, answering 4; every other name gets nullopt.
        context.systemVariable = [](const QString &name) -> std::optional<QString> {
            if (name == u"Line"_s)
                return u"4"_s;
            return std::nullopt;
        };
        // The handler joins whatever argument list the evaluator hands it with '|', so the
        // expected strings show how defaults were filled in: v_join('x') gets b='-' and c='' and
        // yields x|-|.
        EXPECT_TRUE(functions
                        .registerFunction(u"function v_Join(a :string; b :string='-'; c :string=''):string"_s,
                                          [](const QStringList &args) { return args.join(u'|'); })
                        .ok());
        EXPECT_TRUE(functions
                        .registerFunction(u"function vDurvan_Twice(iStr :string):string"_s,
                                          [](const QStringList &args) { return args[0] + args[0]; })
                        .ok());
        // Declared without brackets, so the cases below call it both bare and with empty brackets.
        EXPECT_TRUE(functions
                        .registerFunction(u"function v_Com1:string"_s, [](const QStringList &) { return u"Company"_s; })
                        .ok());
    }
};
} // namespace

TEST(ReportExpression, ScriptExpressions)
{
    Fixture f;
    // Numbers and text share one set of operators: + adds when both sides are numeric and
    // concatenates otherwise ('a' + 1 gives a1), quoted operands compare as text so '2' < '10' is
    // False, division by zero yields 0, and truth prints as True or False. Calls nest: v_Join(1 +
    // 1, 'z') gives 2|z|, which vDurvan_Twice doubles to 2|z|2|z|.
    const struct
    {
        QString expression;
        QString expected;
    } cases[] = {
        {u"'abc'"_s, u"abc"_s},
        {u"'it''s'"_s, u"it's"_s},
        {u"1 + 2"_s, u"3"_s},
        {u"'a' + 1"_s, u"a1"_s},
        {u"<#Price> + 'x'"_s, u"1500x"_s},
        {u"<index> mod 2"_s, u"1"_s},
        {u"7 div 2"_s, u"3"_s},
        {u"2 * (3 + 4) - 1"_s, u"13"_s},
        {u"-5 + 2"_s, u"-3"_s},
        {u"1 / 0"_s, u"0"_s},
        {u"<#Price> = 1500"_s, u"True"_s},
        {u"<@Name> = 'Ali'"_s, u"True"_s},
        {u"<@Name> <> 'Ali'"_s, u"False"_s},
        {u"2 < 10"_s, u"True"_s},
        {u"'2' < '10'"_s, u"False"_s},
        {u"3 >= 3 and 2 <= 1"_s, u"False"_s},
        {u"3 > 4 or not (1 = 2)"_s, u"True"_s},
        {u"Line mod 2 = 0"_s, u"True"_s},
        {u"<Line>"_s, u"4"_s},
        {u"true and TRUE"_s, u"True"_s},
        {u"v_join('x')"_s, u"x|-|"_s},
        {u"V_JOIN('x', 'y', <@Name>)"_s, u"x|y|Ali"_s},
        {u"vDurvan_Twice(v_Join(1 + 1, 'z'))"_s, u"2|z|2|z|"_s},
        {u"v_Com1 + '!'"_s, u"Company!"_s},
        {u"v_Com1() "_s, u"Company"_s},
    };
    // Each case catches its own ExpressionError, so one throwing expression reports itself and the
    // remaining cases still run.
    for (const auto &c : cases)
    {
        try
        {
            EXPECT_EQ(evaluateScript(c.expression, f.context), c.expected) << c.expression.toStdString();
        }
        catch (const ExpressionError &error)
        {
            ADD_FAILURE() << c.expression.toStdString() << ": " << error.what();
        }
    }
}

// A layout that works with a table's cells gets them as text: a count typed as a calculation is
// the number the grid computed for it, in arithmetic and in comparisons alike ("2x1500" read
// loosely was 21500).
TEST(ReportExpression, ACellInArithmeticIsTheNumberTheGridComputed)
{
    Fixture f;
    for (const TypedNumbers::Form &form : TypedNumbers::Forms())
    {
        SCOPED_TRACE(form.typed.toStdString());
        // Insert replaces the previous form's entry, so each iteration sees only its own typed
        // text.
        f.values.insert(u"#count"_s, form.typed);
        // Expectations come from the form's numeric value: a form worth 3000 must give 6000, and
        // its value less one must compare equal and smaller.
        EXPECT_EQ(evaluateScript(u"<#count> * 2"_s, f.context), QString::number(form.value * 2));
        EXPECT_EQ(evaluateScript(u"<#count> - 1 = %1"_s.arg(form.value - 1), f.context), u"True"_s);
        EXPECT_EQ(evaluateScript(u"<#count> > %1"_s.arg(form.value - 1), f.context), u"True"_s);
    }
}

TEST(ReportExpression, BadExpressionsRaise)
{
    Fixture f;
    // Each breaks a different rule: an unknown function, too few or too many arguments for
    // v_Join's one to three, an unclosed quote, bracket or angle name, a dangling operator, and
    // text left after a complete call.
    const QString bad[] = {
        u"v_Unknown(1)"_s, u"v_Join()"_s, u"v_Join(1, 2, 3, 4)"_s, u"'open"_s, u"(1 + 2"_s,
        u"<#Price"_s,      u"1 +"_s,      u"v_Join('a') 'b'"_s,
    };
    for (const QString &expression : bad)
        EXPECT_THROW(evaluateScript(expression, f.context), ExpressionError) << expression.toStdString();
}

// Each way an expression nests makes the parser recurse: a hostile condition 100,000 levels deep
// must end in the depth error, not in a stack overflow, and the check without evaluation must say
// the same.
TEST(ReportExpression, NestingPastTheLimitIsTheDepthError)
{
    Fixture f;
    const int deep = 100000;
    const struct
    {
        const char *way;
        QString open;
        QString close;
    } ways[] = {
        {"brackets", u"("_s, u")"_s},
        {"not", u"not "_s, QString()},
        {"signs", u"-"_s, QString()},
        {"call arguments", u"v_Join("_s, u")"_s},
    };
    for (const auto &way : ways)
    {
        // Opens deep times around a single 1 and, where the form has a closer, closes as many
        // times; not and minus need none.
        const QString tooDeep = way.open.repeated(deep) + u"1"_s + way.close.repeated(deep);
        // Every entry point must refuse: evaluation throws ExpressionTooDeep, and both static
        // checks return an error, the text check finding the script inside square brackets.
        EXPECT_THROW(evaluateCondition(tooDeep, f.context), ExpressionTooDeep) << way.way;
        EXPECT_FALSE(checkScriptDepth(tooDeep).ok()) << way.way;
        EXPECT_FALSE(checkTextDepth(u"total: [v_Join("_s + tooDeep + u")]"_s).ok()) << way.way;
        // deep, but within the limit: evaluated as always
        const int fine = MAX_EXPRESSION_DEPTH / 2 - 1;
        // Well inside the limit the same forms must still evaluate and pass the check.
        const QString allowed = way.open.repeated(fine) + u"1"_s + way.close.repeated(fine);
        EXPECT_NO_THROW(evaluateScript(allowed, f.context)) << way.way;
        EXPECT_TRUE(checkScriptDepth(allowed).ok()) << way.way;
    }
    // the check reports nothing but depth: other mistakes are the run's to report
    EXPECT_TRUE(checkScriptDepth(u"v_Unknown(1"_s).ok());
    // One bracket past MAX_EXPRESSION_DEPTH is enough to fail, and the message states the limit as
    // 200 levels.
    EXPECT_EQ(checkScriptDepth(u"("_s.repeated(MAX_EXPRESSION_DEPTH + 1)).error().message,
              u"expression nested more than 200 levels deep"_s);
}

TEST(ReportExpression, MarkupDepthCountsElementsThatHoldOthers)
{
    // Only elements left open count toward depth: closed pairs and br tags in either form never
    // add up, p, li and td close the previous one of their kind, table nesting has its own limit
    // in table, row, cell triplets, tags match regardless of case and attributes, and stray angle
    // brackets in text are not elements.
    const struct
    {
        QString html;
        bool ok;
    } cases[] = {
        {u"<b>a</b><br/><br>"_s.repeated(500), true},
        {u"<div>"_s.repeated(MAX_MARKUP_DEPTH) + u"x"_s, true},
        {u"<div>"_s.repeated(MAX_MARKUP_DEPTH + 1) + u"x"_s, false},
        {u"<p><li><td>"_s.repeated(1000), true}, // closed by the next of their kind
        {u"<table><tr><td>"_s.repeated(MAX_MARKUP_TABLE_DEPTH) + u"x"_s, true},
        {u"<table><tr><td>"_s.repeated(MAX_MARKUP_TABLE_DEPTH + 1) + u"x"_s, false},
        {u"<TABLE border=1>x</TABLE>"_s.repeated(100), true},
        {u"a < b and c > d <<<>>>"_s, true},
    };
    // left(60) keeps failure messages short for the long repeated inputs.
    for (const auto &c : cases)
        EXPECT_EQ(checkMarkupDepth(c.html).ok(), c.ok) << c.html.left(60).toStdString();
}

TEST(ReportExpression, BracketsGoToSystemHookOrScript)
{
    Fixture f;
    // Wraps each expanded value in braces so the expectation shows which brackets were replaced; a
    // blank bracket and an unclosed one stay as written.
    const auto format = [](const QString &value) -> QString { return u"{"_s + value + u"}"_s; };
    EXPECT_EQ(expandText(u"Price: [#Price], row [Line], [v_Join('a')] [ ] [open"_s, f.context, format),
              u"Price: {1500}, row {4}, {a|-|} [ ] [open"_s);
    // A name the program does not know comes back whole; quoted brackets stay inside the call.
    EXPECT_EQ(expandText(u"[@Unknown.cap][v_Join('[x]')]"_s, f.context), u"@Unknown.cap[x]|-|"_s);
    EXPECT_EQ(expandText(u"no brackets"_s, f.context), u"no brackets"_s);
}

TEST(ReportExpression, RegistryReadsDeclarationsAndIgnoresCase)
{
    FunctionRegistry registry;
    // Names listed together before one type each become a parameter without a default; a null
    // handler is accepted, and the third argument is stored as the category.
    ASSERT_TRUE(registry
                    .registerFunction(u"function vDurvan_StringReplace(S, OldPattern, NewPattern: string):string"_s,
                                      nullptr, u"QVFunc"_s, u"Replace String"_s)
                    .ok());
    // Lookup ignores case, while the stored name keeps the declared spelling.
    const RegisteredFunction *f = registry.find(u"VDURVAN_STRINGREPLACE"_s);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, u"vDurvan_StringReplace"_s);
    ASSERT_EQ(f->parameters.size(), 3u);
    EXPECT_EQ(f->parameters[1].name, u"OldPattern"_s);
    EXPECT_FALSE(f->parameters[2].defaultValue.has_value());
    EXPECT_EQ(f->category, u"QVFunc"_s);

    ASSERT_TRUE(registry
                    .registerFunction(u"function v_GetFieldF(iFieldName :string; iSpaceAfter :integer=0; "
                                      "iFormat :string='%s'):string"_s,
                                      nullptr)
                    .ok());
    const RegisteredFunction *g = registry.find(u"v_getfieldf"_s);
    ASSERT_NE(g, nullptr);
    // Defaults are stored as text with their quotes removed: =0 gives 0 and ='%s' gives %s.
    EXPECT_EQ(g->parameters[1].defaultValue.value_or(QString()), u"0"_s);
    EXPECT_EQ(g->parameters[2].defaultValue.value_or(QString()), u"%s"_s);

    // Only function declarations are accepted, and a parameter without a default may not follow
    // one that has a default.
    EXPECT_FALSE(registry.registerFunction(u"procedure x"_s, nullptr).ok());
    EXPECT_FALSE(registry.registerFunction(u"function f(a :string='1'; b :string):string"_s, nullptr).ok());
}

TEST(ReportExpression, ConditionTruth)
{
    Fixture f;
    // An empty condition counts as true; here text True and the value 3 are true, while the text
    // no and 0 are false.
    EXPECT_TRUE(evaluateCondition(u""_s, f.context));
    EXPECT_TRUE(evaluateCondition(u"'True'"_s, f.context));
    EXPECT_FALSE(evaluateCondition(u"'no'"_s, f.context));
    EXPECT_TRUE(evaluateCondition(u"<index>"_s, f.context));
    EXPECT_FALSE(evaluateCondition(u"0"_s, f.context));
}
