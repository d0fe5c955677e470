#pragma once

#include <array>
#include <functional>
#include <utility>

#include <QDateTime>
#include <QString>

#include "foundation/Result.h"

class IShellPrompts;
class TQVIniFiles;

namespace Durvan
{
// The kind of one part of an invoice number. The settings keep the value (the item index of the
// part's box), not the name, as files of earlier versions do.
enum class TNumbering
{
    ntNone,
    ntIncrement,
    ntDay,
    ntMonth,
    ntYear,
    ntDate,
    ntMDay,
    ntMMonth,
    ntMYear,
    ntMDate,
    ntHour,
    ntMinute,
    ntSecond,
    ntMilliSecond,
    ntDash,
    ntDot,
    ntSlash,
    ntBackSlash,
    ntText,
};

constexpr int NUMBERING_PART_COUNT = 6;
constexpr int NUMBERING_KIND_COUNT = 19;
// Seller profiles 0 to 6 each keep their own parts and counter.
constexpr int NUMBERING_PROFILE_COUNT = 7;

// One part: its kind as the stored item index (anything outside the kinds stands for a part
// that cannot be composed) and its text, which is the counter for ntIncrement.
struct NumberingPart
{
    int kind = 0;
    QString text;

    bool operator==(const NumberingPart &) const = default;
};
using NumberingParts = std::array<NumberingPart, NUMBERING_PART_COUNT>;

// The text of one part at the given moment. Incrementing an ntIncrement part raises its counter
// by one first; any other part ignores it. Empty for a part that cannot be composed.
QString GetNumberingValue(NumberingPart &part, bool increment, const QDateTime &now);
// Parts 0 to 5 joined, each by its kind.
QString ComposeNumber(NumberingParts &parts, bool increment, const QDateTime &now);

// The parts of one profile from the settings file: every part starts as ntNone with no text, so
// a profile never shows another's parts. A profile with none of its own is not given another's:
// its first number would be raised from that profile's counter, and the other profile's next
// invoice would take the same number.
NumberingParts ReadNumberingParts(const TQVIniFiles &ini, int profile);
// Whether the parts compose a number at all (one of them is more than ntNone).
bool NumberingIsSet(const NumberingParts &parts);
void WriteNumberingParts(TQVIniFiles &ini, int profile, const NumberingParts &parts);
// The number box of old versions kept the counter in section "Actives": it becomes the first
// part of the first profile. False when there was nothing to take over.
bool MigrateActivesNumber(TQVIniFiles &ini);

// Composes invoice numbers for the seller profiles from the settings file (the options'
// numbering). Several copies of the program may draw from one file: a number is drawn from the
// counter as the file holds it at that moment, raised and written back under the file's lock, so
// no two invoices ever take one number and the counter never goes back. The parts the options
// window shows and edits are kept apart from the drawing: a draw never changes them, and saving
// them writes only what the user changed, never a counter shown before another copy drew.
class Numbering
{
public:
    using Clock = std::function<QDateTime()>;

    // prompts may be null when nobody is asked (the confirmation is then never asked for).
    Numbering(QString iniPath, IShellPrompts *prompts, Clock clock = &QDateTime::currentDateTime);

    // Takes over the old counter when the file still has one, and writes the file then.
    Result<bool> MigrateActives();

    // A number composed from the file as it was read, not taken yet.
    struct Draft
    {
        QString number;
        int profile = 0;
        NumberingParts base{};  // the profile's parts as the file held them
        NumberingParts parts{}; // the same, the counter raised
        bool raised = false;
    };

    // Draws the number of the profile, its counter raised when asked, and keeps it. With the
    // confirmation on, a raise needs a Yes first; without it the current number comes back
    // unraised. A counter that cannot be saved is not raised: the error comes back instead of a
    // number used twice.
    Result<QString> GetNumbering(bool increment, int profile);
    // The number a draw would give now, nothing written, so that a save the user cancels uses
    // none. The confirmation is asked here when a raise is asked for.
    Result<Draft> DrawNumber(bool increment, int profile);
    // Takes a draft's number for good. When the file still holds the parts it was composed from,
    // its number is taken as it is; when another draw moved them since, the next number from the
    // file as it is now is taken instead. The draft taken comes back.
    Result<Draft> Commit(const Draft &draft);
    // A number taken that was not used after all: the counter goes back to before it, unless
    // another draw took a number after it (the gap then stays, a number is never given twice).
    Result<void> GiveBack(const Draft &taken);

    // Whether a raise is asked about first: the setting as it is at each draw, so that a change
    // of it (the ribbon's switch, the options, another sheet loaded) counts from the next draw on.
    using ConfirmRule = std::function<bool()>;
    void setConfirmIncrement(ConfirmRule rule) { m_confirm = std::move(rule); }
    bool confirmIncrement() const { return m_confirm && m_confirm(); }

    // The parts the options window shows for its profile; it edits and saves them.
    int profile() const { return m_profile; }
    const NumberingParts &parts() const { return m_parts; }
    void setParts(const NumberingParts &parts) { m_parts = parts; }
    // Switches to a profile and reads its parts from the file.
    void LoadProfile(int profile);
    // Whether the profile's parts in the file compose a number; a file that cannot be read says
    // nothing against it.
    bool ProfileIsSet(int profile) const;
    // Writes the parts changed since they were read: a kind or text left alone keeps what the
    // file holds now, so a counter another copy raised meanwhile stays raised. Afterwards the
    // parts are the file's.
    Result<void> SaveProfile();

private:
    QString m_iniPath;
    IShellPrompts *m_prompts;
    Clock m_clock;
    ConfirmRule m_confirm;
    int m_profile = -1;
    NumberingParts m_parts{};
    // The parts as read, against which the edited ones are compared.
    NumberingParts m_read{};
};
} // namespace Durvan
