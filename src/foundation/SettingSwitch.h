#pragma once

#include <functional>

#include <QMetaMethod>
#include <QObject>

// One on/off member of a settings object as the code that acts on it sees it: the value now, and
// the member's change signal to follow. A window of a lower layer is handed one in place of the
// settings object, which it may not know, so it reads the setting itself rather than the switch
// that shows it. An unbound one (made without an object) stands for a setting the caller has
// not got.
class SettingSwitch
{
public:
    SettingSwitch() = default;
    // `changed` is the member's own change signal, sent when the member is written through its
    // property (a load, a switch toggled).
    template <class Settings>
    SettingSwitch(const Settings &settings, const bool Settings::*member, void (Settings::*changed)())
        : m_read([&settings, member] { return settings.*member; }),
          m_follow([&settings, changed](QObject *context, std::function<void()> handler) {
              QObject::connect(&settings, changed, context, std::move(handler));
          })
    {
    }

    bool bound() const { return static_cast<bool>(m_read); }
    // The member's value; false when unbound.
    bool on() const;
    // Calls handler with the new value whenever the member changes, while context lives.
    void follow(QObject *context, std::function<void(bool)> handler) const;

private:
    std::function<bool()> m_read;
    std::function<void(QObject *, std::function<void()>)> m_follow;
};

namespace Durvan
{
// Connects the change signal of each of the object's own on/off properties to `all`, the object's
// signal that any of them changed, so a follower of the whole object still hears every change.
void ForwardMemberChanges(QObject &settings, const QMetaMethod &all);

// Writes an on/off member through its property, which sends the member's change signal when the
// value changes. `changed` names the member by its change signal.
void WriteSwitch(QObject &settings, const QMetaMethod &changed, bool on);
template <class Settings>
void WriteSwitch(Settings &settings, void (Settings::*changed)(), bool on)
{
    WriteSwitch(settings, QMetaMethod::fromSignal(changed), on);
}
} // namespace Durvan
