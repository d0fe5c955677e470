#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "sheet/DurvanDocument.h"

namespace DurvanTest
{
// The document's questions and file dialogs answered from a script, with what they said recorded.
// Each kind takes the next entry of its queue and, once that is empty, its standing answer; an
// empty file name cancels its dialog.
class ScriptedDocumentUi final : public IDurvanDocumentUi
{
public:
    void ShowMessage(const QString &text, bool plain) override;
    Answer Ask(const QString &text, bool withCancel) override;
    QString ChooseSaveFile(const QString &proposed, const QString &filter, const QString &startFolder) override;
    QString ChooseOpenFile(const QString &filter, const QString &startFolder) override;
    bool AskPassword(PasswordMode mode, QString &password, QString &recovery, const QString &oldPassword,
                     const std::function<bool(const QString &)> &check) override;

    // What was said and asked, in order.
    QStringList messages;
    // The names the save dialog proposed, and the folders the save and open dialogs started in.
    QStringList proposals;
    QStringList saveFolders;
    QStringList openFolders;
    // Answers to questions, one per question, then `answer`.
    QList<Answer> answers;
    Answer answer = Answer::No;
    // Paths chosen in the save and open dialogs, one per dialog, then the standing one.
    QStringList saveNames;
    QString saveAs;
    QStringList openNames;
    QString openName;
    // What happens elsewhere while the save dialog is open (the program's event loop runs on).
    std::function<void()> whileSaveDialogOpen;
    // Typed into the password box one after another until one opens the file; none that does
    // cancels the box.
    QStringList typedPasswords;
};
} // namespace DurvanTest
