/*
 * Runs date and time arithmetic and the date, time and number-to-words functions through the
 * formula fixture's operator, row and call helpers. Solar dates such as 1402/01/01 and HH:MM times
 * are recognised inside formulas. Invalid dates either fall back to joined text or give an error
 * text. EnglishSheet is a host with no grids whose only role is to report English as the sheet
 * language.
 */
#include "FormulaTestSupport.h"

#include "foundation/UnitNumberToStr.h"
#include "sheet/FormulaFunctions.h"

namespace
{
class EnglishSheet : public FormulaSheetHost
{
public:
    FormulaGrid *GridOfTable(int) override { return nullptr; }
    int ActiveTableIndex() const override { return 0; }
    int LastCalculatedRow(int) const override { return 0; }
    void SetGrideRowColor(int, int, TColor) override {}
    TQVLanguageType SheetLanguage() const override { return TQVLanguageType::lnEnglish; }
};
} // namespace

using FormulaDatesTest = FormulaTest;

TEST_F(FormulaDatesTest, DateAndTimeArithmeticInFormulas)
{
    // Subtracting two dates gives days, and adding a number gives a date with unpadded month and
    // day that crosses the year after 1402/12/29. Subtracting a later time wraps a day (08:00 −
    // 22:00 = 10:00), and a number added to a time counts minutes (08:30 + 90 = 10:00).
    const OperatorCase cases[] = {
        {u"1402/02/01"_s, u"-"_s, u"1402/01/01"_s, u"31"_s},
        {u"1402/01/05"_s, u"-"_s, u"3"_s, u"1402/1/2"_s},
        {u"1402/01/05"_s, u"+"_s, u"3"_s, u"1402/1/8"_s},
        {u"1402/12/29"_s, u"+"_s, u"1"_s, u"1403/1/1"_s},
        {u"08:00"_s, u"-"_s, u"22:00"_s, u"10:00"_s},
        {u"08:30"_s, u"+"_s, u"90"_s, u"10:00"_s},
        {u"01:30"_s, u"*"_s, u"2"_s, u"03:00"_s},
        {u"2023/02/30"_s, u"+"_s, u"1"_s, u"2023/02/301"_s}, // no date: the texts are joined
    };
    expectOperatorCases(cases);
}

TEST_F(FormulaDatesTest, WordsUnitsSpellTheSlotInTheSheetLanguage)
{
    // The default host spells 12 in the form NumberOrDateToWords gives for 0, which differs from
    // the digits. The row formula writes the same words into the second slot, with or without a
    // following operation.
    const QString persian = Durvan::NumberOrDateToWords(u"12"_s, 0);
    EXPECT_NE(persian, u"12"_s);
    EXPECT_EQ(calculateRow(u"2:001"_s, {u"12"_s, u""_s}).at(1), persian);
    EXPECT_EQ(calculateRow(u"2:001+05"_s, {u"12"_s, u""_s}).at(1), persian);
    EXPECT_EQ(call(u"__DNTOSTR.`12`"_s), persian);
    EnglishSheet host;
    // Replacing the fixture's host with the English one switches __DNTOSTR to the form given for
    // 1. A date argument is spelled by DateToWords.
    this->host = &host;
    EXPECT_EQ(call(u"__DNTOSTR.`12`"_s), Durvan::NumberOrDateToWords(u"12"_s, 1));
    EXPECT_EQ(call(u"__DNTOSTR.`1402/01/05`"_s), Durvan::DateToWords(u"1402/01/05"_s));
}

TEST_F(FormulaDatesTest, TimeAndDateFunctions)
{
    // Rounding works on whole hours, and an exact hour is not rounded up. __INT and __HMTIME
    // convert between HH:MM and minutes (01:30 ↔ 90) and pad short parts. The IF functions compare
    // times as minutes, so 08:00 equals 480, and __IFHMTIME needs a colon. A conversion of a date
    // that does not exist gives empty, and 1402/12/30 is such a date. Day counts are signed.
    struct Case
    {
        QString token;
        QString expected;
    } cases[] = {
        {u"__ROUNDD.`08:45`"_s, u"08:00"_s},
        {u"__ROUNDU.`08:10`"_s, u"09:00"_s},
        {u"__ROUNDU.`08:00`"_s, u"08:00"_s},
        {u"__INT.`01:30`"_s, u"90"_s},
        {u"__HMTIME.`90`"_s, u"01:30"_s},
        {u"__HMTIME.`8:5`"_s, u"08:05"_s},
        {u"__HMTIMEH.`150`"_s, u"2"_s},
        {u"__HMTIMEM.`02:35`"_s, u"35"_s},
        {u"__IFE.`08:00`.`480`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFL.`08:00`.`9:15`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFHMTIME.`08:00`.`x`.`yes`.`no`"_s, u"yes"_s},
        {u"__IFHMTIME.`0800`.`x`.`yes`.`no`"_s, u"no"_s},
        {u"__MILADITOHIJRI.`2023/03/21`"_s, u"1402/01/01"_s},
        {u"__MILADITOHIJRI.`2023/02/30`"_s, u""_s},
        {u"__MILADITOHIJRI.`abcd/ef/gh`"_s, u""_s},
        {u"__HIJRITOMILADI.`1402/01/01`"_s, u"2023/03/21"_s},
        {u"__HIJRITOMILADI.`1402/12/30`"_s, u""_s},
        {u"__HIJRIDAYBTW.`1402/01/01`.`1402/02/01`"_s, u"31"_s},
        {u"__HIJRIDAYBTW.`1402/05/10`.`1402/05/01`"_s, u"-9"_s},
        {u"__MILADIDAYBTW.`2023/03/21`.`2023/03/31`"_s, u"10"_s},
        {u"__MILADIDAYBTW.`2023/02/30`.`2023/03/31`"_s, u"InvalidDate"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call(c.token), c.expected) << qPrintable(c.token);

    // A day 32 in either date gives the solar error text.
    const QString solarError = u"تاریخ اشتباه"_s;
    EXPECT_EQ(call(u"__HIJRIDAYBTW.`1402/01/32`.`1402/02/01`"_s), solarError);
    EXPECT_EQ(call(u"__HIJRIDAYBTW.`1402/01/01`.`1402/02/32`"_s), solarError);
    // A non-date such as "ab" gets the same solar error text, while the Gregorian count answers
    // InvalidDate instead.
    EXPECT_EQ(call(u"__HIJRIDAYBTW.`ab`.`1402/02/01`"_s), solarError);
}
