#pragma once

// The texts the month calendar and the date field show, kept exactly as the program has always
// written them (Arabic and Persian letter forms mixed on purpose). "%s" marks where a value goes.

namespace Durvan::CalendarTexts
{
inline constexpr const char16_t INVALID_DATE_SOLAR[] = u".تاریخ وارد شده معتبر نمیباشد، لطفاً تاریخ صحیح را وارد نمائید";
inline constexpr const char16_t INVALID_DATE_GREGORIAN[] = u"Invalid date, Enter correct date please.";
inline constexpr const char16_t HINT_NEXT_YEAR_SOLAR[] = u"سال بعد";
inline constexpr const char16_t HINT_PRIOR_YEAR_SOLAR[] = u"سال قبل";
inline constexpr const char16_t HINT_NEXT_MONTH_SOLAR[] = u"ماه بعد";
inline constexpr const char16_t HINT_PRIOR_MONTH_SOLAR[] = u"ماه قبل";
inline constexpr const char16_t HINT_SWITCH_SOLAR[] = u"میلادی";
inline constexpr const char16_t HINT_NEXT_YEAR_GREGORIAN[] = u"Next Year";
inline constexpr const char16_t HINT_PRIOR_YEAR_GREGORIAN[] = u"Prior Year";
inline constexpr const char16_t HINT_NEXT_MONTH_GREGORIAN[] = u"Next Month";
inline constexpr const char16_t HINT_PRIOR_MONTH_GREGORIAN[] = u"Prior Month";
inline constexpr const char16_t HINT_SWITCH_GREGORIAN[] = u"Persian";
inline constexpr const char16_t YEAR_LABEL_SOLAR_PREFIX[] = u"سال ";
inline constexpr const char16_t YEAR_LABEL_SOLAR_SHOWN[] = u"%s سال";
inline constexpr const char16_t YEAR_LABEL_GREGORIAN[] = u"Year %s";
inline constexpr const char16_t YEAR_LABEL_HINT[] = u"سال جاری - کلیک کنید";
inline constexpr const char16_t TODAY_LINK_SOLAR_PREFIX[] = u"امروز : ";
inline constexpr const char16_t TODAY_LINK_GREGORIAN[] = u"Today : %s";
inline constexpr const char16_t ABOUT[] = u"Quarvelton";
} // namespace Durvan::CalendarTexts
