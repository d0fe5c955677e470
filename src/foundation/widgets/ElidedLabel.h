#pragma once

#include <QLabel>

// A one-line label that gives way when its row is short of room: it shrinks to an ellipsis and
// shows as much of its text as fits, ending in "…" at a character boundary, instead of being cut
// through a letter by its neighbours or the window's edge. A shortened text shows whole as a tool tip.
class ElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // What the label shows at its present width.
    QString shownText() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
