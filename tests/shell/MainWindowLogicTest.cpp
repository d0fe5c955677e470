#include <gtest/gtest.h>

#include "foundation/FileFunctions.h"
#include "foundation/SolarCalendarPackage.h"
#include "shell/MainWindowLogic.h"
#include "shell/ShellTexts.h"
#include "shell/startup/RequiredLibraries.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
TEST(QuickAccessNames, CaptionRoundTripsAndSkipsUnknownNames)
{
    const QStringList names = Durvan::QuickAccessNamesFromCaption(u"acSave, acPrint,,actNoSuch ,acNew"_s);
    EXPECT_EQ(names, (QStringList{u"acSave"_s, u"acPrint"_s, u"actNoSuch"_s, u"acNew"_s}));
    const QStringList known =
        Durvan::KnownQuickAccessNames(names, [](const QString &n) { return n != u"actNoSuch"_s; });
    EXPECT_EQ(known, (QStringList{u"acSave"_s, u"acPrint"_s, u"acNew"_s}));
    EXPECT_EQ(Durvan::QuickAccessCaption(known), u"acSave,acPrint,acNew"_s);
    EXPECT_TRUE(Durvan::QuickAccessNamesFromCaption(QString()).isEmpty());
}

TEST(RecentList, KeepsEachPathOnceNewestLastAtMost21)
{
    QStringList list;
    Durvan::AddToRecentList(list, u"/a.qkf"_s);
    Durvan::AddToRecentList(list, u"/b.qkf"_s);
    Durvan::AddToRecentList(list, u"/a.qkf"_s);
    Durvan::AddToRecentList(list, QString());
    EXPECT_EQ(list, (QStringList{u"/b.qkf"_s, u"/a.qkf"_s}));
    // Paths differ by case on Linux.
    Durvan::AddToRecentList(list, u"/A.qkf"_s);
    EXPECT_EQ(list.size(), 3);

    list.clear();
    for (int i = 0; i < 22; ++i)
        Durvan::AddToRecentList(list, u"/f%1.qkf"_s.arg(i));
    EXPECT_EQ(list.size(), Durvan::MaxRecentFiles);
    EXPECT_EQ(list.first(), u"/f1.qkf"_s);
    EXPECT_EQ(list.last(), u"/f21.qkf"_s);
}

TEST(RecentList, ItemTextCutsTheFolderOfLongPaths)
{
    EXPECT_EQ(Durvan::RecentItemText(u"/home/ali/a.qkf"_s), u"a.qkf   (/home/ali/)"_s);
    const QString name = u"invoice.qkf"_s;
    const QString seventy = u"/"_s + QString(70 - 1 - name.size() - 1, u'x') + u"/"_s + name;
    ASSERT_EQ(seventy.size(), 70);
    EXPECT_EQ(Durvan::RecentItemText(seventy), name + u"   ("_s + seventy.left(70 - name.size()) + u")"_s);
    const QString seventyOne = u"/y"_s + seventy.mid(1);
    EXPECT_EQ(Durvan::RecentItemText(seventyOne), name + u"   ("_s + seventyOne.left(66 - name.size()) + u"...)"_s);
}

TEST(RecentList, MenuTextSetsTheNameAndTheFolderApart)
{
    const QString fsi(QChar(0x2068)), lri(QChar(0x2066)), pdi(QChar(0x2069));
    EXPECT_EQ(Durvan::RecentItemMenuText(u"/home/علی/فاکتور کاغذ.qkf"_s),
              fsi + u"فاکتور کاغذ.qkf"_s + pdi + u"   ("_s + lri + u"/home/علی/"_s + pdi + u")"_s);
    // Without its marks it is the plain text, long folders cut the same way.
    const QString longPath = u"/"_s + QString(80, u'x') + u"/a.qkf"_s;
    QString shown = Durvan::RecentItemMenuText(longPath);
    shown.remove(fsi).remove(lri).remove(pdi);
    EXPECT_EQ(shown, Durvan::RecentItemText(longPath));
}

