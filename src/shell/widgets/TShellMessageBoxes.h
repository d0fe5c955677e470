#pragma once

#include "shell/ShellPrompts.h"

class QWidget;

// The start-up's and the window's questions and notes, shown as the program's own boxes.
class TShellMessageBoxes final : public IShellPrompts
{
public:
    explicit TShellMessageBoxes(QWidget *parent = nullptr);

    void setParent(QWidget *parent) { m_parent = parent; }
    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &text) override;

private:
    QWidget *m_parent = nullptr;
};
