#pragma once

#include <QWidget>

#include "documents/TemplateList.h"

class IShellPrompts;
class ITemplateCommands;
class QListWidget;
class QPushButton;
class TQVEdit;
class TQVHelpButton;

// The templates of the sheet on show: add the current invoice, start a new invoice from one,
// take one into the current invoice, make one the default, delete one. A borderless popup under
// the ribbon that closes on Escape and when it loses the focus, unless one of its own boxes took
// it.
class TfrmTemplate final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmTemplate)

public:
    TfrmTemplate(ITemplateCommands &commands, IShellPrompts &prompts, QWidget *parent = nullptr);

    // Reads the list of the sheet again and shows it.
    void ShowList(const QString &templatesFolder, const QString &sheetId);
    const TemplateList *list() const { return m_list.get(); }

    void OnAddClick();
    void OnOpenClick();
    void OnAppendClick();
    void OnDefaultClick();
    void OnDeleteClick();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refill();
    // The selected template, or -1 after saying that there is none.
    int selectedIndex();
    // Shows the refusal's message; true when there was none.
    bool accepted(TemplateList::Refusal refusal);
    void tell(const QString &text);
    bool ask(const QString &text);

    ITemplateCommands &m_commands;
    IShellPrompts &m_prompts;
    std::unique_ptr<TemplateList> m_list;
    bool m_allowExit = true;
    QListWidget *lstTemplates = nullptr;
    TQVEdit *edtNewName = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnAppend = nullptr;
    QPushButton *btnDefault = nullptr;
    QPushButton *btnDelete = nullptr;
    TQVHelpButton *btnHelp = nullptr;
};
