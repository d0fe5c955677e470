/*
 * Answers each of the document's prompts from the test's script: every call first records what it
 * was shown or where its dialog started, then takes the head of the matching queue, or the
 * standing value once that queue is empty.
 */
#include "ScriptedDocumentUi.h"

namespace DurvanTest
{
namespace
{
template <typename T>
T nextOr(QList<T> &queue, const T &standing)
{
    // Taking the head means the next call sees the next entry, while the standing value is never
    // used up.
    return queue.isEmpty() ? standing : queue.takeFirst();
}
} // namespace

void ScriptedDocumentUi::ShowMessage(const QString &text, bool)
{
    messages.append(text);
}

IDurvanDocumentUi::Answer ScriptedDocumentUi::Ask(const QString &text, bool)
{
    messages.append(text);
    return nextOr(answers, answer);
}

QString ScriptedDocumentUi::ChooseSaveFile(const QString &proposed, const QString &, const QString &startFolder)
{
    proposals.append(proposed);
    saveFolders.append(startFolder);
    if (whileSaveDialogOpen)
        whileSaveDialogOpen();
    return nextOr(saveNames, saveAs);
}

QString ScriptedDocumentUi::ChooseOpenFile(const QString &, const QString &startFolder)
{
    openFolders.append(startFolder);
    return nextOr(openNames, openName);
}

bool ScriptedDocumentUi::AskPassword(PasswordMode, QString &password, QString &, const QString &,
                                     const std::function<bool(const QString &)> &check)
{
    for (const QString &typed : typedPasswords)
    {
        // With no check given, the first typed password is taken; an empty list returns false,
        // which cancels the box.
        if (!check || check(typed))
        {
            password = typed;
            return true;
        }
    }
    return false;
}
} // namespace DurvanTest
