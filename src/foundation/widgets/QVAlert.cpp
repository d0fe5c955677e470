/*
 * Shows queued notifications in a framed panel whose vertical place and timing belong to a
 * QVAlertQueue, not to the widget. Each entry point (Alert, CloseAlert and the two timer ticks)
 * changes the queue first and then calls syncToQueue, which copies the queue's top into the
 * widget's position and starts or stops the move and close timers to match the queue's flags. The
 * queue calls back through onShow to fill and lay out the panel, and through onHidden to hide it.
 * A left press on a label either runs the message's link or closes the panel. LazyAlert defers
 * making the panel and tracks the sideways shift a parent resize would have caused.
 */
#include "foundation/widgets/QVAlert.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

#include "foundation/widgets/QVDForm.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int PANEL_WIDTH = 550;
constexpr int BAR_HEIGHT = 30;
// The title and the message keep clear of the close mark at the right.
constexpr int TITLE_MARGINS[4] = {2, 4, 30, 2};
constexpr int MESSAGE_MARGINS[4] = {2, 2, 30, 5};
constexpr int TITLE_HEIGHT = 25;
} // namespace

TQVAlert::TQVAlert(QWidget *parent) : QFrame(parent)
{
    hide();
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QFont panelFont(u"Vazir"_s);
    panelFont.setPointSize(11);
    setFont(panelFont);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Durvan::colorFromTColor(0x444444));
    setPalette(palette);
    resize(PANEL_WIDTH, 100);
    // Starts just above the parent's top edge, with its bottom at y 0; the queue's top is seeded
    // from this position further down.
    move((1100 - PANEL_WIDTH) / 2, -height());

    FShape = new QVFrameShape(this);
    FlblTitle = new QLabel(this);
    FlblTitle->setObjectName(u"FlblTitle"_s);
    QFont bold = panelFont;
    bold.setBold(true);
    FlblTitle->setFont(bold);
    FlblTitle->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    FlblMessage = new QLabel(this);
    FlblMessage->setObjectName(u"FlblMessage"_s);
    FlblMessage->setWordWrap(true);
    FlblMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FlblBtnOK = new QLabel(u"تائید"_s, this);
    FlblBtnOK->setObjectName(u"FlblBtnOK"_s);
    FlblBtnOK->setCursor(Qt::PointingHandCursor);
    FlblClose = new QLabel(u"X"_s, this);
    FlblClose->setObjectName(u"FlblClose"_s);
    FlblClose->setAlignment(Qt::AlignCenter);
    FlblClose->setCursor(Qt::PointingHandCursor);
    // Each label's presses reach eventFilter, where the OK label runs the link and any other label
    // closes the panel.
    for (QLabel *label : {FlblTitle, FlblMessage, FlblBtnOK, FlblClose})
        label->installEventFilter(this);

    FTimerMove = new QTimer(this);
    // Repeating timer: each tick advances the queue's slide by one step, then the widget follows
    // it.
    FTimerMove->setInterval(QVAlertQueue::MoveInterval);
    connect(FTimerMove, &QTimer::timeout, this, [this] {
        m_queue.MoveStep();
        syncToQueue();
    });
    FTimerClose = new QTimer(this);
    // Fires once; syncToQueue starts it with the shown message's Delay.
    FTimerClose->setSingleShot(true);
    connect(FTimerClose, &QTimer::timeout, this, [this] {
        m_queue.CloseTimerElapsed();
        syncToQueue();
    });

    // From here the queue owns the vertical position, and every sync copies it back onto the
    // widget.
    m_queue.setTop(y());
    if (parent)
        parent->installEventFilter(this);
    // The queue drives the widget only through these two callbacks.
    m_queue.onShow = [this](const TQVAlertMessage &message) { showMessage(message); };
    m_queue.onHidden = [this] { hide(); };
}

TQVAlert::~TQVAlert() = default;

void TQVAlert::Alert(const QString &iMessage, const QString &iTitle, TQVAlertType iType, const QString &iLinkCaption,
                     std::function<void()> iLinkProc, int iDelay, TQVAlertStayType iStayType)
{
    TQVAlertMessage message;
    message.Title = iTitle;
    message.Text = iMessage;
    message.AlertType = iType;
    message.LinkCaption = iLinkCaption;
    message.LinkProc = std::move(iLinkProc);
    message.Delay = iDelay;
    message.AlertStayType = iStayType;
    m_queue.Alert(message);
    // Queueing may show the message at once through onShow, so the sync that follows starts the
    // slide's timer.
    syncToQueue();
}

void TQVAlert::CloseAlert()
{
    m_queue.CloseAlert();
    syncToQueue();
}

void TQVAlert::syncToQueue()
{
    move(x(), m_queue.top());
    // A timer is started only when its state differs from the queue's, so a running move timer is
    // not restarted and a running close timer keeps its remaining time across syncs.
    if (m_queue.moveTimerActive() != FTimerMove->isActive())
    {
        if (m_queue.moveTimerActive())
            FTimerMove->start();
        else
            FTimerMove->stop();
    }
    if (!m_queue.closeTimerActive())
        FTimerClose->stop();
    else if (!FTimerClose->isActive())
        FTimerClose->start(m_queue.shown().Delay);
}

