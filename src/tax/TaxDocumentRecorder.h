#pragma once

#include <QString>

#include "foundation/Result.h"
#include "sheet/DurvanFileOptions.h"

class TDurvanDocument;

// The document open in the main window, as the send queue tells it a result. The shell hands in
// its own; the queue never reaches the window otherwise.
class ITaxOpenDocument
{
public:
    virtual ~ITaxOpenDocument() = default;
    // True when the open document is that file: it keeps the result in its options in memory, so
    // that its next save keeps it too. Nothing is saved now, the user's edits least of all.
    virtual bool TakeTaxResult(const QString &fileName, const TDurvanFileOptionsQTaxItem &item) = 0;
};

// The open document held by a TDurvanDocument.
class TaxOpenDocument final : public ITaxOpenDocument
{
public:
    explicit TaxOpenDocument(TDurvanDocument &document) : m_document(document) {}
    bool TakeTaxResult(const QString &fileName, const TDurvanFileOptionsQTaxItem &item) override;

private:
    TDurvanDocument &m_document;
};

// Where the send queue records a registered invoice.
class ITaxResultRecorder
{
public:
    // The error of a document protected by a password this run has not been given: its result
    // waits in the queue until the document is opened with it.
    static constexpr int DocumentLocked = 2;

    virtual ~ITaxResultRecorder() = default;
    // Success, and nothing written, for a row that names no invoice document (a manual send, a
    // workbook); recording the same result twice keeps one.
    virtual Durvan::Result<void> Record(const QString &fileName, const TDurvanFileOptionsQTaxItem &item) = 0;
};

// Writes the result into the options record of the document file on disk, leaving the rest of
// the file as it was saved, and tells the open document when it is that file.
class TaxDocumentRecorder final : public ITaxResultRecorder
{
public:
    explicit TaxDocumentRecorder(ITaxOpenDocument *openDocument = nullptr) : m_openDocument(openDocument) {}

    void setOpenDocument(ITaxOpenDocument *openDocument) { m_openDocument = openDocument; }
    Durvan::Result<void> Record(const QString &fileName, const TDurvanFileOptionsQTaxItem &item) override;

    // Only an existing file of the document type is an invoice document.
    static bool IsInvoiceDocument(const QString &fileName);

private:
    ITaxOpenDocument *m_openDocument = nullptr;
};
