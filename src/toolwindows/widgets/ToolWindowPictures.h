#pragma once

#include <QPixmap>
#include <QSize>

// The pictures of the first-run wizard and the about box, drawn by the program itself.
namespace Durvan
{
// A small main window in the light or the dark theme, for the wizard's theme page.
QPixmap ThemePreviewPicture(bool dark, QSize size);
// Folders with customers' codes, for the wizard's folder page.
QPixmap FolderPagePicture(QSize size);
// The about box's background, with the darker strip at its foot where the links sit.
QPixmap AboutPicture(QSize size, int stripHeight);
} // namespace Durvan
