/*
 * Checks single end-of-sheet fields on their own, each made by fieldWith from an attribute string
 * alone. The attribute letters decide the editor kind, the operator and percent defaults, the
 * enable flags, the colour and the width. Text written through setText is normalised by kind, user
 * edits reformat numbers and move the caret, and Calculate folds the total only for operator
 * fields. Signal spies check which notifications each user action raises and in what order.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include "foundation/CurrencyFunctions.h"
#include "sheet/EndCalcField.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
std::unique_ptr<EndCalcField> fieldWith(const QString &attrib)
{
    // Every field starts from the same defaults and takes all its settings from ApplyAttrib, so
    // each case depends only on its attribute string.
    auto field = std::make_unique<EndCalcField>();
    field->ApplyAttrib(attrib);
    return field;
}
} // namespace

TEST(EndCalcField, AttributeTextChoosesKindOperatorAndPercent)
{
    // An empty attribute gives an operator field with plus. With both "-" and "*" present, either
    // order gives minus. A ":" after "+" gives equal, and upper-case "F" gives the float-only
    // kind. DefPercent holds only when percent is asked of an operator field, so "x%" has Percent
    // but not DefPercent.
    struct Case
    {
        QString attrib;
        TECType type;
        TOpratorType opr; // otNone is what a field without selector reports
        bool percent;
    } cases[] = {
        {u"nx"_s, TECType::etNormal, TOpratorType::otNone, false},
        {u"x"_s, TECType::etCheckBox, TOpratorType::otNone, false},
        {u"x%"_s, TECType::etCheckBox, TOpratorType::otNone, true},
        {u"+%"_s, TECType::etOpr, TOpratorType::otPlus, true},
        {u""_s, TECType::etOpr, TOpratorType::otPlus, false},
        {u"-*"_s, TECType::etOpr, TOpratorType::otMinus, false},
        {u"*-"_s, TECType::etOpr, TOpratorType::otMinus, false},
        {u"+ %"_s, TECType::etOpr, TOpratorType::otNone, true},
        {u"/"_s, TECType::etOpr, TOpratorType::otDiv, false},
        {u"|"_s, TECType::etOpr, TOpratorType::otMod, false},
        {u"\\"_s, TECType::etOpr, TOpratorType::otIntDiv, false},
        {u"+:"_s, TECType::etOpr, TOpratorType::otEqual, false},
        {u"F"_s, TECType::etFloatOnly, TOpratorType::otNone, false},
        {u"ti"_s, TECType::etImageAdr, TOpratorType::otNone, false},
        {u"p"_s, TECType::etFolderAdr, TOpratorType::otNone, false},
        {u"t"_s, TECType::etDate, TOpratorType::otNone, false},
        {u"s"_s, TECType::etTime, TOpratorType::otNone, false},
        {u"r"_s, TECType::etColor, TOpratorType::otNone, false},
        {u"k"_s, TECType::etFont, TOpratorType::otNone, false},
        {u"m"_s, TECType::etMemo, TOpratorType::otNone, false},
        {u"v"_s, TECType::etMemoLarg, TOpratorType::otNone, false},
        {u"w"_s, TECType::etMemoXLarg, TOpratorType::otNone, false},
        {u"c"_s, TECType::etCheckBoxGroup, TOpratorType::otNone, false},
    };
    for (const Case &c : cases)
    {
        const auto field = fieldWith(c.attrib);
        EXPECT_EQ(field->ECType(), c.type) << qPrintable(c.attrib);
        EXPECT_EQ(field->SelectedOpr(), c.opr) << qPrintable(c.attrib);
        EXPECT_EQ(field->Percent(), c.percent) << qPrintable(c.attrib);
        EXPECT_EQ(field->DefPercent(), c.percent && c.type == TECType::etOpr) << qPrintable(c.attrib);
    }
}

TEST(EndCalcField, AttributeFlagsEnableAndColour)
{
    // A ":" field shows a computed result. Its editor is disabled, and toggling percent neither
    // changes it nor emits OnChange.
    const auto equal = fieldWith(u":"_s);
    EXPECT_EQ(equal->SelectedOpr(), TOpratorType::otEqual);
    EXPECT_EQ(equal->DefOpr(), u':');
    EXPECT_FALSE(equal->EditorEnabled());
    QSignalSpy changes(equal.get(), &EndCalcField::OnChange);
    equal->userTogglePercent();
    EXPECT_FALSE(equal->Percent());
    EXPECT_EQ(changes.count(), 0);

    // 'd' disables everything. '!' alone locks only the operator choice, so userSelectOpr is
    // ignored, and '?' alone blocks the percent toggle.
    const auto disabled = fieldWith(u"d+!?"_s);
    EXPECT_FALSE(disabled->Enabled());
    EXPECT_FALSE(disabled->EditorEnabled());
    EXPECT_FALSE(disabled->OprChoiceEnabled());
    EXPECT_FALSE(disabled->PercentToggleEnabled());

    const auto locked = fieldWith(u"+!"_s);
    EXPECT_TRUE(locked->EditorEnabled());
    EXPECT_FALSE(locked->OprChoiceEnabled());
    EXPECT_TRUE(locked->PercentToggleEnabled());
    locked->userSelectOpr(TOpratorType::otMinus);
    EXPECT_EQ(locked->SelectedOpr(), TOpratorType::otPlus);
    const auto noPercent = fieldWith(u"+?"_s);
    noPercent->userTogglePercent();
    EXPECT_FALSE(noPercent->Percent());

    // A two-digit prefix gives a custom colour and a single digit does not.
    const auto coloured = fieldWith(u"12n"_s);
    EXPECT_TRUE(coloured->HaveCustomColor());
    EXPECT_EQ(coloured->CustomColor(), Durvan::makeTColor(0, 51, 17));
    EXPECT_FALSE(fieldWith(u"1n"_s)->HaveCustomColor());

    // 'e' makes the caption editable for a normal field but not for a check box, and 'h' hides the
    // field. The float-only and date kinds have fixed maximum widths of 190 and 160, and other
    // kinds 0.
    EXPECT_TRUE(fieldWith(u"ne"_s)->CaptionEditable());
    EXPECT_FALSE(fieldWith(u"xe"_s)->CaptionEditable());
    EXPECT_FALSE(fieldWith(u"nh"_s)->Visible());
    EXPECT_EQ(fieldWith(u"f"_s)->EffectiveMaxWidth(), 190);
    EXPECT_EQ(fieldWith(u"t"_s)->EffectiveMaxWidth(), 160);
    EXPECT_EQ(fieldWith(u"n"_s)->EffectiveMaxWidth(), 0);
}

TEST(EndCalcField, TextIsWrittenAndReadByKind)
{
    // Number fields keep the text as written, and only EditText adds separators. "n" trims, and a
    // folder always ends in "/", with empty becoming "/". A check box reads false only for the
    // word false, so empty and "no" read true. Times are padded to HH:mm with seconds dropped, and
    // a non-numeric colour reads 0.
    struct Case
    {
        QString attrib;
        QString written;
        QString read;
        QString shown; // what the editor holds; not checked when empty
    } cases[] = {
        {u"+"_s, u"1234.5"_s, u"1234.5"_s, u"1,234.5"_s},
        {u"+"_s, u"-12%"_s, u"-12%"_s, QString()},
        {u"f"_s, u"1234567"_s, u"1234567"_s, u"1,234,567"_s},
        {u"n"_s, u" a,b "_s, u"a,b"_s, u"a,b"_s},
        {u"i"_s, u"/tmp/a.png"_s, u"/tmp/a.png"_s, QString()},
        {u"p"_s, u"/tmp"_s, u"/tmp/"_s, QString()},
        {u"p"_s, QString(), u"/"_s, QString()},
        {u"x"_s, QString(), u"true"_s, QString()},
        {u"x"_s, u" FALSE "_s, u"false"_s, QString()},
        {u"x"_s, u"no"_s, u"true"_s, QString()},
        {u"t"_s, u"1403/01/15"_s, u"1403/01/15"_s, QString()},
        {u"s"_s, u"9:05"_s, u"09:05"_s, QString()},
        {u"s"_s, u"21:30:10"_s, u"21:30"_s, QString()},
        {u"r"_s, u"255"_s, u"255"_s, QString()},
        {u"r"_s, u"red"_s, u"0"_s, QString()},
        {u"k"_s, u"Arial"_s, u"Arial"_s, QString()},
        {u"m"_s, u"line one\nline two"_s, u"line one\nline two"_s, QString()},
        {u"w"_s, u"x"_s, u"x"_s, QString()},
    };
    for (const Case &c : cases)
    {
        const auto field = fieldWith(c.attrib);
        field->setText(c.written);
        EXPECT_EQ(field->Text(), c.read) << qPrintable(c.attrib) << " " << qPrintable(c.written);
        if (!c.shown.isEmpty())
        {
            EXPECT_EQ(field->EditText(), c.shown) << qPrintable(c.attrib);
        }
    }
}

TEST(EndCalcField, UnreadableTimeGivesTheCurrentTime)
{
    const auto field = fieldWith(u"s"_s);
    field->setText(u"later"_s);
    // Unreadable text falls back to the clock. The check tests the shape first and then compares
    // against QTime::currentTime in the same format.
    EXPECT_TRUE(QRegularExpression(u"^\\d\\d:\\d\\d$"_s).match(field->Text()).hasMatch());
    EXPECT_EQ(field->Text(), QTime::currentTime().toString(u"HH:mm"_s));
}

TEST(EndCalcField, ListDefinitionsFillCombosAndGroups)
{
    const auto combo = fieldWith(u"nl"_s);
    // '^' makes the list fixed. With two entries marked "~", the last one, c at index 2, is
    // selected.
    combo->setText(u"^a,b~,c~"_s);
    EXPECT_TRUE(combo->ConstList());
    EXPECT_EQ(combo->Entries(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), u"c"_s);
    combo->setText(u"b"_s);
    EXPECT_EQ(combo->Text(), u"b"_s);
    combo->setText(u"q"_s); // not an entry of a fixed list: nothing selected
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), QString());
    // A fixed list offers no browse button.
    EXPECT_FALSE(combo->HasBrowseButton());

    const auto typed = fieldWith(u"nl"_s);
    // '#' makes the list open. With no entry marked, the first entry is shown, and any typed text,
    // including empty, is kept.
    typed->setText(u"#x,y"_s);
    EXPECT_FALSE(typed->ConstList());
    EXPECT_EQ(typed->Text(), u"x"_s);
    typed->setText(u"free"_s);
    EXPECT_EQ(typed->Text(), u"free"_s);
    typed->setText(QString());
    EXPECT_EQ(typed->Text(), QString());

    const auto fixedPath = fieldWith(u"il"_s);
    fixedPath->setText(u"^/a.png,/b.png"_s);
    // A fixed list of paths has neither a browse nor a clear button.
    EXPECT_FALSE(fixedPath->HasBrowseButton());
    EXPECT_FALSE(fixedPath->HasClearButton());

    const auto multi = fieldWith(u"c"_s);
    // '#' on a group allows several ticks, and its text is a bit mask: x and z ticked give 1 + 4 =
    // 5. A written number reads back unchanged, and a non-number falls back to 1.
    multi->setText(u"#x~,y,z~"_s);
    EXPECT_TRUE(multi->GroupMultiSelect());
    EXPECT_EQ(multi->Text(), u"5"_s);
    EXPECT_EQ(multi->GroupItems(), (QStringList{u"x"_s, u"y"_s, u"z"_s}));
    multi->setText(u"6"_s);
    EXPECT_EQ(multi->Text(), u"6"_s);
    multi->setText(u"many"_s);
    EXPECT_EQ(multi->Text(), u"1"_s);

    const auto single = fieldWith(u"c"_s);
    // '^' gives a single-choice group. With nothing marked the first entry is chosen, reading 1,
    // and ticking entry 1 gives 2, the bit of y alone.
    single->setText(u"^x,y"_s);
    EXPECT_FALSE(single->GroupMultiSelect());
    EXPECT_EQ(single->Text(), u"1"_s);
    single->setGroupItemChecked(1, true);
    EXPECT_EQ(single->Text(), u"2"_s);
}

TEST(EndCalcField, TypedNumbersKeepTheCaretBesideTheSameDigit)
{
    struct Case
    {
        QString typed;
        int caret;
        QString shown;
        // The caret is reported in the new text. "1234" with the caret at 4 becomes "1,234", and
        // the caret moves to 5 so it stays after the 4. Deleting the digit that drops a separator
        // moves it back from 4 to 3.
        int newCaret;
    } cases[] = {
        {u"1234"_s, 4, u"1,234"_s, 5},
        {u"1,23"_s, 4, u"123"_s, 3},          // a separator went away with the deleted digit
        {u"12,345"_s, 2, u"12,345"_s, 2},     // nothing to change
        {u"1234567"_s, 7, u"1,234,567"_s, 7}, // two separators: the caret stays
        {u"abc"_s, 3, u"abc"_s, 3},
    };
    for (const Case &c : cases)
    {
        const auto field = fieldWith(u"+"_s);
        QSignalSpy changes(field.get(), &EndCalcField::OnChange);
        int caret = -1;
        // userEditText reformats the text, writes the caret through the pointer and emits OnChange
        // exactly once, even when the text does not change.
        field->userEditText(c.typed, c.caret, &caret);
        EXPECT_EQ(field->EditText(), c.shown) << qPrintable(c.typed);
        EXPECT_EQ(caret, c.newCaret) << qPrintable(c.typed);
        EXPECT_EQ(changes.count(), 1);
    }
}

TEST(EndCalcField, CalculateFoldsOnlyOperatorFields)
{
    const Durvan::ECAmount total = Durvan::ECAmount::fromFloatRounded(1000000);

    // 9 per cent of 1,000,000 adds 90,000. Value holds the amount and ValuePercent holds the 9,
    // and only a percent field gets a percent string.
    const auto percent = fieldWith(u"+%"_s);
    percent->setText(u"9"_s);
    EXPECT_EQ(percent->Calculate(total, total), Durvan::ECAmount::fromFloatRounded(1090000));
    EXPECT_DOUBLE_EQ(percent->Value(), 90000);
    EXPECT_DOUBLE_EQ(percent->ValuePercent(), 9);
    EXPECT_EQ(percent->ValuePercentStr(), u"(9%) "_s);

    const auto minus = fieldWith(u"-"_s);
    minus->setText(u"9"_s);
    EXPECT_EQ(minus->Calculate(total, total), Durvan::ECAmount::fromFloatRounded(999991));
    // Without percent, 9 is 0.0009 per cent of the total, and the percent string is empty.
    EXPECT_DOUBLE_EQ(minus->ValuePercent(), 0.0009);
    EXPECT_EQ(minus->ValuePercentStr(), QString());

    // Hidden or disabled operator fields still take part: only the kind decides.
    for (const QString &attrib : {u"h+"_s, u"d+"_s})
    {
        const auto field = fieldWith(attrib);
        field->setText(u"5"_s);
        EXPECT_EQ(field->Calculate(total, total), Durvan::ECAmount::fromFloatRounded(1000005)) << qPrintable(attrib);
    }

    const auto note = fieldWith(u"f"_s);
    note->setText(u"77"_s);
    // A non-operator field passes the total through unchanged and reports a value of 0, whatever
    // its text.
    EXPECT_EQ(note->Calculate(total, total), total);
    EXPECT_EQ(note->Value(), 0);

    const auto result = fieldWith(u":"_s);
    // An equal field takes the incoming total as its own value and shows it with separators.
    EXPECT_EQ(result->Calculate(Durvan::ECAmount::fromFloatRounded(1234.5), total),
              Durvan::ECAmount::fromFloatRounded(1234.5));
    EXPECT_EQ(result->EditText(), u"1,234.5"_s);
    EXPECT_DOUBLE_EQ(result->Value(), 1234.5);

    const auto divide = fieldWith(u"/"_s);
    // Division by an empty operand gives zero rather than failing.
    EXPECT_EQ(divide->Calculate(total, total), Durvan::ECAmount());
}

TEST(EndCalcField, SelectorEditsRaiseSelectOprBeforeChange)
{
    const auto field = fieldWith(u"+"_s);
    QStringList order;
    // Each selector edit, whether an operator choice or a percent toggle, emits OnSelectOpr before
    // OnChange.
    QObject::connect(field.get(), &EndCalcField::OnSelectOpr, [&] { order << u"select"_s; });
    QObject::connect(field.get(), &EndCalcField::OnChange, [&] { order << u"change"_s; });
    field->userSelectOpr(TOpratorType::otMul);
    field->userTogglePercent();
    EXPECT_EQ(order, (QStringList{u"select"_s, u"change"_s, u"select"_s, u"change"_s}));
    // Multiplication shows as 'x'. The division sign selects division, while '/' matches no
    // symbol. SelectOpr rejects 8 and accepts 7, which SelectedOprInt then reads back.
    EXPECT_EQ(field->CurOpr(), u'x');
    EXPECT_TRUE(field->Percent());
    EXPECT_TRUE(field->SelectOprBySymbol(QChar(0x00F7)));
    EXPECT_EQ(field->SelectedOpr(), TOpratorType::otDiv);
    EXPECT_FALSE(field->SelectOprBySymbol(u'/'));
    EXPECT_FALSE(field->SelectOpr(8));
    EXPECT_TRUE(field->SelectOpr(7));
    EXPECT_EQ(field->SelectedOprInt(), 7);

    const auto plain = fieldWith(u"n"_s);
    // A field without an operator selector rejects selection and shows a space.
    EXPECT_FALSE(plain->SelectOpr(TOpratorType::otPlus));
    EXPECT_EQ(plain->CurOpr(), u' ');
}

TEST(EndCalcField, ColoursFollowTheThemeAndTheCustomColour)
{
    // ShiftECColor moves each channel by the amount: white's 255 goes down by 15 to 240, while 128
    // goes up to 143 and 0 goes up to 26.
    EXPECT_EQ(Durvan::ShiftECColor(0xFFFFFF, 15), TColor(0xF0F0F0));
    EXPECT_EQ(Durvan::ShiftECColor(0x808080, 15), TColor(0x8F8F8F));
    EXPECT_EQ(Durvan::ShiftECColor(0x000000, 26), TColor(0x1A1A1A));

    TColor grey = 0;
    // For grey input, DarkGreyOf turns a channel v into 256 − v + 30, so 255 becomes 31 and 100
    // becomes 186. Black stays black, and a colour that is not grey is refused.
    ASSERT_TRUE(Durvan::DarkGreyOf(0xFFFFFF, grey));
    EXPECT_EQ(grey, TColor(0x1F1F1F));
    ASSERT_TRUE(Durvan::DarkGreyOf(0x000000, grey));
    EXPECT_EQ(grey, TColor(0));
    ASSERT_TRUE(Durvan::DarkGreyOf(0x646464, grey)); // 100 becomes 156 + 30
    EXPECT_EQ(grey, TColor(0xBABABA));
    EXPECT_FALSE(Durvan::DarkGreyOf(0x0000FF, grey));

    const auto plain = fieldWith(u"+"_s);
    // In the dark theme the editor is the field colour shifted by 15, and while editing by 26:
    // 0x30 becomes 0x3F and 0x4A. The font is near-white in the dark theme and black in the white
    // theme.
    plain->setColor(0x303030, TQVTheme::mtDark);
    EXPECT_EQ(plain->Color(), TColor(0x303030));
    EXPECT_EQ(plain->EditorColorNormal(), TColor(0x3F3F3F));
    EXPECT_EQ(plain->EditorColorInEdit(), TColor(0x4A4A4A));
    EXPECT_EQ(plain->MakeFontColor(TQVTheme::mtDark), TColor(0xEFEFEF));
    EXPECT_EQ(plain->MakeFontColor(TQVTheme::mtWhite), TColor(0));

    const auto custom = fieldWith(u"999n"_s); // white
    // A custom white is kept in the white theme and becomes its dark grey 0x1F1F1F in the dark
    // theme. A custom colour that is not grey stays as set.
    custom->setColor(0x303030, TQVTheme::mtWhite);
    EXPECT_EQ(custom->Color(), TColor(0xFFFFFF));
    custom->setColor(0x303030, TQVTheme::mtDark);
    EXPECT_EQ(custom->Color(), TColor(0x1F1F1F));
    EXPECT_EQ(custom->MakeFontColor(TQVTheme::mtDark), TColor(0xEFEFEF));

    const auto blue = fieldWith(u"900n"_s);
    blue->setColor(0x303030, TQVTheme::mtWhite);
    blue->setColor(0x303030, TQVTheme::mtDark); // not grey: stays as it was
    EXPECT_EQ(blue->Color(), TColor(0xFF0000));
}
