#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "ProfileFields.h"
#include "ShellFakes.h"
#include "foundation/DiskFull.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "sheet/Invoice.h"
#include "shell/parties/PartyTexts.h"
#include "shell/parties/PartyValues.h"
#include "shell/parties/PrivateKeyFile.h"
#include "shell/parties/SellerProfileStore.h"
#include "shell/parties/SellerProfiles.h"
#include "support/SmallDisk.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PRODUCTION = u"https://tp.tax.gov.ir/requestsmanager"_s;

QByteArray newRsaKey()
{
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"genpkey"_s, u"-algorithm"_s, u"RSA"_s, u"-pkeyopt"_s, u"rsa_keygen_bits:1024"_s});
    openssl.waitForFinished();
    return openssl.readAllStandardOutput();
}

// Every byte the settings folder holds.
QByteArray settingsFiles()
{
    QByteArray all;
    QDirIterator files(Durvan::SettingsFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

class SellerProfilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreshSettingsFolder();
        host.prompts = &prompts;
        host.secrets = &secrets;
        host.showNextNumber = [this](int index) { shownNumbers.append(index); };
        host.profileName = [](int profile) { return profile == 2 ? u"شعبه دو"_s : QString(); };
    }

    void writeProfile(int profile, const QString &key, const QString &value)
    {
        TQVIniFiles ini;
        if (QFile::exists(Durvan::OptionsIniPath()))
        {
            ASSERT_TRUE(ini.LoadFromFile(Durvan::OptionsIniPath()).ok());
        }
        ini.WriteString(Durvan::SellerProfileSection(profile), key, value);
        ASSERT_TRUE(ini.SaveToFile(Durvan::OptionsIniPath()).ok());
    }

    ShownProfile page;
    QTemporaryDir secretFolder;
    SecretStore secrets{secretFolder.path(), SecretStore::Backend::OwnerOnlyFiles};
    FakePrompts prompts;
    QList<int> shownNumbers;
    SellerProfilesHost host;
};
} // namespace

TEST_F(SellerProfilesTest, ANewProfileStartsFromTheDefaultsNotFromThePreviousSeller)
{
    writeProfile(1, u"edtComBCode.Text"_s, u"411111111111"_s);
    writeProfile(1, u"edtComTaxId.Text"_s, u"A1B2C3"_s);
    writeProfile(1, u"cmbComTaxSendMode.ItemIndex"_s, u"1"_s);
    writeProfile(1, u"cmbComTaxSendAdr.Text"_s, u"https://sandbox.example/api"_s);
    writeProfile(1, u"mmoComName.Lines_Count"_s, u"1"_s);
    writeProfile(1, u"mmoComName.Lines[0]"_s, u"فروشگاه یک"_s);
    ASSERT_TRUE(SaveKeyReference(1, u"secret:tax-key-one"_s));
    SellerProfiles profiles(SellerProfileStore(Durvan::OptionsIniPath(), PRODUCTION), &page, host);
    QSignalSpy chosen(&profiles, &ISellerProfiles::selectedComChanged);

    profiles.SelectCom(1);
    EXPECT_EQ(page.shown.taxMemoryId, u"A1B2C3"_s);
    EXPECT_EQ(page.shown.sendMode, 1);
    EXPECT_EQ(profiles.GetPrivateKey(), u"secret:tax-key-one"_s);

    // Profile 2 has no section yet: nothing of the first seller stays behind.
    profiles.SelectCom(2);
    EXPECT_EQ(profiles.SelectedCom(), 2);
    EXPECT_EQ(page.shown.economicCode, QString());
    EXPECT_EQ(page.shown.taxMemoryId, QString());
    EXPECT_EQ(page.shown.nameLines, QStringList());
    EXPECT_EQ(page.shown.sendMode, 0);
    EXPECT_EQ(page.shown.sendAddress, PRODUCTION);
    EXPECT_EQ(profiles.GetPrivateKey(), QString());
    EXPECT_EQ(shownNumbers, (QList<int>{0, 1})) << "each switch shows that profile's next number";
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_TRUE(prompts.messages.isEmpty());

    // Saving writes the new profile's section and leaves the first one alone.
    page.shown.phone = u"021-1234"_s;
    ASSERT_TRUE(profiles.Save());
    profiles.SelectCom(1);
    EXPECT_EQ(page.shown.phone, QString());
    EXPECT_EQ(page.shown.economicCode, u"411111111111"_s);
    profiles.SelectCom(2);
    EXPECT_EQ(page.shown.phone, u"021-1234"_s);
    EXPECT_EQ(profiles.ProfileNames().value(1), u"2. شعبه دو"_s);
    EXPECT_EQ(profiles.ProfileNames().size(), ISellerProfiles::ProfileCount);
}

