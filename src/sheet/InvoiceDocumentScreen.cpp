/*
 * Adapts an Invoice to the document interface, so a document file can read and write it by name
 * and by table address. Names starting with "@" reach the invoice's header, or the options' boxes
 * for "Round" and "PriceUnit". Field names with one of four prefix marks reach the invoice's field
 * list, and table rows are shifted by one onto the grid models. Work the invoice cannot do itself
 * goes through the optional Hooks; a missing hook reads as false or empty, or does nothing, except
 * ClearSheet, which falls back to the invoice. BeginOpen and AfterOpen must bracket an opening and
 * share m_opening, so the batch is started and ended once.
 */
#include "sheet/InvoiceDocumentScreen.h"

#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "sheet/Invoice.h"
#include "sheet/NameResolver.h"
#include "sheet/QVGrideModel.h"
#include "sheet/TemplateVariables.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The field a "%", "&", "~" or "^" name stands for; nullptr for any other name.
EndCalcField *fieldOf(Invoice &invoice, const QString &name)
{
    // Names shorter than two characters, or starting with another character, give nullptr, so "%"
    // alone never reaches the list; for "%Tax", "Tax" is looked up.
    if (name.size() < 2 || !u"%&~^"_s.contains(name.at(0)))
        return nullptr;
    // A negative index means the list has no such field.
    const int index = invoice.Fields().ResolveName(name.mid(1));
    return index < 0 ? nullptr : &invoice.Fields().Item(index);
}
} // namespace

InvoiceDocumentScreen::InvoiceDocumentScreen(Invoice &invoice, Hooks hooks)
    : m_invoice(invoice), m_hooks(std::move(hooks))
{
}

TQVDurvan *InvoiceDocumentScreen::Sheet()
{
    return &m_invoice.Sheet();
}

bool InvoiceDocumentScreen::LoadSheetByGID(const QString &gid, bool &newerProgramNeeded)
{
    newerProgramNeeded = false;
    // The flag is cleared before the hook runs, so a true left by the caller never survives;
    // without a loadSheet hook the answer is false.
    return m_hooks.loadSheet && m_hooks.loadSheet(gid, newerProgramNeeded);
}

void InvoiceDocumentScreen::ClearSheet()
{
    if (m_hooks.clearSheet)
        m_hooks.clearSheet();
    else
        m_invoice.ClearSheet();
}

QString InvoiceDocumentScreen::optionsBoxName(const QString &header)
{
    // The match ignores case, so "round" also maps to cmbRound; any other header gives empty,
    // which optionsBox takes as no box.
    if (header.compare(u"Round"_s, Qt::CaseInsensitive) == 0)
        return u"cmbRound"_s;
    if (header.compare(u"PriceUnit"_s, Qt::CaseInsensitive) == 0)
        return u"cmbPriceUnit"_s;
    return {};
}

NamedControls *InvoiceDocumentScreen::optionsBox(const QString &header)
{
    const QString box = optionsBoxName(header);
    NamedControls *options = m_invoice.Names().OptionsControls();
    // Non-null only when the header maps to a box, the window gave options controls, and those
    // controls have that box.
    return !box.isEmpty() && options && options->HasControl(box) ? options : nullptr;
}

QString InvoiceDocumentScreen::GetValue(const QString &name)
{
    if (name.startsWith(u'@'))
    {
        // What the options' box holds is what this invoice was calculated with.
        if (NamedControls *options = optionsBox(name.mid(1)))
        {
            QString value;
            options->GetSetControlText(optionsBoxName(name.mid(1)), true, value, QString());
            return value;
        }
        // Used when the options' box is absent, and for every other header name.
        return m_invoice.HeaderValue(name.mid(1));
    }
    // Unknown names read empty without reaching GetSetValues, which gets the whole name so its
    // prefix picks the part of the field.
    if (!fieldOf(m_invoice, name))
        return {};
    QString value;
    m_invoice.Fields().GetSetValues(name, value, true, QString());
    return value;
}

