#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "ShippedSheetPack.h"
#include "foundation/DurvanDefines.h"
#include "foundation/QVFilePack.h"
#include "sheet/Invoice.h"
#include "sheet/SheetLimits.h"
#include "shell/ShellTexts.h"
#include "shell/startup/FileTypeHandlers.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using ShellTest::NoStarter;
using ShellTest::shippedSheet;

} // namespace

// A sheet whose configuration gives a count, size or index no real sheet reaches (it would loop
// or fill memory at every start) is refused when it is installed and when it is opened, with a
// message that names the sheet and what is wrong; nothing is installed.
TEST(SheetInstall, ASheetOverABoundIsRefusedAtInstallAndAtLoad)
{
    const QString many = QString(u"1,"_s).repeated(Durvan::SheetLimits::MAX_LIST_ITEMS) + u'1';
    TQVFilePack fonts;
    ASSERT_TRUE(fonts.LoadFromBytes(shippedSheet()));
    for (int i = 0; i <= Durvan::SheetLimits::MAX_FONTS; ++i)
        fonts.AddFile(u"f%1.ttf"_s.arg(i), QByteArray("font"));
    const struct
    {
        const char *name;
        QByteArray pack;
        QString named; // what the message names
    } cases[] = {
        {"end fields", SheetPackTest::WithConfigKeys(shippedSheet(), {{u"EndCalcs"_s, u"Count"_s, u"2000000000"_s}}),
         u"Count"_s},
        {"columns", SheetPackTest::WithConfigKeys(shippedSheet(), {{u"Table"_s, u"Cols"_s, u"2000000000"_s}}),
         u"Cols"_s},
        {"default rows",
         SheetPackTest::WithConfigKeys(shippedSheet(), {{u"Table"_s, u"DefRowCount"_s, u"2000000000"_s}}),
         u"DefRowCount"_s},
        {"row height", SheetPackTest::WithConfigKeys(shippedSheet(), {{u"Table"_s, u"RowHeight"_s, u"2000000000"_s}}),
         u"RowHeight"_s},
        {"field width", SheetPackTest::WithConfigKeys(shippedSheet(), {{u"EndCalcs"_s, u"width0"_s, u"-2000000000"_s}}),
         u"width0"_s},
        {"unit column", SheetPackTest::WithConfigKeys(shippedSheet(), {{u"Table"_s, u"vahed"_s, u"2000000000"_s}}),
         u"vahed"_s},
        {"summed columns", SheetPackTest::WithConfigKeys(shippedSheet(), {{u"Table"_s, u"CS"_s, many}}), u"CS"_s},
        {"configuration length",
         SheetPackTest::WithConfigKeys(shippedSheet(), {{u"Resource"_s, u"big"_s, QString(1100 * 1024, u'x')}}),
         u"config.ini"_s},
        {"fonts", fonts.SaveToBytes(), QString::number(Durvan::SheetLimits::MAX_FONTS)},
    };
    QTemporaryDir given;
    TSheetPackFileReader reader;
    NoStarter starter;
    for (const auto &c : cases)
    {
        QDir(Durvan::GetSheetsFolder()).removeRecursively();
        const QString path = SheetPackTest::WritePack(given, QString::fromLatin1(c.name) + u".qvdi"_s, c.pack);
        ASSERT_FALSE(path.isEmpty()) << c.name;

        FakePrompts prompts;
        TFileTypeHandlers handlers(reader, starter, prompts);
        EXPECT_FALSE(handlers.InstallSheetFile(path, true)) << c.name;
        EXPECT_TRUE(QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files).isEmpty()) << c.name;
        ASSERT_EQ(prompts.messages.size(), 1) << c.name;
        const QString message = prompts.messages.first();
        EXPECT_TRUE(message.startsWith(Durvan::ShellTexts::SheetPackUnreadable())) << c.name;
        // By the sheet's name, or its file's while the configuration is not read.
        const QString sheetName = c.named == u"config.ini"_s ? QFileInfo(path).fileName() : u"فاکتور فروش"_s;
        EXPECT_TRUE(message.contains(sheetName)) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.named)) << c.name << ": " << message.toStdString();

        // A copy that is already in the sheets folder is refused when opened, the same way.
        Invoice invoice;
        EXPECT_EQ(invoice.LoadSheet(path), TSheetReadOutcome::Unreadable) << c.name;
        EXPECT_FALSE(invoice.SheetLoaded()) << c.name;
        EXPECT_TRUE(invoice.SheetRefusalMessage().contains(c.named)) << c.name;
    }
}
