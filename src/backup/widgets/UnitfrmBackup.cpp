/*
 * A three-page wizard that either writes a backup pack or restores one. The first page picks
 * backup or restore and, for a restore, which groups come back; the second takes the pack's path
 * and a passphrase; the third shows a progress bar and the resulting log. Next moves through a
 * QStackedWidget and, on reaching the last page, starts a BackupJob whose progressChanged and
 * finished signals drive the bar and onWorkFinished. UpdateState recomputes every enabled and
 * visible state from the choices, the current page and whether the job runs, so each handler ends
 * by calling it. TBackupWindow builds a fresh wizard for each restore request, preset to a given
 * path, and runs it modally.
 */
#include "backup/widgets/UnitfrmBackup.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "backup/BackupJob.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "foundation/widgets/ShellControls.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;
namespace T = Durvan::BackupTexts;

namespace
{
constexpr int FORM_WIDTH = 660;
constexpr int FORM_HEIGHT = 408;
constexpr int FOOTER_HEIGHT = 50;
// Forced onto the path chosen in the save dialog when making a backup.
const QString PACK_EXTENSION = u".qvdb"_s;

// Creates any captioned box with its object name, owned by the given Qt parent.
template <typename Box>
Box *makeChoice(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new Box(parent);
    box->setObjectName(name);
    box->setCaption(caption);
    return box;
}
} // namespace

// A static, assignable hook: by default Qt's save or open dialog starting in the shared dialog
// folder, returning an empty string when cancelled, which the caller treats as no choice.
std::function<QString(QWidget *, bool, const QString &, const QString &)> TfrmBackup::ChooseFile =
    [](QWidget *parent, bool save, const QString &title, const QString &filter) {
        return save ? QFileDialog::getSaveFileName(parent, title, Durvan::DialogFolder(), filter)
                    : QFileDialog::getOpenFileName(parent, title, Durvan::DialogFolder(), filter);
    };

TfrmBackup::TfrmBackup(BackupWizardServices services, IShellPrompts &prompts, QWidget *parent)
    : TQVDForm(parent), m_services(std::move(services)), m_prompts(prompts), m_job(new BackupJob(this))
{
    setObjectName(u"frmBackup"_s);
    setCaption(T::Caption);
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(u"Vazir"_s, font().pointSize()));
    setFixedSize(FORM_WIDTH, FORM_HEIGHT);

    pgcMain = new QStackedWidget(this);
    pgcMain->setObjectName(u"pgcMain"_s);
    // Leaves 12 pixels at each side (636 wide) and ends 4 pixels above the footer: its bottom is
    // TitleHeight + 8 + 408 - TitleHeight - 62 = 354, while the footer starts at 358.
    pgcMain->setGeometry(12, TitleHeight + 8, FORM_WIDTH - 24, FORM_HEIGHT - TitleHeight - FOOTER_HEIGHT - 12);
    // The order of adding fixes the indices: 0 select, 1 location, 2 result. UpdateState and
    // btnBackClick rely on index 1 being the location page and the last index being the result
    // page.
    buildSelectPage();
    buildLocationPage();
    buildResultPage();
    buildButtons();
    setFooterHeight(FOOTER_HEIGHT);

    connect(pgcMain, &QStackedWidget::currentChanged, this, &TfrmBackup::pgcMainChange);
    // Every choice recomputes the state, so the group boxes follow the backup/restore choice at
    // once.
    for (QAbstractButton *choice : std::initializer_list<QAbstractButton *>{
             rbSelBackup, rbSelRestore, chkSelOptions, chkSelBank, chkSelTemplates, chkSelPagesSettings})
        connect(choice, &QAbstractButton::clicked, this, &TfrmBackup::rbSelBackupClick);
    connect(edtFileLocationLeftButton, &QAction::triggered, this, &TfrmBackup::edtFileLocationLeftButtonClick);
    connect(btnNext, &TQVColorButton::OnClick, this, &TfrmBackup::btnNextClick);
    connect(btnBack, &TQVColorButton::OnClick, this, &TfrmBackup::btnBackClick);
    connect(btnCancel, &TQVColorButton::OnClick, this, &TfrmBackup::btnCancelClick);
    connect(m_job, &BackupJob::progressChanged, pbWork, &QProgressBar::setValue);
    connect(m_job, &BackupJob::finished, this, &TfrmBackup::onWorkFinished);
    // Called after the connections, so the first UpdateState sees every widget built.
    FormCreate();
    Durvan::ApplyThemeToForm(this);
}

