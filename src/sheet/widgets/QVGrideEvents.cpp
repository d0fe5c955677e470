#include "sheet/widgets/QVGride.h"

// What the grid does with keys, the mouse and the fill handle, and with text typed into a cell.

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/NumberTyping.h"
#include "foundation/QVStringTools.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/SheetTexts.h"

#include "sheet/widgets/QVGrideParts.h"

using namespace Qt::Literals::StringLiterals;
using namespace QVGrideParts;

namespace
{
// Whether a press in a number cell's editor lands beside its figure rather than on it. The figure
// stands at the cell's edge; a press in the empty rest of the cell put the caret at the figure's
// nearer end, which in a right-to-left grid is in front of it: 4,500 clicked again and typed 9
// became 94,500.
bool besideTheFigure(QLineEdit *edit, const QPoint &at)
{
    const int length = static_cast<int>(edit->text().size());
    if (length == 0)
        return false;
    const QSignalBlocker quiet(edit);
    const int caret = edit->cursorPosition();
    const int selected = edit->selectionStart();
    const int selectedLength = edit->selectionLength();
    edit->setCursorPosition(0);
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    edit->setCursorPosition(length);
    const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    if (selected < 0)
        edit->setCursorPosition(caret);
    else if (caret == selected)
        edit->setSelection(selected + selectedLength, -selectedLength);
    else
        edit->setSelection(selected, selectedLength);
    const int slack = edit->fontMetrics().horizontalAdvance(u'0');
    return at.x() < std::min(start, end) - slack || at.x() > std::max(start, end) + slack;
}
} // namespace

