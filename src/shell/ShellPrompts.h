#pragma once

#include <QString>

// How the start-up and the window's logic speak to the user: the program's own message and
// Yes/No boxes in the program, a recording stand-in in tests.
class IShellPrompts
{
public:
    virtual ~IShellPrompts() = default;
    // An empty caption is the program's default caption.
    virtual void ShowMessage(const QString &text, const QString &caption = QString()) = 0;
    virtual bool AskYesNo(const QString &text, const QString &caption = QString()) = 0;
};