TfrmBackup::~TfrmBackup() = default;

void TfrmBackup::buildSelectPage()
{
    tsSelect = new QWidget(pgcMain);
    tsSelect->setObjectName(u"tsSelect"_s);
    auto *layout = new QVBoxLayout(tsSelect);
    lbl1 = new QLabel(T::IntroLine1 + u'\n' + T::IntroLine2 + u"\n\n"_s + T::IntroNote, tsSelect);
    lbl1->setObjectName(u"lbl1"_s);
    lbl1->setWordWrap(true);
    rbSelBackup = makeChoice<TQVRadioButton>(u"rbSelBackup"_s, T::ChooseBackup, tsSelect);
    // Backup is the default, so UpdateState starts with the four group boxes disabled; they only
    // matter for a restore.
    rbSelBackup->setChecked(true);
    rbSelRestore = makeChoice<TQVRadioButton>(u"rbSelRestore"_s, T::ChooseRestore, tsSelect);
    chkSelOptions = makeChoice<TQVCheckBox>(u"chkSelOptions"_s, T::GroupSettings, tsSelect);
    chkSelBank = makeChoice<TQVCheckBox>(u"chkSelBank"_s, T::GroupBank, tsSelect);
    chkSelTemplates = makeChoice<TQVCheckBox>(u"chkSelTemplates"_s, T::GroupTemplates, tsSelect);
    chkSelPagesSettings = makeChoice<TQVCheckBox>(u"chkSelPagesSettings"_s, T::GroupSheetSettings, tsSelect);
    layout->addWidget(lbl1);
    layout->addSpacing(8);
    layout->addWidget(rbSelBackup);
    layout->addWidget(rbSelRestore);
    // Each group starts checked and indented 28 pixels under the restore choice.
    for (TQVCheckBox *group : {chkSelOptions, chkSelBank, chkSelTemplates, chkSelPagesSettings})
    {
        group->setChecked(true);
        auto *row = new QHBoxLayout;
        row->addSpacing(28);
        row->addWidget(group);
        layout->addLayout(row);
    }
    layout->addStretch();
    pgcMain->addWidget(tsSelect);
}

