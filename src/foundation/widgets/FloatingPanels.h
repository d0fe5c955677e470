#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// Panels that float over a part of a window, such as the fast print's printers and the month
// calendar over the invoice's grid, step aside when the user goes back to that part: a mouse
// press in it, the keyboard focus moving into it (not the window's own return to the front), or
// Escape in the window. While one of them shows, Escape is theirs before the window's shortcuts
// and its other controls, as a menu's is; only a control on a panel may use it first. The
// application's events are watched only while a panel shows.
class FloatingPanels final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingPanels)

public:
    // covered: the part of the window the panels stand over.
    explicit FloatingPanels(QWidget &covered, QObject *parent = nullptr);

    // A panel joins when it is made; it steps aside with the others from then on.
    void add(QWidget *panel);
    void hideAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool panelEvent(QObject *watched, const QEvent *event);
    bool anyShownBut(const QObject *leaving) const;
    void watchApplication(bool on);
    bool inCovered(const QObject *object) const;
    // A control on one of the panels, not the panel itself.
    bool onPanel(const QObject *object) const;
    bool inWindow(const QObject *object) const;

    QWidget &m_covered;
    QList<QPointer<QWidget>> m_panels;
    bool m_watching = false;
};
