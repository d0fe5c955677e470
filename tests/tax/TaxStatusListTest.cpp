#include <gtest/gtest.h>

#include "tax/TaxReadingOrder.h"
#include "tax/TaxStatusList.h"

using namespace Qt::Literals::StringLiterals;

TEST(TaxStatusList, TextOfCaptionsAndRows)
{
    struct Case
    {
        QStringList captions;
        TStatusListData rows;
        QString text;
    };
    TStatusListData blank;
    AddBlankLine(blank);
    const Case cases[] = {
        // No captions, no header line; one cell goes behind one tab, every further one behind two.
        {{}, {{u"الف"_s, {u"a"_s}}}, u"الف\n\ta"_s},
        {{}, {{QString(), {u"a"_s, u"b"_s, u"c"_s}}}, u"\ta\t\tb\t\tc"_s},
        {{u"ستون"_s, u"مقدار"_s}, {{u"  "_s, {u"x"_s}}}, u"\tستون\t|\tمقدار\n\tx"_s},
        // A blank row is a line of one tab; a row without cells still gives its (empty) line.
        {{}, blank, u"\t"_s},
        {{}, {{u"C"_s, {}}}, u"C\n"_s},
        // Captions that are blank after trimming give no header line.
        {{u" "_s}, {{QString(), {u"x"_s}}}, u"\tx"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatusListText(c.captions, c.rows), c.text) << c.text.toStdString();
}

TEST(TaxStatusList, LogsGiveErrorsABlankRowAndWarnings)
{
    TLCLogs logs;
    logs.Add(TLCLogTypes::ltWarning, u"bid"_s, u"خریدار"_s, u"w1"_s, -1);
    logs.Add(TLCLogTypes::ltError, u"tins"_s, u"فروشنده"_s, u"e1"_s, -1);
    logs.Add(TLCLogTypes::ltInfo, u"tins"_s, u"فروشنده"_s, u"i1"_s, -1);
    logs.Add(TLCLogTypes::ltError, u"inno"_s, u"سریال"_s, u"e2"_s, -1);
    const TStatusListData rows = LogsStatusListData(logs);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).Caption, u"خطاها :"_s);
    EXPECT_EQ(rows.at(0).Datas, QStringList{u"[فروشنده] : e1"_s});
    EXPECT_EQ(rows.at(1).Caption, QString());
    EXPECT_EQ(rows.at(1).Datas, QStringList{u"[سریال] : e2"_s});
    EXPECT_EQ(rows.at(2).Datas, QStringList{QString()});
    EXPECT_EQ(rows.at(3).Caption, u"اخطارها :"_s);
    // Neither errors nor warnings: still the one blank row.
    EXPECT_EQ(StatusListText({}, LogsStatusListData(TLCLogs())), u"\t"_s);
}

TEST(TaxStatusList, DetailsPutABlankRowWhereTheKindOfLineChanges)
{
    TDataItem item;
    item.Status_msg = u"خطای 1. a\r\nخطای 2. b\r\n \r\nهشدار 3. c"_s;
    item.Taxid = u"T"_s;
    item.Inno = u"12"_s;
    item.Irtaxid = u"R"_s;
    const QString text = StatusListText({}, StatusDetailsData(item));
    EXPECT_EQ(text, u"شرح وضعیت:\n\tخطای 1. a\n\tخطای 2. b\n\t\n\t \n\t\n\tهشدار 3. c\n\t\n"
                    u"شماره منحصر به فرد مالیاتی:\n\tT\nسریال صورتحساب داخلی حافظه مالیاتی:\n\t12\n"
                    u"شماره منحصر به فرد مالیاتی صورتحساب مرجع:\n\tR"_s);
    EXPECT_EQ(StatusDetailsMessage().count(u"\r\n"_s), 1);
}

// The tax system's English words inside a Persian line are set apart as one left-to-right piece,
// from the code before them to their last mark; Persian lines and bare numbers stay as they are.
TEST(TaxReadingOrder, EnglishStretchesAreIsolatedLeftToRight)
{
    const QString lri(QChar(0x2066));
    const QString pdi(QChar(0x2069));
    struct Case
    {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {u"خطای 0100. The taxid is duplicated."_s, u"خطای "_s + lri + u"0100. The taxid is duplicated."_s + pdi},
        {u"خطای 0100. شناسه کالا معتبر نیست"_s, u"خطای 0100. شناسه کالا معتبر نیست"_s},
        {u"12:30 . ارسال صورتحساب با شکست مواجه شد :Connection refused (111)"_s,
         u"12:30 . ارسال صورتحساب با شکست مواجه شد :"_s + lri + u"Connection refused (111)"_s + pdi},
        // Each line of a message on its own; the blanks at a stretch's end stay outside it.
        {u"خطای 1. bad value \r\nاخطار 2. شماره"_s,
         u"خطای "_s + lri + u"1. bad value"_s + pdi + u" \r\nاخطار 2. شماره"_s},
        {u"Invalid fiscal id"_s, lri + u"Invalid fiscal id"_s + pdi},
        // A bracket or quote right before the English word goes with it, or "(tadis)" is drawn
        // "((tadis".
        {u"مقدار (tadis) صحیح نیست."_s, u"مقدار "_s + lri + u"(tadis)"_s + pdi + u" صحیح نیست."_s},
        {u"فیلد \"tvam\" خالی است"_s, u"فیلد "_s + lri + u"\"tvam\""_s + pdi + u" خالی است"_s},
        {u"کد (1234) نادرست"_s, u"کد (1234) نادرست"_s},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsolateLeftToRightRuns(c.text), c.shown) << c.text.toStdString();
}