void InvoiceDocumentScreen::SetValue(const QString &name, const QString &value)
{
    // A document sets the invoice's own values only: its header and its fields.
    if (name.startsWith(u'@'))
    {
        // The header is written even when the options' box also takes the value, so both hold it.
        if (!m_invoice.SetHeaderValue(name.mid(1), value))
            qCWarning(lcSheet) << "a document named a value the invoice does not keep:" << name;
        // The document's rounding and price unit become the options' for its calculation; a
        // document that names none leaves the options as they are.
        if (NamedControls *options = optionsBox(name.mid(1)); options && !value.trimmed().isEmpty())
        {
            QString ignored;
            options->GetSetControlText(optionsBoxName(name.mid(1)), false, ignored, value.trimmed());
        }
        return;
    }
    if (!fieldOf(m_invoice, name))
    {
        qCWarning(lcSheet) << "a document named a value the invoice does not keep:" << name;
        return;
    }
    QString ignored;
    // The prefixed name is passed whole, as in GetValue.
    m_invoice.Fields().GetSetValues(name, ignored, false, value);
}

QString InvoiceDocumentScreen::DefaultValue(const QString &name)
{
    const EndCalcField *field = fieldOf(m_invoice, name);
    if (!field)
        return {};
    // fieldOf has already checked the first character, so the default branch handles only '^'; a
    // field without a selector gives empty there.
    switch (name.at(0).unicode())
    {
    case u'%':
        return field->DefText;
    case u'&':
        return field->DefCaption;
    case u'~':
        return Durvan::BoolToText(field->DefPercent());
    default:
        return field->HasSelector() ? QString(field->DefOpr()) : QString();
    }
}

bool InvoiceDocumentScreen::HasOperatorSelector(int fieldIndex)
{
    // An out-of-range index gives false instead of reaching Item.
    return fieldIndex >= 0 && fieldIndex < m_invoice.Fields().Count()
           && m_invoice.Fields().Item(fieldIndex).HasSelector();
}

int InvoiceDocumentScreen::RowCount(int table)
{
    const TQVGrideModel *model = m_invoice.Table(table);
    // A missing table reads as zero rows.
    return model ? model->AllDataRowCount() : 0;
}

QString InvoiceDocumentScreen::Cell(int table, int col, int row)
{
    const TQVGrideModel *model = m_invoice.Table(table);
    // Document row 0 is model row 1, the first data row; the same shift applies in SetCell and
    // RowVisible.
    return model ? model->AllCell(col, row + 1) : QString();
}

void InvoiceDocumentScreen::SetRowCount(int table, int rows)
{
    TQVGrideModel *model = m_invoice.Table(table);
    if (!model)
        return;
    // A document's rows replace what a filter showed.
    model->ClearFilter();
    model->setDataRowCount(rows);
    // Runs after the new count is set, so it covers the rows just added or removed.
    model->UpdateRadif();
}

void InvoiceDocumentScreen::SetCell(int table, int col, int row, const QString &text)
{
    if (TQVGrideModel *model = m_invoice.Table(table))
        model->SetAllCell(col, row + 1, text);
}

bool InvoiceDocumentScreen::RowVisible(int table, int row)
{
    const TQVGrideModel *model = m_invoice.Table(table);
    // A missing table reads as hidden.
    return model && model->RowShown(row + 1);
}

bool InvoiceDocumentScreen::TakePendingEdit()
{
    return m_invoice.TakePendingEdit();
}

QString InvoiceDocumentScreen::OptionsDefaultFileName()
{
    return m_hooks.optionsDefaultFileName ? m_hooks.optionsDefaultFileName() : QString();
}

QString InvoiceDocumentScreen::DynamicText(const QString &text)
{
    return m_invoice.Templates().AdvTextToHTML(text, true);
}

QString InvoiceDocumentScreen::AutoSaveFolder()
{
    return m_hooks.autoSaveFolder ? m_hooks.autoSaveFolder() : QString();
}

QString InvoiceDocumentScreen::DialogFolder()
{
    return m_hooks.dialogFolder ? m_hooks.dialogFolder() : QString();
}

void InvoiceDocumentScreen::NewNumber()
{
    if (m_hooks.newNumber)
        m_hooks.newNumber();
}

void InvoiceDocumentScreen::BeginOpen()
{
    // Every value the document writes is one change with one calculation, at the end.
    if (!m_opening)
    {
        m_opening = true;
        m_invoice.beginBatch();
    }
}

void InvoiceDocumentScreen::AfterOpen()
{
    // The recalculation happens while the batch is still open; visibility and the afterOpen hook
    // come after endBatch. An AfterOpen without BeginOpen still recalculates and updates
    // visibility, but it ends no batch.
    m_invoice.Recalculate();
    if (m_opening)
    {
        m_opening = false;
        m_invoice.endBatch();
    }
    m_invoice.Fields().UpdateVisiblesByVisibleLogics();
    if (m_hooks.afterOpen)
        m_hooks.afterOpen();
}
