/*
 * A modal dialog for writing and sending a text message, either to one typed number or, in group
 * modes, to numbers picked from lists. Prepare takes the mode, which decides the caption, which
 * panels and tool buttons show, and whether the template text can be edited. It then fills the
 * number, group and template lists, the groups and templates coming from the INI path in the
 * context. The template text is resolved through the context's values into a preview, and Text()
 * returns that preview. Sending checks the input and the domain, runs the host's sender when one
 * is set, and then accepts. Templates can be added, renamed, deleted, or fetched from the server
 * in plain SMS mode, and each change is saved back through SmsStore.
 */
#include "books/widgets/UnitfrmSendSMS.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/ApiRequestAsync.h"
#include "books/QVApiSession.h"
#include "books/QVHttpLoginRules.h"
#include "books/SmsMessage.h"
#include "books/SmsNumbers.h"
#include "books/SmsStore.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/SmsListBox.h"
#include "books/widgets/UnitfrmAddSMSTemplate.h"
#include "books/widgets/WebServiceUi.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/WindowFit.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;

namespace
{
// Minimum gap between server reloads of templates: one minute, measured on the session's clock.
constexpr qint64 RELOAD_GAP_MS = 60000;
constexpr int SINGLE_MODE_WIDTH = 600;
// In group mode the splitter is sized 2:3 from this width, so 1120 gives 448 for the message and
// 672 for the recipients.
constexpr int GROUP_MODE_WIDTH = 1120;
// Room for the note, the lists and the message without scrolling, within a 1366×768 screen.
constexpr int WINDOW_HEIGHT = 700;
} // namespace

using WebServiceUi::SmallButton;

// The constructor only builds and wires the window; Prepare, or Show which calls it, sets the mode
// and fills the lists.
TfrmSendSMS::TfrmSendSMS(TSendSmsContext context, QWidget *parent) : TQVDForm(parent), m_context(std::move(context))
{
    setObjectName(u"frmSendSMS"_s);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    buildWindow();
    wireCommands();
    Durvan::ApplyThemeToForm(this);
}

TfrmSendSMS::~TfrmSendSMS() = default;

void TfrmSendSMS::buildWindow()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, TitleHeight + 6, 8, 8);
    outer->setSpacing(6);
    // On a small screen the note, the lists and the message scroll; the buttons below them stay
    // in sight.
    QVBoxLayout *layout = Durvan::AddScrollingPart(outer, u"sbxBody"_s);
    layout->setSpacing(6);

    pnlNote = new TSmsNotePanel(u"TfrmSendSMS"_s, this);
    layout->addWidget(pnlNote);

    pnlOneNumber = new QWidget(this);
    pnlOneNumber->setObjectName(u"pnlOneNumber"_s);
    auto *one = new QHBoxLayout(pnlOneNumber);
    one->setContentsMargins(0, 0, 0, 0);
    auto *oneLabel = new QLabel(T::NumberWord + u" :"_s, pnlOneNumber);
    edtOneNumber = new QLineEdit(pnlOneNumber);
    edtOneNumber->setObjectName(u"edtOneNumber"_s);
    edtOneNumber->setLayoutDirection(Qt::LeftToRight);
    one->addWidget(oneLabel);
    one->addWidget(edtOneNumber, 1);
    layout->addWidget(pnlOneNumber);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"splBody"_s);
    // Neither the message side nor the recipients side can be dragged shut.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildMessage());
    pnlRecipients = buildRecipients();
    splitter->addWidget(pnlRecipients);
    // The stretch factors use the same 2:3 split that Prepare sets in pixels for group mode.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    const WebServiceUi::TDialogButtons buttons =
        WebServiceUi::AddDialogButtons(outer, this, u"btnSend"_s, 120, u"btnCancel"_s, u"service-sms.sms-send-ad"_s);
    btnSend = buttons.confirm;
    btnSend->setCaption(T::SendButton);
    btnCancel = buttons.back;
    btnHelp = buttons.help;
}

