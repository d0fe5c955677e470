#include "documents/Numbering.h"

#include <cmath>

#include <QFile>

#include "documents/DocumentTexts.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVIniFile.h"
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
    return u"cmbNG%1.ItemIndex"_s.arg(part);
}

QString textKey(int part)
{
    return u"edtNG%1.Text"_s.arg(part);
}

const QString ACTIVES_SECTION = u"Actives"_s;
const QString ACTIVES_NUMBER_KEY = u"edtNumber.Text"_s;

QString digits(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// Past this a counter read as a floating number no longer tells n from n + 1.
constexpr double COUNTER_LIMIT = 9.0e15;

double counterValue(const QString &counter)
{
    return std::nearbyint(StrToFloatLoose(counter, 0));
}

bool counterCanGrow(const QString &counter)
{
    const double value = counterValue(counter);
    return std::isfinite(value) && std::fabs(value) < COUNTER_LIMIT;
}

// The counter read as loosely as a typed number, raised by one. Counters run past the 32-bit
// range in number schemes that put the year in front, so the sum is kept in 64 bits. One that
// cannot grow stays; DrawNumber refuses it before anything is composed.
QString raisedCounter(const QString &counter)
{
    if (!counterCanGrow(counter))
        return counter;
    return QString::number(static_cast<qint64>(counterValue(counter)) + 1);
}

Result<void> loadIni(const QString &path, TQVIniFiles &ini)
{
    // A missing file reads as empty; an unreadable one must not be overwritten with nothing.
    if (!QFile::exists(path))
        return {};
    return ini.LoadFromFile(path);
}
} // namespace

QString GetNumberingValue(NumberingPart &part, bool increment, const QDateTime &now)
{
    if (part.kind < 0 || part.kind >= NUMBERING_KIND_COUNT)
        return {};
    const QDate today = now.date();
    const std::optional<CalendarDate> solar = gregorianToSolar(CalendarDate{today.year(), today.month(), today.day()});
    const QTime time = now.time();
    switch (static_cast<TNumbering>(part.kind))
    {
    case TNumbering::ntNone:
        return {};
    case TNumbering::ntIncrement:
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
    for (NumberingPart &part : parts)
        number += GetNumberingValue(part, increment, now);
    return number;
}

NumberingParts ReadNumberingParts(const TQVIniFiles &ini, int profile)
{
    NumberingParts parts{};
    const QString section = NumberingSection(profile);
    for (int i = 0; i < NUMBERING_PART_COUNT; ++i)
    {
        (void)ini.ReadInteger(section, kindKey(i), 0, parts[i].kind);
        (void)ini.ReadString(section, textKey(i), QString(), parts[i].text);
    }
    return parts;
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
    TQVIniFiles ini;
    if (Result<void> loaded = loadIni(m_iniPath, ini); !loaded)
        return loaded.error();
    // The old counter and its new place are written in one go, so a failure loses neither.
    if (!MigrateActivesNumber(ini))
        return false;
    if (Result<void> saved = ini.SaveToFile(m_iniPath); !saved)
        return saved.error();
    if (m_profile == 0)
        LoadProfile(0);
    return true;
}

void Numbering::LoadProfile(int profile)
{
    TQVIniFiles ini;
    (void)loadIni(m_iniPath, ini); // an unreadable file shows no parts, as a missing one does
    m_profile = profile;
    m_parts = ReadNumberingParts(ini, profile);
}

Result<void> Numbering::SaveProfile() const
{
    if (m_profile < 0)
        return {};
    TQVIniFiles ini;
    if (Result<void> loaded = loadIni(m_iniPath, ini); !loaded)
        return loaded;
    WriteNumberingParts(ini, m_profile, m_parts);
    return ini.SaveToFile(m_iniPath);
}

Result<Numbering::Draft> Numbering::DrawNumber(bool increment, int profile)
{
    if (profile < 0 || profile >= NUMBERING_PROFILE_COUNT)
        return makeError(1, u"seller profile %1 does not exist"_s.arg(profile));
    if (profile != m_profile)
        LoadProfile(profile);
    if (increment && m_confirm && m_prompts
        && !m_prompts->AskYesNo(DocumentTexts::NewNumberQuestion, DocumentTexts::NewNumberCaption))
        increment = false;
    if (increment)
    {
        // The same number twice would be worse than none: the save stops and says why.
        for (const NumberingPart &part : m_parts)
        {
            if (part.kind == static_cast<int>(TNumbering::ntIncrement) && !counterCanGrow(part.text))
                return makeError(2, DocumentTexts::CounterCannotGrow);
        }
    }
    Draft draft;
    draft.profile = profile;
    draft.parts = m_parts;
    draft.number = ComposeNumber(draft.parts, increment, m_clock());
    draft.raised = draft.parts != m_parts;
    return draft;
}

Result<void> Numbering::Commit(const Draft &draft)
{
    if (!draft.raised)
        return {};
    if (draft.profile != m_profile)
        LoadProfile(draft.profile);
    const NumberingParts before = m_parts;
    m_parts = draft.parts;
    if (Result<void> saved = SaveProfile(); !saved)
    {
        m_parts = before;
        return saved;
    }
    return {};
}

Result<QString> Numbering::GetNumbering(bool increment, int profile)
{
    Result<Draft> draft = DrawNumber(increment, profile);
    if (!draft)
        return draft.error();
    if (Result<void> committed = Commit(draft.value()); !committed)
        return committed.error();
    return draft.value().number;
}
} // namespace Durvan