// A settings file that cannot be read leaves the page blank and says so: the previous seller's
// fields never stand under another profile, where the next save would write them.
TEST_F(SellerProfilesTest, AnUnreadableFileShowsNoOtherSellersFields)
{
    writeProfile(1, u"edtComBCode.Text"_s, u"411111111111"_s);
    SellerProfiles profiles(SellerProfileStore(Durvan::OptionsIniPath(), PRODUCTION), &page, host);
    profiles.SelectCom(1);
    ASSERT_EQ(page.shown.economicCode, u"411111111111"_s);

    ASSERT_TRUE(QFile::remove(Durvan::OptionsIniPath()));
    ASSERT_TRUE(QDir().mkpath(Durvan::OptionsIniPath())) << "a folder in the file's place is read by nobody";
    profiles.SelectCom(2);
    EXPECT_EQ(page.shown.economicCode, QString());
    EXPECT_EQ(page.shown.sendAddress, PRODUCTION);
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_FALSE(profiles.Save()) << "nothing is written over a file that was not read";
    ASSERT_TRUE(QDir(Durvan::OptionsIniPath()).removeRecursively());
}

// A profile saved where the disk has no room says so: it used to say the settings file was held
// by another program, which sent the user looking for one.
TEST_F(SellerProfilesTest, AFullDiskIsNamedNotTakenForAFileHeldElsewhere)
{
    const QString disk = DurvanTest::SmallDiskOrRunThere(512);
    if (disk.isEmpty())
        return;
    const QString file = disk + u"/Options.ini"_s;
    SellerProfiles profiles(SellerProfileStore(file, PRODUCTION), &page, host);
    profiles.SelectCom(1);
    page.shown.phone = u"021-1234"_s;
    ASSERT_TRUE(profiles.Save());
    DurvanTest::FillDisk(disk);

    page.shown.phone = u"021-5678"_s;
    EXPECT_FALSE(profiles.Save());
    EXPECT_EQ(prompts.messages, QStringList{Durvan::PartyTexts::ProfileNotKept() + u'\n' + Durvan::DISK_FULL_TEXT});
    profiles.SelectCom(1);
    EXPECT_EQ(page.shown.phone, u"021-1234"_s) << "the profile on disk is the one saved before";
}

TEST_F(SellerProfilesTest, SelectComBeyondTheProfilesChangesNothing)
{
    SellerProfiles profiles(SellerProfileStore(Durvan::OptionsIniPath(), PRODUCTION), &page, host);
    profiles.SelectCom(3);
    page.shown.fax = u"typed"_s;
    shownNumbers.clear();
    for (int beyond : {0, -1, 8, 100})
    {
        profiles.SelectCom(beyond);
        EXPECT_EQ(profiles.SelectedCom(), 3) << beyond;
    }
    EXPECT_TRUE(shownNumbers.isEmpty());
    EXPECT_EQ(page.shown.fax, u"typed"_s) << "no profile was loaded";
}

