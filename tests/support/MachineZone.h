#pragma once

#include <ctime>

#include <QByteArray>
#include <QtGlobal>

// The machine's time zone set to another for the life of one object, as a seller's machine may be
// set to any zone; the previous one comes back with its end.
class MachineZone
{
public:
    explicit MachineZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    MachineZone(const MachineZone &) = delete;
    MachineZone &operator=(const MachineZone &) = delete;

    // UTC, Iran's own zone and one west of UTC: the machines the tax road is tried on.
    static constexpr const char *Zones[] = {"UTC", "Asia/Tehran", "America/New_York"};

private:
    bool m_had;
    QByteArray m_before;
};
