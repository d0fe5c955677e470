/*
 * Answers the names the invoice itself keeps for its NameResolver. OwnControls maps "@" control
 * names onto header values, with or without a control prefix, and onto the read-only total; it
 * forwards every other name to the window's controls. OwnTemplates answers resource texts and tax
 * values from the invoice and everything else from the window. Window pointers are set later and
 * not owned; while they are null, window answers read empty or false. InvoiceNames owns both
 * helpers and a NameResolver built over itself.
 */
#include "sheet/InvoiceNames.h"

#include <array>

#include "sheet/DocumentTaxFields.h"
#include "sheet/Invoice.h"
#include "sheet/QVDurvan.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The prefixes a control name may carry before the name of the header value it shows.
const std::array<QString, 7> HEADER_PREFIXES = {u"edt"_s, u"txt"_s, u"mmo"_s, u"cmb"_s, u"chk"_s, u"spn"_s, u"act"_s};

// The header value a control name stands for, or empty.
QString headerNameOf(const QString &control)
{
    // The whole name is tried first. For "edtNumber", if HeaderName("edtNumber") is empty, "edt"
    // is stripped ignoring case and HeaderName("Number") decides; the loop stops at the first
    // non-empty result.
    QString name = Invoice::HeaderName(control);
    for (qsizetype i = 0; name.isEmpty() && i < static_cast<qsizetype>(HEADER_PREFIXES.size()); ++i)
    {
        const QString &prefix = HEADER_PREFIXES.at(static_cast<std::size_t>(i));
        if (control.startsWith(prefix, Qt::CaseInsensitive))
            name = Invoice::HeaderName(control.mid(prefix.size()));
    }
    return name;
}

enum class Total
{
    None,
    Text,
    Words,
};

Total totalOf(const QString &control)
{
    // Both "SumAll" and "lblSumAll" match ignoring case, and with "Str" appended they give the
    // words, so "sumallstr" gives Words.
    for (const QString &name : {u"SumAll"_s, u"lblSumAll"_s})
    {
        if (control.compare(name, Qt::CaseInsensitive) == 0)
            return Total::Text;
        if (control.compare(name + u"Str"_s, Qt::CaseInsensitive) == 0)
            return Total::Words;
    }
    return Total::None;
}
} // namespace

// The invoice's own "@" names first, then the window's declared controls.
class InvoiceNames::OwnControls final : public NamedControls
{
public:
    explicit OwnControls(Invoice &invoice) : m_invoice(invoice) {}

    bool HasControl(const QString &name) const override
    {
        // The window is asked only after the invoice's own names; without a window other names are
        // not found.
        return !headerNameOf(name).isEmpty() || totalOf(name) != Total::None || (window && window->HasControl(name));
    }

    void GetSetControlText(const QString &name, bool get, QString &result, const QString &value) override
    {
        // Header names win over totals and window controls, so a window control with the same name
        // is never reached.
        if (const QString header = headerNameOf(name); !header.isEmpty())
        {
            if (get)
                result = m_invoice.HeaderValue(header);
            else
                m_invoice.SetHeaderValue(header, value);
            return;
        }
        switch (totalOf(name))
        {
        case Total::Text:
            // Totals can only be read; a write to them is ignored without a word.
            if (get)
                result = m_invoice.TotalText();
            return;
        case Total::Words:
            if (get)
                result = m_invoice.TotalWords();
            return;
        case Total::None:
            break;
        }
        // Without a window, result is left as the caller passed it.
        if (window)
            window->GetSetControlText(name, get, result, value);
    }

    QString GetSetLabelCaption(const QString &name, bool get, const QString &value) override
    {
        return window ? window->GetSetLabelCaption(name, get, value) : QString();
    }

    void HideLabel(const QString &name) override
    {
        if (window)
            window->HideLabel(name);
    }

    // The invoice's own header takes a value; its total is computed and the window says for
    // its controls.
    bool CanWrite(const QString &name) const override
    {
        if (!headerNameOf(name).isEmpty())
            return true;
        if (totalOf(name) != Total::None)
            return false;
        return window && window->CanWrite(name);
    }

