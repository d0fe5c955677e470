/*
 * Tests that sheet ids resolve to installed sheet-pack files, and that bundled sheets are
 * installed only once. Each test starts from a fresh settings folder. The lookup test writes one
 * readable pack and one unreadable file into the sheets folder, then checks a table of ids through
 * a fake chooser. The install test copies the sales pack and a broken file into a bundle folder
 * and installs from it twice.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../sheet/SheetPackTestSupport.h"
#include "ShellFakes.h"
#include "foundation/DurvanDefines.h"
#include "shell/startup/FileTypeHandlers.h"
#include "shell/startup/SheetLoading.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
using SheetPackTest::PackBytes;
using SheetPackTest::WriteFile;

// Refuses every restart, so the file-type handlers built in the install test can never relaunch
// the program.
class NoStarter final : public IProgramStarter
{
public:
    bool StartAgain(const QStringList &) override { return false; }
};

// Pack text whose GID, LISTSHEET1, is the id the lookup test expects to find; PackBytes turns it
// into file bytes.
const QString LIST_SHEET = uR"([Info]
GID=LISTSHEET1
Groups=1
[Settings]
AppBuild=1007
[Table]
Caption=Goods
Cols=2
name0=radif
name1=name
)"_s;

class SheetLoading : public ::testing::Test
{
protected:
    // A fresh settings folder means the sheets folder holds only what each test writes into it.
    void SetUp() override { FreshSettingsFolder(); }

    // Holds the bundle folders of the install test and is deleted with the fixture.
    QTemporaryDir dir;
};
} // namespace

TEST_F(SheetLoading, SheetIdLookup)
{
    TSheetPackFileReader reader;
    const QString installed = Durvan::GetSheetsFolder() + u"0abc.qvd"_s;
    WriteFile(installed, PackBytes(LIST_SHEET));
    // No case in the table returns this file, so an unreadable pack is skipped rather than ending
    // the lookup.
    WriteFile(Durvan::GetSheetsFolder() + u"0broken.qvd"_s, "broken");
    FakeSheetChooser chooser;
    chooser.answer = u"/chosen.qvd"_s;

    struct Case
    {
        QString id;
        std::optional<QString> file;
        bool asksChooser;
    };
    // Of the ids that match no installed sheet, only "abcde" reaches the chooser, and its answer
    // is returned unchanged; the others give nullopt without asking.
    const Case cases[] = {
        {u"LISTSHEET1"_s, installed, false},     {u"  listsheet1 "_s, installed, false}, // trimmed, any letter case
        {u"NOSUCHSHEET"_s, std::nullopt, false}, {u"abcdef"_s, std::nullopt, false},
        {u"0"_s, std::nullopt, false},           {u"abcd"_s, std::nullopt, false},
        {u"  abcd   "_s, std::nullopt, false},   {u"abcde"_s, u"/chosen.qvd"_s, true},
    };
    for (const Case &c : cases)
    {
        // Cleared for each case so the check below sees only that case's question.
        chooser.asked.clear();
        EXPECT_EQ(Durvan::FindSheetFileForId(c.id, reader, &chooser), c.file) << c.id.toStdString();
        EXPECT_EQ(!chooser.asked.isEmpty(), c.asksChooser) << c.id.toStdString();
    }
    // A cancelled chooser, or none at all.
    chooser.answer.clear();
    // An empty answer counts as a cancelled choice, and a null chooser is allowed; both give
    // nullopt.
    EXPECT_EQ(Durvan::FindSheetFileForId(u"abcde"_s, reader, &chooser), std::nullopt);
    EXPECT_EQ(Durvan::FindSheetFileForId(u"abcde"_s, reader, nullptr), std::nullopt);
}

TEST_F(SheetLoading, BundledSheetsAreInstalledOnce)
{
    QDir().mkpath(dir.path() + u"/bundle"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(DURVAN_SALES_SHEET), dir.path() + u"/bundle/sales.qvd"_s));
    WriteFile(dir.path() + u"/bundle/broken.qvd"_s, "broken");
    TSheetPackFileReader reader;
    FakePrompts prompts;
    NoStarter starter;
    TFileTypeHandlers handlers(reader, starter, prompts);

    // Only the readable pack is installed, and the result lists the ids it installed; the broken
    // file is skipped without any message.
    EXPECT_EQ(Durvan::InstallBundledSheets(dir.path() + u"/bundle"_s, reader, handlers), QStringList{u"QVSALES0001"_s});
    EXPECT_TRUE(Durvan::FindInstalledSheet(reader, u"QVSALES0001"_s));
    // A second run finds QVSALES0001 already installed, installs nothing and leaves exactly one
    // .qvd file.
    EXPECT_EQ(Durvan::InstallBundledSheets(dir.path() + u"/bundle"_s, reader, handlers), QStringList());
    EXPECT_EQ(QDir(Durvan::GetSheetsFolder()).entryList({u"*.qvd"_s}, QDir::Files).size(), 1);
    EXPECT_TRUE(prompts.messages.isEmpty());
    // A bundle folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(Durvan::InstallBundledSheets(dir.path() + u"/nothing"_s, reader, handlers), QStringList());
}
