/*
 * Runs a frameless calculator window over a CalculatorModel. Key clicks, the keyboard and the menu
 * all end in onKeyPressed, which hands the caption to the model. RefreshDisplay then shows the
 * result, grows the window and places the history list by hand. Pressed keys wait in a queue that
 * a timer empties one at a time, so each keeps its pressed colour briefly. ShowCalculator creates
 * or reuses the window and takes the focused control as its target. It opens the window either
 * modally, writing the result back on accept, or as a free window that stays on top.
 */
#include "toolwindows/widgets/UnitFormCalculator.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "foundation/ColorUtils.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/HelpLauncher.h"
#include "toolwindows/ToolWindowTexts.h"
#include "toolwindows/widgets/CalculatorParts.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
constexpr int KEY_WIDTH = 85;
constexpr int KEY_HEIGHT = 40;
constexpr int KEY_GAP = 3;
constexpr int TITLE_HEIGHT = 32;
constexpr int RESULT_HEIGHT = 44;
// Interval of the release timer; each tick returns one key to its normal colour.
constexpr int RELEASE_MS = 150;
// The list grows the window only once it passes about four lines.
constexpr int AUTO_HEIGHT_FROM = 123;
const QColor WINDOW_COLOR = Durvan::colorFromTColor(0x321F1A);
const QColor TITLE_TEXT_COLOR(0xB8, 0xB8, 0xC8);

struct KeyPlace
{
    QString caption;
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

const QList<KeyPlace> &keyPlaces()
{
    // A 6 by 4 grid given as row and column; = spans two rows and 000 spans two columns, filling
    // the gaps their neighbours leave.
    static const QList<KeyPlace> places{
        {u"%"_s, 0, 0}, {u"CE"_s, 0, 1},        {u"C"_s, 0, 2}, {u"←"_s, 0, 3},       {u"(  )"_s, 1, 0}, {u"÷"_s, 1, 1},
        {u"×"_s, 1, 2}, {u"-"_s, 1, 3},         {u"7"_s, 2, 0}, {u"8"_s, 2, 1},       {u"9"_s, 2, 2},    {u"+"_s, 2, 3},
        {u"4"_s, 3, 0}, {u"5"_s, 3, 1},         {u"6"_s, 3, 2}, {u"="_s, 3, 3, 2, 1}, {u"1"_s, 4, 0},    {u"2"_s, 4, 1},
        {u"3"_s, 4, 2}, {u"000"_s, 5, 0, 1, 2}, {u"0"_s, 5, 2}, {u"."_s, 5, 3},
    };
    return places;
}

bool isTypedKey(const QString &caption)
{
    // These keys get tag 1 and the digit colour; every other key is a command.
    return caption == u"000"_s || caption == u"."_s || (caption.size() == 1 && caption.at(0).isDigit());
}

// The caption a typed character stands for, or nothing.
QString captionOfCharacter(const QString &text)
{
    if (text.size() != 1)
        return {};
    const QChar c = text.at(0);
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'%' || c == u'+' || c == u'-')
        return text;
    // The keyboard's * and / stand for the × and ÷ keys, and both parentheses map to the single
    // parentheses key.
    if (c == u'*')
        return u"×"_s;
    if (c == u'/')
        return u"÷"_s;
    if (c == u'(' || c == u')')
        return u"(  )"_s;
    return {};
}
} // namespace

TfrmCalculator::TfrmCalculator(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"frmCalculator"_s);
    // The window list and the task bar name it as its title strip does.
    setWindowTitle(Durvan::ToolWindowTexts::CalculatorCaption());
    // The key pad reads as on any calculator, whatever the program's language.
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, WINDOW_COLOR);
    colours.setColor(QPalette::WindowText, TITLE_TEXT_COLOR);
    setPalette(colours);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The menu is built first because the title's menu button takes it, and RefreshDisplay below
    // looks up its auto-height action.
    buildMenu();
    buildTitle();
    buildDisplay();
    buildPad();
    layout->addWidget(m_title);
    layout->addWidget(pnlDisplay, 1);
    layout->addWidget(pnlBtns);

    tmrBtnDoUp = new QTimer(this);
    tmrBtnDoUp->setObjectName(u"tmrBtnDoUp"_s);
    tmrBtnDoUp->setInterval(RELEASE_MS);
    // Each tick releases the oldest pressed key.
    connect(tmrBtnDoUp, &QTimer::timeout, this, &TfrmCalculator::releaseOldestKey);
    connect(this, &QDialog::accepted, this, &TfrmCalculator::writeBack);
    // However the dialog ends, the target sees focus changes again.
    connect(this, &QDialog::finished, this, [this] { m_target.release(); });

    setFixedWidth(ClientWidth);
    resize(ClientWidth, InitialClientHeight);
    RefreshDisplay();
}

