#include "shell/window_api/TQVRibbonGroup.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int SMALL_BUTTONS_PER_COLUMN = 3;
constexpr int LARGE_ICON = 32;
constexpr int SMALL_ICON = 16;
// A large button's caption wider than this goes on two lines, as office ribbons set theirs, so
// a long caption does not make its button twice as wide as its picture's neighbours.
constexpr int ONE_LINE_WIDTH = 2 * LARGE_ICON + 8;
// Between a large button's picture and its caption, and around both.
constexpr int PICTURE_GAP = 2;
constexpr int TOP_PADDING = 3;
constexpr int ARROW_SIZE = 8;

// Where a large caption breaks: at the space that leaves its longer line shortest.
QStringList WrapCaption(const QString &text, const QFontMetrics &metrics)
{
    int best = metrics.horizontalAdvance(text);
    QStringList lines{text};
    if (best <= ONE_LINE_WIDTH)
        return lines;
    for (qsizetype space = text.indexOf(u' '); space > 0; space = text.indexOf(u' ', space + 1))
    {
        const QString first = text.left(space).trimmed();
        const QString second = text.mid(space + 1).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
        if (width < best)
        {
            best = width;
            lines = QStringList{first, second};
        }
    }
    return lines;
}

// A ribbon's tool button. A large one draws its caption on the lines WrapCaption gives and asks
// for room for each of them; Qt's own button knows only one line, and cuts it where it has less
// room than that line.
class RibbonButton final : public QToolButton
{
public:
    explicit RibbonButton(QWidget *parent) : QToolButton(parent) {}

    QStringList lines() const
    {
        if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
            return {text()};
        return WrapCaption(text(), fontMetrics());
    }

    QSize sizeHint() const override
    {
        QSize hint = QToolButton::sizeHint();
        const QStringList shown = lines();
        if (shown.size() < 2)
            return hint;
        const QFontMetrics metrics = fontMetrics();
        const int oneLine = std::max(iconSize().width(), metrics.horizontalAdvance(text()));
        int widest = iconSize().width();
        for (const QString &line : shown)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        hint.rwidth() += widest - oneLine;
        hint.rheight() += metrics.lineSpacing() * static_cast<int>(shown.size() - 1);
        return hint;
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
        {
            QToolButton::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const QIcon icon = option.icon;
        // The frame and the hover from the style; picture, lines and the menu's arrow under them
        // here, as office ribbons draw a large drop-down.
        const bool arrow = (option.features & QStyleOptionToolButton::HasMenu) && popupMode() != MenuButtonPopup;
        option.features &= ~QStyleOptionToolButton::HasMenu;
        option.text.clear();
        option.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled : (underMouse() ? QIcon::Active : QIcon::Normal);
        const QPixmap picture =
            icon.pixmap(iconSize(), devicePixelRatioF(), mode, isChecked() ? QIcon::On : QIcon::Off);
        const QSize pictureSize = picture.deviceIndependentSize().toSize();
        int top = TOP_PADDING;
        if (!picture.isNull())
        {
            painter.drawPixmap((width() - pictureSize.width()) / 2, top, picture);
            top += iconSize().height() + PICTURE_GAP;
        }
        const QFontMetrics metrics = fontMetrics();
        for (const QString &line : lines())
        {
            const QRect room(0, top, width(), metrics.height());
            style()->drawItemText(&painter, room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                                  isEnabled(), line, QPalette::ButtonText);
            top += metrics.lineSpacing();
        }
        if (arrow)
        {
            QStyleOption mark;
            mark.initFrom(this);
            mark.rect = QRect((width() - ARROW_SIZE) / 2, std::min(top + PICTURE_GAP, height() - ARROW_SIZE - 2),
                              ARROW_SIZE, ARROW_SIZE);
            style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &mark, &painter, this);
        }
    }
};

QIcon ItemIcon(const QToolButton *button)
{
    if (const QAction *action = button->defaultAction())
        return action->icon();
    return button->icon();
}
} // namespace

