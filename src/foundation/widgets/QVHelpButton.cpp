/*
 * A flat tool button showing a drawn question mark in a ring. setLayout sets the glyph size, 12
 * pixels for hlSmall and 16 otherwise, and redraws it. UpdateImage draws in the colour of the
 * theme current at that moment. A click passes the button itself to ShowContextHelp.
 */
#include "foundation/widgets/QVHelpButton.h"

#include <QPainter>
#include <QPixmap>

#include "foundation/QVTheme.h"
#include "foundation/widgets/HelpLauncher.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// A question mark in a ring, in grey on the light theme and light grey on the dark one.
QPixmap helpGlyph(int size, bool dark)
{
    QPixmap glyph(size, size);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = dark ? QColor(0xD0, 0xD0, 0xD0) : QColor(0x1E, 0x6F, 0xC8);
    // At 16 pixels and above the ring pen is thicker, 1.5 against 1.2.
    painter.setPen(QPen(ink, size >= 16 ? 1.5 : 1.2));
    // The ring is inset by 0.75 so the antialiased pen stays inside the pixmap.
    painter.drawEllipse(QRectF(0.75, 0.75, size - 1.5, size - 1.5));
    QFont font(u"DejaVu Sans"_s);
    // A 16-pixel glyph gets an 11-pixel mark, a 12-pixel glyph an 8-pixel one.
    font.setPixelSize(size - (size >= 16 ? 5 : 4));
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, u"?"_s);
    return glyph;
}
} // namespace

TQVHelpButton::TQVHelpButton(QWidget *parent) : QToolButton(parent)
{
    setToolTip(u"نمایش راهنما"_s);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, &TQVHelpButton::OnSelfClick);
    // Calling setLayout last draws the first glyph.
    setLayout(TQVHelpLayout::hlNormal);
}

void TQVHelpButton::setCaption(const QString &caption)
{
    m_caption = caption;
    setText(caption);
}

void TQVHelpButton::setLayout(TQVHelpLayout layout)
{
    m_layout = layout;
    UpdateImage();
}

void TQVHelpButton::UpdateImage()
{
    const int size = m_layout == TQVHelpLayout::hlSmall ? 12 : 16;
    // The colour is fixed when drawn, so after a theme switch UpdateImage must run again.
    const QPixmap glyph = helpGlyph(size, Durvan::CurrentTheme() == TQVTheme::mtDark);
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TQVHelpButton::OnSelfClick()
{
    Durvan::ShowContextHelp(this);
}
