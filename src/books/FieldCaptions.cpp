/*
 * Keeps each label's caption beside its default and whether it shows. A FieldCaption emits changed
 * only on a real change, and the collection relays that as captionChanged with the label's name.
 * restoreDefaults and announceAll walk m_names, so followers hear labels in declaration order.
 */
#include "books/FieldCaptions.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Compared exactly, so "<hide>" becomes a caption instead.
const QString HIDE = u"<Hide>"_s;
// "lblCustName" answers to "CustName".
constexpr qsizetype LABEL_PREFIX = 3;
} // namespace

FieldCaption::FieldCaption(const QString &labelName, const QString &defaultCaption, QObject *parent)
    : QObject(parent), m_defaultCaption(defaultCaption), m_caption(defaultCaption)
{
    // The object name is the label's name, which is what gives the property-store key its "lblX."
    // start.
    setObjectName(labelName);
}

void FieldCaption::setCaption(const QString &caption)
{
    // An equal caption emits nothing, so followers do no needless work.
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit changed();
}

void FieldCaption::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit changed();
}

FieldCaptions::FieldCaptions(QObject *parent) : QObject(parent)
{
}

void FieldCaptions::declare(const QString &labelName, const QString &defaultCaption)
{
    if (m_captions.contains(labelName))
        return;
    auto *caption = new FieldCaption(labelName, defaultCaption, this);
    // labelName is captured by value, so each relay names its own label.
    connect(caption, &FieldCaption::changed, this, [this, labelName] { emit captionChanged(labelName); });
    m_captions.insert(labelName, caption);
    m_names.append(labelName);
}

FieldCaption *FieldCaptions::find(const QString &labelName) const
{
    return m_captions.value(labelName);
}

QString FieldCaptions::caption(const QString &labelName) const
{
    const FieldCaption *found = find(labelName);
    return found ? found->Caption() : QString();
}

bool FieldCaptions::isShown(const QString &labelName) const
{
    const FieldCaption *found = find(labelName);
    return found && found->isShown();
}

void FieldCaptions::restoreDefaults()
{
    for (const QString &name : std::as_const(m_names))
    {
        // Never null: every name in m_names was inserted into m_captions by declare.
        FieldCaption *caption = m_captions.value(name);
        caption->setCaption(caption->defaultCaption());
        caption->setShown(true);
    }
}

void FieldCaptions::announceAll()
{
    for (const QString &name : std::as_const(m_names))
        emit captionChanged(name);
}

bool FieldCaptions::GetSetCapByName(const QString &name, bool read, QString &value)
{
    bool matched = false;
    for (const QString &labelName : std::as_const(m_names))
    {
        // "lblCustName".mid(3) is "CustName". The loop does not stop at a match: a write reaches
        // every label with that name, and a read keeps the last one's caption.
        if (labelName.mid(LABEL_PREFIX) != name)
            continue;
        matched = true;
        FieldCaption *caption = m_captions.value(labelName);
        if (read)
        {
            value = caption->Caption();
            continue;
        }
        if (value == HIDE)
        {
            // Hiding leaves the caption as it was.
            caption->setShown(false);
        }
        else
        {
            caption->setCaption(value);
            caption->setShown(true);
        }
    }
    return matched;
}
