#include "foundation/widgets/HelpLauncher.h"

#include <QFileDialog>
#include <QVariant>
#include <QWidget>

#include "foundation/DurvanDefines.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
void ShowContextHelp(QWidget *control)
{
    const QString keyword = control ? control->property("HelpKeyword").toString() : QString();
    if (const auto target = HelpTargetForKeyword(keyword))
        OpenHelpTarget(*target);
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
        const QString chosen = folderPickerAnswerer()(title, folder.isEmpty() ? defaultFolder : folder);
        if (chosen.isEmpty())
            return false;
        folder = chosen;
        return true;
    }
    QFileDialog dialog(parent, title, folder.isEmpty() ? defaultFolder : folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, u"انتخاب"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = dialog.selectedFiles().constFirst();
    return true;
}
} // namespace Durvan
