/*
 * Drives a list of end-of-sheet fields through its public methods: building rows from attribute
 * letters, reading and writing fields by a sigil-prefixed name, running the operator fold and the
 * formula sets, and updating visibility. The fixture gives the list a formula context built on the
 * base test's resolver and values. Formulas, conditions and visibility expressions therefore see
 * the names the tests set on the resolver. Every read and write goes through GetSetValues, whose
 * boolean picks the direction and whose return says whether the list owned the name.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "FormulaTestSupport.h"
#include "foundation/SolarCalendar.h"
#include "sheet/EndCalcFieldList.h"

using Durvan::ECAmount;

namespace
{
class EndCalcFieldListTest : public FormulaTest
{
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        // The context is attached before any test body adds fields, so every formula and
        // visibility check below reads through it.
        list.SetFormulaContext(&listContext);
    }

    EndCalcField &add(const QString &name, const QString &attrib, const QString &text = QString(),
                      const QString &visibleExp = QString())
    {
        // Every field gets the caption "<name> caption", which the caption checks rely on.
        return list.AddItem(name, name + u" caption"_s, text, attrib, visibleExp, 130, 0);
    }

    QString get(const QString &name)
    {
        QString result;
        // Read mode (true) puts the field's answer in result. A false return means the list did
        // not own the name.
        EXPECT_TRUE(list.GetSetValues(name, result, true, QString())) << qPrintable(name);
        return result;
    }

    void set(const QString &name, const QString &value)
    {
        // Seeded with a marker so the next check proves that a successful write clears result to
        // an empty string.
        QString result = u"untouched"_s;
        EXPECT_TRUE(list.GetSetValues(name, result, false, value)) << qPrintable(name);
        EXPECT_EQ(result, QString()) << qPrintable(name);
    }

    // The list's formulas, conditions and visibility read the test's names.
    FormulaContext listContext{resolver, values, nullptr};
    EndCalcFieldList list;
};
} // namespace

TEST_F(EndCalcFieldListTest, GroupLetterOpensAndClosesRows)
{
    // Fields 0 to 3 lie between the two "g" letters and form row 0. Field 4 comes after the row
    // closed and belongs to no row.
    for (const QString &attrib : {u"g"_s, u""_s, u""_s, u"g"_s, u""_s})
        add(u"f"_s, attrib);
    EXPECT_EQ(list.RowCount(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.RowOf(i), 0) << i;
    EXPECT_EQ(list.RowOf(4), -1);

    EndCalcFieldList open;
    // "gn" opens a row at field 1 and no later "g" closes it. Fields 2 and 3 fall in row 0, while
    // field 0, before the opening, stays outside.
    for (const QString &attrib : {u"n"_s, u"gn"_s, u"n"_s, u"n"_s})
        open.AddItem(u"f"_s, u"c"_s, QString(), attrib, QString(), 130, 0);
    EXPECT_EQ(open.RowOf(0), -1);
    EXPECT_EQ(open.RowOf(2), 0);
    EXPECT_EQ(open.RowOf(3), 0); // a lone "g" leaves the row open
    // Clear drops both the fields and the rows built from them.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.RowCount(), 0);
}

TEST_F(EndCalcFieldListTest, AddItemSetsTheFieldUp)
{
    // In "^a,b~" the tilde marks the chosen entry, so Text reads "b" while DefText keeps the whole
    // definition.
    EndCalcField &field = add(u"Disc"_s, u"nl"_s, u"^a,b~"_s);
    EXPECT_EQ(field.FieldName, u"Disc"_s);
    EXPECT_EQ(field.Caption(), u"Disc caption"_s);
    EXPECT_EQ(field.DefCaption, u"Disc caption"_s);
    EXPECT_EQ(field.DefText, u"^a,b~"_s);
    EXPECT_EQ(field.Text(), u"b"_s);
    // Name lookup ignores case and surrounding spaces.
    EXPECT_EQ(list.ResolveName(u" disc "_s), 0);
    EXPECT_EQ(list.ResolveName(u"other"_s), -1);
}

TEST_F(EndCalcFieldListTest, ReadsAndWritesBySigil)
{
    // One field is added for each kind of sigil target: an operator field with percent, a name
    // with dots, a caption-editable note, a check box, a group with entries 0 and 2 ticked, a
    // fixed list with entry 1 chosen, and a disabled minus field. CalculateAll then fills the
    // amounts from a total of 1,000,000.
    add(u"Disc"_s, u"+%"_s, u"9"_s);
    add(u"a..b"_s, u"n"_s, u"dots"_s);
    add(u"note"_s, u"ne"_s, u"hello"_s);
    add(u"paid"_s, u"x"_s, u"false"_s);
    add(u"days"_s, u"c"_s, u"#sat~,sun,mon~"_s);
    add(u"kind"_s, u"nl"_s, u"^one,two~,three"_s);
    add(u"fixed"_s, u"d-"_s, u"1"_s);
    ASSERT_TRUE(list.CalculateAll(ECAmount::fromFloatRounded(1000000), ECAmount()).ok());

    // '%' reads the text, or after a dot a key: "cap" in any case gives the caption, 0 the
    // formatted amount 90,000, 1 the value, and 2 the percent string. Key 7 gives empty, and an
    // unknown key falls back to the text.
    EXPECT_EQ(get(u"%disc.cap"_s), u"Disc caption"_s);
    EXPECT_EQ(get(u"%disc.CAP"_s), u"Disc caption"_s);
    EXPECT_EQ(get(u"%disc"_s), u"9"_s);
    EXPECT_EQ(get(u"%disc.0"_s), u"90,000"_s);
    EXPECT_EQ(get(u"%disc.1"_s), u"9"_s);
    EXPECT_EQ(get(u"%disc.2"_s), u"(9%) "_s);
    EXPECT_EQ(get(u"%disc.7"_s), QString());
    EXPECT_EQ(get(u"%disc.other"_s), u"9"_s);
    // A name with dots that matches a whole field is taken as that field and is not split at a
    // key.
    EXPECT_EQ(get(u"%a..b"_s), u"dots"_s);
    EXPECT_EQ(get(u"&note"_s), u"note caption"_s);
    // '~' reads the percent flag or the check state and '^' reads the operator symbol. Both read
    // empty for a field that has neither.
    EXPECT_EQ(get(u"~disc"_s), u"true"_s);
    EXPECT_EQ(get(u"~paid"_s), u"false"_s);
    EXPECT_EQ(get(u"~note"_s), QString());
    EXPECT_EQ(get(u"^disc"_s), u"+"_s);
    EXPECT_EQ(get(u"^note"_s), QString());
    // With a ".n" suffix on a group, '~' and '^' address entry n: entry 2 (mon) is ticked, entry 1
    // (sun) is not.
    EXPECT_EQ(get(u"~days.2"_s), u"true"_s);
    EXPECT_EQ(get(u"~days.1"_s), u"false"_s);
    EXPECT_EQ(get(u"^days.1"_s), u"sun"_s);
    // '?' gives the selected index: 0 for the group and 1 for the list. A check box has no index
    // and reads empty.
    EXPECT_EQ(get(u"?days"_s), u"0"_s);
    EXPECT_EQ(get(u"?kind"_s), u"1"_s);
    EXPECT_EQ(get(u"?paid"_s), QString());

    set(u"%disc.cap"_s, u"New"_s);
    // A write to "%name.cap" changes the caption, and '&' reads it back.
    EXPECT_EQ(get(u"&disc"_s), u"New"_s);
    set(u"%disc.1"_s, u"12"_s); // a key other than "cap" is ignored on writes
    EXPECT_EQ(get(u"%disc"_s), u"12"_s);
    set(u"&note"_s, u" Edited "_s);
    // The "e" attribute makes the note's caption writable, and the written caption is trimmed. The
    // disc field lacks "e", so its caption stays "New".
    EXPECT_EQ(get(u"&note"_s), u"Edited"_s);
    set(u"&disc"_s, u"read-only caption"_s);
    EXPECT_EQ(get(u"&disc"_s), u"New"_s);
    set(u"~paid"_s, u"TRUE"_s);
    // '~' writes accept TRUE in any case, and "no" turns the flag off.
    EXPECT_EQ(get(u"%paid"_s), u"true"_s);
    set(u"~disc"_s, u"no"_s);
    EXPECT_EQ(get(u"~disc"_s), u"false"_s);
    set(u"^disc"_s, QString(QChar(0x00F7)));
    // '^' writes match the shown symbol. The division sign selects division, "/" matches no symbol
    // and changes nothing, and an empty text selects no operator.
    EXPECT_EQ(list.Item(0).SelectedOpr(), TOpratorType::otDiv);
    set(u"^disc"_s, u"/"_s); // writing compares symbols, not attribute characters
    EXPECT_EQ(list.Item(0).SelectedOpr(), TOpratorType::otDiv);
    set(u"^disc"_s, QString());
    EXPECT_EQ(list.Item(0).SelectedOpr(), TOpratorType::otNone);
    set(u"~days.1"_s, u"true"_s);
    // A group's text is a bit mask of its ticked entries: sat 1 + sun 2 + mon 4 = 7.
    EXPECT_EQ(get(u"%days"_s), u"7"_s);
    set(u"^days.0"_s, u"saturday"_s);
    // '^' with an entry index renames that entry.
    EXPECT_EQ(get(u"^days.0"_s), u"saturday"_s);
    set(u"?kind"_s, u"2"_s);
    // '?' writes select by index. A non-number leaves nothing selected, which reads as -1.
    EXPECT_EQ(get(u"%kind"_s), u"three"_s);
    set(u"?kind"_s, u"x"_s);
    EXPECT_EQ(get(u"?kind"_s), u"-1"_s);

    // A disabled field keeps the sheet's operator and percent flag against a document's writes.
    set(u"~fixed"_s, u"true"_s);
    set(u"^fixed"_s, u"+"_s);
    // The field's "d" attribute is what blocks both writes. The reads show the sheet's minus and
    // no percent.
    EXPECT_EQ(get(u"~fixed"_s), u"false"_s);
    EXPECT_EQ(get(u"^fixed"_s), u"-"_s);
}

TEST_F(EndCalcFieldListTest, UnknownSigilsAndNamesAreLeftToOtherSources)
{
    add(u"disc"_s, u"+"_s, u"5"_s);
    for (const QString &name : {u"!disc"_s, u"%nothing"_s, u"@disc"_s, u""_s})
    {
        QString result;
        // Names the list does not own, such as an unknown sigil, an unknown field or an empty
        // name, return false in both directions. In both cases result receives the given value
        // trimmed.
        EXPECT_FALSE(list.GetSetValues(name, result, true, u"  given  "_s)) << qPrintable(name);
        EXPECT_EQ(result, u"given"_s) << qPrintable(name);
        EXPECT_FALSE(list.GetSetValues(name, result, false, u" given "_s)) << qPrintable(name);
        EXPECT_EQ(result, u"given"_s) << qPrintable(name);
    }
}

TEST_F(EndCalcFieldListTest, ItemIndexOfEditorsWithoutOneReadsEmptyAndIgnoresWrites)
{
    add(u"memo"_s, u"m"_s, u"text"_s);
    add(u"date"_s, u"t"_s, u"1403/02/03"_s);
    add(u"time"_s, u"s"_s, u"10:15"_s);
    add(u"colour"_s, u"r"_s, u"255"_s);
    add(u"check"_s, u"x"_s, u"true"_s);
    for (const QString &name : {u"memo"_s, u"date"_s, u"time"_s, u"colour"_s, u"check"_s})
    {
        // Memo, date, time, colour and check-box fields have no index. '?' reads empty, and a '?'
        // write leaves the text as it was.
        const QString before = get(u"%"_s + name);
        EXPECT_EQ(get(u"?"_s + name), QString()) << qPrintable(name);
        set(u"?"_s + name, u"1"_s);
        EXPECT_EQ(get(u"%"_s + name), before) << qPrintable(name);
    }
}

TEST_F(EndCalcFieldListTest, CalculateAllFoldsThenRunsTheFormulas)
{
    add(u"jam"_s, u"f"_s);
    add(u"takhfif"_s, u"-"_s, u"10"_s);
    add(u"maliyat"_s, u"+%"_s, u"9"_s);
    add(u"note"_s, u"n"_s, u"keep"_s);
    add(u"double"_s, u"f"_s);
    // FIS points at field 0, so jam's editor shows the folded total, 1,079.1, after the run.
    list.FIS = 0;
    list.setFormulaNames({u"jam"_s, u"takhfif"_s, u"maliyat"_s, u"note"_s, u"double"_s});
    // With jam at 1079.1 this formula sets double to 2158.2. The note field is not an operator, so
    // it keeps its text.
    list.setFormul(u"double:jam*02"_s);

    const Durvan::Result<ECAmount> result = list.CalculateAll(ECAmount::fromFloatRounded(1000), ECAmount());
    ASSERT_TRUE(result.ok());
    // 1000 − 10 = 990, plus 9 per cent of 990 = 89.1
    EXPECT_EQ(result.value(), ECAmount::fromFloatRounded(1079.1));
    EXPECT_EQ(list.Item(0).EditText(), u"1,079.1"_s);
    EXPECT_EQ(list.Item(4).Text(), u"2158.2"_s);
    EXPECT_EQ(list.Item(3).Text(), u"keep"_s);

    // Without FES the formulas do not change the result; with it, the field's text is the result.
    list.FES = 4;
    // Field 4 is emptied first, so the result can only come from the formula run and not from
    // leftover text.
    list.Item(4).setText(QString());
    const Durvan::Result<ECAmount> viaEs = list.CalculateAll(ECAmount::fromFloatRounded(1000), ECAmount());
    ASSERT_TRUE(viaEs.ok());
    EXPECT_EQ(viaEs.value(), ECAmount::fromFloatRounded(2158.2));

    list.setFormul(QString());
    // Field 4's grouped text 1,250.5 is parsed back, giving raw 12,505,000.
    list.Item(4).setText(u"1,250.5"_s);
    EXPECT_EQ(list.CalculateAll(ECAmount(), ECAmount()).value().raw(), 12505000);
}

TEST_F(EndCalcFieldListTest, IfSetsRunInOrderAndStopAfterTheFirstTrueOneWhenAsked)
{
    add(u"a"_s, u"f"_s, u"1"_s);
    add(u"b"_s, u"f"_s);
    add(u"c"_s, u"f"_s);
    const QStringList names{u"a"_s, u"b"_s, u"c"_s};
    resolver.setValue(u"mode"_s, u"on"_s);
    TIFCalcs ifs;
    // Sets are tried in the order added. With mode "on" the first set is skipped and the second
    // sets b to 2 from a = 1.
    ifs.AddIFCalc(u"mode:off"_s, u"b:a+05"_s, names);
    ifs.AddIFCalc(u"mode:on"_s, u"b:a+01"_s, names);
    ifs.AddIFCalc(u"mode:on"_s, u"c:a+02"_s, names);
    list.IFCalcs = &ifs;
    list.setFormulaNames(names);
    // The after-if formula runs once the sets are done. By default the run stops after the first
    // true set, so c stays empty and a becomes b + c = 2. With IfBreak off the third set also
    // runs, c becomes 3 and a becomes 5.
    list.setFormulAfterIf(u"a:b+c"_s);

    ASSERT_TRUE(list.CalculateAll(ECAmount(), ECAmount()).ok());
    EXPECT_EQ(list.Item(1).Text(), u"2"_s);
    EXPECT_EQ(list.Item(2).Text(), QString());
    EXPECT_EQ(list.Item(0).Text(), u"2"_s);

    ifs.IfBreak = false;
    list.Item(0).setText(u"1"_s);
    ASSERT_TRUE(list.CalculateAll(ECAmount(), ECAmount()).ok());
    EXPECT_EQ(list.Item(2).Text(), u"3"_s);
    EXPECT_EQ(list.Item(0).Text(), u"5"_s);
}

TEST_F(EndCalcFieldListTest, FailingFormulaSetIsReported)
{
    add(u"a"_s, u"f"_s, u"4"_s);
    list.setFormulaNames({u"a"_s});
    // The square root of -4 fails. CalculateAll reports FORMULA_CALC_ERROR and leaves a's text at
    // 4.
    list.setFormul(u"a:__SQRT.`-4`"_s);
    const Durvan::Result<ECAmount> result = list.CalculateAll(ECAmount(), ECAmount());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, Durvan::FORMULA_CALC_ERROR);
    EXPECT_EQ(list.Item(0).Text(), u"4"_s);
}

TEST_F(EndCalcFieldListTest, VisibilityFollowsExpressionsButNotHiddenFields)
{
    resolver.setValue(u"show"_s, u"1"_s);
    add(u"a"_s, u"g"_s, QString(), u"show:1"_s);
    add(u"b"_s, u"g"_s, QString(), u"show:1"_s);
    // The "h" field stays hidden even though its expression is true.
    add(u"hidden"_s, u"h"_s, QString(), u"show:1"_s);
    QSignalSpy changed(&list, &EndCalcFieldList::visibilityChanged);
    // Returns false when no visibility changed. It returns true, with a single visibilityChanged
    // signal, when one did, and row 0 follows its fields a and b.
    EXPECT_FALSE(list.UpdateVisiblesByVisibleLogics());
    EXPECT_FALSE(list.Item(2).Visible());
    EXPECT_TRUE(list.RowVisible(0));

    resolver.setValue(u"show"_s, u"0"_s);
    EXPECT_TRUE(list.UpdateVisiblesByVisibleLogics());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(list.Item(0).Visible());
    EXPECT_FALSE(list.RowVisible(0));

    // A user's change re-evaluates the expressions after the list told its listeners.
    resolver.setValue(u"show"_s, u"1"_s);
    QSignalSpy onChange(&list, &EndCalcFieldList::OnChange);
    // A user edit emits OnChange once and then re-reads the expressions, so field a shows again
    // now that show is 1.
    list.Item(0).userEditText(u"x"_s, 1, nullptr);
    EXPECT_EQ(onChange.count(), 1);
    EXPECT_TRUE(list.Item(0).Visible());
}

TEST_F(EndCalcFieldListTest, ValueByCaptionFormatsNumberFields)
{
    add(u"sum"_s, u"+"_s, u"1234567"_s);
    add(u"text"_s, u"n"_s, u"1234"_s);
    // Caption lookup ignores case. The operator field's number comes back with thousands
    // separators and the plain field's does not. No match gives empty.
    EXPECT_EQ(list.GetValueByCaption(u"SUM caption"_s), u"1,234,567"_s);
    EXPECT_EQ(list.GetValueByCaption(u"text caption"_s), u"1234"_s);
    EXPECT_EQ(list.GetValueByCaption(u"none"_s), QString());
}

TEST_F(EndCalcFieldListTest, ClearButtonGivesTodayInTheCalendarTheSheetUses)
{
    EndCalcField &date = add(u"date"_s, u"t"_s, u"1400/01/01"_s);
    EndCalcField &folder = add(u"folder"_s, u"p"_s, u"/tmp"_s);
    const auto text = [](const Durvan::CalendarDate &d) {
        return u"%1/%2/%3"_s.arg(d.year).arg(d.month, 2, 10, QChar(u'0')).arg(d.day, 2, 10, QChar(u'0'));
    };
    // Clearing a date gives today as year/MM/DD. It uses the solar calendar unless the resolver's
    // @MiladiDate is True, and clearing a folder gives "/".
    date.userClear();
    EXPECT_EQ(date.Text(), text(Durvan::todaySolar()));
    resolver.setValue(u"@MiladiDate"_s, u"True"_s);
    date.userClear();
    EXPECT_EQ(date.Text(), text(Durvan::todayGregorian()));
    folder.userClear();
    EXPECT_EQ(folder.Text(), u"/"_s);
}
