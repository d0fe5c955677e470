#pragma once

#include <QWidget>

// A see-through layer that paints over (or under) its parent, lets every click through and
// keeps its place whenever the parent is resized or gains a child.
class QVOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit QVOverlay(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Places the layer on its parent; the default covers the parent and stays on top.
    virtual void follow();
};
