#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTemporaryDir>

#include "foundation/DurvanDefines.h"
#include "foundation/ProfilePermissions.h"
#include "foundation/PropertyStore.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr QFileDevice::Permissions OPEN_FOLDER =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions OPEN_FILE =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions OWNER_FOLDER =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OWNER_FILE = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What others may do with a path, as the file system says (the owner's bits as they are).
QFileDevice::Permissions modeOf(const QString &path)
{
    // Qt's "User" bits repeat the owner's for the owner; only the owner, group and other bits count.
    return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

void writeOpen(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, OPEN_FILE));
}
} // namespace

// A profile left readable by others (as earlier versions made it) is closed at start: every
// folder 0700, every file 0600; a link out of the profile is not followed.
TEST(ProfilePermissions, TheProfileIsTheOwnersAlone)
{
    const QString profile = Durvan::GetAppDataFolder();
    QDir(profile).removeRecursively();
    QTemporaryDir outside;
    const QString foreign = outside.filePath(u"foreign.txt"_s);
    writeOpen(foreign);
    const QStringList files{u"Options.ini"_s,       u"qdata.db3"_s,        u"qtax.db3"_s,
                            u"qtax.db3-wal"_s,      u"Durvans/0001.qvd"_s, u"Settings/QVSALE1.ini"_s,
                            u"Templates/a/b.qvdt"_s};
    for (const QString &file : files)
        writeOpen(profile + file);
    for (const QString &folder : {u"Durvans"_s, u"Settings"_s, u"Templates"_s, u"Templates/a"_s, QString()})
        ASSERT_TRUE(QFile::setPermissions(profile + folder, OPEN_FOLDER));
    ASSERT_TRUE(QFile::link(foreign, profile + u"link.txt"_s));

    ASSERT_TRUE(Durvan::KeepProfilePrivate().ok());
    for (const QString &file : files)
        EXPECT_EQ(modeOf(profile + file), OWNER_FILE) << file.toStdString();
    for (const QString &folder : {u"Durvans"_s, u"Settings"_s, u"Templates"_s, u"Templates/a"_s, QString(), u".."_s})
        EXPECT_EQ(modeOf(QDir::cleanPath(profile + folder)), OWNER_FOLDER) << folder.toStdString();
    EXPECT_EQ(modeOf(foreign), OPEN_FILE);

    // A first start makes the profile owner-only before anything is written into it.
    QDir(profile).removeRecursively();
    ASSERT_TRUE(Durvan::KeepProfilePrivate().ok());
    EXPECT_EQ(modeOf(QDir::cleanPath(profile)), OWNER_FOLDER);
}

// Settings written later, into a new file, are owner-only too.
TEST(ProfilePermissions, SettingsAreWrittenOwnerOnly)
{
    const QString file = Durvan::GetAppDataFolder() + u"Fresh.ini"_s;
    QFile::remove(file);
    QObject component;
    component.setObjectName(u"component"_s);
    PropertyStore store(file, u"Section"_s);
    ASSERT_TRUE(store.addItem(&component, "objectName"));
    ASSERT_TRUE(store.Save().ok());
    EXPECT_EQ(modeOf(file), OWNER_FILE);
}

// A folder standing under a data file's name (qdata.db3) was given the file's mode, 0600, which
// shut its owner out of it; it keeps its own.
TEST(ProfilePermissions, AFolderUnderAFilesNameKeepsItsMode)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"qdata.db3"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, OPEN_FOLDER));
    EXPECT_TRUE(Durvan::MakeOwnerOnly(folder));
    EXPECT_EQ(modeOf(folder), OPEN_FOLDER);
    // A file there still becomes the owner's alone.
    const QString file = dir.filePath(u"qtax.db3"_s);
    writeOpen(file);
    EXPECT_TRUE(Durvan::MakeOwnerOnly(file));
    EXPECT_EQ(modeOf(file), OWNER_FILE);
}
