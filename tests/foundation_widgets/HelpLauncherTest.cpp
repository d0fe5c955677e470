#include <gtest/gtest.h>

#include <QLineEdit>
#include <QUrl>

#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"

using namespace Durvan;
using namespace Qt::Literals::StringLiterals;

namespace
{
QList<QUrl> opened;
bool record(const QUrl &url)
{
    opened.append(url);
    return true;
}
} // namespace

TEST(ShowContextHelp, OpensThePageOfTheControlsKeyword)
{
    setUrlOpener(&record);
    setIsOnline(true);
    QLineEdit edit;
    edit.setProperty("HelpKeyword", u"options.numbering"_s);
    opened.clear();
    ShowContextHelp(&edit);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.constFirst().path().endsWith(u"options.html"_s));
    EXPECT_EQ(opened.constFirst().fragment(), u"numbering"_s);

    edit.setProperty("HelpKeyword", u"a.b.c"_s);
    opened.clear();
    ShowContextHelp(&edit);
    EXPECT_TRUE(opened.isEmpty());

    opened.clear();
    ShowContextHelp(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.constFirst().path().endsWith(u"index.html"_s));
    setIsOnline(false);
    setUrlOpener(nullptr);
}
