#pragma once

#include <functional>

#include "sheet/DurvanDocument.h"

class Invoice;
class NamedControls;

// The document's view of an invoice: reading and writing its header, fields and tables by the
// names and addresses a document file uses. Loading a sheet by its id, and what the window adds
// to saving and opening, come from whoever owns the screen.
class InvoiceDocumentScreen final : public IDurvanDocumentScreen
{
public:
    struct Hooks
    {
        // Loads the sheet of that id into the invoice; false when it cannot (newerProgramNeeded
        // tells why). Without it no sheet is found.
        std::function<bool(const QString &gid, bool &newerProgramNeeded)> loadSheet;
        // Takes the sheet out; without it the invoice's own ClearSheet.
        std::function<void()> clearSheet;
        std::function<QString()> optionsDefaultFileName;
        std::function<QString()> autoSaveFolder;
        std::function<QString()> dialogFolder;
        std::function<void()> newNumber;
        // After an opening, once the invoice is calculated (the window moves its cursor, ...).
        std::function<void()> afterOpen;
    };

    explicit InvoiceDocumentScreen(Invoice &invoice, Hooks hooks = {});

    TQVDurvan *Sheet() override;
    bool LoadSheetByGID(const QString &gid, bool &newerProgramNeeded) override;
    void ClearSheet() override;

    // "@" and a header name, or a field's "%", "&", "~" or "^" name; any other name reads empty
    // and is not written. "@Round" and "@PriceUnit" are the options' boxes cmbRound and
    // cmbPriceUnit where the window gives them: read from there, and set there by a document that
    // names them (the header keeps them too).
    QString GetValue(const QString &name) override;
    void SetValue(const QString &name, const QString &value) override;
    QString DefaultValue(const QString &name) override;
    bool HasOperatorSelector(int fieldIndex) override;

    // Data rows from 0, every row (those a filter hides too).
    int RowCount(int table) override;
    QString Cell(int table, int col, int row) override;
    void SetRowCount(int table, int rows) override;
    void SetCell(int table, int col, int row, const QString &text) override;
    bool RowVisible(int table, int row) override;
    bool TakePendingEdit() override;

    QString OptionsDefaultFileName() override;
    // Read as the markup's plain text is: through the invoice's names and the window's captions.
    QString DynamicText(const QString &text) override;
    QString AutoSaveFolder() override;
    QString DialogFolder() override;
    void NewNumber() override;
    void BeginOpen() override;
    void AfterOpen() override;

private:
    static QString optionsBoxName(const QString &header);
    // The options' controls when they have the box standing for that header name.
    NamedControls *optionsBox(const QString &header);

    Invoice &m_invoice;
    Hooks m_hooks;
    bool m_opening = false;
};
