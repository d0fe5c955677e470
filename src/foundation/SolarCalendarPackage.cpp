/*
 * Implements the TPublicUtils date helpers over year/month/day date texts in either the solar or
 * the Gregorian calendar, as chosen by TDateKind. Texts are split into parts by SeparateYMD,
 * checked or converted through the Durvan calendar functions, and rebuilt by ConcatenateDate,
 * which pads month and day to two digits and, for Gregorian, the year to four. Day moves and day
 * differences go through Julian day numbers, while month and year moves edit the parts and cap the
 * day at common-year lengths. Impossible Gregorian input often throws DateConversionError, while
 * impossible solar input tends to give the empty text or 0; DateInOtherCalendar catches these
 * errors and hands back its input.
 */
#include "foundation/SolarCalendarPackage.h"

#include <array>
#include <cstdlib>

#include "foundation/CurrencyFunctions.h"
#include "foundation/DateWordTexts.h"
#include "foundation/QVStringTools.h"

using namespace Qt::Literals::StringLiterals;
using Word = TPublicUtils::Word;

namespace
{
// Common-year month lengths, solar row first, then Gregorian; the leap day is added by callers
// that ask IsLeapYear.
constexpr std::array<std::array<Word, 12>, 2> MONTH_LENGTHS = {{
    {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29},
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};
// Days before each month in a common year, with a 13th entry for the whole year, in the same row
// order as MONTH_LENGTHS.
constexpr std::array<std::array<Word, 13>, 2> DAYS_BEFORE_MONTH = {{
    {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336, 365},
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
}};

std::size_t kindIndex(TDateKind kind)
{
    // Any kind other than solar uses the Gregorian row.
    return kind == TDateKind::dkSolar ? 0 : 1;
}

Word commonLength(TDateKind kind, Word month)
{
    // month must be 1..12; callers check that first.
    return MONTH_LENGTHS[kindIndex(kind)][month - 1];
}

QString twoDigits(int value)
{
    // Zero-pads to two digits, so 5 gives 05.
    return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0'));
}

Durvan::CalendarDate toDate(Word y, Word m, Word d)
{
    return {y, m, d};
}

QString gregorianText(const Durvan::CalendarDate &date)
{
    // The year is padded to four digits: 2024/03/05, or 0987/01/02 for year 987.
    return QStringLiteral("%1/%2/%3")
        .arg(date.year, 4, 10, QChar(u'0'))
        .arg(twoDigits(date.month), twoDigits(date.day));
}

QString solarText(const Durvan::CalendarDate &date)
{
    // The solar year is written without padding.
    return QString::number(date.year) + u'/' + twoDigits(date.month) + u'/' + twoDigits(date.day);
}

// The Julian day number of a date text, or nothing when it is not a date of its calendar.
std::optional<qint64> dayNumberOfText(const QString &text, TDateKind kind)
{
    Word y = 0, m = 0, d = 0;
    // Parts that SeparateYMD cannot read come back as 0, which the calendar check then rejects.
    TPublicUtils::SeparateYMD(text, y, m, d, kind);
    return kind == TDateKind::dkSolar ? Durvan::solarToDayNumber(y, m, d) : Durvan::gregorianToDayNumber(y, m, d);
}

QString textOfDayNumber(qint64 dayNumber, TDateKind kind)
{
    if (kind == TDateKind::dkGregorian)
    {
        const Durvan::CalendarDate date = Durvan::gregorianFromDayNumber(dayNumber);
        // Years outside 1..65535 cannot go back into the parts, so they give the empty text.
        if (date.year < 1 || date.year > 65535)
            return {};
        return gregorianText(date);
    }
    const std::optional<Durvan::CalendarDate> date = Durvan::solarFromDayNumber(dayNumber);
    // Empty when the day number falls outside solar years 1..3177.
    return date ? solarText(*date) : QString();
}

QString moveByDays(const QString &date, TDateKind kind, qint64 days)
{
    const std::optional<qint64> dayNumber = dayNumberOfText(date, kind);
    // Days are added to the Julian day number, so month ends, year ends and leap days are crossed
    // without special cases: Esfand 29 of a common year plus one day gives Farvardin 1 of the next
    // year.
    if (dayNumber)
        return textOfDayNumber(*dayNumber + days, kind);
    // An impossible solar date has no answer; an impossible Gregorian one cannot be encoded.
    if (kind == TDateKind::dkGregorian)
        throw Durvan::DateConversionError(u"'%1' is not a valid date"_s.arg(date));
    return {};
}

// A whole-number reading that gives 0 where the text is not one, cut to 16 bits as the parts
// travel.
Word toWord(const QString &text)
{
    return static_cast<Word>(Durvan::StrToIntDef(text, 0));
}

bool assignConverted(const std::optional<Durvan::CalendarDate> &converted, Word &year, Word &month, Word &day)
{
    // The in-out parts keep their input values when the conversion fails.
    if (!converted)
        return false;
    year = static_cast<Word>(converted->year);
    month = static_cast<Word>(converted->month);
    day = static_cast<Word>(converted->day);
    return true;
}

struct Ymd
{
    Word y = 0;
    Word m = 0;
    Word d = 0;
};

Ymd splitText(const QString &text, TDateKind kind)
{
    // The parts start at 0, so any part that SeparateYMD leaves unread stays 0.
    Ymd p;
    TPublicUtils::SeparateYMD(text, p.y, p.m, p.d, kind);
    return p;
}

// The date text in the other calendar; the empty text when it is no date of its own.
QString convertText(const QString &text, TDateKind from)
{
    Ymd p = splitText(text, from);
    // The parts are converted in place and then written out in the other calendar.
    const bool converted = from == TDateKind::dkSolar ? TPublicUtils::SolarToGregorian(p.y, p.m, p.d)
                                                      : TPublicUtils::GregorianToSolar(p.y, p.m, p.d);
    if (!converted)
        return {};
    return TPublicUtils::ConcatenateDate(p.y, p.m, p.d,
                                         from == TDateKind::dkSolar ? TDateKind::dkGregorian : TDateKind::dkSolar);
}
} // namespace

bool TPublicUtils::SolarToGregorian(Word &Year, Word &Month, Word &Day)
{
    // On failure the arguments keep their input values and false is returned.
    return assignConverted(Durvan::solarToGregorian(toDate(Year, Month, Day)), Year, Month, Day);
}

bool TPublicUtils::GregorianToSolar(Word &Year, Word &Month, Word &Day)
{
    return assignConverted(Durvan::gregorianToSolar(toDate(Year, Month, Day)), Year, Month, Day);
}

QString TPublicUtils::SolarToGregorian(const QString &ASolarDate)
{
    return convertText(ASolarDate, TDateKind::dkSolar);
}

QString TPublicUtils::GregorianToSolar(const QString &AMiladiDate)
{
    return convertText(AMiladiDate, TDateKind::dkGregorian);
}

QString TPublicUtils::GregorianToSolar(const QDate &ADate)
{
    // An invalid QDate gives the empty text instead of a conversion.
    return ADate.isValid() ? GregorianToSolar(MiladiDate(ADate)) : QString();
}

QString TPublicUtils::MiladiDate(const QDate &ADate)
{
    // Years before 1 are refused, as year 0 is no Gregorian date here.
    if (!ADate.isValid() || ADate.year() < 1)
        return {};
    return gregorianText({ADate.year(), ADate.month(), ADate.day()});
}

QString TPublicUtils::MiladiFormat()
{
    return u"yyyy/MM/dd"_s;
}

QString TPublicUtils::FillDate(TDateKind ADateKind)
{
    const QDate today = QDate::currentDate();
    // Today in the chosen calendar, as a date text.
    return ADateKind == TDateKind::dkGregorian ? MiladiDate(today) : GregorianToSolar(today);
}

QString TPublicUtils::ConvertDate(const QString &ADate, TDateKind DateKind)
{
    return DateKind == TDateKind::dkSolar ? SolarToGregorian(ADate) : GregorianToSolar(ADate);
}

qint32 TPublicUtils::ConvertYear(const QString &ADate, TDateKind DateKind)
{
    const TDateKind other = DateKind == TDateKind::dkSolar ? TDateKind::dkGregorian : TDateKind::dkSolar;
    // The year is read from the converted text in the other calendar; a failed conversion gives
    // the empty text and so 0.
    return YearPartOf(ConvertDate(ADate, DateKind), other);
}

qint32 TPublicUtils::ConvertMonth(const QString &ADate, TDateKind DateKind)
{
    const TDateKind other = DateKind == TDateKind::dkSolar ? TDateKind::dkGregorian : TDateKind::dkSolar;
    return MonthPartOf(ConvertDate(ADate, DateKind), other);
}

bool TPublicUtils::IsLeapYear(TDateKind DateKind, Word Year)
{
    return DateKind == TDateKind::dkSolar ? Durvan::isSolarLeapYear(Year) : Durvan::isGregorianLeapYear(Year);
}

Word TPublicUtils::DaysOfMonth(TDateKind DateKind, Word Year, Word Month)
{
    // Year 0 counts as no year in either calendar.
    if (Year == 0 || Month < 1 || Month > 12)
        return 0;
    if (DateKind == TDateKind::dkSolar)
        return static_cast<Word>(Durvan::solarMonthLength(Year, Month));
    return static_cast<Word>(Durvan::gregorianMonthLength(Year, Month));
}

bool TPublicUtils::IsDateValid(TDateKind DateKind, Word Year, Word Month, Word Day)
{
    // A length of 0 from DaysOfMonth rejects any day.
    return Year != 0 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysOfMonth(DateKind, Year, Month);
}

bool TPublicUtils::IsDateValid(TDateKind DateKind, const QString &ADate)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    return IsDateValid(DateKind, y, m, d);
}

