#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Drawings as pictures: the preview a DWG file keeps near its start, a DXF drawing's model
// space drawn in black on white, and SVG. Each fits its drawing into the size given (keeping
// its proportions) and gives a null image when the file is not what it claims.
QImage ReadDwgPreview(const QString &path, QString &error);
QImage RenderDxf(const QString &path, QSize size, QString &error);
QImage RenderSvg(const QString &path, QSize size);
