#include "foundation/widgets/ModalStacking.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include "foundation/widgets/ApplicationFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Set on a window while it has given up staying on top for a dialog that blocks it.
constexpr char YIELDED_PROPERTY[] = "durvanYieldedTop";
} // namespace

namespace Durvan
{
ModalStacking::ModalStacking(QObject *parent) : QObject(parent)
{
}

bool ModalStacking::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowBlocked && type != QEvent::WindowUnblocked)
        return false;
    // The window system's window hears of it first; a widget then hears of it again.
    auto *window = qobject_cast<QWindow *>(watched);
    if (!window)
        return false;
    if (type == QEvent::WindowBlocked)
    {
        if (!window->flags().testFlag(Qt::WindowStaysOnTopHint))
            return false;
        window->setProperty(YIELDED_PROPERTY, true);
        window->setFlag(Qt::WindowStaysOnTopHint, false);
        return false;
    }
    if (window->property(YIELDED_PROPERTY).toBool())
    {
        window->setProperty(YIELDED_PROPERTY, QVariant());
        window->setFlag(Qt::WindowStaysOnTopHint, true);
    }
    return false;
}

void InstallModalStacking(QApplication &application)
{
    InstallApplicationFilterOnce<ModalStacking>(application, u"durvanModalStacking"_s);
}
} // namespace Durvan
