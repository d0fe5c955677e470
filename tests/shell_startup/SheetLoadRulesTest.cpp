/*
 * These tests run SheetLoadRules on a real Invoice, with the shipped sales sheet copied into the
 * sheets folder. SetUp binds every sheet form key to exactly one of the print, switch or main
 * settings stores, all backed by one PropertyStore. uses() hands the rules those stores, plus
 * fakes for the document, prompts, options, chooser, web page opening and templates folder. The
 * tests cover turning ids into files, the startup fallback, refusals with their messages,
 * per-sheet settings files, the calendar switch, the default template and the other sheet used for
 * printing. Each test calls ReadSheet before LoadSheetSettings, and KeepSheetSettings and
 * UnloadSheet before the next ReadSheet.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "documents/TemplateList.h"
#include "foundation/DurvanDefines.h"
#include "foundation/PropertyStore.h"
#include "foundation/SettingsKeys.h"
#include "output/SheetPrintSettings.h"
#include "sheet/Invoice.h"
#include "shell/MainSettings.h"
#include "shell/SheetSwitches.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/SheetLoadRules.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using SheetPackTest::PackWithEntries;
using SheetPackTest::WriteFile;
namespace Texts = Durvan::ShellTexts;

// The shipped sales sheet's id. It is checked against the loaded GID when that sheet is chosen for
// output.
const QString SHEET_ID = u"QVSALES0001"_s;

// Build 1007 reads. Replacing it with 1008 makes the sheet one that needs a newer program. The
// margins 3 to 6 are what LoadSheetSettings must apply, and SMALLSHEET1 names its settings file
// and its templates.
const QString SMALL_SHEET = uR"([Info]
Name=Small
GID=SMALLSHEET1
[Settings]
AppBuild=1007
margin_left=3
margin_right=4
margin_top=5
margin_bottom=6
[EndCalcs]
Count=1
name0=pay
)"_s;

// The rules on a real invoice, the shipped sheet installed, and the window's settings stores.
class SheetLoadRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings files must not carry over between tests: one test expects no sales settings
        // file until it keeps one.
        FreshSettingsFolder();
        // Key by key, as the window binds them.
        for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
        {
            // bind fails for a key the store does not own. Print is tried first, then switches,
            // and whatever is left goes to the main settings as a one-key list.
            if (!print.bind(sheetSettings, key) && !switches.bind(sheetSettings, key))
                settings.bind(sheetSettings, {key});
        }
        installed = Durvan::GetSheetsFolder() + u"sales.qvd"_s;
        QDir().mkpath(Durvan::GetSheetsFolder());
        // QFile::copy fails when the target exists, so any earlier copy is removed first.
        QFile::remove(installed);
        ASSERT_TRUE(QFile::copy(QStringLiteral(DURVAN_SALES_SHEET), installed));
    }

    SheetLoadRules::Uses uses()
    {
        // The rules hold references into the fixture, and the lambdas capture this. The fixture
        // must therefore outlive every rules object built here.
        SheetLoadRules::Uses uses{invoice, document, prompts, reader, sheetSettings, settings, print, options};
        uses.chooser = &chooser;
        uses.openWebPage = [this](const QString &url) { openedPages.append(url); };
        // The same folder the template test fills as the user's templates.
        uses.templatesFolder = [this]() -> QString { return dir.path() + u"/templates/"_s; };
        return uses;
    }

    // A pack with the given configuration and a minimal "report" entry. A "deftemplate" entry is
    // added only when bytes are given, and the file lies outside the sheets folder.
    QString writeSheet(const QString &config, const QString &name, const QByteArray &defaultTemplate = QByteArray())
    {
        QList<std::pair<QString, QByteArray>> entries{{u"report"_s, QByteArray("<report/>")}};
        if (!defaultTemplate.isEmpty())
            entries.append({u"deftemplate"_s, defaultTemplate});
        const QString path = dir.path() + u'/' + name;
        WriteFile(path, PackWithEntries(config, entries));
        return path;
    }

    QString writeBytes(const QByteArray &bytes, const QString &name)
    {
        const QString path = dir.path() + u'/' + name;
        WriteFile(path, bytes);
        return path;
    }

    QTemporaryDir dir;
    QString installed;
    Invoice invoice;
    QStringList log;
    FakeDocument document{&log};
    FakePrompts prompts;
    TSheetPackFileReader reader;
    PropertyStore sheetSettings{QString(), Durvan::SheetFormSection()};
    MainSettings settings;
    SheetPrintSettings print;
    SheetSwitches switches;
    FakeOptions options;
    FakeSheetChooser chooser;
    QStringList openedPages;
};
} // namespace

// A padded, lower-case form of the id finds the installed pack. An unknown long id, the
// four-character "abcd" and "0" give nullopt, while the five-character "abcde" takes the chooser's
// answer. None of these shows a message.
TEST_F(SheetLoadRulesTest, SheetIdsNameTheirPacks)
{
    SheetLoadRules rules(uses());
    chooser.answer = u"/chosen.qvd"_s;
    struct Case
    {
        QString id;
        std::optional<QString> file;
    };
    const Case cases[] = {
        {SHEET_ID, installed},     {u" qvsales0001 "_s, installed}, {u"QVGONE0001"_s, std::nullopt},
        {u"abcd"_s, std::nullopt}, {u"abcde"_s, u"/chosen.qvd"_s},  {u"0"_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules.SheetFileForId(c.id), c.file) << c.id.toStdString();
    EXPECT_EQ(rules.ChooseSheetFile(), u"/chosen.qvd"_s);
    chooser.answer.clear();
    EXPECT_EQ(rules.ChooseSheetFile(), std::nullopt);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The asked id always comes first, exactly as given. The default follows only in the cases with an
// id that is not installed, even when the default is "0".
TEST_F(SheetLoadRulesTest, ANewInvoiceFallsBackToTheDefaultSheet)
{
    struct Case
    {
        QString asked;
        QString defaultId;
        QStringList tried;
    };
    const Case cases[] = {
        {SHEET_ID, SHEET_ID, {SHEET_ID}},
        {u" qvsales0001"_s, SHEET_ID, {u" qvsales0001"_s}},
        {u"QVNEW0001"_s, SHEET_ID, {u"QVNEW0001"_s, SHEET_ID}},
        {u"QVNEW0001"_s, u"0"_s, {u"QVNEW0001"_s, u"0"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SheetLoadRules::StartupSheetIds(c.asked, c.defaultId), c.tried) << c.asked.toStdString();
}

TEST_F(SheetLoadRulesTest, RefusedSheetsSayWhy)
{
    SheetLoadRules rules(uses());
    struct Case
    {
        QString file;
        bool read;
        QString message;
        bool productPage;
    };
    const Case cases[] = {
        {installed, true, QString(), false},
        {writeSheet(QString(SMALL_SHEET).replace(u"AppBuild=1007"_s, u"AppBuild=1008"_s), u"new.qvd"_s), false,
         Texts::SheetNeedsNewerProgram(), true},
        {writeBytes("not a sheet", u"broken.qvd"_s), false, Texts::SheetUnreadable(), false},
    };
    for (const Case &c : cases)
    {
        prompts.messages.clear();
        openedPages.clear();
        // Set before each read, so the check below sees only what ReadSheet changed. After a read
        // that succeeds or fails as unreadable, changed is false.
        document.changed = true;
        EXPECT_EQ(rules.ReadSheet(c.file, true), c.read) << c.file.toStdString();
        EXPECT_EQ(invoice.Sheet().Loaded(), c.read) << c.file.toStdString();
        EXPECT_EQ(prompts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(openedPages, c.productPage ? QStringList{Durvan::ProductPageUrl()} : QStringList());
        EXPECT_EQ(rules.NewerProgramNeeded(), c.productPage) << c.file.toStdString();
        // Only a sheet made for a newer program leaves the document unchanged.
        EXPECT_EQ(document.changed, !c.productPage) << c.file.toStdString();
        // Each case starts with no sheet loaded.
        rules.UnloadSheet();
    }
}

// Each sheet's settings go to the file named by SheetSettingsPath for its GID. Loading resets what
// the file lacks, so the stale font does not survive.
TEST_F(SheetLoadRulesTest, EachSheetKeepsItsOwnSettingsFile)
{
    SheetLoadRules rules(uses());
    ASSERT_TRUE(rules.ReadSheet(installed, true));
    print.setFontName(u"Stale"_s);
    rules.LoadSheetSettings();
    const QString salesFile = Durvan::SheetSettingsPath(SHEET_ID).value();
    EXPECT_EQ(sheetSettings.fileName(), salesFile);
    EXPECT_NE(print.fontName(), u"Stale"_s) << "what the file lacks returns to its default";
    EXPECT_EQ(print.MarginLeft, 10);

    // Nothing is written for a sheet that is not in the window.
    print.setFontName(u"Sales font"_s);
    // With false, nothing is written; with true, the sales file appears.
    rules.KeepSheetSettings(false);
    EXPECT_FALSE(QFile::exists(salesFile));
    rules.KeepSheetSettings(true);
    EXPECT_TRUE(QFile::exists(salesFile));
    settings.NumberColor = u"FF0000"_s;
    settings.MultiPrinterSelected = {u"a printer"_s};
    rules.UnloadSheet();
    // Forgetting resets both colours to clDefault and empties the printer selection.
    rules.ForgetSheetSettings();
    EXPECT_EQ(settings.NumberColor, u"clDefault"_s);
    EXPECT_EQ(settings.SumAllColor, u"clDefault"_s);
    EXPECT_TRUE(settings.MultiPrinterSelected.isEmpty());

    // The next sheet reads its own file, and the sheet's margins stand over what it kept.
    ASSERT_TRUE(rules.ReadSheet(writeSheet(SMALL_SHEET, u"small.qvd"_s), true));
    rules.LoadSheetSettings();
    EXPECT_EQ(sheetSettings.fileName(), Durvan::SheetSettingsPath(u"SMALLSHEET1"_s).value());
    // The small sheet has no kept file, so the sales font does not follow it, and its own margins
    // apply.
    EXPECT_NE(print.fontName(), u"Sales font"_s);
    EXPECT_EQ((QList<int>{print.MarginLeft, print.MarginRight, print.MarginTop, print.MarginBottom}),
              (QList<int>{3, 4, 5, 6}));

    rules.UnloadSheet();
    ASSERT_TRUE(rules.ReadSheet(installed, true));
    rules.LoadSheetSettings();
    // The sales sheet's kept file, written with "Sales font" earlier, brings the font back. The
    // small sheet kept nothing that could overwrite it.
    EXPECT_EQ(print.fontName(), u"Sales font"_s);
}

// The sheet's calendar stood over the user's choice at every load, and the file was written back
// with it: "تاریخ میلادی" switched on came back off at the next start. The sheet's calendar is
// where a sheet starts; the user's choice, once kept, stands over it.
TEST_F(SheetLoadRulesTest, TheUsersCalendarStandsOverTheSheetsOnceKept)
{
    const QString gregorianSheet =
        writeSheet(QString(SMALL_SHEET).replace(u"AppBuild=1007"_s, u"AppBuild=1007\nMiladiDate=true"_s), u"g.qvd"_s);
    struct Case
    {
        QString sheet;
        bool sheetGregorian;
    };
    // A fresh rules object for each sheet. The two sheets have different ids, so each keeps its
    // own settings file.
    for (const Case &c : {Case{installed, false}, Case{gregorianSheet, true}})
    {
        SCOPED_TRACE(c.sheet.toStdString());
        SheetLoadRules rules(uses());
        ASSERT_TRUE(rules.ReadSheet(c.sheet, true));
        rules.LoadSheetSettings();
        // Without a kept file, the sheet's MiladiDate setting decides.
        EXPECT_EQ(switches.MiladiDate, c.sheetGregorian) << "a sheet's first start";
        // The user switches, the sheet is unloaded (its file written) and loaded again.
        for (const bool chosen : {!c.sheetGregorian, c.sheetGregorian, !c.sheetGregorian})
        {
            switches.MiladiDate = chosen;
            rules.KeepSheetSettings(true);
            rules.UnloadSheet();
            // Flipped after keeping, so only the kept file can bring back the chosen value.
            switches.MiladiDate = !chosen;
            ASSERT_TRUE(rules.ReadSheet(c.sheet, true));
            rules.LoadSheetSettings();
            EXPECT_EQ(switches.MiladiDate, chosen);
        }
    }
}

// The user's default template, given as a file path, stands over the sheet's own "deftemplate"
// stream. Only one of the two is set. A document named "/saved.qvd" takes none, while the short
// "a.q" is treated as having no file.
TEST_F(SheetLoadRulesTest, ANewDocumentTakesTheDefaultTemplate)
{
    const QString userTemplates = dir.path() + u"/templates/"_s;
    const QString withTemplate = writeSheet(SMALL_SHEET, u"small.qvd"_s, "the sheet's template");
    const QString withoutTemplate = writeSheet(SMALL_SHEET, u"plain.qvd"_s);
    enum Taken
    {
        Nothing,
        SheetsOwn,
        UsersDefault,
    };
    struct Case
    {
        const char *what;
        QString sheet;
        QString documentName;
        bool userTemplate;
        Taken taken;
    };
    const Case cases[] = {
        {"the sheet's own", withTemplate, QString(), false, SheetsOwn},
        {"none to take", withoutTemplate, QString(), false, Nothing},
        {"a name too short for a file", withTemplate, u"a.q"_s, false, SheetsOwn},
        {"a document with a file", withTemplate, u"/saved.qvd"_s, false, Nothing},
        {"the user's default first", withTemplate, QString(), true, UsersDefault},
        {"the user's default alone", withoutTemplate, QString(), true, UsersDefault},
        {"the user's, not for a file", withoutTemplate, u"/saved.qvd"_s, true, Nothing},
    };
    SheetLoadRules rules(uses());
    for (const Case &c : cases)
    {
        // Removes the previous case's template, so a default does not carry over.
        QDir(userTemplates).removeRecursively();
        QString userFile;
        if (c.userTemplate)
        {
            QDir().mkpath(userTemplates);
            TemplateList templates(userTemplates, u"SMALLSHEET1"_s);
            // Records the path TemplateList picks, so the expected file can be compared.
            const auto save = [&userFile](const QString &path) {
                QFile file(path);
                userFile = path;
                return file.open(QIODevice::WriteOnly) && file.write("the user's template") > 0;
            };
            ASSERT_EQ(templates.NewTemplate(u"mine"_s, save), TemplateList::Refusal::None);
            // Marks the only template, index 0, as the default.
            ASSERT_EQ(templates.ToggleDefault(0), TemplateList::Refusal::None);
        }
        document.fileName = c.documentName;
        // The document name is set before the sheet is read again, so each case's reading sees it.
        rules.UnloadSheet();
        ASSERT_TRUE(rules.ReadSheet(c.sheet, true)) << c.what;
        const std::optional<SheetLoadRules::DefaultTemplate> taken = rules.DefaultTemplateForNewDocument();
        ASSERT_EQ(taken.has_value(), c.taken != Nothing) << c.what;
        if (!taken)
            continue;
        EXPECT_EQ(taken->file, c.taken == UsersDefault ? userFile : QString()) << c.what;
        EXPECT_EQ(taken->stream, c.taken == SheetsOwn ? QByteArray("the sheet's template") : QByteArray()) << c.what;
    }
}

TEST_F(SheetLoadRulesTest, TheOtherSheetIsPrintedOnlyWhileChosenAndLoaded)
{
    SheetLoadRules rules(uses());
    ASSERT_TRUE(rules.ReadSheet(writeSheet(SMALL_SHEET, u"small.qvd"_s), true));
    // Until another sheet is chosen, both choices print the invoice's own sheet.
    EXPECT_EQ(&rules.printSheet(true), &invoice.Sheet()) << "none chosen yet";

    chooser.answer.clear();
    EXPECT_FALSE(rules.ChooseOutputSheet()) << "the chooser was cancelled";
    EXPECT_FALSE(rules.otherSheet().Loaded());

    chooser.answer = installed;
    // printSheet(true) gives the chosen other sheet; printSheet(false) still gives the invoice's
    // sheet.
    ASSERT_TRUE(rules.ChooseOutputSheet());
    EXPECT_EQ(rules.otherSheet().ConfigDataInfo.GID, SHEET_ID);
    EXPECT_EQ(&rules.printSheet(true), &rules.otherSheet());
    EXPECT_EQ(&rules.printSheet(false), &invoice.Sheet());

    // A refused pack leaves the sheet chosen before.
    chooser.answer = writeSheet(QString(SMALL_SHEET).replace(u"AppBuild=1007"_s, u"AppBuild=1008"_s), u"new.qvd"_s);
    // A refused pack shows its message and keeps the sheet chosen before.
    EXPECT_FALSE(rules.ChooseOutputSheet());
    EXPECT_EQ(prompts.messages, QStringList{Texts::SheetNeedsNewerProgram()});
    EXPECT_EQ(rules.otherSheet().ConfigDataInfo.GID, SHEET_ID);

    // Unloading the invoice's sheet forgets it.
    rules.UnloadSheet();
    // Unloading the invoice's sheet also unloads the other sheet, so printing goes back to the
    // invoice's sheet.
    EXPECT_FALSE(rules.otherSheet().Loaded());
    EXPECT_EQ(&rules.printSheet(true), &invoice.Sheet());
}
