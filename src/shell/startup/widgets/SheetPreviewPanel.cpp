/*
 * Shows a preview picture as a child label that the panel moves, and keeps each position within
 * ClampPictureOffset's limits for the current panel and picture sizes. Setting a picture, panning,
 * dragging and resizing all go through moveTo, so no move skips the clamp.
 */
#include "shell/startup/widgets/SheetPreviewPanel.h"

#include <QLabel>
#include <QMouseEvent>

#include "shell/startup/SheetChooserRules.h"

using namespace Qt::Literals::StringLiterals;

TSheetPreviewPanel::TSheetPreviewPanel(QWidget *parent) : QWidget(parent), imgPreview(new QLabel(this))
{
    setObjectName(u"sbPreview"_s);
    imgPreview->setObjectName(u"imgPreview"_s);
    // The panel takes the mouse, so a drag that starts on the picture moves it.
    imgPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::OpenHandCursor);
}

void TSheetPreviewPanel::setPicture(const QImage &picture)
{
    if (picture.isNull())
    {
        imgPreview->clear();
        // Resized to zero as well, so pictureSize reports 0 by 0 for an empty panel.
        imgPreview->resize(0, 0);
        imgPreview->hide();
        return;
    }
    imgPreview->setPixmap(QPixmap::fromImage(picture));
    imgPreview->resize(picture.size());
    imgPreview->show();
    // A new picture always starts at its top-left corner, whatever offset the last one had.
    moveTo(QPoint(0, 0));
}

void TSheetPreviewPanel::panBy(QPoint delta)
{
    moveTo(imgPreview->pos() + delta);
}

QPoint TSheetPreviewPanel::pictureOffset() const
{
    return imgPreview->pos();
}

QSize TSheetPreviewPanel::pictureSize() const
{
    return imgPreview->size();
}

void TSheetPreviewPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    pBXY = event->position().toPoint();
    m_dragStartOffset = imgPreview->pos();
    setCursor(Qt::ClosedHandCursor);
}

void TSheetPreviewPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    // The drag is measured from where it began, not from the last event. Pressed at (50,50) with
    // the picture at (-10,0), a pointer at (40,60) asks for (-20,10) before clamping.
    moveTo(m_dragStartOffset + event->position().toPoint() - pBXY);
}

void TSheetPreviewPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging)
    {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

void TSheetPreviewPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The same offset is clamped again against the new panel size, pulling the picture back when
    // the panel has grown.
    moveTo(imgPreview->pos());
}

void TSheetPreviewPanel::moveTo(QPoint offset)
{
    imgPreview->move(Durvan::ClampPictureOffset(offset, size(), imgPreview->size()));
}
