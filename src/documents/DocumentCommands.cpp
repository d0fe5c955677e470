#include "documents/DocumentCommands.h"

#include <optional>

#include "documents/CustomerFolder.h"
#include "documents/DocumentTexts.h"
#include "documents/Numbering.h"
#include "documents/SaveFolders.h"
#include "sheet/DurvanDocument.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::TDurvanSaveMode;

namespace
{
const QString EXT_DOCUMENT = u".qkf"_s;
const QString EXT_TEMPLATE = u".qvdt"_s;
// A shorter name is no name: the document asks where to save.
constexpr qsizetype MIN_FILE_NAME = 5;
} // namespace

DocumentCommands::DocumentCommands(TDurvanDocument &document, IDocumentCommandsHost &host, Durvan::Numbering &numbering,
                                   IShellPrompts &prompts, IDurvanDocumentUi &ui)
    : m_document(document), m_host(host), m_numbering(numbering), m_prompts(prompts), m_ui(ui)
{
}

bool DocumentCommands::New()
{
    if (!m_document.New())
        return false;
    const QString sheetId = m_host.SheetId();
    if (!sheetId.isEmpty())
        m_host.ReloadSheet(sheetId);
    m_host.DocumentShown();
    m_document.setCanAutoChangeNumber(true);
    m_host.UpdateTitle();
    return true;
}

bool DocumentCommands::OpenDurvan(const QString &path, bool automatic, bool asTemplate, bool withSheet)
{
    // A document opened keeps its own number, whatever a new one was waiting for.
    m_numberAwaitsSheet = false;
    if (!asTemplate)
    {
        m_shown.reset();
        m_numberOnPaper = false;
    }
    bool opened = false;
    if (asTemplate)
    {
        const QString name = m_document.FileName();
        opened = m_document.Open(withSheet, path, false, false);
        if (opened)
            m_document.setFileName(name);
    }
    else
    {
        QString folder;
        if (!automatic || Durvan::CheckDefSaveLocation(m_host.DefaultSaveFolderSetting(), folder, m_prompts))
            opened = m_document.Open(withSheet, path, automatic, false);
        if (opened)
            m_host.AddtoRecent(m_document.FileName());
        m_host.UpdateTitle();
    }
    m_host.DocumentShown();
    if (opened && withSheet)
    {
        m_document.setChanged(false);
        m_document.setCanAutoChangeNumber(false);
    }
    return opened;
}

