/*
 * Paints the calculator's keys, history list and scroll thumb and turns mouse input on them into
 * signals. TCalcKey holds only its caption, tag and colour; it leaves press handling and release
 * timing to the window through pressed. TCalcHistoryList reads lines and the selected line from a
 * CalculatorModel it references and reports clicked rows. TCalcScrollThumb reports drag positions,
 * which the window clamps and applies.
 */
#include "toolwindows/widgets/CalculatorParts.h"

#include <QMouseEvent>
#include <QPainter>

#include "foundation/ColorUtils.h"
#include "toolwindows/CalculatorModel.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
const QColor DIGIT_COLOR = Durvan::colorFromTColor(0x4E3A35);
const QColor COMMAND_COLOR = Durvan::colorFromTColor(0x47312C);
const QColor LIST_COLOR = Durvan::colorFromTColor(0x321F1A);
const QColor SELECTED_LINE_COLOR = Durvan::colorFromTColor(0x402923);
const QColor ODD_LINE_COLOR = Durvan::colorFromTColor(0x32211D);
const QColor LINE_NUMBER_COLOR = Durvan::colorFromTColor(0x6B5B54);
const QColor THUMB_COLOR = Durvan::colorFromTColor(0x633E34);
const QColor TEXT_COLOR(0xEE, 0xEE, 0xEE);
const QColor KEY_TEXT_COLOR(0xF4, 0xF4, 0xF4);
} // namespace

const QColor TCalcKey::PressedColor = Durvan::colorFromTColor(0xFFC24C);
const QColor TCalcKey::HoverColor = Durvan::colorFromTColor(0x71625E);

TCalcKey::TCalcKey(const QString &caption, int tag, QWidget *parent)
    : QWidget(parent), m_caption(caption), m_tag(tag), m_color(NormalColor())
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

QColor TCalcKey::NormalColor() const
{
    return m_tag == 1 ? DIGIT_COLOR : COMMAND_COLOR;
}

void TCalcKey::setColor(const QColor &color)
{
    // Skips the repaint when the colour does not change.
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TCalcKey::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    QFont face = font();
    // Captions longer than two characters, such as 000 or the parentheses key, get the smaller
    // size so they fit.
    face.setPointSize(m_caption.size() > 2 ? 11 : 14);
    painter.setFont(face);
    painter.setPen(m_color == PressedColor ? QColor(Qt::black) : KEY_TEXT_COLOR);
    painter.drawText(rect(), Qt::AlignCenter, m_caption);
}

void TCalcKey::mousePressEvent(QMouseEvent *event)
{
    // Accepted so the press does not reach the frameless window, whose own left press starts a
    // window move.
    event->accept();
    emit pressed(this);
}

void TCalcKey::enterEvent(QEnterEvent *)
{
    setColor(HoverColor);
}

void TCalcKey::leaveEvent(QEvent *)
{
    // A pressed key keeps its colour here; the window's release timer sets it back later.
    if (m_color != PressedColor)
        setColor(NormalColor());
}

TCalcHistoryList::TCalcHistoryList(CalculatorModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(u"lstClacs"_s);
    setFocusPolicy(Qt::NoFocus);
}

int TCalcHistoryList::contentHeight() const
{
    // Each line is LineHeight pixels tall, e.g. 5 lines give 150.
    return static_cast<int>(m_model.lines().size()) * LineHeight;
}

void TCalcHistoryList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), LIST_COLOR);
    QFont textFont = font();
    textFont.setPointSize(12);
    QFont numberFont = font();
    numberFont.setPointSize(6);
    numberFont.setBold(true);
    QFont effectiveFont = font();
    effectiveFont.setPointSize(8);

    const auto &lines = m_model.lines();
    for (int i = 0; i < lines.size(); ++i)
    {
        const QRect line(0, i * LineHeight, width(), LineHeight);
        // The selection colour outranks the stripe on odd rows.
        if (i == m_model.selectedLine())
            painter.fillRect(line, SELECTED_LINE_COLOR);
        else if (i % 2 == 1)
            painter.fillRect(line, ODD_LINE_COLOR);

        painter.setFont(textFont);
        painter.setPen(TEXT_COLOR);
        // The operator leads the line, so the text runs left to right whatever the language.
        painter.drawText(line.adjusted(4, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                         u"\u202A"_s + lines.at(i).text + u"\u202C"_s);

        const QString effective = CalculatorModel::FormatNumber(lines.at(i).effective);
        const bool small = lines.at(i).showEffective && effective != u"0"_s;
        // With an effective value, the line number sits in rows 2 to 12 of the 30-pixel line and
        // the value takes the lower half; otherwise the number may use rows 2 to 17.
        const QRect numberPlace = line.adjusted(12, 2, 0, small ? -LineHeight / 2 - 3 : -LineHeight / 2 + 2);
        painter.setFont(numberFont);
        painter.setPen(LINE_NUMBER_COLOR);
        painter.drawText(numberPlace, Qt::AlignLeft | Qt::AlignVCenter, QString::number(i + 1));
        if (small)
        {
            painter.setFont(effectiveFont);
            painter.setPen(QColor(0xC0, 0xC0, 0xC0));
            painter.drawText(line.adjusted(12, LineHeight / 2 - 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             u"\u202A"_s + effective + u"\u202C"_s);
        }
    }
}

void TCalcHistoryList::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Integer division gives the row, e.g. a click at y 65 picks row 2.
    emit lineSelected(event->position().toPoint().y() / LineHeight);
}

TCalcScrollThumb::TCalcScrollThumb(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pnlScrollDisplay"_s);
    setFixedWidth(8);
    setVisible(false);
}

void TCalcScrollThumb::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), THUMB_COLOR);
}

void TCalcScrollThumb::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Global coordinates are used because the thumb moves under the cursor while dragging, which
    // would shift its local ones.
    vLastScrollY = qRound(event->globalPosition().y());
    m_startTop = y();
}

void TCalcScrollThumb::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Reports the start top plus the cursor's travel, e.g. pressed at 400 with top 50 and moved to
    // 420, it reports 70.
    emit dragged(m_startTop + qRound(event->globalPosition().y()) - vLastScrollY);
}