TEST(PrivateKeyFile, TheThreeChecksAndTheirMessages)
{
    namespace T = Durvan::PartyTexts;
    const QString opening = u"-----BEGIN RSA PRIVATE KEY-----\n"_s;
    const QString ending = u"\n-----END RSA PRIVATE KEY-----"_s;
    const auto ofLength = [&](int size) -> QString {
        return opening + QString(size - opening.size() - ending.size(), u'A') + ending;
    };
    struct Case
    {
        QString text;
        QString message; // empty: accepted
    };
    const QList<Case> cases{
        {u"  "_s + ofLength(79) + u"\n"_s, T::NotAKeyFile() + u'\n' + T::TooShort()},
        {ofLength(80), QString()},
        {u"-----begin RSA PRIVATE KEY-----"_s + QString(60, u'A') + ending,
         T::NotAKeyFile() + u'\n' + T::DoesNotBeginWith() + u"\n-----BEGIN "_s},
        {opening + QString(80, u'A') + u"\n-----END CERTIFICATE-----"_s,
         T::NotAKeyFile() + u'\n' + T::DoesNotEndWith() + u"\n KEY-----"_s},
    };
    for (const Case &c : cases)
    {
        const Durvan::Result<QString> checked = Durvan::CheckPrivateKeyFileText(c.text);
        EXPECT_EQ(checked.ok(), c.message.isEmpty()) << c.text.size();
        if (!checked)
        {
            EXPECT_EQ(checked.error().message, c.message);
        }
    }
}

TEST_F(SellerProfilesTest, AKeyIsCheckedKeptInTheStoreAndOnlyItsReferenceIsSaved)
{
    SellerProfiles profiles(SellerProfileStore(Durvan::OptionsIniPath(), PRODUCTION), &page, host);
    profiles.SelectCom(1);
    QSignalSpy changed(&profiles, &SellerProfiles::privateKeyChanged);

    // Eighty characters pass the file checks, but they are no RSA key: refused, nothing kept.
    const QString eighty = u"-----BEGIN PRIVATE KEY-----\n"_s + QString(26, u'A') + u"\n-----END PRIVATE KEY-----"_s;
    ASSERT_EQ(eighty.size(), 80);
    EXPECT_FALSE(profiles.LoadKeyText(eighty));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages.first().startsWith(Durvan::PartyTexts::NotAKeyFile()));
    EXPECT_EQ(profiles.GetPrivateKey(), QString());
    EXPECT_EQ(changed.count(), 0);

    const QByteArray pem = newRsaKey();
    ASSERT_TRUE(pem.startsWith("-----BEGIN "));
    ASSERT_TRUE(profiles.LoadKeyText(QString::fromLatin1(pem)));
    const QString reference = profiles.GetPrivateKey();
    EXPECT_TRUE(Durvan::IsSecretReference(reference));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(SavedKeyReference(1), QString()) << "written with the next save";
    ASSERT_TRUE(profiles.Save());
    EXPECT_EQ(SavedKeyReference(1), reference);
    EXPECT_FALSE(settingsFiles().contains(pem.mid(40, 40)));
    ASSERT_TRUE(secrets.fetch(reference).ok());

    // Another profile has no key; coming back gives the reference again.
    profiles.SelectCom(4);
    EXPECT_EQ(profiles.GetPrivateKey(), QString());
    profiles.SelectCom(1);
    EXPECT_EQ(profiles.GetPrivateKey(), reference);
}

