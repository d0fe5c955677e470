#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include "ProfileFields.h"
#include "ShellFakes.h"
#include "foundation/PropertyStore.h"
#include "foundation/QVIniFile.h"
#include "foundation/SecretStore.h"
#include "foundation/SettingsKeys.h"
#include "shell/TaxQueueShellHost.h"
#include "shell/parties/SellerProfileStore.h"
#include "shell/parties/SellerProfiles.h"
#include "support/OldControls.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QString PRODUCTION = u"https://tp.tax.gov.ir/requestsmanager"_s;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

SellerProfile everyFieldSet()
{
    SellerProfile value;
    int n = 0;
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        ++n;
        if (field.lines)
            value.*field.lines = {u"خط یک %1"_s.arg(n), u"line two"_s};
        else if (field.text)
            value.*field.text = u"مقدار %1"_s.arg(n);
        else
            value.*field.number = 1;
    }
    value.keyReference = Durvan::SecretReference(u"seller-key"_s);
    return value;
}

class SellerProfileStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { FreshSettingsFolder(); }

    SellerProfileStore store{Durvan::OptionsIniPath(), PRODUCTION};
};
} // namespace

// A section as an older build wrote it reads field by field; a key missing takes its default,
// the list its lines up to what the section holds, a key text that is no reference none.
TEST_F(SellerProfileStoreTest, AnOlderFileReadsTheSame)
{
    writeText(Durvan::OptionsIniPath(), u"[Settings]\nedtCom2.Text=شعبه\n"
                                        "[Com2]\nedtComBCode.Text=411111111111\nedtComTaxId.Text=A1B2C3\n"
                                        "cmbComTaxSendMode.ItemIndex=1\nmmoComName.Lines_Count=9\n"
                                        "mmoComName.Lines[0]=فروشگاه نمونه\nmmoComName.Lines[1]=لوازم\n"
                                        "txtimgArm.Text=/pictures/logo.png\ntxtComEmza.Text=/pictures/sign.png\n"
                                        "mmoComTaxSendPKey.Lines_Count=1\nmmoComTaxSendPKey.Lines[0]=MIIEvQ\n"_s);
    const Durvan::Result<SellerProfile> read = store.Read(2);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    const SellerProfile &seller = read.value();
    EXPECT_EQ(seller.economicCode, u"411111111111"_s);
    EXPECT_EQ(seller.taxMemoryId, u"A1B2C3"_s);
    EXPECT_EQ(seller.sendMode, 1);
    EXPECT_EQ(seller.logo, u"/pictures/logo.png"_s);
    EXPECT_EQ(seller.signature, u"/pictures/sign.png"_s);
    EXPECT_EQ(seller.sendAddress, PRODUCTION) << "a profile naming no address sends to the tax system";
    EXPECT_EQ(seller.phone, QString());
    EXPECT_EQ(seller.keyReference, QString()) << "text that is no reference reads as none";
    ASSERT_GE(seller.nameLines.size(), 2);
    EXPECT_EQ(seller.nameLines.mid(0, 2), (QStringList{u"فروشگاه نمونه"_s, u"لوازم"_s}));
    EXPECT_LE(seller.nameLines.size(), 9);

    // As the file holds it, for the tax send: no address is no address.
    EXPECT_EQ(store.ReadStored(2).value().sendAddress, QString());
    // The old store over the page's controls reads the same section alike.
    QObject fields;
    MakeProfileFields(fields);
    PropertyStore old(Durvan::OptionsIniPath(), Durvan::SellerProfileSection(2));
    DurvanTest::BindOldControls(old, fields, Durvan::SellerProfileKeys(PRODUCTION));
    ASSERT_TRUE(old.Load(PropertyStore::MissingKeys::RestoreDefault).ok());
    EXPECT_EQ(fields.findChild<ProfileField *>(u"mmoComName"_s)->Lines, seller.nameLines);
    EXPECT_EQ(fields.findChild<ProfileField *>(u"cmbComTaxSendAdr"_s)->Text, seller.sendAddress);

    // No file at all: a profile never saved.
    QFile::remove(Durvan::OptionsIniPath());
    EXPECT_EQ(store.Read(5).value(), store.Blank());
}

