#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

// The sheet's preview picture in a panel smaller than itself: dragged with the left button or
// moved by the wheel, it never leaves a gap at its edges.
class TSheetPreviewPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSheetPreviewPanel)

public:
    explicit TSheetPreviewPanel(QWidget *parent = nullptr);

    // Shows the picture from its top-left corner; a null image empties the panel.
    void setPicture(const QImage &picture);
    // Moves the picture by delta as far as it may go.
    void panBy(QPoint delta);
    // Where the picture's top-left corner stands in the panel.
    QPoint pictureOffset() const;
    QSize pictureSize() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void moveTo(QPoint offset);

    QLabel *imgPreview = nullptr;
    // Where a drag began, and where the picture stood then.
    QPoint pBXY;
    QPoint m_dragStartOffset;
    bool m_dragging = false;
};