TfrmCalculator::~TfrmCalculator() = default;

void TfrmCalculator::buildMenu()
{
    using namespace Durvan::ToolWindowTexts;
    m_menu = new QMenu(this);
    m_menu->setLayoutDirection(Qt::RightToLeft);
    auto add = [this](const QString &name, const QString &text) {
        auto *act = new QAction(text, this);
        act->setObjectName(name);
        m_menu->addAction(act);
        // menuAction() finds actions by object name in this list.
        m_menuActions.append(act);
        return act;
    };
    QAction *autoHeight = add(u"actAutoHeight"_s, MenuAutoHeight());
    autoHeight->setCheckable(true);
    // On by default: the window grows with the list and shrinks back on clear-all.
    autoHeight->setChecked(true);
    m_menu->addSeparator();
    connect(add(u"actQuickHelp"_s, MenuQuickHelp()), &QAction::triggered, this, [] {
        Durvan::ShowMessageDialog(CalculatorQuickHelp().replace(u"\r\n"_s, u"\n"_s), CalculatorCaption(), 0);
    });
    connect(add(u"actHelp"_s, MenuHelp()), &QAction::triggered, this, [] {
        if (const auto target = Durvan::HelpTargetForKeyword(u"calculator.calculator"_s))
            Durvan::ShowHelp(*target);
    });
    connect(add(u"actAbout"_s, MenuAbout()), &QAction::triggered, this, [] {
        Durvan::ShowMessageDialog(CalculatorCaption() + u'\n' + CalculatorVersion(), CalculatorCaption(), 0);
    });
    m_menu->addSeparator();
    connect(add(u"actExit"_s, MenuExit()), &QAction::triggered, this, &TfrmCalculator::actExitExecute);
}

void TfrmCalculator::buildTitle()
{
    m_title = new QWidget(this);
    m_title->setObjectName(u"pnlTitle"_s);
    m_title->setFixedHeight(TITLE_HEIGHT);
    auto *row = new QHBoxLayout(m_title);
    row->setContentsMargins(4, 0, 4, 0);
    const QString buttonStyle = u"QToolButton { color: #B8B8C8; border: none; font-size: 14pt; padding: 0 6px; }"
                                u"QToolButton:hover { color: white; background: #47312C; }"
                                u"QToolButton::menu-indicator { image: none; }"_s;
    m_menuButton = new QToolButton(m_title);
    m_menuButton->setObjectName(u"btnMenu"_s);
    m_menuButton->setText(Durvan::ToolWindowTexts::CalculatorMenuButton());
    m_menuButton->setMenu(m_menu);
    // Opens the menu on press, with no separate arrow part.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    // NoFocus here and on the close button keeps the keyboard on the dialog, whose keyPressEvent
    // maps keys to captions.
    m_menuButton->setFocusPolicy(Qt::NoFocus);
    m_menuButton->setStyleSheet(buttonStyle);
    m_caption = new QLabel(Durvan::ToolWindowTexts::CalculatorCaption(), m_title);
    m_caption->setObjectName(u"lblCaption"_s);
    // Filtered so that a left press on the caption drags the window.
    m_caption->installEventFilter(this);
    auto *close = new QToolButton(m_title);
    close->setObjectName(u"btnClose"_s);
    close->setText(u"×"_s);
    close->setFocusPolicy(Qt::NoFocus);
    close->setStyleSheet(buttonStyle);
    connect(close, &QToolButton::clicked, this, &TfrmCalculator::actExitExecute);
    row->addWidget(m_menuButton);
    row->addWidget(m_caption, 1);
    row->addWidget(close);
}