void TfrmBackup::buildLocationPage()
{
    tsBrowsLocation = new QWidget(pgcMain);
    tsBrowsLocation->setObjectName(u"tsBrowsLocation"_s);
    auto *layout = new QVBoxLayout(tsBrowsLocation);
    lblLocation = new QLabel(T::LocationPrompt, tsBrowsLocation);
    lblLocation->setObjectName(u"lblLocation"_s);
    edtFileLocation = new TQVEdit(tsBrowsLocation);
    edtFileLocation->setObjectName(u"edtFileLocation"_s);
    // Read-only: a path gets in only through the folder button or PrepareRestore.
    edtFileLocation->setReadOnly(true);
    edtFileLocation->setLayoutDirection(Qt::LeftToRight);
    edtFileLocation->setMinimumHeight(30);
    edtFileLocationLeftButton =
        edtFileLocation->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::LeadingPosition);
    edtFileLocationLeftButton->setObjectName(u"edtFileLocationLeftButton"_s);
    lblPackNote = new QLabel(T::PackHoldsSecrets, tsBrowsLocation);
    lblPackNote->setObjectName(u"lblPackNote"_s);
    lblPackNote->setWordWrap(true);
    lblPackNote->setProperty("Tag", Durvan::SecondaryLabelTag);
    chkIncludeSecrets = makeChoice<TQVCheckBox>(u"chkIncludeSecrets"_s, T::IncludeSecrets, tsBrowsLocation);
    const auto passwordBox = [this](const QString &name) {
        auto *box = new TQVEdit(tsBrowsLocation);
        box->setObjectName(name);
        box->setEchoMode(QLineEdit::Password);
        box->setMinimumHeight(28);
        return box;
    };
    lblPassphrase = new QLabel(T::PassphrasePrompt, tsBrowsLocation);
    edtPassphrase = passwordBox(u"edtPassphrase"_s);
    lblPassphraseRepeat = new QLabel(T::PassphraseRepeat, tsBrowsLocation);
    edtPassphraseRepeat = passwordBox(u"edtPassphraseRepeat"_s);
    lblPassphraseNote = new QLabel(T::PassphraseNote, tsBrowsLocation);
    lblPassphraseNote->setWordWrap(true);
    lblPassphraseNote->setProperty("Tag", Durvan::SecondaryLabelTag);
    lblRestorePassphrase = new QLabel(T::RestorePassphrasePrompt, tsBrowsLocation);
    lblRestorePassphrase->setWordWrap(true);
    edtRestorePassphrase = passwordBox(u"edtRestorePassphrase"_s);
    // Indented like the group rows, so the passphrase pair sits under the include-secrets box.
    auto *passphrases = new QGridLayout;
    passphrases->setContentsMargins(28, 0, 0, 0);
    passphrases->addWidget(lblPassphrase, 0, 0);
    passphrases->addWidget(edtPassphrase, 0, 1);
    passphrases->addWidget(lblPassphraseRepeat, 1, 0);
    passphrases->addWidget(edtPassphraseRepeat, 1, 1);
    passphrases->addWidget(lblPassphraseNote, 2, 0, 1, 2);
    layout->addSpacing(8);
    layout->addWidget(lblLocation);
    layout->addWidget(edtFileLocation);
    layout->addSpacing(8);
    layout->addWidget(lblPackNote);
    layout->addWidget(chkIncludeSecrets);
    layout->addLayout(passphrases);
    layout->addWidget(lblRestorePassphrase);
    layout->addWidget(edtRestorePassphrase);
    layout->addStretch();
    pgcMain->addWidget(tsBrowsLocation);
    // Toggling the box shows or hides the passphrase pair.
    connect(chkIncludeSecrets, &QAbstractButton::clicked, this, &TfrmBackup::UpdateState);
}

void TfrmBackup::buildResultPage()
{
    tsFinally = new QWidget(pgcMain);
    tsFinally->setObjectName(u"tsFinally"_s);
    auto *layout = new QVBoxLayout(tsFinally);
    pbWork = new QProgressBar(tsFinally);
    pbWork->setObjectName(u"pbWork"_s);
    // Expects percentages from 0 to 100 from the job.
    pbWork->setRange(0, 100);
    pbWork->setTextVisible(false);
    pbWork->setMaximumHeight(8);
    lblFinallyNote = new QLabel(tsFinally);
    lblFinallyNote->setObjectName(u"lblFinallyNote"_s);
    lblFinallyNote->setWordWrap(true);
    lblFinallyNote->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    lblFinallyNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(pbWork);
    layout->addWidget(lblFinallyNote, 1);
    pgcMain->addWidget(tsFinally);
}

void TfrmBackup::buildButtons()
{
    auto *bar = new QWidget(this);
    // The footer takes the bottom 50 pixels, from y = 358 down to 408.
    bar->setGeometry(0, FORM_HEIGHT - FOOTER_HEIGHT, FORM_WIDTH, FOOTER_HEIGHT);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(12, 10, 12, 10);
    btnHelp = new TQVHelpButton(bar);
    btnHelp->setObjectName(u"btnHelp"_s);
    btnHelp->setProperty("HelpKeyword", u"backup.backup"_s);
    btnCancel = MakeDialogButton(u"btnCancel"_s, T::Cancel, 90, bar);
    btnBack = MakeDialogButton(u"btnBack"_s, T::Back, 90, bar);
    btnNext = MakeDialogButton(u"btnNext"_s, T::Next, 90, bar);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
}

void TfrmBackup::FormCreate()
{
    pgcMain->setCurrentWidget(tsSelect);
    UpdateState();
}

