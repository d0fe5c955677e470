/*
 * Tests how numbering profiles compose a number from up to a fixed count of parts, and how the
 * counter part rises and is saved. Free functions turn one part into text (GetNumberingValue) and
 * read or write a profile's parts in an INI file. Numbering loads, draws and saves against one
 * file path, using a clock and a prompt object the fixture supplies. Drawing rereads the counter
 * from the file each time, so two Numbering objects on one file take turns. The later tests cover
 * confirmation prompts, failed saves, drafts that are committed or given back, and the options
 * page saving only the fields the user changed.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../foundation/FileSizeLimit.h"
#include "ShellFakes.h"
#include "documents/DocumentTexts.h"
#include "documents/Numbering.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::TNumbering;

namespace
{
// Nowruz 1405, a little after nine in the morning.
const QDateTime MOMENT(QDate(2026, 3, 21), QTime(9, 5, 7, 42));

// Builds a part from its kind as an int plus its text. Kinds that ignore text get an empty one.
Durvan::NumberingPart part(TNumbering kind, const QString &text = QString())
{
    return {static_cast<int>(kind), text};
}

// Fills a value-initialized NumberingParts from the list, so unlisted slots stay empty. It then
// writes them as the profile's section and saves. An ASSERT here only leaves this helper, not the
// calling test.
void writeParts(const QString &path, int profile, const QList<Durvan::NumberingPart> &parts)
{
    TQVIniFiles ini(path);
    Durvan::NumberingParts all{};
    for (qsizetype i = 0; i < parts.size(); ++i)
        all[i] = parts.at(i);
    Durvan::WriteNumberingParts(ini, profile, all);
    ASSERT_TRUE(ini.SaveToFile(path).ok());
}

QString stored(const QString &path, const QString &section, const QString &key)
{
    QString value;
    TQVIniFiles(path).ReadString(section, key, u"<none>"_s, value);
    return value;
}

// Members are built in declaration order: ini needs dir, and numbering needs ini. Reordering them
// would use an uninitialized path.
struct NumberingFixture : ::testing::Test
{
    QTemporaryDir dir;
    QString ini = dir.filePath(u"Options.ini"_s);
    FakePrompts prompts;
    // The clock always returns MOMENT, so every date and time part is fixed.
    Durvan::Numbering numbering{ini, &prompts, [] { return MOMENT; }};
};
} // namespace

TEST(NumberingParts, EachKindGivesItsText)
{
    // Kinds without the M prefix give the solar date of MOMENT (1405/01/01), and M kinds give the
    // Gregorian 2026-03-21. Only counter and text kinds use the text; ntNone drops it.
    const QList<std::tuple<TNumbering, QString, QString>> cases{
        {TNumbering::ntNone, u"x"_s, QString()},  {TNumbering::ntIncrement, u"41"_s, u"41"_s},
        {TNumbering::ntDay, {}, u"01"_s},         {TNumbering::ntMonth, {}, u"01"_s},
        {TNumbering::ntYear, {}, u"1405"_s},      {TNumbering::ntDate, {}, u"14050101"_s},
        {TNumbering::ntMDay, {}, u"21"_s},        {TNumbering::ntMMonth, {}, u"03"_s},
        {TNumbering::ntMYear, {}, u"2026"_s},     {TNumbering::ntMDate, {}, u"20260321"_s},
        {TNumbering::ntHour, {}, u"09"_s},        {TNumbering::ntMinute, {}, u"05"_s},
        {TNumbering::ntSecond, {}, u"07"_s},      {TNumbering::ntMilliSecond, {}, u"42"_s},
        {TNumbering::ntDash, {}, u"-"_s},         {TNumbering::ntDot, {}, u"."_s},
        {TNumbering::ntSlash, {}, u"/"_s},        {TNumbering::ntBackSlash, {}, u"\\"_s},
        {TNumbering::ntText, u"INV"_s, u"INV"_s},
    };
    // Both the table here and the kind names must cover every kind, so adding a kind fails until
    // it is tested and named.
    ASSERT_EQ(cases.size(), Durvan::NUMBERING_KIND_COUNT);
    ASSERT_EQ(Durvan::DocumentTexts::NumberingKindNames.size(), Durvan::NUMBERING_KIND_COUNT);
    for (const auto &[kind, text, expected] : cases)
    {
        Durvan::NumberingPart p = part(kind, text);
        EXPECT_EQ(Durvan::GetNumberingValue(p, false, MOMENT), expected) << static_cast<int>(kind);
    }
    Durvan::NumberingPart millis = part(TNumbering::ntMilliSecond);
    // 42 + 100 ms is 142. Milliseconds are padded to two digits at least, not to three.
    EXPECT_EQ(Durvan::GetNumberingValue(millis, false, MOMENT.addMSecs(100)), u"142"_s);
    Durvan::NumberingPart unknown{25, u"x"_s};
    // Kind 25 lies outside the known kinds and gives empty text, even when asked to raise.
    EXPECT_EQ(Durvan::GetNumberingValue(unknown, true, MOMENT), QString())
        << "a kind the boxes do not know is left out";
}

TEST(NumberingParts, CountersRiseLooselyAndPastThirtyTwoBits)
{
    // Text that is empty or not a number restarts the counter at 1. Values past 2147483647 and
    // 14-digit values rise without overflow.
    const QList<std::pair<QString, QString>> cases{{u"41"_s, u"42"_s},
                                                   {QString(), u"1"_s},
                                                   {u"abc"_s, u"1"_s},
                                                   {u"2147483647"_s, u"2147483648"_s},
                                                   {u"14050000000001"_s, u"14050000000002"_s}};
    for (const auto &[counter, next] : cases)
    {
        Durvan::NumberingPart p = part(TNumbering::ntIncrement, counter);
        EXPECT_EQ(Durvan::GetNumberingValue(p, true, MOMENT), next) << counter.toStdString();
        // Raising also rewrites the part's own text, which is what gets saved.
        EXPECT_EQ(p.text, next);
    }
}

TEST_F(NumberingFixture, ACounterThatCannotGrowGivesNoNumber)
{
    struct Case
    {
        QString counter;
        QString next; // empty: refused
    };
    // 9000000000000000 is the last value a counter may reach: 8999999999999999 still rises to it.
    // From there, or from a larger or negative value, the draw is refused.
    const Case cases[] = {
        {u"8999999999999998"_s, u"8999999999999999"_s},
        {u"8999999999999999"_s, u"9000000000000000"_s},
        {u"9000000000000000"_s, QString()},
        {u"10000000000000000"_s, QString()},
        {u"-9000000000000000"_s, QString()},
    };
    for (const Case &c : cases)
    {
        writeParts(ini, 0, {part(TNumbering::ntText, u"A-"_s), part(TNumbering::ntIncrement, c.counter)});
        numbering.LoadProfile(0);
        const Durvan::Result<QString> number = numbering.GetNumbering(true, 0);
        if (c.next.isEmpty())
        {
            ASSERT_FALSE(number.ok()) << c.counter.toStdString();
            EXPECT_EQ(number.error().message, Durvan::DocumentTexts::CounterCannotGrow);
            // A refused draw leaves the file's counter as it was.
            EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG1.Text"_s), c.counter) << "nothing written";
        }
        else
        {
            EXPECT_EQ(number.value(), u"A-"_s + c.next);
        }
        // Showing the number without raising it still works.
        EXPECT_TRUE(numbering.GetNumbering(false, 0).ok());
    }
}

TEST_F(NumberingFixture, YearDashCounterRisesAndIsSavedAtOnce)
{
    writeParts(ini, 0, {part(TNumbering::ntYear), part(TNumbering::ntDash), part(TNumbering::ntIncrement, u"41"_s)});
    // Without raising, the number shows the current counter 41, and the file keeps 41.
    EXPECT_EQ(numbering.GetNumbering(false, 0).value(), u"1405-41"_s);
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG2.Text"_s), u"41"_s);
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"1405-42"_s);
    // The raised counter is in the file at once, in the third part's key edtNG2.
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG2.Text"_s), u"42"_s);
    numbering.LoadProfile(0);
    EXPECT_EQ(numbering.parts()[2].text, u"42"_s) << "the counter box then shows 42";
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"1405-43"_s);
    // No confirmation was set, so raising asks nothing.
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(NumberingFixture, NoSectionGivesAnEmptyNumberAndWritesNothing)
{
    // A missing file gives an empty number without error, and the draw creates no file.
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), QString());
    EXPECT_FALSE(QFile::exists(ini));
    // Profile 7 is out of range, so the draw is an error.
    EXPECT_FALSE(numbering.GetNumbering(true, 7).ok());
}

TEST_F(NumberingFixture, AProfileWithoutPartsDoesNotShowAnothersParts)
{
    writeParts(ini, 0, {part(TNumbering::ntText, u"A-"_s), part(TNumbering::ntIncrement, u"10"_s)});
    writeParts(ini, 3, {part(TNumbering::ntText, u"D-"_s), part(TNumbering::ntIncrement, u"500"_s)});
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"A-11"_s);
    // Profile 1 has no section of its own, so it gives an empty number. It does not fall back to
    // profile 0's parts.
    EXPECT_EQ(numbering.GetNumbering(true, 1).value(), QString());
    EXPECT_EQ(numbering.GetNumbering(true, 3).value(), u"D-501"_s);
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"A-12"_s);
    EXPECT_EQ(stored(ini, u"Numbering3"_s, u"edtNG1.Text"_s), u"501"_s);
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG1.Text"_s), u"12"_s);
    // Each profile n other than 0 keeps its counter in section "Numbering" followed by n.
    EXPECT_EQ(stored(ini, u"Numbering1"_s, u"edtNG1.Text"_s), u"<none>"_s) << "nothing rose, nothing written";
}

// What the window tells: a profile whose parts compose nothing has no numbering, whether its
// section is missing or every part says "none"; a file that cannot be read tells nothing.
TEST_F(NumberingFixture, AProfileIsSetOnlyByPartsOfItsOwn)
{
    EXPECT_FALSE(numbering.ProfileIsSet(0)) << "no file";
    // A counter after a none part is enough to make profile 0 set.
    writeParts(ini, 0, {part(TNumbering::ntNone), part(TNumbering::ntIncrement, u"10"_s)});
    writeParts(ini, 2, {part(TNumbering::ntNone, u"left over"_s)});
    EXPECT_TRUE(numbering.ProfileIsSet(0));
    EXPECT_FALSE(numbering.ProfileIsSet(1));
    // Only none parts, even with text left over, leave a profile unset.
    EXPECT_FALSE(numbering.ProfileIsSet(2));
    EXPECT_TRUE(Durvan::NumberingIsSet({part(TNumbering::ntDash)}));
    EXPECT_FALSE(Durvan::NumberingIsSet({}));
    QFile::remove(ini);
    ASSERT_TRUE(QDir().mkpath(ini)) << "a folder where the file was cannot be read";
    // The path is now a folder, so reading fails and the test expects true even for profile 1,
    // which had no parts.
    EXPECT_TRUE(numbering.ProfileIsSet(1));
}

TEST_F(NumberingFixture, TheConfirmationDecidesWhetherTheCounterRises)
{
    writeParts(ini, 0, {part(TNumbering::ntIncrement, u"7"_s)});
    bool confirm = true;
    // The lambda reads confirm by reference at each draw, so changing it later takes effect.
    numbering.setConfirmIncrement([&confirm] { return confirm; });
    prompts.answerYes = false;
    // The answer is no, so the current 7 is returned unraised and the file keeps 7.
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"7"_s);
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG0.Text"_s), u"7"_s);
    ASSERT_EQ(prompts.questions, QStringList{Durvan::DocumentTexts::NewNumberQuestion});
    EXPECT_EQ(prompts.captions, QStringList{Durvan::DocumentTexts::NewNumberCaption});
    prompts.answerYes = true;
    // The answer is yes, so 8 is drawn and saved. Showing it afterwards gives 8 again without
    // asking.
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"8"_s);
    EXPECT_EQ(numbering.GetNumbering(false, 0).value(), u"8"_s);
    EXPECT_EQ(prompts.questions.size(), 2) << "showing the number asks nothing";
    // The setting as it is at the draw: switched off, nothing is asked.
    confirm = false;
    // With confirmation off, the counter rises from 8 to 9 without a question.
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"9"_s);
    EXPECT_EQ(prompts.questions.size(), 2);
}

TEST_F(NumberingFixture, ACounterThatCannotBeSavedDoesNotRise)
{
    writeParts(ini, 0, {part(TNumbering::ntIncrement, u"5"_s)});
    {
        // The disk takes nothing more.
        DurvanTest::FileSizeLimit limit(8);
        // The save fails under the size limit, and the draw reports an error instead of a number.
        EXPECT_FALSE(numbering.GetNumbering(true, 0).ok());
    }
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG0.Text"_s), u"5"_s);
    // The counter was never written, so 6 is still free.
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"6"_s) << "the next draw takes the number not taken";
}

// Two copies of the program on one profile: each drew from the counter it had read once, so the
// second drew a number the first had taken and wrote the counter back.
TEST_F(NumberingFixture, TwoCopiesTakeTurnsWithoutDrawingOneNumberTwice)
{
    writeParts(ini, 0, {part(TNumbering::ntText, u"A-"_s), part(TNumbering::ntIncrement, u"104"_s)});
    // This copy has no prompts object, and no confirmation is set.
    Durvan::Numbering other(ini, nullptr, [] { return MOMENT; });
    QStringList numbers;
    for (Durvan::Numbering *copy : {&numbering, &other, &numbering, &other, &other, &numbering})
        numbers << copy->GetNumbering(true, 0).value();
    // Each draw rereads the counter from the file, so interleaved draws from both objects give
    // consecutive numbers.
    EXPECT_EQ(numbers, (QStringList{u"A-105"_s, u"A-106"_s, u"A-107"_s, u"A-108"_s, u"A-109"_s, u"A-110"_s}));
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG1.Text"_s), u"110"_s);

    // A number shown by one copy and taken by the other first: the first takes the next one, and
    // gives back only what nobody drew after.
    const Durvan::Numbering::Draft shown = numbering.DrawNumber(true, 0).value();
    EXPECT_EQ(shown.number, u"A-111"_s);
    EXPECT_EQ(other.GetNumbering(true, 0).value(), u"A-111"_s);
    const Durvan::Numbering::Draft taken = numbering.Commit(shown).value();
    // 111 was taken by the other copy, so Commit takes the next free number.
    EXPECT_EQ(taken.number, u"A-112"_s);
    const Durvan::Numbering::Draft later = other.Commit(other.DrawNumber(true, 0).value()).value();
    EXPECT_EQ(later.number, u"A-113"_s);
    ASSERT_TRUE(numbering.GiveBack(taken).ok());
    // The file's counter 113 is past 112, so giving 112 back would undo another copy's draw; the
    // counter stays.
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG1.Text"_s), u"113"_s) << "112 stays a gap";
    ASSERT_TRUE(other.GiveBack(later).ok());
    // 113 was the last number drawn, so giving it back lowers the counter to 112.
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG1.Text"_s), u"112"_s);
}

// The options window showed the counter as it was when opened; its OK wrote that counter back
// over the numbers another copy drew meanwhile. It writes only what the user changed.
TEST_F(NumberingFixture, TheOptionsNeverWriteBackACounterAnotherCopyRaised)
{
    writeParts(ini, 0, {part(TNumbering::ntText, u"A-"_s), part(TNumbering::ntIncrement, u"104"_s)});
    numbering.LoadProfile(0);
    Durvan::Numbering other(ini, nullptr, [] { return MOMENT; });
    // The other copy raises the counter to 105 after numbering loaded 104.
    EXPECT_EQ(other.GetNumbering(true, 0).value(), u"A-105"_s);

    Durvan::NumberingParts edited = numbering.parts();
    edited[0].text = u"B-"_s;
    numbering.setParts(edited);
    ASSERT_TRUE(numbering.SaveProfile().ok());
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG0.Text"_s), u"B-"_s);
    // Only the text part changed, so the counter saved is the file's 105, not the 104 the page
    // loaded.
    EXPECT_EQ(stored(ini, u"Numbering"_s, u"edtNG1.Text"_s), u"105"_s);
    // SaveProfile reloads the parts after writing, so the page shows the current counter.
    EXPECT_EQ(numbering.parts()[1].text, u"105"_s) << "the page shows the file's counter after saving";

    // A counter the user sets is kept, a lower one too.
    edited = numbering.parts();
    edited[1].text = u"90"_s;
    numbering.setParts(edited);
    ASSERT_TRUE(numbering.SaveProfile().ok());
    // The user's 90 is written even though it is below 105, and the next draw gives 91.
    EXPECT_EQ(other.GetNumbering(true, 0).value(), u"B-91"_s);
}

TEST_F(NumberingFixture, TheOldCounterBecomesTheFirstPart)
{
    TQVIniFiles file;
    file.WriteString(u"Actives"_s, u"edtNumber.Text"_s, u"1250"_s);
    file.WriteString(u"Actives"_s, u"other.Text"_s, u"x"_s);
    file.WriteString(u"Settings"_s, u"actMute.Checked"_s, u"True"_s);
    // Profile 0 already has a dash as its second part, which migration must keep.
    file.WriteInteger(u"Numbering"_s, u"cmbNG1.ItemIndex"_s, static_cast<int>(TNumbering::ntDash));
    ASSERT_TRUE(file.SaveToFile(ini).ok());

    // Returns true when it moved an old counter. The Actives section is removed whole, other.Text
    // included, and the rest of the file stays.
    EXPECT_TRUE(numbering.MigrateActives().value());
    const TQVIniFiles after(ini);
    EXPECT_FALSE(after.SectionExist(u"Actives"_s));
    EXPECT_TRUE(after.KeyExist(u"Settings"_s, u"actMute.Checked"_s));
    // The first part is now a counter at 1250, so the draw gives 1251, then the dash.
    EXPECT_EQ(numbering.GetNumbering(true, 0).value(), u"1251-"_s);
    // The Actives section is gone, so a second run finds nothing to move.
    EXPECT_FALSE(numbering.MigrateActives().value()) << "taken over once";

    TQVIniFiles bare;
    bare.WriteString(u"Actives"_s, u"x"_s, u"y"_s);
    // With no old counter key, part 0 still becomes a counter, set to 1.
    EXPECT_TRUE(Durvan::MigrateActivesNumber(bare));
    EXPECT_EQ(Durvan::ReadNumberingParts(bare, 0)[0], part(TNumbering::ntIncrement, u"1"_s));
}
