/*
 * Fixed word tables for naming weekdays and months and for spelling numbers out in Persian,
 * English and Arabic. The code here is only data, with no functions. Each table is an inline
 * constexpr array of UTF-16 literals, so every file that includes this header shares one
 * definition, and the number of entries is set by its initializer. Entries are found by position,
 * so reordering, inserting or respelling one changes every text built from that slot.
 */
#pragma once

// The calendar's and the number speller's word tables, kept exactly as the program has always
// written them: several mix the Arabic and the Persian forms of yeh and kaf, and a few carry
// doubled or leading blanks that the spelling rules depend on.

namespace Durvan::WordTexts
{
// Two entries: the Latin letter first, then its Persian counterpart.
inline constexpr const char16_t *SWITCH_LETTERS[] = {u"C", u"ش"};
// Seven names starting with Friday. The same index names a different day here than in the
// Gregorian tables, which start with Sunday.
inline constexpr const char16_t *WEEKDAY_NAMES_SOLAR[] = {u"جمعه",    u"شنبه",     u"يکشنبه",  u"دوشنبه",
                                                          u"سه شنبه", u"چهارشنبه", u"پنج شنبه"};
inline constexpr const char16_t *WEEKDAY_NAMES_GREGORIAN[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
inline constexpr const char16_t *SHORT_WEEKDAY_NAMES_SOLAR[] = {u"جمعه", u"شنبه", u"يک", u"دو", u"سه", u"چهار", u"پنج"};
inline constexpr const char16_t *SHORT_WEEKDAY_NAMES_GREGORIAN[] = {u"Sun", u"Mon", u"Tue", u"Wed",
                                                                    u"Thu", u"Fri", u"Sat"};
// Each month name carries the word for "month". SHORT_MONTH_NAMES_SOLAR keeps the same twelve
// without it, in the same order.
inline constexpr const char16_t *MONTH_NAMES_SOLAR[] = {u"فروردين ماه", u"ارديبهشت ماه", u"خرداد ماه", u"تير ماه",
                                                        u"مرداد ماه",   u"شهريور ماه",   u"مهر ماه",   u"آبان ماه",
                                                        u"آذر ماه",     u"دي ماه",       u"بهمن ماه",  u"اسفند ماه"};
inline constexpr const char16_t *MONTH_NAMES_GREGORIAN[] = {u"January",   u"February", u"March",    u"April",
                                                            u"May",       u"June",     u"July",     u"August",
                                                            u"September", u"October",  u"November", u"December"};
inline constexpr const char16_t *SHORT_MONTH_NAMES_SOLAR[] = {
    u"فروردين", u"ارديبهشت", u"خرداد", u"تير", u"مرداد", u"شهريور", u"مهر", u"آبان", u"آذر", u"دي", u"بهمن", u"اسفند"};
inline constexpr const char16_t *ALPHA_JOINER = u" و ";
// Three scales in rising order, each with its trailing blank, while FA_GROUPS runs from the
// largest down.
inline constexpr const char16_t *ALPHA_SCALES[] = {u"هزار ", u"ميليون ", u"ميليارد "};
// Nine entries, one to nine, so a digit d is at index d - 1. Every word ends in a blank, so pieces
// can be joined without adding separators.
inline constexpr const char16_t *ALPHA_UNITS[] = {u"يك ", u"دو ",  u"سه ",  u"چهار ", u"پنج ",
                                                  u"شش ", u"هفت ", u"هشت ", u"نه "};
// Twenty to ninety only: a tens digit t is at index t - 2, because ten to nineteen come from
// ALPHA_TEENS.
inline constexpr const char16_t *ALPHA_TENS[] = {u"بيست ", u"سي ",    u"چهل ",   u"پنجاه ",
                                                 u"شصت ",  u"هفتاد ", u"هشتاد ", u"نود "};
// Ten to nineteen, so a value n in that range is at index n - 10.
inline constexpr const char16_t *ALPHA_TEENS[] = {u"ده ",     u"يازده ",  u"دوازده ", u"سيزده ", u"چهارده ",
                                                  u"پانزده ", u"شانزده ", u"هفده ",   u"هجده ",  u"نوزده "};
inline constexpr const char16_t *ALPHA_HUNDREDS[] = {u"صد ",   u"دويست ", u"سيصد ",  u"چهارصد ", u"پانصد ",
                                                     u"ششصد ", u"هفتصد ", u"هشتصد ", u"نهصد "};
// Each hundred ends in the joining word with no trailing blank, unlike ALPHA_HUNDREDS.
inline constexpr const char16_t *FA_HUNDREDS[] = {u"يكصد و", u"دويست و", u"سيصد و",  u"چهارصد و", u"پانصد و",
                                                  u"ششصد و", u"هفتصد و", u"هشتصد و", u"نهصد و"};
// The empty first slot keeps the index at tens digit minus one, so twenty is at index 1 (45 reads
// index 3). The empty slot is the teens' place, which FA_TEENS fills instead.
inline constexpr const char16_t *FA_TENS[] = {u"",      u"بيست و",  u"سي و",    u"چهل و", u"پنجاه و",
                                              u"شصت و", u"هفتاد و", u"هشتاد و", u"نود و"};
inline constexpr const char16_t *FA_UNITS[] = {u"يك", u"دوو", u"سه", u"چهار", u"پنج", u"شش", u"هفت", u"هشت", u"نه"};
inline constexpr const char16_t *FA_UNITS_ORDINAL[] = {u"يكم", u"دوم",  u"سوم",  u"چهارم", u"پنجم",
                                                       u"ششم", u"هفتم", u"هشتم", u"نهم"};
inline constexpr const char16_t *FA_TEENS[] = {u"ده",     u"يازده",  u"دوازده", u"سيزده", u"چهارده",
                                               u"پانزده", u"شانزده", u"هفده",   u"هجده",  u"نوزده"};
inline constexpr const char16_t *FA_TEENS_ORDINAL[] = {u"دهم",     u"يازدهم",  u"دوازدهم", u"سيزدهم", u"چهاردهم",
                                                       u"پانزدهم", u"شانزدهم", u"هفدهم",   u"هجدهم",  u"نوزدهم"};
// Largest group first: trillion, billion, million, thousand.
inline constexpr const char16_t *FA_GROUPS[] = {u"تریلیون و", u"ميليارد و", u"ميليون و", u"هزار و"};
// After tenth, hundredth and thousandth the next entry is millionth, so from index 3 on the
// entries are no longer one decimal place apart.
inline constexpr const char16_t *FA_FRACTIONS[] = {u"دهم",       u"صدم",        u"هزارم",     u"میلیونیوم",
                                                   u"بیلیونیوم", u"تریلیونیوم", u"تریلیاریوم"};
inline constexpr const char16_t *FA_MINUS = u"منفی ";
inline constexpr const char16_t *FA_POINT = u" ممیز ";
// The same twelve months as SHORT_MONTH_NAMES_SOLAR, written with other letter forms, so text from
// one table does not compare equal to text from the other.
inline constexpr const char16_t *FA_MONTHS[] = {u"فروردین", u"اردیبهشت", u"خرداد", u"تیر", u"مرداد", u"شهریور",
                                                u"مهر",     u"آبان",     u"آذر",   u"دی",  u"بهمن",  u"اسفند"};
// One to nineteen, so a value n below twenty is at index n - 1.
inline constexpr const char16_t *EN_UNITS[] = {u"One",     u"Two",       u"Three",    u"Four",     u"Five",
                                               u"Six",     u"Seven",     u"Eight",    u"Nine",     u"Ten",
                                               u"Eleven",  u"Twelve",    u"Thirteen", u"Fourteen", u"Fifteen",
                                               u"Sixteen", u"Seventeen", u"Eighteen", u"Nineteen"};
// Twenty to ninety, so a tens digit t is at index t - 2.
inline constexpr const char16_t *EN_TENS[] = {u"Twenty", u"Thirty",  u"Forty",  u"Fifty",
                                              u"Sixty",  u"Seventy", u"Eighty", u"Ninety"};
// Lowercase scale words, ten through quadrillion, in rising order.
inline constexpr const char16_t *EN_SCALES[] = {u"ten",     u"hundred",  u"thousand",   u"million",
                                                u"billion", u"trillion", u"quadrillion"};
// Twenty entries, one to twenty, so a value n is at index n - 1; twenty is the last slot.
inline constexpr const char16_t *AR_ONE_TO_TWENTY[] = {
    u"واحد",     u"إثنان",   u"ثلاثة",    u"أربعة",      u"خمسة",      u"ستة",       u"سبعة",
    u"ثمانية",   u"تسعة",    u"عشرة",     u"إحدى عشرة",  u"إثنتا عشر", u"ثلاثة عشر", u"أربعة عشر",
    u"خمسة عشر", u"ستة عشر", u"سبعة عشر", u"ثمانية عشر", u"تسعة عشر",  u"عشرون"};
// Thirty to ninety, followed by hundred as the eighth entry, since twenty already ends
// AR_ONE_TO_TWENTY.
inline constexpr const char16_t *AR_TENS[] = {u"ثلاثون", u"أربعون", u"خمسون", u"ستون",
                                              u"سبعون",  u"ثمانون", u"تسعون", u"مائة"};
inline constexpr const char16_t *AR_UNIT_PREFIXES[] = {u"واحد و ", u"إثنان و ", u"ثلاثة و ",  u"أربعة و ", u"خمسة و ",
                                                       u"ستة و ",  u"سبعة و ",  u"ثمانية و ", u"تسعة و "};
inline constexpr const char16_t *AR_ROUND_HUNDREDS[] = {
    u"مائة", u"مائتان", u"ثلاث مائة", u"أربع مائة", u"خمس مائة", u"ست مائة", u"سبع مائة", u"ثمان مائة", u"تسع مائة"};
inline constexpr const char16_t *AR_HUNDRED_PREFIXES[] = {u"مائة و ",      u"ماتان و ",     u"ثلاث مائة  و ",
                                                          u"أربع مائة و ", u"خمس مائة و ",  u"ست مائة و ",
                                                          u"سبع مائة و ",  u"ثمان مائة و ", u"تسع مائة و "};
inline constexpr const char16_t *AR_ROUND_THOUSANDS[] = {u" ألف ",      u"ألفين",       u"ثلاثة آلاف",
                                                         u"أربعة آلاف", u"خمسة آلاف",   u"ستة آلاف",
                                                         u"سبعة آلاف",  u"ثمانية آلاف", u"تسعة آلاف"};
// Eleven unrelated pieces found only by position, each with its own leading and trailing blanks,
// so the order must stay exactly as it is.
inline constexpr const char16_t *AR_FURTHER[] = {u" آلاف ",    u" ألف ", u"ألف ", u"ألفين ", u" مليون ", u" مليونين ",
                                                 u"  ملايين ", u" و ",   u"صفر",  u" و",     u" سنتيم"};
inline constexpr const char16_t *FA_WRONG_DATE = u"تاریخ اشتباه";
// Only twentieth and thirtieth, two entries.
inline constexpr const char16_t *FA_TENS_ORDINAL[] = {u"بيستم", u"سي ام"};
} // namespace Durvan::WordTexts
