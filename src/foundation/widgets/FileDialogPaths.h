#pragma once

#include <QObject>
#include <QString>

class QApplication;

namespace Durvan
{
// Qt's file dialog takes the program's right-to-left layout, its folder box too, where a path then
// shows its leading slash at the far end ("tmp/…/Durvans/"). Paths read left to right: each file
// dialog that shows gets a left-to-right folder box. The rest of the dialog, the file name box
// among it, stays right to left for Persian names. A file type such as "فایل پشتیبان (*.qvdb)"
// would show its patterns turned about, "(qvdb.*)": they are drawn as one left-to-right run.
class FileDialogPaths final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileDialogPaths)

public:
    explicit FileDialogPaths(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A file type's text to draw: its trailing "(patterns)" isolated left to right; other texts as
// they are.
QString IsolatedFilterPatterns(const QString &filter);

// Installs one FileDialogPaths on the application; a second call changes nothing.
void InstallFileDialogPaths(QApplication &application);
} // namespace Durvan
