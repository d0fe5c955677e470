/*
 * Shows an application-modal wait box while one or more waits on the desktop keyring are pending.
 * Waits nest: begin() stores each wait's stop function and shows the box only for the first one,
 * and end() drops one and hides the box once none are left. The box is built on first use and then
 * reused. Its Cancel button or a reject calls every pending stop, and each stop then ends its own
 * wait through end(). A one-second timer counts the seconds shown under a bar that has no end.
 */
#include "foundation/widgets/KeyringWaitDialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVDForm.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Pixel sizes from which build() stacks the parts top to bottom and sums the box's height.
constexpr int WIDTH = 460;
constexpr int MARGIN = 16;
constexpr int TEXT_HEIGHT = 72;
constexpr int BAR_HEIGHT = 18;
constexpr int ELAPSED_HEIGHT = 24;
} // namespace

KeyringWaitDialog::KeyringWaitDialog() = default;

KeyringWaitDialog::~KeyringWaitDialog() = default;

QString KeyringWaitDialog::Caption()
{
    return u"انتظار برای انبار رمزها"_s;
}

QString KeyringWaitDialog::Text()
{
    return u"انبار رمزهای میزکار در پنجره خود از شما پاسخ میخواهد (گشودن قفل آن یا ساختن انبار تازه). "
           u"برنامه تا پاسخ شما در آن پنجره منتظر میماند؛ با «انصراف» انتظار پایان میگیرد و این کار با رمز "
           u"انجام نمیشود."_s;
}

QString KeyringWaitDialog::ElapsedText(int seconds)
{
    return u"زمان انتظار: "_s + QString::number(seconds) + u" ثانیه"_s;
}

TQVDForm *KeyringWaitDialog::window() const
{
    // Null while the box is unbuilt or hidden, so callers only ever get a box that is on screen.
    return m_box && m_box->isVisible() ? m_box.get() : nullptr;
}

void KeyringWaitDialog::build()
{
    m_box = std::make_unique<TQVDForm>();
    TQVDForm &box = *m_box;
    box.setObjectName(u"frmKeyringWait"_s);
    box.setLayoutDirection(Qt::RightToLeft);
    box.setCaption(Caption());
    box.setBorderIcons({});
    // The program's other windows wait with it; the keyring's window, another program's, does not.
    box.setWindowModality(Qt::ApplicationModal);
    // The box shows without taking activation, so the keyring's window keeps the keyboard.
    box.setAttribute(Qt::WA_ShowWithoutActivating);

    // Example: the contents run from TitleHeight + 16 through 72 + 8, 18 + 6 and 24 + 16, ending
    // at TitleHeight + 160, where the footer begins.
    int top = TQVDForm::TitleHeight + MARGIN;
    auto *text = new QLabel(Text(), &box);
    text->setObjectName(u"lblText"_s);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    text->setGeometry(MARGIN, top, WIDTH - 2 * MARGIN, TEXT_HEIGHT);
    top += TEXT_HEIGHT + 8;
    auto *bar = new QProgressBar(&box);
    bar->setObjectName(u"prgWait"_s);
    // No end is known: the bar only shows that the program is waiting.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setGeometry(MARGIN, top, WIDTH - 2 * MARGIN, BAR_HEIGHT);
    top += BAR_HEIGHT + 6;
    m_elapsed = new QLabel(&box);
    m_elapsed->setObjectName(u"lblElapsed"_s);
    m_elapsed->setGeometry(MARGIN, top, WIDTH - 2 * MARGIN, ELAPSED_HEIGHT);
    top += ELAPSED_HEIGHT + MARGIN;

    box.resize(WIDTH, top + Durvan::DialogFooterHeight);
    box.setFooterHeight(Durvan::DialogFooterHeight);
    auto *cancel = new QPushButton(u"انصراف"_s, &box);
    cancel->setObjectName(Durvan::DialogButtonName(Durvan::mrCancel));
    cancel->setAutoDefault(false);
    // The button is centred across the box's width and vertically within the footer strip.
    cancel->setGeometry((WIDTH - Durvan::DialogButtonWidth) / 2,
                        top + (Durvan::DialogFooterHeight - Durvan::DialogButtonHeight) / 2, Durvan::DialogButtonWidth,
                        Durvan::DialogButtonHeight);
    QObject::connect(cancel, &QPushButton::clicked, &box, [this] { stopAll(); });
    // Escape, once the user has clicked into the window, stops the wait as well.
    QObject::connect(&box, &QDialog::rejected, &box, [this] { stopAll(); });

    m_clock = new QTimer(&box);
    m_clock->setInterval(1000);
    // The count is pre-incremented, so the first tick shows 1 second.
    QObject::connect(m_clock, &QTimer::timeout, &box, [this] { m_elapsed->setText(ElapsedText(++m_seconds)); });
}

void KeyringWaitDialog::begin(std::function<void()> stop)
{
    m_stops.append(std::move(stop));
    // A nested wait only adds its stop; the box already shows and its count keeps running.
    if (m_stops.size() > 1)
        return;
    if (!m_box)
        build();
    // The count restarts whenever the box first appears for a new run of waits.
    m_seconds = 0;
    m_elapsed->setText(ElapsedText(0));
    // Low on the screen: the keyring's own window usually opens in its middle.
    if (QScreen *screen = QGuiApplication::primaryScreen())
    {
        const QRect area = screen->availableGeometry();
        m_box->move(area.center().x() - m_box->width() / 2, area.top() + area.height() * 3 / 4 - m_box->height() / 2);
    }
    m_box->show();
    m_clock->start();
}

void KeyringWaitDialog::end()
{
    if (!m_stops.isEmpty())
        m_stops.removeLast();
    // The box hides only after the last wait ends. An end() with no box built does nothing more.
    if (!m_stops.isEmpty() || !m_box)
        return;
    m_clock->stop();
    m_box->hide();
}

void KeyringWaitDialog::stopAll()
{
    // Each stop ends its wait, which then calls end(): work on a copy.
    const QList<std::function<void()>> stops = m_stops;
    for (const std::function<void()> &stop : stops)
        stop();
}