TQVRibbonGroup::TQVRibbonGroup(const QString &caption, QWidget *parent) : QFrame(parent)
{
    setObjectName(u"ribbonGroup"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 2, 4, 0);
    outer->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setSpacing(2);
    outer->addLayout(m_row, 1);
    m_caption = new QLabel(caption, this);
    m_caption->setObjectName(u"ribbonGroupCaption"_s);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    outer->addWidget(m_caption);

    m_collapsed = makeButton(true);
    m_collapsed->setObjectName(u"ribbonGroupMenu"_s);
    m_collapsed->setText(caption);
    m_collapsed->setPopupMode(QToolButton::InstantPopup);
    m_collapsedMenu = new QMenu(m_collapsed);
    m_collapsed->setMenu(m_collapsedMenu);
    m_collapsed->hide();
    m_panel = new QWidget;
    m_panel->setObjectName(u"ribbonGroupPanel"_s);
    // In the ribbon's colours, which its labels are written in, inside a menu of the window's.
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panelRow = new QHBoxLayout(m_panel);
    m_panelRow->setContentsMargins(8, 4, 8, 4);
    m_panelAction = new QWidgetAction(this);
    // The action owns the panel, and the controls on it while the group is collapsed.
    m_panelAction->setDefaultWidget(m_panel);
    // The commands' states may have changed since the group collapsed.
    connect(m_collapsedMenu, &QMenu::aboutToShow, this, &TQVRibbonGroup::fillCollapsedMenu);
}

QToolButton *TQVRibbonGroup::makeButton(bool large)
{
    auto *button = new RibbonButton(this);
    button->setAutoRaise(true);
    // Out of the window's Tab order, as in office ribbons: the keys reach it by F10 or Alt.
    button->setFocusPolicy(Qt::NoFocus);
    styleButton(button, large);
    return button;
}