Word TPublicUtils::DaysToDate(TDateKind DateKind, Word Year, Word Month, Word Day)
{
    if (!IsDateValid(DateKind, Year, Month, Day))
        return 0;
    // Only a Gregorian month after February can take the extra day, since the solar leap month is
    // the last one; 2024/03/01 gives 59 + 1 + 1 = 61.
    const bool extra = Month > LeapMonth(DateKind) && IsLeapYear(DateKind, Year);
    return static_cast<Word>(DAYS_BEFORE_MONTH[kindIndex(DateKind)][Month - 1] + Day + (extra ? 1 : 0));
}

bool TPublicUtils::DateOfDay(TDateKind DateKind, Word Days, Word Year, Word &Month, Word &Day)
{
    // Days is the 1-based day of the year; both outputs are reset, so a Days past the year's end
    // leaves Month 0 and fails the final check.
    Month = 0;
    Day = 0;
    int extra = 0;
    const auto &before = DAYS_BEFORE_MONTH[kindIndex(DateKind)];
    const bool leap = IsLeapYear(DateKind, Year);
    // Finds the first month whose end, plus one day once past the leap month in a leap year,
    // reaches Days. In a leap Gregorian year, Days 60 stops at February and drops the extra day
    // before subtracting, giving 2/29; Days 61 keeps it and gives 3/1.
    for (int i = 2; i <= 13; ++i)
    {
        if (i > LeapMonth(DateKind) && leap)
            extra = 1;
        if (before[static_cast<std::size_t>(i - 1)] + extra >= Days)
        {
            Month = static_cast<Word>(i - 1);
            if (Month <= LeapMonth(DateKind))
                extra = 0;
            Day = static_cast<Word>(Days - (before[Month - 1u] + extra));
            break;
        }
    }
    return IsDateValid(DateKind, Year, Month, Day);
}