bool DocumentCommands::SaveDurvan(bool saveAs, TDurvanSaveMode mode, bool asTemplate, bool onlyFilter)
{
    if (asTemplate)
    {
        // A template is a copy: the invoice keeps its name, and its edits still wait for a save.
        const QString name = m_document.FileName();
        const bool changed = m_document.Changed();
        const bool saved = m_document.Save(true, TDurvanSaveMode::smNormal, EXT_TEMPLATE, false, true);
        m_document.setFileName(name);
        m_document.setChanged(changed);
        m_host.UpdateTitle();
        return saved;
    }

    // The number is drawn before the dialog, so that the proposed name carries it and no other
    // copy of the program can draw it meanwhile; a save that does not happen gives it back.
    std::optional<Durvan::Numbering::Draft> taken;
    std::optional<Durvan::Numbering::Draft> shownBefore;
    const QString oldNumber = m_host.Number();
    const bool oldChanged = m_document.Changed();
    const bool firstSave = m_document.FileName().size() < MIN_FILE_NAME;
    if (m_host.Rules().onSave && (saveAs || firstSave) && numberMayChange() && !(m_numberOnPaper && firstSave))
    {
        // The number the invoice showed before its save is the one it takes, to the letter (a
        // part of the clock included), unless someone drew a number since: then the next one.
        Durvan::Result<Durvan::Numbering::Draft> drawn = shownDraftStands() && !m_numbering.confirmIncrement()
                                                             ? Durvan::Result<Durvan::Numbering::Draft>(*m_shown)
                                                             : m_numbering.DrawNumber(true, m_host.SellerProfile());
        if (drawn)
            drawn = m_numbering.Commit(drawn.value());
        if (!drawn)
        {
            m_prompts.ShowMessage(drawn.error().message);
            return false;
        }
        taken = drawn.value();
        // Taken, the number is no longer one the invoice only shows: while the dialog is open,
        // the counter this save raised must not move it on.
        shownBefore = m_shown;
        m_shown.reset();
        m_host.SetNumber(taken->number);
    }

    bool saved = false;
    if (mode == TDurvanSaveMode::smAuto)
    {
        // No automatic folder, no file: the save must not fall back to some other place.
        if (!AutoSaveFolder().isEmpty())
            saved = m_document.Save(false, TDurvanSaveMode::smAuto, EXT_DOCUMENT, onlyFilter, false);
    }
    else
        saved = m_document.Save(saveAs, mode, EXT_DOCUMENT, onlyFilter, false);

    if (taken)
    {
        if (saved)
            m_document.setAddedNumber(true);
        else
        {
            if (Durvan::Result<void> back = m_numbering.GiveBack(*taken); !back)
                m_prompts.ShowMessage(back.error().message);
            m_host.SetNumber(oldNumber);
            m_shown = shownBefore;
            m_document.setChanged(oldChanged);
            // Another copy may have drawn while the dialog was open.
            RefreshShownNumber();
        }
    }
    if (saved)
    {
        m_numberOnPaper = false;
        // Saved, the number is the file's, as for an invoice opened from it: whatever the counter
        // does from now on (the options, another copy), the invoice keeps it.
        m_shown.reset();
        m_document.setCanAutoChangeNumber(false);
        m_host.AddtoRecent(m_document.FileName());
    }
    m_host.UpdateTitle();
    return saved;
}

bool DocumentCommands::SaveTemplate(const QString &path)
{
    const QString name = m_document.FileName();
    const bool changed = m_document.Changed();
    m_document.setFileName(path);
    const bool saved = m_document.Save(false, TDurvanSaveMode::smNormal, EXT_TEMPLATE, false, true);
    m_document.setFileName(name);
    m_document.setChanged(changed);
    return saved;
}

bool DocumentCommands::SaveInCustomerFolder(ICustomerFolder &customers)
{
    if (!m_host.CheckCustomer())
        return false;
    QString folder;
    if (!customers.GetCurRootFolder(folder))
        return false;
    const QString target = folder + u"Durvan/"_s;
    QString errorText;
    if (!Durvan::MakeFolder(target, errorText))
    {
        m_prompts.ShowMessage(Durvan::DocumentTexts::CustomerFolderFailed);
        return false;
    }
    m_document.setCustFolder(target);
    return SaveDurvan(true, TDurvanSaveMode::smCustFolder, false, false);
}

bool DocumentCommands::CallUpTemplate(const QString &path)
{
    m_numberAwaitsSheet = false;
    // Reading a template keeps the open invoice's name and protection for taking its contents
    // in; a new invoice must have neither, or Ctrl+S would write over the invoice before.
    if (!m_document.Open(true, path, false, false))
    {
        m_host.DocumentShown();
        return false;
    }
    m_document.setFileName(QString());
    m_document.SetPassword(QString(), QString());
    m_document.setAddedNumber(false);
    m_document.setChanged(false);
    m_document.setCanAutoChangeNumber(true);
    NewNumber(m_host.Rules().onNew);
    m_host.UpdateTitle();
    m_host.DocumentShown();
    return true;
}

bool DocumentCommands::AppendTemplate(const QString &path)
{
    return OpenDurvan(path, false, true, false);
}

