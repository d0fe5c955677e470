/*
 * Table tests for reading the command line. WalkStartupArguments splits the arguments and the
 * program path into a debug flag, a warehouse-only flag, the list of switches and an optional
 * first file. StartupSheetId picks a sheet id out of the switches, falling back to a given
 * default. ExcelImportSwitches keeps only the switches that start an Excel import.
 */
#include <gtest/gtest.h>

#include "shell/startup/StartupParams.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::TStartupArgs;

namespace
{
// One row of the table; name becomes the test's name through the lambda at the end of the
// instantiation.
struct WalkCase
{
    const char *name;
    QStringList arguments;
    QString programPath;
    TStartupArgs expected;
};

// Builds an expected result; HasFirstFile is derived from file being non-empty, so the two fields
// always agree in the table. bank sets WarehouseOnlyMode.
TStartupArgs args(bool debug, bool bank, QStringList switches, QString file = {})
{
    TStartupArgs result;
    result.DebugMode = debug;
    result.WarehouseOnlyMode = bank;
    result.StartupSwitches = std::move(switches);
    result.HasFirstFile = !file.isEmpty();
    result.FirstFile = std::move(file);
    return result;
}

// A program path without "mode.bank" in it, so only a /mode.bank switch can turn warehouse-only
// mode on.
const QString PROGRAM = u"/opt/durvan/durvan"_s;

class ArgumentWalk : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(ArgumentWalk, GivesFlagsSwitchesAndTheFirstFile)
{
    const WalkCase &c = GetParam();
    // Fields are compared one by one so that a failure names the field that differs.
    const TStartupArgs result = Durvan::WalkStartupArguments(c.arguments, c.programPath);
    EXPECT_EQ(result.DebugMode, c.expected.DebugMode);
    EXPECT_EQ(result.WarehouseOnlyMode, c.expected.WarehouseOnlyMode);
    EXPECT_EQ(result.StartupSwitches, c.expected.StartupSwitches);
    EXPECT_EQ(result.HasFirstFile, c.expected.HasFirstFile);
    EXPECT_EQ(result.FirstFile, c.expected.FirstFile);
}

// The rows show that "/debug" and "/mode.bank" act only in lower case and are then left out of the
// switches. "mode.bank" inside the program path also sets warehouse-only mode, but only in lower
// case. A path after a switch is ignored. "/debugging/a.qkf" counts as a switch, while
// "/fgid/a.qkf" counts as a file.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentWalk,
    ::testing::Values(
        WalkCase{"none", {}, PROGRAM, args(false, false, {})},
        WalkCase{"debug", {u"/debug"_s}, PROGRAM, args(true, false, {})},
        // Other letter case is still a switch, but only the lower-case one acts.
        WalkCase{"debugUpper", {u"/DEBUG"_s}, PROGRAM, args(false, false, {u"/DEBUG"_s})},
        WalkCase{"bankSwitch", {u"/mode.bank"_s}, PROGRAM, args(false, true, {})},
        WalkCase{"bankInProgramPath", {}, u"/opt/durvan.mode.bank/durvan"_s, args(false, true, {})},
        WalkCase{"bankPathOtherCase", {}, u"/opt/Durvan.MODE.BANK/durvan"_s, args(false, false, {})},
        WalkCase{
            "switchesInOrder",
            {u"/fgid:AAA11"_s, u"/iexcel:/tmp/a.xlsx"_s, u"/iexcel_from:2"_s, u"/FGID:BBB22"_s},
            PROGRAM,
            args(false, false, {u"/fgid:AAA11"_s, u"/iexcel:/tmp/a.xlsx"_s, u"/iexcel_from:2"_s, u"/FGID:BBB22"_s})},
        // A path that begins with "/" is a file, not a switch.
        WalkCase{"absolutePath",
                 {u"/home/ali/factor 12.qkf"_s},
                 PROGRAM,
                 args(false, false, {}, u"/home/ali/factor 12.qkf"_s)},
        WalkCase{"relativePath", {u"docs/a.qkf"_s, u"/debug"_s}, PROGRAM, args(true, false, {}, u"docs/a.qkf"_s)},
        // Only the first argument can name a file.
        WalkCase{"secondPathIgnored",
                 {u"/home/a.qkf"_s, u"/home/b.qkf"_s},
                 PROGRAM,
                 args(false, false, {}, u"/home/a.qkf"_s)},
        WalkCase{"pathAfterSwitch", {u"/fgid:X"_s, u"/home/a.qkf"_s}, PROGRAM, args(false, false, {u"/fgid:X"_s})},
        // A path whose name begins like a switch is only a switch when the switch name opens it.
        WalkCase{"pathNamedLikeSwitch", {u"/debugging/a.qkf"_s}, PROGRAM, args(false, false, {u"/debugging/a.qkf"_s})},
        WalkCase{"fgidFolderIsPath", {u"/fgid/a.qkf"_s}, PROGRAM, args(false, false, {}, u"/fgid/a.qkf"_s)}),
    [](const ::testing::TestParamInfo<WalkCase> &info) { return std::string(info.param.name); });

// With no "/fgid:" switch the default comes back unchanged. Otherwise the last one wins, whatever
// its letter case; for example "/fgid:AAA11" then "/FGID:BBB22" gives BBB22.
TEST(StartupSheetId, LastFgidSwitchWinsInAnyCase)
{
    EXPECT_EQ(Durvan::StartupSheetId(u"0"_s, {}), u"0"_s);
    EXPECT_EQ(Durvan::StartupSheetId(u"0"_s, {u"/fgid:AAA11"_s, u"/FGID:BBB22"_s}), u"BBB22"_s);
    EXPECT_EQ(Durvan::StartupSheetId(u"DEF01"_s, {u"/iexcel:/x.xlsx"_s}), u"DEF01"_s);
    // Everything after the first colon is the id.
    EXPECT_EQ(Durvan::StartupSheetId(u"0"_s, {u"/Fgid:a:b"_s}), u"a:b"_s);
}

TEST(ExcelImportSwitches, OnePerIexcelSwitchInOrder)
{
    const QStringList switches{u"/iexcel:/a.xlsx"_s, u"/iexcel_from:3"_s, u"/IEXCEL:/b.xlsx"_s, u"/fgid:1"_s};
    // "/iexcel_from:3" begins with "/iexcel" but is dropped, since a colon must follow the name
    // directly; upper case still counts, and the order is kept.
    EXPECT_EQ(Durvan::ExcelImportSwitches(switches), (QStringList{u"/iexcel:/a.xlsx"_s, u"/IEXCEL:/b.xlsx"_s}));
}
} // namespace
