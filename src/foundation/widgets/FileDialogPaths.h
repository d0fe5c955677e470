#pragma once

#include <QObject>

class QApplication;

namespace Durvan
{
// Qt's file dialog takes the program's right-to-left layout, its folder box too, where a path then
// shows its leading slash at the far end ("tmp/…/Durvans/"). Paths read left to right: each file
// dialog that shows gets a left-to-right folder box. The rest of the dialog, the file name box
// among it, stays right to left for Persian names.
class FileDialogPaths final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileDialogPaths)

public:
    explicit FileDialogPaths(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs one FileDialogPaths on the application; a second call changes nothing.
void InstallFileDialogPaths(QApplication &application);
} // namespace Durvan
