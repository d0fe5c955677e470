#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "shell/SettingsWrites.h"

class IOptionsValues;
class IQuickGoods;
class IShellDocument;
class IShellPrompts;
class ISheetChooser;
class ISheetPackReader;
class Invoice;
class MainSettings;
class SheetPrintSettings;
class PropertyStore;
class TQVDurvan;

// The rules of putting a sheet into the invoice and taking it out, apart from the window that
// shows it: which pack a sheet id names, what a refused pack tells the user, which settings file
// belongs to the sheet, which template a new document starts from, and the other sheet chosen
// for output. The window arranges its pages around these steps.
//
// Rules:
// - A sheet that cannot be read says why; one made by a newer program also opens the product
//   page and leaves the document unchanged.
// - A sheet id that is no plain name gets no settings file; the settings start from defaults.
// - The sheet's settings and options are written back only when a loaded sheet came with a
//   settings file, so the next sheet's file is read after the last one's was written.
// - The other sheet for output is forgotten with the sheet it was chosen beside.
class SheetLoadRules
{
public:
    // What the rules read and write; everything outlives them.
    struct Uses
    {
        Invoice &invoice;
        IShellDocument &document;
        IShellPrompts &prompts;
        ISheetPackReader &reader;
        // The sheet's own settings ("FormMain" of its file) bound to the settings, and the
        // options kept with each sheet.
        PropertyStore &sheetSettings;
        MainSettings &settings;
        // How the sheet's invoices print; its margins come from the sheet.
        SheetPrintSettings &printSettings;
        IOptionsValues &options;
        IQuickGoods *quickGoods = nullptr;
        ISheetChooser *chooser = nullptr;
        std::function<void(const QString &url)> openWebPage{};
        // Where the user's templates are listed; the profile's templates folder when empty.
        std::function<QString()> templatesFolder{};
    };
    // A new document's template: a file of the user's, or the sheet's own stream.
    struct DefaultTemplate
    {
        QString file;
        QByteArray stream;
    };

    explicit SheetLoadRules(Uses uses);
    ~SheetLoadRules();

    // The installed pack an id names: nothing for ids of 4 characters or fewer, the chooser
    // for a 5-character one, else the installed sheet of that id.
    std::optional<QString> SheetFileForId(const QString &sheetId) const;
    // A sheet picked in the chooser; nothing when there is none or it was cancelled.
    std::optional<QString> ChooseSheetFile() const;
    // The ids a new invoice tries in turn: the one asked for, then the default sheet when it is
    // another. When none loads the user gets the start page.
    static QStringList StartupSheetIds(const QString &sheetId, const QString &defaultId);

    // Reads the pack at that path into the invoice; false, after telling the user why, when the
    // program does not take it.
    bool ReadSheet(const QString &fileName, bool showTaxCode);
    // Whether the sheet just refused was made by a newer program.
    bool NewerProgramNeeded() const;
    // Points the sheet's settings at its own file and reads them with the options kept for the
    // sheet; the sheet's margins stand over what the file kept, and its calendar stands where
    // the file keeps no choice of the user's. Settings a sheet's file holds beyond these are read
    // here too, once per sheet.
    void LoadSheetSettings();
    // Writes the sheet's settings and options back to its file, when a loaded sheet has one; the
    // writes that failed are logged and given back for the caller to tell.
    Durvan::SettingsWrites KeepSheetSettings(bool sheetLoaded);
    // Takes the sheet out of the invoice and forgets the other sheet chosen beside it.
    void UnloadSheet();
    // What the next sheet must not inherit from the one unloaded.
    void ForgetSheetSettings();

    // The template a document without a file starts from on this sheet: the user's default
    // template for the sheet when its file exists, else the sheet's own; none for a document
    // that has a file or a sheet without either.
    std::optional<DefaultTemplate> DefaultTemplateForNewDocument() const;

    // Another installed sheet, picked in the chooser and read for output; false when none was
    // picked or it cannot be read (the user is told why, and the sheet chosen before stays).
    bool ChooseOutputSheet();
    TQVDurvan &otherSheet() const { return *m_other; }
    // The sheet a printout uses: the other one when it is wanted and loaded, else the invoice's.
    TQVDurvan &printSheet(bool otherWanted) const;

private:
    Uses m_uses;
    std::unique_ptr<TQVDurvan> m_other;
};
