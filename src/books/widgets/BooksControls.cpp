/*
 * Builds the small controls of the books' windows and keeps field-caption labels in step with a
 * FieldCaptions store. TCaptionLabel shows its default caption as both text and tooltip, and turns
 * a right click into a renameRequested signal. The Make helpers create widgets under given object
 * names. The caption helpers read or write a label through its "Caption" property when its class
 * declares one, and through its text otherwise. FollowFieldCaptions ties each listed label that
 * captions knows to captionChanged, and ShowFieldCaption then copies the caption and shown state
 * onto the label and its buddy.
 */
#include "books/widgets/BooksControls.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaObject>
#include <QToolButton>
#include <QVariant>

#include "books/FieldCaptions.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;

TCaptionLabel::TCaptionLabel(const QString &name, const QString &defaultCaption, QWidget *parent)
    : QLabel(defaultCaption, parent), m_defaultCaption(defaultCaption)
{
    setObjectName(name);
    setToolTip(defaultCaption);
}

void TCaptionLabel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    // Connecting the action straight to the signal makes the choice emit renameRequested. The menu
    // is a local run by exec, so it is gone once the choice is made.
    menu.addAction(u"تغییر عنوان"_s, this, &TCaptionLabel::renameRequested);
    menu.exec(event->globalPos());
}

namespace Durvan
{
TQVColorButton *MakeColorButton(const QString &name, const QString &caption, QSize size, QWidget *parent)
{
    auto *button = new TQVColorButton(parent);
    button->setObjectName(name);
    button->setCaption(caption);
    button->setFixedHeight(size.height());
    button->setMinimumWidth(size.width());
    return button;
}

QToolButton *MakeToolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

QLabel *MakeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

namespace
{
bool hasCaptionProperty(const QLabel *label)
{
    // Asks the meta-object, so only classes that declare a Caption property, such as
    // TCaptionLabel, answer true. A dynamic property set on a plain QLabel does not count.
    return label->metaObject()->indexOfProperty("Caption") >= 0;
}
} // namespace

QString LabelCaption(const QLabel *label)
{
    return hasCaptionProperty(label) ? label->property("Caption").toString() : label->text();
}

void ThemeToolButtons(QWidget *root)
{
    const QColor text = colorFromTColor(ThemeColor(trText));
    // The face follows the theme too: the light face of the style under the dark theme's text
    // left the navigator's captions unreadable.
    const QColor face = colorFromTColor(ThemeColor(trInput));
    // A disabled button keeps the faded caption of the theme, or the navigator's delete and save
    // look just as usable on an empty list as the buttons that work.
    const QColor faded = colorFromTColor(ThemeColor(trSecondaryText));
    // findChildren searches recursively, so nested buttons are themed too. Buttons added after
    // this call keep their old palette.
    for (QToolButton *button : root->findChildren<QToolButton *>())
    {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, face);
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::WindowText, text);
        // The role-only calls above set every colour group, so the disabled colours must come
        // after them or they would be overwritten.
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, faded);
        palette.setColor(QPalette::Disabled, QPalette::WindowText, faded);
        button->setPalette(palette);
    }
}

void SetLabelCaption(QLabel *label, const QString &caption)
{
    if (hasCaptionProperty(label))
        label->setProperty("Caption", caption);
    else
        label->setText(caption);
}

void ShowFieldCaption(const FieldCaptions &captions, QLabel *label)
{
    const FieldCaption *caption = captions.find(label->objectName());
    // A label that captions does not know is left untouched.
    if (!caption)
        return;
    const bool shown = caption->isShown();
    SetLabelCaption(label, caption->Caption());
    label->setVisible(shown);
    // The buddy is hidden along with its label, so a hidden field leaves no edit showing without
    // its caption.
    if (QWidget *control = label->buddy())
        control->setVisible(shown);
}

void FollowFieldCaptions(const FieldCaptions &captions, const QList<QLabel *> &labels)
{
    for (QLabel *label : labels)
    {
        // Only labels known to captions at connect time are followed; one added to captions later
        // never updates.
        if (!captions.find(label->objectName()))
            continue;
        // The name is copied now, so renaming the object later does not change which caption the
        // label follows. The label is the context object, so the connection ends when either the
        // label or captions is destroyed.
        const QString name = label->objectName();
        QObject::connect(&captions, &FieldCaptions::captionChanged, label,
                         [&captions, label, name](const QString &changed) {
                             if (changed == name)
                                 ShowFieldCaption(captions, label);
                         });
    }
}
} // namespace Durvan
