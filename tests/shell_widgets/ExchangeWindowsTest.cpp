/*
 * Drives the backup wizard, the spreadsheet import dialog and the customer field dialog as a user
 * would, against profiles in temporary folders. WizardProfile gives each wizard its own paths,
 * secret store and recorded close and end events, while the fixture's ChooseFile hook answers file
 * choosers with chosen and logs each request in asked. Restores run through restoreInTheWizard,
 * which waits for workFinished and returns the last prompt. Import tests build workbooks with
 * xlsxwriter or write CSV text, then check previews, guessed mappings, command-line switches and
 * refusals. Fake secret stores stand in for refusing or stopped keyrings, and a parameterised
 * suite renders the windows in both themes.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <xlsxwriter.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "ExchangeFakes.h"
#include "ExchangeFixtures.h"
#include "ShellFakes.h"
#include "app/MainWindowWiring.h"
#include "backup/BackupSecrets.h"
#include "backup/BackupTexts.h"
#include "backup/widgets/UnitfrmBackup.h"
#include "foundation/SecretStore.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/QVUI.h"
#include "sheet/Invoice.h"
#include "sheet/widgets/QVGride.h"
#include "sheet/widgets/QVGrideTab.h"
#include "shell/exchange/ExcelImport.h"
#include "shell/exchange/ExchangeTexts.h"
#include "shell/exchange/InvoiceExchangeAccess.h"
#include "shell/exchange/widgets/ExchangeCommands.h"
#include "shell/exchange/widgets/UnitfrmCustExportSCV.h"
#include "shell/exchange/widgets/UnitfrmImportExcel.h"
#include "shell/startup/StartupParams.h"
#include "shell/widgets/UnitDurvanMain.h"
#include "shell/window_api/TAction.h"
#include "support/ReadingOrder.h"

using namespace Qt::Literals::StringLiterals;
namespace B = Durvan::BackupTexts;

namespace
{
// Creates the parent folder first; ASSERT_TRUE ends only this helper when the file cannot be
// opened.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Puts a newline before every text, as the wizard's log does: {A, B} gives "\nA\nB", and an empty
// list gives an empty string.
QString lines(const QStringList &texts)
{
    QString log;
    for (const QString &text : texts)
        log += u'\n' + text;
    return log;
}

// A workbook of goods: headers on the first row, three rows below; a second, empty sheet.
QString goodsWorkbook(const QString &path)
{
    // Row 0 holds the headings and rows 1 to 3 the goods; every cell is written as a string, the
    // numbers too.
    ExchangeFixtures::makeXlsx(path, [](lxw_workbook *book) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, "کالاها");
        const char *rows[4][3] = {
            {"شرح کالا", "تعداد", "مبلغ کل"}, {"پیچ", "12", "30000"}, {"مهره", "", "5000"}, {"واشر", "3", "600"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                worksheet_write_string(sheet, r, c, rows[r][c], nullptr);
        // A second, empty worksheet, so the dialog must show two sheet tabs.
        workbook_add_worksheet(book, "خالی");
    });
    return path;
}

// A profile with what a backup needs, in a folder of its own.
struct WizardProfile
{
    // Every path lies under the profile's own temporary folder, so wizards in different tests
    // never share files.
    WizardProfile()
    {
        const QString root = dir.path() + u'/';
        services.paths = {root + u"data/"_s,          root + u"data/Settings/"_s, root + u"data/Templates/"_s,
                          root + u"data/Data.qkdf"_s, root + u"data/qdata.db3"_s, root + u"data/qtax.db3"_s};
        // Seeds options with one switch, an empty SMS settings file and one page-settings file.
        writeFile(services.paths.appDataFolder + u"Options.ini"_s, "[Settings]\nactMute.Checked=True\n");
        writeFile(services.paths.appDataFolder + u"Service.SMS.ini"_s, "");
        writeFile(services.paths.settingsFolder + u"QVSALES0001.ini"_s, "[FormMain]\n");
        // The wizard's hooks only record: closing databases and ending the program each append to
        // events, so tests can check both happened and in which order.
        services.secrets = [this] { return &secrets; };
        services.closeDatabases = [this] { events.append(u"close databases"_s); };
        services.endProgram = [this](int code) { events.append(u"end %1"_s.arg(code)); };
    }

    QTemporaryDir dir;
    // Declared after dir, so it is built with dir's path and destroyed before dir.
    SecretStore secrets{dir.filePath(u"secrets"_s), SecretStore::Backend::OwnerOnlyFiles};
    BackupWizardServices services;
    QStringList events;
};

class ExchangeWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each file request is logged as "save <title>" or "open <title>" and answered with
        // chosen, which each test sets beforehand.
        TfrmBackup::ChooseFile = [this](QWidget *, bool save, const QString &title, const QString &) {
            asked.append((save ? u"save "_s : u"open "_s) + title);
            return chosen;
        };
    }

    // Restores the pack in the wizard as the user does, the passphrase typed on its page; what
    // the window said last.
    QString restoreInTheWizard(WizardProfile &profile, const QString &pack, const QString &passphrase)
    {
        // The first Next leaves the choice page; the passphrase goes into the restore box; the
        // second Next starts the work that workFinished ends.
        TfrmBackup wizard(profile.services, prompts);
        wizard.PrepareRestore(pack);
        wizard.btnNextClick();
        wizard.edtRestorePassphrase->setText(passphrase);
        // The spy exists before the Next that starts the work, so a fast finish is not missed.
        QSignalSpy finished(&wizard, &TfrmBackup::workFinished);
        wizard.btnNextClick();
        EXPECT_TRUE(finished.wait(20000)) << "the restore did not end";
        // value gives an empty string when there are no messages, since the index is then -1.
        return prompts.messages.value(prompts.messages.size() - 1);
    }

    QTemporaryDir out;
    Durvan::TStartupState state;
    QString chosen;
    QStringList asked;
    FakePrompts prompts;
};
} // namespace

TEST_F(ExchangeWindows, WizardEnablesItsButtonsByChoiceAndPage)
{
    WizardProfile profile;
    TfrmBackup wizard(profile.services, prompts);
    EXPECT_EQ(wizard.pgcMain->currentWidget(), wizard.tsSelect);
    EXPECT_TRUE(wizard.rbSelBackup->isChecked());
    // In backup mode every group is checked and locked.
    for (TQVCheckBox *group :
         {wizard.chkSelOptions, wizard.chkSelBank, wizard.chkSelTemplates, wizard.chkSelPagesSettings})
    {
        EXPECT_TRUE(group->isChecked());
        EXPECT_FALSE(group->isEnabled());
    }
    EXPECT_TRUE(wizard.btnNext->isEnabled());
    EXPECT_FALSE(wizard.btnBack->isEnabled());

    // Restore unlocks the groups; unticking all four leaves Next disabled until one is ticked
    // again.
    wizard.rbSelRestore->click();
    EXPECT_TRUE(wizard.chkSelBank->isEnabled());
    for (TQVCheckBox *group :
         {wizard.chkSelOptions, wizard.chkSelBank, wizard.chkSelTemplates, wizard.chkSelPagesSettings})
        group->click();
    EXPECT_FALSE(wizard.btnNext->isEnabled());
    wizard.chkSelTemplates->click();
    EXPECT_TRUE(wizard.btnNext->isEnabled());

    // Back to backup before Next, so the location page shows the pack note.
    wizard.rbSelBackup->click();
    wizard.btnNextClick();
    EXPECT_EQ(wizard.pgcMain->currentWidget(), wizard.tsBrowsLocation);
    EXPECT_TRUE(wizard.btnNext->isEnabled());
    EXPECT_TRUE(wizard.btnBack->isEnabled());
    EXPECT_TRUE(wizard.lblPackNote->isVisibleTo(&wizard));
    wizard.btnBackClick();
    EXPECT_EQ(wizard.pgcMain->currentWidget(), wizard.tsSelect);
}

TEST_F(ExchangeWindows, WizardBrowsesAndChecksTheLocation)
{
    WizardProfile profile;
    TfrmBackup wizard(profile.services, prompts);
    wizard.btnNextClick();
    // An empty box and a folder that does not exist keep the wizard on the location page.
    for (const QString &path : {QString(), out.filePath(u"missing/all.qvdb"_s)})
    {
        wizard.edtFileLocation->setText(path);
        wizard.btnNextClick();
        EXPECT_EQ(wizard.pgcMain->currentWidget(), wizard.tsBrowsLocation);
        // Each refusal adds one message, a newline then BadLocation; takeLast also empties the
        // list for the next case.
        EXPECT_EQ(prompts.messages.takeLast(), u'\n' + B::BadLocation);
    }
    // The chooser's answer gets the pack suffix only when it has none, in any case: "all" becomes
    // "all.qvdb", "ALL.QVDB" stays as it is.
    for (const auto &[name, expected] : {std::pair{u"all"_s, u"all.qvdb"_s}, {u"ALL.QVDB"_s, u"ALL.QVDB"_s}})
    {
        chosen = out.filePath(name);
        wizard.edtFileLocationLeftButtonClick();
        EXPECT_EQ(wizard.edtFileLocation->text(), out.filePath(expected));
    }
    EXPECT_EQ(asked.last(), u"save "_s + B::SaveTitle);

    // In restore mode the chosen name is kept as it is, and the chooser opens rather than saves.
    TfrmBackup restore(profile.services, prompts);
    restore.rbSelRestore->click();
    chosen = out.filePath(u"old"_s);
    restore.edtFileLocationLeftButtonClick();
    EXPECT_EQ(restore.edtFileLocation->text(), out.filePath(u"old"_s));
    EXPECT_EQ(asked.last(), u"open "_s + B::OpenTitle);
}

TEST_F(ExchangeWindows, WizardBacksUpThenRestoresAndEndsTheProgram)
{
    WizardProfile profile;
    const QString pack = out.filePath(u"all.qvdb"_s);
    {
        // Scoped, so the backup wizard is gone before the restore wizard is made.
        TfrmBackup wizard(profile.services, prompts);
        QSignalSpy finished(&wizard, &TfrmBackup::workFinished);
        wizard.btnNextClick();
        wizard.edtFileLocation->setText(pack);
        wizard.btnNextClick();
        EXPECT_EQ(wizard.pgcMain->currentWidget(), wizard.tsFinally);
        ASSERT_TRUE(finished.wait(20000));
        // The signal's first argument is the success flag.
        EXPECT_TRUE(finished.first().at(0).toBool());
        EXPECT_EQ(wizard.lblFinallyNote->text(), u'\n' + B::BackupDone);
        EXPECT_FALSE(wizard.btnNext->isEnabled());
        EXPECT_FALSE(wizard.btnBack->isEnabled());
        EXPECT_TRUE(wizard.btnCancel->isEnabled());
        // A backup neither closes the databases nor ends the program.
        EXPECT_TRUE(profile.events.isEmpty());
    }
    TfrmBackup wizard(profile.services, prompts);
    wizard.PrepareRestore(pack);
    EXPECT_TRUE(wizard.rbSelRestore->isChecked());
    QSignalSpy finished(&wizard, &TfrmBackup::workFinished);
    // Bank and templates are unticked, so the log names only the settings and SMS steps, then the
    // restore's end.
    wizard.chkSelBank->click();
    wizard.chkSelTemplates->click();
    wizard.btnNextClick();
    wizard.btnNextClick();
    ASSERT_TRUE(finished.wait(20000));
    const QString log = lines({B::SettingsRestored, B::SmsRestored, B::RestoreDone});
    EXPECT_EQ(wizard.lblFinallyNote->text(), log);
    // The prompt adds the closing notice that the wizard's own note lacks.
    EXPECT_EQ(prompts.messages.last(), log + u'\n' + B::ProgramWillClose);
    // The databases are closed first, then the program ends with code 0.
    EXPECT_EQ(profile.events, (QStringList{u"close databases"_s, u"end 0"_s}));
}

// Secrets go into a pack only on request and under a passphrase typed twice; the restore asks
// for it, and a wrong one sends the user back with nothing closed, changed or ended.
TEST_F(ExchangeWindows, WizardSealsTheSecretsWithAPassphraseAndARestoreAsksForIt)
{
    WizardProfile profile;
    // The option holds a "secret:" reference to the stored value, not the value itself.
    writeFile(profile.services.paths.appDataFolder + u"Options.ini"_s,
              "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\n");
    ASSERT_TRUE(profile.secrets.store(u"sms-gateway-password"_s, "gateway-pass-8d41").ok());
    const QString pack = out.filePath(u"sealed.qvdb"_s);
    {
        TfrmBackup wizard(profile.services, prompts);
        wizard.btnNextClick();
        // The passphrase box appears only once secrets are included; the restore box stays hidden
        // in backup mode.
        EXPECT_FALSE(wizard.edtPassphrase->isVisibleTo(&wizard));
        wizard.chkIncludeSecrets->click();
        EXPECT_TRUE(wizard.edtPassphrase->isVisibleTo(&wizard));
        EXPECT_FALSE(wizard.edtRestorePassphrase->isVisibleTo(&wizard));
        wizard.edtFileLocation->setText(pack);
        // Two refusals, too short and a repeat that differs; each keeps the wizard on the location
        // page with its message.
        for (const auto &[first, second, said] :
             {std::tuple{u"short"_s, u"short"_s, B::PassphraseTooShort},
              std::tuple{u"long enough"_s, u"long enuogh"_s, B::PassphraseMismatch}})
        {
            wizard.edtPassphrase->setText(first);
            wizard.edtPassphraseRepeat->setText(second);
            wizard.btnNextClick();
            EXPECT_EQ(wizard.pgcMain->currentWidget(), wizard.tsBrowsLocation);
            EXPECT_EQ(prompts.messages.takeLast(), said);
        }
        wizard.edtPassphrase->setText(u"long enough"_s);
        wizard.edtPassphraseRepeat->setText(u"long enough"_s);
        QSignalSpy finished(&wizard, &TfrmBackup::workFinished);
        wizard.btnNextClick();
        ASSERT_TRUE(finished.wait(20000));
        // On failure, the second signal argument, printed here, gives the reason.
        EXPECT_TRUE(finished.first().at(0).toBool()) << qPrintable(finished.first().at(1).toString());
    }
    // Removed, so a passing restore must have brought the value back from the pack.
    ASSERT_TRUE(profile.secrets.remove(u"secret:sms-gateway-password"_s).ok());

    TfrmBackup wizard(profile.services, prompts);
    wizard.PrepareRestore(pack);
    wizard.btnNextClick();
    EXPECT_TRUE(wizard.edtRestorePassphrase->isVisibleTo(&wizard));
    EXPECT_FALSE(wizard.chkIncludeSecrets->isVisibleTo(&wizard));
    wizard.edtRestorePassphrase->setText(u"wrong passphrase"_s);
    QSignalSpy finished(&wizard, &TfrmBackup::workFinished);
    wizard.btnNextClick();
    ASSERT_TRUE(finished.wait(20000));
    // A wrong passphrase gives two lines and returns to the location page without closing or
    // ending anything.
    EXPECT_EQ(prompts.messages.last(), lines({B::WrongPassphrase, B::RestoreFailed}));
    EXPECT_EQ(wizard.pgcMain->currentWidget(), wizard.tsBrowsLocation);
    EXPECT_TRUE(profile.events.isEmpty());

    wizard.edtRestorePassphrase->setText(u"long enough"_s);
    // The same wizard and spy are used again, so finished.last() reads this second run.
    wizard.btnNextClick();
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_TRUE(finished.last().at(0).toBool()) << qPrintable(finished.last().at(1).toString());
    // valueOr({}) yields an empty array when the fetch fails, which then fails the comparison.
    EXPECT_EQ(profile.secrets.fetch(u"secret:sms-gateway-password"_s).valueOr({}), QByteArray("gateway-pass-8d41"));
    EXPECT_EQ(profile.events, (QStringList{u"close databases"_s, u"end 0"_s}));
}

namespace
{
// A secret store that answers every read "not there" and every write with the error given.
class RefusingStore final : public ISecretStore
{
public:
    explicit RefusingStore(Durvan::SecretError refusal) : m_refusal(refusal) {}
    // Every write returns the refusal given, its number in the message.
    Durvan::Result<QString> store(const QString &, const QByteArray &) override { return refused(); }
    Durvan::Result<QByteArray> fetch(const QString &) override
    {
        return Durvan::makeError(int(Durvan::SecretError::NotFound), u"not there"_s);
    }
    // remove always succeeds.
    Durvan::Result<void> remove(const QString &) override { return {}; }
    QString backendName() const override { return u"refusing"_s; }

private:
    Durvan::Error refused() const { return Durvan::makeError(int(m_refusal), u"refused: %1"_s.arg(int(m_refusal))); }
    Durvan::SecretError m_refusal;
};
} // namespace

// A restore whose files were taken back (the store refused the keys) was followed by the box's
// "the program closes to complete the restore"; one whose keyring wait the user stopped was taken
// back too. Now the window says what happened: the wait stopped leaves out the keys alone and
// names them, and the program closes to complete the restore; a restore taken back says so, and
// the program closes without a word of completing it.
TEST_F(ExchangeWindows, WizardSaysWhetherARestoreIsInOrWasTakenBack)
{
    // in tells whether the restored files stay (true) or are taken back (false).
    struct Case
    {
        Durvan::SecretError refusal;
        bool in;
    };
    // A stopped wait keeps the files and leaves out only the keys; a failed store takes the whole
    // restore back.
    for (const Case &c : {Case{Durvan::SecretError::WaitStopped, true}, Case{Durvan::SecretError::StoreFailed, false}})
    {
        // Failures are tagged with the refusal's number.
        SCOPED_TRACE(int(c.refusal));
        WizardProfile profile;
        writeFile(profile.services.paths.appDataFolder + u"Options.ini"_s,
                  "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\n");
        const QString pack = out.filePath(u"sealed.qvdb"_s);
        Durvan::BackupContext context;
        context.paths = profile.services.paths;
        // The pack is made directly with CreateBackup, one secret sealed under the passphrase.
        context.passphrase = u"long enough"_s;
        context.secrets = {{u"sms-gateway-password"_s, "gateway-pass"}};
        QString log;
        ASSERT_TRUE(Durvan::CreateBackup(pack, log, context)) << qPrintable(log);
        // Written after the pack is made: the marker survives the restore only if the files were
        // taken back.
        writeFile(profile.services.paths.appDataFolder + u"Options.ini"_s, "[Settings]\nold=1\n");
        RefusingStore refusing(c.refusal);
        // The lambda captures the local store by reference; it outlives the restore call below.
        profile.services.secrets = [&refusing] { return &refusing; };

        const QString said = restoreInTheWizard(profile, pack, u"long enough"_s);
        EXPECT_EQ(said.endsWith(B::ProgramWillClose), c.in) << qPrintable(said);
        EXPECT_EQ(said.endsWith(B::ProgramClosesAfterUndo), !c.in) << qPrintable(said);
        EXPECT_EQ(said.contains(B::RestoreUndone), !c.in) << qPrintable(said);
        EXPECT_EQ(said.contains(B::SecretsToEnterAgain), c.in) << qPrintable(said);
        EXPECT_EQ(
            ExchangeFixtures::readBytes(profile.services.paths.appDataFolder + u"Options.ini"_s).contains("old=1"),
            !c.in);
        // Either way the databases close and the program ends with code 0.
        EXPECT_EQ(profile.events, (QStringList{u"close databases"_s, u"end 0"_s}));
    }
}

namespace
{
// The store of a profile that kept its own secrets: it reads them back, but the user stops the
// keyring's wait the first time the restore writes.
class StoppedAtTheFirstWriteStore final : public ISecretStore
{
public:
    // Every store answers WaitStopped; fetch turns the reference into a name and answers from
    // held, or NotFound.
    explicit StoppedAtTheFirstWriteStore(QHash<QString, QByteArray> held) : m_held(std::move(held)) {}
    Durvan::Result<QString> store(const QString &, const QByteArray &) override
    {
        return Durvan::makeError(int(Durvan::SecretError::WaitStopped), u"stopped"_s);
    }
    Durvan::Result<QByteArray> fetch(const QString &reference) override
    {
        const QString name = Durvan::SecretNameOfReference(reference);
        if (!m_held.contains(name))
            return Durvan::makeError(int(Durvan::SecretError::NotFound), u"not there"_s);
        return m_held.value(name);
    }
    Durvan::Result<void> remove(const QString &) override { return {}; }
    QString backendName() const override { return u"stopped"_s; }

private:
    QHash<QString, QByteArray> m_held;
};
} // namespace

// A restore whose keyring wait the user stopped kept the target profile's own secrets behind the
// restored settings: the restored Options.ini referred to "sms-gateway-password" and the seller's
// key, which the store still held from the old profile, while the box said they must be entered
// again; a user who did not would send with the other profile's password. Now the restored
// settings refer to no secret the restore left out, and the box names each to enter again.
TEST_F(ExchangeWindows, AStoppedKeyringWaitLeavesNoOldSecretAnsweringTheRestoredSettings)
{
    WizardProfile profile;
    const QString options = profile.services.paths.appDataFolder + u"Options.ini"_s;
    // Two references: the tax key in a memo line and the SMS password.
    writeFile(options, "[Com1]\nmmoComTaxSendPKey.Lines_Count=1\nmmoComTaxSendPKey.Lines[0]=secret:tax-key-5e6f\n"
                       "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\nedtSMSParamUsername.Text=new\n");
    const QString pack = out.filePath(u"sealed.qvdb"_s);
    Durvan::BackupContext context;
    context.paths = profile.services.paths;
    context.passphrase = u"long enough"_s;
    // The pack's values differ from the old profile's, so any value left over from before can be
    // told apart.
    context.secrets = {{u"sms-gateway-password"_s, "restored-pass"}, {u"tax-key-5e6f"_s, "restored key"}};
    QString log;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, context)) << qPrintable(log);
    // The profile before the restore: an old username and the same password reference.
    writeFile(options, "[Settings]\nedtSMSParamPass.Text=secret:sms-gateway-password\nedtSMSParamUsername.Text=old\n");
    StoppedAtTheFirstWriteStore oldProfile({{u"sms-gateway-password"_s, "old-pass"}, {u"tax-key-5e6f"_s, "old key"}});
    profile.services.secrets = [&oldProfile] { return &oldProfile; };

    const QString said = restoreInTheWizard(profile, pack, u"long enough"_s);
    EXPECT_TRUE(said.endsWith(B::ProgramWillClose)) << qPrintable(said);
    // The names to enter again are the text after SecretsToEnterAgain, up to the end of that line.
    const QString toEnter = said.section(B::SecretsToEnterAgain, 1).section(u'\n', 0, 0);
    for (const QString &name : {u"tax-key-5e6f"_s, u"sms-gateway-password"_s})
        EXPECT_TRUE(toEnter.contains(Durvan::BackupSecrets::Describe(name))) << qPrintable(said);

    const QByteArray restored = ExchangeFixtures::readBytes(options);
    EXPECT_TRUE(restored.contains("edtSMSParamUsername.Text=new")) << "the settings went in";
    // No "secret:" reference remains; each emptied value keeps its key with nothing after the =.
    EXPECT_FALSE(restored.contains("secret:")) << restored.constData();
    EXPECT_TRUE(restored.contains("edtSMSParamPass.Text=\n")) << restored.constData();
    EXPECT_TRUE(restored.contains("mmoComTaxSendPKey.Lines[0]=\n")) << restored.constData();
}

TEST_F(ExchangeWindows, NothingIsWrittenAfterARestore)
{
    // A pack of other settings than the profile's.
    WizardProfile source;
    // The source profile's options carry a value the target lacks, so a restore is visible in the
    // bytes.
    writeFile(source.services.paths.appDataFolder + u"Options.ini"_s, "[Settings]\nedtCom1.Text=from the pack\n");
    const QString pack = out.filePath(u"all.qvdb"_s);
    QString log;
    Durvan::BackupContext context;
    context.paths = source.services.paths;
    ASSERT_TRUE(Durvan::CreateBackup(pack, log, context)) << qPrintable(log);

    // The restore ends the program at once; an ordinary close would have written the settings
    // over what the pack brought.
    for (const bool restore : {true, false})
    {
        QTemporaryDir home;
        const QString profile = home.filePath(u"data/Quarvelton/Durvan/"_s);
        writeFile(profile + u"Options.ini"_s, "[Settings]\nedtCom1.Text=before\n");
        // HOME and both XDG folders point into home, so the probe uses the profile folder written
        // above; offscreen needs no display.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        QProcess probe;
        probe.setProcessEnvironment(environment);
        // The argument is either the pack to restore or --close for an ordinary close.
        probe.start(QStringLiteral(DURVAN_RESTORE_PROBE), {restore ? pack : u"--close"_s});
        ASSERT_TRUE(probe.waitForFinished(60000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
        const QByteArray options = ExchangeFixtures::readBytes(profile + u"Options.ini"_s);
        // After a restore, options and page settings match the pack's source byte for byte; after
        // a close, the settings now include the mute switch.
        if (restore)
        {
            EXPECT_EQ(options, ExchangeFixtures::readBytes(source.services.paths.appDataFolder + u"Options.ini"_s));
            EXPECT_EQ(ExchangeFixtures::readBytes(profile + u"Settings/QVSALES0001.ini"_s),
                      ExchangeFixtures::readBytes(source.services.paths.settingsFolder + u"QVSALES0001.ini"_s));
        }
        else
            EXPECT_TRUE(options.contains("actMute.Checked=")) << options.constData();
    }
}

TEST_F(ExchangeWindows, ImportDialogGuessesMapsAndTakesSwitches)
{
    const QString file = goodsWorkbook(out.filePath(u"goods.xlsx"_s));
    TfrmImportExcel dialog(prompts);
    // Target names by index; index 0 is the blank entry.
    dialog.setColsList({u" "_s, u"ردیف"_s, u"شرح کالا"_s, u"تعداد"_s, u"مبلغ"_s});
    EXPECT_FALSE(dialog.btnImport->isEnabled());
    ASSERT_TRUE(dialog.OpenFile(file));
    EXPECT_TRUE(dialog.btnImport->isEnabled());
    EXPECT_EQ(dialog.tsSheets->count(), 2);
    EXPECT_EQ(dialog.tsSheets->tabText(0), u"کالاها"_s);
    EXPECT_EQ(dialog.edtFileName->text(), file);
    // The first row is taken for headings: rows from 2 are imported, guessed by their heading.
    EXPECT_EQ(std::pair(dialog.From(), dialog.To()), std::pair(2, 4));
    // One guessed target index per worksheet column, read from its heading.
    EXPECT_EQ(dialog.Choices(), (QList<int>{2, 3, 4}));
    // Preview headers use spreadsheet letters: column 2 is C.
    EXPECT_EQ(dialog.sgMain->model()->headerData(2, Qt::Horizontal).toString(), u"C"_s);
    // MappedRows puts each cell at its target index less one: the description (target 2) sits at
    // 1, the empty count at 2, the amount at 3.
    EXPECT_EQ(dialog.MappedRows().value(1), (QStringList{QString(), u"مهره"_s, QString(), u"5000"_s}));

    // A stored mapping shorter than the columns leaves the rest without a choice.
    dialog.setMap(u"1,0"_s);
    // Missing entries become -1, and Map writes them back as -1.
    EXPECT_EQ(dialog.Choices(), (QList<int>{1, 0, -1}));
    EXPECT_EQ(dialog.Map(), u"1,0,-1"_s);
    dialog.setTo(3);
    dialog.setFrom(4);
    // From set above To is brought down to it: To 3 then From 4 gives 3 to 3.
    EXPECT_EQ(std::pair(dialog.From(), dialog.To()), std::pair(3, 3));

    TfrmImportExcel stored(prompts);
    stored.setColsList({u" "_s, u"ردیف"_s, u"شرح کالا"_s, u"تعداد"_s, u"مبلغ"_s});
    // A map set before the file opens is kept over the guesses: only the third column is left to
    // -1.
    stored.setMap(u"0,4"_s);
    ASSERT_TRUE(stored.OpenFile(file));
    EXPECT_EQ(stored.Choices(), (QList<int>{0, 4, -1}));
    // Switch names match in any letter case; a To of 99 is cut to the last row, 4; the order
    // switch replaces the stored map.
    stored.ApplySwitches({u"/iexcel:"_s + file, u"/iexcel_from:3"_s, u"/IEXCEL_TO:99"_s, u"/iexcel_order:3,1"_s});
    EXPECT_EQ(std::pair(stored.From(), stored.To()), std::pair(3, 4));
    EXPECT_EQ(stored.Choices(), (QList<int>{2, 0, 1}));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The preview showed "2.5*2" as "2*2.5" and "2*3x4/2" as "3x4/2*2"; it shows numbers and small
// calculations as the grid does, and the import takes them as they were typed.
TEST_F(ExchangeWindows, ThePreviewShowsCalculationsAsTyped)
{
    // Two calculations and a negative number, all written as text cells.
    const QStringList typed{u"2.5*2"_s, u"2*3x4/2"_s, u"-12"_s};
    const QString file = out.filePath(u"counts.xlsx"_s);
    ExchangeFixtures::makeXlsx(file, [&typed](lxw_workbook *book) {
        lxw_worksheet *sheet = workbook_add_worksheet(book, "کالاها");
        worksheet_write_string(sheet, 0, 0, "تعداد", nullptr);
        for (int r = 0; r < typed.size(); ++r)
            worksheet_write_string(sheet, r + 1, 0, typed.at(r).toUtf8().constData(), nullptr);
    });
    TfrmImportExcel dialog(prompts);
    dialog.setColsList({u" "_s, u"ردیف"_s, u"تعداد"_s});
    ASSERT_TRUE(dialog.OpenFile(file));
    // Right to left is where mixed digits and operators can be drawn out of order.
    ASSERT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    const QAbstractItemModel *preview = dialog.sgMain->model();
    for (int r = 0; r < typed.size(); ++r)
    {
        // Preview row 0 is the heading, so typed row r sits at r + 1.
        const QString shown = preview->data(preview->index(r + 1, 0)).toString();
        EXPECT_TRUE(DurvanTest::DrawnAsTyped(shown, typed.at(r), dialog.sgMain->font())) << shown.toStdString();
        // Position 1 is the count target (index 2 less one), kept exactly as typed.
        EXPECT_EQ(dialog.MappedRows().value(r).value(1), typed.at(r));
    }
    EXPECT_EQ(preview->data(preview->index(0, 0)).toString(), u"تعداد"_s) << "words stay as they are";
}

// "فی" (unit price) is no part of "تخفیف" (discount): taken so, the prices became discounts and
// the invoice came in with negative rows and a payable far below the goods, without a word.
TEST_F(ExchangeWindows, AUnitPriceHeadedFiIsNotGuessedAsTheDiscount)
{
    Invoice sales;
    // A real sales sheet supplies the target list with both the discount and the unit-price names.
    ASSERT_EQ(sales.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
    Durvan::InvoiceExchangeAccess invoice(sales);
    const QString file = out.filePath(u"prices.csv"_s);
    writeFile(file, QStringLiteral("شرح کالا,تعداد,فی\nپیچ,10,2000000\nمهره,5,4000000\n").toUtf8());

    TfrmImportExcel dialog(prompts);
    dialog.setColsList(Durvan::InvoiceTargetList(*invoice.ActiveTable()));
    ASSERT_TRUE(dialog.OpenFile(file));
    const int discount = static_cast<int>(dialog.ColsList().indexOf(u"تخفیف"_s));
    // indexOf gives -1 when a name is missing; requiring more than 0 also rules out the blank
    // entry.
    ASSERT_GT(discount, 0);
    // "فی" is the unit price, whatever the sheet calls it ("قیمت واحد" here); it was left unmapped.
    const int unitPrice = static_cast<int>(dialog.ColsList().indexOf(u"قیمت واحد"_s));
    ASSERT_GT(unitPrice, 0);
    EXPECT_EQ(dialog.Choices(), (QList<int>{2, 3, unitPrice})) << "the description, the count and the unit price";

    // Chosen by hand as the discount all the same, the rows come out below zero: the user is
    // asked before they stay, and "خیر" leaves the invoice as it was.
    const QList<QStringList> before = invoice.ActiveTable()->DataRows();
    // The sheet's rows are empty: the first worksheet row fills its last one.
    const int first = invoice.ActiveTable()->DataRowCount();
    const QString order = u"/iexcel_order:0,1,2,0,0,0,3"_s;
    // The one question is answered no.
    prompts.answers = {false};
    Durvan::ImportExcelIntoInvoice(invoice, prompts, nullptr, {u"/iexcel:"_s + file, order});
    ASSERT_EQ(prompts.questions.size(), 1);
    // The question lists both rows, joined with an Arabic comma.
    EXPECT_EQ(prompts.questions.first(),
              Durvan::ImportTexts::NegativeRowsQuestion.arg(u"%1، %2"_s.arg(first).arg(first + 1)));
    EXPECT_EQ(prompts.captions.last(), Durvan::ImportTexts::Caption);
    EXPECT_EQ(invoice.ActiveTable()->DataRows(), before);

    // The unit price where it belongs: 10 × 2,000,000 and 5 × 4,000,000 with 10 % tax.
    Durvan::ImportExcelIntoInvoice(invoice, prompts, nullptr, {u"/iexcel:"_s + file, u"/iexcel_order:0,1,2,0,3"_s});
    // Still one question in all: the second import asked nothing.
    EXPECT_EQ(prompts.questions.size(), 1) << "nothing below zero, nothing to ask";
    // 10 × 2,000,000 + 5 × 4,000,000 = 40,000,000, and 10 % tax on top gives 44,000,000.
    EXPECT_EQ(sales.TotalText(), u"44,000,000"_s);
}

TEST_F(ExchangeWindows, ImportDialogRefusesWhatItCannotReadAndChangesNothing)
{
    QByteArray bomb = ExchangeFixtures::zipWorkbook(ExchangeFixtures::sheetXmlWithRows(3, 3));
    // Every zip entry claims 0x7FFFFFFF bytes, far beyond the few rows it holds.
    ExchangeFixtures::lieAboutSizes(bomb, 0x7FFFFFFF);
    writeFile(out.filePath(u"bomb.xlsx"_s), bomb);
    QByteArray cut = ExchangeFixtures::readBytes(goodsWorkbook(out.filePath(u"whole.xlsx"_s)));
    // Half of a valid workbook, cut off mid-file.
    writeFile(out.filePath(u"cut.xlsx"_s), cut.left(cut.size() / 2));
    struct Case
    {
        QString file;
        QString message;
    };
    // A reader that crashes on a file ends its own process; the user is told and the program
    // goes on (this test with it).
    ExchangeFixtures::runFixtureScript({u"xls"_s, out.filePath(u"crash.xls"_s)});
    qputenv("DURVAN_XLS_READER_TEST_CRASH", "crash.xls");
    // The guard clears the crash switch however the test ends.
    const auto unsetCrash = qScopeGuard([] { qunsetenv("DURVAN_XLS_READER_TEST_CRASH"); });
    // One cell of 40,000 characters, longer than a spreadsheet cell holds: that used to be told
    // as a file larger than the program reads.
    writeFile(out.filePath(u"long-cell.csv"_s), "شرح,تعداد\n" + QByteArray(40000, 'x') + ",1\n");
    namespace T = Durvan::ImportTexts;
    // Each case must give its message, leave the one existing row untouched and recalculate
    // nothing.
    for (const Case &c : {Case{out.filePath(u"bomb.xlsx"_s), T::FileReadError + u'\n' + T::TooLargeDetail},
                          Case{out.filePath(u"long-cell.csv"_s), T::FileReadError + u'\n' + T::CellTooLongDetail},
                          Case{out.filePath(u"crash.xls"_s), T::FileReadError + u'\n' + T::ReaderStoppedDetail},
                          Case{out.filePath(u"cut.xlsx"_s), Durvan::ImportTexts::FileReadError},
                          Case{out.filePath(u"missing.xlsx"_s), Durvan::ImportTexts::FileAccessError}})
    {
        // A fresh invoice per case, holding one row that must survive.
        FakeInvoice invoice;
        invoice.setRows({{u"میخ"_s, u"1"_s, u"10"_s}});
        Durvan::ImportExcelIntoInvoice(invoice, prompts, nullptr, {u"/iexcel:"_s + c.file});
        EXPECT_EQ(prompts.messages.takeLast(), c.message) << qPrintable(c.file);
        EXPECT_EQ(invoice.table.DataRows(), (QList<QStringList>{{u"میخ"_s, u"1"_s, u"10"_s}}));
        EXPECT_EQ(invoice.recalculations, 0);
    }

    FakeInvoice none;
    none.loaded = false;
    Durvan::ImportExcelIntoInvoice(none, prompts, nullptr, {u"/iexcel:"_s + out.filePath(u"whole.xlsx"_s)});
    // An invoice without a loaded sheet is told so.
    EXPECT_EQ(prompts.messages.takeLast(), Durvan::ImportTexts::NoSheetLoaded);

    FakeInvoice invoice;
    invoice.setRows({});
    // An empty table: all three goods rows come in, and the invoice is recalculated once.
    Durvan::ImportExcelIntoInvoice(invoice, prompts, nullptr,
                                   {u"/iexcel:"_s + out.filePath(u"whole.xlsx"_s), u"/iexcel_order:0,1,2,3"_s});
    EXPECT_EQ(invoice.table.DataRows().size(), 3);
    EXPECT_EQ(invoice.recalculations, 1);
}

TEST_F(ExchangeWindows, ACancelledReadingLeavesTheDialogWithoutAWorkbook)
{
    QFile file(out.filePath(u"long.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 60,000 lines, so reading is still under way when the queued cancel runs.
    for (int i = 0; i < 60000; ++i)
        file.write("a,1,2\n");
    file.close();
    TfrmImportExcel dialog(prompts);
    dialog.setColsList({u" "_s, u"شرح"_s});
    // singleShot(0) queues the cancel; it runs only if OpenFile processes events while reading.
    QTimer::singleShot(0, &dialog, &TfrmImportExcel::CancelReading);
    EXPECT_FALSE(dialog.OpenFile(file.fileName()));
    EXPECT_FALSE(dialog.LoadedFile());
    EXPECT_FALSE(dialog.btnImport->isEnabled());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ExchangeWindows, TheWindowsCommandsReachTheInvoiceItShows)
{
    FreshSettingsFolder();
    Invoice invoice;
    const MadeMainWindow made = MakeMainWindow(TShellServices{}, invoice, state, prompts);
    TfrmDurvanMain &window = *made.window;
    ASSERT_TRUE(window.LoadDurvanInterface(QStringLiteral(DURVAN_SALES_SHEET)));
    // The exchange wiring lives as long as this pointer, until the test ends.
    const std::shared_ptr<void> wiring = WireMainWindowExchange(window, made.helpers, prompts, ExchangeServices{});
    writeFile(out.filePath(u"goods.csv"_s), "name,count\nbolt,12\nnut,5\n");

    // A start-up import: worksheet column 1 into table column 1, column 2 into column 2.
    window.ImportExcel({u"/iexcel:"_s + out.filePath(u"goods.csv"_s), u"/iexcel_order:0,1,2"_s});
    // The sheet starts with five empty rows: the rows come in from the last one on.
    const TQVGrideModel &table = *window.gridTabs()->ActiveGride()->Model();
    EXPECT_EQ(&table, invoice.Table(invoice.ActiveTable())) << "the grid shows the invoice's table";
    // Five empty rows: bolt fills row 5 and nut adds row 6, so six rows in all.
    EXPECT_EQ(table.DataRowCount(), 6);
    // Cell takes the column, then the row.
    EXPECT_EQ(table.Cell(1, 5), u"bolt"_s);
    EXPECT_EQ(table.Cell(2, 6), u"5"_s);

    const QString exported = out.filePath(u"invoice"_s);
    // The hook checks the filter, picks index 2 and returns a name without suffix; the export adds
    // .csv, read back below.
    TExportDialogs::ChooseFile = [&](QWidget *, const QString &filter, int &index) {
        EXPECT_TRUE(filter.startsWith(u"Excel File(*.xlsx) (*.xlsx *.XLSX)"_s));
        index = 2;
        return exported;
    };
    window.actions().actXLS->trigger();
    EXPECT_EQ(prompts.messages.last(), Durvan::ExportTexts::Done);
    const QString csv = QString::fromUtf8(ExchangeFixtures::readBytes(exported + u".csv"_s));
    // Cells in the written file are separated by tabs.
    EXPECT_TRUE(csv.contains(u"\nbolt\t12\t"_s)) << qPrintable(csv);
}

TEST_F(ExchangeWindows, FieldDialogWantsAtLeastOneField)
{
    TfrmCustExportSCV dialog(prompts);
    // Fifteen customer fields; item 4 is the phone.
    ASSERT_EQ(dialog.chklstFields->count(), 15);
    EXPECT_EQ(dialog.chklstFields->item(4)->text(), u"تلفن"_s);
    // OK with nothing checked shows NothingChosen and leaves the dialog unaccepted.
    dialog.btnOKClick();
    EXPECT_EQ(prompts.messages, QStringList{Durvan::ExportTexts::NothingChosen});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.chklstFields->item(4)->setCheckState(Qt::Checked);
    dialog.chklstFields->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.SelectedCount(), 2);
    // FieldCap follows list order, not the order of checking: item 0 before item 4.
    EXPECT_EQ(dialog.FieldCap(),
              (Durvan::TFieldCap{{u"CustCode"_s, u"شماره / کد اشتراک"_s}, {u"CustTell"_s, u"تلفن"_s}}));
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The wizard's pages and both dialogs in both themes. With DURVAN_PICTURES set, the pictures are
// kept there to be looked at.
class ExchangePictures : public ExchangeWindows, public ::testing::WithParamInterface<bool>
{
protected:
    static void SetUpTestSuite()
    {
        // The fonts come from the program's resources and are registered once for the suite.
        QFontDatabase::addApplicationFont(u":/fonts/VAZIR"_s);
        QFontDatabase::addApplicationFont(u":/fonts/VAZIRBOLD"_s);
    }
    void SetUp() override
    {
        ExchangeWindows::SetUp();
        // The application font is kept so TearDown can put it back.
        previous = QApplication::font();
        QApplication::setFont(QFont(u"Vazir"_s, 10));
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // A true parameter means dark.
        Durvan::SetApplicationTheme(GetParam() ? TQVTheme::mtDark : TQVTheme::mtWhite);
    }
    void TearDown() override
    {
        // Each test leaves the light theme and the earlier font behind.
        Durvan::SetApplicationTheme(TQVTheme::mtWhite);
        QApplication::setFont(previous);
    }

    // Shows the widget, lets it lay out, grabs it and hides it again; the picture is also saved
    // when DURVAN_PICTURES is set.
    QImage take(QWidget &widget, const QString &name)
    {
        widget.show();
        QApplication::processEvents();
        const QImage picture = widget.grab().toImage();
        const QByteArray folder = qgetenv("DURVAN_PICTURES");
        if (!folder.isEmpty())
        {
            QDir().mkpath(QString::fromLocal8Bit(folder));
            picture.save(QString::fromLocal8Bit(folder) + u'/' + name
                         + (GetParam() ? u"-dark.png"_s : u"-light.png"_s));
        }
        widget.hide();
        return picture;
    }

    QFont previous;
};

TEST_P(ExchangePictures, WizardAndDialogsRenderRightToLeft)
{
    WizardProfile profile;
    TfrmBackup wizard(profile.services, prompts);
    // The choice page is 660 by 408.
    EXPECT_EQ(take(wizard, u"backup-choice"_s).size(), QSize(660, 408));
    wizard.btnNextClick();
    wizard.edtFileLocation->setText(out.filePath(u"all.qvdb"_s));
    take(wizard, u"backup-location"_s);
    // Included for the passphrase picture, then left out again so the backup runs without one.
    wizard.chkIncludeSecrets->click();
    take(wizard, u"backup-passphrase"_s);
    wizard.chkIncludeSecrets->click();
    QSignalSpy finished(&wizard, &TfrmBackup::workFinished);
    wizard.btnNextClick();
    ASSERT_TRUE(finished.wait(20000));
    take(wizard, u"backup-result"_s);
    EXPECT_EQ(wizard.layoutDirection(), Qt::RightToLeft);
    TfrmBackup restore(profile.services, prompts);
    restore.PrepareRestore(out.filePath(u"all.qvdb"_s));
    restore.btnNextClick();
    take(restore, u"restore-location"_s);

    TfrmImportExcel import(prompts);
    import.setColsList({u" "_s, u"ردیف"_s, u"شرح کالا"_s, u"تعداد"_s, u"مبلغ"_s});
    ASSERT_TRUE(import.OpenFile(goodsWorkbook(out.filePath(u"goods.xlsx"_s))));
    take(import, u"import"_s);
    // Each list stands above its column.
    const QHeaderView *header = import.sgMain->horizontalHeader();
    for (int c = 0; c < 3; ++c)
    {
        const QComboBox *list = import.cmbColsList.at(c);
        // A section's middle is its viewport position plus half its width, mapped into dialog
        // coordinates.
        const int section =
            header->viewport()
                ->mapTo(&import, QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, 0))
                .x();
        // Each column's list is centred over its section to within 2 pixels and is as wide as
        // ColsWidth.
        EXPECT_NEAR(list->mapTo(&import, QPoint(list->width() / 2, 0)).x(), section, 2) << c;
        EXPECT_EQ(list->width(), import.ColsWidth());
    }

    TfrmCustExportSCV fields(prompts);
    fields.chklstFields->item(1)->setCheckState(Qt::Checked);
    take(fields, u"customer-fields"_s);
}

// Test names end in Light or Dark after the parameter.
INSTANTIATE_TEST_SUITE_P(Themes, ExchangePictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Dark" : "Light"; });
