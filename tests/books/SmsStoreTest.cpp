/*
 * Checks the SMS settings store through an INI file in a temporary folder. Groups and templates
 * are built as TPairedNameDatas and TSMSTemplate and turned into JSON lines with AsJson. SmsStore
 * saves those lines under their own sections; the test compares the file byte for byte and reads
 * the lines back with the Load calls and FromJson. Other tests cover the sample lists a missing or
 * empty list reads as, which JSON lines FromJson and IsListLine accept, and how
 * TemplateLinesFromAnswer turns an answer into lines or a NothingFound error. Each test uses its
 * own QTemporaryDir, so no state carries between tests.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "books/SmsStore.h"
#include "books/WebServiceTexts.h"
#include "support/QtPrinters.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Returns an empty array when the file cannot be opened, so a byte comparison fails instead of the
// test stopping.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper returns only from this helper on failure; the calling test goes
// on, and its later checks are what fail.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST(SmsStore, TheSettingsFileKeepsItsKeysAndAsciiJsonLines)
{
    QTemporaryDir dir;
    // The file does not exist yet, and QTemporaryDir removes the folder with everything in it when
    // the test ends.
    const QString ini = dir.filePath(u"Service.SMS.ini"_s);
    TPairedNameDatas group;
    group.setName(u"مشتریان"_s);
    group.Add(u"09121234567|علی"_s);
    group.Add(u"09351112233"_s);
    TSMSTemplate sms;
    sms.setId(7);
    sms.setName(u"تخفیف"_s);
    // The text holds quotes and a line break, so the expected bytes show how both are escaped
    // inside a JSON string.
    sms.setData(u"سلام \"دوست\"\nخط دوم"_s);
    ASSERT_TRUE(SmsStore::SaveGroups(ini, {group.AsJson()}));
    // Both saves write to the same file, and the expected bytes hold the group section first and
    // then the template section, so the second save keeps the first one's section.
    ASSERT_TRUE(SmsStore::SaveTemplates(ini, TSendSMSMode::ssmRemoteSMSAd, {sms.AsJson()}));

    // UTF-8 with its byte-order mark; the lines themselves are plain ASCII, line breaks included.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "[ServiceSendSMS]\n"
        "lstGroups.Items_Count=1\n"
        "lstGroups.Items[0]={\"name\":\"\\u0645\\u0634\\u062A\\u0631\\u06CC\\u0627\\u0646\",\"datas\":"
        "[\"09121234567|\\u0639\\u0644\\u06CC\",\"09351112233\"]}\n"
        "\n"
        "[RemoteSMSAdTemplates]\n"
        "lstTemplates.Items_Count=1\n"
        "lstTemplates.Items[0]={\"id\":7,\"name\":\"\\u062A\\u062E\\u0641\\u06CC\\u0641\",\"data\":"
        "\"\\u0633\\u0644\\u0627\\u0645 \\\"\\u062F\\u0648\\u0633\\u062A\\\"\\u000A\\u062E\\u0637 "
        "\\u062F\\u0648\\u0645\"}\n"
        "\n";
    EXPECT_EQ(readAll(ini), expected);

    // The loaded line must equal the one AsJson gave, so the escaping survives a save and a load
    // unchanged.
    EXPECT_EQ(SmsStore::LoadGroups(ini), QStringList{group.AsJson()});
    // value(0) gives a default-constructed QString when the list is empty, instead of reading past
    // its end.
    const std::optional<TSMSTemplate> back =
        TSMSTemplate::FromJson(SmsStore::LoadTemplates(ini, TSendSMSMode::ssmRemoteSMSAd).value(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Id(), 7u);
    EXPECT_EQ(back->Data(), sms.Data());
}

TEST(SmsStore, AMissingOrEmptyListReadsAsTheSamples)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Service.SMS.ini"_s);
    // Nothing has been written yet, so a file that does not exist reads as the samples.
    EXPECT_EQ(SmsStore::LoadGroups(ini), SmsStore::SampleGroups());
    // Saving an empty list reads back as the samples too, not as an empty list.
    ASSERT_TRUE(SmsStore::SaveGroups(ini, {}));
    EXPECT_EQ(SmsStore::LoadGroups(ini), SmsStore::SampleGroups());
    // No templates were saved for ssmSMSAd, so that mode's list also reads as the samples.
    EXPECT_EQ(SmsStore::LoadTemplates(ini, TSendSMSMode::ssmSMSAd), SmsStore::SampleTemplates());

    // Five groups, two of them with numbers; five templates 10..14 that greet from the seller.
    int withNumbers = 0;
    for (const QString &line : SmsStore::SampleGroups())
    {
        const std::optional<TPairedNameDatas> sample = TPairedNameDatas::FromJson(line);
        ASSERT_TRUE(sample);
        withNumbers += sample->Datas().isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(SmsStore::SampleGroups().size(), 5);
    EXPECT_EQ(withNumbers, 2);
    quint32 id = 10;
    for (const QString &line : SmsStore::SampleTemplates())
    {
        const std::optional<TSMSTemplate> sample = TSMSTemplate::FromJson(line);
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->Id(), id++);
        // section(u'\n', 0, 0) keeps only the text before the first line break, so the first line
        // of each template must hold the marked field.
        EXPECT_TRUE(sample->Data().section(u'\n', 0, 0).contains(u"==مشخصات.نام=="_s));
    }
}

TEST(SmsStore, LinesAreReadTolerantlyAndRefusedWhenUnreadable)
{
    // The id is a JSON string of digits, and FromJson still reads it as the number 42.
    const std::optional<TSMSTemplate> numericText =
        TSMSTemplate::FromJson(u"{\"id\":\"42\",\"name\":\"n\",\"data\":\"d\"}"_s);
    ASSERT_TRUE(numericText);
    EXPECT_EQ(numericText->Id(), 42u);
    // Refused in turn: text that is not JSON, an id string without digits, an array instead of an
    // object, and a name given as a number.
    for (const QString &bad : {u"not json at all"_s, u"{\"id\":\"x\",\"name\":\"n\"}"_s, u"[1,2]"_s, u"{\"name\":5}"_s})
        EXPECT_FALSE(TSMSTemplate::FromJson(bad)) << bad.toStdString();
    // A datas array must hold strings; a single number in it refuses the whole group.
    EXPECT_FALSE(TPairedNameDatas::FromJson(u"{\"name\":\"g\",\"datas\":[1]}"_s));
    // Spaces around the object make the line not count as a list line, while an object with an
    // empty name does count.
    EXPECT_FALSE(SmsStore::IsListLine(u"  {\"a\":1}  "_s));
    EXPECT_TRUE(SmsStore::IsListLine(u"{\"name\":\"\"}"_s));

    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Service.SMS.ini"_s);
    // CRLF line endings and no byte-order mark, unlike the files SaveGroups writes; the loader
    // still finds the one item.
    writeAll(ini, "[ServiceSendSMS]\r\nlstGroups.Items_Count=1\r\nlstGroups.Items[0]=broken\r\n");
    // An unreadable line is kept as it stands; the window reports it when it is clicked.
    EXPECT_EQ(SmsStore::LoadGroups(ini), QStringList{u"broken"_s});
}

// The answer's objects come back as lines with their keys in sorted order and non-ASCII escaped,
// and an object holding only an id is kept. An answer that is not a list gives the NothingFound
// error.
TEST(SmsStore, TheMakersTemplateListBecomesAsciiLines)
{
    const Durvan::Result<QStringList> lines =
        SmsStore::TemplateLinesFromAnswer(u"[{\"id\":5,\"name\":\"الگو\",\"data\":\"x\"},{\"id\":6}]"_s);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines.value(),
              (QStringList{u"{\"data\":\"x\",\"id\":5,\"name\":\"\\u0627\\u0644\\u06AF\\u0648\"}"_s, u"{\"id\":6}"_s}));
    const Durvan::Result<QStringList> none = SmsStore::TemplateLinesFromAnswer(u"{\"a\":1}"_s);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, WebServiceTexts::NothingFound);
}