bool TQVGride::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_filterList && watched == m_filterList)
    {
        const bool escape = type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        // Under a window manager the list may lose the window's activation to a click
        // elsewhere without being told it was clicked outside.
        // A list view taken for a pop-up treats a press outside it as one in its own rows, so
        // it would stay open: such a press closes it here.
        const bool outside = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
                             && !m_filterList->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (escape || outside || type == QEvent::WindowDeactivate)
        {
            m_filterList->close();
            return escape || outside;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (QComboBox *combo = openListOf(watched))
        return openListHooks(combo, watched, event) || QWidget::eventFilter(watched, event);
    // The columns share out the width the rows really have: the view inside the grid takes its
    // new size after the grid's own resize, so a grid widened by a window that settles late
    // (a first invoice) would keep the narrower widths until the next sheet load.
    if (type == QEvent::Resize && watched == m_view->viewport())
    {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width())
            UpdateColumnWidths();
    }
    if (type == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason
        && watched != m_view && ownerMenuOpen())
    {
        // The menu holds the editor's own cut, copy and paste, which act at its caret: the cell
        // stays in edit beneath it. A menu that took the focus used to close the editor, and its
        // commands then worked on whole cells.
        return true;
    }
    if (type == QEvent::FocusOut && qobject_cast<QComboBox *>(watched))
    {
        // A list cell loses the window's focus to its own drop-down while the user picks from
        // it; the editor must stay open, or the pick would land in no cell.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return true;
    }
    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F10
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::ShiftModifier
        && isSignalConnected(QMetaMethod::fromSignal(&TQVGride::ContextMenu)))
    {
        // Shift+F10 is the menu key of a keyboard without one.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        contextMenuEvent(&request);
        return true;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
    {
        // Keys an editor leaves come on to the view; the hooks saw them at the editor.
        const bool fromEditor = watched == m_view && event == m_hookedKey;
        if (watched == m_view)
            m_hookedKey = nullptr;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!fromEditor && !m_inKeyReplace)
        {
            if (keyHooks(watched, key))
                return true;
            if (watched == m_view && type == QEvent::KeyPress)
            {
                // Delivered here and now: a typed key opens an editor and is handed on to it,
                // and the hooks must not see it a second time there.
                const QScopedValueRollback delivering(m_inKeyReplace, true);
                QCoreApplication::sendEvent(m_view, event);
                return true;
            }
        }
        if (type == QEvent::KeyPress && watched == m_view)
        {
            // The date editor keeps the arrow keys, also those it has no use for at the moment:
            // they move within the date, never to another cell.
            const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
                               || key->key() == Qt::Key_Right;
            if (arrow && qobject_cast<TSolarDatePicker *>(QApplication::focusWidget()))
                return true;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            {
                MoveNextCell();
                return true;
            }
            if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier)
            {
                InsertRowAfterCurrent();
                return true;
            }
            if (key->matches(QKeySequence::Copy))
            {
                CopySelection();
                return true;
            }
            if (key->matches(QKeySequence::Paste))
            {
                PasteClipboard();
                return true;
            }
        }
        else if (type == QEvent::KeyPress && leavesTextEditor(watched, key))
        {
            // Up on the first line, Down on the last and the page keys move between cells, as
            // they do from a one-line editor.
            QCoreApplication::sendEvent(m_view, event);
            return true;
        }
        else if (type == QEvent::KeyPress && watched != m_view
                 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                 && (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        {
            // Ctrl+Enter or Shift+Enter breaks the line in a text cell; Enter alone moves on.
            const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
            auto *lines = qobject_cast<QPlainTextEdit *>(watched);
            if (lines && (held == Qt::ControlModifier || held == Qt::ShiftModifier))
            {
                // A cell opens with all its text selected; a new line goes after it rather
                // than over it.
                if (lines->textCursor().selectedText().size() == lines->toPlainText().size())
                    lines->moveCursor(QTextCursor::End);
                lines->insertPlainText(u"\n"_s);
                return true;
            }
        }
        else if (type == QEvent::KeyPress && watched != m_view
                 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        {
            // Enter in an editor keeps its text and moves on, as on the grid.
            auto *delegate = static_cast<TQVGrideDelegate *>(m_view->itemDelegate());
            QWidget *editor = qobject_cast<QWidget *>(watched);
            while (editor && editor->parentWidget() != m_view->viewport())
                editor = editor->parentWidget();
            if (editor)
            {
                emit delegate->commitData(editor);
                emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
                MoveNextCell();
                return true;
            }
        }
    }
    else if (type == QEvent::Wheel && watched == m_view->viewport())
    {
        // The wheel moves one row a notch.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int notches = wheel->angleDelta().y() / 120;
        if (notches != 0)
        {
            QScrollBar *bar = m_view->verticalScrollBar();
            bar->setValue(bar->value() - notches * m_view->verticalHeader()->defaultSectionSize());
            return true;
        }
    }
    else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)
    {
        if (type != QEvent::MouseMove)
            mouseHooks(watched, event);
        // A press beside the figure of the number being typed selects all of it, as the first
        // click on the cell does, so that the next key replaces it rather than going in front.
        auto *numberEdit = qobject_cast<QLineEdit *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (type == QEvent::MouseButtonPress && numberEdit && numberEdit->objectName() == u"grideEdit"_s
            && mouse->button() == Qt::LeftButton && besideTheFigure(numberEdit, mouse->position().toPoint()))
        {
            numberEdit->setFocus(Qt::MouseFocusReason);
            numberEdit->selectAll();
            return true;
        }
        if (watched == m_view->viewport() && fillDrag(event))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QRect TQVGride::FillHandleRect() const
{
    const QRect cells = SelectedCells();
    if (!cells.isValid() || m_view->selectionModel()->selection().isEmpty())
        return {};
    const QRect corner = m_view->visualRect(m_model->index(cells.bottom() - 1, cells.right()));
    if (corner.isEmpty())
        return {};
    return fillHandleIn(corner, m_view->isRightToLeft());
}

bool TQVGride::fillDrag(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress)
    {
        if (mouse->button() != Qt::LeftButton || !FillHandleRect().adjusted(-2, -2, 2, 2).contains(pos))
            return false;
        m_fillDragging = true;
        m_fillSource = m_fillTarget = SelectedCells();
        return true;
    }
    if (!m_fillDragging)
        return false;
    if (event->type() == QEvent::MouseMove)
    {
        const QModelIndex over = m_view->indexAt(pos);
        if (!over.isValid())
            return true;
        // Down or across, whichever the mouse went further; never back into the source.
        const int down = over.row() + 1 - m_fillSource.bottom();
        const int across = over.column() - m_fillSource.right();
        QRect target = m_fillSource;
        if (down > 0 && down >= across)
            target.setBottom(over.row() + 1);
        else if (across > 0)
            target.setRight(over.column());
        if (target != m_fillTarget)
        {
            m_fillTarget = target;
            m_view->selectionModel()->select(QItemSelection(m_model->index(target.top() - 1, target.left()),
                                                            m_model->index(target.bottom() - 1, target.right())),
                                             QItemSelectionModel::ClearAndSelect);
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease)
    {
        m_fillDragging = false;
        tellLeftOut(m_model->FillSeries(m_fillSource, m_fillTarget,
                                        [this](int col, int row) { return CanEdit(col, row); }));
        return true;
    }
    return false;
}

bool TQVGride::leavesTextEditor(QObject *watched, const QKeyEvent *key) const
{
    const auto *lines = qobject_cast<const QPlainTextEdit *>(watched);
    if (!lines || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key->key())
    {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    {
        QTextCursor probe = lines->textCursor();
        return !probe.movePosition(key->key() == Qt::Key_Up ? QTextCursor::Up : QTextCursor::Down);
    }
    default:
        return false;
    }
}

bool TQVGride::keyHooks(QObject *watched, QKeyEvent *key)
{
    if (watched != m_view)
        m_hookedKey = key;
    int code = key->key();
    if (key->type() == QEvent::KeyRelease)
    {
        emit KeyUp(code, key->modifiers());
        return code == 0;
    }
    emit KeyDown(code, key->modifiers());
    if (code == 0)
        return true;
    if (key->text().isEmpty() || !key->text().at(0).isPrint())
        return false;
    const QChar typed = key->text().at(0);
    QChar ch = typed;
    emit KeyPress(ch);
    if (ch.isNull())
        return true;
    if (ch == typed)
        return false;
    QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(ch), key->isAutoRepeat());
    m_inKeyReplace = true;
    QCoreApplication::sendEvent(watched, &replaced);
    m_inKeyReplace = false;
    return true;
}

void TQVGride::mouseHooks(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress)
        emit MouseDown(mouse->button(), mouse->modifiers(), widget->mapTo(this, mouse->position().toPoint()));
    else if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
        emit Click();
}