void TfrmBackup::UpdateState()
{
    const bool restore = rbSelRestore->isChecked();
    const bool anyGroup = chkSelOptions->isChecked() || chkSelBank->isChecked() || chkSelTemplates->isChecked()
                          || chkSelPagesSettings->isChecked();
    for (TQVCheckBox *group : {chkSelOptions, chkSelBank, chkSelTemplates, chkSelPagesSettings})
        group->setEnabled(restore);
    const bool working = isWorking();
    // Next needs idle work, at least one group for a restore, and a page before the last: on the
    // result page it is disabled, so the work cannot be started twice from one wizard.
    btnNext->setEnabled(!working && (!restore || anyGroup) && pgcMain->currentIndex() < pgcMain->count() - 1);
    // Back is offered only from the location page; the result page has no way back while or after
    // work runs.
    btnBack->setEnabled(!working && pgcMain->currentIndex() == 1);
    btnCancel->setEnabled(!working);
    lblPackNote->setVisible(!restore);
    chkIncludeSecrets->setVisible(!restore);
    // The passphrase pair shows only for a backup that includes secrets; a restore shows its
    // single passphrase field instead.
    const bool sealing = !restore && chkIncludeSecrets->isChecked();
    for (QWidget *part : std::initializer_list<QWidget *>{lblPassphrase, edtPassphrase, lblPassphraseRepeat,
                                                          edtPassphraseRepeat, lblPassphraseNote})
        part->setVisible(sealing);
    lblRestorePassphrase->setVisible(restore);
    edtRestorePassphrase->setVisible(restore);
    pbWork->setVisible(working);
}

void TfrmBackup::rbSelBackupClick()
{
    UpdateState();
}

void TfrmBackup::pgcMainChange()
{
    UpdateState();
}

void TfrmBackup::edtFileLocationLeftButtonClick()
{
    const QString filter = Durvan::QtFileFilter(T::Filter);
    // A backup asks where to save and forces the pack extension; a restore asks for an existing
    // file.
    if (rbSelBackup->isChecked())
    {
        const QString chosen = ChooseFile(this, true, T::SaveTitle, filter);
        if (!chosen.isEmpty())
            edtFileLocation->setText(Durvan::SetFileExt(chosen, PACK_EXTENSION, true));
    }
    else
    {
        const QString chosen = ChooseFile(this, false, T::OpenTitle, filter);
        if (!chosen.isEmpty())
            edtFileLocation->setText(chosen);
    }
}

// Presets restore mode and path but stays on the select page, so the user still picks the groups.
void TfrmBackup::PrepareRestore(const QString &fileName)
{
    rbSelRestore->setChecked(true);
    edtFileLocation->setText(fileName);
    UpdateState();
}

bool TfrmBackup::isWorking() const
{
    return m_job->isRunning();
}

ISecretStore *TfrmBackup::secretStore() const
{
    // The store comes from a factory in the services; with no factory there is no store.
    return m_services.secrets ? m_services.secrets() : nullptr;
}

bool TfrmBackup::locationAccepted()
{
    const QString path = edtFileLocation->text();
    // Only the folder must exist, not the file; an empty path is refused the same way.
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
    {
        m_prompts.ShowMessage(u'\n' + T::BadLocation);
        return false;
    }
    // A restore skips the passphrase checks: its passphrase may be empty.
    return rbSelRestore->isChecked() || passphraseAccepted();
}

bool TfrmBackup::passphraseAccepted()
{
    // Cleared first, so a refused attempt never leaves secrets from an earlier one.
    m_secrets.clear();
    if (!chkIncludeSecrets->isChecked())
        return true;
    // Length is checked before the repeat, so a short passphrase is reported as short even when
    // the two differ.
    if (edtPassphrase->text().size() < Durvan::BackupSecrets::MIN_PASSPHRASE_LENGTH)
    {
        m_prompts.ShowMessage(T::PassphraseTooShort);
        return false;
    }
    if (edtPassphrase->text() != edtPassphraseRepeat->text())
    {
        m_prompts.ShowMessage(T::PassphraseMismatch);
        return false;
    }
    ISecretStore *store = secretStore();
    // Without a store, the secrets cannot be collected and the page does not advance, rather than
    // writing a pack without them.
    const Durvan::Result<QHash<QString, QByteArray>> secrets =
        store ? Durvan::CollectProfileSecrets(m_services.paths, *store)
              : Durvan::Result<QHash<QString, QByteArray>>(Durvan::makeError(1, T::SecretsUnavailable));
    if (!secrets)
    {
        m_prompts.ShowMessage(secrets.error().message);
        return false;
    }
    m_secrets = secrets.value();
    return true;
}

