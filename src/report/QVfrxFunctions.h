#pragma once

#include <QString>
#include <QStringList>

class TQVGrideModel;

namespace Durvan::Report
{
class FunctionRegistry;
struct ReportLayout;
struct ReportObject;

// What the report-script functions reach: values by name, the invoice's grids and the markup.
class ReportFunctionHost
{
public:
    virtual ~ReportFunctionHost() = default;

    virtual QString ReadValue(const QString &name) = 0;
    // False when no target took the value (a refused or unknown name).
    virtual bool WriteValue(const QString &name, const QString &value) = 0;
    // The invoice grid of that index; nullptr when there is none.
    virtual TQVGrideModel *Grid(int index) = 0;
    // The markup of a function's result turned into HTML (every mark).
    virtual QString Markup(const QString &text) = 0;
    // The decimals the invoice's numbers show with.
    virtual int MoneyDecimals() const = 0;
};

// The nineteen functions of category "QVFunc" every report script may call: number texts and
// words, tolerant conversions, row counts and cursor resets of the invoice tables, field texts
// for address blocks, the seller's name, and values read and written by name.
class QVfrxFunctions
{
public:
    explicit QVfrxFunctions(ReportFunctionHost &host) : m_host(host) {}

    // Registers the functions in their order, with their declarations and descriptions.
    void registerOn(FunctionRegistry &registry);
    // Runs a function by its upper-case name; arguments left out arrive with their defaults.
    // The result, whatever it is, passes the markup. An unknown name gives an empty text; a
    // grid index that names no grid, or a format that does not suit its argument, raises the
    // engine's expression error.
    QString CallMethod(const QString &MethodName, const QStringList &Params);

private:
    QString call(const QString &name, const QStringList &params);
    QString fieldText(const QStringList &params, const QString &pattern, bool withCaption);
    TQVGrideModel &grid(const QString &index);

    ReportFunctionHost &m_host;
};

// The first memo of the report, in component order, whose trimmed text equals (or, partial,
// contains) the trimmed text, letter case ignored.
bool FindReportMemoByText(ReportLayout *report, const QString &text, ReportObject *&memo, bool partial);
} // namespace Durvan::Report