void TQVGride::watchEditor(QWidget *editor)
{
    // Two menus opened at once on a right click in an edited cell, the grid's and the text box's,
    // and the Menu key gave only the text box's. While the grid's owner has a menu, the editor's
    // own one is not shown: the request goes on to the grid (contextMenuEvent), whose menu holds
    // the editor's cut, copy and paste.
    if (isSignalConnected(QMetaMethod::fromSignal(&TQVGride::ContextMenu)))
    {
        editor->setContextMenuPolicy(Qt::NoContextMenu);
        for (QWidget *part : editor->findChildren<QWidget *>())
            part->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // The widget that takes the keys: an editable list's text box, else the editor itself.
    QWidget *target = editor;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
    {
        // Its own focus too: the list's drop-down takes the window's activation away.
        combo->installEventFilter(this);
        target = combo->lineEdit();
        // Its drop-down: keys inside it, and the press outside that closes it.
        combo->view()->installEventFilter(this);
        combo->view()->window()->installEventFilter(this);
    }
    if (target)
        target->installEventFilter(this);
}

void TQVGride::contextMenuEvent(QContextMenuEvent *event)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TQVGride::ContextMenu)))
    {
        event->ignore();
        return;
    }
    QPoint pos = event->pos();
    const QModelIndex current = m_view->currentIndex();
    if (event->reason() != QContextMenuEvent::Mouse && current.isValid())
    {
        // From the keyboard the menu belongs to the current cell, wherever the pointer rests.
        const QRect cell = m_view->visualRect(current);
        if (m_view->viewport()->rect().intersects(cell))
            pos = m_view->viewport()->mapTo(this, cell.center());
    }
    event->accept();
    {
        const QScopedValueRollback asking(m_askingForMenu, true);
        emit ContextMenu(pos);
    }
    m_ownerMenu = QApplication::activePopupWidget();
}

bool TQVGride::ownerMenuOpen() const
{
    if (m_askingForMenu)
        return true;
    // A submenu is a child of the menu it opens from.
    for (const QWidget *popup = QApplication::activePopupWidget(); popup && m_ownerMenu; popup = popup->parentWidget())
    {
        if (popup == m_ownerMenu)
            return true;
    }
    return false;
}

