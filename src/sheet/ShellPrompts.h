#pragma once

#include <QString>

#include "sheet/CalculationDriver.h"
#include "sheet/DurvanDocument.h"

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

// What a document asks and says when nobody chooses files: messages and yes/no questions through
// the window's prompts, no file chooser, no password. For documents the window reads itself (a
// sheet's default template).
class PromptedDocumentUi final : public IDurvanDocumentUi
{
public:
    explicit PromptedDocumentUi(IShellPrompts &prompts) : m_prompts(prompts) {}

    void ShowMessage(const QString &text, bool) override { m_prompts.ShowMessage(text); }
    Answer Ask(const QString &text, bool) override { return m_prompts.AskYesNo(text) ? Answer::Yes : Answer::No; }
    QString ChooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString ChooseOpenFile(const QString &, const QString &) override { return {}; }
    bool AskPassword(PasswordMode, QString &, QString &, const QString &,
                     const std::function<bool(const QString &)> &) override
    {
        return false;
    }

private:
    IShellPrompts &m_prompts;
};