// What the store writes, the old store over the page's controls reads back field for field, and
// the other profiles and sections stay as they were.
TEST_F(SellerProfileStoreTest, AProfileWrittenReadsBackHereAndInTheOldBuild)
{
    ASSERT_TRUE(WriteMainSetting(u"edtCom1.Text"_s, u"اصلی"_s));
    const SellerProfile first = everyFieldSet();
    ASSERT_TRUE(store.Write(1, first).ok());
    SellerProfile third = store.Blank();
    third.economicCode = u"14000000000"_s;
    ASSERT_TRUE(store.Write(3, third).ok());

    EXPECT_EQ(store.Read(1).value(), first);
    EXPECT_EQ(store.Read(3).value(), third);
    EXPECT_EQ(store.ReadStored(1).value(), first) << "every key was written";

    QObject fields;
    MakeProfileFields(fields);
    PropertyStore old(Durvan::OptionsIniPath(), Durvan::SellerProfileSection(1));
    DurvanTest::BindOldControls(old, fields, Durvan::SellerProfileKeys(PRODUCTION));
    ASSERT_TRUE(old.Load(PropertyStore::MissingKeys::RestoreDefault).ok());
    for (const Durvan::SellerProfileField &field : Durvan::SellerProfileFields())
    {
        const ProfileField *control = fields.findChild<ProfileField *>(field.key.left(field.key.indexOf(u'.')));
        ASSERT_NE(control, nullptr) << field.key.toStdString();
        if (field.lines)
            EXPECT_EQ(control->Lines, first.*field.lines) << field.key.toStdString();
        else if (field.text)
            EXPECT_EQ(control->Text, first.*field.text) << field.key.toStdString();
        else
            EXPECT_EQ(control->ItemIndex, first.*field.number) << field.key.toStdString();
    }
    QString name;
    TQVIniFiles(Durvan::OptionsIniPath()).ReadString(Durvan::SettingsSection(), u"edtCom1.Text"_s, QString(), name);
    EXPECT_EQ(name, u"اصلی"_s);
}

// The private key stays in the secret store: a profile keeps a reference or nothing, and no
// line of an older key's text stays behind it.
TEST_F(SellerProfileStoreTest, OnlyAKeyReferenceIsWritten)
{
    writeText(Durvan::OptionsIniPath(), u"[Com4]\nmmoComTaxSendPKey.Lines_Count=2\n"
                                        "mmoComTaxSendPKey.Lines[0]=-----BEGIN PRIVATE KEY-----\n"
                                        "mmoComTaxSendPKey.Lines[1]=MIIEvQ\n"_s);
    const QByteArray before = fileBytes(Durvan::OptionsIniPath());
    SellerProfile withText = store.Blank();
    withText.keyReference = u"-----BEGIN PRIVATE KEY-----"_s;
    EXPECT_FALSE(store.Write(4, withText).ok());
    EXPECT_FALSE(store.WriteKeyReference(4, u"MIIEvQ"_s).ok());
    EXPECT_EQ(fileBytes(Durvan::OptionsIniPath()), before) << "nothing is written then";

    const QString reference = Durvan::SecretReference(u"seller-4-key"_s);
    ASSERT_TRUE(store.WriteKeyReference(4, reference).ok());
    EXPECT_EQ(store.Read(4).value().keyReference, reference);
    EXPECT_FALSE(fileBytes(Durvan::OptionsIniPath()).contains("MIIEvQ"));
    ASSERT_TRUE(store.WriteKeyReference(4, QString()).ok());
    EXPECT_EQ(store.Read(4).value().keyReference, QString());
}

TEST_F(SellerProfileStoreTest, ANumberBeyondTheSevenProfilesIsRefused)
{
    for (const int beyond : {0, -1, 8, 100})
    {
        EXPECT_FALSE(store.Read(beyond).ok()) << beyond;
        EXPECT_FALSE(store.ReadStored(beyond).ok()) << beyond;
        EXPECT_FALSE(store.Write(beyond, everyFieldSet()).ok()) << beyond;
        EXPECT_FALSE(store.WriteKeyReference(beyond, QString()).ok()) << beyond;
    }
    EXPECT_FALSE(QFile::exists(Durvan::OptionsIniPath())) << "no section was written for them";
    EXPECT_TRUE(store.Read(7).ok());
}

