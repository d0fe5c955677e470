/*
 * Draws a fixed 75×27 control split at m_middleWidth into an operator area on the left and a
 * pill-shaped percent toggle on the right, and turns its clicks into state changes. A left click
 * at or left of the split pops up a menu built once in the constructor: one QWidgetAction per
 * operator ordinal, each drawn by an OperatorMenuItem. Choosing a line triggers its action, whose
 * lambda calls pickOperator, which stores the operator, repaints and emits OnChange. A left click
 * right of the split flips m_checked and emits OnChange, unless the check is disabled or the
 * operator is otEqual. resizeEvent recomputes m_middleWidth, and paintEvent, mousePressEvent and
 * mouseMoveEvent all use it to tell the two areas apart.
 */
#include "sheet/widgets/QVECCheckOpr.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>
#include <QWidgetAction>

#include "foundation/DurvanDefines.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Pen colour for the percent sign and the operator symbol while that part is disabled or the
// control is disabled.
const QColor SILVER(0xC0, 0xC0, 0xC0);

// One owner-drawn line of the operator menu: the symbol in a box at the right end, the name
// right-aligned beside it.
class OperatorMenuItem final : public QWidget
{
public:
    // Parented to the menu, so the menu deletes it; the action and menu pointers are only used,
    // not owned.
    OperatorMenuItem(QAction *action, TOpratorType opr, QMenu *menu)
        : QWidget(menu), m_action(action), m_menu(menu), m_opr(opr)
    {
        // Same height as the control; the minimum width leaves room for the name beside the 25 px
        // symbol box.
        setFixedHeight(27);
        setMinimumWidth(150);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The menu carries the field's colours; the line may have been moved out of it meanwhile.
        const QPalette colours = m_menu->palette();
        QPainter p(this);
        // A line is highlighted under the pointer or when its action is checked; the control
        // checks the action of the current operator before each popup, so that line stays
        // highlighted.
        const bool hot = underMouse() || m_action->isChecked();
        p.fillRect(rect(), hot ? Durvan::colorFromTColor(0xCCCCCC) : colours.color(QPalette::Window));
        p.setPen(hot ? QColor(Qt::black) : colours.color(QPalette::WindowText));
        // The symbol sits in the rightmost 25 px. The name fills from x = 4 to 4 px short of that
        // box: at width 150 the name rect spans 4..121 and the box starts at 125.
        const QRect symbolBox(width() - 25, 0, 25, height());
        p.setFont(TQVECCheckOpr::symbolFont(14));
        p.drawText(symbolBox, Qt::AlignAbsolute | Qt::AlignCenter, QString(Durvan::ECOperatorSymbol(m_opr)));
        QFont nameFont(u"Vazir"_s);
        nameFont.setPointSize(10);
        p.setFont(nameFont);
        QTextOption option(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
        // Right-to-left direction so the name's script lays out and aligns from the right edge.
        option.setTextDirection(Qt::RightToLeft);
        p.drawText(QRectF(4, 0, width() - 25 - 8, height()), Durvan::ECOperatorMenuName(m_opr), option);
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left press is remembered; any other button clears the mark.
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    // Only a click begun on this line chooses it: the release of the click that opened the menu
    // may come over a line (a menu near the screen's edge opens under the pointer) and must not
    // change an amount behind the user's back.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // All three must hold: the press began here, the left button is released, and the release
        // lands inside this line.
        const bool chosen =
            m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        event->accept();
        if (!chosen)
            return;
        // The line accepts the release itself, so it triggers its action and closes the menu by
        // hand.
        m_action->trigger();
        m_menu->close();
    }
    // A press left pending when the menu closes must not count on the next opening.
    void hideEvent(QHideEvent *) override { m_pressed = false; }

private:
    QAction *m_action;
    QMenu *m_menu;
    TOpratorType m_opr;
    bool m_pressed = false;
};
} // namespace

// The fixed size comes from equal minimum and maximum. The paint is opaque because paintEvent
// fills the whole rect first. The menu is built here, so OprMenu() is valid from construction on.
TQVECCheckOpr::TQVECCheckOpr(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"CheckOpr"_s);
    resize(75, 27);
    setMinimumSize(75, 27);
    setMaximumSize(75, 27);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    buildMenu();
}

