#pragma once

#include <QList>
#include <QString>

#include "foundation/Result.h"

class IShellPrompts;

namespace Durvan
{
// The settings files one of the user's actions writes: a switch flipped, the options' OK, the
// close. A write that fails leaves its file as it was (the settings of the last run come back at
// the next start), and the user is told once for the whole action that the change was not kept,
// with the words the program's other full-disk roads use when the disk had no room; the log
// names each file that failed. A failure used to reach the log alone, while the switch showed
// the new choice.
class SettingsWrites
{
public:
    // One file's write; `what` names it in the log.
    void note(const char *what, const Result<void> &written);
    // The writes of a part of the action (the sheet's files, as the sheet is taken out).
    void add(const SettingsWrites &part);
    bool allKept() const { return m_failures.isEmpty(); }
    // What the user is told; empty when every write went through.
    QString message() const;
    // Shows message(), when there is one.
    void tell(IShellPrompts &prompts) const;
    // An action that writes one file: noted and told at once.
    static void tellOne(IShellPrompts &prompts, const char *what, const Result<void> &written);

private:
    QList<Error> m_failures;
};
} // namespace Durvan
