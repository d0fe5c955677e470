#pragma once

#include "sheet/DurvanDocument.h"

class QWidget;

// The questions of saving and opening documents, asked with the program's own boxes, the
// platform's file dialogs and the password dialog. The main window hands one to its document.
class TDurvanDocumentDialogs final : public IDurvanDocumentUi
{
public:
    explicit TDurvanDocumentDialogs(QWidget *parent = nullptr) : m_parent(parent) {}

    void ShowMessage(const QString &text, bool plain) override;
    Answer Ask(const QString &text, bool withCancel) override;
    QString ChooseSaveFile(const QString &proposed, const QString &filter, const QString &startFolder) override;
    QString ChooseOpenFile(const QString &filter, const QString &startFolder) override;
    bool AskPassword(PasswordMode mode, QString &password, QString &recovery, const QString &oldPassword,
                     const std::function<bool(const QString &)> &check) override;
    void OpenUrl(const QString &url) override;

private:
    QWidget *m_parent;
};
