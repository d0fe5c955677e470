#pragma once

#include <QMainWindow>

// The empty main window the program shows until the shell's own window takes its place.
class MainWindowPlaceholder final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowPlaceholder)

public:
    explicit MainWindowPlaceholder(QWidget *parent = nullptr);
};
