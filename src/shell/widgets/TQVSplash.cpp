/*
 * Shows a frameless, always-on-top splash card of 460×240 px, centred on the primary screen's
 * available area, that deletes itself when closed. It paints the name in large bold type and the
 * version text in small type at the bottom-left.
 */
#include "shell/widgets/TQVSplash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

TQVSplash::TQVSplash(const QString &versionText, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_versionText(versionText)
{
    setObjectName(u"frmSplash"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(460, 240);
    // Without a primary screen the card keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TQVSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0x2b, 0x57, 0x9a));
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    // The title's rectangle ends 50 px above the bottom, so the centred name sits above the card's
    // middle, clear of the version line.
    painter.drawText(rect().adjusted(0, 0, 0, -50), Qt::AlignCenter, u"Durvan"_s);
    QFont small = font();
    small.setPointSize(9);
    painter.setFont(small);
    painter.drawText(rect().adjusted(16, 0, -16, -14), Qt::AlignBottom | Qt::AlignLeft, m_versionText);
}
