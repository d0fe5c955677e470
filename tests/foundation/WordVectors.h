/*
 * Holds expected inputs and word texts for the number-speller tests, one inline constant per case,
 * paired as IN_ inputs with their W_, ORD_ or AR_ spellings.
 */
#pragma once

#include <QString>

// Expected word texts, kept exactly as the program writes them.
namespace WordVectors
{
using namespace Qt::Literals::StringLiterals;
inline const QString IN_5 = u"5"_s;
inline const QString W_5 = u"پنج"_s;
inline const QString IN_MINUS_5 = u"-5"_s;
inline const QString W_MINUS_5 = u"منفی پنج"_s;
inline const QString IN_20 = u"20"_s;
inline const QString W_20 = u"بيست"_s;
inline const QString IN_102 = u"102"_s;
// The text for 102 is split in two because the speller puts two blanks between the parts, and the
// test adds them itself.
inline const QString W_102_HEAD = u"يكصد و"_s;
inline const QString W_102_TAIL = u"دو"_s;
inline const QString IN_2000 = u"2000"_s;
inline const QString W_2000 = u"دو هزار"_s;
inline const QString IN_1002 = u"1002"_s;
inline const QString W_1002 = u"يك هزار و دو"_s;
inline const QString IN_0_5 = u"0.5"_s;
inline const QString W_0_5_UNITS = u"پنج"_s;
inline const QString W_0_5_FRACTION = u"دهم"_s;
// The point word carries its own blanks on both sides.
inline const QString W_POINT = u" ممیز "_s;
inline const QString ORD_1 = u"يكم"_s;
inline const QString ORD_12 = u"دوازدهم"_s;
// The form the ordinal of 20 must not take.
inline const QString ORD_20_OLD = u"بيست"_s;
inline const QString ORD_21 = u"بيست و يكم"_s;
// Date inputs and the pieces DateToWords is expected to build from them. The BAD_ texts must all
// give WRONG_DATE.
inline const QString DATE_IN = u"1402/7/5"_s;
inline const QString DATE_DAY = u"پنجم"_s;
inline const QString DATE_MONTH = u"مهر"_s;
inline const QString DATE_IN_BACKSLASH = u"1402\\07\\05"_s;
inline const QString BAD_MONTH = u"1402/13/01"_s;
inline const QString BAD_YEAR = u"2051/01/01"_s;
inline const QString BAD_DAY = u"1402/01/32"_s;
inline const QString BAD_SEPARATOR = u"1402-07-05"_s;
inline const QString WRONG_DATE = u"تاریخ اشتباه"_s;
inline const QString AR_0 = u"صفر"_s;
inline const QString AR_21 = u"واحد و عشرون"_s;
inline const QString AR_2000 = u"ألفين"_s;
// The double blank is part of the output as the program writes it.
inline const QString AR_1500 = u"ألف  و خمس مائة"_s;
inline const QString AR_IN_3_25 = u"3.25"_s;
inline const QString AR_3_25 = u"ثلاثة وخمسة و عشرون سنتيم"_s;
inline const QString ORD_20 = u"بيستم"_s;
inline const QString ORD_30 = u"سي ام"_s;
} // namespace WordVectors
