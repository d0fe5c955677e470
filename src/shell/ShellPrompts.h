#pragma once

#include <QString>

#include "sheet/CalculationDriver.h"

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

// The calculation's messages shown through the window's prompts.
class PromptedCalculationMessages final : public ICalculationMessages
{
public:
    explicit PromptedCalculationMessages(IShellPrompts &prompts) : m_prompts(prompts) {}

    void ShowPlainMessage(const QString &text) override { m_prompts.ShowMessage(text); }
    void ShowCodeError(const QString &caption, const QString &text) override { m_prompts.ShowMessage(text, caption); }

private:
    IShellPrompts &m_prompts;
};
