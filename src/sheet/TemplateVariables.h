#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

class NameResolverHost;
class ValueResolver;

// What a window adds to template variables and dynamic texts. Every answer has a default, so
// the command line and the tests resolve without a window; the window answers from its
// options, its seller and customer pages and the open document.
class TemplateHost
{
public:
    virtual ~TemplateHost() = default;

    // The clock every "Now…" variable reads; tests set a fixed moment.
    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
    // The window shows Gregorian dates (actMiladiDate).
    virtual bool ShowsGregorianDates() const { return false; }
    // The options' price unit (cmbPriceUnit) and units of measure (lstVahed).
    virtual QString PriceUnit() const { return {}; }
    virtual QStringList Units() const { return {}; }
    // A key of the current sheet's "Resource" section, empty when missing.
    virtual QString ResourceText(const QString & /*key*/) const { return {}; }
    // The seller ("lblCom") or customer ("lblCust") field whose label has this caption.
    virtual QString ValueByCaption(const QString & /*labelPrefix*/, const QString & /*caption*/) const { return {}; }
    // A field of the tax answer kept in the open document, the name in angle brackets.
    virtual QString DocumentTaxValue(const QString & /*name*/) const { return {}; }
};

// Template variables ("<Date>", "<جمع>", "<TotalCol.Price>", ...), list definitions, formatted
// values and the dynamic texts of the markup, over one resolver, the grids and fields of its
// host and a window's answers. Read-only: nothing here writes a value.
class TemplateVariables
{
public:
    TemplateVariables(ValueResolver &resolver, NameResolverHost *names, const TemplateHost &host)
        : m_resolver(resolver), m_names(names), m_host(host)
    {
    }

    // The value of a name written in angle brackets; any other text comes back as it is.
    QString ResolveTemplateVariable(const QString &Name);
    // "#a,<Vahed>" and "^<Months>" with every item resolved; any other text as one variable.
    QString ResolveListDefinition(const QString &Text);
    // "Money.Total", "Field.X.Caption": a kind, a point and a reference.
    QString FormatValueByKind(const QString &Text);
    // "مشخصات.…", "مشتری.…", "فاکتور.…", "مودیان.…", "قالب.…", or an end-calculation field's caption.
    QString ResolveDynamicTextEqual(const QString &Exp);
    // The markup with captions between "==" read by ResolveDynamicTextEqual.
    QString AdvTextToHTML(const QString &Text, bool OnlyPlainText);

private:
    QString variable(const QString &name);
    QString todaySolar() const;
    QString columnTotal(const QString &name) const;
    QString rowCount(const QString &name) const;
    QString tableText(const QString &name) const;

    ValueResolver &m_resolver;
    NameResolverHost *m_names;
    const TemplateHost &m_host;
    // Variables, formats and dynamic texts call one another through the resolver; a sheet
    // that makes them go round forever gets empty texts past this depth instead of a crash.
    int m_depth = 0;
};

namespace Durvan
{
// A list definition with every item given to resolveItem: a list mark ("#" editable, "^" fixed)
// and comma-separated items, trimmed, joined again with a comma before each value that follows
// another (so leading empty values vanish); any other text whole; two characters or fewer as
// they are.
QString ResolveListItems(const QString &text, const std::function<QString(const QString &item)> &resolveItem);
} // namespace Durvan