TQVECCheckOpr::~TQVECCheckOpr() = default;

// Shared by the control and its menu lines so both draw symbols with the same family fallback
// list.
QFont TQVECCheckOpr::symbolFont(int pointSize)
{
    QFont font;
    font.setFamilies({u"Vazir"_s, u"DejaVu Sans"_s});
    font.setPointSize(pointSize);
    return font;
}

// Ordinals 0..ECOperatorCount-1 become actions in order. Each action's data holds its ordinal,
// which mousePressEvent compares with the current operator. m_oprMenuItems has exactly
// ECOperatorCount slots, so at(i) stays in range.
void TQVECCheckOpr::buildMenu()
{
    m_oprMenu = new QMenu(this);
    m_oprMenu->setObjectName(u"OprMenu"_s);
    m_oprMenu->setLayoutDirection(Qt::RightToLeft);
    for (int i = 0; i < Durvan::ECOperatorCount; ++i)
    {
        const auto opr = static_cast<TOpratorType>(i);
        auto *action = new QWidgetAction(m_oprMenu);
        action->setText(QString(Durvan::ECOperatorSymbol(opr)) + u' ' + Durvan::ECOperatorMenuName(opr));
        action->setData(i);
        action->setDefaultWidget(new OperatorMenuItem(action, opr, m_oprMenu));
        // i is captured by value so each action picks its own ordinal.
        connect(action, &QAction::triggered, this, [this, i] { pickOperator(i); });
        m_oprMenu->addAction(action);
        m_oprMenuItems.at(static_cast<std::size_t>(i)) = action;
    }
}

// Casts with no range check; the only callers pass ordinals from buildMenu.
void TQVECCheckOpr::pickOperator(int ordinal)
{
    m_selectedOpr = static_cast<TOpratorType>(ordinal);
    update();
    emit OnChange();
}

// Unlike a click, setting the check from code does not emit OnChange.
void TQVECCheckOpr::setChecked(bool value)
{
    m_checked = value;
    update();
}

QString TQVECCheckOpr::SelectedOprChar() const
{
    return QString(Durvan::ECOperatorSymbol(m_selectedOpr));
}

void TQVECCheckOpr::setColor(const QColor &value)
{
    m_color = value;
    update();
}

void TQVECCheckOpr::setDisableOpr(bool value)
{
    m_disableOpr = value;
    update();
}

void TQVECCheckOpr::setDisableCheck(bool value)
{
    m_disableCheck = value;
    update();
}

void TQVECCheckOpr::setFontColor(const QColor &value)
{
    m_fontColor = value;
    update();
}

void TQVECCheckOpr::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Worked example: 75 - round(75 / 1.6) = 75 - round(46.875) = 28. That is the header's
    // default, so the split is right before the first resize arrives.
    m_middleWidth = width() - static_cast<int>(Durvan::RoundHalfAwayFromZero(width() / 1.6L));
}

void TQVECCheckOpr::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on an enabled control acts.
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    if (event->position().x() > m_middleWidth)
    {
        // otEqual has no percent form: the toggle stays locked and paintEvent draws no knob.
        if (m_disableCheck || m_selectedOpr == TOpratorType::otEqual)
            return;
        m_checked = !m_checked;
        emit OnChange();
        update();
    }
    else if (!m_disableOpr)
    {
        // Checked states are refreshed on every opening so only the current operator's line shows
        // as checked.
        for (QAction *action : m_oprMenuItems)
        {
            action->setCheckable(true);
            action->setChecked(action->data().toInt() == static_cast<int>(m_selectedOpr));
        }
        m_oprMenu->popup(menuPosition());
    }
}

QPoint TQVECCheckOpr::menuPosition() const
{
    // Below the control's bottom-left corner; where the screen ends first, above its top, so
    // the menu never opens under the pointer that opened it.
    const QPoint below = mapToGlobal(QPoint(0, height()));
    const QScreen *shown = screen();
    if (!shown)
        return below;
    const QRect room = shown->availableGeometry();
    const int menuHeight = m_oprMenu->sizeHint().height();
    // QRect::bottom() is one less than top + height, hence the + 1. With the screen's bottom at
    // 1079, a menu 80 px high starting at y = 1000 ends at 1080 and still fits.
    if (below.y() + menuHeight <= room.bottom() + 1)
        return below;
    const QPoint above = mapToGlobal(QPoint(0, 0)) - QPoint(0, menuHeight);
    // When the menu fits neither below nor above, it opens below anyway.
    return above.y() >= room.top() ? above : below;
}

