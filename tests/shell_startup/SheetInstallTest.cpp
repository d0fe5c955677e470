#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "ShippedSheetPack.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVFilePack.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileTypeHandlers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using ShellTest::NoStarter;
using ShellTest::shippedSheet;

} // namespace

// A pack is installed only when it opens whole, as the program will open it: a sound header over
// a layout or a font that does not load is refused like an unreadable pack, and nothing is put
// in the sheets folder.
TEST(SheetInstall, OnlyAPackThatOpensWholeIsInstalled)
{
    const struct
    {
        const char *name;
        QByteArray pack;
        bool installs;
    } cases[] = {
        {"shipped", shippedSheet(), true},
        {"layout that is no layout", SheetPackTest::WithEntry(shippedSheet(), u"report"_s, "<report><page"), false},
        {"font that is no font", SheetPackTest::WithEntry(shippedSheet(), u"broken.ttf"_s, QByteArray(4096, 'x')),
         false},
    };
    QTemporaryDir given;
    TSheetPackFileReader reader;
    NoStarter starter;
    for (const auto &c : cases)
    {
        QDir(Durvan::GetSheetsFolder()).removeRecursively();
        ASSERT_FALSE(c.pack.isEmpty()) << c.name;
        const QString path = SheetPackTest::WritePack(given, QString::fromLatin1(c.name) + u".qvdi"_s, c.pack);
        ASSERT_FALSE(path.isEmpty()) << c.name;
        // The header reads in every case.
        ASSERT_TRUE(reader.ReadSheetPack(path).has_value()) << c.name;

        FakePrompts prompts;
        TFileTypeHandlers handlers(reader, starter, prompts);
        EXPECT_EQ(handlers.InstallSheetFile(path, true), c.installs) << c.name;
        const QStringList installed = QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files);
        EXPECT_EQ(installed.size(), c.installs ? 1 : 0) << c.name;
        EXPECT_EQ(prompts.messages, c.installs ? QStringList() : QStringList{Durvan::ShellTexts::SheetPackUnreadable()})
            << c.name;
    }
}
