#pragma once

#include <QStringList>

#include "sheet/DurvanDocument.h"

// The file dialogs and questions of the document, answered from queues.
class QueuedDocumentUi final : public IDurvanDocumentUi
{
public:
    void ShowMessage(const QString &text, bool) override { messages.append(text); }
    Answer Ask(const QString &text, bool) override
    {
        messages.append(text);
        return answer;
    }
    QString ChooseSaveFile(const QString &proposed, const QString &, const QString &) override
    {
        proposals.append(proposed);
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    QString ChooseOpenFile(const QString &, const QString &) override
    {
        return openNames.isEmpty() ? QString() : openNames.takeFirst();
    }
    bool AskPassword(PasswordMode, QString &password, QString &, const QString &,
                     const std::function<bool(const QString &)> &check) override
    {
        if (typedPassword.isNull() || !check(typedPassword))
            return false;
        password = typedPassword;
        return true;
    }

    QStringList messages;
    QStringList proposals;
    QStringList saveNames;
    QStringList openNames;
    QString typedPassword;
    Answer answer = Answer::No;
};