TEST(StatusClock, TimeDayNameAndSolarDate)
{
    // 21 March 2025 is 1 Farvardin 1404, a Friday.
    const QDateTime at(QDate(2025, 3, 21), QTime(9, 5));
    EXPECT_EQ(Durvan::SolarDateText(at.date()), u"1404/01/01"_s);
    const QString text = Durvan::StatusClockText(at);
    EXPECT_TRUE(text.startsWith(u"09:05    "_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"  1404/01/01"_s)) << text.toStdString();
    EXPECT_EQ(Durvan::SolarDayName(at.date()), TPublicUtils::WeekDayName(TDateKind::dkSolar, 0)); // Friday
    EXPECT_EQ(Durvan::SolarDayName(at.date().addDays(1)), TPublicUtils::WeekDayName(TDateKind::dkSolar, 1));
    // 1403/12/30 exists on the official calendar (a leap year).
    EXPECT_EQ(Durvan::SolarDateText(QDate(2025, 3, 20)), u"1403/12/30"_s);
}

TEST(Titles, SheetNameAndDocumentFileName)
{
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069));
    const Durvan::TTitleTexts titles = Durvan::MakeTitleTexts(u"فاکتور فروش"_s, u"/home/ali/d1.qkf"_s);
    EXPECT_EQ(titles.RibbonCaption, u"فاکتور فروش - Durvan"_s);
    EXPECT_EQ(titles.DocumentName, fsi + u"d1.qkf"_s + pdi);
    EXPECT_EQ(titles.ApplicationTitle, fsi + u"d1.qkf"_s + pdi + u" - Durvan"_s);
}

// In a right-to-left caption a Persian name keeps its extension at its end and the program's
// name after it, and a path reads as the folder left to right with the name set apart.
TEST(Titles, PersianFileNamesAndPathsReadInOrder)
{
    const QString fsi(QChar(0x2068)), lri(QChar(0x2066)), pdi(QChar(0x2069));
    const Durvan::TTitleTexts titles = Durvan::MakeTitleTexts(u"فاکتور فروش"_s, u"/home/علی/فاکتور کاغذ.qkf"_s);
    EXPECT_EQ(titles.DocumentName, fsi + u"فاکتور کاغذ.qkf"_s + pdi);
    EXPECT_EQ(titles.ApplicationTitle, fsi + u"فاکتور کاغذ.qkf"_s + pdi + u" - Durvan"_s);
    EXPECT_EQ(Durvan::PathForReading(u"/home/علی/فاکتور کاغذ.qkf"_s),
              lri + u"/home/علی/"_s + fsi + u"فاکتور کاغذ.qkf"_s + pdi + pdi);
    EXPECT_EQ(Durvan::PathForReading(u"a.qkf"_s), lri + fsi + u"a.qkf"_s + pdi + pdi);
}

TEST(Titles, ANewInvoiceBearsTheSheetNameNeverABareDash)
{
    EXPECT_EQ(Durvan::MakeTitleTexts(u"فاکتور فروش"_s, QString()).ApplicationTitle, u"فاکتور فروش - Durvan"_s);
    EXPECT_EQ(Durvan::MakeTitleTexts(QString(), QString()).ApplicationTitle, u"Durvan"_s);
}

TEST(WebServicePanel, ComesForwardOnlyForFailures)
{
    EXPECT_TRUE(Durvan::ApiStateShowsPanel(TQVApiStackItemStatus::asError));
    EXPECT_TRUE(Durvan::ApiStateShowsPanel(TQVApiStackItemStatus::asErrorUnAuth));
    EXPECT_TRUE(Durvan::ApiStateShowsPanel(TQVApiStackItemStatus::asErrorCanRetry));
    EXPECT_TRUE(Durvan::ApiStateShowsPanel(TQVApiStackItemStatus::asErrorAutoRetry));
    for (const auto state :
         {TQVApiStackItemStatus::asQueue, TQVApiStackItemStatus::asDoing, TQVApiStackItemStatus::asRequested,
          TQVApiStackItemStatus::asDone, TQVApiStackItemStatus::asErrorUnAuthHappened})
        EXPECT_FALSE(Durvan::ApiStateShowsPanel(state));
}

TEST(RequiredLibraries, MessageListsEachMissingNameOnItsLine)
{
    const QStringList missing = Durvan::MissingLibraries({{u"one"_s, true}, {u"two"_s, false}, {u"three"_s, false}});
    EXPECT_EQ(missing, (QStringList{u"two"_s, u"three"_s}));
    EXPECT_EQ(Durvan::MissingLibrariesMessage(missing),
              Durvan::ShellTexts::MissingLibrariesHeader() + u"\ntwo\nthree\n"_s);
}

TEST(RequiredLibraries, ThisBuildHasThemAll)
{
    EXPECT_TRUE(Durvan::MissingLibraries(Durvan::ProbeRequiredLibraries()).isEmpty());
}
} // namespace
