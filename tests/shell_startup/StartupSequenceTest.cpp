/*
 * Tests the start-up sequence. ProceApplicationParams drives an IStartupTarget from a
 * TStartupState; the recording target logs each call as a string, so the whole order of window
 * steps is compared as one list. On a plain start the logs run: new document, sheet load, start
 * page if the load failed, enables, intro, unchanged mark, requests, then one Excel import per
 * "/iexcel:" switch. CheckRequiredLibraries reports missing libraries through the prompts.
 * ReadCommandLine fills the state and hands only the first argument to the file handlers.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "ShellFakes.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileDispatcher.h"
#include "shell/startup/RequiredLibraries.h"
#include "shell/startup/StartupParams.h"
#include "shell/startup/StartupSequence.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Records what the first view asks of the window, in order.
class RecordingTarget final : public IStartupTarget
{
public:
    void ExecuteNew() override { calls.append(u"new"_s); }
    QString DefaultSheetId() const override { return defaultSheet; }
    // The load is logged before it can throw, so a load that fails still shows in the expected
    // list. It succeeds only for ids listed in installed.
    bool LoadInterfaceWithFGID(const QString &sheetId) override
    {
        calls.append(u"load "_s + sheetId);
        if (throwOnLoad)
            throw std::runtime_error("broken sheet");
        return installed.contains(sheetId);
    }
    void ShowStartPage() override { calls.append(u"start page"_s); }
    bool OpenDocument(const QString &path) override
    {
        calls.append(u"open "_s + path);
        return documentOpens;
    }
    bool OpenTemplate(const QString &path) override
    {
        calls.append(u"template "_s + path);
        return templateOpens;
    }
    bool AddOpenedAsTemplate(const QString &name) override
    {
        calls.append(u"add template "_s + name);
        return true;
    }
    void MakeLastTemplateDefault() override { calls.append(u"default template"_s); }
    void UpdateEnables() override { calls.append(u"enables"_s); }
    // The default value leaves "intro" out of every expected list here, while the fresh-profile
    // test sets 220 and gets it.
    QString LastIntroViewedBuild() const override { return introBuild; }
    void ShowIntro() override { calls.append(u"intro"_s); }
    void ShowRequests() override { calls.append(u"requests"_s); }
    void SetDocumentChanged(bool changed) override { calls.append(changed ? u"changed"_s : u"unchanged"_s); }
    void ImportExcel(const QStringList &switches) override { calls.append(u"import "_s + switches.join(u' ')); }

    // Every call in the order it was made; this is what each test compares.
    QStringList calls;
    // The default sheet id a plain start loads, giving the "load 0" entries.
    QString defaultSheet = u"0"_s;
    // Ids that load; left empty, every sheet load fails and the start page follows.
    QStringList installed;
    QString introBuild = u"1007"_s;
    bool templateOpens = true;
    bool documentOpens = true;
    // Makes LoadInterfaceWithFGID throw, so the tests can check which steps still run after a step
    // fails.
    bool throwOnLoad = false;
};

// A state holding only a start-up file and switches; every other field keeps its default.
Durvan::TStartupState stateWith(QString file, QStringList switches = {})
{
    Durvan::TStartupState state;
    state.StartupFile = std::move(file);
    state.StartupSwitches = std::move(switches);
    return state;
}

// The default sheet "0" is not installed, so its load fails and the start page shows. The intro
// comes after enables.
TEST(ProceApplicationParams, FreshProfileStartsNewDocumentAndFallsBackToStartPage)
{
    RecordingTarget target;
    target.introBuild = u"220"_s;
    FakePrompts prompts;
    Durvan::TStartupState state = stateWith({});
    Durvan::ProceApplicationParams(target, prompts, state);
    EXPECT_EQ(target.calls, (QStringList{u"new"_s, u"load 0"_s, u"start page"_s, u"enables"_s, u"intro"_s,
                                         u"unchanged"_s, u"requests"_s}));
    // Startup is marked done once the sequence ends.
    EXPECT_TRUE(state.StartupDone);
}

TEST(ProceApplicationParams, LastFgidSwitchPicksTheSheet)
{
    RecordingTarget target;
    target.installed = {u"BBB22"_s};
    FakePrompts prompts;
    Durvan::TStartupState state = stateWith({}, {u"/fgid:AAA11"_s, u"/FGID:BBB22"_s});
    Durvan::ProceApplicationParams(target, prompts, state);
    // BBB22 loads, so no start page follows.
    EXPECT_EQ(target.calls, (QStringList{u"new"_s, u"load BBB22"_s, u"enables"_s, u"unchanged"_s, u"requests"_s}));
}

// A sheet just installed that is refused when opened: the user lands on the default sheet; only
// when that fails too does the start page show.
TEST(ProceApplicationParams, RefusedFgidSheetFallsBackToTheDefaultSheet)
{
    struct Case
    {
        QStringList installed;
        QStringList expected;
    };
    // In the first case BAD01 is refused and DEF01 loads, so no start page shows. In the second
    // case both loads fail, and the start page follows the second load.
    const Case cases[] = {
        {{u"DEF01"_s}, {u"new"_s, u"load BAD01"_s, u"load DEF01"_s, u"enables"_s, u"unchanged"_s, u"requests"_s}},
        {{},
         {u"new"_s, u"load BAD01"_s, u"load DEF01"_s, u"start page"_s, u"enables"_s, u"unchanged"_s, u"requests"_s}},
    };
    for (const Case &c : cases)
    {
        RecordingTarget target;
        target.defaultSheet = u"DEF01"_s;
        target.installed = c.installed;
        FakePrompts prompts;
        Durvan::TStartupState state = stateWith({}, {u"/fgid:BAD01"_s});
        Durvan::ProceApplicationParams(target, prompts, state);
        EXPECT_EQ(target.calls, c.expected);
    }
}

// "a.qkf" counts as no file at all: the sequence begins with a new document and never opens it.
TEST(ProceApplicationParams, ShortStartupPathCountsAsNoFile)
{
    RecordingTarget target;
    FakePrompts prompts;
    Durvan::TStartupState state = stateWith(u"a.qkf"_s);
    Durvan::ProceApplicationParams(target, prompts, state);
    EXPECT_EQ(target.calls.first(), u"new"_s);
    EXPECT_FALSE(target.calls.contains(u"open a.qkf"_s));
}

TEST(ProceApplicationParams, OpensDocumentGivenOnTheCommandLine)
{
    RecordingTarget target;
    FakePrompts prompts;
    Durvan::TStartupState state = stateWith(u"/home/ali/invoice.qkf"_s);
    Durvan::ProceApplicationParams(target, prompts, state);
    // An opened document takes the place of the new document and the sheet load.
    EXPECT_EQ(target.calls,
              (QStringList{u"open /home/ali/invoice.qkf"_s, u"enables"_s, u"unchanged"_s, u"requests"_s}));
}

// A document that does not open leaves the window as a plain start does: a new invoice on the
// default sheet, or the start page.
TEST(ProceApplicationParams, DocumentThatDoesNotOpenFallsBackToANewInvoice)
{
    RecordingTarget target;
    target.documentOpens = false;
    target.defaultSheet = u"QVSALES0001"_s;
    target.installed = {u"QVSALES0001"_s};
    FakePrompts prompts;
    Durvan::TStartupState state = stateWith(u"/home/ali/broken.qkf"_s);
    Durvan::ProceApplicationParams(target, prompts, state);
    // When the open fails, the sequence goes on as a plain start: a new document on the default
    // sheet, which loads here.
    EXPECT_EQ(target.calls, (QStringList{u"open /home/ali/broken.qkf"_s, u"new"_s, u"load QVSALES0001"_s, u"enables"_s,
                                         u"unchanged"_s, u"requests"_s}));
}

TEST(ProceApplicationParams, TemplateIsOfferedAsDefaultOnYes)
{
    RecordingTarget target;
    FakePrompts prompts;
    // An upper-case ".QVDT" still counts as a template. The template is added under its base name,
    // without folder or extension.
    Durvan::TStartupState state = stateWith(u"/home/ali/Shop Form.QVDT"_s);
    Durvan::ProceApplicationParams(target, prompts, state);
    EXPECT_EQ(target.calls, (QStringList{u"template /home/ali/Shop Form.QVDT"_s, u"add template Shop Form"_s,
                                         u"default template"_s, u"enables"_s, u"unchanged"_s, u"requests"_s}));
    // One question asks whether to make it the default; the answer yes makes it the default and
    // brings one message.
    EXPECT_EQ(prompts.questions, QStringList{Durvan::ShellTexts::DefaultTemplateQuestion()});
    EXPECT_EQ(prompts.messages, QStringList{Durvan::ShellTexts::TemplateInstalled()});
}

TEST(ProceApplicationParams, TemplateAnsweredNoStaysUnchosen)
{
    RecordingTarget target;
    FakePrompts prompts;
    // Answering no leaves the default unchanged and shows no message.
    prompts.answerYes = false;
    Durvan::TStartupState state = stateWith(u"/home/ali/form.qvdt"_s);
    Durvan::ProceApplicationParams(target, prompts, state);
    EXPECT_FALSE(target.calls.contains(u"default template"_s));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The load throws, so the start page and enables are skipped. The unchanged mark, requests and
// imports still run, and startup is still marked done.
TEST(ProceApplicationParams, FailingStepStillEndsStartupAndRunsImports)
{
    RecordingTarget target;
    target.throwOnLoad = true;
    FakePrompts prompts;
    Durvan::TStartupState state = stateWith({}, {u"/iexcel:/a.xlsx"_s, u"/iexcel_from:2"_s, u"/IEXCEL:/b.xlsx"_s});
    Durvan::ProceApplicationParams(target, prompts, state);
    EXPECT_TRUE(state.StartupDone);
    // Each import takes the switches after its own "/iexcel:".
    EXPECT_EQ(target.calls, (QStringList{u"new"_s, u"load 0"_s, u"unchanged"_s, u"requests"_s,
                                         u"import /iexcel:/a.xlsx /iexcel_from:2"_s, u"import /IEXCEL:/b.xlsx"_s}));
}

TEST(CheckRequiredLibraries, MissingOnesAreNamedAndEndTheStart)
{
    FakePrompts prompts;
    // With every library present the check passes and shows no message.
    EXPECT_TRUE(Durvan::CheckRequiredLibraries({{u"libcrypto.so.3"_s, true}}, prompts));
    EXPECT_TRUE(prompts.messages.isEmpty());
    // One missing library fails the check, and the message names only the missing ones.
    EXPECT_FALSE(Durvan::CheckRequiredLibraries({{u"libcrypto.so.3"_s, false}, {u"tls"_s, true}}, prompts));
    EXPECT_EQ(prompts.messages, QStringList{Durvan::MissingLibrariesMessage({u"libcrypto.so.3"_s})});
}

// startsWindow is ReadCommandLine's result; handled is the one call expected on the file handlers,
// empty when none is expected.
struct CommandLineCase
{
    QStringList arguments;
    QString programPath;
    bool startsWindow;
    QString startupFile;
    QString handled;
    bool warehouseOnly;
    QStringList switches;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLine, FillsTheStateAndHandsOnlyTheFirstArgumentOver)
{
    const CommandLineCase &c = GetParam();
    RecordingFileHandlers handlers;
    FakePrompts prompts;
    Durvan::TStartupState state;
    // Set first to check that ReadCommandLine replaces a value already in the state.
    state.StartupFile = u"left over"_s;
    EXPECT_EQ(Durvan::ReadCommandLine(c.arguments, c.programPath, handlers, prompts, state), c.startsWindow);
    EXPECT_EQ(state.StartupFile, c.startupFile);
    EXPECT_EQ(handlers.calls, c.handled.isEmpty() ? QStringList() : QStringList{c.handled});
    EXPECT_EQ(state.WarehouseOnlyMode, c.warehouseOnly);
    EXPECT_EQ(state.StartupSwitches, c.switches);
    // Reading the command line never marks startup as done; that is left to the sequence.
    EXPECT_FALSE(state.StartupDone);
}

const QString PROGRAM = u"/opt/durvan/durvan"_s;

// The rows show that a .qvdi, .qvdb or .qkdf first file goes to the matching handler (install,
// restore or warehouse), and ReadCommandLine then returns false. A .png file gives false with no
// handler called and no start-up file. "mode.bank" in the program path sets warehouse-only mode
// even after a hyphen.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        CommandLineCase{{}, PROGRAM, true, {}, {}, false, {}},
        // A second document is not opened; a switch after it still counts.
        CommandLineCase{{u"/home/a/one.qkf"_s, u"/home/a/two.qkf"_s, u"/fgid:QV1"_s},
                        PROGRAM,
                        true,
                        u"/home/a/one.qkf"_s,
                        {},
                        false,
                        {u"/fgid:QV1"_s}},
        // A switch first: no file at all.
        CommandLineCase{{u"/fgid:QV1"_s, u"/home/a/one.qkf"_s}, PROGRAM, true, {}, {}, false, {u"/fgid:QV1"_s}},
        CommandLineCase{{u"/home/a/sale.qvdi"_s}, PROGRAM, false, {}, u"install /home/a/sale.qvdi"_s, false, {}},
        CommandLineCase{{u"/home/a/all.qvdb"_s}, PROGRAM, false, {}, u"restore /home/a/all.qvdb"_s, false, {}},
        CommandLineCase{
            {u"/home/a/Data.qkdf"_s, u"/mode.bank"_s}, PROGRAM, false, {}, u"warehouse /home/a/Data.qkdf"_s, true, {}},
        CommandLineCase{{u"/home/a/photo.png"_s}, PROGRAM, false, {}, {}, false, {}},
        CommandLineCase{{}, u"/opt/durvan-mode.bank/durvan"_s, true, {}, {}, true, {}}));

// A name given relative to the folder the program starts in names that folder's file, however
// short: the rule on short start-up paths looks at the whole path.
TEST(ReadCommandLine, RelativeNamesOpenFromTheCurrentFolder)
{
    // A temporary folder becomes the current folder, so relative names resolve inside it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // The names include very short ones and a path that climbs out of the folder, to show that the
    // length rule looks at the resolved path.
    for (const QString &name : {u"ab.qkf"_s, u"d.qkf"_s, u"sub/c.qkf"_s, u"../x.qkf"_s})
    {
        SCOPED_TRACE(name.toStdString());
        RecordingFileHandlers handlers;
        FakePrompts prompts;
        Durvan::TStartupState state;
        ASSERT_TRUE(Durvan::ReadCommandLine({name}, PROGRAM, handlers, prompts, state));
        // The state holds the absolute, cleaned path, so "../x.qkf" loses its "..".
        EXPECT_EQ(state.StartupFile, QDir::cleanPath(QDir::current().absoluteFilePath(name)));
        RecordingTarget target;
        Durvan::ProceApplicationParams(target, prompts, state);
        // value(0) gives an empty string rather than failing when no call was made.
        EXPECT_EQ(target.calls.value(0), u"open "_s + state.StartupFile);
    }
    // Puts back the current folder that the loop changed.
    QDir::setCurrent(previous);
}
} // namespace