bool TPublicUtils::MonthValidityCheck(const QString &Month)
{
    // An empty month text is accepted.
    if (Month.isEmpty())
        return true;
    bool ok = false;
    const int value = Month.toInt(&ok);
    // Text that is not a plain run of digits throws instead of returning false.
    if (!ok || !Durvan::IsDigitsOnly(Month))
        throw Durvan::DateConversionError(u"'%1' is not a valid integer value"_s.arg(Month));
    // A single 0 is accepted but 00 is not, as it then fails the 1..12 test.
    if (Month.size() == 1 && value == 0)
        return true;
    return value >= 1 && value <= 12;
}

void TPublicUtils::SeparateYMD(const QString &ADate, Word &Year, Word &Month, Word &Day, TDateKind ADateKind)
{
    // A blank text clears all three parts.
    if (Durvan::TrimText(ADate).isEmpty())
    {
        Year = Month = Day = 0;
        return;
    }
    if (ADateKind == TDateKind::dkSolar)
    {
        QString rest = ADate;
        qsizetype slash = rest.indexOf(u'/');
        // Solar texts are cut at the slashes; a year of fewer than four digits, a month above 12
        // or a day above 31 becomes 0, so 99/1/1 gives year 0, month 1, day 1.
        Year = slash < 0 ? 0 : toWord(rest.left(slash));
        if (QString::number(Year).size() < 4)
            Year = 0;
        rest = slash < 0 ? QString() : rest.mid(slash + 1);
        slash = rest.indexOf(u'/');
        Month = slash < 0 ? 0 : toWord(rest.left(slash));
        if (Month > 12)
            Month = 0;
        rest = slash < 0 ? QString() : rest.mid(slash + 1);
        Day = toWord(rest);
        if (Day > 31)
            Day = 0;
        return;
    }
    // Gregorian texts are read as year/month/day first; a text that is not a date there is read
    // by position, stopping silently at the first part that is not a number.
    const QStringList parts = Durvan::TrimText(ADate).split(u'/');
    // A valid y/m/d with any widths is taken as it stands, such as 2024/3/5.
    if (parts.size() == 3)
    {
        bool okY = false, okM = false, okD = false;
        const int y = parts.at(0).toInt(&okY);
        const int m = parts.at(1).toInt(&okM);
        const int d = parts.at(2).toInt(&okD);
        if (okY && okM && okD && y <= 65535 && Durvan::isValidGregorianDate(y, m, d))
        {
            Year = static_cast<Word>(y);
            Month = static_cast<Word>(m);
            Day = static_cast<Word>(d);
            return;
        }
    }
    // The fallback reads by position, characters 0-3, 5-6 and 8-9, so 2024-03-05 gives 2024, 3, 5;
    // parts after the first unreadable one keep whatever the caller passed in.
    bool ok = false;
    const int y = Durvan::TrimText(ADate.mid(0, 4)).toInt(&ok);
    if (!ok)
        return;
    Year = static_cast<Word>(y);
    const int m = Durvan::TrimText(ADate.mid(5, 2)).toInt(&ok);
    if (!ok)
        return;
    Month = static_cast<Word>(m);
    const int d = Durvan::TrimText(ADate.mid(8, 2)).toInt(&ok);
    if (!ok)
        return;
    Day = static_cast<Word>(d);
}