void TfrmCalculator::buildDisplay()
{
    pnlDisplay = new QWidget(this);
    pnlDisplay->setObjectName(u"pnlDisplay"_s);
    auto *column = new QVBoxLayout(pnlDisplay);
    column->setContentsMargins(6, 2, 6, 4);
    column->setSpacing(0);
    pnlCList = new QWidget(pnlDisplay);
    pnlCList->setObjectName(u"pnlCList"_s);
    // pnlCList has no layout: placeList positions the list and the thumb by hand, and this filter
    // reruns it whenever the panel resizes.
    pnlCList->installEventFilter(this);
    lstClacs = new TCalcHistoryList(m_model, pnlCList);
    connect(lstClacs, &TCalcHistoryList::lineSelected, this, [this](int line) {
        m_model.setSelectedLine(line);
        lstClacs->update();
    });
    pnlScrollDisplay = new TCalcScrollThumb(pnlCList);
    connect(pnlScrollDisplay, &TCalcScrollThumb::dragged, this, &TfrmCalculator::moveThumb);
    lblSummury = new QLabel(u"0"_s, pnlDisplay);
    lblSummury->setObjectName(u"lblSummury"_s);
    lblSummury->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSummury->setFixedHeight(RESULT_HEIGHT);
    QFont big = lblSummury->font();
    big.setPointSize(20);
    big.setBold(true);
    lblSummury->setFont(big);
    lblSummury->setStyleSheet(u"color: white;"_s);
    column->addWidget(pnlCList, 1);
    column->addWidget(lblSummury);
}

void TfrmCalculator::buildPad()
{
    using namespace Durvan::ToolWindowTexts;
    pnlBtns = new QWidget(this);
    pnlBtns->setObjectName(u"pnlBtns"_s);
    pnlBtns->setFixedHeight(PadHeight);
    auto *grid = new QGridLayout(pnlBtns);
    grid->setContentsMargins(2, 0, 2, 4);
    grid->setSpacing(KEY_GAP);
    const QHash<QString, QString> hints{{u"CE"_s, KeyClearEntryHint()},
                                        {u"C"_s, KeyClearAllHint()},
                                        {u"(  )"_s, KeyParenthesesHint()},
                                        {u"000"_s, KeyThousandHint()}};
    int number = 0;
    for (const KeyPlace &place : keyPlaces())
    {
        // Object names run from pnlKey1 to pnlKey22 in keyPlaces order.
        auto *key = new TCalcKey(place.caption, isTypedKey(place.caption) ? 1 : 2, pnlBtns);
        key->setObjectName(u"pnlKey"_s + QString::number(++number));
        key->setMinimumSize(KEY_WIDTH, KEY_HEIGHT);
        // Keys without a hint get an empty tooltip, QHash::value's default.
        key->setToolTip(hints.value(place.caption));
        connect(key, &TCalcKey::pressed, this, &TfrmCalculator::onKeyPressed);
        grid->addWidget(key, place.row, place.column, place.rowSpan, place.columnSpan);
        m_keys.append(key);
    }
}

TCalcKey *TfrmCalculator::key(const QString &caption) const
{
    // Linear search by caption; it returns null when no key carries the caption, and
    // PressButtonByCaption then does nothing.
    for (TCalcKey *k : m_keys)
    {
        if (k->Caption() == caption)
            return k;
    }
    return nullptr;
}

QAction *TfrmCalculator::menuAction(const QString &name) const
{
    for (QAction *act : m_menuActions)
    {
        if (act->objectName() == name)
            return act;
    }
    return nullptr;
}

QString TfrmCalculator::resultCaption() const
{
    return lblSummury->text();
}

void TfrmCalculator::PressButtonByCaption(const QString &caption)
{
    if (TCalcKey *k = key(caption))
        onKeyPressed(k);
}