bool DocumentCommands::OpenOtherContents()
{
    const QString name = m_document.FileName();
    const QString sheetId = m_document.FGID();
    const QString password = m_document.Password();
    const QString recovery = m_document.ResetPassInfo();
    // The contents replace the invoice's own: unsaved edits are saved or given up first.
    if (!m_document.CloseQuery())
        return false;
    // What the tax system registered is this invoice's, by its name: the other file's results
    // must not stand in for it, or a registered invoice would look unregistered (and its result
    // be written again) and its next save would drop its own.
    const TDurvanFileOptions taxResults = m_document.Options;
    const bool opened = m_document.Open(false, QString(), false, false);
    if (opened)
        m_host.AddtoRecent(m_document.FileName());
    // The invoice stays what it was, under its own name and protection, with new contents.
    m_document.setFGID(sheetId);
    m_document.setFileName(name);
    m_document.SetPassword(password, recovery);
    m_document.Options = taxResults;
    m_document.setChanged(true);
    m_host.DocumentShown();
    return opened;
}

void DocumentCommands::ChangePassword()
{
    QString password;
    QString recovery;
    if (!m_ui.AskPassword(IDurvanDocumentUi::PasswordMode::pmChangePass, password, recovery, m_document.Password(),
                          [](const QString &) { return true; }))
        return;
    if (!password.isEmpty() && password.size() <= 3)
    {
        m_prompts.ShowMessage(Durvan::DocumentTexts::PasswordInvalid);
        return;
    }
    m_document.SetPassword(password, recovery);
    m_prompts.ShowMessage(Durvan::DocumentTexts::PasswordChanged);
    m_document.setChanged(true);
}

bool DocumentCommands::numberMayChange() const
{
    return m_host.NumberVisible() && (!m_document.AddedNumber() || m_host.Rules().forOneFile);
}

bool DocumentCommands::saveDrawsNumber() const
{
    return m_host.Rules().onSave && m_document.FileName().size() < MIN_FILE_NAME && numberMayChange()
           && !m_numberOnPaper;
}

bool DocumentCommands::shownDraftStands() const
{
    return m_shown && m_shown->raised && m_host.Number() == m_shown->number
           && m_shown->profile == m_host.SellerProfile();
}

void DocumentCommands::NewNumber(bool increment)
{
    m_shown.reset();
    m_numberOnPaper = false;
    if (!numberMayChange())
        return;
    if (!increment)
    {
        showUndrawnNumber(m_host.SellerProfile());
        return;
    }
    const Durvan::Result<QString> number = m_numbering.GetNumbering(true, m_host.SellerProfile());
    if (!number)
    {
        m_prompts.ShowMessage(number.error().message);
        return;
    }
    m_host.SetNumber(number.value());
    m_document.setAddedNumber(true);
}

void DocumentCommands::showUndrawnNumber(int profile)
{
    // Only shown, nothing drawn. An invoice whose first save draws its number shows that number
    // from the start, so that what is printed or exported before the save carries it, and never
    // the number the invoice before took; a new invoice given up uses none. A save that asks
    // before raising the counter cannot be foretold; it shows the current number.
    const bool raise = saveDrawsNumber() && !m_numbering.confirmIncrement();
    Durvan::Result<Durvan::Numbering::Draft> drawn = m_numbering.DrawNumber(raise, profile);
    if (!drawn && raise)
        drawn = m_numbering.DrawNumber(false, profile);
    if (!drawn)
    {
        m_prompts.ShowMessage(drawn.error().message);
        return;
    }
    m_shown = drawn.value();
    m_host.SetNumber(m_shown->number);
    // The current number a new invoice shows without raising the counter is the one the next
    // saved invoice takes: it is not marked as drawn, or every invoice saved under "new number
    // with save" would keep it and two invoices of the shop would carry one.
}

void DocumentCommands::SellerProfileChosen(int profile)
{
    // Only a number the invoice shows without having drawn it follows the profile: one drawn
    // (for a new invoice, on paper) is this invoice's, and the profile's current number would be
    // the one its last invoice took.
    if (!m_document.CanAutoChangeNumber() || m_document.AddedNumber())
        return;
    // The number is part of the new invoice, not an edit of it.
    const bool changed = m_document.Changed();
    if (numberMayChange())
    {
        m_shown.reset();
        m_numberOnPaper = false;
        showUndrawnNumber(profile);
    }
    else if (const Durvan::Result<Durvan::Numbering::Draft> current = m_numbering.DrawNumber(false, profile))
        m_host.SetNumber(current.value().number);
    else
        m_prompts.ShowMessage(current.error().message);
    m_document.setChanged(changed);
}

