#pragma once

#include <optional>

#include <QString>

#include "documents/Numbering.h"
#include "documents/TemplateCommands.h"
#include "foundation/DurvanDefines.h"

class ICustomerFolder;
class IDurvanDocumentUi;
class IShellPrompts;
class TDurvanDocument;

// When the invoice takes a new number: the checked states of the window's numbering actions.
struct NumberRules
{
    bool onSave = false;     // actNewNumberSaveAs
    bool onNew = false;      // actNewNumberNew
    bool forOneFile = false; // actNewNumberForOneFile: a saved document may take another
};

// What the document commands need of the window: the number box, the seller profile, the
// settings they follow, and what the window shows after a document changed.
class IDocumentCommandsHost
{
public:
    virtual ~IDocumentCommandsHost() = default;

    // Whether the sheet shows a number box at all.
    virtual bool NumberVisible() const = 0;
    virtual QString Number() const = 0;
    virtual void SetNumber(const QString &number) = 0;
    virtual int SellerProfile() const = 0;
    virtual NumberRules Rules() const = 0;
    // The options' default save folder as stored (empty: the default).
    virtual QString DefaultSaveFolderSetting() const = 0;
    // The sheet loaded, or empty.
    virtual QString SheetId() const = 0;
    // The customer check of the customer panel (with its own message); false stops the save.
    virtual bool CheckCustomer() = 0;

    // Loads the sheet again as for a new invoice (its default template and all).
    virtual void ReloadSheet(const QString &sheetId) = 0;
    virtual void AddtoRecent(const QString &path) = 0;
    virtual void UpdateTitle() = 0;
    // After a document was read or started: the start page closes, the tables are shown again,
    // the invoice is calculated and the tax state is shown.
    virtual void DocumentShown() = 0;
};

// The window's commands on the one invoice document: new, open, save and its variants, the
// customer's folder, another invoice's contents, the password and the invoice number.
class DocumentCommands final : public ITemplateCommands
{
public:
    DocumentCommands(TDurvanDocument &document, IDocumentCommandsHost &host, Durvan::Numbering &numbering,
                     IShellPrompts &prompts, IDurvanDocumentUi &ui);

    // acNew: false when the user kept the changed invoice.
    bool New();
    // An empty path asks with the document's dialog.
    bool OpenDurvan(const QString &path, bool automatic, bool asTemplate, bool withSheet);
    bool SaveDurvan(bool saveAs, Durvan::TDurvanSaveMode mode, bool asTemplate, bool onlyFilter);
    // Writes the invoice as a template file; the invoice keeps its own name and state.
    bool SaveTemplate(const QString &path) override;
    bool SaveInCustomerFolder(ICustomerFolder &customers);
    // Starts a new invoice from a template: its sheet, rows and fields, with no file name.
    bool CallUpTemplate(const QString &path) override;
    bool AppendTemplate(const QString &path) override;
    // The rows and fields of another invoice taken into the current sheet.
    bool OpenOtherContents();
    void ChangePassword();

    // Puts the options' number into the number box, raising the counter when asked; only for a
    // sheet that shows a number, and once per document unless the rules allow more. Unraised,
    // for an invoice whose first save draws its number: that number, kept for the save.
    void NewNumber(bool increment);
    // btnNewNumber: always a new number.
    void NewNumberButton();
    // The seller profile was chosen (the invoice's header follows afterwards): while the document
    // may still change its number by itself and has drawn none, it shows that profile's number,
    // not drawn. A saved invoice may no longer change it.
    void SellerProfileChosen(int profile);
    // The number of a new document, as New gives it (raised when actNewNumberNew is checked).
    // A new document whose sheet is not loaded yet (the first of a start) takes it once its
    // sheet is there.
    void NewDocumentNumber();
    // A sheet was loaded into the window.
    void SheetShown();
    // For an invoice whose first save gives it a number: that number, drawn without keeping it,
    // or an empty text when the save asks first; nothing when no save is to give one.
    std::optional<QString> PendingNumber();
    // The invoice is about to be printed or exported: a number it only shows is drawn now, the
    // next one when another draw took it meanwhile, so that what goes on paper is its own.
    void NumberForPaper();
    // The output went out, or did not: a number drawn for it becomes the invoice's own (no other
    // invoice shows it again, and its first save keeps it), or is given back.
    void NumberOnPaper(bool wentOut);
    // The counter may have moved under the number a new invoice shows without having drawn it
    // (another copy of the program drew, the options set it): that number is shown afresh.
    void RefreshShownNumber();
    // The user typed into the number box.
    void NumberTyped();
    // The automatic folder of the sheet, made when missing; empty (after a message) when it
    // cannot be.
    QString AutoSaveFolder();

private:
    bool numberMayChange() const;
    // The invoice has no file yet and its save draws a number.
    bool saveDrawsNumber() const;
    // The number shown is still the raised draft it was shown as.
    bool shownDraftStands() const;
    // The number of the profile a save or an output would take, shown and kept as a draft.
    void showUndrawnNumber(int profile);

    TDurvanDocument &m_document;
    IDocumentCommandsHost &m_host;
    Durvan::Numbering &m_numbering;
    IShellPrompts &m_prompts;
    IDurvanDocumentUi &m_ui;
    bool m_numberAwaitsSheet = false;
    // The number shown on a new invoice and not drawn: the draft its first save takes when the
    // save draws one, else the current number.
    std::optional<Durvan::Numbering::Draft> m_shown;
    // The number drawn for an output on its way.
    std::optional<Durvan::Numbering::Draft> m_forPaper;
    // The number went out on paper before the invoice had a file: its first save keeps it.
    bool m_numberOnPaper = false;
};