void TQVRibbonGroup::styleButton(QToolButton *button, bool large) const
{
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    const int icon = large ? LARGE_ICON : SMALL_ICON;
    button->setIconSize(QSize(icon, icon));
    button->setSizePolicy(QSizePolicy::Preferred, large ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

void TQVRibbonGroup::addItem(QWidget *widget, Kind kind)
{
    m_items.append({widget, kind});
    if (auto *button = qobject_cast<QToolButton *>(widget); button && button->defaultAction())
    {
        // A new caption may need another width; a command shown or hidden another place.
        QAction *action = button->defaultAction();
        connect(action, &QAction::changed, this,
                [this, action, text = action->text(), visible = action->isVisible()]() mutable {
                    bool moved = false;
                    if (action->isVisible() != visible)
                    {
                        visible = action->isVisible();
                        arrange(m_size);
                        moved = true;
                    }
                    if (action->text() != text)
                    {
                        text = action->text();
                        moved = true;
                    }
                    if (moved)
                        forgetWidths();
                });
    }
    // Laid out once the group is filled: before it is polished for showing, or asked its widths.
    m_arrangePending = true;
    forgetWidths();
}

void TQVRibbonGroup::ensureArranged()
{
    if (m_arrangePending)
        arrange(m_size);
}

QToolButton *TQVRibbonGroup::addLargeButton(QAction *action)
{
    QToolButton *button = makeButton(true);
    button->setDefaultAction(action);
    addItem(button, Kind::Large);
    return button;
}

QToolButton *TQVRibbonGroup::addSmallButton(QAction *action)
{
    QToolButton *button = makeButton(false);
    button->setDefaultAction(action);
    addItem(button, Kind::Small);
    return button;
}

void TQVRibbonGroup::addControl(QWidget *control)
{
    control->setParent(this);
    addItem(control, Kind::Control);
}

QMenu *TQVRibbonGroup::addMenuButton(const QString &caption, const QIcon &icon)
{
    QToolButton *button = makeButton(true);
    button->setText(caption);
    button->setIcon(icon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    // Its title and picture name it as a submenu when the group is collapsed.
    menu->setTitle(caption);
    menu->setIcon(icon);
    button->setMenu(menu);
    addItem(button, Kind::Large);
    return menu;
}

QString TQVRibbonGroup::caption() const
{
    return m_caption->text();
}

void TQVRibbonGroup::setFitSize(Size size)
{
    if (size != m_size)
        arrange(size);
}

void TQVRibbonGroup::clearRow()
{
    while (QLayoutItem *item = m_row->takeAt(0))
    {
        // A column of small buttons goes with its items; the buttons stay with the group.
        if (QLayout *column = item->layout())
        {
            while (QLayoutItem *inner = column->takeAt(0))
                delete inner;
        }
        delete item;
    }
    while (QLayoutItem *item = m_panelRow->takeAt(0))
        delete item;
}

void TQVRibbonGroup::arrange(Size size)
{
    m_size = size;
    m_arrangePending = false;
    clearRow();
    const bool collapsed = size == Size::Collapsed;
    m_collapsed->setVisible(collapsed);
    if (collapsed)
        m_row->addWidget(m_collapsed);
    QVBoxLayout *column = nullptr;
    int inColumn = 0;
    for (const Item &item : std::as_const(m_items))
    {
        if (!item.widget)
            continue;
        if (item.kind == Kind::Control)
        {
            // Moved between the row and the panel, a control keeps whether it was hidden.
            const bool hidden = item.widget->isHidden();
            if (collapsed)
                m_panelRow->addWidget(item.widget, 0, Qt::AlignVCenter);
            else
                m_row->addWidget(item.widget, 0, Qt::AlignVCenter);
            item.widget->setVisible(!hidden);
            column = nullptr;
            continue;
        }
        auto *button = static_cast<QToolButton *>(item.widget.data());
        const QAction *action = button->defaultAction();
        const bool shown = !collapsed && (!action || action->isVisible());
        button->setVisible(shown);
        if (!shown)
            continue;
        const bool large = item.kind == Kind::Large && size == Size::Large;
        styleButton(button, large);
        if (large)
        {
            m_row->addWidget(button);
            column = nullptr;
            continue;
        }
        if (!column || inColumn == SMALL_BUTTONS_PER_COLUMN)
        {
            column = new QVBoxLayout;
            column->setSpacing(0);
            column->addStretch();
            m_row->addLayout(column);
            inColumn = 0;
        }
        // Before the closing stretch, so the column stays packed at its top, each button at the
        // column's reading start.
        column->insertWidget(column->count() - 1, button, 0, Qt::AlignLeading);
        ++inColumn;
    }
    // The drop-down carries the group's caption itself.
    m_caption->setVisible(!collapsed);
    if (collapsed)
        fillCollapsedMenu();
    m_row->invalidate();
    layout()->invalidate();
    updateGeometry();
}

void TQVRibbonGroup::fillCollapsedMenu()
{
    m_collapsedMenu->clear();
    bool pictured = false;
    for (const Item &item : std::as_const(m_items))
    {
        auto *button = qobject_cast<QToolButton *>(item.widget.data());
        if (!button || item.kind == Kind::Control)
            continue;
        if (!pictured && !ItemIcon(button).isNull())
        {
            m_collapsed->setIcon(ItemIcon(button));
            pictured = true;
        }
        if (QAction *action = button->defaultAction())
            m_collapsedMenu->addAction(action);
        else if (QMenu *menu = button->menu())
            m_collapsedMenu->addMenu(menu);
    }
    if (m_panelRow->count() > 0)
    {
        if (!m_collapsedMenu->isEmpty())
            m_collapsedMenu->addSeparator();
        m_collapsedMenu->addAction(m_panelAction);
    }
    // A group of commands without pictures still shows one, as every drop-down on the row does.
    if (!pictured)
        m_collapsed->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
}

TQVRibbonGroup::Widths TQVRibbonGroup::widths()
{
    ensureArranged();
    if (m_widthsKnown)
        return m_widths;
    const Size shown = m_size;
    for (int size = 0; size < SIZE_COUNT; ++size)
    {
        arrange(static_cast<Size>(size));
        m_widths.at(size) = sizeHint().width();
        if (size > 0)
            m_widths.at(size) = std::min(m_widths.at(size), m_widths.at(size - 1));
    }
    arrange(shown);
    m_widthsKnown = true;
    return m_widths;
}

void TQVRibbonGroup::forgetWidths()
{
    m_widthsKnown = false;
    updateGeometry();
}

bool TQVRibbonGroup::event(QEvent *event)
{
    switch (event->type())
    {
    case QEvent::Polish:
        ensureArranged();
        break;
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
        forgetWidths();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

QList<TQVRibbonGroup::Size> TQVRibbonGroup::sizesToFit(const QList<Widths> &widths, int room)
{
    QList<Size> sizes(widths.size(), Size::Large);
    int total = 0;
    for (const Widths &group : widths)
        total += group.at(0);
    for (int step = 1; step < SIZE_COUNT && total > room; ++step)
    {
        for (qsizetype i = widths.size() - 1; i >= 0 && total > room; --i)
        {
            const Widths &group = widths.at(i);
            const int saved = group.at(static_cast<int>(sizes.at(i))) - group.at(step);
            if (saved <= 0)
                continue;
            total -= saved;
            sizes[i] = static_cast<Size>(step);
        }
    }
    return sizes;
}

QStringList TQVRibbonGroup::captionLines(const QToolButton *button)
{
    if (const auto *ribbon = dynamic_cast<const RibbonButton *>(button))
        return ribbon->lines();
    return {button->text()};
}
