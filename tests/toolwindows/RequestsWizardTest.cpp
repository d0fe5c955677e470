#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUrlQuery>

#include "ShellFakes.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "shell/ServiceAddresses.h"
#include "shell/ads/AdsFeed.h"
#include "shell/ads/AdsRemarks.h"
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
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\n");
        file.write(c.settings);
    }
    EXPECT_TRUE(Durvan::RequestPagesNeeded(path) == c.pages) << c.name;
}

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
    EXPECT_FALSE(both.status(false).nextEnabled);
    both.back();
    EXPECT_EQ(both.page(), TRequestPages::rpDarkMode);
    ASSERT_TRUE(both.next());
    EXPECT_EQ(both.page(), TRequestPages::rpUserRootFolder);
    status = both.status(true);
    EXPECT_TRUE(status.backEnabled);
    EXPECT_EQ(status.nextCaption, WizardFinish());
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

TEST(ServiceAddresses, OnlyHttpsOrThisMachineIsFetched)
{
    const QList<std::pair<QString, bool>> cases{
        {u"https://ads.quarvelton.ir/durvan/ad.php"_s, true},
        {u"http://ads.quarvelton.ir/durvan/ad.php"_s, false},
        {u"http://127.0.0.1:8080/x"_s, true},
        {u"http://127.8.9.10/x"_s, true},
        {u"http://[::1]:99/x"_s, true},
        {u"http://localhost/x"_s, false},
        {u"http://128.0.0.1/x"_s, false},
        {u"https://user:pass@ads.quarvelton.ir/"_s, false},
        {u"file:///etc/passwd"_s, false},
        {u"ftp://ads.quarvelton.ir/"_s, false},
        {u"https:///nohost"_s, false},
    };
    for (const auto &[address, allowed] : cases)
        EXPECT_EQ(Durvan::IsAllowedServiceUrl(QUrl(address)), allowed) << address.toStdString();
    EXPECT_TRUE(Durvan::IsWebLink(QUrl(u"http://example.org/a"_s)));
    EXPECT_FALSE(Durvan::IsWebLink(QUrl(u"javascript:alert(1)"_s)));
    EXPECT_FALSE(Durvan::IsWebLink(QUrl(u"file:///etc/passwd"_s)));
}

TEST(ServiceAddresses, DefaultsOnTheMakersDomainAndSettingsOverrideThem)
{
    FreshSettingsFolder();
    TServiceAddresses addresses;
    ASSERT_TRUE(addresses.Load().ok());
    EXPECT_EQ(addresses.adsPage(u"quarvelton.ir"_s), QUrl(u"https://ads.quarvelton.ir/durvan/ad.php"_s));
    EXPECT_EQ(addresses.adsProbe(u"quarvelton.com"_s), QUrl(u"https://ads.quarvelton.com/"_s));
    EXPECT_EQ(addresses.introPage(u"quarvelton.ir"_s), QUrl(u"https://quarvelton.ir/product/durvan/intro"_s));
    EXPECT_EQ(Durvan::MakerSiteUrl(u"/privacy"_s), QUrl(u"https://quarvelton.ir/privacy"_s));

    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.AdsPage"_s, u"http://127.0.0.1:4321/durvan/ad.php"_s));
    ASSERT_TRUE(WriteMainSetting(u"ServiceAddresses.AdsProbe"_s, u"http://ads.example.org/"_s));
    TServiceAddresses stored;
    ASSERT_TRUE(stored.Load().ok());
    EXPECT_EQ(stored.adsPage(u"quarvelton.ir"_s), QUrl(u"http://127.0.0.1:4321/durvan/ad.php"_s));
    // Plain http to another machine is refused: nothing is fetched from it.
    EXPECT_TRUE(stored.adsProbe(u"quarvelton.ir"_s).isEmpty());
}

TEST(AdsFeed, QueryCarriesTheFieldsInOrderWithTheSheetOnlyWhenLoaded)
{
    EXPECT_EQ(AdsFeed::BuildQuery(0, false, u"41235"_s, QString()), u"build=1007&index=0&ui=white&rkey=41235"_s);
    EXPECT_EQ(AdsFeed::BuildQuery(17, true, u"9"_s, u"QV SALES&1"_s),
              u"build=1007&index=17&ui=dark&rkey=9&pgid=QV%20SALES%261"_s);
}

TEST(AdsFeed, FindsTheUpdateElementByIdInAnyCase)
{
    const QList<std::pair<QString, bool>> cases{
        {u"<div id=\"NewDurvanUpdate\"></div>"_s, true},
        {u"<SPAN class=x ID='newdurvanupdate'>v</SPAN>"_s, true},
        {u"<p id=NewDurvanUpdate>"_s, true},
        {u"<p data-id=\"NewDurvanUpdate\">"_s, false},
        {u"<p id=\"NewDurvanUpdate2\">"_s, false},
        {u"NewDurvanUpdate as plain text"_s, false},
        {u"<!-- <div id=\"NewDurvanUpdate\"> -->"_s, false},
    };
    for (const auto &[html, found] : cases)
        EXPECT_EQ(AdsFeed::PageHasElementId(html, u"NewDurvanUpdate"_s), found) << html.toStdString();
}

TEST(AdsRemarks, TwentySayingsOfThreeSpeakersPickedAtRandom)
{
    using namespace Durvan::ToolWindowTexts;
    const QStringList &remarks = Durvan::AdsRemarks();
    ASSERT_EQ(remarks.size(), 20);
    int god = 0, ali = 0, prophet = 0;
    for (const QString &remark : remarks)
    {
        const QString speaker = remark.section(u": "_s, 0, 0);
        god += speaker == SpeakerGod();
        ali += speaker == SpeakerAli();
        prophet += speaker == SpeakerProphet();
        EXPECT_FALSE(remark.section(u": "_s, 1).trimmed().isEmpty());
    }
    EXPECT_EQ(god, 5);
    EXPECT_EQ(ali, 10);
    EXPECT_EQ(prophet, 5);
    AdsFeed feed;
    QSet<QString> seen;
    for (int i = 0; i < 60; ++i)
    {
        const QString remark = feed.GetRemark();
        EXPECT_TRUE(remarks.contains(remark));
        seen.insert(remark);
    }
    EXPECT_GT(seen.size(), 1);
}
} // namespace
