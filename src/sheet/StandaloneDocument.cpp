/*
 * Opens a document into an invoice without a window. The screen gets a sheet loader that accepts
 * only the invoice's current sheet, and the invoice reads the document's options while this object
 * lives.
 */
#include "sheet/StandaloneDocument.h"

#include "sheet/Invoice.h"

namespace
{
InvoiceDocumentScreen::Hooks sheetHooks(Invoice &invoice, const QString &sheetFile)
{
    InvoiceDocumentScreen::Hooks hooks;
    // Only the sheet already there is found; it is read afresh for the document.
    hooks.loadSheet = [&invoice, sheetFile](const QString &gid, bool &newerProgramNeeded) {
        newerProgramNeeded = false;
        // The GID is compared ignoring case; on a match the sheet file is read again, and any
        // outcome other than Read fails.
        return gid.compare(invoice.Sheet().ConfigDataInfo.GID, Qt::CaseInsensitive) == 0
               && invoice.LoadSheet(sheetFile) == TSheetReadOutcome::Read;
    };
    return hooks;
}
} // namespace

// m_document takes &m_screen, so m_screen must be declared, and therefore built, before it.
StandaloneDocument::StandaloneDocument(Invoice &invoice, const QString &sheetFile, IDurvanDocumentUi &ui)
    : m_invoice(invoice), m_screen(invoice, sheetHooks(invoice, sheetFile)), m_document(&m_screen, &ui)
{
    m_invoice.SetDocumentOptions(&m_document.Options);
}

StandaloneDocument::~StandaloneDocument()
{
    // Clears the pointer before m_document, whose options the invoice holds, is destroyed.
    m_invoice.SetDocumentOptions(nullptr);
}

bool StandaloneDocument::Open(const QString &documentFile)
{
    return m_document.Open(true, documentFile, false, false);
}
