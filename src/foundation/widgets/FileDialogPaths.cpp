#include "foundation/widgets/FileDialogPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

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
const char *const ISOLATED_PATTERNS = "durvanIsolatedPatterns";

// The file type list's entries drawn with their patterns isolated; the entries themselves stay as
// the dialog made them, since it reads the chosen filter back from them.
class IsolatedPatternsDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = IsolatedFilterPatterns(option->text);
    }
};

// A combo box as the style paints it, in `direction`, with the label `label` makes of the box's
// text (given the option and the room of the text field).
template <class Label>
void paintBox(QComboBox *box, Qt::LayoutDirection direction, Label label)
{
    QStylePainter painter(box);
    painter.setLayoutDirection(direction);
    painter.setPen(box->palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.direction = direction;
    option.editable = false;
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_All;
    option.iconSize = box->iconSize();
    option.currentIcon = box->itemIcon(box->currentIndex());
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    option.currentText = label(option, field);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// The folder box as Qt's file dialog paints it, but with the text laid out left to right: the
// style draws a label in the painter's direction, which is the program's, whatever the box's.
void paintFolderBox(QComboBox *box)
{
    paintBox(box, Qt::LeftToRight, [box](const QStyleOptionComboBox &option, const QRect &field) {
        return option.fontMetrics.elidedText(box->currentText(), Qt::ElideMiddle,
                                             field.width() - option.iconSize.width() - 4);
    });
}

// The file type box as Qt paints it, in the box's own direction, with the shown filter's patterns
// isolated.
void paintFileTypeBox(QComboBox *box)
{
    paintBox(box, box->layoutDirection(),
             [box](const QStyleOptionComboBox &, const QRect &) { return IsolatedFilterPatterns(box->currentText()); });
}
} // namespace

QString IsolatedFilterPatterns(const QString &filter)
{
    const qsizetype open = filter.lastIndexOf(u'(');
    if (open < 0 || !filter.endsWith(u')'))
        return filter;
    return filter.left(open) + QChar(0x2066) + filter.mid(open) + QChar(0x2069);
}

bool FileDialogPaths::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
    {
        auto *box = qobject_cast<QComboBox *>(watched);
        if (box && box->property(LEFT_TO_RIGHT_PATH).toBool())
            paintFolderBox(box);
        else if (box && box->property(ISOLATED_PATTERNS).toBool())
            paintFileTypeBox(box);
        else
            return false;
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
    if (auto *types = dialog->findChild<QComboBox *>(u"fileTypeCombo"_s);
        types && !types->property(ISOLATED_PATTERNS).toBool())
    {
        types->setProperty(ISOLATED_PATTERNS, true);
        types->setItemDelegate(new IsolatedPatternsDelegate(types));
    }
    return false;
}

void InstallFileDialogPaths(QApplication &application)
{
    InstallApplicationFilterOnce<FileDialogPaths>(application, u"durvanFileDialogPaths"_s);
}
} // namespace Durvan