void TfrmBackup::btnNextClick()
{
    // Only the location page validates; a refusal leaves the wizard on that page.
    if (pgcMain->currentWidget() == tsBrowsLocation && !locationAccepted())
        return;
    if (pgcMain->currentIndex() < pgcMain->count() - 1)
        pgcMain->setCurrentIndex(pgcMain->currentIndex() + 1);
    // Reaching the result page is what starts the work, whichever page Next was pressed on.
    if (pgcMain->currentWidget() == tsFinally)
        startWork();
    UpdateState();
}

void TfrmBackup::startWork()
{
    Durvan::BackupContext context;
    context.paths = m_services.paths;
    lblFinallyNote->clear();
    pbWork->setValue(0);
    m_restoreRun = rbSelRestore->isChecked();
    if (!m_restoreRun)
    {
        if (chkIncludeSecrets->isChecked())
        {
            // The collected secrets are moved out, so the form keeps none once the job has them.
            context.secrets = std::exchange(m_secrets, {});
            context.passphrase = edtPassphrase->text();
        }
        m_job->startBackup(edtFileLocation->text(), context);
        return;
    }
    context.secretStore = secretStore();
    context.passphrase = edtRestorePassphrase->text();
    // Aggregate-initialised by position: the four boxes must stay in the order of RestoreChoice's
    // members.
    const Durvan::RestoreChoice choice{chkSelOptions->isChecked(), chkSelBank->isChecked(),
                                       chkSelTemplates->isChecked(), chkSelPagesSettings->isChecked()};
    // The databases are let go only once every file is ready: a restore that stops before
    // changes nothing, and the program goes on with its books open.
    m_job->startRestore(edtFileLocation->text(), choice, context, m_services.closeDatabases);
}

void TfrmBackup::onWorkFinished(bool ok, const QString &log)
{
    // The log is shown and the state recomputed so the buttons come back and the bar hides.
    lblFinallyNote->setText(log);
    UpdateState();
    // Emitted for both backups and restores, before the restore-only handling below.
    emit workFinished(ok, log);
    if (!m_restoreRun)
        return;
    if (m_job->restoreWrongPassphrase())
    {
        // Nothing was touched: the user may type the passphrase again.
        m_prompts.ShowMessage(log);
        pgcMain->setCurrentWidget(tsBrowsLocation);
        // Selected so the next typing replaces the rejected passphrase.
        edtRestorePassphrase->selectAll();
        edtRestorePassphrase->setFocus();
        return;
    }
    // A restore that stopped before it changed anything leaves the program as it was.
    if (m_job->restoreChangedNothing())
        return;
    // A restore ends the program whatever came of it: what runs now may hold the old files, and
    // it let go of its databases. Only a restore that is in says it closes to complete it.
    m_prompts.ShowMessage(log + u'\n' + (ok ? T::ProgramWillClose : T::ProgramClosesAfterUndo));
    if (m_services.endProgram)
        m_services.endProgram(0);
}

void TfrmBackup::btnBackClick()
{
    if (pgcMain->currentIndex() > 0)
        pgcMain->setCurrentIndex(pgcMain->currentIndex() - 1);
}

void TfrmBackup::btnCancelClick()
{
    reject();
}

// Overridden so neither Cancel nor the window's own close can end the dialog while the job runs.
void TfrmBackup::reject()
{
    // Not while files are being written; the result page closes once the work is done.
    if (!isWorking())
        TQVDForm::reject();
}

TBackupWindow::TBackupWindow(BackupWizardServices services, IShellPrompts &prompts, QWidget *parent)
    : m_services(std::move(services)), m_prompts(prompts), m_parent(parent)
{
}

void TBackupWindow::ShowRestore(const QString &path)
{
    // A new wizard each time, on the stack: it is destroyed when exec returns.
    TfrmBackup wizard(m_services, m_prompts, m_parent);
    wizard.PrepareRestore(path);
    wizard.exec();
}
