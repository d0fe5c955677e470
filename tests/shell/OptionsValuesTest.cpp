/*
 * Checks that TStoredOptions reads its defaults and stored keys from the main settings file and
 * writes them back without losing other keys. Each test starts from FreshSettingsFolder. Keys are
 * written with WriteMainSetting before Load, and the file is read back with TQVIniFiles after
 * Save. The lists stay empty after Load until Durvan::ResetEmptyOptionLists fills them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ShellFakes.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsKeys.h"
#include "shell/OptionsValues.h"
#include "shell/ShellTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
class StoredOptions : public ::testing::Test
{
protected:
    void SetUp() override { FreshSettingsFolder(); }
    // The ASSERT sits in a void helper, so a failed write returns from the helper only and the
    // test runs on; the failure is still recorded.
    void write(const QString &key, const QString &value) { ASSERT_TRUE(WriteMainSetting(key, value)); }
};

TEST_F(StoredOptions, FreshProfileUsesTheMakersServiceAndGetsTheStandardLists)
{
    TStoredOptions options;
    ASSERT_TRUE(options.Load().ok());
    EXPECT_TRUE(options.SmsApiChecked());
    EXPECT_FALSE(options.SmsRemoteChecked());
    EXPECT_EQ(Durvan::SmsServiceMode(options), TQVApiServiceMode::asmQVApi);
    EXPECT_EQ(options.values().SmsUrl, u"https://"_s);
    EXPECT_EQ(options.values().SmsConditionText, u"\"code\":200"_s);
    EXPECT_TRUE(options.values().AutoHeightRows);

    EXPECT_TRUE(options.Units().isEmpty());
    EXPECT_TRUE(options.Titles().isEmpty());
    const QStringList taxUnits{u"عدد"_s, u"کیلوگرم"_s};
    // Only empty lists are filled: units take the list passed in, and titles take the three
    // default invoice titles.
    Durvan::ResetEmptyOptionLists(options, taxUnits);
    EXPECT_EQ(options.Units(), taxUnits);
    EXPECT_EQ(options.Titles(), Durvan::ShellTexts::DefaultInvoiceTitles());
    EXPECT_EQ(options.Titles().size(), 3);
}

TEST_F(StoredOptions, StoredListsAndTheOwnGatewayAreKept)
{
    // A list is stored as "Name.Items_Count" plus one "Name.Items[i]" per item; a count of 1 reads
    // one unit.
    write(u"lstVahed.Items_Count"_s, u"1"_s);
    write(u"lstVahed.Items[0]"_s, u"بسته"_s);
    write(u"lstSubject.Items_Count"_s, u"2"_s);
    write(u"lstSubject.Items[0]"_s, u"صورتحساب"_s);
    write(u"lstSubject.Items[1]"_s, u"رسید"_s);
    // API is cleared and remote is set, so SmsServiceMode picks asmRemote rather than the
    // fresh-profile asmQVApi.
    write(u"rbSMSAPI.Checked"_s, u"False"_s);
    write(u"rbSMSRemote.Checked"_s, u"True"_s);
    TStoredOptions options;
    ASSERT_TRUE(options.Load().ok());

    // The unit "عدد" passed here is not used, because the stored unit list is not empty.
    Durvan::ResetEmptyOptionLists(options, {u"عدد"_s});
    EXPECT_EQ(options.Units(), QStringList{u"بسته"_s});
    EXPECT_EQ(options.Titles(), (QStringList{u"صورتحساب"_s, u"رسید"_s}));
    EXPECT_EQ(Durvan::SmsServiceMode(options), TQVApiServiceMode::asmRemote);
    EXPECT_TRUE(options.SmsRemoteChecked());
}

TEST_F(StoredOptions, SavingKeepsTheMainSettingsOfTheSameSection)
{
    // This key is not one of the options, so it shows whether Save keeps other keys of the same
    // section.
    write(u"actDarkMode.Checked"_s, u"True"_s);
    TStoredOptions options;
    options.SetTitles({u"فاکتور"_s});
    ASSERT_TRUE(options.Save().ok());

    TQVIniFiles ini;
    ASSERT_TRUE(ini.LoadFromFile(Durvan::OptionsIniPath()).ok());
    QString value;
    ini.ReadString(Durvan::SettingsSection(), u"actDarkMode.Checked"_s, QString(), value);
    EXPECT_EQ(value, u"True"_s);
    TStoredOptions again;
    ASSERT_TRUE(again.Load().ok());
    EXPECT_EQ(again.Titles(), QStringList{u"فاکتور"_s});
}
} // namespace