void DocumentCommands::RefreshShownNumber()
{
    // Only a number the invoice shows without having drawn it, as it was shown: one drawn, typed
    // or read from a file stays.
    if (!m_shown || m_host.Number() != m_shown->number || m_document.AddedNumber() || !numberMayChange())
        return;
    const bool raise = saveDrawsNumber() && !m_numbering.confirmIncrement();
    const Durvan::Result<Durvan::Numbering::Draft> now = m_numbering.DrawNumber(false, m_host.SellerProfile());
    if (now && now.value().profile == m_shown->profile && now.value().base == m_shown->base && m_shown->raised == raise)
        return;
    // The number is part of the new invoice, not an edit of it.
    const bool changed = m_document.Changed();
    NewNumber(false);
    m_document.setChanged(changed);
}

void DocumentCommands::NewDocumentNumber()
{
    m_numberAwaitsSheet = m_host.SheetId().isEmpty();
    if (!m_numberAwaitsSheet)
        NewNumber(m_host.Rules().onNew);
}

void DocumentCommands::SheetShown()
{
    if (!m_numberAwaitsSheet)
        return;
    m_numberAwaitsSheet = false;
    // The number is part of the new invoice, not an edit of it.
    const bool changed = m_document.Changed();
    NewNumber(m_host.Rules().onNew);
    m_document.setChanged(changed);
}

std::optional<QString> DocumentCommands::PendingNumber()
{
    if (!saveDrawsNumber())
        return std::nullopt;
    // A save that asks before raising the counter cannot be foretold.
    if (m_numbering.confirmIncrement())
        return QString();
    const Durvan::Result<Durvan::Numbering::Draft> drawn = m_numbering.DrawNumber(true, m_host.SellerProfile());
    return drawn ? drawn.value().number : QString();
}

void DocumentCommands::NumberForPaper()
{
    m_forPaper.reset();
    if (!shownDraftStands() || m_numbering.confirmIncrement())
        return;
    // Drawn before the output is made, so that what goes on paper is this invoice's number even
    // when another copy of the program drew the one shown meanwhile.
    const Durvan::Result<Durvan::Numbering::Draft> taken = m_numbering.Commit(*m_shown);
    if (!taken)
    {
        m_prompts.ShowMessage(taken.error().message);
        return;
    }
    m_forPaper = taken.value();
    m_shown.reset();
    const bool changed = m_document.Changed();
    m_host.SetNumber(m_forPaper->number);
    m_document.setChanged(changed);
}

void DocumentCommands::NumberOnPaper(bool wentOut)
{
    if (!m_forPaper)
        return;
    const Durvan::Numbering::Draft taken = *m_forPaper;
    m_forPaper.reset();
    if (wentOut)
    {
        // The number is on paper: an invoice given up after that leaves it behind it, and its
        // first save keeps it.
        m_document.setAddedNumber(true);
        m_numberOnPaper = true;
        return;
    }
    if (Durvan::Result<void> back = m_numbering.GiveBack(taken); !back)
        m_prompts.ShowMessage(back.error().message);
    const bool changed = m_document.Changed();
    NewNumber(false);
    m_document.setChanged(changed);
}

void DocumentCommands::NewNumberButton()
{
    m_document.setAddedNumber(false);
    NewNumber(true);
}

void DocumentCommands::NumberTyped()
{
    m_document.setChanged(true);
    m_document.setCanAutoChangeNumber(false);
}

QString DocumentCommands::AutoSaveFolder()
{
    QString folder;
    if (!Durvan::GetCurFolderSaveAuto(m_host.DefaultSaveFolderSetting(), m_host.SheetId(), folder, m_prompts))
        return {};
    return folder;
}
