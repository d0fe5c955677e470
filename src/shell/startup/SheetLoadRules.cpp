#include "shell/startup/SheetLoadRules.h"

#include "books/IBooksServices.h"
#include "documents/TemplateList.h"
#include "foundation/DurvanDefines.h"
#include "foundation/Logging.h"
#include "foundation/PropertyStore.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "output/SheetPrintSettings.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceLoading.h"
#include "sheet/QVDurvan.h"
#include "sheet/ShellPrompts.h"
#include "shell/MainSettings.h"
#include "shell/OptionsValues.h"
#include "shell/ShellDocument.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/SheetLoading.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A document whose name is shorter is a new one, not yet saved.
constexpr qsizetype MIN_DOCUMENT_NAME_LENGTH = 4;

void logFailure(const char *what, const Durvan::Result<void> &result)
{
    Durvan::LogFailure(lcShell, what, result);
}
} // namespace

SheetLoadRules::SheetLoadRules(Uses uses)
    : m_uses(std::move(uses)), m_other(std::make_unique<TQVDurvan>(m_uses.invoice.Environment()))
{
}

SheetLoadRules::~SheetLoadRules() = default;

std::optional<QString> SheetLoadRules::SheetFileForId(const QString &sheetId) const
{
    return Durvan::FindSheetFileForId(sheetId, m_uses.reader, m_uses.chooser);
}

std::optional<QString> SheetLoadRules::ChooseSheetFile() const
{
    QString file;
    if (!m_uses.chooser || !m_uses.chooser->ChooseSheet(QString(), file))
        return std::nullopt;
    return file;
}

QStringList SheetLoadRules::StartupSheetIds(const QString &sheetId, const QString &defaultId)
{
    // A sheet named on the command line that does not load (just installed, and refused when
    // opened) leaves the user on the default sheet, not on an empty window.
    if (sheetId.trimmed().compare(defaultId.trimmed(), Qt::CaseInsensitive) == 0)
        return {sheetId};
    return {sheetId, defaultId};
}

bool SheetLoadRules::ReadSheet(const QString &fileName, bool showTaxCode)
{
    namespace Texts = Durvan::ShellTexts;
    InvoiceLoadOptions options;
    options.showTaxCode = showTaxCode;
    switch (m_uses.invoice.LoadSheet(fileName, options))
    {
    case TSheetReadOutcome::Unreadable:
        m_uses.prompts.ShowMessage(Texts::WithSheetRefusal(Texts::SheetUnreadable(),
                                                           m_uses.invoice.SheetRefusalMessage()));
        return false;
    case TSheetReadOutcome::TooNew:
        m_uses.prompts.ShowMessage(Texts::SheetNeedsNewerProgram());
        if (m_uses.openWebPage)
            m_uses.openWebPage(Durvan::ProductPageUrl());
        m_uses.document.SetChanged(false);
        return false;
    case TSheetReadOutcome::Read:
        break;
    }
    return true;
}

bool SheetLoadRules::NewerProgramNeeded() const
{
    return m_uses.invoice.Sheet().HaveErrorBadVerion();
}