void TPublicUtils::ResetYMD(const QString &Date, Word &Year, Word &Month, Word &Day, TDateKind ADateKind)
{
    SeparateYMD(Date, Year, Month, Day, ADateKind);
    // Unlike SeparateYMD, any zero part clears all three, so the caller gets either a whole date
    // or nothing.
    if (Durvan::TrimText(Date).isEmpty() || Year == 0 || Month == 0 || Day == 0)
        Year = Month = Day = 0;
}

void TPublicUtils::SeparateParts(const QString &ADate, QString &YPart, QString &MPart, QString &DPart,
                                 TDateKind ADateKind)
{
    // Texts that are not 10 characters long after trimming leave the three outputs as they were.
    if (Durvan::TrimText(ADate).size() != 10)
        return;
    if (ADateKind == TDateKind::dkSolar)
    {
        // The solar parts are split as text, with no check that they are numbers.
        const qsizetype first = ADate.indexOf(u'/');
        if (first < 0)
        {
            YPart = ADate;
            MPart.clear();
            DPart.clear();
            return;
        }
        YPart = ADate.left(first);
        const qsizetype second = ADate.indexOf(u'/', first + 1);
        MPart = second < 0 ? ADate.mid(first + 1) : ADate.mid(first + 1, second - first - 1);
        DPart = second < 0 ? QString() : ADate.mid(second + 1);
        return;
    }
    // The Gregorian parts are re-read and rewritten with a two-digit month and day; an impossible
    // date throws.
    auto [y, m, d] = splitText(ADate, TDateKind::dkGregorian);
    if (!Durvan::isValidGregorianDate(y, m, d))
        throw Durvan::DateConversionError(u"'%1' is not a valid date"_s.arg(ADate));
    YPart = QString::number(y);
    MPart = twoDigits(m);
    DPart = twoDigits(d);
}

