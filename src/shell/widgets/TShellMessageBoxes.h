#pragma once

#include "shell/ShellPrompts.h"

// The start-up's and the window's notes and questions, in the program's own boxes.
class TShellMessageBoxes final : public IShellPrompts
{
public:
    void ShowMessage(const QString &text, const QString &caption = QString()) override;
    bool AskYesNo(const QString &text, const QString &caption = QString()) override;
};