QWidget *TQVGride::openEditor() const
{
    // The cell being edited is the one whose editor has the keys (a menu opened over it leaves
    // them there); an editor the view keeps open elsewhere is not being edited.
    QWidget *focus = QApplication::focusWidget();
    while (focus && focus->parentWidget() != m_view->viewport())
        focus = focus->isWindow() ? nullptr : focus->parentWidget();
    return focus;
}

bool TQVGride::EditorClipboard(EditorCommand command)
{
    QWidget *editor = openEditor();
    if (!editor)
        return false;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        editor = combo->lineEdit();
    if (auto *lines = qobject_cast<QPlainTextEdit *>(editor))
    {
        if (command == EditorCommand::Cut)
            lines->cut();
        else if (command == EditorCommand::Copy)
            lines->copy();
        else
            lines->paste();
    }
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
    {
        if (command == EditorCommand::Cut)
            line->cut();
        else if (command == EditorCommand::Copy)
            line->copy();
        else
            line->paste();
    }
    // A list that offers only its items has no text to cut or paste into; the cell is still
    // being edited, so the grid's cells are left alone.
    return true;
}

QComboBox *TQVGride::openListOf(QObject *watched)
{
    // The drop-down is a pop-up window of its own, made by the list cell's editor.
    const auto *widget = qobject_cast<const QWidget *>(watched);
    const QWidget *popup = widget ? widget->window() : nullptr;
    if (!popup || !(popup->windowType() == Qt::Popup))
        return nullptr;
    return qobject_cast<QComboBox *>(popup->parentWidget());
}

bool TQVGride::openListHooks(QComboBox *combo, QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
    {
        // Tab in the open list takes the highlighted unit, as Enter does, and then moves on as
        // Tab does from the cell; left to the list, it would do nothing and keep the list open.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        QKeyEvent take(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &take);
        if (combo->view()->isVisible())
            combo->hidePopup();
        QKeyEvent moveOn(QEvent::KeyPress, key->key(), key->modifiers());
        QCoreApplication::sendEvent(combo, &moveOn);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == combo->view()->window())
    {
        // A press outside the list closes it and is used up by that; the window manager's
        // desktops do not hand it on. It was meant for another cell or control: it lands
        // there once the list is gone, or the next keys would go on into this cell.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *popup = static_cast<QWidget *>(watched);
        if (!popup->rect().contains(mouse->position().toPoint()))
        {
            const QPoint global = mouse->globalPosition().toPoint();
            QMetaObject::invokeMethod(
                this,
                [this, combo = QPointer<QComboBox>(combo), global] {
                    if (combo)
                        pressAfterList(combo, global);
                },
                Qt::QueuedConnection);
        }
    }
    return false;
}

void TQVGride::pressAfterList(QComboBox *combo, const QPoint &global)
{
    QWidget *target = QApplication::widgetAt(global);
    if (!target || target->window() != window() || target == combo || combo->isAncestorOf(target))
        return;
    if (target == m_view->viewport())
    {
        const QModelIndex at = m_view->indexAt(target->mapFromGlobal(global));
        if (!at.isValid() || at == m_view->currentIndex())
            return;
        m_view->setCurrentIndex(at);
        // As the press itself would: the keys go to the cell now.
        QWidget *editor = m_view->indexWidget(at);
        (editor ? editor : m_view)->setFocus(Qt::MouseFocusReason);
        return;
    }
    // Any other control the press was aimed at takes the focus, so the list cell's editor
    // lets go of it and commits.
    QWidget *focusTaker = target;
    while (focusTaker && !(focusTaker->focusPolicy() & Qt::ClickFocus))
        focusTaker = focusTaker->parentWidget();
    if (focusTaker && !focusTaker->hasFocus())
        focusTaker->setFocus(Qt::MouseFocusReason);
}

void TQVGride::editorTextEdited(QLineEdit *editor, int col, int row)
{
    if (m_model->IsFloatOnlyColumn(col) && !m_inOnEdit && Durvan::RegroupsWhileTyping(editor->text()))
    {
        m_inOnEdit = true;
        const Durvan::TypedNumber typed =
            Durvan::ReformatTypedNumber(editor->text(), editor->cursorPosition(), m_model->MoneyDecimals());
        if (typed.text != editor->text())
        {
            editor->setText(typed.text);
            editor->setCursorPosition(typed.caret);
        }
        m_inOnEdit = false;
    }
    emit EditChange(col, editor->text(), row);
}
