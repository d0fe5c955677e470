#pragma once

#include <QString>

// How the explorer's file commands speak to the user: the program's own message boxes in the
// window, a recording stand-in in tests.
class IExplorerPrompts
{
public:
    enum class Answer
    {
        Yes,
        No,
        Cancel,
    };

    virtual ~IExplorerPrompts() = default;
    virtual void ShowError(const QString &text, const QString &caption = QString()) = 0;
    virtual bool AskYesNo(const QString &text, const QString &caption = QString()) = 0;
    virtual Answer AskYesNoCancel(const QString &text, const QString &caption = QString()) = 0;
};
