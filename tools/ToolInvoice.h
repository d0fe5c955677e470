#pragma once

#include <memory>

#include <QString>
#include <QTextStream>

#include "ToolCalculationMessages.h"
#include "sheet/Invoice.h"
#include "sheet/StandaloneDocument.h"
#include "shell/OptionsSheetControls.h"
#include "shell/OptionsValues.h"

// An invoice read and calculated as the window reads and calculates it, for the commands that
// print what an invoice comes to: the program's sheet environment, the calculation's messages on
// standard error, and the options the command gives through the same option boxes the window's
// sheets reach. Every failure is told on standard error, prefixed by the command's name.
class ToolInvoice
{
public:
    ToolInvoice(QTextStream &err, QString command);
    ToolInvoice(const ToolInvoice &) = delete;
    ToolInvoice &operator=(const ToolInvoice &) = delete;

    Invoice &invoice() { return m_invoice; }
    TStoredOptions &options() { return m_options; }
    // Made by useOptions.
    OptionsSheetControls &optionBoxes() { return *m_optionBoxes; }

    // Calculates with the options as they stand (and whenever a sheet changes them), rounding
    // the sums when asked; the invoice reaches the options' boxes.
    void useOptions(bool roundSums);
    bool loadSheet(const QString &sheet);
    // The document, when one is named, opened over the sheet; its messages are told. It stays
    // open with the invoice, whose calculation follows its options.
    bool openDocument(const QString &sheet, const QString &document);

private:
    QTextStream &m_err;
    QString m_command;
    SheetEnvironment m_environment;
    Invoice m_invoice;
    ToolCalculationMessages m_messages;
    TStoredOptions m_options;
    std::unique_ptr<OptionsSheetControls> m_optionBoxes;
    SilentDocumentUi m_ui;
    std::unique_ptr<StandaloneDocument> m_document;
};
