#include "sheet/widgets/DocumentDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/HelpLauncher.h"
#include "sheet/SheetTexts.h"
#include "sheet/widgets/PasswordDialog.h"

using namespace Durvan;

namespace
{
// "فایل فاکتور |*.qkf" into the file dialog's "description (*.qkf)".
QString DialogFilter(const QString &filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    return filter.left(bar).trimmed() + u" (" + filter.mid(bar + 1).trimmed() + u')';
}
} // namespace

void TDurvanDocumentDialogs::ShowMessage(const QString &text, bool plain)
{
    if (plain)
        QMessageBox::warning(m_parent, DefaultDialogCaption(), text);
    else
        ShowMessageDialog(text, QString(), 0);
}

IDurvanDocumentUi::Answer TDurvanDocumentDialogs::Ask(const QString &text, bool withCancel)
{
    const int result = ShowMessageDialog(text, QString(), withCancel ? 3 : 4);
    if (result == mrYes)
        return Answer::Yes;
    if (result == mrNo)
        return Answer::No;
    return withCancel ? Answer::Cancel : Answer::No;
}

QString TDurvanDocumentDialogs::ChooseSaveFile(const QString &proposed, const QString &filter,
                                               const QString &startFolder)
{
    const QString start = QDir(DialogFolderOr(startFolder)).filePath(proposed);
    // The document asks before it writes over a file, when it writes: a question here would come
    // too early for a file another copy of the program saves meanwhile, and would ask about the
    // name without the extension the document adds.
    return QFileDialog::getSaveFileName(m_parent, SheetTexts::SaveDialogTitle, start, DialogFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString TDurvanDocumentDialogs::ChooseOpenFile(const QString &filter, const QString &startFolder)
{
    return QFileDialog::getOpenFileName(m_parent, SheetTexts::OpenDialogTitle, DialogFolderOr(startFolder),
                                        DialogFilter(filter));
}

bool TDurvanDocumentDialogs::AskPassword(PasswordMode mode, QString &password, QString &recovery,
                                         const QString &oldPassword, const std::function<bool(const QString &)> &check)
{
    return ShowPasswordDialog(mode, password, recovery, oldPassword, check);
}

void TDurvanDocumentDialogs::OpenUrl(const QString &url)
{
    const QUrl target(url);
    if (target.scheme() == u"https" || target.scheme() == u"http")
        ShowWebPage(target);
}
