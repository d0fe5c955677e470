#include "foundation/widgets/DurvanDialogs.h"

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "foundation/widgets/QVDForm.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
namespace
{
DialogAnswerer dialogAnswerer;

// Escape and the close key answer Cancel in every box, also in a Yes/No question: the user who
// wants out of a question is not made to pick an answer (the callers act only on Yes or OK).
using DialogBox = TQVDForm;

QWidget *mainWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
    {
        if (w->objectName() == u"frmDurvanMain"_s && w->isVisible())
            return w;
    }
    return QApplication::activeWindow();
}

std::unique_ptr<DialogBox> makeBox(const QString &caption)
{
    auto box = std::make_unique<DialogBox>();
    box->setLayoutDirection(Qt::RightToLeft);
    box->setCaption(caption.isEmpty() ? DefaultDialogCaption() : caption);
    box->setBorderIcons({});
    box->setWindowFlags(box->windowFlags() | Qt::WindowStaysOnTopHint);
    box->setModal(true);
    return box;
}

QLabel *addLabel(DialogBox &box, const QString &text)
{
    auto *label = new QLabel(text, &box);
    label->setObjectName(QString::fromUtf16(DialogLabelName));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // An error's text, an address or a path in a message is often wanted elsewhere: it can be
    // selected and copied, never edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The label's width follows its text between the two limits; its height follows the wrapping.
QSize labelSize(const QLabel &label)
{
    const QFontMetrics metrics(label.font());
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, DialogLabelMaxWidth, 100000), Qt::TextWordWrap, label.text());
    const int width = std::clamp(wrapped.width() + 1, DialogLabelMinWidth, DialogLabelMaxWidth);
    return QSize(width, label.heightForWidth(width));
}

void placeBox(DialogBox &box, QLabel *label, QWidget *control, const QList<DialogButton> &buttons)
{
    const QSize text = labelSize(*label);
    const DialogGeometry g = LayoutDialog(text.width(), text.height(), control ? control->sizeHint().height() : 0,
                                          static_cast<int>(buttons.size()));
    box.resize(g.clientWidth, g.clientHeight);
    label->setGeometry(g.label);
    if (control)
        control->setGeometry(g.control);
    box.setFooterHeight(DialogFooterHeight);
    for (qsizetype i = 0; i < buttons.size(); ++i)
    {
        const DialogButton &entry = buttons.at(i);
        auto *button = new QPushButton(entry.caption, &box);
        button->setObjectName(DialogButtonName(entry.modalResult));
        button->setGeometry(g.buttonLefts.at(i), g.buttonTop, DialogButtonWidth, DialogButtonHeight);
        button->setAutoDefault(false);
        // The first button is the one Enter presses while the focus is on none of them (on the
        // text, after a click to select it), and the one the box opens with the focus on.
        if (i == 0)
        {
            button->setDefault(true);
            button->setFocus();
        }
        const int result = entry.modalResult;
        QObject::connect(button, &QPushButton::clicked, &box, [&box, result] { box.done(result); });
    }
    if (QWidget *owner = mainWindow())
        box.move(owner->geometry().center() - box.rect().center());
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        box.move(screen->availableGeometry().center() - box.rect().center());
}

// The pressed button's result; a box closed any other way counts as Cancel.
int runBox(DialogBox &box)
{
    if (dialogAnswerer)
        dialogAnswerer(box);
    else
        box.exec();
    const int result = box.result();
    return result == QDialog::Rejected ? mrCancel : result;
}
} // namespace

void setDialogAnswerer(DialogAnswerer answerer)
{
    dialogAnswerer = std::move(answerer);
}

QString DialogButtonName(int modalResult)
{
    switch (modalResult)
    {
    case mrOk:
        return u"btnOk"_s;
    case mrCancel:
        return u"btnCancel"_s;
    case mrAbort:
        return u"btnAbort"_s;
    case mrRetry:
        return u"btnRetry"_s;
    case mrIgnore:
        return u"btnIgnore"_s;
    case mrYes:
        return u"btnYes"_s;
    case mrNo:
        return u"btnNo"_s;
    default:
        return QString();
    }
}

int ShowMessageDialog(const QString &msg, const QString &caption, int buttons)
{
    auto box = makeBox(caption);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
    box->setPalette(palette);
    box->setAutoFillBackground(true);
    QLabel *label = addLabel(*box, msg);
    placeBox(*box, label, nullptr, MessageDialogButtons(buttons));
    QApplication::beep();
    return runBox(*box);
}

int ShowInputDialog(const QString &prompt, QString &value, const QString &caption, Qt::LayoutDirection direction)
{
    auto box = makeBox(caption);
    QLabel *label = addLabel(*box, prompt);
    auto *edit = new QLineEdit(value, box.get());
    edit->setObjectName(QString::fromUtf16(DialogEditName));
    edit->setLayoutDirection(direction);
    placeBox(*box, label, edit, OkCancelButtons());
    edit->setFocus();
    const int result = runBox(*box);
    value = edit->text();
    return result;
}

int ShowChoiceDialog(const QString &prompt, const QStringList &items, int &itemIndex, const QString &caption,
                     ChoiceStyle style, Qt::LayoutDirection direction)
{
    auto box = makeBox(caption);
    QLabel *label = addLabel(*box, prompt);
    auto *combo = new QComboBox(box.get());
    combo->setObjectName(QString::fromUtf16(DialogComboName));
    combo->setEditable(style == ChoiceStyle::csDropDown);
    combo->setLayoutDirection(direction);
    combo->addItems(items);
    combo->setCurrentIndex(itemIndex >= 0 && itemIndex < items.size() ? itemIndex : -1);
    placeBox(*box, label, combo, OkCancelButtons());
    combo->setFocus();
    const int result = runBox(*box);
    itemIndex = combo->currentIndex();
    return result;
}
} // namespace Durvan
