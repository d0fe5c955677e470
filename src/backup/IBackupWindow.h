#pragma once

class QString;

// The backup window, opened on its restore page with the given pack. Declared here, beside the
// backup, so that the wizard answers it without knowing who opens it (the file types of the
// start-up).
class IBackupWindow
{
public:
    virtual ~IBackupWindow() = default;
    virtual void ShowRestore(const QString &path) = 0;
};
