#pragma once

#include <memory>

#include <QString>

#include "sheet/DurvanDocument.h"
#include "sheet/InvoiceDocumentScreen.h"

class Invoice;

// A document opened into an invoice that no window shows: the sheet is the one read from the
// pack given, and a document made on another sheet does not open. While the object lives, the
// invoice's "@qtax" names read the tax answers kept in the document.
class StandaloneDocument final
{
public:
    // The invoice must have sheetFile loaded; ui answers the document's questions.
    StandaloneDocument(Invoice &invoice, const QString &sheetFile, IDurvanDocumentUi &ui);
    ~StandaloneDocument();
    StandaloneDocument(const StandaloneDocument &) = delete;
    StandaloneDocument &operator=(const StandaloneDocument &) = delete;

    // One change and one calculation when it opens; false when it did not.
    bool Open(const QString &documentFile);

private:
    Invoice &m_invoice;
    InvoiceDocumentScreen m_screen;
    TDurvanDocument m_document;
};

// Questions nobody is there to answer: messages are kept, every question is answered no and no
// password is given.
class SilentDocumentUi final : public IDurvanDocumentUi
{
public:
    void ShowMessage(const QString &text, bool) override { messages.append(text); }
    Answer Ask(const QString &text, bool) override
    {
        messages.append(text);
        return Answer::No;
    }
    QString ChooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString ChooseOpenFile(const QString &, const QString &) override { return {}; }
    bool AskPassword(PasswordMode, QString &, QString &, const QString &,
                     const std::function<bool(const QString &)> &) override
    {
        return false;
    }

    QStringList messages;
};
