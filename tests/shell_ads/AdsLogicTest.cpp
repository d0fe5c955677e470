/*
 * Tests AdsFeed's query building and page scan, and the fixed remark list with its random pick.
 * BuildQuery keeps its fields in a set order, picks the ui value from the flag and percent-escapes
 * the sheet id. PageHasElementId must match only a real id attribute, in any case, quoted or not.
 * It must reject data-id, a longer id, plain text and commented-out markup.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "shell/ads/AdsFeed.h"
#include "shell/ads/AdsRemarks.h"
#include "toolwindows/ToolWindowTexts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
TEST(AdsFeed, QueryCarriesTheFieldsInOrderWithTheSheetOnlyWhenLoaded)
{
    // An empty sheet id leaves pgid out entirely, and false gives ui=white.
    EXPECT_EQ(AdsFeed::BuildQuery(0, false, u"41235"_s, QString()), u"build=1007&index=0&ui=white&rkey=41235"_s);
    // The space and "&" are escaped so the sheet name cannot split the query into extra fields.
    EXPECT_EQ(AdsFeed::BuildQuery(17, true, u"9"_s, u"QV SALES&1"_s),
              u"build=1007&index=17&ui=dark&rkey=9&pgid=QV%20SALES%261"_s);
}

TEST(AdsFeed, FindsTheUpdateElementByIdInAnyCase)
{
    const QList<std::pair<QString, bool>> cases{
        {u"<div id=\"NewDurvanUpdate\"></div>"_s, true},
        {u"<SPAN class=x ID='newdurvanupdate'>v</SPAN>"_s, true},
        {u"<p id=NewDurvanUpdate>"_s, true},
        {u"<p data-id=\"NewDurvanUpdate\">"_s, false},
        {u"<p id=\"NewDurvanUpdate2\">"_s, false},
        {u"NewDurvanUpdate as plain text"_s, false},
        {u"<!-- <div id=\"NewDurvanUpdate\"> -->"_s, false},
    };
    for (const auto &[html, found] : cases)
        EXPECT_EQ(AdsFeed::PageHasElementId(html, u"NewDurvanUpdate"_s), found) << html.toStdString();
}

TEST(AdsRemarks, TwentySayingsOfThreeSpeakersPickedAtRandom)
{
    using namespace Durvan::ToolWindowTexts;
    const QStringList &remarks = Durvan::AdsRemarks();
    ASSERT_EQ(remarks.size(), 20);
    int god = 0, ali = 0, prophet = 0;
    for (const QString &remark : remarks)
    {
        // Section 0 up to 0 is the text before the first ": ", the speaker.
        const QString speaker = remark.section(u": "_s, 0, 0);
        god += speaker == SpeakerGod();
        ali += speaker == SpeakerAli();
        prophet += speaker == SpeakerProphet();
        EXPECT_FALSE(remark.section(u": "_s, 1).trimmed().isEmpty());
    }
    EXPECT_EQ(god, 5);
    EXPECT_EQ(ali, 10);
    EXPECT_EQ(prophet, 5);
    AdsFeed feed;
    QSet<QString> seen;
    // Sixty draws without a fixed seed only check that the pick is not stuck on one remark.
    for (int i = 0; i < 60; ++i)
    {
        const QString remark = feed.GetRemark();
        EXPECT_TRUE(remarks.contains(remark));
        seen.insert(remark);
    }
    EXPECT_GT(seen.size(), 1);
}
} // namespace
