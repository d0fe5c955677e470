/*
 * Builds a row with the card-pay split button, a settings button and a hidden progress panel with
 * its cancel button, plus a pop-up menu with device entries above a separator, then the optional
 * conversion toggle, refresh and help. Clicks and menu picks only emit this class's signals; the
 * ICardPayView methods called from outside change the caption, the image, the device entries and
 * the progress panel. Device entries share one exclusive action group, which is how deviceItems,
 * ClearDeviceItems and CheckDeviceItem tell them apart from the menu's fixed entries. ApplyTheme
 * restyles the progress panel and the menu from the theme colours.
 */
#include "cardpay/widgets/CardPayButton.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>

#include "cardpay/CardPayTexts.h"
#include "foundation/ColorUtils.h"
#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;

namespace Texts = Durvan::CardPayTexts;

namespace
{
constexpr int IMAGE_SIZE = 20;
constexpr int PAY_BUTTON_WIDTH = 260;
// Also sizes the settings button (36 wide, so a little wider than tall) and the cancel button (24
// high, so it fits inside the panel's margins).
constexpr int BUTTON_HEIGHT = 30;

// A bank card; with a green tick once a payment was made.
QPixmap cardImage(bool paid)
{
    // Starts transparent so only the card and tick are drawn over the button's own colour.
    QPixmap image(IMAGE_SIZE, IMAGE_SIZE);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With IMAGE_SIZE 20 the card is 17 by 11, inset so the 1.2-wide pen is not clipped at the
    // edges.
    const QRectF card(1.5, 4.5, IMAGE_SIZE - 3, IMAGE_SIZE - 9);
    painter.setPen(QPen(Qt::white, 1.2));
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRoundedRect(card, 2, 2);
    // The solid stripe runs from 2.5 to 5 below the card's top edge.
    painter.fillRect(QRectF(card.left(), card.top() + 2.5, card.width(), 2.5), Qt::white);
    if (paid)
    {
        painter.setBrush(QColor(0x2E, 0xA0, 0x43));
        painter.setPen(Qt::NoPen);
        // A 10-wide circle in the bottom-right corner, from 9 to 19 on both axes, which overlaps
        // the card.
        painter.drawEllipse(QRectF(IMAGE_SIZE - 11, IMAGE_SIZE - 11, 10, 10));
        QPainterPath tick;
        // The tick's three points lie inside that circle, from (11.5, 14) down to (13.5, 16) and
        // up to (16.5, 12).
        tick.moveTo(IMAGE_SIZE - 8.5, IMAGE_SIZE - 6);
        tick.lineTo(IMAGE_SIZE - 6.5, IMAGE_SIZE - 4);
        tick.lineTo(IMAGE_SIZE - 3.5, IMAGE_SIZE - 8);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
    return image;
}
} // namespace

CardPayButton::CardPayButton(QAction *convertToRial, SettingSwitch toRial, QWidget *parent) : QFrame(parent)
{
    setObjectName(u"pnlCardPay"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(4);

    btnCardPay = new TQVColorButton(this);
    btnCardPay->setObjectName(u"btnCardPay"_s);
    btnCardPay->setStyle(TQVColorButton::TButtonStyle::bsSplitButton);
    btnCardPay->setCaption(Texts::NoDeviceChosen());
    btnCardPay->setToolTip(Texts::PayHint());
    btnCardPay->setProperty("HelpKeyword", u"cardpay.cardpay"_s);
    // Index 0 is the plain card and index 1 the card with the tick, so SetImageIndex(1) shows a
    // payment as made.
    btnCardPay->setImages({cardImage(false), cardImage(true)});
    btnCardPay->setImageIndex(0);
    btnCardPay->setImageMargins(QMargins(6, 0, 6, 0));
    btnCardPay->setFixedSize(PAY_BUTTON_WIDTH, BUTTON_HEIGHT);
    row->addWidget(btnCardPay);

    btnCardPaySettings = new TQVColorButton(this);
    btnCardPaySettings->setObjectName(u"btnCardPaySettings"_s);
    btnCardPaySettings->setToolTip(Texts::SettingsButtonHint());
    btnCardPaySettings->setImages({style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16)});
    btnCardPaySettings->setImageIndex(0);
    btnCardPaySettings->setImageAlignment(Durvan::ImageAlignment::iaCenter);
    btnCardPaySettings->setFixedSize(BUTTON_HEIGHT + 6, BUTTON_HEIGHT);
    // Stays disabled until InsertDeviceItem adds a device; ClearDeviceItems disables it again.
    btnCardPaySettings->setEnabled(false);
    row->addWidget(btnCardPaySettings);

    pnlCardPayProgress = new QFrame(this);
    pnlCardPayProgress->setObjectName(u"pnlCardPayProgress"_s);
    pnlCardPayProgress->setFrameShape(QFrame::StyledPanel);
    auto *progress = new QHBoxLayout(pnlCardPayProgress);
    progress->setContentsMargins(8, 2, 4, 2);
    lblCardPayStatus = new QLabel(pnlCardPayProgress);
    lblCardPayStatus->setObjectName(u"lblCardPayStatus"_s);
    progress->addWidget(lblCardPayStatus);
    btnCardPayCancel = new TQVColorButton(pnlCardPayProgress);
    btnCardPayCancel->setObjectName(u"btnCardPayCancel"_s);
    btnCardPayCancel->setCaption(Texts::CancelPayment());
    btnCardPayCancel->setBackColor(Durvan::colorFromTColor(0x3A3AC8));
    btnCardPayCancel->setHoverColor(Durvan::colorFromTColor(0x2A2AA8));
    btnCardPayCancel->setPressColor(Durvan::colorFromTColor(0x1A1A88));
    btnCardPayCancel->setFixedHeight(BUTTON_HEIGHT - 6);
    progress->addWidget(btnCardPayCancel);
    // Hidden until ShowProgress; the stretch added after it keeps the buttons packed on one side
    // while the panel comes and goes.
    pnlCardPayProgress->setVisible(false);
    row->addWidget(pnlCardPayProgress);
    row->addStretch();

    pmCardPay = new QMenu(this);
    pmCardPay->setObjectName(u"pmCardPay"_s);
    // Exclusive, so checking one device entry unchecks the one checked before.
    m_devices = new QActionGroup(this);
    m_devices->setExclusive(true);
    // Device entries are inserted above this separator, which shows only while at least one
    // exists.
    mnuCardPayLine = pmCardPay->addSeparator();
    mnuCardPayLine->setObjectName(u"mnuCardPayLine"_s);
    mnuCardPayLine->setVisible(false);
    // With a null action the menu gets no conversion entry at all.
    if (convertToRial)
    {
        // Its own item so the menu shows a tick rather than the ribbon's picture; the window's
        // action stays the one switch.
        QAction *toman = pmCardPay->addAction(convertToRial->text());
        toman->setObjectName(convertToRial->objectName());
        toman->setCheckable(true);
        toman->setChecked(toRial.on());
        // Choosing the entry fires the window's action, so the conversion runs the same way from
        // either place.
        connect(toman, &QAction::triggered, convertToRial, &QAction::trigger);
        // The callback given to toRial sets this entry's tick from the setting's state.
        toRial.follow(toman, [toman](bool on) { toman->setChecked(on); });
    }
    QAction *refresh = pmCardPay->addAction(Texts::RefreshDevices());
    refresh->setObjectName(u"mnuCardPayRefreshDevice"_s);
    QAction *help = pmCardPay->addAction(Texts::HelpItem());
    help->setObjectName(u"mnuCardPayHelp"_s);

    connect(btnCardPay, &TQVColorButton::OnClick, this, &CardPayButton::payClicked);
    // The drop-down part of the split button opens the menu; the main part emits payClicked.
    connect(btnCardPay, &TQVColorButton::OnDropDownClick, this, &CardPayButton::PopupMenu);
    connect(btnCardPaySettings, &TQVColorButton::OnClick, this, &CardPayButton::settingsClicked);
    connect(btnCardPayCancel, &TQVColorButton::OnClick, this, &CardPayButton::cancelClicked);
    connect(refresh, &QAction::triggered, this, &CardPayButton::refreshClicked);
    connect(help, &QAction::triggered, this, &CardPayButton::helpClicked);
}

QList<QAction *> CardPayButton::deviceItems() const
{
    QList<QAction *> items;
    for (QAction *action : pmCardPay->actions())
    {
        // Group membership, not position, marks a device entry, so the separator, toggle, refresh
        // and help entries are never returned.
        if (action->actionGroup() == m_devices)
            items.append(action);
    }
    return items;
}

void CardPayButton::PopupMenu()
{
    // The button's bottom-right corner in screen coordinates is where the menu opens by default.
    QPoint corner = btnCardPay->mapToGlobal(QPoint(btnCardPay->width(), btnCardPay->height()));
    // The button sits at the window's foot: where the menu has no room below it, it opens above
    // the button rather than being pushed up over it.
    const int height = pmCardPay->sizeHint().height();
    // availableGeometry().bottom() is the last pixel row, so adding 1 gives the row just below it.
    // Example: a bottom at 1039, a button bottom at 1020 and a 100-high menu give 1120 > 1040, so
    // the menu opens above.
    if (const QScreen *screen = btnCardPay->screen();
        screen && corner.y() + height > screen->availableGeometry().bottom() + 1)
        corner.setY(btnCardPay->mapToGlobal(QPoint(0, 0)).y() - height);
    pmCardPay->popup(corner);
}

void CardPayButton::ClearDeviceItems()
{
    QList<QAction *> items = deviceItems();
    // Deleting an action takes it out of the menu and the action group as well, so nothing else
    // needs to be removed.
    while (!items.isEmpty())
        delete items.takeLast();
    mnuCardPayLine->setVisible(false);
    btnCardPaySettings->setEnabled(false);
}

void CardPayButton::InsertDeviceItem(const QString &name, const QString &caption)
{
    // The menu is the parent, so the entry is freed with the menu unless ClearDeviceItems deletes
    // it first.
    auto *item = new QAction(caption, pmCardPay);
    item->setObjectName(name);
    item->setCheckable(true);
    m_devices->addAction(item);
    // Inserted before the menu's first action, so each new device goes to the top and the last one
    // inserted is listed first.
    pmCardPay->insertAction(pmCardPay->actions().value(0), item);
    // The name is copied into the lambda, so deviceChosen carries the entry's name even after the
    // caller's string is gone.
    connect(item, &QAction::triggered, this, [this, name] { emit deviceChosen(name); });
    mnuCardPayLine->setVisible(true);
    btnCardPaySettings->setEnabled(true);
}

void CardPayButton::CheckDeviceItem(const QString &name)
{
    // A name no entry has changes nothing; if several entries share it, the exclusive group leaves
    // the last match checked.
    for (QAction *item : deviceItems())
    {
        if (item->objectName() == name)
            item->setChecked(true);
    }
}

void CardPayButton::SetCaption(const QString &caption)
{
    btnCardPay->setCaption(caption);
}

void CardPayButton::SetImageIndex(int index)
{
    btnCardPay->setImageIndex(index);
}

void CardPayButton::ShowProgress(const QString &text)
{
    lblCardPayStatus->setText(text);
    pnlCardPayProgress->setVisible(true);
}

void CardPayButton::HideProgress()
{
    // Clearing the label as well means the next ShowProgress starts from an empty text.
    pnlCardPayProgress->setVisible(false);
    lblCardPayStatus->clear();
}

bool CardPayButton::ApplyTheme(TQVTheme theme)
{
    const bool dark = theme == TQVTheme::mtDark;
    const QString back = Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trFieldPanel)).name();
    const QString text = Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)).name();
    const QString border = Durvan::colorFromTColor(dark ? 0x666666 : 0xE89A3A).name();
    // Rules are keyed by object name, so they style only this panel and its label, not the cancel
    // button or other frames.
    pnlCardPayProgress->setStyleSheet(
        u"QFrame#pnlCardPayProgress { background: %1; border: 1px solid %2; }"
        "QLabel#lblCardPayStatus { color: %3; background: transparent; border: none; }"_s.arg(back, border, text));
    // The menu pops up over the window, so it takes the window's colours.
    const QString menuBack = Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trInput)).name();
    // Used for the hovered menu entry and, with border, for the menu's border and separator line.
    const QString selected = Durvan::colorFromTColor(dark ? 0x555555 : 0xF0D8C0).name();
    pmCardPay->setStyleSheet(
        u"QMenu { background: %1; color: %2; border: 1px solid %3; }"
        "QMenu::item { padding: 4px 24px 4px 24px; }"
        "QMenu::item:selected { background: %4; }"
        "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }"_s.arg(menuBack, text, border, selected));
    return false;
}
