/*
 * Translates a form by passing its texts through ReplacePlaceholders: each child object's
 * readable, writable text-like string properties, every string-list property, and the item texts
 * of combo boxes, list widgets and tab widgets. ChangeFormLang sets the current form, can apply
 * the language's font and direction, and lets a form that implements IQVMultiLanguage run its own
 * step before its children are translated. The mirror functions flip the x positions of child
 * widgets within their parent's width.
 */
#include "foundation/widgets/QVMultiLanguageForms.h"

#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QMetaProperty>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include "foundation/QVMultiLanguage.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Our own controls name their texts Caption, Text and Hint; Qt's own widgets use these names.
bool isTranslatedText(const QMetaProperty &property)
{
    static const QStringList QT_TEXTS{u"text"_s,    u"title"_s,     u"windowTitle"_s,
                                      u"toolTip"_s, u"statusTip"_s, u"whatsThis"_s};
    const QString name = QString::fromLatin1(property.name());
    // The match is by substring and case sensitive: "Caption", "HintText" and "placeholderText"
    // match, while lower-case "text" matches only through the list.
    return name.contains(u"Caption"_s) || name.contains(u"Text"_s) || name.contains(u"Hint"_s)
           || QT_TEXTS.contains(name);
}

void translateProperties(const TQVMultiLanguage &language, QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
    {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable() || !property.isReadable())
            continue;
        const int type = property.metaType().id();
        if (type == QMetaType::QString && isTranslatedText(property))
        {
            const QString text = property.read(object).toString();
            const QString translated = language.ReplacePlaceholders(text);
            if (translated != text) // an untouched text keeps its cursor and emits nothing
                property.write(object, translated);
        }
        else if (type == QMetaType::QStringList)
        {
            const QStringList lines = property.read(object).toStringList();
            QStringList translated;
            for (const QString &line : lines)
                translated.append(language.ReplacePlaceholders(line));
            // The list is written back only when at least one line changed.
            if (translated != lines)
                property.write(object, translated);
        }
    }
}

// Item texts of Qt's views are not properties; they are the counterpart of a list's lines.
void translateItems(const TQVMultiLanguage &language, QObject *object)
{
    if (auto *combo = qobject_cast<QComboBox *>(object))
    {
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, language.ReplacePlaceholders(combo->itemText(i)));
    }
    else if (auto *list = qobject_cast<QListWidget *>(object))
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(language.ReplacePlaceholders(list->item(i)->text()));
    }
    else if (auto *tabs = qobject_cast<QTabWidget *>(object))
    {
        for (int i = 0; i < tabs->count(); ++i)
        {
            tabs->setTabText(i, language.ReplacePlaceholders(tabs->tabText(i)));
            tabs->setTabToolTip(i, language.ReplacePlaceholders(tabs->tabToolTip(i)));
        }
    }
}

// Only objects of exact type QWidget or QFrame count; subclasses, such as composite controls, keep
// their inner layout unmirrored.
bool isPlainContainer(const QWidget *widget)
{
    const QMetaObject *meta = widget->metaObject();
    return meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject;
}
} // namespace

namespace Durvan
{
void ChangeFormLang(TQVMultiLanguage &language, QWidget *Frm, bool iApplayAttribToForm)
{
    if (!Frm)
        return;
    // The current form is set before any text is translated, so every lookup below runs with it
    // current.
    language.setCurForm(Frm->objectName());
    if (iApplayAttribToForm)
    {
        QFont font = Frm->font();
        font.setFamily(language.FontName());
        Frm->setFont(font);
        // The direction comes from the language, so a right-to-left language lays the form out
        // mirrored.
        Frm->setLayoutDirection(language.BidiMode());
    }
    if (auto *adapting = dynamic_cast<IQVMultiLanguage *>(Frm))
        adapting->ApplyMultiLanguage();
    ChangeLang(language, Frm);
}

void ChangeLang(const TQVMultiLanguage &language, QObject *Ctrl)
{
    if (!Ctrl)
        return;
    // findChildren searches recursively, so every descendant is translated; the object passed in
    // is not.
    const QList<QObject *> owned = Ctrl->findChildren<QObject *>();
    for (QObject *object : owned)
    {
        translateProperties(language, object);
        translateItems(language, object);
    }
}

void MirrorControl(QWidget *Control, int ParentWidth)
{
    // For example, a parent 400 wide with a control at x 10 and 100 wide moves the control to x
    // 290.
    if (Control)
        Control->move(ParentWidth - Control->x() - Control->width(), Control->y());
}

void MirrorChildControls(QWidget *Container, bool Recurse)
{
    if (!Container)
        return;
    // Only direct children are taken here; deeper levels are reached by recursion.
    const QList<QWidget *> children = Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
    {
        // Child windows are skipped because they are not placed inside the container.
        if (child->isWindow())
            continue;
        MirrorControl(child, Container->width());
        // Recursion enters only plain containers, and their children are mirrored against that
        // child's own width.
        if (Recurse && isPlainContainer(child))
            MirrorChildControls(child, true);
    }
}
} // namespace Durvan
