#pragma once

#include "explorer/IExplorerPrompts.h"

// The explorer's questions and messages in the program's own message boxes.
class TQVXDialogPrompts final : public IExplorerPrompts
{
public:
    void ShowError(const QString &text, const QString &caption = QString()) override;
    bool AskYesNo(const QString &text, const QString &caption = QString()) override;
    Answer AskYesNoCancel(const QString &text, const QString &caption = QString()) override;
};
