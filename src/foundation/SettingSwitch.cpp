/*
 * Reads and follows one on/off settings member through the callbacks a SettingSwitch holds, and
 * uses Qt's property metadata to tie each boolean property's change signal to a shared signal or
 * to write a member found by its change signal.
 */
#include "foundation/SettingSwitch.h"

#include <QMetaProperty>

bool SettingSwitch::on() const
{
    // An unbound switch holds no read function, so it answers false rather than calling an empty
    // one.
    return m_read && m_read();
}

void SettingSwitch::follow(QObject *context, std::function<void(bool)> handler) const
{
    if (!m_follow)
        return;
    // The read function is captured by value, so the handler gets the member's value as it is when
    // the signal arrives.
    m_follow(context, [read = m_read, handler = std::move(handler)] { handler(read()); });
}

namespace Durvan
{
void ForwardMemberChanges(QObject &settings, const QMetaMethod &all)
{
    const QMetaObject *meta = settings.metaObject();
    // Starting at propertyOffset skips the properties of base classes, such as QObject's
    // objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
    {
        const QMetaProperty property = meta->property(i);
        if (property.metaType().id() == QMetaType::Bool && property.hasNotifySignal() && property.notifySignal() != all)
            QObject::connect(&settings, property.notifySignal(), &settings, all);
    }
}

void WriteSwitch(QObject &settings, const QMetaMethod &changed, bool on)
{
    const QMetaObject *meta = settings.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
    {
        const QMetaProperty property = meta->property(i);
        if (property.hasNotifySignal() && property.notifySignal() == changed)
        {
            property.write(&settings, on);
            return;
        }
    }
    Q_ASSERT_X(false, "WriteSwitch", "no property sends this signal");
}
} // namespace Durvan
