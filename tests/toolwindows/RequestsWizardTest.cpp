/*
 * Checks which pages the requests wizard needs and how it steps through them. Each parameterized
 * case writes a "Settings" section to the options path in a fresh settings folder and compares
 * RequestPagesNeeded with the expected page set. The last test walks Next and Back over a two-page
 * set and a one-page set, checking the enabled states and captions that status reports.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ShellFakes.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "toolwindows/RequestsWizard.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The wizard's pages as the settings file decides them.
struct ProfileCase
{
    const char *name;
    // Lines of section "Settings"; null for no file, "dir" for a folder in its place.
    const char *settings;
    TRequestsPage pages;
};

class RequestPages : public ::testing::TestWithParam<ProfileCase>
{
protected:
    // Runs before every case, so the file a case writes is created after FreshSettingsFolder.
    void SetUp() override { FreshSettingsFolder(); }
};

TEST_P(RequestPages, FollowTheStoredSettings)
{
    const ProfileCase &c = GetParam();
    const QString path = Durvan::OptionsIniPath();
    if (c.settings && qstrcmp(c.settings, "dir") == 0)
    {
        // A settings file that cannot be read counts as holding neither value.
        ASSERT_TRUE(QDir().mkpath(path));
    }
    else if (c.settings)
    {
        // The QFile sits in its own block, so it is flushed and closed on leaving the block,
        // before RequestPagesNeeded reads the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\n");
        file.write(c.settings);
    }
    // The sets are compared with == inside EXPECT_TRUE, so a failure prints only the case name.
    EXPECT_TRUE(Durvan::RequestPagesNeeded(path) == c.pages) << c.name;
}

// The dark mode page is needed unless actDarkMode.Checked is stored, whether false or true. The
// folder page is needed unless edtCustsRootPath.Text holds something other than spaces, so
// "BlankFolder" still asks for it.
INSTANTIATE_TEST_SUITE_P(
    Profiles, RequestPages,
    ::testing::Values(
        ProfileCase{"FreshProfile", nullptr, {TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder}},
        ProfileCase{"ThemeOnly", "actDarkMode.Checked=false\n", {TRequestPages::rpUserRootFolder}},
        ProfileCase{
            "BlankFolder", "actDarkMode.Checked=true\nedtCustsRootPath.Text=   \n", {TRequestPages::rpUserRootFolder}},
        ProfileCase{"FolderOnly", "edtCustsRootPath.Text=/home/u/DurvanDocs\n", {TRequestPages::rpDarkMode}},
        ProfileCase{"BothStored", "actDarkMode.Checked=false\nedtCustsRootPath.Text=/srv/docs\n", {}},
        ProfileCase{"UnreadableFile", "dir", {TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder}}),
    [](const ::testing::TestParamInfo<ProfileCase> &info) { return std::string(info.param.name); });

TEST(RequestsWizard, NextAndBackWalkThePagesOfTheSet)
{
    using namespace Durvan::ToolWindowTexts;
    RequestsWizard both;
    both.SetWizardPages({TRequestPages::rpDarkMode, TRequestPages::rpUserRootFolder});
    EXPECT_EQ(both.page(), TRequestPages::rpDarkMode);
    RequestsWizard::Status status = both.status(true);
    EXPECT_FALSE(status.backEnabled);
    EXPECT_TRUE(status.nextEnabled);
    EXPECT_EQ(status.nextCaption, WizardNext());
    // The flag passed to status gates Next: false disables it even where a next page exists.
    EXPECT_FALSE(both.status(false).nextEnabled);
    both.back();
    EXPECT_EQ(both.page(), TRequestPages::rpDarkMode);
    ASSERT_TRUE(both.next());
    EXPECT_EQ(both.page(), TRequestPages::rpUserRootFolder);
    status = both.status(true);
    EXPECT_TRUE(status.backEnabled);
    EXPECT_EQ(status.nextCaption, WizardFinish());
    // On the last page next() returns false, and the following back() shows the wizard stayed
    // there.
    EXPECT_FALSE(both.next());
    both.back();
    EXPECT_EQ(both.page(), TRequestPages::rpDarkMode);

    RequestsWizard folderOnly;
    folderOnly.SetWizardPages({TRequestPages::rpUserRootFolder});
    EXPECT_EQ(folderOnly.page(), TRequestPages::rpUserRootFolder);
    EXPECT_FALSE(folderOnly.status(true).backEnabled);
    folderOnly.back();
    EXPECT_EQ(folderOnly.page(), TRequestPages::rpUserRootFolder);
    // An empty set changes nothing.
    folderOnly.SetWizardPages({});
    EXPECT_TRUE(folderOnly.pages() == TRequestsPage{TRequestPages::rpUserRootFolder});
}
} // namespace