void TfrmCalculator::onKeyPressed(TCalcKey *k)
{
    // Restarting the timer on each press delays every release: after three quick presses, the
    // first key comes back 150 ms after the last press, then one more per tick.
    k->setColor(TCalcKey::PressedColor);
    btnDownQueue.enqueue(k);
    tmrBtnDoUp->start();
    const CalculatorModel::KeyResult result = m_model.PressButtonByCaption(k->Caption());
    // Clear-all shrinks the window to its start height when auto height is on; this needs the
    // actAutoHeight action to exist.
    if (k->Caption() == CalculatorModel::KeyClearAll && menuAction(u"actAutoHeight"_s)->isChecked())
        resize(ClientWidth, InitialClientHeight);
    RefreshDisplay();
    // The model decides the outcome: a beep for a refused key, or acceptance, which closes the
    // dialog and, through accepted, writes the result back.
    if (result == CalculatorModel::KeyResult::Beep)
    {
        emit beeped();
        QApplication::beep();
    }
    else if (result == CalculatorModel::KeyResult::Accept)
        accept();
}

void TfrmCalculator::releaseOldestKey()
{
    if (!btnDownQueue.isEmpty())
    {
        TCalcKey *k = btnDownQueue.dequeue();
        k->setColor(k->NormalColor());
    }
    // Stops once the queue is empty, so an idle window runs no timer.
    if (btnDownQueue.isEmpty())
        tmrBtnDoUp->stop();
}

void TfrmCalculator::RefreshDisplay()
{
    lblSummury->setText(m_model.resultText());
    const int listHeight = lstClacs->contentHeight();
    if (menuAction(u"actAutoHeight"_s)->isChecked() && listHeight > AUTO_HEIGHT_FROM)
    {
        const int top = pnlCList->mapTo(this, QPoint(0, 0)).y();
        // The height needed for the whole list adds its top inside the window, the result row, the
        // pad and 15 spare pixels; e.g. 6 lines give 180 plus the rest.
        int height = listHeight + top + RESULT_HEIGHT + PadHeight + 15;
        const QScreen *screen = this->screen();
        const QRect work = screen ? screen->availableGeometry() : QRect();
        // Capped at the work area's height less 100; the window is also moved up if its bottom
        // passes the work area's.
        if (work.isValid())
            height = std::min(height, work.height() - 100);
        resize(ClientWidth, height);
        if (work.isValid() && isVisible() && frameGeometry().bottom() > work.bottom())
            move(x(), work.bottom() - frameGeometry().height() + 1);
    }
    placeList();
    lstClacs->update();
}

void TfrmCalculator::placeList()
{
    const int clientHeight = pnlCList->height();
    const int listHeight = lstClacs->contentHeight();
    // A list that fits sits at the top at its own height, with no thumb.
    if (listHeight <= clientHeight)
    {
        lstClacs->setGeometry(0, 0, pnlCList->width(), listHeight);
        pnlScrollDisplay->setVisible(false);
        return;
    }
    // The input line stays in sight at the bottom; the thumb shows how much is above it.
    lstClacs->setGeometry(0, clientHeight - listHeight, pnlCList->width(), listHeight);
    // Thumb size is the visible share of the panel, at least 8; e.g. a panel of 120 and a list of
    // 240 give a 60-pixel thumb at the bottom and put the list at y -120.
    const int thumbHeight = std::max(8, clientHeight * clientHeight / listHeight);
    pnlScrollDisplay->setGeometry(0, clientHeight - thumbHeight, pnlScrollDisplay->width(), thumbHeight);
    pnlScrollDisplay->setVisible(true);
    pnlScrollDisplay->raise();
}

void TfrmCalculator::moveThumb(int top)
{
    const int clientHeight = pnlCList->height();
    const int thumbHeight = pnlScrollDisplay->height();
    const int room = clientHeight - thumbHeight;
    // A thumb as tall as the panel has nowhere to move.
    if (room <= 0)
        return;
    top = std::clamp(top, 0, room);
    pnlScrollDisplay->move(pnlScrollDisplay->x(), top);
    const int listHeight = lstClacs->contentHeight();
    // The list follows the thumb in proportion: with panel 120, list 240 and room 60, top 0 shows
    // the first line, top 30 puts the list at -60, and top 60 shows the last line.
    lstClacs->move(0, -qRound(double(listHeight - clientHeight) * top / room));
}