void TQVECCheckOpr::mouseMoveEvent(QMouseEvent *event)
{
    const bool hoverOpr = event->position().x() < m_middleWidth;
    // The tooltip and repaint change only when the pointer crosses the split, or on the first move
    // after entering.
    if (hoverOpr != m_hoverOpr || !m_hoverValid)
    {
        m_hoverOpr = hoverOpr;
        m_hoverValid = true;
        setToolTip(hoverOpr ? u"نوع محاسبه"_s : u"محاسبه بر اساس درصد"_s);
        update();
    }
}

void TQVECCheckOpr::enterEvent(QEnterEvent *event)
{
    m_mouseEntered = true;
    // Forces the next move to set the tooltip and hover side afresh.
    m_hoverValid = false;
    QWidget::enterEvent(event);
}

void TQVECCheckOpr::leaveEvent(QEvent *event)
{
    m_mouseEntered = false;
    // Repaints to drop the hover highlights.
    update();
    QWidget::leaveEvent(event);
}

void TQVECCheckOpr::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    const int w = width();
    const int h = height();
    // r is the width of the check area: with width 75 and split 28 it is 47.
    const int r = w - m_middleWidth;
    const bool equal = m_selectedOpr == TOpratorType::otEqual;

    p.setRenderHint(QPainter::Antialiasing, true);
    // With otEqual the pill always takes the unchecked colour.
    const QColor pillColor = m_checked && !equal ? m_colorChecked : m_colorUnChecked;
    // The pill is inset 5 px on each side and 16 px high, vertically centred. With w = 75 and r =
    // 47 it spans x 33..70 and y 5.5..21.5.
    const QRectF pill(w - r + 5, (h - 16) / 2.0, r - 10, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(pillColor);
    p.drawRoundedRect(pill, 8, 8);
    if (!equal)
    {
        constexpr int knob = 22; // 16 × 1.4
        // Checked puts the 22 px knob at the pill's right end (75 - 5 - 22 = 48); unchecked puts
        // it at the pill's left end (33). It overhangs the pill vertically, at y = 2.5.
        const int left = m_checked ? w - 5 - knob : w - r + 5;
        const QRectF knobRect(left, (h - knob) / 2.0, knob, knob);
        QColor ring = pillColor;
        // A faint halo 1.5 px wider all round, in the pill's colour at alpha 30.
        ring.setAlpha(30);
        p.setBrush(ring);
        p.drawEllipse(knobRect.adjusted(-1.5, -1.5, 1.5, 1.5));
        // The knob brightens only while the pointer is over the enabled check side.
        const bool hoverCheck = m_mouseEntered && !m_hoverOpr && !m_disableCheck;
        p.setBrush(hoverCheck ? QColor(Qt::white) : Durvan::colorFromTColor(0xF5F5F5));
        p.drawEllipse(knobRect);
        QFont percentFont(u"Vazir"_s);
        percentFont.setPointSize(11);
        p.setFont(percentFont);
        p.setPen(m_disableCheck || !isEnabled() ? SILVER : QColor(Qt::black));
        p.drawText(knobRect, Qt::AlignCenter, u"%"_s);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    if (m_mouseEntered && m_hoverOpr && !m_disableOpr)
        p.fillRect(QRect(0, 0, m_middleWidth, h), m_colorHover);
    // A 2 px divider at the split, from y = 5 down to 4 px above the bottom. Its colour is m_color
    // passed through AdjustColorBrightness.
    p.fillRect(QRect(m_middleWidth, 5, 2, h - 4 - 5),
               Durvan::colorFromTColor(Durvan::AdjustColorBrightness(Durvan::tcolorFromColor(m_color), true, 0.07f)));
    p.setFont(symbolFont(18));
    p.setPen(m_disableOpr || !isEnabled() ? SILVER : m_fontColor);
    // The symbol is centred in the operator area, nudged 2 px left and 3 px up.
    p.drawText(QRect(-2, -3, m_middleWidth, h), Qt::AlignCenter, SelectedOprChar());
}
