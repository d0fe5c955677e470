/*
 * Makes a frameless dialog that draws its own frame: a TitleBar that hands a left press to the
 * window system to move the window, a caption label, a close button, and three QVFrameShape lines
 * on the left, right and bottom. layoutFrame places these parts on every resize. paintActivation
 * recolours the title bar and the lines from the theme whenever activation changes. keyPressEvent
 * routes Enter to the focused push button or to a default TQVColorButton before the dialog's own
 * handling.
 */
#include "foundation/widgets/QVDForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "foundation/widgets/QVColorButton.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// The title bar: a press on it lets the window system drag the form.
class TitleBar final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
        {
            // Before the native window exists the handle is null, and the press then starts no
            // drag.
            if (QWindow *handle = window()->windowHandle())
                handle->startSystemMove();
        }
        QWidget::mousePressEvent(event);
    }
};
} // namespace

QVFrameShape::QVFrameShape(QWidget *parent) : QWidget(parent)
{
    // The lines take no clicks, so a footer drawn over the bottom area lets clicks pass to the
    // controls beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVFrameShape::setPenColor(const QColor &color)
{
    m_pen = color;
    update();
}

void QVFrameShape::setBrushColor(const QColor &color)
{
    m_brush = color;
    update();
}

void QVFrameShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_brush.isValid())
        painter.fillRect(rect(), m_brush);
    painter.setPen(m_pen);
    // The rectangle is shrunk by one pixel so a one-pixel pen stays inside: a line one pixel wide
    // draws its single column.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TQVDForm::TQVDForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont formFont(u"Vazir"_s);
    formFont.setPointSize(9);
    setFont(formFont);

    FBackTop = new TitleBar(this);
    FBackTop->setObjectName(u"FBackTop"_s);
    FBackTop->setAutoFillBackground(true);
    QFont titleFont = formFont;
    titleFont.setBold(true);
    FBackTop->setFont(titleFont);
    m_titleText = new QLabel(FBackTop);
    m_titleText->setAlignment(Qt::AlignCenter);
    // Presses on the caption pass through to the TitleBar, so the caption area drags the form too.
    m_titleText->setAttribute(Qt::WA_TransparentForMouseEvents);

    FCloseBtn = new QPushButton(u"X"_s, FBackTop);
    FCloseBtn->setObjectName(u"FCloseBtn"_s);
    FCloseBtn->setFlat(true);
    FCloseBtn->setAutoDefault(false);
    FCloseBtn->setFocusPolicy(Qt::NoFocus);
    // The position is fixed and layoutFrame does not move the button, so it stays at the left end
    // of the title bar.
    FCloseBtn->setGeometry(7, 1, 35, 21);
    // Closing a QDialog rejects it, so the close button acts like Cancel.
    connect(FCloseBtn, &QPushButton::clicked, this, &QWidget::close);

    FBR = new QVFrameShape(this);
    FBB = new QVFrameShape(this);
    FBL = new QVFrameShape(this);
    FBR->setObjectName(u"FBR"_s);
    FBB->setObjectName(u"FBB"_s);
    FBL->setObjectName(u"FBL"_s);

    // This keeps FCaption, the window title and the label in step from the start.
    setCaption(windowTitle());
    // Active colours are painted before the first ActivationChange event arrives.
    paintActivation(true);
    layoutFrame();
}

TQVDForm::~TQVDForm() = default;

void TQVDForm::setCaption(const QString &caption)
{
    FCaption = caption;
    setWindowTitle(caption);
    m_titleText->setText(caption);
}

void TQVDForm::setBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    // The close button is hidden whatever set of icons is given.
    FCloseBtn->setVisible(false);
}

bool TQVDForm::ApplyTheme(TQVTheme)
{
    return true;
}

void TQVDForm::setFooterHeight(int height)
{
    m_footerHeight = height;
    // The footer colour is read from the palette at this call; later palette changes do not refill
    // it.
    FBB->setBrushColor(palette().color(QPalette::Button));
    layoutFrame();
}

void TQVDForm::setVisible(bool visible)
{
    // Changing window flags hides a widget, so this is done before QDialog::setVisible, which then
    // shows the form.
    if (visible && !windowFlags().testFlag(Qt::FramelessWindowHint))
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QDialog::setVisible(visible);
}

void TQVDForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        paintActivation(isActiveWindow());
}

void TQVDForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layoutFrame();
}

void TQVDForm::keyPressEvent(QKeyEvent *event)
{
    // The platform's dialog presses only a default push button; the program's own flat buttons
    // are pressed the same way, so Enter in a field of the form confirms it.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, which is allowed here; Shift, Ctrl or Alt with Enter go
    // to QDialog unchanged.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
    {
        // A push button that is not the default one leaves Enter to its form, which pressed
        // the default button instead (or nothing, in a question without one): the user who
        // tabbed to "No" and pressed Enter got "Yes", or nothing at all.
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        // Only a visible push button inside this form counts, never the close button. A disabled
        // one still takes the Enter without being clicked.
        if (focused && focused != FCloseBtn && isAncestorOf(focused) && focused->isVisible())
        {
            if (focused->isEnabled())
                focused->click();
            event->accept();
            return;
        }
        // The first visible Default button in findChildren order wins.
        for (TQVColorButton *button : findChildren<TQVColorButton *>())
        {
            if (button->Default() && button->isVisible())
            {
                if (button->isEnabled())
                    button->click();
                event->accept();
                return;
            }
        }
    }
    // Any other key, including Escape, falls through to QDialog.
    QDialog::keyPressEvent(event);
}

void TQVDForm::layoutFrame()
{
    const int w = width();
    const int h = height();
    FBackTop->setGeometry(0, 0, w, TitleHeight);
    // The caption keeps 50 pixels clear at each end: on a 400-wide form the label runs from x 50
    // for 300 pixels. A form under 100 wide gets width 0.
    m_titleText->setGeometry(50, 0, std::max(0, w - 100), TitleHeight);
    // With the default footer height of 1 this is a plain bottom line: on a 300-high form it sits
    // at y 299.
    FBB->setGeometry(0, h - m_footerHeight, w, m_footerHeight);
    // The sides fill the space between title bar and footer: a height of 300 with a 40 footer
    // gives 232.
    const int sideHeight = std::max(0, h - TitleHeight - m_footerHeight);
    FBL->setGeometry(0, TitleHeight, 1, sideHeight);
    FBR->setGeometry(w - 1, TitleHeight, 1, sideHeight);
    // The footer is lowered so controls placed over it stay visible and clickable.
    FBB->lower();
}

void TQVDForm::paintActivation(bool active)
{
    const QColor title =
        Durvan::colorFromTColor(Durvan::ThemeColor(active ? Durvan::trActiveTitle : Durvan::trInactiveTitle));
    QPalette palette = FBackTop->palette();
    palette.setColor(QPalette::Window, title);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Button, title);
    FBackTop->setPalette(palette);
    for (QVFrameShape *line : {FBR, FBB, FBL})
        line->setPenColor(title);
}
