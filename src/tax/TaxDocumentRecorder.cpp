/*
 * Records a tax send result in an invoice document's options on disk, and hands the same result to
 * the open document so that its in-memory options agree. Record returns early for files that are
 * not invoice documents and refuses documents that need a password. It rewrites only the options,
 * through a TDurvanDocument wired to a UI that collects messages and answers no questions. Only
 * after the disk write succeeds is the open document told.
 */
#include "tax/TaxDocumentRecorder.h"

#include <QFileInfo>

#include "sheet/DurvanDocument.h"
#include "sheet/DurvanDocumentDisk.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The document code reports through its questions-and-messages interface; here the message
// becomes the error instead, and nothing is ever asked.
class CollectingUi final : public IDurvanDocumentUi
{
public:
    // The last message shown becomes the error text; each question is answered Cancel and each
    // file or password prompt declined, so saving never waits on the user.
    void ShowMessage(const QString &text, bool) override { message = text; }
    Answer Ask(const QString &, bool) override { return Answer::Cancel; }
    QString ChooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString ChooseOpenFile(const QString &, const QString &) override { return {}; }
    bool AskPassword(PasswordMode, QString &, QString &, const QString &,
                     const std::function<bool(const QString &)> &) override
    {
        return false;
    }

    QString message;
};

constexpr int RECORD_FAILED = 1;
} // namespace

// The name must match exactly, as text; a document never saved, with an empty name, takes nothing.
bool TaxOpenDocument::TakeTaxResult(const QString &fileName, const TDurvanFileOptionsQTaxItem &item)
{
    if (m_document.FileName().isEmpty() || m_document.FileName() != fileName)
        return false;
    m_document.Options.AddQTax(item.taxid, item.irtaxid, item.inno, item.uid, item.msg, item.indatim, item.dateSent,
                               item.ins, item.success);
    return true;
}

bool TaxDocumentRecorder::IsInvoiceDocument(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.isFile() && info.suffix().compare(u"qkf"_s, Qt::CaseInsensitive) == 0;
}

Durvan::Result<void> TaxDocumentRecorder::Record(const QString &fileName, const TDurvanFileOptionsQTaxItem &item)
{
    // Anything other than an existing file with the qkf suffix, in any case, returns success and
    // writes nothing.
    if (!IsInvoiceDocument(fileName))
        return {};
    // A protected file is read and sealed again with its key, which only its password gives.
    if (const Durvan::Result<TDurvanDocumentContent> content = Durvan::ReadDocumentOnDisk(fileName);
        !content && content.error().code == Durvan::DocWrongPassword)
        return Durvan::makeError(DocumentLocked, fileName);
    // Unreadable options start from empty ones instead of stopping the record.
    TDurvanFileOptions options;
    if (!TDurvanDocument::ReadOptions(fileName, options))
        options = TDurvanFileOptions();
    options.AddQTax(item.taxid, item.irtaxid, item.inno, item.uid, item.msg, item.indatim, item.dateSent, item.ins,
                    item.success);
    CollectingUi ui;
    TDurvanDocument worker(nullptr, &ui);
    if (!worker.SaveOptions(fileName, options))
        return Durvan::makeError(RECORD_FAILED, ui.message.isEmpty() ? fileName : ui.message + u"\r\n"_s + fileName);
    // The open document is told only after the disk write succeeded.
    if (m_openDocument)
        m_openDocument->TakeTaxResult(fileName, item);
    return {};
}
