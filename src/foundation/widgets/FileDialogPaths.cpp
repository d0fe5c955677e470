#include "foundation/widgets/FileDialogPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "foundation/widgets/ApplicationFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
FileDialogPaths::FileDialogPaths(QObject *parent) : QObject(parent)
{
}

namespace
{
const char *const LEFT_TO_RIGHT_PATH = "durvanLeftToRightPath";

// The folder box as Qt's file dialog paints it, but with the text laid out left to right: the
// style draws a label in the painter's direction, which is the program's, whatever the box's.
void paintFolderBox(QComboBox *box)
{
    QStylePainter painter(box);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setPen(box->palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.direction = Qt::LeftToRight;
    option.editable = false;
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    option.iconSize = box->iconSize();
    option.currentIcon = box->itemIcon(box->currentIndex());
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    option.currentText =
        option.fontMetrics.elidedText(box->currentText(), Qt::ElideMiddle, field.width() - option.iconSize.width() - 4);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
} // namespace

bool FileDialogPaths::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
    {
        auto *box = qobject_cast<QComboBox *>(watched);
        if (!box || !box->property(LEFT_TO_RIGHT_PATH).toBool())
            return false;
        paintFolderBox(box);
        return true;
    }
    if (event->type() != QEvent::Show)
        return false;
    auto *dialog = qobject_cast<QFileDialog *>(watched);
    if (!dialog)
        return false;
    // The folder box's name is Qt's own; a Qt without it simply keeps its layout.
    if (auto *folders = dialog->findChild<QComboBox *>(u"lookInCombo"_s))
    {
        folders->setLayoutDirection(Qt::LeftToRight);
        folders->setProperty(LEFT_TO_RIGHT_PATH, true);
    }
    return false;
}

void InstallFileDialogPaths(QApplication &application)
{
    InstallApplicationFilterOnce<FileDialogPaths>(application, u"durvanFileDialogPaths"_s);
}
} // namespace Durvan
