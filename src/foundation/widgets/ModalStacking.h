#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QApplication;
class QWindow;

namespace Durvan
{
// A window that stays on top (the quick guide, the calculator, the tax queue) lies in the window
// manager's upper layer, while the program's modal dialogs lie in the ordinary one: a dialog
// opened while such a window is up opened under it, and the window, blocked by the dialog,
// answered no click, so the program looked frozen. While a modal dialog blocks it, a window that
// stays on top drops to the ordinary layer, under the dialog; it stays on top again once nothing
// blocks it. Only the window system's window changes: the widget keeps its own flags.
//
// Going back to the upper layer, the windows come back in an order the window manager chooses:
// the tax queue came back over the tax editor whose question had just been answered, and the next
// click landed in the wrong window. The window the user worked in last among them is put back in
// front of the others, as it was before the dialog.
class ModalStacking final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalStacking)

public:
    explicit ModalStacking(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteFocus(QWindow *window);
    void frontAgain();

    // The windows that had the focus, the latest last.
    QList<QPointer<QWindow>> m_focusOrder;
    // Those given back their upper layer since the last dialog closed.
    QList<QPointer<QWindow>> m_restored;
};

// Installs one ModalStacking on the application; a second call changes nothing.
void InstallModalStacking(QApplication &application);
} // namespace Durvan