    bool TaxResult(const QString &field, bool caption, QString &result) override
    {
        // Always reports success; a value is looked up with the field wrapped in angle brackets,
        // so "X" is asked as "<X>".
        result = caption ? Durvan::TaxFieldCaption(field)
                         : Durvan::DocumentTaxValue(m_invoice.DocumentOptions(), u'<' + field + u'>',
                                                    m_invoice.Environment().invoiceSubjectText);
        return true;
    }

    NamedControls *window = nullptr;

private:
    Invoice &m_invoice;
};

// The template variables' answers: the sheet's resources and the document's tax answers from
// the invoice, everything else from the window, when there is one.
class InvoiceNames::OwnTemplates final : public TemplateHost
{
public:
    explicit OwnTemplates(Invoice &invoice) : m_invoice(invoice) {}

    // Without a window, Now falls back to the base class and the other answers are empty or false.
    QDateTime Now() const override { return window ? window->Now() : TemplateHost::Now(); }
    bool ShowsGregorianDates() const override { return window && window->ShowsGregorianDates(); }
    QString PriceUnit() const override { return window ? window->PriceUnit() : QString(); }
    QStringList Units() const override { return window ? window->Units() : QStringList(); }
    QString ValueByCaption(const QString &prefix, const QString &caption) const override
    {
        return window ? window->ValueByCaption(prefix, caption) : QString();
    }
    QString ResourceText(const QString &key) const override
    {
        QString text;
        // Resources are read only once a sheet is loaded; before that the text is empty.
        if (m_invoice.SheetLoaded())
            m_invoice.Sheet().GetConfig(u"Resource"_s, key, text);
        return text;
    }
    QString DocumentTaxValue(const QString &name) const override
    {
        return Durvan::DocumentTaxValue(m_invoice.DocumentOptions(), name, m_invoice.Environment().invoiceSubjectText);
    }

    const TemplateHost *window = nullptr;

private:
    Invoice &m_invoice;
};

// Members are built in declaration order, so the helpers exist before the resolver, which is given
// this object.
InvoiceNames::InvoiceNames(Invoice &invoice)
    : m_invoice(invoice), m_own(std::make_unique<OwnControls>(invoice)),
      m_templates(std::make_unique<OwnTemplates>(invoice)),
      m_resolver(std::make_unique<NameResolver>(*this, invoice.Values(), &invoice))
{
}

InvoiceNames::~InvoiceNames() = default;

void InvoiceNames::setWindowTemplates(const TemplateHost *window)
{
    m_templates->window = window;
}

TemplateVariables &InvoiceNames::templates()
{
    return m_resolver->templates();
}

const TemplateHost *InvoiceNames::Templates() const
{
    return m_templates.get();
}

void InvoiceNames::setWindowControls(NamedControls *main, NamedControls *options)
{
    // The main controls sit behind OwnControls, so the invoice's own names still come first; the
    // options' controls are kept as given.
    m_own->window = main;
    m_optionsControls = options;
}

TQVGrideModel *InvoiceNames::GridOfTable(int table)
{
    return m_invoice.Table(table);
}

EndCalcFieldList *InvoiceNames::FieldList()
{
    return &m_invoice.Fields();
}

const MoneyFormat *InvoiceNames::Money() const
{
    return &m_invoice.Money();
}

QStringList InvoiceNames::ColumnNames(int table) const
{
    const TQVDurvan &sheet = m_invoice.Sheet();
    // A table index out of range gives an empty list.
    if (table < 0 || table >= sheet.TableCount())
        return {};
    return sheet.ConfigDataTable.at(static_cast<std::size_t>(table)).ColsName.GetArray();
}

NamedControls *InvoiceNames::MainControls()
{
    return m_own.get();
}

void InvoiceNames::ColumnCaptionChanged(int table, int col, const QString &caption)
{
    emit m_invoice.columnCaptionChanged(table, col, caption);
}