QString TPublicUtils::ConcatenateDate(Word AYear, Word AMonth, Word ADay, TDateKind ADateKind)
{
    // The solar text is built without any check, so impossible parts come out as given.
    if (ADateKind == TDateKind::dkSolar)
        return QString::number(AYear) + u'/' + twoDigits(AMonth) + u'/' + twoDigits(ADay);
    // The Gregorian day is capped at the month's length, so 2023/2/31 becomes 2023/02/28; a month
    // outside 1..12 or year 0 gives length 0 and throws.
    const Word day = std::min(ADay, DaysOfMonth(TDateKind::dkGregorian, AYear, AMonth));
    if (!Durvan::isValidGregorianDate(AYear, AMonth, day))
        throw Durvan::DateConversionError(u"Invalid argument to date encode"_s);
    return gregorianText({AYear, AMonth, day});
}

qint32 TPublicUtils::YearPartOf(const QString &ADate, TDateKind DateKind)
{
    return splitText(ADate, DateKind).y;
}

qint32 TPublicUtils::MonthPartOf(const QString &ADate, TDateKind DateKind)
{
    return splitText(ADate, DateKind).m;
}

qint32 TPublicUtils::DayPartOf(const QString &ADate, TDateKind DateKind)
{
    return splitText(ADate, DateKind).d;
}

QString TPublicUtils::IntGetRawDate(const QString &Date)
{
    if (Durvan::TrimText(Date).isEmpty())
        return {};
    QString result = Date;
    // Removes at most three slashes, so 1402/05/09 becomes 14020509.
    for (int i = 0; i < 3; ++i)
    {
        const qsizetype slash = result.indexOf(u'/');
        if (slash < 0)
            break;
        result.remove(slash, 1);
    }
    return result;
}

QString TPublicUtils::IntGetDateWithDiv(const QString &Date, const QString &Divider)
{
    if (Durvan::TrimText(Date).isEmpty())
        return {};
    QString result = Date;
    // Every slash is replaced; with '-', 1402/05/09 becomes 1402-05-09.
    return result.replace(u'/', Divider);
}

qint32 TPublicUtils::CountsSeparator(const QString &MainString)
{
    return static_cast<qint32>(MainString.count(u'/'));
}

bool TPublicUtils::CheckPrevChar(const QString &MainString, qint32 Index, const QString &Char)
{
    // Index is 1-based, so the character compared is the Index-th one; an Index outside 1..size,
    // or a Char that is not exactly one character, gives false.
    if (Index < 1 || Index > MainString.size())
        return false;
    return QString(MainString.at(Index - 1)) == Char;
}

QString TPublicUtils::IncYear(const QString &ADate, TDateKind DateKind, qint32 ANumberOfYear)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    // The year is moved on the parts: for Gregorian, 2024/02/29 plus one year is capped to
    // 2025/02/28 by ConcatenateDate, while a solar Esfand 30 is kept as written.
    return ConcatenateDate(static_cast<Word>(y + ANumberOfYear), m, d, DateKind);
}

QString TPublicUtils::DecYear(const QString &ADate, TDateKind DateKind, qint32 ANumberOfYear)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    return ConcatenateDate(static_cast<Word>(y - ANumberOfYear), m, d, DateKind);
}

