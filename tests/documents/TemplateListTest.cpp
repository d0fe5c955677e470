/*
 * Tests a template list that is kept per sheet code in a Templates.ini file inside a folder. Each
 * test builds a list over a temporary folder and changes it through NewTemplate, ToggleDefault and
 * Remove. It then reads a second, fresh list from disk, so each check sees only what was written.
 * The fixture supplies the clock and the saver. The saver records every template file it writes,
 * so tests can count saves and look up paths. Cases cover name checks, UTF-8 text without a mark,
 * a default that follows removals, other sheets' sections kept as they were, and file entries that
 * are not plain names.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "documents/DocumentTexts.h"
#include "documents/TemplateList.h"

using namespace Qt::Literals::StringLiterals;
using Refusal = TemplateList::Refusal;

namespace
{
struct TemplateFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString folder = dir.filePath(u"Templates"_s);
    qint64 tick = 0;
    // Every call returns a later time than the call before: the fixed start plus 1 ms, then plus 2
    // ms, and so on, so no two readings are equal.
    TemplateList::Clock clock = [this] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4)).addMSecs(++tick); };
    QStringList saved;
    // A path is recorded only after its file was opened and written. A failed open returns false
    // without recording, so `saved` holds only files that exist.
    TemplateList::TemplateSaver saver = [this](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("template");
        saved.append(path);
        return true;
    };

    // Each call reads the list from disk anew, so comparing its result checks what was saved
    // rather than another list's memory.
    TemplateList list(const QString &sheet = u"QVSALES0001"_s)
    {
        TemplateList result(folder, sheet, clock);
        result.ReadList();
        return result;
    }
    // An absent list file gives empty bytes rather than a failure.
    QByteArray listBytes() const
    {
        QFile file(folder + u"/Templates.ini"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The folder is made first because the temporary directory starts without it. The ASSERT
    // leaves only this helper, not the calling test.
    void writeList(const QByteArray &bytes)
    {
        QDir().mkpath(folder);
        QFile file(folder + u"/Templates.ini"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};
} // namespace

TEST_F(TemplateFixture, NamesAreCheckedBeforeAnythingIsSaved)
{
    TemplateList templates = list();
    // Surrounding spaces are dropped: the stored name is "Monthly", as the read-back list shows.
    ASSERT_EQ(templates.NewTemplate(u"  Monthly  "_s, saver), Refusal::None);
    // 31 letters are refused and 30 accepted, so 30 is the longest name. All spaces trims to
    // nothing and counts as a length refusal. "MONTHLY" clashes with "Monthly", so names are
    // compared without case.
    const QList<std::pair<QString, Refusal>> cases{
        {QString(31, u'a'), Refusal::NameLength}, {u"   "_s, Refusal::NameLength},
        {u"a,b"_s, Refusal::NameCharacters},      {u"a=b"_s, Refusal::NameCharacters},
        {u"a\nb"_s, Refusal::NameCharacters},     {u"MONTHLY"_s, Refusal::NameTaken},
        {QString(30, u'a'), Refusal::None},
    };
    for (const auto &[name, refusal] : cases)
        EXPECT_EQ(templates.NewTemplate(name, saver), refusal) << name.toStdString();
    // Only the first name and the 30-letter name reached the saver, so every refusal comes before
    // anything is saved.
    EXPECT_EQ(saved.size(), 2);
    EXPECT_EQ(list().names(), (QStringList{u"Monthly"_s, QString(30, u'a')}));
    EXPECT_EQ(TemplateList::RefusalText(Refusal::NameLength), Durvan::DocumentTexts::TemplateNameLength);
    // A saver that failed has said why: nothing more is said.
    EXPECT_EQ(templates.NewTemplate(u"b"_s, [](const QString &) { return false; }), Refusal::SaverTold);
    EXPECT_TRUE(TemplateList::RefusalText(Refusal::SaverTold).isEmpty());
    // The failed save left no entry behind: still two names on disk.
    EXPECT_EQ(list().names().size(), 2);
}

TEST_F(TemplateFixture, PersianNamesSurviveByteForByteInAFileWithoutMark)
{
    const QString name = u"الگوی فروش ۱۴۰۵ كيك"_s;
    TemplateList templates = list();
    ASSERT_EQ(templates.NewTemplate(name, saver), Refusal::None);
    const QByteArray bytes = listBytes();
    // The list file has no UTF-8 byte order mark, and the name appears as its plain UTF-8 bytes.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains(name.toUtf8()));
    EXPECT_EQ(list().names(), QStringList{name});
    // lines() puts one space before a name that is not the default. The default gets "* " instead,
    // as the next test shows.
    EXPECT_EQ(list().lines(), QStringList{u" "_s + name});
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(QFileInfo(saved.first()).fileName().startsWith(u"QVDT"_s));
    EXPECT_TRUE(saved.first().endsWith(u".qvdt"_s));
}

TEST_F(TemplateFixture, TheDefaultFollowsDeletesAndPointsOnlyAtFilesThatExist)
{
    TemplateList templates = list();
    for (const QString &name : {u"a"_s, u"b"_s, u"c"_s})
        ASSERT_EQ(templates.NewTemplate(name, saver), Refusal::None);
    EXPECT_EQ(templates.lines(), (QStringList{u" a"_s, u" b"_s, u" c"_s}));
    // Index 2 is "c". Marking it makes GetDefaultTemplateFile return the third path the saver
    // wrote.
    EXPECT_EQ(templates.ToggleDefault(2), Refusal::None);
    EXPECT_EQ(list().lines(), (QStringList{u" a"_s, u" b"_s, u"* c"_s}));
    EXPECT_EQ(Durvan::GetDefaultTemplateFile(folder, u"QVSALES0001"_s), saved.at(2));

    // Remove also deletes the template's file. The default at index 2 then moves to index 1.
    EXPECT_EQ(templates.Remove(0), Refusal::None);
    EXPECT_FALSE(QFile::exists(saved.at(0)));
    EXPECT_EQ(list().defaultIndex(), 1) << "the default moved up with its entry";
    // Removing the default entry itself leaves no default (-1).
    EXPECT_EQ(templates.Remove(1), Refusal::None);
    EXPECT_EQ(list().defaultIndex(), -1);
    EXPECT_EQ(list().names(), QStringList{u"b"_s});
    EXPECT_EQ(Durvan::GetDefaultTemplateFile(folder, u"QVSALES0001"_s), std::nullopt);

    EXPECT_EQ(templates.ToggleDefault(0), Refusal::None);
    EXPECT_EQ(templates.ToggleDefault(0), Refusal::None);
    EXPECT_EQ(list().defaultIndex(), -1) << "choosing the default again clears it";
    EXPECT_EQ(templates.ToggleDefault(0), Refusal::None);
    // The file is deleted behind the list's back. The default lookup then gives nothing, FileOf
    // reports FileMissing, and an index past the end reports NothingSelected.
    QFile::remove(saved.at(1));
    EXPECT_EQ(Durvan::GetDefaultTemplateFile(folder, u"QVSALES0001"_s), std::nullopt) << "its file is gone";
    QString path;
    EXPECT_EQ(templates.FileOf(0, path), Refusal::FileMissing);
    EXPECT_EQ(templates.FileOf(5, path), Refusal::NothingSelected);
}

TEST_F(TemplateFixture, ListsOfOtherSheetsAndOlderFilesAreKept)
{
    // A hand-written list with CRLF line ends, a section for another sheet, a UTF-8 first name,
    // and Default=5 past its two entries.
    writeList("[QVBUY0001]\r\nDefault=5\r\nNames=\xd8\xae\xd8\xb1\xdb\x8c\xd8\xaf,b\r\nFiles=QVDT1,QVDT2\r\n");
    TemplateList buying = list(u"QVBUY0001"_s);
    EXPECT_EQ(buying.names(), (QStringList{u"خرید"_s, u"b"_s}));
    EXPECT_EQ(buying.defaultFile(), std::nullopt) << "a default past the end is none";
    TemplateList sales = list();
    // A sheet with no section of its own shows the single NothingFound line.
    EXPECT_EQ(sales.lines(), QStringList{Durvan::DocumentTexts::NothingFound});
    EXPECT_EQ(sales.NewTemplate(u"s"_s, saver), Refusal::None);
    // Saving to the sales section left the buying section exactly as it was.
    EXPECT_EQ(list(u"QVBUY0001"_s).names(), (QStringList{u"خرید"_s, u"b"_s}));
    EXPECT_EQ(list().names(), QStringList{u"s"_s});
    EXPECT_EQ(Durvan::GetDefaultTemplateFile(folder, QString()), std::nullopt);
}

TEST_F(TemplateFixture, AFileEntryThatIsNotAPlainNameIsSkipped)
{
    // The victim file sits beside the Templates folder, one level above it.
    const QString outside = dir.filePath(u"victim.qvdt"_s);
    QFile victim(outside);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.close();
    // Both Files entries carry path parts: one climbs out of the folder and one is absolute.
    // Default=0 points at the first.
    writeList("[QVSALES0001]\nDefault=0\nNames=bad,worse\nFiles=../victim,/tmp/x\n");
    TemplateList templates = list();
    QString path;
    EXPECT_EQ(templates.FileOf(0, path), Refusal::FileMissing);
    EXPECT_EQ(templates.defaultFile(), std::nullopt);
    // Remove still drops the first entry from the list, while the file outside stays.
    EXPECT_EQ(templates.Remove(0), Refusal::None);
    EXPECT_TRUE(QFile::exists(outside)) << "deleting touches only the templates folder";
    EXPECT_EQ(list().names(), QStringList{u"worse"_s});
}