void SheetLoadRules::LoadSheetSettings()
{
    // A sheet id that is no plain name gets no settings file.
    const TQVDurvan &sheet = m_uses.invoice.Sheet();
    const QString &sheetId = sheet.ConfigDataInfo.GID;
    const Durvan::Result<QString> settingsPath = Durvan::SheetSettingsPath(sheetId);
    PropertyStore &store = m_uses.sheetSettings;
    if (settingsPath.ok())
    {
        store.setFileName(settingsPath.value());
        logFailure("loading the sheet's settings failed:", store.Load(PropertyStore::MissingKeys::RestoreDefault));
    }
    else
    {
        store.setFileName(QString());
        store.RestoreDefaults();
        qCWarning(lcShell) << "the sheet's id cannot name a settings file:" << sheetId;
    }
    logFailure("loading the sheet's options failed:",
               m_uses.options.LoadSheetOptions(settingsPath.ok() ? settingsPath.value() : QString()));

    // The sheet's margins stand over what its settings file kept (the invoice takes them with
    // the rest of what the sheet gives its header).
    const TConfigDataSettings &given = sheet.ConfigDataSettings;
    // The sheet gives the calendar its invoices start in; a choice the user made, once its file
    // keeps one, stands over it. The sheet's used to stand over the file too, and the file was
    // written back with it, so "تاریخ میلادی" came back off at every start.
    const Durvan::PropertyStoreKey &calendar = Durvan::MiladiDateSettingsKey();
    if (!Durvan::IniValueExists(store.fileName(), Durvan::SheetFormSection(), calendar.key))
    {
        TQVIniFiles sheetsCalendar;
        sheetsCalendar.WriteBool(Durvan::SheetFormSection(), calendar.key, given.MiladiDate);
        store.LoadFrom(sheetsCalendar);
    }
    SheetPrintSettings &kept = m_uses.printSettings;
    kept.MarginTop = given.margin_top;
    kept.MarginLeft = given.margin_left;
    kept.MarginBottom = given.margin_bottom;
    kept.MarginRight = given.margin_right;
}

Durvan::SettingsWrites SheetLoadRules::KeepSheetSettings(bool sheetLoaded)
{
    Durvan::SettingsWrites writes;
    if (!sheetLoaded || m_uses.sheetSettings.fileName().isEmpty())
        return writes;
    if (m_uses.quickGoods)
        m_uses.settings.QSBankList = m_uses.quickGoods->SaveQSBankList();
    writes.note("saving the sheet's settings failed:", m_uses.sheetSettings.Save());
    writes.note("saving the sheet's options failed:", m_uses.options.SaveSheetOptions());
    return writes;
}

void SheetLoadRules::UnloadSheet()
{
    m_uses.invoice.ClearSheet();
    m_other = std::make_unique<TQVDurvan>(m_uses.invoice.Environment());
}

void SheetLoadRules::ForgetSheetSettings()
{
    MainSettings &settings = m_uses.settings;
    settings.QSBankList.clear();
    settings.MultiPrinterSelected.clear();
    settings.NumberColor = u"clDefault"_s;
    settings.SumAllColor = u"clDefault"_s;
}

std::optional<SheetLoadRules::DefaultTemplate> SheetLoadRules::DefaultTemplateForNewDocument() const
{
    // Only a new document takes a template: the user's default one for the sheet, else the
    // sheet's own.
    const TQVDurvan &sheet = m_uses.invoice.Sheet();
    const QString folder = m_uses.templatesFolder ? m_uses.templatesFolder() : Durvan::GetTemplatesFolder();
    const std::optional<QString> chosen = Durvan::GetDefaultTemplateFile(folder, sheet.ConfigDataInfo.GID);
    if (m_uses.document.FileName().size() >= MIN_DOCUMENT_NAME_LENGTH || (!chosen && sheet.DefTemplate.isEmpty()))
        return std::nullopt;
    if (chosen)
        return DefaultTemplate{*chosen, {}};
    return DefaultTemplate{QString(), sheet.DefTemplate};
}

bool SheetLoadRules::ChooseOutputSheet()
{
    const std::optional<QString> file = ChooseSheetFile();
    if (!file)
        return false;
    auto other = std::make_unique<TQVDurvan>(m_uses.invoice.Environment());
    const TSheetReadOutcome read = Durvan::ReadSheetPack(*other, *file);
    if (read != TSheetReadOutcome::Read)
    {
        namespace Texts = Durvan::ShellTexts;
        m_uses.prompts.ShowMessage(read == TSheetReadOutcome::TooNew
                                       ? Texts::SheetNeedsNewerProgram()
                                       : Texts::WithSheetRefusal(Texts::SheetUnreadable(), other->RefusalMessage()));
        return false;
    }
    m_other = std::move(other);
    return true;
}

TQVDurvan &SheetLoadRules::printSheet(bool otherWanted) const
{
    // Asked every time, so it never names a sheet that was unloaded.
    if (otherWanted && m_other->Loaded())
        return *m_other;
    return m_uses.invoice.Sheet();
}
