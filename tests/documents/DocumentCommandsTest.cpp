#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "../foundation/FileSizeLimit.h"
#include "ShellFakes.h"
#include "documents/CustomerFolder.h"
#include "documents/DocumentCommands.h"
#include "documents/DocumentTexts.h"
#include "documents/Numbering.h"
#include "foundation/DurvanDefines.h"
#include "foundation/FileFunctions.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "sheet/CalculationDriver.h"
#include "sheet/DurvanDocument.h"
#include "sheet/Invoice.h"
#include "sheet/InvoiceDocumentScreen.h"
#include "sheet/QVGrideModel.h"
#include "sheet/SheetTexts.h"
#include "shell/MainWindowLogic.h"
#include "shell/OptionsSheetControls.h"
#include "shell/OptionsTexts.h"
#include "support/ScriptedDocumentUi.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::TDurvanSaveMode;

namespace
{
// The window's share: the invoice's number, the numbering actions, the recent list.
class FakeHost final : public IDocumentCommandsHost
{
public:
    explicit FakeHost(Invoice &invoice) : m_invoice(invoice) {}

    bool NumberVisible() const override { return true; }
    QString Number() const override { return m_invoice.Number(); }
    void SetNumber(const QString &number) override { m_invoice.SetHeaderValue(u"Number"_s, number); }
    int SellerProfile() const override { return 0; }
    NumberRules Rules() const override { return rules; }
    QString DefaultSaveFolderSetting() const override { return saveFolder; }
    QString SheetId() const override
    {
        return m_invoice.SheetLoaded() ? m_invoice.Sheet().ConfigDataInfo.GID : QString();
    }
    bool CheckCustomer() override { return !m_invoice.HeaderValue(u"CustCode"_s).isEmpty(); }
    void ReloadSheet(const QString &) override { m_invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)); }
    void AddtoRecent(const QString &path) override { Durvan::AddToRecentList(recents, path); }
    void UpdateTitle() override {}
    void DocumentShown() override { ++shown; }

    NumberRules rules;
    QString saveFolder;
    QStringList recents;
    int shown = 0;

private:
    Invoice &m_invoice;
};

struct DocumentCommandsTest : ::testing::Test
{
    DurvanTest::TempHome home;
    Invoice invoice;
    InvoiceDocumentScreen screen{invoice, screenHooks()};
    DurvanTest::ScriptedDocumentUi ui;
    TDurvanDocument document{&screen, &ui};
    FakePrompts prompts;
    QString optionsIni = home.filePath(u"Options.ini"_s);
    Durvan::Numbering numbering{optionsIni, &prompts};
    FakeHost host{invoice};
    DocumentCommands commands{document, host, numbering, prompts, ui};
    // Where the save dialog starts (empty: where the dialog chooses).
    QString dialogFolder;

    void SetUp() override
    {
        ASSERT_EQ(invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)), TSheetReadOutcome::Read);
        TQVIniFiles ini;
        ini.WriteInteger(u"Numbering"_s, u"cmbNG0.ItemIndex"_s, 1);
        ini.WriteString(u"Numbering"_s, u"edtNG0.Text"_s, u"100"_s);
        ASSERT_TRUE(ini.SaveToFile(optionsIni).ok());
    }
    InvoiceDocumentScreen::Hooks screenHooks()
    {
        InvoiceDocumentScreen::Hooks hooks;
        hooks.loadSheet = [this](const QString &, bool &) {
            return invoice.LoadSheet(QStringLiteral(DURVAN_SALES_SHEET)) == TSheetReadOutcome::Read;
        };
        hooks.autoSaveFolder = [this] { return commands.AutoSaveFolder(); };
        hooks.dialogFolder = [this] { return dialogFolder; };
        hooks.newNumber = [this] { commands.NewNumber(host.rules.onNew); };
        return hooks;
    }
    void type(const QString &text, int row = 1)
    {
        invoice.SetCell(0, 1, row, text);
        document.DoChanged();
    }
    QString counter() const
    {
        QString value;
        TQVIniFiles(optionsIni).ReadString(u"Numbering"_s, u"edtNG0.Text"_s, QString(), value);
        return value;
    }
    QString path(const QString &name) const { return home.filePath(name); }
};
} // namespace

