#pragma once

#include <QHash>
#include <QIcon>
#include <QStyle>

// The style's standard pictures as icons that read their image files when first drawn. The
// window's actions carry about a hundred of them, most on ribbon pages and menus nobody opens
// at start, and reading one file also wakes every image format plugin. Asking twice for one
// picture of one LazyStyleIcons gives one icon, so it is read once.
QIcon lazyStyleIcon(QStyle::StandardPixmap picture);

class LazyStyleIcons final
{
public:
    QIcon icon(QStyle::StandardPixmap picture);

private:
    QHash<int, QIcon> m_icons;
};
