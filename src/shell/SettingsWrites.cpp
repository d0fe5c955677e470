/*
 * Collects the failed settings writes of one user action and turns them into a single message:
 * note() keeps each failure, add() merges a part's failures, and message() or tell() speak once
 * for all of them.
 */
#include "shell/SettingsWrites.h"

#include <algorithm>

#include "foundation/DiskFull.h"
#include "foundation/Logging.h"
#include "foundation/SaveWhole.h"
#include "sheet/ShellPrompts.h"
#include "shell/ShellTexts.h"

namespace Durvan
{
void SettingsWrites::note(const char *what, const Result<void> &written)
{
    if (written)
        return;
    LogFailure(lcShell, what, written);
    m_failures.append(written.error());
}

void SettingsWrites::add(const SettingsWrites &part)
{
    m_failures += part.m_failures;
}

QString SettingsWrites::message() const
{
    if (m_failures.isEmpty())
        return {};
    // A full disk is the same for every file of the action: said once, in its own words.
    const bool diskFull =
        std::any_of(m_failures.cbegin(), m_failures.cend(), [](const Error &e) { return IsDiskFull(e); });
    // Any disk-full failure wins over the first failure's own text: failures [access denied, disk
    // full] show the full-disk words.
    return ShellTexts::SettingsNotKept() + u'\n' + (diskFull ? DISK_FULL_TEXT : m_failures.first().message);
}

void SettingsWrites::tell(IShellPrompts &prompts) const
{
    if (const QString text = message(); !text.isEmpty())
        prompts.ShowMessage(text);
}

void SettingsWrites::tellOne(IShellPrompts &prompts, const char *what, const Result<void> &written)
{
    // A throwaway collector for the one write.
    SettingsWrites writes;
    writes.note(what, written);
    writes.tell(prompts);
}
} // namespace Durvan
