#include "FuzzTarget.h"
#include "report/ReportExpression.h"
#include "report/ReportMarkup.h"

using namespace Qt::Literals::StringLiterals;

// A highlight condition or memo text: its depth check, its evaluation and the memo's markup.
DURVAN_FUZZ_TARGET(report_expression)
{
    const QString text = QString::fromUtf8(DurvanFuzz::bytesOf(data, size));
    Durvan::Report::FunctionRegistry functions;
    (void)functions.registerFunction(u"function Upper(a :string):string"_s,
                                     [](const QStringList &args) { return args.value(0).toUpper(); });
    Durvan::Report::ExpressionContext context;
    context.functions = &functions;
    context.getValue = [](const QString &name) { return name; };
    (void)Durvan::Report::checkScriptDepth(text);
    (void)Durvan::Report::checkTextDepth(text);
    (void)Durvan::Report::checkMarkupDepth(text);
    try
    {
        (void)Durvan::Report::evaluateCondition(text, context);
        (void)Durvan::Report::expandText(text, context);
    }
    catch (const Durvan::Report::ExpressionError &)
    {
        // a bad expression is reported as the run's error
    }
    return 0;
}
