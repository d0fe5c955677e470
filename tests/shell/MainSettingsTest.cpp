#include <gtest/gtest.h>

#include "ProfileFields.h"
#include "ShellFakes.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "output/SheetPrintSettings.h"
#include "shell/MainSettings.h"
#include "shell/OptionsValues.h"
#include "shell/SheetSwitches.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
QString iniValue(const QString &section, const QString &key)
{
    TQVIniFiles ini;
    EXPECT_TRUE(ini.LoadFromFile(Durvan::OptionsIniPath()).ok());
    QString value;
    ini.ReadString(section, key, u"<missing>"_s, value);
    return value;
}

class MainSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { FreshSettingsFolder(); }
};
} // namespace

TEST_F(MainSettingsTest, KeysInTheFilesStayAsTheyWere)
{
    ASSERT_TRUE(WriteMainSetting(u"actDefaultFGID.Caption"_s, u"QVSALES0001"_s));
    ASSERT_TRUE(WriteMainSetting(u"actQuickAccessItems.Caption"_s, u"acNew,acSave"_s));
    ASSERT_TRUE(WriteMainSetting(u"actOrderIndex.Tag"_s, u"3"_s));
    MainSettings settings;
    PropertyStore store(Durvan::OptionsIniPath(), Durvan::SettingsSection());
    const QStringList unbound = settings.bind(store, Durvan::MainSettingsKeys());
    // The settings keep every key of the table, the switches among them.
    EXPECT_FALSE(unbound.contains(u"actDefaultFGID.Caption"_s));
    EXPECT_EQ(settings.LastIntroViewedBuild, u"220"_s) << "the table's default";
    ASSERT_TRUE(store.Load().ok());
    EXPECT_EQ(settings.DefaultFGID, u"QVSALES0001"_s);
    EXPECT_EQ(settings.QuickAccessItems, u"acNew,acSave"_s);
    EXPECT_EQ(settings.OrderIndex, 3);

    settings.DefaultFGID = u"OTHER00001"_s;
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(iniValue(Durvan::SettingsSection(), u"actDefaultFGID.Caption"_s), u"OTHER00001"_s);
    EXPECT_EQ(iniValue(Durvan::SettingsSection(), u"actOrderIndex.Tag"_s), u"3"_s);
}

// The seller profiles' names are the settings' own, so the profile box and the profiles read
// them before the seller page is made; the file keeps them under the page's edits' keys.
TEST_F(MainSettingsTest, ProfileNamesAreKeptWithoutThePageUnderTheirOldKeys)
{
    ASSERT_TRUE(WriteMainSetting(u"edtCom2.Text"_s, u"شعبه دو"_s));
    MainSettings settings;
    PropertyStore store(Durvan::OptionsIniPath(), Durvan::SettingsSection());
    const QStringList unbound = settings.bind(store, Durvan::MainSettingsKeys());
    for (int profile = 1; profile <= 7; ++profile)
        EXPECT_FALSE(unbound.contains(u"edtCom%1.Text"_s.arg(profile))) << profile;
    ASSERT_TRUE(store.Load().ok());
    EXPECT_EQ(settings.ProfileName(2), u"شعبه دو"_s);
    EXPECT_EQ(settings.ProfileName(1), QString());
    EXPECT_EQ(settings.ProfileName(8), QString()) << "no eighth profile";

    settings.SetProfileName(7, u"انبار"_s);
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(iniValue(Durvan::SettingsSection(), u"edtCom7.Text"_s), u"انبار"_s);
    EXPECT_EQ(iniValue(Durvan::SettingsSection(), u"edtCom2.Text"_s), u"شعبه دو"_s);
    EXPECT_EQ(iniValue(Durvan::SettingsSection(), u"edtCom1.Text"_s), QString()) << "written empty, as before";
}

TEST_F(MainSettingsTest, APrivateKeyIsKeptOnlyAsAReference)
{
    const QString section = Durvan::SellerProfileSection(2);
    TQVIniFiles ini;
    // What an older build left: the key's text over two lines.
    ini.WriteInteger(section, u"mmoComTaxSendPKey.Lines_Count"_s, 2);
    ini.WriteString(section, u"mmoComTaxSendPKey.Lines[0]"_s, u"-----BEGIN PRIVATE KEY-----"_s);
    ini.WriteString(section, u"mmoComTaxSendPKey.Lines[1]"_s, u"MIIEvQ"_s);
    ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()).ok());
    EXPECT_EQ(SavedKeyReference(2), QString()) << "text that is no reference reads as none";

    EXPECT_FALSE(SaveKeyReference(2, u"-----BEGIN PRIVATE KEY-----"_s));
    const QString reference = Durvan::SecretReference(u"seller-2-key"_s);
    ASSERT_TRUE(SaveKeyReference(2, reference));
    EXPECT_EQ(SavedKeyReference(2), reference);
    EXPECT_EQ(SavedKeyReference(1), QString());
    EXPECT_EQ(iniValue(section, u"mmoComTaxSendPKey.Lines[1]"_s), QString()) << "no key text stays behind";
    // The profile's store no longer binds the key.
    for (const Durvan::PropertyStoreKey &key : Durvan::SellerProfileKeys(u"https://tax"_s))
        EXPECT_FALSE(key.key.startsWith(u"mmoComTaxSendPKey"_s));
}

// Every key of the tables has one typed home: a key whose name no member carries would be
// neither read nor written, and the files would lose it.
TEST(SettingsHomes, EveryKeyIsKeptByExactlyOneSettingsObject)
{
    MainSettings settings;
    PropertyStore main;
    EXPECT_EQ(settings.bind(main, Durvan::MainSettingsKeys()), QStringList());
    EXPECT_EQ(settings.bind(main, Durvan::RecentsKeys()), QStringList());

    StoredOptionValues options;
    PropertyStore stored;
    EXPECT_EQ(options.bind(stored, Durvan::OptionsSettingsKeys()), QStringList());
    EXPECT_EQ(options.bind(stored, Durvan::SheetOptionsKeys()), QStringList());

    SheetPrintSettings print;
    SheetSwitches switches;
    PropertyStore sheet;
    QStringList bound;
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
    {
        PropertyStore probe;
        const int homes =
            int(print.bind(probe, key)) + int(switches.bind(probe, key)) + int(settings.bind(probe, {key}).isEmpty());
        EXPECT_EQ(homes, 1) << key.key.toStdString();
        bound.append(key.key);
    }
    for (const Durvan::PropertyStoreKey &key : Durvan::SheetFormKeys())
    {
        if (!print.bind(sheet, key) && !switches.bind(sheet, key))
            settings.bind(sheet, {key});
    }
    // In the table's order, so the file keeps its keys where they always stood.
    EXPECT_EQ(sheet.keys(), bound);
}
