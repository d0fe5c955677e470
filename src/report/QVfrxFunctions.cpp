/*
 * The script functions listed in QVFUNCTION_TEXTS, built on a host object. registerOn binds each
 * listed name to CallMethod, which dispatches through call and passes the string result through
 * the host's Markup. Named values and invoice grids are reached only through m_host. Arguments
 * that no default can answer, such as a missing grid, an oversized spacing or an ill-fitting
 * format, throw ExpressionError.
 */
#include "report/QVfrxFunctions.h"

#include <cmath>
#include <cstdlib>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DurvanDefines.h"
#include "foundation/UnitNumberToStr.h"
#include "report/QVfrxFunctionTexts.h"
#include "report/ReportExpression.h"
#include "report/ReportLayout.h"
#include "sheet/QVGrideModel.h"
#include "sheet/TextMarkup.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan::Report
{
namespace
{
// The language argument given to every NumberOrDateToWords call in this file.
constexpr int PERSIAN = 0;
// More blanks or line breaks after a field than any address block needs; a sheet asking for
// millions would only exhaust memory.
constexpr int MAX_SPACE_AFTER = 1000;

QString param(const QStringList &params, qsizetype i)
{
    // A missing parameter reads as an empty string, so every function may index past what the
    // script passed.
    return params.value(i);
}

// A currency value: four decimals, halves to the even neighbour.
double toCurrency(double value)
{
    // Scaling by 10000 keeps four decimals; nearbyint rounds in the current rounding mode, which
    // is to the nearest even value by default.
    return std::nearbyint(value * 10000.0) / 10000.0;
}

double currencyArgument(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Unreadable, infinite or NaN text gives 0, so a bad default from a script never reaches a
    // result as NaN.
    return ok && std::isfinite(value) ? toCurrency(value) : 0;
}

// Ordinal comparison with only the letters A to Z taken without their case.
int compareText(const QString &a, const QString &b)
{
    const auto upper = [](QChar c) {
        const char16_t u = c.unicode();
        // Only ASCII a to z are folded; every other letter compares by code unit, so 'é' and 'É'
        // differ.
        return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
    {
        const int d = int(upper(a.at(i))) - int(upper(b.at(i)));
        if (d != 0)
            return d;
    }
    // When one string is a prefix of the other, the shorter one sorts first: "ab" against "abc"
    // gives -1.
    return int(a.size() - b.size());
}

QString format(const QString &pattern, const QStringList &arguments)
{
    QString result;
    if (!FormatStrings(pattern, arguments, result))
        throw ExpressionError(u"format \"%1\" does not suit its argument"_s.arg(pattern));
    return result;
}
} // namespace

void QVfrxFunctions::registerOn(FunctionRegistry &registry)
{
    for (const QVFunctionText &text : QVFUNCTION_TEXTS)
    {
        // The name is copied into the lambda so that each function dispatches by its own name.
        // Because this is captured, a registered function must not outlive this object.
        const QString name = text.name;
        (void)registry.registerFunction(
            text.declaration, [this, name](const QStringList &params) { return CallMethod(name, params); },
            QVFUNC_CATEGORY, text.description);
    }
}

QString QVfrxFunctions::CallMethod(const QString &MethodName, const QStringList &Params)
{
    // Every result, empty ones included, passes through the host's Markup before the script sees
    // it.
    return m_host.Markup(call(MethodName, Params));
}

TQVGrideModel &QVfrxFunctions::grid(const QString &index)
{
    // Unreadable index text means table 0, so vDurvan_RowCount() with no argument reads the first
    // grid.
    const int i = StrToIntLoose(index, 0);
    TQVGrideModel *found = m_host.Grid(i);
    if (!found)
        throw ExpressionError(u"there is no invoice table %1"_s.arg(i));
    return *found;
}

QString QVfrxFunctions::call(const QString &name, const QStringList &params)
{
    const QString s = param(params, 0);
    if (name == u"VDURVAN_AUTOFORMATCURR"_s)
        return AutoFormatNumberText(s, m_host.MoneyDecimals());
    if (name == u"VDURVAN_AUTOMONEY"_s)
        return NumberOrDateToWords(s, PERSIAN) + u'(' + AutoFormatNumberText(s, m_host.MoneyDecimals()) + u')';
    if (name == u"VDURVAN_STRFLOAT"_s)
        return NumberOrDateToWords(s, PERSIAN);
    if (name == u"VDURVAN_STRTOCURRDEF"_s)
        return FloatToGeneralText(toCurrency(StrToFloatLoose(s, currencyArgument(param(params, 1)))));
    if (name == u"VDURVAN_STRTOINTDEF"_s)
    {
        // A number past the whole numbers is as unreadable as no number: the default stands.
        const double fallback = currencyArgument(param(params, 1));
        // RoundedToInt64 is empty past the int64 range; then the default, rounded half away from
        // zero, is printed.
        return QString::number(RoundedToInt64(StrToFloatLoose(s, fallback)).value_or(RoundHalfAwayFromZero(fallback)));
    }
    if (name == u"VDURVAN_STRINGREPLACE"_s)
    {
        QString result = s;
        const QString old = param(params, 1);
        // An empty pattern matches nothing, rather than between every two letters.
        if (!old.isEmpty())
            result.replace(old, param(params, 2), Qt::CaseInsensitive);
        return result;
    }
    if (name == u"VDURVAN_ROWCOUNT"_s)
        return QString::number(grid(s).DataRowCount());
    if (name == u"VDURVAN_TARESET"_s)
    {
        // Rewinds that grid's read cursor; the script receives an empty string.
        grid(s).TableAccess.Reset();
        return QString();
    }
    if (name == u"V_GETFIELDFCH"_s)
        return fieldText(params, PATTERN_CAPTION_BOLD, true);
    if (name == u"V_GETFIELDFCHB"_s)
        return fieldText(params, PATTERN_VALUE_BOLD, true);
    if (name == u"V_GETFIELDFC"_s)
        return fieldText(params, PATTERN_PLAIN, true);
    if (name == u"V_GETFIELDF"_s)
        return fieldText(params, u"%s"_s, false);
    if (name == u"V_COM1"_s)
        return m_host.ReadValue(u"@ComName.0"_s);
    if (name == u"V_COM2"_s)
        return m_host.ReadValue(u"@ComName.1"_s);
    // Line breaks in the stored company name become blanks.
    if (name == u"V_COMNAME"_s)
        return m_host.ReadValue(u"@ComName"_s).replace(u'\n', u' ');
    if (name == u"V_COMPARETEXT"_s)
        return QString::number(compareText(s, param(params, 1)));
    // The second parameter, read by isTrueText, decides whether symbols are kept along with the
    // digits.
    if (name == u"V_EXTRACTNUMBER"_s)
        return CleanNumberText(s, isTrueText(param(params, 1)), false);
    // The host's success is handed back as the text True or False.
    if (name == u"V_SET"_s)
        return m_host.WriteValue(s, param(params, 1)) ? u"True"_s : u"False"_s;
    if (name == u"V_GET"_s)
        return m_host.ReadValue(s);
    // A name with no branch here yields an empty string.
    return QString();
}

QString QVfrxFunctions::fieldText(const QStringList &params, const QString &pattern, bool withCaption)
{
    // Defaults to 7 blanks when the second parameter is missing or unreadable. A negative value
    // asks for that many CR LF pairs instead, so -2 appends two line breaks.
    const int spaceAfter = StrToIntLoose(param(params, 1), 7);
    // Widened to qint64 so that taking the absolute value of the smallest int cannot overflow.
    if (std::abs(qint64(spaceAfter)) > MAX_SPACE_AFTER)
        throw ExpressionError(u"at most %1 blanks or line breaks follow a field"_s.arg(MAX_SPACE_AFTER));
    // The patterns with markup get escaped values: the value prints as written.
    const bool html = pattern.contains(u'<');
    // Names are tried in order and only the first with a non-blank value is printed. So
    // "mobile,phone" shows the phone only when mobile is empty.
    for (const QString &name : param(params, 0).split(u','))
    {
        const QString value = m_host.ReadValue(name);
        if (value.trimmed().isEmpty())
            continue;
        QStringList parts;
        // The caption is read from the same name with ".cap" appended.
        if (withCaption)
            parts << m_host.ReadValue(name.trimmed() + u".cap"_s);
        parts << value;
        if (html)
        {
            for (QString &part : parts)
                part = EscapeHtmlText(part);
        }
        // The field's pattern is filled first; the finished piece is then placed into the format
        // given as the third parameter.
        QString result = format(param(params, 2), {format(pattern, parts)});
        if (spaceAfter >= 0)
            result += QString(spaceAfter, u' ');
        else
            result += u"\r\n"_s.repeated(-spaceAfter);
        return result;
    }
    // When no listed field has a value, the result is an empty string with no spacing after it.
    return QString();
}

bool FindReportMemoByText(ReportLayout *report, const QString &text, ReportObject *&memo, bool partial)
{
    // memo is left as it was when nothing is found or report is null; only the return value tells
    // the caller which happened.
    ReportObject *found = report ? report->findMemoByText(text, partial) : nullptr;
    if (found)
        memo = found;
    return found != nullptr;
}
} // namespace Durvan::Report
