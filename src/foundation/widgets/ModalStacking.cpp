#include "foundation/widgets/ModalStacking.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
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
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ModalStacking::noteFocus);
}

void ModalStacking::noteFocus(QWindow *window)
{
    if (!window)
        return;
    m_focusOrder.removeAll(QPointer<QWindow>(window));
    m_focusOrder.removeAll(QPointer<QWindow>());
    m_focusOrder.append(window);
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
        // Once every window the dialog blocked has its layer back.
        if (m_restored.isEmpty())
            QTimer::singleShot(0, this, &ModalStacking::frontAgain);
        m_restored.append(window);
    }
    return false;
}

void ModalStacking::frontAgain()
{
    const QList<QPointer<QWindow>> restored = m_restored;
    m_restored.clear();
    if (restored.size() < 2)
        return;
    for (qsizetype i = m_focusOrder.size() - 1; i >= 0; --i)
    {
        QWindow *window = m_focusOrder.at(i);
        if (window && restored.contains(QPointer<QWindow>(window)))
        {
            if (!window->isVisible())
                return;
            // Through its widget, when it has one, so the widget hears of its new place.
            for (QWidget *widget : QApplication::topLevelWidgets())
            {
                if (widget->windowHandle() == window)
                {
                    widget->raise();
                    return;
                }
            }
            window->raise();
            return;
        }
    }
}

void InstallModalStacking(QApplication &application)
{
    InstallApplicationFilterOnce<ModalStacking>(application, u"durvanModalStacking"_s);
}
} // namespace Durvan
