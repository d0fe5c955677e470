/*
 * Drives an invoice calculation for a tool command. Every message from the environment, the
 * calculation and the document goes to err, prefixed with the command name where the tool reports
 * a failure itself. Callers choose the options through useOptions, load the sheet with loadSheet,
 * and then open a document for that sheet with openDocument.
 */
#include "ToolInvoice.h"

#include "app/ProgramEnvironment.h"

ToolInvoice::ToolInvoice(QTextStream &err, QString command)
    : m_err(err), m_command(std::move(command)),
      m_environment(Durvan::ProgramSheetEnvironment([&err](const QString &message) { err << message << '\n'; })),
      m_invoice(m_environment), m_messages(err)
{
    m_invoice.SetMessages(&m_messages);
}

void ToolInvoice::useOptions(bool roundSums)
{
    // apply reads m_options each time it runs, and the option controls get it, so every change is
    // applied again. The immediate call sets the options before any calculation.
    const auto apply = [this, roundSums] { m_invoice.SetOptions(Durvan::CalculationOptionsOf(m_options, roundSums)); };
    m_optionBoxes = std::make_unique<OptionsSheetControls>(m_options, apply);
    apply();
    m_invoice.SetWindowControls(nullptr, m_optionBoxes.get());
}

bool ToolInvoice::loadSheet(const QString &sheet)
{
    // Only the Read outcome counts as success; every other outcome is reported and returns false.
    if (m_invoice.LoadSheet(sheet) == TSheetReadOutcome::Read)
        return true;
    m_err << m_command << ": " << sheet << ": not a sheet this program reads\n";
    return false;
}

bool ToolInvoice::openDocument(const QString &sheet, const QString &document)
{
    m_document = std::make_unique<StandaloneDocument>(m_invoice, sheet, m_ui);
    // An empty document name opens nothing and counts as success, leaving the sheet alone.
    const bool ok = document.isEmpty() || m_document->Open(document);
    // Messages the document raised are printed whether or not the open succeeded.
    for (const QString &message : m_ui.messages)
        m_err << message << '\n';
    if (!ok)
        m_err << m_command << ": " << document << ": not opened\n";
    return ok;
}