void TQVAlert::showMessage(const TQVAlertMessage &message)
{
    FlblTitle->setText(message.Title);
    FlblMessage->setText(message.Text);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Durvan::colorFromTColor(Durvan::AlertPanelColor(message.AlertType)));
    setPalette(palette);
    FShape->setBrushColor(Durvan::colorFromTColor(Durvan::AlertBarColor(message.AlertType)));
    FShape->setPenColor(Durvan::colorFromTColor(Durvan::AlertBarColor(message.AlertType)));

    // The OK label appears only when the message has a link caption.
    FlblBtnOK->setVisible(!message.LinkCaption.isEmpty());
    if (!message.LinkCaption.isEmpty())
        FlblBtnOK->setText(message.LinkCaption);
    // Kept apart from the queue, so a later click on OK runs this message's link.
    FCurLinkProc = message.LinkProc;

    if (!m_mute)
    {
        QApplication::beep();
        emit soundPlayed(message.AlertType);
    }

    // Lay the panel out from the top: title, wrapped message, bar.
    const int inner = width() - 2;
    FlblTitle->setGeometry(1 + TITLE_MARGINS[0], 1 + TITLE_MARGINS[1], inner - TITLE_MARGINS[0] - TITLE_MARGINS[2],
                           TITLE_HEIGHT);
    // With the panel width of 550, inner is 548 and messageWidth is 548 - 2 - 30 = 516.
    const int messageWidth = inner - MESSAGE_MARGINS[0] - MESSAGE_MARGINS[2];
    const int messageHeight = FlblMessage->heightForWidth(messageWidth);
    // The title's top is 1 + 4 = 5 and its bottom is 29, so the message starts at 29 + 1 + 2 + 2 =
    // 34.
    const int messageTop = FlblTitle->geometry().bottom() + 1 + TITLE_MARGINS[3] + MESSAGE_MARGINS[1];
    FlblMessage->setGeometry(1 + MESSAGE_MARGINS[0], messageTop, messageWidth, messageHeight);
    // The fixed parts sum to 25 + 4 + 2 + 2 + 5 + 30 + 10 = 78, so a message 40 px tall gives a
    // panel 118 px tall.
    const int panelHeight = TITLE_HEIGHT + TITLE_MARGINS[1] + TITLE_MARGINS[3] + messageHeight + MESSAGE_MARGINS[1]
                            + MESSAGE_MARGINS[3] + BAR_HEIGHT + 10;
    resize(width(), panelHeight);
    // The queue learns the new height before the slide goes on.
    m_queue.setHeight(panelHeight);
    FShape->setGeometry(1, panelHeight - 1 - BAR_HEIGHT, inner, BAR_HEIGHT);
    FlblBtnOK->adjustSize();
    // Sits 50 px from the right edge and is centred vertically in the bar.
    FlblBtnOK->move(width() - FlblBtnOK->width() - 50,
                    panelHeight - BAR_HEIGHT + (BAR_HEIGHT - FlblBtnOK->height()) / 2 - 1);
    FlblClose->setGeometry(width() - 25, 4, 20, 20);
    // The bar goes behind the labels, so the OK label is drawn over it.
    FShape->lower();
    show();
    raise();
}

bool TQVAlert::eventFilter(QObject *watched, QEvent *event)
{
    // Held by its top edge only: it stays centred when the window changes its width.
    if (watched == parent() && event->type() == QEvent::Resize)
    {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // Skips a resize with no real old width. Widening the parent from 1100 to 1300 moves the
        // panel 100 px right.
        if (resize->oldSize().width() > 0)
            move(x() + (resize->size().width() - resize->oldSize().width()) / 2, y());
        // Returns false, so the parent still handles its own resize.
        return false;
    }
    // A left press on any watched object, the parent included, is consumed here.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
    {
        if (watched == FlblBtnOK)
            linkClicked();
        else
            CloseAlert();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TQVAlert::linkClicked()
{
    // Copied first: closing may let the queue show the next message, and that would overwrite
    // FCurLinkProc before the link runs.
    const std::function<void()> link = FCurLinkProc;
    CloseAlert();
    if (link)
        link();
}

LazyAlert::LazyAlert(QWidget *window, std::function<void(TQVAlert &)> made)
    : QObject(window), m_window(window), m_made(std::move(made))
{
    window->installEventFilter(this);
}

TQVAlert *LazyAlert::alert()
{
    if (m_alert)
        return m_alert;
    // Once made, the panel follows the window's width through its own filter, so this tracking
    // stops.
    m_window->removeEventFilter(this);
    m_alert = new TQVAlert(m_window);
    // Applies the shift gathered so far: a window widened by 200 px before the first alert moves
    // the new panel 100 px right.
    m_alert->move(m_alert->x() + m_shift, m_alert->y());
    if (m_made)
        m_made(*m_alert);
    return m_alert;
}

bool LazyAlert::eventFilter(QObject *watched, QEvent *event)
{
    // The panel's own rule: held by its top edge, centred as the window changes its width.
    if (watched == m_window && event->type() == QEvent::Resize)
    {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->oldSize().width() > 0)
            m_shift += (resize->size().width() - resize->oldSize().width()) / 2;
    }
    return QObject::eventFilter(watched, event);
}
