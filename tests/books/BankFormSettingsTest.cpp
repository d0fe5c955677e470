#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "books/BankFormSettings.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsFileUpdate.h"
#include "support/TempHome.h"

using namespace Qt::Literals::StringLiterals;

// The sheet's settings file is written by every copy of the program on the profile. The
// warehouse window wrote its section outside the settings folder's lock, from what it read
// then: a change another copy made meanwhile, or its own, was lost.
TEST(BankFormSettings, SavedUnderTheSettingsFoldersLockWithoutLosingAnotherCopysChange)
{
    DurvanTest::TempHome home;
    const QString path = home.filePath(u"Settings/QVSALES0001.ini"_s);
    Durvan::BankFormSettings settings;
    settings.percentFe = u"12"_s;
    settings.selectedWarehouse = 3;
    settings.reportShowUnitColumn = false;

    // Another copy writes the file while it holds the lock.
    auto otherCopy = std::make_unique<Durvan::SettingsFolderLock>(path);
    ASSERT_TRUE(otherCopy->state().ok());
    Durvan::Result<void> saved;
    std::thread window([&] { saved = settings.Save(path); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    TQVIniFiles other;
    other.WriteString(u"FormMain"_s, u"cmbDecimalPlaces.ItemIndex"_s, u"3"_s);
    const bool written = other.SaveToFile(path).ok();
    otherCopy.reset();
    window.join();
    ASSERT_TRUE(written);
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    EXPECT_EQ(Durvan::BankFormSettings::Load(path), settings);
    QString kept;
    TQVIniFiles(path).ReadString(u"FormMain"_s, u"cmbDecimalPlaces.ItemIndex"_s, QString(), kept);
    EXPECT_EQ(kept, u"3"_s) << "the other copy's change stays";
}