// The tax send checks, asks and sends with the chosen profile as saved, which the profiles read
// when it was chosen: however often it is asked for, the file is not read again.
TEST_F(SellerProfileStoreTest, TheTaxSendReadsNoFileForTheChosenProfile)
{
    SellerProfile saved = store.Blank();
    saved.economicCode = u"411111111111"_s;
    saved.taxMemoryId = u"A1B2C3"_s;
    saved.keyReference = Durvan::SecretReference(u"seller-key"_s);
    ASSERT_TRUE(store.Write(2, saved).ok());

    ShownProfile page;
    SellerProfiles profiles(store, &page, SellerProfilesHost());
    profiles.SelectCom(2);
    const int reads = profiles.store().reads();
    TaxQueueShellHost::Hooks hooks;
    hooks.selectedProfile = [] { return 2; };
    hooks.savedProfile = [&profiles](int profile) { return profiles.SavedProfile(profile); };
    const TaxQueueShellHost host(std::move(hooks));

    EXPECT_FALSE(profiles.TaxIdentityUnsaved());
    for (int i = 0; i < 3; ++i)
    {
        const SellerTaxIdentity seller = host.CurrentSeller();
        EXPECT_EQ(seller.economicCode, saved.economicCode);
        EXPECT_EQ(seller.taxMemoryId, saved.taxMemoryId);
        EXPECT_EQ(seller.sendAddress, PRODUCTION);
        EXPECT_EQ(seller.keyReference, saved.keyReference);
    }
    // The page edited and not saved: the send still reads what was saved, and knows it differs.
    page.shown.taxMemoryId = u"D4E5F6"_s;
    EXPECT_TRUE(profiles.TaxIdentityUnsaved());
    EXPECT_EQ(host.CurrentSeller().taxMemoryId, u"A1B2C3"_s);
    EXPECT_EQ(profiles.store().reads(), reads);
    ASSERT_TRUE(profiles.Save());
    EXPECT_FALSE(profiles.TaxIdentityUnsaved());
    EXPECT_EQ(host.CurrentSeller().taxMemoryId, u"D4E5F6"_s);
    EXPECT_EQ(profiles.store().reads(), reads);
}

// The seller page may be made after the profile was chosen: it shows the value from then on,
// and the value stands alone before.
TEST_F(SellerProfileStoreTest, TheProfileNeedsNoPageAndAPageMadeLaterShowsIt)
{
    SellerProfile saved = store.Blank();
    saved.phone = u"021-1234"_s;
    saved.logo = u"/pictures/logo.png"_s;
    ASSERT_TRUE(store.Write(3, saved).ok());
    SellerProfiles profiles(store, nullptr, SellerProfilesHost());
    profiles.SelectCom(3);
    EXPECT_EQ(profiles.Current(), saved);

    ShownProfile page;
    profiles.setView(&page);
    EXPECT_EQ(page.shown.phone, u"021-1234"_s);
    EXPECT_EQ(page.shown.sendAddress, PRODUCTION);
    page.shown.logo = u"/pictures/other.png"_s;
    EXPECT_EQ(profiles.Current().logo, u"/pictures/other.png"_s);
}

// The tax send asks to save the seller page first only when the page shows another tax identity
// than the file keeps. A fresh profile shows the blank one's defaults (the tax system's address)
// over a file that holds nothing: nothing was typed, and the send must not ask.
TEST_F(SellerProfileStoreTest, AFreshProfileHasNoUnsavedTaxIdentity)
{
    struct Case
    {
        const char *what;
        bool page;
        // The main settings file before the profile is chosen; empty: no file.
        QString file;
        // What is typed on the page afterwards.
        QString economicCode;
        bool unsaved;
    };
    const Case cases[] = {
        {"fresh profile, no page made", false, QString(), QString(), false},
        {"fresh profile, page made", true, QString(), QString(), false},
        {"fresh profile, a code typed", true, QString(), u"411111111111"_s, true},
        {"saved by an older build without the address", true, u"[Com1]\nedtComBCode.Text=411111111111\n"_s, QString(),
         true},
        {"saved with its address", true,
         u"[Com1]\nedtComBCode.Text=411111111111\ncmbComTaxSendAdr.Text="_s + PRODUCTION + u'\n', QString(), false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshSettingsFolder();
        if (!c.file.isEmpty())
            writeText(Durvan::OptionsIniPath(), c.file);
        ShownProfile page;
        SellerProfiles profiles(store, c.page ? &page : nullptr, SellerProfilesHost());
        profiles.SelectCom(1);
        if (!c.economicCode.isEmpty())
            page.shown.economicCode = c.economicCode;
        EXPECT_EQ(profiles.TaxIdentityUnsaved(), c.unsaved);
    }
}
