/*
 * Builds invoice numbers from per-profile lists of parts kept in an ini file, and moves the
 * counter parts of those lists forward. ReadNumberingParts takes a kind and a text for each part
 * from the profile's section, and ComposeNumber joins the value of each part, raising counter
 * parts when asked. DrawNumber composes a Draft from the file without writing anything. Commit
 * stores the raised parts, composing them again if another draw moved the file in the meantime,
 * and GiveBack restores the base only while nothing has moved since. LoadProfile and SaveProfile
 * edit an in-memory copy, and a save writes back only the fields the user changed.
 */
#include "documents/Numbering.h"

#include <algorithm>
#include <cmath>

#include <QFile>

#include "documents/DocumentTexts.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVIniFile.h"
#include "foundation/SettingsFileUpdate.h"
#include "foundation/SettingsKeys.h"
#include "foundation/SolarCalendar.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
QString kindKey(int part)
{
    // Keys inside a profile's section, one pair per part index: kindKey(2) is "cmbNG2.ItemIndex"
    // and textKey(2) is "edtNG2.Text".
    return u"cmbNG%1.ItemIndex"_s.arg(part);
}

QString textKey(int part)
{
    return u"edtNG%1.Text"_s.arg(part);
}

// A section holding a lone counter outside the per-profile sections; MigrateActivesNumber moves it
// into profile 0 and erases the section.
const QString ACTIVES_SECTION = u"Actives"_s;
const QString ACTIVES_NUMBER_KEY = u"edtNumber.Text"_s;

QString digits(qint64 value, int width)
{
    // Pads on the left up to the width and never cuts: digits(7, 2) is "07", while digits(2024, 2)
    // stays "2024".
    return QString::number(value).rightJustified(width, u'0');
}

// Past this a counter read as a floating number no longer tells n from n + 1.
constexpr double COUNTER_LIMIT = 9.0e15;

double counterValue(const QString &counter)
{
    // Whatever StrToFloatLoose reads is rounded to a whole number, so 41.6 counts as 42.
    return std::nearbyint(StrToFloatLoose(counter, 0));
}

bool counterCanGrow(const QString &counter)
{
    const double value = counterValue(counter);
    // NaN and infinities fail isfinite; "12" passes, while "9500000000000000" does not.
    return std::isfinite(value) && std::fabs(value) < COUNTER_LIMIT;
}

// The counter read as loosely as a typed number, raised by one. Counters run past the 32-bit
// range in number schemes that put the year in front, so the sum is kept in 64 bits. One that
// cannot grow stays; DrawNumber refuses it before anything is composed.
QString raisedCounter(const QString &counter)
{
    if (!counterCanGrow(counter))
        return counter;
    // Example: "41" becomes "42". The cast to 64 bits is exact because counterCanGrow has kept the
    // value below 9e15.
    return QString::number(static_cast<qint64>(counterValue(counter)) + 1);
}

Result<void> loadIni(const QString &path, TQVIniFiles &ini)
{
    // A missing file reads as empty; an unreadable one must not be overwritten with nothing.
    if (!QFile::exists(path))
        return {};
    // A failed load is returned so each caller can choose: DrawNumber stops, LoadProfile shows no
    // parts, and ProfileIsSet counts the profile as set.
    return ini.LoadFromFile(path);
}

// The same number twice would be worse than none: the draw stops and says why.
Result<void> checkCountersCanGrow(const NumberingParts &parts)
{
    for (const NumberingPart &part : parts)
    {
        // Only counter parts are checked, and composeDraft calls this only when the draw raises
        // counters.
        if (part.kind == static_cast<int>(TNumbering::ntIncrement) && !counterCanGrow(part.text))
            return makeError(2, DocumentTexts::CounterCannotGrow);
    }
    return {};
}

Result<Numbering::Draft> composeDraft(const NumberingParts &base, int profile, bool increment, const QDateTime &now)
{
    if (increment)
    {
        if (Result<void> growing = checkCountersCanGrow(base); !growing)
            return growing.error();
    }
    Numbering::Draft draft;
    draft.profile = profile;
    draft.base = base;
    draft.parts = base;
    // ComposeNumber raises the counters in draft.parts only, so base keeps the parts as they were
    // read, for Commit and GiveBack to compare against.
    draft.number = ComposeNumber(draft.parts, increment, now);
    // False when nothing changed, for example when there is no counter part or increment is false;
    // Commit then writes nothing.
    draft.raised = draft.parts != draft.base;
    return draft;
}
} // namespace

