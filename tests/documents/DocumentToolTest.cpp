/*
 * Runs the built command-line tool as its own process and checks what it prints, its exit code and
 * what it leaves in the settings file. Each test first writes an INI file with TQVIniFiles. It
 * then runs the tool through tool() or through QProcess objects of its own, and reads the file
 * back to see whether a counter rose. The numbering tests cover dry runs, profile choice, moving
 * the old Actives counter into profile 0, and sixteen copies drawing at once. The templates test
 * covers the popup listing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "documents/DocumentTexts.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
struct ToolRun
{
    // Stays -1 until a run is recorded; tool() always overwrites it with the process's exit code.
    int exitCode = -1;
    QString out;
};

// Starts the tool at the path the build passes in and waits up to 30 seconds for it to finish.
// Returns the exit code and standard output decoded as UTF-8; standard error is dropped.
ToolRun tool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(DURVAN_TOOL_PATH), args);
    process.waitForFinished(30000);
    return ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

QString counter(const QString &path, const QString &section)
{
    QString value;
    TQVIniFiles(path).ReadString(section, u"edtNG1.Text"_s, u"<none>"_s, value);
    return value;
}
} // namespace

TEST(DocumentTool, NumberingNextPrintsAndSavesLikeTheProgram)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Options.ini"_s);
    TQVIniFiles file;
    file.WriteString(u"Actives"_s, u"edtNumber.Text"_s, u"99"_s);
    // Profiles 0 and 2 get the same three parts: a date, a counter starting at 41, and
    // milliseconds.
    for (const QString &section : {u"Numbering"_s, u"Numbering2"_s})
    {
        file.WriteInteger(section, u"cmbNG0.ItemIndex"_s, 9); // Gregorian date
        file.WriteInteger(section, u"cmbNG1.ItemIndex"_s, 1);
        file.WriteString(section, u"edtNG1.Text"_s, u"41"_s);
        file.WriteInteger(section, u"cmbNG2.ItemIndex"_s, 13); // milliseconds
    }
    ASSERT_TRUE(file.SaveToFile(ini).ok());
    // The fixed moment keeps the output the same on every run. It gives 20260321 for the date, and
    // 4 ms prints as 04.
    const QStringList at{u"--at"_s, u"2026-03-21T09:05:07.004"_s};

    ToolRun run = tool(QStringList{u"numbering"_s, u"next"_s, ini, u"--profile"_s, u"2"_s, u"--dry-run"_s} + at);
    EXPECT_EQ(run.exitCode, 0);
    // 20260321 + 42 (counter 41 raised) + 04. The dry run prints the raised number but keeps 41 in
    // the file.
    EXPECT_EQ(run.out, u"202603214204\n"_s);
    EXPECT_EQ(counter(ini, u"Numbering2"_s), u"41"_s);
    // The Actives section would already be gone if the tool had saved the migration.
    EXPECT_TRUE(TQVIniFiles(ini).SectionExist(u"Actives"_s)) << "a dry run writes nothing";

    run = tool(QStringList{u"numbering"_s, u"next"_s, ini, u"--profile"_s, u"2"_s} + at);
    EXPECT_EQ(run.out, u"202603214204\n"_s);
    EXPECT_EQ(counter(ini, u"Numbering2"_s), u"42"_s);
    // Profile 0 took over the old counter as its first part.
    run = tool(QStringList{u"numbering"_s, u"next"_s, ini} + at);
    // Profile 0's first part is now the old counter 99, so the line is 100 + 42 + 04. Its own
    // counter was still 41, since only profile 2's had risen.
    EXPECT_EQ(run.out, u"1004204\n"_s);
    // Once saved, the migration removes the old section.
    EXPECT_FALSE(TQVIniFiles(ini).SectionExist(u"Actives"_s));

    // Exit code 2 marks bad arguments: no file, a profile number out of range, and an --at value
    // that is not a date-time.
    const QList<QStringList> bad{{u"numbering"_s, u"next"_s},
                                 {u"numbering"_s, u"next"_s, ini, u"--profile"_s, u"7"_s},
                                 {u"numbering"_s, u"next"_s, ini, u"--at"_s, u"yesterday"_s}};
    for (const QStringList &args : bad)
        EXPECT_EQ(tool(args).exitCode, 2) << args.join(u' ').toStdString();
}

// Two copies of the program on one profile drew one number twice and set the counter back: each
// draw reads the counter as the file holds it, raises it and writes it back under the file's lock.
TEST(DocumentTool, CopiesDrawingAtOnceNeverDrawOneNumberTwice)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Options.ini"_s);
    TQVIniFiles file;
    file.WriteInteger(u"Numbering"_s, u"cmbNG0.ItemIndex"_s, 1);
    file.WriteString(u"Numbering"_s, u"edtNG0.Text"_s, u"102"_s);
    // The rest of the file, which each draw must keep as it stands.
    file.WriteString(u"Settings"_s, u"actMute.Checked"_s, u"True"_s);
    ASSERT_TRUE(file.SaveToFile(ini).ok());

    constexpr int COPIES = 16;
    std::vector<std::unique_ptr<QProcess>> copies;
    // All sixteen processes start before any is waited on, so their reads and writes of the file
    // overlap.
    for (int i = 0; i < COPIES; ++i)
    {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(QStringLiteral(DURVAN_TOOL_PATH), {u"numbering"_s, u"next"_s, ini});
    }
    QStringList numbers;
    for (const std::unique_ptr<QProcess> &copy : copies)
    {
        ASSERT_TRUE(copy->waitForFinished(30000));
        EXPECT_EQ(copy->exitCode(), 0) << copy->readAllStandardError().toStdString();
        numbers << QString::fromUtf8(copy->readAllStandardOutput()).trimmed();
    }
    // Every number has three digits, so the text sort matches numeric order: 103 to 118, each
    // drawn once.
    numbers.sort();
    QStringList expected;
    for (int number = 103; number < 103 + COPIES; ++number)
        expected << QString::number(number);
    EXPECT_EQ(numbers, expected);
    QString counter;
    TQVIniFiles(ini).ReadString(u"Numbering"_s, u"edtNG0.Text"_s, QString(), counter);
    // 102 raised sixteen times, so no draw was lost to another copy writing an older value back.
    EXPECT_EQ(counter, u"118"_s);
    EXPECT_TRUE(TQVIniFiles(ini).KeyExist(u"Settings"_s, u"actMute.Checked"_s));
}

TEST(DocumentTool, TemplatesListPrintsThePopupLines)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Templates.ini"_s);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The entry at zero-based index 1 (Default=1) gets a leading star and the others a leading
    // space, one name per line.
    file.write(u"[S1]\nDefault=1\nNames=اول,دوم\nFiles=QVDT1,QVDT2\n"_s.toUtf8());
    file.close();
    EXPECT_EQ(tool({u"templates"_s, u"list"_s, ini, u"S1"_s}).out, u" اول\n* دوم\n"_s);
    // A section that is not in the file prints the no-results text rather than failing.
    EXPECT_EQ(tool({u"templates"_s, u"list"_s, ini, u"S2"_s}).out, Durvan::DocumentTexts::NothingFound + u'\n');
    // Leaving out the section argument counts as bad arguments.
    EXPECT_EQ(tool({u"templates"_s, u"list"_s, ini}).exitCode, 2);
}
