#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QApplication;
class QBoxLayout;
class QMenu;
class QVBoxLayout;
class QWidget;

namespace Durvan
{
// Where a window goes on its screen. `size` is its inside, `frame` what the window manager adds
// around it. The whole frame stays within `available`: the inside shrinks to fit, no smaller than
// `minimum`. A window placed for the first time is centred on `anchor` (its parent, or the
// screen); one shown before keeps its place (`current`, the inside's top left) as far as the
// screen allows.
struct WindowPlacement
{
    QSize size;
    QSize minimum;
    QMargins frame;
    QRect anchor;
    QRect available;
    bool centre = true;
    QPoint current;
};
// The inside's geometry.
QRect FittedWindowGeometry(const WindowPlacement &placement);

// Fits a top-level window to the available part of its screen (centred on its parent window, or
// on the screen) as FittedWindowGeometry says.
void FitWindowToScreen(QWidget *window, bool centre = true);

// Whether a widget is a window the fitting looks after: ordinary windows and dialogs, not menus,
// tool tips, pop-ups or the splash screen.
bool IsFittedWindowKind(const QWidget *widget);

// Fits every window and dialog of the program each time it is shown by the program (not when the
// window system shows it again): the first time centred on its parent, later where the user left
// it. A maximised or full-screen window is the window manager's to place.
//
// A window placed before the window manager has mapped it can be left with two ideas of where it
// is: the widget has the place it was given, while its native window takes the window manager's
// first report, sent before the window was moved into place, and hears nothing after. Everything
// placed from the native side (a drop-down's list, a menu, a tool tip) then lands off by the
// difference. Each time such a window is exposed, its native side is told the widget's place.
class WindowFitter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowFitter)

public:
    explicit WindowFitter(QObject *parent = nullptr);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs one WindowFitter on the application; a second call changes nothing.
void InstallWindowFitter(QApplication &application);

// Where a menu dropped from a button places its left edge: under the button, aligned with the
// button's leading edge (the right one in a right-to-left window), and far enough from the
// screen's edge that its submenus (`widestSubmenu` wide) open on the side their arrows point to;
// the menu itself stays on the screen.
int MenuDropLeft(const QRect &button, int menuWidth, int widestSubmenu, const QRect &available,
                 Qt::LayoutDirection direction);
// Drops the menu under the button as MenuDropLeft says.
void PopupUnder(QMenu *menu, QWidget *button);

// Adds to `into` a part of the window that scrolls when the screen is too small for what it holds
// (a scroll area named `name`); what it holds goes into the returned layout. The part takes the
// room it is given down to the least its content needs, and scrolls only below that.
QVBoxLayout *AddScrollingPart(QBoxLayout *into, const QString &name);
} // namespace Durvan