QString GetNumberingValue(NumberingPart &part, bool increment, const QDateTime &now)
{
    // An unknown kind adds nothing to the number.
    if (part.kind < 0 || part.kind >= NUMBERING_KIND_COUNT)
        return {};
    const QDate today = now.date();
    // When the conversion yields nothing, the four solar kinds give empty text, while the
    // Gregorian and clock kinds still give their values.
    const std::optional<CalendarDate> solar = gregorianToSolar(CalendarDate{today.year(), today.month(), today.day()});
    const QTime time = now.time();
    switch (static_cast<TNumbering>(part.kind))
    {
    case TNumbering::ntNone:
        return {};
    case TNumbering::ntIncrement:
        // The only case that changes the part: the counter text is replaced by its raised form, so
        // the caller's parts carry the new counter to be written.
        if (increment)
            part.text = raisedCounter(part.text);
        return part.text;
    case TNumbering::ntDay:
        return solar ? digits(solar->day, 2) : QString();
    case TNumbering::ntMonth:
        return solar ? digits(solar->month, 2) : QString();
    case TNumbering::ntYear:
        return solar ? digits(solar->year, 2) : QString();
    case TNumbering::ntDate:
        return solar ? digits(solar->year, 2) + digits(solar->month, 2) + digits(solar->day, 2) : QString();
    case TNumbering::ntMDay:
        return digits(today.day(), 2);
    case TNumbering::ntMMonth:
        return digits(today.month(), 2);
    case TNumbering::ntMYear:
        return digits(today.year(), 4);
    case TNumbering::ntMDate:
        return digits(today.year(), 4) + digits(today.month(), 2) + digits(today.day(), 2);
    case TNumbering::ntHour:
        return digits(time.hour(), 2);
    case TNumbering::ntMinute:
        return digits(time.minute(), 2);
    case TNumbering::ntSecond:
        return digits(time.second(), 2);
    case TNumbering::ntMilliSecond:
        // Width 2 only pads: 5 ms gives "05", and 123 ms stays "123".
        return digits(time.msec(), 2);
    case TNumbering::ntDash:
        return u"-"_s;
    case TNumbering::ntDot:
        return u"."_s;
    case TNumbering::ntSlash:
        return u"/"_s;
    case TNumbering::ntBackSlash:
        return u"\\"_s;
    case TNumbering::ntText:
        return part.text;
    }
    return {};
}

QString ComposeNumber(NumberingParts &parts, bool increment, const QDateTime &now)
{
    QString number;
    // Parts join in array order with no separator of their own. For example, Year, Dash, Increment
    // with counter "7" and increment set gives the solar year, then "-", then "8".
    for (NumberingPart &part : parts)
        number += GetNumberingValue(part, increment, now);
    return number;
}

NumberingParts ReadNumberingParts(const TQVIniFiles &ini, int profile)
{
    // Value-initialised, and both reads fall back to kind 0 and an empty text, so a key missing
    // from the file leaves those.
    NumberingParts parts{};
    const QString section = NumberingSection(profile);
    for (int i = 0; i < NUMBERING_PART_COUNT; ++i)
    {
        (void)ini.ReadInteger(section, kindKey(i), 0, parts[i].kind);
        (void)ini.ReadString(section, textKey(i), QString(), parts[i].text);
    }
    return parts;
}

bool NumberingIsSet(const NumberingParts &parts)
{
    // A profile counts as set when any part has a kind other than ntNone; an all-ntNone profile
    // composes an empty number.
    return std::any_of(parts.begin(), parts.end(),
                       [](const NumberingPart &part) { return part.kind != static_cast<int>(TNumbering::ntNone); });
}

void WriteNumberingParts(TQVIniFiles &ini, int profile, const NumberingParts &parts)
{
    const QString section = NumberingSection(profile);
    for (int i = 0; i < NUMBERING_PART_COUNT; ++i)
    {
        (void)ini.WriteInteger(section, kindKey(i), parts[i].kind);
        (void)ini.WriteString(section, textKey(i), parts[i].text);
    }
}

bool MigrateActivesNumber(TQVIniFiles &ini)
{
    // Without the old section nothing is done and false is returned, so running the migration
    // again changes nothing.
    if (!ini.SectionExist(ACTIVES_SECTION))
        return false;
    QString counter;
    (void)ini.ReadString(ACTIVES_SECTION, ACTIVES_NUMBER_KEY, u"1"_s, counter);
    (void)ini.EraseSection(ACTIVES_SECTION);
    const QString section = NumberingSection(0);
    (void)ini.WriteInteger(section, kindKey(0), static_cast<int>(TNumbering::ntIncrement));
    (void)ini.WriteString(section, textKey(0), counter);
    return true;
}

Numbering::Numbering(QString iniPath, IShellPrompts *prompts, Clock clock)
    : m_iniPath(std::move(iniPath)), m_prompts(prompts), m_clock(std::move(clock))
{
}

Result<bool> Numbering::MigrateActives()
{
    bool moved = false;
    // The old counter and its new place are written in one go, so a failure loses neither.
    const Result<void> written = UpdateIniFile(m_iniPath, [&moved](TQVIniFiles &ini) -> Result<void> {
        moved = MigrateActivesNumber(ini);
        return {};
    });
    if (!written)
        return written.error();
    // Reloads so that an open profile 0 shows the moved counter instead of the parts read before
    // the move.
    if (moved && m_profile == 0)
        LoadProfile(0);
    return moved;
}