void TfrmCalculator::actExitExecute()
{
    // A calculator the caller passed in is only hidden, so it can be shown again; one created by
    // ShowCalculator is rejected.
    if (FFromExistWindow)
        hide();
    else
        reject();
}

void TfrmCalculator::startMove()
{
    if (QWindow *window = windowHandle())
        window->startSystemMove();
}

void TfrmCalculator::writeBack()
{
    // Only a return-mode calculator with a numeric result writes; write returns false when the
    // control is gone.
    if (m_model.mode() != TCalculatorMode::cmReturnValue || !m_model.resultIsNumber())
        return;
    m_target.write(resultCaption());
}

void TfrmCalculator::keyPressEvent(QKeyEvent *event)
{
    QString caption;
    switch (event->key())
    {
    case Qt::Key_Delete:
        // Shift+Delete gives C, counting a keypad Delete too; any other combination gives CE.
        caption = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier ? u"C"_s : u"CE"_s;
        break;
    case Qt::Key_Backspace:
        caption = u"←"_s;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        caption = u"="_s;
        break;
    // A press of Ctrl on its own maps to 000.
    case Qt::Key_Control:
    case Qt::Key_Space:
        caption = u"000"_s;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        caption = u"(  )"_s;
        break;
    case Qt::Key_Escape:
        // Escape closes the window the same way the close button does.
        actExitExecute();
        return;
    default:
        caption = captionOfCharacter(event->text());
        break;
    }
    // Every other key does nothing, also not what a dialog would do with it.
    event->accept();
    if (!caption.isEmpty())
        PressButtonByCaption(caption);
}

void TfrmCalculator::mousePressEvent(QMouseEvent *event)
{
    // A left press on the window's bare background drags the frameless window.
    if (event->button() == Qt::LeftButton)
        startMove();
    QDialog::mousePressEvent(event);
}

bool TfrmCalculator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlCList && event->type() == QEvent::Resize)
        placeList();
    if (watched == m_caption && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        startMove();
    return QDialog::eventFilter(watched, event);
}

void TfrmCalculator::showEvent(QShowEvent *event)
{
    // Reapplied on show and on every resize so the width cannot change.
    setFixedWidth(ClientWidth);
    QDialog::showEvent(event);
}

void TfrmCalculator::resizeEvent(QResizeEvent *event)
{
    setFixedWidth(ClientWidth);
    QDialog::resizeEvent(event);
}

TfrmCalculator *TfrmCalculator::ShowCalculator(QWidget *mainForm, bool takeText, TCalculatorMode mode,
                                               TfrmCalculator *calculator)
{
    // A calculator passed in counts as kept, which makes exit hide it rather than close it.
    const bool kept = calculator != nullptr;
    if (!calculator)
    {
        calculator = new TfrmCalculator(mainForm);
        // Only a calculator created here deletes itself when closed.
        calculator->setAttribute(Qt::WA_DeleteOnClose);
    }
    calculator->FFromExistWindow = kept;
    // A target is found only when text is asked for and there is a main form; otherwise the target
    // is empty and its text is empty.
    calculator->m_target = takeText && mainForm ? CalculatorTarget::find(mainForm->focusWidget()) : CalculatorTarget();
    // Without a control's text the input empties; a kept calculator keeps its history.
    calculator->m_model.TakeText(calculator->m_target.text());
    calculator->m_model.setMode(mode);
    calculator->RefreshDisplay();
    // Centred on the main form only when not already on screen, so a visible window stays where
    // the user put it.
    if (!calculator->isVisible() && mainForm)
        calculator->move(mainForm->geometry().center() - calculator->rect().center());
    if (mode == TCalculatorMode::cmReturnValue)
    {
        calculator->m_target.hold(calculator);
        // open() shows the window window-modal and returns at once; the result arrives later
        // through accepted.
        calculator->open();
        return calculator;
    }
    // Changing window flags hides a visible window, hence the check; show below brings it back.
    if (!(calculator->windowFlags() & Qt::WindowStaysOnTopHint))
        calculator->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    calculator->show();
    calculator->raise();
    calculator->activateWindow();
    return calculator;
}