TEST_F(DocumentCommandsTest, NewOpenSaveAndSaveAsGoThroughTheRealDocument)
{
    type(u"pencils"_s);
    ui.saveNames = {path(u"first.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(document.FileName(), path(u"first.qkf"_s));
    EXPECT_FALSE(document.Changed());
    type(u"pens"_s);
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(ui.proposals.size(), 1) << "a named document saves without asking";
    EXPECT_FALSE(QDir(Durvan::GetBackupFolder()).isEmpty()) << "the previous version is backed up";

    ui.saveNames = {path(u"second.qkf"_s)};
    type(u"paper"_s);
    ASSERT_TRUE(commands.SaveDurvan(true, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(host.recents, (QStringList{path(u"first.qkf"_s), path(u"second.qkf"_s)}));

    type(u"unsaved"_s);
    ui.answer = IDurvanDocumentUi::Answer::Cancel;
    EXPECT_FALSE(commands.New()) << "a changed invoice is asked about first";
    EXPECT_EQ(invoice.Cell(0, 1, 1), u"unsaved"_s);
    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.New());
    EXPECT_TRUE(document.FileName().isEmpty());
    EXPECT_TRUE(invoice.Cell(0, 1, 1).isEmpty());

    ASSERT_TRUE(commands.OpenDurvan(path(u"first.qkf"_s), false, false, true));
    EXPECT_EQ(invoice.Cell(0, 1, 1), u"pens"_s);
    EXPECT_FALSE(document.Changed());
    EXPECT_FALSE(document.CanAutoChangeNumber());
    EXPECT_EQ(host.recents.last(), path(u"first.qkf"_s));
}

TEST_F(DocumentCommandsTest, NumbersAreDrawnOnlyForSavesThatHappen)
{
    host.rules.onSave = true;
    type(u"a"_s);
    ui.saveNames = {QString()};
    EXPECT_FALSE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(counter(), u"100"_s) << "a cancelled save draws no number";
    EXPECT_TRUE(invoice.Number().isEmpty());
    EXPECT_TRUE(document.Changed());
    EXPECT_EQ(ui.proposals.size(), 1);
    // Before its first save the invoice can tell which number the save gives, keeping none.
    EXPECT_EQ(commands.PendingNumber(), std::optional<QString>(u"101"_s));
    EXPECT_EQ(counter(), u"100"_s);

    ui.saveNames = {path(u"a.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"101"_s);
    EXPECT_EQ(counter(), u"101"_s);
    EXPECT_FALSE(commands.PendingNumber()) << "a saved invoice has its number";
    type(u"b"_s);
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"101"_s) << "a plain save of a saved invoice keeps its number";

    ui.saveNames = {path(u"b.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(true, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"101"_s) << "one number per document";
    host.rules.forOneFile = true;
    ui.saveNames = {path(u"c.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(true, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"102"_s);
    host.rules.forOneFile = false;
    commands.NewNumberButton();
    EXPECT_EQ(invoice.Number(), u"103"_s) << "the button always draws";
    EXPECT_EQ(counter(), u"103"_s);
}

// Under "new number with save" alone, a new invoice shows the current number without taking it:
// each invoice saved for the first time draws its own, and saving it again keeps it.
TEST_F(DocumentCommandsTest, EachNewInvoiceSavedUnderNewNumberWithSaveTakesItsOwnNumber)
{
    host.rules.onSave = true;
    QStringList numbers;
    for (const QString &name : {u"one.qkf"_s, u"two.qkf"_s})
    {
        ASSERT_TRUE(commands.New());
        type(name);
        ui.saveNames = {path(name)};
        ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
        numbers << invoice.Number();
        type(name + u" again"_s);
        ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
        EXPECT_EQ(invoice.Number(), numbers.last()) << "saving again keeps the number";
    }
    EXPECT_EQ(numbers, (QStringList{u"101"_s, u"102"_s}));
    EXPECT_EQ(counter(), u"102"_s);
}

// A new invoice showed the number the invoice before had taken until it was saved, so a print
// or export before the save put a used number on paper. It shows the number its save draws,
// keeps it as a draft until then, and the save takes exactly that one.
TEST_F(DocumentCommandsTest, ANewInvoiceShowsTheNumberItsSaveWillDraw)
{
    host.rules.onSave = true;
    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.New());
    EXPECT_EQ(invoice.Number(), u"101"_s);
    EXPECT_EQ(counter(), u"100"_s) << "shown, not drawn";
    EXPECT_FALSE(document.Changed());
    // Ctrl+N twice without saving burns no number.
    ASSERT_TRUE(commands.New());
    ASSERT_TRUE(commands.New());
    EXPECT_EQ(invoice.Number(), u"101"_s);
    EXPECT_EQ(counter(), u"100"_s);

    type(u"first"_s);
    ui.saveNames = {path(u"first.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"101"_s) << "the number shown is the number saved";
    EXPECT_EQ(counter(), u"101"_s);

    ASSERT_TRUE(commands.New());
    EXPECT_EQ(invoice.Number(), u"102"_s) << "never the number of the invoice before";
    EXPECT_EQ(counter(), u"101"_s);

    // The counter was moved in the options meanwhile: the save takes the next number from there,
    // not the one shown.
    numbering.LoadProfile(0);
    Durvan::NumberingParts parts = numbering.parts();
    parts[0].text = u"105"_s;
    numbering.setParts(parts);
    ASSERT_TRUE(numbering.SaveProfile().ok());
    type(u"second"_s);
    ui.saveNames = {path(u"second.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"106"_s);
    EXPECT_EQ(counter(), u"106"_s);
}

// Printed or exported before its save, the invoice's number is on paper: an invoice given up
// after that leaves its number behind it, and a save keeps the number printed.
TEST_F(DocumentCommandsTest, ANumberOnPaperIsNeverShownAgain)
{
    host.rules.onSave = true;
    host.rules.forOneFile = true;
    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.New());
    ASSERT_EQ(invoice.Number(), u"101"_s);
    type(u"printed, then given up"_s);
    commands.NumberForPaper();
    commands.NumberOnPaper(true);
    EXPECT_EQ(counter(), u"101"_s);
    EXPECT_FALSE(commands.PendingNumber()) << "its save draws nothing more";
    ASSERT_TRUE(commands.New());
    EXPECT_EQ(invoice.Number(), u"102"_s);

    for (int print = 0; print < 2; ++print)
    {
        commands.NumberForPaper();
        commands.NumberOnPaper(true);
    }
    EXPECT_EQ(counter(), u"102"_s) << "one invoice, one number";
    type(u"printed, then saved"_s);
    ui.saveNames = {path(u"printed.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"102"_s) << "the save keeps the number printed";
    EXPECT_EQ(counter(), u"102"_s);
}

// Another copy of the program on the profile saved an invoice while this one showed the same
// number: the save took that number again and wrote the counter back.
TEST_F(DocumentCommandsTest, ANumberAnotherCopyTookIsNotSavedAgain)
{
    host.rules.onSave = true;
    ui.answer = IDurvanDocumentUi::Answer::No;
    Durvan::Numbering otherCopy(optionsIni, nullptr);
    QStringList numbers;
    for (int invoiceHere = 0; invoiceHere < 3; ++invoiceHere)
    {
        ASSERT_TRUE(commands.New());
        numbers << otherCopy.GetNumbering(true, 0).value();
        type(u"here"_s);
        ui.saveNames = {path(u"here%1.qkf"_s.arg(invoiceHere))};
        ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
        numbers << invoice.Number();
    }
    EXPECT_EQ(numbers, (QStringList{u"101"_s, u"102"_s, u"103"_s, u"104"_s, u"105"_s, u"106"_s}));
    EXPECT_EQ(counter(), u"106"_s);
}

// The number a new invoice shows is drawn again when the counter moved under it: on screen, and
// before it goes on paper, so no output carries a number another copy took.
TEST_F(DocumentCommandsTest, TheNumberShownFollowsTheCounterOntoScreenAndPaper)
{
    host.rules.onSave = true;
    ui.answer = IDurvanDocumentUi::Answer::No;
    Durvan::Numbering otherCopy(optionsIni, nullptr);
    ASSERT_TRUE(commands.New());
    ASSERT_EQ(invoice.Number(), u"101"_s);
    commands.RefreshShownNumber();
    EXPECT_EQ(invoice.Number(), u"101"_s) << "nothing moved";
    EXPECT_EQ(otherCopy.GetNumbering(true, 0).value(), u"101"_s);
    commands.RefreshShownNumber();
    EXPECT_EQ(invoice.Number(), u"102"_s);
    EXPECT_FALSE(document.Changed());

    // Taken by the other copy between the screen and the printer.
    EXPECT_EQ(otherCopy.GetNumbering(true, 0).value(), u"102"_s);
    commands.NumberForPaper();
    EXPECT_EQ(invoice.Number(), u"103"_s);
    EXPECT_EQ(counter(), u"103"_s);
    // The printer failed: the number goes back, and the invoice shows it again.
    commands.NumberOnPaper(false);
    EXPECT_EQ(counter(), u"102"_s);
    EXPECT_EQ(invoice.Number(), u"103"_s);
    commands.NumberForPaper();
    commands.NumberOnPaper(true);
    EXPECT_EQ(counter(), u"103"_s);
    // Once on paper the number is the invoice's own: the other copy's draws do not touch it.
    EXPECT_EQ(otherCopy.GetNumbering(true, 0).value(), u"104"_s);
    commands.RefreshShownNumber();
    type(u"printed, then saved"_s);
    ui.saveNames = {path(u"printed.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), u"103"_s);
    EXPECT_EQ(counter(), u"104"_s);
}

// The number taken for a save or an output is the invoice's while the dialog is open: the watch on
// the settings file saw the counter the save itself had raised, and put the next number on the
// invoice, which the file was then written with.
TEST_F(DocumentCommandsTest, ANumberTakenStaysWhileItsSaveOrOutputGoesOn)
{
    host.rules.onSave = true;
    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.New());
    ASSERT_EQ(invoice.Number(), u"101"_s);
    QString inDialog;
    ui.whileSaveDialogOpen = [&] {
        commands.RefreshShownNumber();
        inDialog = invoice.Number();
    };
    type(u"saved"_s);
    ui.saveNames = {path(u"saved.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(inDialog, u"101"_s);
    EXPECT_EQ(invoice.Number(), u"101"_s);
    EXPECT_EQ(counter(), u"101"_s);

    ASSERT_TRUE(commands.New());
    ASSERT_EQ(invoice.Number(), u"102"_s);
    commands.NumberForPaper();
    commands.RefreshShownNumber();
    EXPECT_EQ(invoice.Number(), u"102"_s);
    commands.NumberOnPaper(true);
    EXPECT_EQ(counter(), u"102"_s);
}

// Choosing another seller profile showed that profile's current number, the one its last invoice
// took, and marked the invoice changed.
TEST_F(DocumentCommandsTest, ChoosingAProfileShowsTheNumberItsSaveWillDraw)
{
    TQVIniFiles ini(optionsIni);
    ini.WriteInteger(u"Numbering3"_s, u"cmbNG0.ItemIndex"_s, static_cast<int>(Durvan::TNumbering::ntText));
    ini.WriteString(u"Numbering3"_s, u"edtNG0.Text"_s, u"D-"_s);
    ini.WriteInteger(u"Numbering3"_s, u"cmbNG1.ItemIndex"_s, static_cast<int>(Durvan::TNumbering::ntIncrement));
    ini.WriteString(u"Numbering3"_s, u"edtNG1.Text"_s, u"500"_s);
    ASSERT_TRUE(ini.SaveToFile(optionsIni).ok());
    host.rules.onSave = true;
    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.New());
    ASSERT_EQ(invoice.Number(), u"101"_s);
    commands.SellerProfileChosen(3);
    EXPECT_EQ(invoice.Number(), u"D-501"_s);
    commands.SellerProfileChosen(0);
    EXPECT_EQ(invoice.Number(), u"101"_s);
    EXPECT_FALSE(document.Changed());
    EXPECT_EQ(counter(), u"100"_s) << "shown, not drawn";
}

// The options' OK shows the profile again (the seller page reloads it) and then the numbering
// set there: a saved invoice took the counter as it was by then, 400 or whatever another copy
// had drawn, without being marked changed, and the next Ctrl+S wrote it. A number drawn by a
// save, shown when the save drew none, or read from a file stays; the next new invoice follows
// the counter.
TEST_F(DocumentCommandsTest, ASavedInvoiceKeepsItsNumberThroughTheOptionsOk)
{
    const auto optionsOk = [this] {
        commands.SellerProfileChosen(host.SellerProfile());
        commands.RefreshShownNumber();
    };
    const auto setCounter = [this](const QString &value) {
        numbering.LoadProfile(0);
        Durvan::NumberingParts parts = numbering.parts();
        parts[0].text = value;
        numbering.setParts(parts);
        ASSERT_TRUE(numbering.SaveProfile().ok());
    };
    struct Case
    {
        bool newNumberWithSave;
        QString counterInOptions; // empty: OK without touching it
        QString saved;
        QString nextNew;
    };
    const Case cases[] = {
        {true, QString(), u"105"_s, u"106"_s},
        {true, u"400"_s, u"105"_s, u"401"_s},
        {false, QString(), u"104"_s, u"104"_s},
        {false, u"400"_s, u"104"_s, u"400"_s},
    };
    int n = 0;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(n);
        setCounter(u"104"_s);
        host.rules.onSave = c.newNumberWithSave;
        ui.answer = IDurvanDocumentUi::Answer::No;
        ASSERT_TRUE(commands.New());
        type(u"row"_s);
        const QString file = path(u"kept%1.qkf"_s.arg(n++));
        ui.saveNames = {file};
        ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
        ASSERT_EQ(invoice.Number(), c.saved);

        if (!c.counterInOptions.isEmpty())
            setCounter(c.counterInOptions);
        optionsOk();
        EXPECT_EQ(invoice.Number(), c.saved);
        EXPECT_FALSE(document.Changed());
        type(u"row, saved again"_s);
        ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
        EXPECT_EQ(invoice.Number(), c.saved);

        // Opened from its file, it keeps what the file says too.
        ASSERT_TRUE(commands.OpenDurvan(file, false, false, true));
        optionsOk();
        EXPECT_EQ(invoice.Number(), c.saved);
        EXPECT_FALSE(document.Changed());

        ASSERT_TRUE(commands.New());
        optionsOk();
        EXPECT_EQ(invoice.Number(), c.nextNew) << "a number only shown follows the counter";
    }

    // Drawn for a new invoice ("new number with a new file"), before any save.
    setCounter(u"104"_s);
    host.rules = NumberRules{.onNew = true};
    ASSERT_TRUE(commands.New());
    ASSERT_EQ(invoice.Number(), u"105"_s);
    setCounter(u"400"_s);
    optionsOk();
    EXPECT_EQ(invoice.Number(), u"105"_s);
}

// Two copies on one profile: the other one (a process of its own) draws after this one saved;
// the options' OK here must not give this invoice the number the other one took.
TEST_F(DocumentCommandsTest, AnotherCopysNumberNeverReachesAnInvoiceSavedHere)
{
    host.rules.onSave = true;
    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.New());
    type(u"here"_s);
    ui.saveNames = {path(u"here.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    ASSERT_EQ(invoice.Number(), u"101"_s);

    QProcess otherCopy;
    otherCopy.start(QStringLiteral(DURVAN_TOOL_PATH), {u"numbering"_s, u"next"_s, optionsIni});
    ASSERT_TRUE(otherCopy.waitForFinished(30000));
    ASSERT_EQ(QString::fromUtf8(otherCopy.readAllStandardOutput()).trimmed(), u"102"_s);

    commands.RefreshShownNumber();
    commands.SellerProfileChosen(0);
    commands.RefreshShownNumber();
    EXPECT_EQ(invoice.Number(), u"101"_s);
    EXPECT_FALSE(document.Changed());
    ASSERT_TRUE(commands.New());
    EXPECT_EQ(invoice.Number(), u"103"_s);
}

// Invoices without a customer were all offered one name on one day, and the dialog's replace
// question let the next one write over the last.
TEST_F(DocumentCommandsTest, TheOfferedNameNeverNamesAFileThatIsThere)
{
    const QString folder = path(u"invoices"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    dialogFolder = folder;
    QStringList offered;
    for (int i = 0; i < 3; ++i)
    {
        ui.answer = IDurvanDocumentUi::Answer::No;
        ASSERT_TRUE(commands.New());
        invoice.SetHeaderValue(u"Date"_s, u"1405/09/25"_s);
        type(u"no customer"_s);
        ui.saveNames = {QString()};
        ASSERT_FALSE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
        offered << ui.proposals.last();
        ui.saveNames = {QDir(folder).filePath(ui.proposals.last())};
        ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    }
    EXPECT_EQ(offered, (QStringList{u"1405-09-25-.qkf"_s, u"1405-09-25- (2).qkf"_s, u"1405-09-25- (3).qkf"_s}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

// Two copies saving at one moment were both offered one free name, and the later save wrote over
// the earlier invoice without a question. A file that is there when the save happens is replaced
// only when the user says so then; No offers the next free name.
TEST_F(DocumentCommandsTest, ASaveNeverReplacesAFileNobodyChoseToReplace)
{
    using Answer = IDurvanDocumentUi::Answer;
    const QString folder = path(u"invoices"_s);
    const QString taken = QDir(folder).filePath(u"taken.qkf"_s);
    const QByteArray othersInvoice = "the invoice the other copy saved";
    struct Case
    {
        QString chosen; // in the dialog, while the other copy saves "taken.qkf"
        Answer asked;   // to the question whether to replace it
        bool takesTheNameOfferedThen;
        QString savedAs; // empty: nothing saved
    };
    const Case cases[] = {
        {u"taken.qkf"_s, Answer::No, true, u"taken (2).qkf"_s},
        {u"taken.qkf"_s, Answer::No, false, QString()},
        {u"taken.qkf"_s, Answer::Cancel, false, QString()},
        // Typed without the extension: the dialog never saw "taken.qkf".
        {u"taken"_s, Answer::Yes, false, u"taken.qkf"_s},
    };
    host.rules.onSave = true;
    dialogFolder = folder;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.chosen.toStdString() + ' ' + std::to_string(static_cast<int>(c.asked)));
        ASSERT_TRUE(QDir(folder).removeRecursively() && QDir().mkpath(folder));
        ui.answer = Answer::No;
        ASSERT_TRUE(commands.New());
        type(u"here"_s);
        const QString counterBefore = counter();
        ui.messages.clear();
        ui.answers = {c.asked};
        ui.saveNames = {QDir(folder).filePath(c.chosen)};
        int dialogs = 0;
        ui.whileSaveDialogOpen = [&] {
            if (++dialogs == 1)
            {
                QFile other(taken);
                ASSERT_TRUE(other.open(QIODevice::WriteOnly));
                other.write(othersInvoice);
            }
            else
                ui.saveNames = {c.takesTheNameOfferedThen ? QDir(folder).filePath(ui.proposals.last()) : QString()};
        };
        const bool saved = commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false);
        ui.whileSaveDialogOpen = nullptr;

        EXPECT_EQ(ui.messages,
                  QStringList{Durvan::SheetTexts::ReplaceFileQuestion.arg(Durvan::FileNameForReading(u"taken.qkf"_s))});
        if (c.asked == Answer::No)
        {
            EXPECT_EQ(dialogs, 2);
            EXPECT_EQ(ui.proposals.last(), u"taken (2).qkf"_s);
            EXPECT_EQ(ui.saveFolders.last(), folder);
        }
        EXPECT_EQ(saved, !c.savedAs.isEmpty());
        QFile other(taken);
        ASSERT_TRUE(other.open(QIODevice::ReadOnly));
        EXPECT_EQ(other.readAll() == othersInvoice, c.asked != Answer::Yes);
        if (saved)
            EXPECT_EQ(document.FileName(), QDir(folder).filePath(c.savedAs));
        else
        {
            EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"taken.qkf"_s}) << "nothing left behind";
            EXPECT_EQ(counter(), counterBefore) << "the number goes back";
        }
    }
}

TEST_F(DocumentCommandsTest, ADocumentsRoundingAndPriceUnitComeBackWithIt)
{
    // The window's share: the options' boxes by name, and a calculation with what they hold.
    FakeOptions options;
    auto apply = [&] {
        invoice.SetOptions(CalculationOptions::fromOptions(2, options.RoundUnit(), false, options.PriceUnit()));
    };
    OptionsSheetControls optionsControls(options, apply);
    invoice.SetWindowControls(nullptr, &optionsControls);
    const QString rial = Durvan::OptionsTexts::PriceUnits.at(0);
    const QString toman = Durvan::OptionsTexts::PriceUnits.at(1);
    auto useOptions = [&](const QString &round, const QString &unit) {
        options.SetRoundUnit(round);
        options.SetPriceUnit(unit);
        apply();
    };
    // One row of the shipped sheet: 48,036 and its 10 % tax make 52,839.6.
    auto typeRow = [&] {
        invoice.SetCell(0, 2, 1, u"1"_s);
        invoice.SetCell(0, 4, 1, u"48036"_s);
        document.DoChanged();
    };

    useOptions(u"1000"_s, toman);
    typeRow();
    EXPECT_DOUBLE_EQ(invoice.Total(), 53000);
    ui.saveNames = {path(u"rounded.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));

    // Opened under other options, the document brings its own back, and is calculated with them.
    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.New());
    useOptions(u"0"_s, rial);
    ASSERT_TRUE(commands.OpenDurvan(path(u"rounded.qkf"_s), false, false, true));
    EXPECT_EQ(options.RoundUnit(), u"1000"_s);
    EXPECT_EQ(options.PriceUnit(), toman);
    EXPECT_DOUBLE_EQ(invoice.Total(), 53000);
    EXPECT_EQ(invoice.TotalText(), u"53,000"_s);
    EXPECT_TRUE(invoice.TotalWords().endsWith(u' ' + toman)) << invoice.TotalWords().toStdString();

    // A new invoice keeps the options it was calculated with, never nothing.
    ASSERT_TRUE(commands.New());
    useOptions(u"500"_s, rial);
    typeRow();
    ui.saveNames = {path(u"fresh.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    ASSERT_TRUE(commands.New());
    useOptions(u"10"_s, toman);
    ASSERT_TRUE(commands.OpenDurvan(path(u"fresh.qkf"_s), false, false, true));
    EXPECT_EQ(options.RoundUnit(), u"500"_s);
    EXPECT_EQ(options.PriceUnit(), rial);
    EXPECT_DOUBLE_EQ(invoice.Total(), 53000);
    EXPECT_EQ(invoice.HeaderValue(u"Round"_s), u"500"_s);

    // A sheet's formula reads the boxes but does not change how later invoices are rounded.
    EXPECT_EQ(invoice.Resolver().Read(u"@cmbRound"_s), u"500"_s);
    invoice.Resolver().Write(u"@cmbRound"_s, u"5"_s);
    invoice.Resolver().Write(u"@cmbPriceUnit"_s, toman);
    EXPECT_EQ(options.RoundUnit(), u"500"_s);
    EXPECT_EQ(options.PriceUnit(), rial);
    invoice.SetWindowControls(nullptr);
}

TEST_F(DocumentCommandsTest, ACounterAtItsEndStopsTheSaveAndSaysSo)
{
    TQVIniFiles ini;
    ini.WriteInteger(u"Numbering"_s, u"cmbNG0.ItemIndex"_s, 1);
    ini.WriteString(u"Numbering"_s, u"edtNG0.Text"_s, u"10000000000000000"_s);
    ASSERT_TRUE(ini.SaveToFile(optionsIni).ok());
    host.rules.onSave = true;
    type(u"a"_s);
    ui.saveNames = {path(u"a.qkf"_s)};
    EXPECT_FALSE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(prompts.messages, QStringList{Durvan::DocumentTexts::CounterCannotGrow});
    EXPECT_FALSE(QFile::exists(path(u"a.qkf"_s)));
    EXPECT_TRUE(invoice.Number().isEmpty());
    EXPECT_TRUE(document.Changed());
}

TEST_F(DocumentCommandsTest, AFailedSaveKeepsTheOldFileTheEditsAndTheNumber)
{
    host.rules.onSave = true;
    type(u"kept"_s);
    ui.saveNames = {path(u"kept.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    const auto bytesOf = [](const QString &name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf(path(u"kept.qkf"_s));
    ASSERT_FALSE(before.isEmpty());

    // A template keeps only the cells that hold text: small enough to wait in the write buffer
    // until the end, where a failure went unseen and the cut file took the old one's place.
    const QString templateFile = path(u"QVDT1.qvdt"_s);
    ASSERT_TRUE(commands.SaveTemplate(templateFile));
    const QByteArray templateBefore = bytesOf(templateFile);
    ASSERT_FALSE(templateBefore.isEmpty());
    type(u"kept, and a template made of it"_s);
    {
        DurvanTest::FileSizeLimit limit(static_cast<rlim_t>(templateBefore.size() / 2));
        EXPECT_FALSE(commands.SaveTemplate(templateFile));
    }
    EXPECT_EQ(bytesOf(templateFile), templateBefore);

    QList<QStringList> rows;
    for (int i = 0; i < 2000; ++i)
        rows.append(QStringList{u"a long description of goods number %1"_s.arg(i)});
    invoice.AppendRows(0, rows);
    document.DoChanged();
    {
        DurvanTest::FileSizeLimit limit(static_cast<rlim_t>(before.size() + 1024));
        EXPECT_FALSE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    }
    EXPECT_EQ(bytesOf(path(u"kept.qkf"_s)), before);
    EXPECT_TRUE(document.Changed());
    EXPECT_EQ(document.FileName(), path(u"kept.qkf"_s));

    // A folder that cannot be written: save-as draws no number and writes nothing.
    QFile blocker(path(u"blocked"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui.saveNames = {path(u"blocked/new.qkf"_s)};
    host.rules.forOneFile = true;
    const QString number = invoice.Number();
    EXPECT_FALSE(commands.SaveDurvan(true, TDurvanSaveMode::smNormal, false, false));
    EXPECT_EQ(invoice.Number(), number);
    EXPECT_EQ(counter(), number);
    EXPECT_TRUE(document.Changed());
}

TEST_F(DocumentCommandsTest, AnAutomaticSaveWithoutItsFolderWritesNothing)
{
    QFile blocker(path(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    host.saveFolder = path(u"file/Durvans"_s);
    type(u"x"_s);
    EXPECT_FALSE(commands.SaveDurvan(false, TDurvanSaveMode::smAuto, false, false));
    EXPECT_TRUE(ui.proposals.isEmpty()) << "no dialog to some other place";
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.messages.first().startsWith(Durvan::DocumentTexts::DefaultFolderInaccessible));

    host.saveFolder = path(u"auto"_s);
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smAuto, false, false));
    EXPECT_TRUE(document.FileName().startsWith(path(u"auto/"_s) + host.SheetId() + u'/'));
    EXPECT_TRUE(QFileInfo(document.FileName()).isFile());
}

TEST_F(DocumentCommandsTest, PasswordsOfThreeCharactersAreRefused)
{
    const QList<std::tuple<QString, QString, bool>> cases{
        {u"abc"_s, Durvan::DocumentTexts::PasswordInvalid, false},
        {u"abcd"_s, Durvan::DocumentTexts::PasswordChanged, true},
        {QString(u""_s), Durvan::DocumentTexts::PasswordChanged, true},
    };
    for (const auto &[typed, message, changes] : cases)
    {
        const QString before = document.Password();
        document.setChanged(false);
        prompts.messages.clear();
        ui.typedPasswords = {typed};
        commands.ChangePassword();
        EXPECT_EQ(prompts.messages, QStringList{message}) << typed.toStdString();
        EXPECT_EQ(document.Password(), changes ? typed : before);
        EXPECT_EQ(document.Changed(), changes);
    }
}

TEST_F(DocumentCommandsTest, ATemplateCalledUpIsANewInvoiceWithoutAName)
{
    type(u"from the template"_s);
    ui.saveNames = {path(u"own.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    type(u"edited"_s);
    const QString templateFile = path(u"QVDT1.qvdt"_s);
    ASSERT_TRUE(commands.SaveTemplate(templateFile));
    EXPECT_EQ(document.FileName(), path(u"own.qkf"_s));
    EXPECT_TRUE(document.Changed()) << "the invoice's own edits still wait for their save";

    ui.answer = IDurvanDocumentUi::Answer::No;
    ASSERT_TRUE(commands.CallUpTemplate(templateFile));
    EXPECT_EQ(invoice.Cell(0, 1, 1), u"edited"_s);
    EXPECT_TRUE(document.FileName().isEmpty()) << "Ctrl+S must not write over own.qkf";
    EXPECT_TRUE(host.recents == QStringList{path(u"own.qkf"_s)});
}

TEST_F(DocumentCommandsTest, AnotherInvoicesContentsComeUnderTheOwnName)
{
    type(u"other"_s);
    ui.saveNames = {path(u"other.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    ASSERT_TRUE(commands.New());
    type(u"mine"_s);
    ui.saveNames = {path(u"mine.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));

    ui.openNames = {path(u"other.qkf"_s)};
    ASSERT_TRUE(commands.OpenOtherContents());
    QStringList descriptions;
    for (int row = 1; row <= invoice.Table(0)->DataRowCount(); ++row)
        descriptions.append(invoice.Cell(0, 1, row));
    EXPECT_TRUE(descriptions.contains(u"other"_s)) << descriptions.join(u',').toStdString();
    EXPECT_EQ(document.FileName(), path(u"mine.qkf"_s));
    EXPECT_TRUE(document.Changed());
    EXPECT_EQ(host.recents.last(), path(u"other.qkf"_s));
}

// The tax system's results are the registered invoice's, kept under its name: the contents of
// another invoice, registered or not, leave them as they are. Taken in with the rows, the other
// file's results stood in for this one's, and the next save wrote them over its own.
TEST_F(DocumentCommandsTest, AnotherInvoicesContentsLeaveTheOwnTaxResults)
{
    type(u"other"_s);
    document.Options.AddQTax(u"OTHERTAXID"_s, {}, u"1"_s, u"other-uid"_s, {}, u"1"_s, u"1405/09/01"_s, 1, true);
    ui.saveNames = {path(u"other.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    ASSERT_TRUE(commands.New());
    ASSERT_TRUE(document.Options.IsEmpty());
    type(u"mine"_s);
    document.Options.AddQTax(u"MINETAXID"_s, {}, u"2"_s, u"mine-uid"_s, {}, u"2"_s, u"1405/09/02"_s, 1, true);
    ui.saveNames = {path(u"mine.qkf"_s)};
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));

    ui.openNames = {path(u"other.qkf"_s)};
    ASSERT_TRUE(commands.OpenOtherContents());
    ASSERT_EQ(document.Options.qtax.size(), 1);
    EXPECT_EQ(document.Options.qtax.first().uid, u"mine-uid"_s);
    ASSERT_TRUE(commands.SaveDurvan(false, TDurvanSaveMode::smNormal, false, false));
    TDurvanFileOptions stored;
    ASSERT_TRUE(TDurvanDocument::ReadOptions(path(u"mine.qkf"_s), stored));
    ASSERT_EQ(stored.qtax.size(), 1);
    EXPECT_EQ(stored.qtax.first().taxid, u"MINETAXID"_s);
}

TEST_F(DocumentCommandsTest, SavingIntoTheCustomersFolderNeedsACustomer)
{
    FakePrompts folderPrompts;
    const QString root = path(u"customers"_s);
    QDir().mkpath(root);
    TCustomerFolder customers([root] { return root; }, [this] { return invoice.HeaderValue(u"CustCode"_s); },
                              folderPrompts);
    type(u"x"_s);
    EXPECT_FALSE(commands.SaveInCustomerFolder(customers));
    invoice.SetHeaderValue(u"CustCode"_s, u"C7"_s);
    ui.saveNames = {root + u"/C7/Durvan/x.qkf"_s};
    ASSERT_TRUE(commands.SaveInCustomerFolder(customers));
    EXPECT_EQ(document.CustFolder(), root + u"/C7/Durvan/"_s);
    EXPECT_TRUE(QFileInfo(root + u"/C7/Durvan/x.qkf"_s).isFile());
}
