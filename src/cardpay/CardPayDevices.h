#pragma once

#include <QString>
#include <QStringList>

#include "cardpay/QVPCPOSTypes.h"
#include "foundation/Result.h"

class ICardPayEngine;

// One small settings file per card reader, "pcpos_<key>.ini" in the settings folder, holding the
// reader's address and port. Only the keys of the engine's own terminal list name a file: the key
// the window asks for comes from a sheet's settings file, which anyone may have edited.
class CardPayDeviceFiles
{
public:
    CardPayDeviceFiles(QString folder, QStringList keys);

    Durvan::Result<QString> FileName(const QString &key) const;
    // True when the file was there and data took its Port (0 when missing) and IP (empty when
    // missing); false, with data untouched, when there is no file.
    Durvan::Result<bool> Read(TQVPOSData &data) const;
    // Replaces the file whole, holding only Port and IP (blanks removed).
    Durvan::Result<void> Write(const TQVPOSData &data) const;

private:
    QString m_folder;
    QStringList m_keys;
};

// What the device settings need of the screen: the device dialog and one message box.
class ICardPayDeviceDialog
{
public:
    virtual ~ICardPayDeviceDialog() = default;
    // Opens the dialog under title, showing data's Port and IP; on OK data takes the port and the
    // address typed (blanks removed) and the result is true.
    virtual bool Execute(const QString &title, TQVPOSData &data) = 0;
    virtual void ShowMessage(const QString &text, const QString &caption) = 0;
};

// Reads and edits the settings of the engine's devices.
class CardPayDeviceSettings
{
public:
    CardPayDeviceSettings(ICardPayEngine &engine, ICardPayDeviceDialog &dialog, const QString &folder);

    // Reads (load) or writes the device's file. Reading a device without a file opens the dialog
    // after a notice when showIfMissing, and writes what the user confirms; otherwise data takes
    // the terminal's default port and no address. The value is true when values were read or
    // written; an error when the key names no terminal or the file cannot be read or written.
    Durvan::Result<bool> LoadSaveCardPayDevice(TQVPOSData &data, bool load, bool showIfMissing);
    // The dialog for the device, filled from its file; on OK the engine and the file take the
    // address and port and the value is true. data.Name is the dialog's title.
    Durvan::Result<bool> EditCardPayDeviceSettings(TQVPOSData &data);

    const CardPayDeviceFiles &files() const { return m_files; }

private:
    ICardPayEngine &m_engine;
    ICardPayDeviceDialog &m_dialog;
    CardPayDeviceFiles m_files;
};
