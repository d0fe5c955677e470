#pragma once

#include "sheet/ShellPrompts.h"

// The start-up's and the window's notes and questions, in the program's own boxes.
class TShellMessageBoxes final : public IShellPrompts
{
public:
    void ShowMessage(const QString &text, const QString &caption = QString()) override;
    bool AskYesNo(const QString &text, const QString &caption = QString()) override;

    // For runs nobody watches (start-up checks, the start-up bench): messages go to the log and
    // every question is answered No, so no box waits for a click that never comes.
    void setLogOnly(bool logOnly) { m_logOnly = logOnly; }

private:
    bool m_logOnly = false;
};