QWidget *TfrmSendSMS::buildMessage()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pnlMessage"_s);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *tools = new QHBoxLayout;
    auto *add = SmallButton(u"btnAddTemplate"_s, u"+"_s, panel);
    auto *remove = SmallButton(u"btnDeleteTemplate"_s, u"-"_s, panel);
    auto *rename = SmallButton(u"btnRenameTemplate"_s, u"✎"_s, panel);
    btnReloadTemplates = SmallButton(u"btnReloadTemplates"_s, u"⟳"_s, panel, T::ReloadTemplates);
    btnSenders = SmallButton(u"btnSenders"_s, T::MenuSenders, panel);
    btnBlackList = SmallButton(u"btnBlackList"_s, T::BlackList, panel);
    // The template buttons sit at the leading end, and the stretch pushes the senders and
    // blacklist buttons to the far end.
    for (QToolButton *button : {add, remove, rename, btnReloadTemplates})
        tools->addWidget(button);
    tools->addStretch(1);
    tools->addWidget(btnSenders);
    tools->addWidget(btnBlackList);
    layout->addLayout(tools);
    connect(add, &QToolButton::clicked, this, &TfrmSendSMS::btnAddTemplateClick);
    connect(remove, &QToolButton::clicked, this, &TfrmSendSMS::btnDeleteTemplateClick);
    connect(rename, &QToolButton::clicked, this, &TfrmSendSMS::btnRenameTemplateClick);

    lstTemplates = new TSmsListBox(panel);
    lstTemplates->setObjectName(u"lstTemplates"_s);
    lstTemplates->setItemDelegate(new TSmsNameDelegate(true, lstTemplates));
    lstTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTemplates->setMinimumHeight(120);
    layout->addWidget(lstTemplates, 2);
    edtSearchTemplates = WebServiceUi::SearchBox(u"edtSearchTemplates"_s, panel);
    layout->addWidget(edtSearchTemplates);

    mmoTemplate = new QPlainTextEdit(panel);
    mmoTemplate->setObjectName(u"mmoTemplate"_s);
    WebServiceUi::MakeRightToLeft(mmoTemplate);
    mmoTemplate->setMinimumHeight(90);
    layout->addWidget(mmoTemplate, 2);

    lblPreview = new QLabel(panel);
    lblPreview->setObjectName(u"lblPreview"_s);
    lblPreview->setWordWrap(true);
    lblPreview->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    lblPreview->setFrameShape(QFrame::StyledPanel);
    lblPreview->setMinimumHeight(80);
    // Plain text, so a resolved message containing markup-like characters shows exactly as it will
    // be sent.
    lblPreview->setTextFormat(Qt::PlainText);
    layout->addWidget(lblPreview, 2);
    lblSMSInfo = new QLabel(panel);
    lblSMSInfo->setObjectName(u"lblSMSInfo"_s);
    lblSMSInfo->setLayoutDirection(Qt::LeftToRight);
    lblSMSInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(lblSMSInfo);
    return panel;
}

void TfrmSendSMS::wireCommands()
{
    connect(btnSend, &TQVColorButton::OnClick, this, &TfrmSendSMS::btnSendClick);
    connect(btnCancel, &TQVColorButton::OnClick, this, &QDialog::reject);
    connect(mmoTemplate, &QPlainTextEdit::textChanged, this, &TfrmSendSMS::updatePreview);
    connect(lstTemplates, &QListWidget::itemClicked, this, &TfrmSendSMS::lstTemplatesClick);
    connect(lstTemplates, &TSmsListBox::lineMoved, this, &TfrmSendSMS::linesReordered);
    // Typing in the search box searches only the template list.
    connect(edtSearchTemplates, &QLineEdit::textChanged, this,
            [this](const QString &text) { Search(TSearchList::slTemplates, text); });
    connect(btnReloadTemplates, &QToolButton::clicked, this, &TfrmSendSMS::btnReloadTemplatesClick);
    connect(btnSenders, &QToolButton::clicked, this,
            [this] { m_context.Session->OpenWebPage(u"account/servicesuserdata/company"_s); });
    connect(btnBlackList, &QToolButton::clicked, this,
            [this] { m_context.Session->OpenWebPage(u"service/sms/checkblacklist"_s); });
}

void TfrmSendSMS::SetPhone(const QString &value)
{
    edtOneNumber->setText(value);
}

