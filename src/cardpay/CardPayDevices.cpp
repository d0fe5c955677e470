/*
 * Keeps one settings file per card reader and the dialog flow around it. CardPayDeviceFiles turns
 * a terminal key into a file path inside the folder, accepts only the keys it was built with, and
 * reads or writes Port and IP in one section. CardPayDeviceSettings takes that key list from the
 * engine's terminals once, at construction. It loads a device's file, falls back to the driver's
 * default port when there is none, may ask for values through the dialog, and writes what is
 * confirmed. Editing also hands the new address and port to the engine.
 */
#include "cardpay/CardPayDevices.h"

#include <QDir>
#include <QFileInfo>

#include "cardpay/CardPayRules.h"
#include "cardpay/CardPayTexts.h"
#include "cardpay/ICardPayEngine.h"
#include "foundation/QVIniFile.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// One section and two keys. Write replaces the file, so any other entry in it is lost.
const QString SECTION = u"Default"_s;
const QString KEY_PORT = u"Port"_s;
const QString KEY_IP = u"IP"_s;

// A snapshot of the keys at the time of the call; terminals the engine lists later are not
// included.
QStringList terminalKeys(const ICardPayEngine &engine)
{
    QStringList keys;
    for (const TQVPCPosTerminalsItem &terminal : engine.Terminals())
        keys.append(terminal.Key);
    return keys;
}
} // namespace

CardPayDeviceFiles::CardPayDeviceFiles(QString folder, QStringList keys)
    : m_folder(std::move(folder)), m_keys(std::move(keys))
{
    // Appends the slash that FileName relies on. For example, "C:/cfg" becomes "C:/cfg/", and key
    // "A7" then gives "C:/cfg/pcpos_A7.ini". An empty folder stays empty.
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/'))
        m_folder += u'/';
}

Durvan::Result<QString> CardPayDeviceFiles::FileName(const QString &key) const
{
    // Compared exactly: the file of a device is always named by the terminal's own key.
    if (key.trimmed().isEmpty() || !m_keys.contains(key))
        return Durvan::makeError(1, Durvan::CardPayTexts::NoSuchTerminal(key));
    return QString(m_folder + u"pcpos_"_s + key + u".ini"_s);
}

Durvan::Result<bool> CardPayDeviceFiles::Read(TQVPOSData &data) const
{
    const Durvan::Result<QString> name = FileName(data.Key);
    if (!name.ok())
        return name.error();
    // A missing file is not an error; the result is false and data is not touched.
    if (!QFileInfo::exists(name.value()))
        return false;
    TQVIniFiles ini;
    const Durvan::Result<void> loaded = ini.LoadFromFile(name.value());
    if (!loaded.ok())
        return loaded.error();
    qint32 port = 0;
    QString ip;
    // Missing entries keep the defaults of 0 and empty; the results of the reads are not checked.
    ini.ReadInteger(SECTION, KEY_PORT, 0, port);
    ini.ReadString(SECTION, KEY_IP, QString(), ip);
    data.Port = port;
    data.IP = ip;
    return true;
}

Durvan::Result<void> CardPayDeviceFiles::Write(const TQVPOSData &data) const
{
    const Durvan::Result<QString> name = FileName(data.Key);
    if (!name.ok())
        return name.error();
    // Error 2 carries the folder that could not be created, and no file is written.
    if (!QDir().mkpath(m_folder))
        return Durvan::makeError(2, m_folder);
    TQVIniFiles ini;
    ini.WriteInteger(SECTION, KEY_PORT, data.Port);
    ini.WriteString(SECTION, KEY_IP, Durvan::CardPay::compactAddress(data.IP));
    return ini.SaveToFile(name.value());
}

CardPayDeviceSettings::CardPayDeviceSettings(ICardPayEngine &engine, ICardPayDeviceDialog &dialog,
                                             const QString &folder)
    : m_engine(engine), m_dialog(dialog), m_files(folder, terminalKeys(engine))
{
}

Durvan::Result<bool> CardPayDeviceSettings::LoadSaveCardPayDevice(TQVPOSData &data, bool load, bool showIfMissing)
{
    // A blank key gives false with no error and leaves data as it was, whether loading or saving.
    if (data.Key.trimmed().isEmpty())
        return false;
    if (!load)
    {
        const Durvan::Result<void> written = m_files.Write(data);
        if (!written.ok())
            return written.error();
        return true;
    }
    const Durvan::Result<bool> read = m_files.Read(data);
    // An error or a successful read is returned as it is; only a missing file goes on.
    if (!read.ok() || read.value())
        return read;

    const Durvan::Result<TQVPCPosTerminalsItem> terminal = m_engine.GetTerminal(data.Key);
    if (!terminal.ok())
        return terminal.error();
    const IQVPCPOSTerminal *driver = terminal.value().Terminal.get();
    // The defaults are set before showIfMissing is checked, so silent callers also get the default
    // port and an empty IP.
    data.Port = driver ? driver->DefPort() : 0;
    data.IP.clear();
    if (!showIfMissing)
        return false;

    m_dialog.ShowMessage(Durvan::CardPayTexts::NoSettingsYet(), Durvan::CardPayTexts::NoSettingsCaption());
    // The dialog works on a copy. On cancel the result is false, data keeps the defaults and
    // nothing is written.
    TQVPOSData typed = data;
    if (!m_dialog.Execute(Durvan::CardPay::deviceTitle(data.Name, driver && driver->IsDirectConnection()), typed))
        return false;
    data.Port = typed.Port;
    data.IP = Durvan::CardPay::compactAddress(typed.IP);
    const Durvan::Result<void> written = m_files.Write(data);
    if (!written.ok())
        return written.error();
    return true;
}

Durvan::Result<bool> CardPayDeviceSettings::EditCardPayDeviceSettings(TQVPOSData &data)
{
    // Loads without the dialog, so a device with no file opens with the default port and an empty
    // address. A read error returns before the dialog opens.
    const Durvan::Result<bool> read = LoadSaveCardPayDevice(data, true, false);
    if (!read.ok())
        return read;
    TQVPOSData typed = data;
    if (!m_dialog.Execute(data.Name, typed))
        return false;
    data.Port = typed.Port;
    data.IP = Durvan::CardPay::compactAddress(typed.IP);
    // The engine takes the new values before the file is written, so it keeps them even when the
    // write fails.
    m_engine.setHost(data.IP);
    m_engine.setPort(data.Port);
    const Durvan::Result<void> written = m_files.Write(data);
    if (!written.ok())
        return written.error();
    return true;
}