QString TPublicUtils::IncMonth(const QString &ADate, TDateKind DateKind, qint32 ANumberOfMonth)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    // Whole years are added first, then the remaining months; a month past 12 wraps, so month 11
    // plus 3 becomes month 2 of the next year.
    y = static_cast<Word>(y + ANumberOfMonth / 12);
    m = static_cast<Word>(m + ANumberOfMonth % 12);
    if (m > 12)
    {
        y = static_cast<Word>(y + 1);
        m = static_cast<Word>(m % 12);
    }
    // Capped at the common-year length, so Esfand 30 and February 29 are never reached here.
    if (m >= 1 && m <= 12)
        d = std::min(d, commonLength(DateKind, m));
    return ConcatenateDate(y, m, d, DateKind);
}

QString TPublicUtils::DecMonth(const QString &ADate, TDateKind DateKind, qint32 ANumberOfMonth)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    y = static_cast<Word>(y - ANumberOfMonth / 12);
    // Month 2 less 3 months gives -1, so month 11 of the previous year.
    const int month = m - ANumberOfMonth % 12;
    if (month < 1)
    {
        y = static_cast<Word>(y - 1);
        m = static_cast<Word>(month + 12);
    }
    else
        m = static_cast<Word>(month);
    if (m >= 1 && m <= 12)
        d = std::min(d, commonLength(DateKind, m));
    return ConcatenateDate(y, m, d, DateKind);
}

QString TPublicUtils::IncDay(const QString &ADate, TDateKind DateKind, qint32 ANumberOfDay)
{
    // Moves through Julian day numbers, so month lengths and leap years need no special handling.
    return moveByDays(ADate, DateKind, ANumberOfDay);
}

QString TPublicUtils::DecDay(const QString &ADate, TDateKind DateKind, qint32 ANumberOfDay)
{
    // Widened before negating, so the lowest qint32 count does not overflow.
    return moveByDays(ADate, DateKind, -static_cast<qint64>(ANumberOfDay));
}

QString TPublicUtils::GotoYear(const QString &ADate, qint32 AYear, TDateKind DateKind)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    // The other parts keep their values; a Gregorian day past the new month's length is capped by
    // ConcatenateDate.
    return ConcatenateDate(static_cast<Word>(AYear), m, d, DateKind);
}

QString TPublicUtils::GotoMonth(const QString &ADate, quint8 AMonth, TDateKind DateKind)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    // A month outside 1..12 leaves the month unchanged.
    if (AMonth >= 1 && AMonth <= 12)
        m = AMonth;
    return ConcatenateDate(y, m, d, DateKind);
}

QString TPublicUtils::GotoDay(const QString &ADate, quint8 ADay, TDateKind DateKind)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    // The day is taken only if it fits the month's common-year length, so 30 in solar month 12 is
    // ignored.
    if (m >= 1 && m <= 12 && ADay >= 1 && ADay <= commonLength(DateKind, m))
        d = ADay;
    return ConcatenateDate(y, m, d, DateKind);
}

qint32 TPublicUtils::DaysBetween(const QString &ANow, const QString &AThen, TDateKind DateKind)
{
    const std::optional<qint64> now = dayNumberOfText(ANow, DateKind);
    const std::optional<qint64> then = dayNumberOfText(AThen, DateKind);
    if (!now || !then)
        throw Durvan::DateConversionError(u"'%1' or '%2' is not a valid date"_s.arg(ANow, AThen));
    // The order of the two dates does not matter; only the distance is returned.
    return static_cast<qint32>(std::llabs(*now - *then));
}

qint32 TPublicUtils::IntDayOfWeek(const QString &Date, TDateKind DateKind)
{
    const std::optional<qint64> dayNumber = dayNumberOfText(Date, DateKind);
    if (!dayNumber)
        return 0;
    // Turns Monday 1 .. Sunday 7 into Sunday 1 .. Saturday 7; the solar week then starts on
    // Friday, giving Friday 1, Saturday 2, Sunday 3 and so on to Thursday 7.
    const int gregorian = Durvan::dayOfWeekOfDayNumber(*dayNumber) % 7 + 1;          // Sunday 1
    return DateKind == TDateKind::dkGregorian ? gregorian : (gregorian + 1) % 7 + 1; // Friday 1
}