void TfrmSendSMS::Prepare(TSendSMSMode mode)
{
    FMode = mode;
    // Only the all-numbers list is cleared here; loadGroups and loadTemplates clear their own
    // lists.
    lstAllNumbers->clear();
    if (!m_context.Session->DomainSelected())
        m_context.Session->SelectDomain();
    const bool group = SmsMessage::IsGroupMode(mode);
    setCaption(group ? T::AdCaption : T::SendSmsCaption);
    pnlOneNumber->setVisible(!group);
    pnlRecipients->setVisible(group);
    // The senders and reload buttons show only in plain SMS mode; the blacklist button shows only
    // in ad mode.
    btnSenders->setVisible(mode == TSendSMSMode::ssmSMS);
    btnReloadTemplates->setVisible(mode == TSendSMSMode::ssmSMS);
    btnBlackList->setVisible(mode == TSendSMSMode::ssmSMSAd);
    pnlNote->setNote(WebServiceUi::SmsNote(mode));
    // In plain SMS mode the text cannot be edited and comes only from a chosen template.
    mmoTemplate->setReadOnly(mode == TSendSMSMode::ssmSMS);
    resize(group ? GROUP_MODE_WIDTH : SINGLE_MODE_WIDTH, WINDOW_HEIGHT);
    if (group)
        splitter->setSizes({GROUP_MODE_WIDTH * 2 / 5, GROUP_MODE_WIDTH * 3 / 5});
    // The number source is optional. When it fails, its error is shown and the all-numbers list
    // stays empty.
    if (group && m_context.MobileNumbers)
    {
        const Durvan::Result<QStringList> mobiles = m_context.MobileNumbers();
        if (mobiles)
        {
            for (const QString &line : mobiles.value())
            {
                auto *item = new QListWidgetItem(line, lstAllNumbers);
                // The raw line is kept in LineRole next to the shown text, and each number starts
                // unchecked.
                item->setData(TSmsListBox::LineRole, line);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        }
        else
        {
            WebServiceUi::ShowError(mobiles.error().message);
        }
    }
    loadLists();
    pnlNote->ShowFor(mode);
    // The preview is refreshed last, once the mode and lists are set.
    updatePreview();
}

bool TfrmSendSMS::Show(TSendSMSMode mode)
{
    Prepare(mode);
    // Returns true only when the dialog was accepted, which here means btnSendClick reached
    // accept().
    return exec() == QDialog::Accepted;
}

void TfrmSendSMS::loadLists()
{
    loadGroups();
    loadTemplates();
}

void TfrmSendSMS::loadGroups()
{
    lstGroups->clear();
    for (const QString &line : SmsStore::LoadGroups(m_context.IniPath))
    {
        const std::optional<TPairedNameDatas> group = TPairedNameDatas::FromJson(line);
        // A line that does not parse shows its raw text as the name. The raw line is kept in
        // LineRole either way.
        auto *item = new QListWidgetItem(group ? group->Name() : line, lstGroups);
        item->setData(TSmsListBox::LineRole, line);
    }
}

void TfrmSendSMS::loadTemplates()
{
    lstTemplates->clear();
    for (const QString &line : SmsStore::LoadTemplates(m_context.IniPath, FMode))
    {
        const std::optional<TSMSTemplate> sms = TSMSTemplate::FromJson(line);
        auto *item = new QListWidgetItem(sms ? sms->Name() : line, lstTemplates);
        item->setData(TSmsListBox::LineRole, line);
    }
}

QString TfrmSendSMS::resolve(const QString &caption) const
{
    // Without a values object, every dynamic field resolves to an empty string.
    return m_context.Values ? m_context.Values->ResolveDynamicTextEqual(caption) : QString();
}

void TfrmSendSMS::updatePreview()
{
    // This runs on every text change, including the one setPlainText causes on a template click,
    // and the direct call in Prepare.
    FTemplateChanged = true;
    const QString preview =
        SmsMessage::Preview(mmoTemplate->toPlainText(), [this](const QString &c) { return resolve(c); });
    lblPreview->setText(preview);
    lblSMSInfo->setText(SmsMessage::InfoLabel(preview));
}

QString TfrmSendSMS::Text() const
{
    // Returns the resolved preview rather than the raw template; the send check uses this text
    // too.
    return lblPreview->text();
}

QStringList TfrmSendSMS::Parameters() const
{
    return SmsMessage::Parameters(mmoTemplate->toPlainText(), [this](const QString &c) { return resolve(c); });
}

QString TfrmSendSMS::GetPhone(bool quoted) const
{
    QStringList phones;
    // In group mode only lines with a phone are included, and the others are reported by
    // linesWithoutNumber. In single mode the typed number goes in as it is, even when empty.
    if (SmsMessage::IsGroupMode(FMode))
    {
        for (const QString &line : lstNumbers->Lines())
        {
            const QString phone = TPairedNumerName::GetNamePhone(line).Phone;
            if (!phone.isEmpty())
                phones << phone;
        }
    }
    else
    {
        phones << edtOneNumber->text();
    }
    if (quoted)
    {
        // For example, the numbers a and b give "a","b" when quoted and a,b when not.
        for (QString &phone : phones)
            phone = u'"' + phone + u'"';
    }
    return phones.join(u',');
}

void TfrmSendSMS::btnSendClick()
{
    // Both the single number and the recipient lines are passed, and the mode decides which one
    // the check uses.
    const QString refusal = SmsMessage::SendRefusal(FMode, edtOneNumber->text(), lstNumbers->Lines(), Text());
    if (!refusal.isEmpty())
    {
        WebServiceUi::ShowMessage(refusal);
        return;
    }
    if (WebServiceUi::DomainSelectionPending(*m_context.Session, true))
        return;
    // Without a sender the dialog only accepts; no summary is shown.
    if (m_sender)
    {
        // Nothing queued: the queue has said why, and the message stays here for another try.
        if (!m_sender())
            return;
        const QString phones = GetPhone(false);
        // An empty join would split into one empty string, so an empty list is passed instead.
        WebServiceUi::ShowMessage(SmsMessage::SendSummary(phones.isEmpty() ? QStringList() : phones.split(u','),
                                                          linesWithoutNumber()));
    }
    accept();
}

QStringList TfrmSendSMS::linesWithoutNumber() const
{
    QStringList lines;
    // Single mode has no recipient lines, so the result is empty.
    if (!SmsMessage::IsGroupMode(FMode))
        return lines;
    for (const QString &line : lstNumbers->Lines())
    {
        if (TPairedNumerName::GetNamePhone(line).Phone.isEmpty())
            lines << line;
    }
    return lines;
}

void TfrmSendSMS::endSearch()
{
    FInSearchList = TSearchList::slNone;
    for (TSmsListBox *list : {lstAllNumbers, lstNumbers, lstTemplates})
        list->setSearchMarked(false);
}

void TfrmSendSMS::lstTemplatesClick()
{
    endSearch();
    lstTemplates->setSelectionMode(QAbstractItemView::SingleSelection);
    // The editor is cleared first, so a line that is not a template, or that fails to parse,
    // leaves it empty.
    mmoTemplate->clear();
    const int row = lstTemplates->currentRow();
    if (row < 0 || !SmsStore::IsListLine(lstTemplates->Line(row)))
        return;
    const std::optional<TSMSTemplate> sms = TSMSTemplate::FromJson(lstTemplates->Line(row));
    if (!sms)
    {
        WebServiceUi::ShowError(T::UnreadableLine);
        return;
    }
    mmoTemplate->setPlainText(sms->Data());
    // FPatternId keeps the id of the template last chosen.
    FPatternId = sms->Id();
}

bool TfrmSendSMS::saveTemplates()
{
    const Durvan::Result<void> saved = SmsStore::SaveTemplates(m_context.IniPath, FMode, lstTemplates->Lines());
    if (!saved)
        WebServiceUi::ShowError(saved.error().message + u'\n' + T::NotSaved);
    // A failed save shows its own error plus the "not saved" text; the caller gets only ok or not
    // ok.
    return saved.ok();
}

void TfrmSendSMS::btnAddTemplateClick()
{
    TfrmAddSMSTemplate dialog(*m_context.Session, m_context.Values, lstTemplates->Lines(), this);
    // In plain SMS mode the dialog is still shown, but its answer is not added to the list.
    if (!dialog.Show(FMode) || FMode == TSendSMSMode::ssmSMS)
        return;
    TSMSTemplate sms;
    sms.setName(dialog.TemplateName().trimmed());
    // Windows line breaks are turned into "\n" before the text is stored.
    sms.setData(dialog.TemplateText().trimmed().replace(u"\r\n"_s, u"\n"_s));
    auto *item = new QListWidgetItem(sms.Name(), lstTemplates);
    item->setData(TSmsListBox::LineRole, sms.AsJson());
    saveTemplates();
}

void TfrmSendSMS::btnRenameTemplateClick()
{
    const int row = lstTemplates->currentRow();
    if (row < 0)
    {
        WebServiceUi::ShowMessage(T::NoTemplateSelected);
        return;
    }
    std::optional<TSMSTemplate> sms = TSMSTemplate::FromJson(lstTemplates->Line(row));
    if (!sms)
    {
        WebServiceUi::ShowError(T::UnreadableLine + u'\n' + T::NotSaved);
        return;
    }
    QString name = sms->Name();
    if (Durvan::ShowInputDialog(T::RenameTemplatePrompt, name, T::RenameTemplateCaption) != 1)
        return;
    sms->setName(name);
    lstTemplates->item(row)->setText(name);
    // Both the shown name and the stored JSON line are updated, because the stored line carries
    // the name too.
    lstTemplates->item(row)->setData(TSmsListBox::LineRole, sms->AsJson());
    saveTemplates();
}

void TfrmSendSMS::btnDeleteTemplateClick()
{
    const int row = lstTemplates->currentRow();
    if (row < 0 || !WebServiceUi::Ask(T::DeleteTemplateQuestion, T::DeleteTemplateCaption))
        return;
    // takeItem removes the item and hands it over, so it is deleted here.
    delete lstTemplates->takeItem(row);
    saveTemplates();
}

void TfrmSendSMS::btnReloadTemplatesClick()
{
    // Reloading runs only in plain SMS mode, and only one reload at a time.
    if (FMode != TSendSMSMode::ssmSMS || FReloadTemplateRequest)
        return;
    if (WebServiceUi::DomainSelectionPending(*m_context.Session, true))
        return;
    const QDateTime now = m_context.Session->Now();
    // The first reload passes because the stamp is still invalid. A second try 30 s later gives
    // 30000 < 60000 and is refused.
    if (FLastRelaod.isValid() && FLastRelaod.msecsTo(now) < RELOAD_GAP_MS)
    {
        WebServiceUi::ShowMessage(T::ReloadTooSoon);
        return;
    }
    btnReloadTemplates->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // The stamp is set before the request starts, so a failed request also counts toward the gap.
    FLastRelaod = now;
    FReloadTemplateRequest =
        m_context.Session->NewRequest(TQVApiRquest(m_context.Session->Addresses().EndpointUrl(u"sms/templatesList"_s),
                                                   QString(), TQVApiRquestMethod::armPost),
                                      true);
    connect(FReloadTemplateRequest.get(), &TApiRequestAsync::OnResult, this, &TfrmSendSMS::ReloadResult);
    connect(FReloadTemplateRequest.get(), &TApiRequestAsync::OnNotResult, this, &TfrmSendSMS::ReloadNotResult);
    FReloadTemplateRequest->Start();
}

void TfrmSendSMS::ReloadResult(const TQVHttpResultDto &result)
{
    // The button is restored first, so every path below leaves it usable again.
    restoreReload();
    if (!result.IsOk)
    {
        WebServiceUi::ShowMessage(result.Msg);
        return;
    }
    const Durvan::Result<QStringList> lines = SmsStore::TemplateLinesFromAnswer(result.Msg);
    if (!lines)
    {
        WebServiceUi::ShowMessage(lines.error().message);
        return;
    }
    // The server's list replaces the stored templates in full, and the list is then rebuilt from
    // the store.
    const Durvan::Result<void> saved = SmsStore::SaveTemplates(m_context.IniPath, FMode, lines.value());
    if (!saved)
    {
        WebServiceUi::ShowMessage(T::AddingFailed);
        return;
    }
    loadTemplates();
}

void TfrmSendSMS::ReloadNotResult(const TQVHttpResponse &response)
{
    restoreReload();
    // 401 asks the user to log in first. A 200 that reached this handler is reported as an
    // unusable answer. Otherwise the login rules' text is used, and failing that, the code with
    // the server's message.
    if (response.ResponseCode == 401)
        WebServiceUi::ShowMessage(T::LoginFirst);
    else if (response.ResponseCode == 200)
        WebServiceUi::ShowMessage(T::NoProperAnswer);
    else if (const QString none = QVHttpLogin::NoAnswerText(response); !none.isEmpty())
        WebServiceUi::ShowMessage(none);
    else
        WebServiceUi::ShowMessage(T::ErrorPrefix + QString::number(response.ResponseCode) + T::HappenedSuffix + u'\n'
                                  + response.Message);
}

void TfrmSendSMS::restoreReload()
{
    // The request is released and deleted later, as in the login dialog, because it is the sender
    // of the signal being handled.
    if (FReloadTemplateRequest)
        FReloadTemplateRequest.release()->deleteLater();
    btnReloadTemplates->setEnabled(true);
    unsetCursor();
}

void TfrmSendSMS::done(int result)
{
    // Closing abandons a reload under way.
    FReloadTemplateRequest.reset();
    TQVDForm::done(result);
}