void Numbering::LoadProfile(int profile)
{
    TQVIniFiles ini;
    (void)loadIni(m_iniPath, ini); // an unreadable file shows no parts, as a missing one does
    m_profile = profile;
    m_parts = ReadNumberingParts(ini, profile);
    // m_read keeps the parts as read, so SaveProfile can tell which fields the user edited.
    m_read = m_parts;
}

bool Numbering::ProfileIsSet(int profile) const
{
    TQVIniFiles ini;
    if (!loadIni(m_iniPath, ini))
        return true;
    return NumberingIsSet(ReadNumberingParts(ini, profile));
}

Result<void> Numbering::SaveProfile()
{
    // A negative profile has nothing to save.
    if (m_profile < 0)
        return {};
    NumberingParts saved{};
    const Result<void> written = UpdateIniFile(m_iniPath, [&](TQVIniFiles &ini) -> Result<void> {
        // The file is read afresh inside the update, and only fields that differ from m_read are
        // taken from m_parts. If "10" was read, a draw has since written "11", and the user
        // changed only another part, then "11" stays.
        saved = ReadNumberingParts(ini, m_profile);
        for (std::size_t i = 0; i < saved.size(); ++i)
        {
            if (m_parts[i].kind != m_read[i].kind)
                saved[i].kind = m_parts[i].kind;
            if (m_parts[i].text != m_read[i].text)
                saved[i].text = m_parts[i].text;
        }
        WriteNumberingParts(ini, m_profile, saved);
        return {};
    });
    if (!written)
        return written;
    // Both copies take the merged parts, so the next save compares against what the file now
    // holds.
    m_parts = saved;
    m_read = saved;
    return {};
}

Result<Numbering::Draft> Numbering::DrawNumber(bool increment, int profile)
{
    if (profile < 0 || profile >= NUMBERING_PROFILE_COUNT)
        return makeError(1, u"seller profile %1 does not exist"_s.arg(profile));
    // When confirmIncrement() holds and prompts exist, a No answer continues the draw without
    // raising. With no prompts, the counter is raised without asking.
    if (increment && confirmIncrement() && m_prompts
        && !m_prompts->AskYesNo(DocumentTexts::NewNumberQuestion, DocumentTexts::NewNumberCaption))
        increment = false;
    TQVIniFiles ini;
    // Unlike LoadProfile, a file that cannot be read stops the draw with its error.
    if (Result<void> loaded = loadIni(m_iniPath, ini); !loaded)
        return loaded.error();
    // Nothing is written here: the draft carries the raised parts until Commit stores them.
    return composeDraft(ReadNumberingParts(ini, profile), profile, increment, m_clock());
}

Result<Numbering::Draft> Numbering::Commit(const Draft &draft)
{
    // An unraised draft moved no counter, so there is nothing to store and it is returned as
    // given.
    if (!draft.raised)
        return draft;
    Draft taken = draft;
    const Result<void> written = UpdateIniFile(m_iniPath, [&](TQVIniFiles &ini) -> Result<void> {
        const NumberingParts now = ReadNumberingParts(ini, draft.profile);
        // Example: the draft read "10" and raised it to "11", and another commit wrote "11" in
        // between. The file then differs from base, so the draft is composed again from "11" to
        // "12" with the clock read anew, and the returned number differs from the one the draft
        // held.
        if (now != draft.base)
        {
            // Another draw moved the counter since the draft was composed.
            Result<Draft> fresh = composeDraft(now, draft.profile, true, m_clock());
            if (!fresh)
                return fresh.error();
            taken = fresh.value();
        }
        if (taken.raised)
            WriteNumberingParts(ini, taken.profile, taken.parts);
        return {};
    });
    if (!written)
        return written.error();
    return taken;
}

Result<void> Numbering::GiveBack(const Draft &taken)
{
    if (!taken.raised)
        return {};
    return UpdateIniFile(m_iniPath, [&taken](TQVIniFiles &ini) -> Result<void> {
        // The base is written back only while the file still holds exactly the committed parts;
        // once another draw has moved past them, the counter stays where it is.
        if (ReadNumberingParts(ini, taken.profile) == taken.parts)
            WriteNumberingParts(ini, taken.profile, taken.base);
        return {};
    });
}

Result<QString> Numbering::GetNumbering(bool increment, int profile)
{
    // Draws and commits in one call. The text returned is the committed number, which can differ
    // from the drawn one when another draw came in between.
    Result<Draft> draft = DrawNumber(increment, profile);
    if (!draft)
        return draft.error();
    const Result<Draft> taken = Commit(draft.value());
    if (!taken)
        return taken.error();
    return taken.value().number;
}
} // namespace Durvan
