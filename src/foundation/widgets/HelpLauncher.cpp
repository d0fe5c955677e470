/*
 * Opens help and web pages and, when nothing opens them, shows a message box naming the page and
 * its address for the user to open by hand. Each opener returns whether the page opened. It also
 * runs the folder picker, or a test's answerer in its place, with both starting from the same
 * folder.
 */
#include "foundation/widgets/HelpLauncher.h"

#include <QFileDialog>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include "foundation/DurvanDefines.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/FileDialogFolder.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
// Every page that did not open is told the same way after its own name: no browser was found, and
// the address the page is at, to open by hand.
QString notOpenedMessage(const QString &page, const QString &where, const QString &address)
{
    return page
           + u" باز نشد: برنامه‌ای برای نمایش صفحه‌های وب (مرورگر) پیدا نشد.\n"_s
           + where + u" در این نشانی است؛ آن را در یک مرورگر باز کنید:\n"_s + address;
}

// A page that did nothing visible leaves the user guessing; the address lets them open it on
// this or another computer.
void tellNotOpened(const QUrl &url, PageNotOpenedMessage message)
{
    // A local file is given as a file path and any other address as its full URL, so the user can
    // paste either one.
    const QString address = url.isLocalFile() ? url.toLocalFile() : url.toString();
    ShowMessageDialog(message(address), QString(), 0);
}
} // namespace

QString HelpNotOpenedMessage(const QString &address)
{
    return notOpenedMessage(u"راهنمای نرم افزار"_s, u"راهنما"_s, address);
}

QString ProductPageNotOpenedMessage(const QString &address)
{
    return notOpenedMessage(u"صفحه نرم افزار در وب سایت"_s, u"این صفحه"_s, address);
}

QString WebPageNotOpenedMessage(const QString &address)
{
    return notOpenedMessage(u"صفحه وب"_s, u"این صفحه"_s, address);
}

bool ShowHelp(const HelpTarget &target)
{
    if (OpenHelpTarget(target))
        return true;
    // The address reported is the one HelpUrlFor gives for the same target.
    tellNotOpened(HelpUrlFor(target), HelpNotOpenedMessage);
    return false;
}

bool ShowWebPage(const QUrl &page, PageNotOpenedMessage message)
{
    if (openUrl(page))
        return true;
    tellNotOpened(page, message);
    return false;
}

bool ShowProductPage()
{
    return ShowWebPage(QUrl(ProductPageUrl()), ProductPageNotOpenedMessage);
}

void ShowContextHelp(QWidget *control)
{
    const QString keyword = control ? control->property("HelpKeyword").toString() : QString();
    // A null control gives an empty keyword, which still goes through HelpTargetForKeyword;
    // nothing opens when no target comes back.
    if (const auto target = HelpTargetForKeyword(keyword))
        ShowHelp(*target);
}

namespace
{
FolderPickerAnswerer &folderPickerAnswerer()
{
    static FolderPickerAnswerer answerer;
    return answerer;
}
} // namespace

void setFolderPickerAnswerer(FolderPickerAnswerer answerer)
{
    folderPickerAnswerer() = std::move(answerer);
}

bool SelectFolderDialog(const QString &title, const QString &defaultFolder, QString &folder, QWidget *parent)
{
    if (folderPickerAnswerer())
    {
        // The answerer gets the current folder, or defaultFolder when that is empty, the same
        // start the real dialog is given.
        const QString chosen = folderPickerAnswerer()(title, folder.isEmpty() ? defaultFolder : folder);
        // An empty answer counts as a cancel and leaves `folder` as it was.
        if (chosen.isEmpty())
            return false;
        folder = chosen;
        return true;
    }
    // When both folders are empty, DialogFolderOr falls back to DialogFolder().
    QFileDialog dialog(parent, title, DialogFolderOr(folder.isEmpty() ? defaultFolder : folder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, u"انتخاب"_s);
    // On a cancel or an empty selection, `folder` keeps its value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // Only the first selected entry is taken.
    folder = dialog.selectedFiles().constFirst();
    return true;
}
} // namespace Durvan