qint32 TPublicUtils::IntGetWeekRemainDays(const QString &Date, TDateKind DateKind)
{
    // A text that is no date gives day 0 and so 7.
    return 7 - IntDayOfWeek(Date, DateKind);
}

Word TPublicUtils::GetWeekOfTheYear(const QString &ADate, TDateKind DateKind)
{
    auto [y, m, d] = splitText(ADate, DateKind);
    if (DateKind == TDateKind::dkGregorian)
    {
        if (!Durvan::isValidGregorianDate(y, m, d))
            return 0;
        // Gregorian weeks are QDate's ISO week numbers.
        return static_cast<Word>(QDate(y, m, d).weekNumber());
    }
    if (m < 1 || m > 12)
        return 0;
    // Solar weeks count 7-day blocks from Farvardin 1, rounding up, without checking the parts:
    // day 8 of the year is in week 2.
    const int dayOfYear = DAYS_BEFORE_MONTH[0][m - 1u] + d;
    return static_cast<Word>(dayOfYear / 7 + (dayOfYear % 7 != 0 ? 1 : 0));
}

qint32 TPublicUtils::IntGetMonthRemainDay(const QString &Date, TDateKind DateKind)
{
    auto [y, m, d] = splitText(Date, DateKind);
    // Solar 1402/07/10 gives 30 - 10 = 20; an unreadable month gives 0 less the day.
    return DaysOfMonth(DateKind, y, m) - d;
}

qint32 TPublicUtils::IntGetYearRemainDays(const QString &Date, TDateKind DateKind)
{
    auto [y, m, d] = splitText(Date, DateKind);
    if (DateKind == TDateKind::dkGregorian)
    {
        if (!Durvan::isValidGregorianDate(y, m, d))
            return 0;
        return (Durvan::isGregorianLeapYear(y) ? 366 : 365) - QDate(y, m, d).dayOfYear();
    }
    // Adds the rest of this month and every later month; Esfand counts 29 or 30 days by the year's
    // leap status.
    qint32 remain = DaysOfMonth(DateKind, y, m) - d;
    for (Word later = static_cast<Word>(m + 1); later <= 12; ++later)
        remain += DaysOfMonth(DateKind, y, later);
    return remain;
}

QString TPublicUtils::CalendarSwitchLetter(TDateKind DateKind)
{
    // Index 0 for solar and 1 for any other kind, as in the length tables.
    return QString::fromUtf16(Durvan::WordTexts::SWITCH_LETTERS[kindIndex(DateKind)]);
}

Word TPublicUtils::LeapMonth(TDateKind DateKind)
{
    // The month that gains a day in a leap year.
    return DateKind == TDateKind::dkSolar ? 12 : 2;
}

Word TPublicUtils::CommonMonthLength(TDateKind DateKind, Word Month)
{
    if (Month < 1 || Month > 12)
        return 0;
    return commonLength(DateKind, Month);
}

namespace Durvan
{
TDateKind DateKindOf(bool gregorian)
{
    return gregorian ? TDateKind::dkGregorian : TDateKind::dkSolar;
}

QString DateInOtherCalendar(const QString &text, TDateKind from)
{
    // A year above this is taken as Gregorian and one at or below as solar; a text whose year is
    // on the wrong side for from comes back unchanged, so 2024/03/05 marked solar passes the solar
    // check by its parts but is not converted.
    constexpr int CALENDARS_PART = 1800;
    const QString date = text.trimmed();
    try
    {
        // Blank or impossible text is returned as given, untrimmed.
        if (date.isEmpty() || !TPublicUtils::IsDateValid(from, date))
            return text;
        const bool gregorianYear = TPublicUtils::YearPartOf(date, from) > CALENDARS_PART;
        if (gregorianYear != (from == TDateKind::dkGregorian))
            return text;
        const QString converted = TPublicUtils::ConvertDate(date, from);
        return converted.isEmpty() ? text : converted;
    }
    catch (const DateConversionError &)
    {
        return text;
    }
}
} // namespace Durvan
