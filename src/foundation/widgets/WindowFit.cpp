#include "foundation/widgets/WindowFit.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <QWindow>

#include "foundation/widgets/ApplicationFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Set on a window once it has been placed, so that a later showing keeps the user's place.
constexpr char PLACED_PROPERTY[] = "durvanWindowPlaced";

// The start of a span of `length` within `area`, as near `wanted` as the area allows; a span
// longer than the area starts at its start.
int keptWithin(int wanted, int length, int areaStart, int areaLength)
{
    return std::max(areaStart, std::min(wanted, areaStart + areaLength - length));
}

// A scroll area fits a content whose height depends on its width (wrapped labels) to its
// preferred height, so it would scroll as soon as the window is smaller than that; without the
// dependency the content takes the viewport's height down to its least.
class LeastHeightLayout final : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;
    bool hasHeightForWidth() const override { return false; }
};

bool hasNoFrame(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QMargins shownFrame(const QWidget *window)
{
    if (!window || hasNoFrame(window) || !window->isVisible())
        return {};
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// What the window manager will put around the window. Before a window is first mapped its own
// frame is not known yet: the frame of its parent, or of any framed window shown, is the best
// guess, since the window manager decorates them alike.
QMargins expectedFrame(const QWidget *window, const QWidget *parentWindow)
{
    if (hasNoFrame(window))
        return {};
    if (const QWindow *handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    if (const QMargins parentFrame = shownFrame(parentWindow); !parentFrame.isNull())
        return parentFrame;
    for (const QWidget *other : QApplication::topLevelWidgets())
    {
        if (other != window)
        {
            if (const QMargins frame = shownFrame(other); !frame.isNull())
                return frame;
        }
    }
    return {};
}

// The widget whose window `handle` is, among the fitted kinds.
QWidget *fittedWindowOf(const QWindow *handle)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
    {
        if (widget->windowHandle() == handle)
            return Durvan::IsFittedWindowKind(widget) ? widget : nullptr;
    }
    return nullptr;
}

// Tells a shown window's native side the place its widget has, when the two differ (see
// WindowFitter); a window the window manager is resizing is left to it.
void keepNativePlace(QWindow *handle)
{
    QWidget *window = fittedWindowOf(handle);
    if (!window || !window->isVisible() || !handle->isExposed())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect place = window->geometry();
    if (handle->geometry() != place && handle->size() == place.size())
        handle->setPosition(place.topLeft());
}
} // namespace

namespace Durvan
{
QRect FittedWindowGeometry(const WindowPlacement &placement)
{
    const QMargins &frame = placement.frame;
    const QRect &available = placement.available;
    const int widest = available.width() - frame.left() - frame.right();
    const int tallest = available.height() - frame.top() - frame.bottom();
    const QSize inside(std::min(placement.size.width(), std::max(widest, placement.minimum.width())),
                       std::min(placement.size.height(), std::max(tallest, placement.minimum.height())));
    const QSize outer = inside.grownBy(frame);
    const QPoint wanted = placement.centre
                              ? QPoint(placement.anchor.x() + (placement.anchor.width() - outer.width()) / 2,
                                       placement.anchor.y() + (placement.anchor.height() - outer.height()) / 2)
                              : placement.current - QPoint(frame.left(), frame.top());
    const QPoint outerTopLeft(keptWithin(wanted.x(), outer.width(), available.x(), available.width()),
                              keptWithin(wanted.y(), outer.height(), available.y(), available.height()));
    return QRect(outerTopLeft + QPoint(frame.left(), frame.top()), inside);
}

bool IsFittedWindowKind(const QWidget *widget)
{
    if (!widget || !widget->isWindow())
        return false;
    switch (widget->windowType())
    {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

void FitWindowToScreen(QWidget *window, bool centre)
{
    if (!window || !window->isWindow())
        return;
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    QWidget *parentWindow = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QScreen *screen = parentWindow ? parentWindow->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    WindowPlacement placement;
    placement.size = window->size();
    placement.minimum = window->minimumSize();
    placement.frame = expectedFrame(window, parentWindow);
    placement.available = screen->availableGeometry();
    const bool parentShown = parentWindow && parentWindow->isVisible() && !parentWindow->isMinimized();
    placement.anchor = parentShown ? parentWindow->frameGeometry() : placement.available;
    placement.centre = centre;
    placement.current = window->geometry().topLeft();
    const QRect fitted = FittedWindowGeometry(placement);
    if (fitted != window->geometry())
        window->setGeometry(fitted);
}

WindowFitter::WindowFitter(QObject *parent) : QObject(parent)
{
}

bool WindowFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType())
    {
        keepNativePlace(static_cast<QWindow *>(watched));
        return false;
    }
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (!IsFittedWindowKind(widget))
        return false;
    // A window the program placed itself before its first showing keeps that place, within the
    // screen.
    const bool placed = widget->property(PLACED_PROPERTY).toBool();
    widget->setProperty(PLACED_PROPERTY, true);
    FitWindowToScreen(widget, !placed && !widget->testAttribute(Qt::WA_Moved));
    return false;
}

int MenuDropLeft(const QRect &button, int menuWidth, int widestSubmenu, const QRect &available,
                 Qt::LayoutDirection direction)
{
    const int lowest = available.left();
    const int highest = available.right() + 1 - menuWidth;
    if (direction == Qt::RightToLeft)
    {
        const int left = std::max(button.right() + 1 - menuWidth, lowest + widestSubmenu);
        return std::max(lowest, std::min(left, highest));
    }
    const int left = std::min(button.left(), highest - widestSubmenu);
    return std::max(lowest, std::min(left, highest));
}

void PopupUnder(QMenu *menu, QWidget *button)
{
    int widestSubmenu = 0;
    for (const QAction *action : menu->actions())
    {
        if (action->menu() && action->isVisible())
            widestSubmenu = std::max(widestSubmenu, action->menu()->sizeHint().width());
    }
    const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QScreen *screen = button->screen();
    const QRect available = screen ? screen->availableGeometry() : onScreen;
    const int left =
        MenuDropLeft(onScreen, menu->sizeHint().width(), widestSubmenu, available, menu->layoutDirection());
    menu->popup(QPoint(left, onScreen.bottom() + 1));
}

QVBoxLayout *AddScrollingPart(QBoxLayout *into, const QString &name)
{
    QWidget *window = into->parentWidget();
    auto *scroller = new QScrollArea(window);
    scroller->setObjectName(name);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto *content = new QWidget(scroller);
    auto *layout = new LeastHeightLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    scroller->setWidget(content);
    into->addWidget(scroller, 1);
    return layout;
}

void InstallWindowFitter(QApplication &application)
{
    InstallApplicationFilterOnce<WindowFitter>(application, u"durvanWindowFitter"_s);
}
} // namespace Durvan
