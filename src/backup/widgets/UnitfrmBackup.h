#pragma once

#include <functional>

#include "backup/IBackupWindow.h"
#include "backup/UnitBackup.h"
#include "foundation/widgets/QVDForm.h"

class BackupJob;
class IShellPrompts;
class ISecretStore;
class QAction;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class TQVCheckBox;
class TQVColorButton;
class TQVHelpButton;
class TQVRadioButton;

// What the wizard needs from the program around it.
struct BackupWizardServices
{
    Durvan::BackupPaths paths = Durvan::BackupPaths::current();
    // Made on first use: finding the desktop's secret service may take a moment.
    std::function<ISecretStore *()> secrets;
    // Lets go of the customer and tax databases before a restore replaces them.
    std::function<void()> closeDatabases;
    // Ends the program at once after a restore, without saving anything on the way out.
    std::function<void(int exitCode)> endProgram;
};

// The three-page backup and restore wizard: choice, location, result. The work runs on a thread
// of its own while the result page shows its progress.
class TfrmBackup final : public TQVDForm
{
    Q_OBJECT

public:
    TfrmBackup(BackupWizardServices services, IShellPrompts &prompts, QWidget *parent = nullptr);
    ~TfrmBackup() override;

    void FormCreate();
    void btnNextClick();
    void btnBackClick();
    void btnCancelClick();
    void edtFileLocationLeftButtonClick();
    void pgcMainChange();
    void rbSelBackupClick();
    void UpdateState();

    // Opens on the restore choice with the pack already chosen.
    void PrepareRestore(const QString &fileName);
    bool isWorking() const;

    // Asks for a file to save (save) or open; empty when none was chosen. Tests replace it.
    static std::function<QString(QWidget *parent, bool save, const QString &title, const QString &filter)> ChooseFile;

    QStackedWidget *pgcMain;
    QWidget *tsSelect;
    QWidget *tsBrowsLocation;
    QWidget *tsFinally;
    QLabel *lbl1;
    TQVRadioButton *rbSelBackup;
    TQVRadioButton *rbSelRestore;
    TQVCheckBox *chkSelOptions;
    TQVCheckBox *chkSelBank;
    TQVCheckBox *chkSelTemplates;
    TQVCheckBox *chkSelPagesSettings;
    QLabel *lblLocation;
    QLineEdit *edtFileLocation;
    QAction *edtFileLocationLeftButton;
    QLabel *lblPackNote;
    // The secrets go into a pack only on request, sealed with a passphrase; a restore asks for it.
    TQVCheckBox *chkIncludeSecrets;
    QLabel *lblPassphrase;
    QLineEdit *edtPassphrase;
    QLabel *lblPassphraseRepeat;
    QLineEdit *edtPassphraseRepeat;
    QLabel *lblPassphraseNote;
    QLabel *lblRestorePassphrase;
    QLineEdit *edtRestorePassphrase;
    QLabel *lblFinallyNote;
    QProgressBar *pbWork;
    TQVColorButton *btnCancel;
    TQVColorButton *btnBack;
    TQVColorButton *btnNext;
    TQVHelpButton *btnHelp;

signals:
    // The log of a finished backup or restore, as the result page shows it.
    void workFinished(bool ok, const QString &log);

protected:
    void reject() override;

private:
    void buildSelectPage();
    void buildLocationPage();
    void buildResultPage();
    void buildButtons();
    void startWork();
    // The location page's checks; false (after telling the user) keeps the wizard there.
    bool locationAccepted();
    bool passphraseAccepted();
    ISecretStore *secretStore() const;
    void onWorkFinished(bool ok, const QString &log);

    BackupWizardServices m_services;
    IShellPrompts &m_prompts;
    BackupJob *m_job = nullptr;
    bool m_restoreRun = false;
    // Fetched on this thread before the backup starts: the keyring answers only through it.
    QHash<QString, QByteArray> m_secrets;
};

// The backup window a ".qvdb" opens: the wizard on its restore page.
class TBackupWindow final : public IBackupWindow
{
public:
    TBackupWindow(BackupWizardServices services, IShellPrompts &prompts, QWidget *parent = nullptr);
    void ShowRestore(const QString &path) override;

private:
    BackupWizardServices m_services;
    IShellPrompts &m_prompts;
    QWidget *m_parent;
};
