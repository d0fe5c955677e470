#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// JPEG 2000 pictures through OpenJPEG, decoded at the lowest resolution level that still covers
// the requested size.
bool IsJpeg2000Extension(const QString &ext);
QImage DecodeJpeg2000(const QString &path, QSize atLeast, QString &error);
