#pragma once

#include <QFlags>
#include <QObject>

// The settings types of the month calendar and the date field. They live in a namespace of their
// own so that forms and settings can store them by name.
namespace SolarCalendarTypes
{
Q_NAMESPACE

// How the month is chosen: a menu on the grid, a month box, or neither (and then no days of
// the neighbouring months are shown).
enum class TMonthObject : quint8
{
    moPopupMenu,
    moComboBox,
    moNone
};
Q_ENUM_NS(TMonthObject)

// Weekday columns by position: the first column is Saturday in a solar calendar and Sunday in
// a Gregorian one, so mcSaturday always names column 0.
enum TMonthCaption : quint8
{
    mcSaturday = 0x01,
    mcSunday = 0x02,
    mcMonday = 0x04,
    mcTuesday = 0x08,
    mcWednesday = 0x10,
    mcThursday = 0x20,
    mcFriday = 0x40
};
Q_DECLARE_FLAGS(TMonthCaptionSet, TMonthCaption)
Q_FLAG_NS(TMonthCaptionSet)

enum class TColorStyle : quint8
{
    csPinkPink,
    csBlueBlue,
    csWhiteGray,
    csWhiteOrange,
    csWhiteRed,
    csWhiteWhite,
    csWhiteBlack,
    csCustom
};
Q_ENUM_NS(TColorStyle)

enum class TButtonStyle : quint8
{
    bsRound,
    bsRectangular
};
Q_ENUM_NS(TButtonStyle)

// The calendar of the dates in a bound data field.
enum class TDataFieldType : quint8
{
    dftSolar,
    dftGregorian
};
Q_ENUM_NS(TDataFieldType)

enum class TDatePartType : quint8
{
    dptNone,
    dptYear,
    dptMonth,
    dptDay
};
Q_ENUM_NS(TDatePartType)

enum class TGlyphType : quint8
{
    gtBlackArrowDown,
    gtCalendar,
    gtBlueArrowDown,
    gtGreenArrowDown
};
Q_ENUM_NS(TGlyphType)

// Dates in words: a year in full or by its last two digits, a month by name or by its number.
enum class TFormat : quint8
{
    fShort,
    fLong
};
Q_ENUM_NS(TFormat)

enum class TMonthType : quint8
{
    mtAlphabet,
    mtNumeral
};
Q_ENUM_NS(TMonthType)
} // namespace SolarCalendarTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(SolarCalendarTypes::TMonthCaptionSet)

using SolarCalendarTypes::TButtonStyle;
using SolarCalendarTypes::TColorStyle;
using SolarCalendarTypes::TDataFieldType;
using SolarCalendarTypes::TDatePartType;
using SolarCalendarTypes::TFormat;
using SolarCalendarTypes::TGlyphType;
using SolarCalendarTypes::TMonthCaption;
using SolarCalendarTypes::TMonthCaptionSet;
using SolarCalendarTypes::TMonthObject;
using SolarCalendarTypes::TMonthType;

namespace Durvan
{
inline constexpr TMonthCaptionSet ALL_WEEK_DAYS = TMonthCaptionSet::fromInt(0x7F);
}
