/*
 * Lists each card-payment terminal the engine holds as one tab-separated line of key, name,
 * address and port. The address and port come from the device files in the settings folder.
 */
#include "ToolCommand.h"

#include "cardpay/CardPayDevices.h"
#include "cardpay/QVPCPOS.h"
#include "foundation/DurvanDefines.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const char *const USAGE = "usage: durvan-tool cardpay devices\n";
} // namespace

int runCardPayCommand(const QStringList &args, ToolIo &io)
{
    if (args != QStringList{u"devices"_s})
    {
        io.err << USAGE;
        return 2;
    }
    const TQVPCPOS engine;
    QStringList keys;
    for (const TQVPCPosTerminalsItem &terminal : engine.PCPosTerminals)
        keys.append(terminal.Key);
    const CardPayDeviceFiles files(Durvan::GetSettingsFolder(), keys);
    int status = 0;
    for (const TQVPCPosTerminalsItem &terminal : engine.PCPosTerminals)
    {
        // A device without its file is used at the reader's default port and no address.
        TQVPOSData device;
        device.Key = terminal.Key;
        device.Port = terminal.Terminal->DefPort();
        // A failed read is reported and makes the exit status 1. The terminal's line is still
        // printed with whatever the device holds.
        const Durvan::Result<bool> read = files.Read(device);
        if (!read.ok())
        {
            io.err << terminal.Key << ": " << read.error().message << '\n';
            status = 1;
        }
        io.out << terminal.Key << '\t' << terminal.Name << '\t' << device.IP << '\t' << device.Port << '\n';
    }
    return status;
}