TEST_F(SellerProfilesTest, AKeyAnOlderBuildLeftInTheClearMovesIntoTheStore)
{
    const QByteArray pem = newRsaKey();
    const QStringList lines = QString::fromLatin1(pem).trimmed().split(u'\n');
    writeProfile(3, u"mmoComTaxSendPKey.Lines_Count"_s, QString::number(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        writeProfile(3, u"mmoComTaxSendPKey.Lines[%1]"_s.arg(i), lines.at(i));
    writeProfile(5, u"mmoComTaxSendPKey.Lines_Count"_s, u"1"_s);
    writeProfile(5, u"mmoComTaxSendPKey.Lines[0]"_s, u"0A1B2C3D4E"_s);

    SellerProfileStore(Durvan::OptionsIniPath()).MoveClearKeysIntoStore(secrets);
    const QString reference = SavedKeyReference(3);
    ASSERT_TRUE(Durvan::IsSecretReference(reference));
    EXPECT_FALSE(settingsFiles().contains(lines.at(2).toLatin1()));
    EXPECT_TRUE(secrets.fetch(reference).ok());
    EXPECT_TRUE(settingsFiles().contains("0A1B2C3D4E")) << "text that is no key is left alone";
    EXPECT_EQ(SavedKeyReference(5), QString());
}

TEST(PartyValues, ValueByCaptionTakesTheLastMatchAndTheSpecialCaptions)
{
    namespace T = Durvan::PartyTexts;
    const QList<Durvan::CaptionLabel> labels{
        {u"lblCustName"_s, T::NameCaption()}, {u"lblComTell"_s, u"تلفن"_s},  {u"lblComFax"_s, u"Phone"_s},
        {u"lblComWeb"_s, T::NameCaption()},   {u"lblCustTell"_s, u"تلفن"_s}, {u"lblComMobile"_s, u"phone"_s},
    };
    Durvan::CaptionSpecials specials;
    specials.sellerNameLines = {u"فروشگاه نمونه"_s};
    specials.sellerHeading = u"فروشنده"_s;
    specials.customerHeading = u"خریدار"_s;
    const auto read = [](const QString &name) -> QString { return u"<"_s + name + u">"_s; };
    struct Case
    {
        QString caption;
        QString prefix;
        QString value; // "-" for no match
    };
    const QList<Case> cases{
        // "نام" under lblCom is the name memo's first line, though a seller label carries it.
        {T::NameCaption(), u"lblCom"_s, u"فروشگاه نمونه"_s},
        {T::DescriptionCaption(), u"lblCom"_s, QString()},
        {T::HeadingCaption(), u"lblCom"_s, u"فروشنده"_s},
        {T::HeadingCaption(), u"lblCust"_s, u"خریدار"_s},
        {T::NameCaption(), u"lblCust"_s, u"<@CustName>"_s},
        {u"تلفن"_s, u"lblCom"_s, u"<@ComTell>"_s},
        {u"تلفن"_s, u"lblCust"_s, u"<@CustTell>"_s},
        // Letter case is ignored, and the last label that matches wins.
        {u"PHONE"_s, u"lblCom"_s, u"<@ComMobile>"_s},
        {u"تلفن"_s, QString(), u"<@CustTell>"_s},
        {u"فکس"_s, u"lblCom"_s, u"-"_s},
    };
    for (const Case &c : cases)
    {
        QString value = u"-"_s;
        const bool found = Durvan::GetValueByCaption(labels, specials, c.caption, c.prefix, value, read);
        EXPECT_EQ(value, c.value) << c.caption.toStdString() << " " << c.prefix.toStdString();
        EXPECT_EQ(found, c.value != u"-"_s);
    }
    specials.sellerNameLines = {u"نام"_s, u"توضیح فروشگاه"_s};
    QString value;
    Durvan::GetValueByCaption(labels, specials, T::DescriptionCaption(), u"lblCom"_s, value, read);
    EXPECT_EQ(value, u"توضیح فروشگاه"_s);
}

TEST(PartyValues, TheSummaryShowsTheFirstFactThatIsSet)
{
    struct Case
    {
        QHash<QString, QString> values;
        QString summary;
    };
    const QList<Case> cases{
        {{}, QString()},
        {{{u"@CustTell"_s, u"021"_s}, {u"@CustMobile"_s, u" "_s}}, u"Tell : 021"_s},
        {{{u"@CustTell"_s, u"021"_s}, {u"@CustWeb"_s, u"a.ir"_s}}, u"Web : a.ir"_s},
        {{{u"@CustAdr"_s, u"تهران"_s}, {u"@CustPName"_s, u"علی"_s}}, u"Adr : تهران"_s},
    };
    for (const Case &c : cases)
    {
        const auto read = [&c](const QString &name) -> QString {
            return name.endsWith(u".cap"_s) ? name.mid(5).chopped(4) : c.values.value(name);
        };
        EXPECT_EQ(Durvan::CustomerSummaryText(read), c.summary);
    }
}

// The tax send and the numbering take the profile the invoice was made out for from its header,
// so a document opened with another profile is sent for that profile.
TEST(InvoiceSellerProfile, TheHeadersChoiceOrTheFirstProfile)
{
    const std::pair<QString, int> cases[] = {{QString(), 1}, {u"3"_s, 3},  {u"7"_s, 7}, {u"8"_s, 1},
                                             {u"0"_s, 1},    {u"-2"_s, 1}, {u"x"_s, 1}};
    for (const auto &[stored, profile] : cases)
    {
        Invoice invoice;
        invoice.SetHeaderValue(u"SelectedCom"_s, stored);
        EXPECT_EQ(Durvan::InvoiceSellerProfile(invoice), profile) << stored.toStdString();
    }
}
