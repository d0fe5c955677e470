/*
 * Binds a window QAction to whichever widget has the keyboard focus: a line edit, a plain or rich
 * text edit, or the folder view. Any other focus disables it. The base class calls Update on focus
 * changes, clipboard changes and the current target's selection and text (or selection and folder)
 * signals. Update rewires those signals when the focus moves and asks the subclass's UpdateTarget
 * to set the enabled state. A trigger reads the focus again and hands it to ExecuteTarget. Each of
 * the four subclasses maps its one command onto each kind of target.
 */
#include "explorer/widgets/qvxStdActns.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "explorer/widgets/qvxFolderView.h"

namespace
{
// Missing mime data counts as no text.
bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Works for both QPlainTextEdit and QTextEdit, which each offer textCursor().
template <typename TextEdit>
bool textHasSelection(const TextEdit *edit)
{
    return edit->textCursor().hasSelection();
}
} // namespace

// Without an explicit parent the command becomes a child of its action and is deleted with it.
TEditAction::TEditAction(QAction *action, QObject *parent) : QObject(parent ? parent : action), m_action(action)
{
    connect(m_action, &QAction::triggered, this, [this] {
        // The trigger reads the focus again instead of using m_target, so it acts on whatever has
        // the focus at that moment.
        QObject *target = QApplication::focusWidget();
        if (target && HandlesTarget(target))
            ExecuteTarget(target);
    });
    connect(qApp, &QApplication::focusChanged, this, &TEditAction::Update);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TEditAction::Update);
    // The first look at the focus waits until the command class is whole.
    m_action->setEnabled(false);
    QMetaObject::invokeMethod(this, &TEditAction::Update, Qt::QueuedConnection);
}

bool TEditAction::HandlesTarget(QObject *target) const
{
    return qobject_cast<QLineEdit *>(target) || qobject_cast<QPlainTextEdit *>(target)
           || qobject_cast<QTextEdit *>(target) || qobject_cast<TQVXFolderView *>(target);
}

void TEditAction::Update()
{
    QObject *target = QApplication::focusWidget();
    // Signals are rewired only when the focus widget really changed.
    if (target != m_target)
        retarget(target);
    if (target && HandlesTarget(target))
        UpdateTarget(target);
    else
        m_action->setEnabled(false);
}

// The old target's connections are dropped first, so only the focused widget can call Update. A
// target of a kind not handled gets no connections but is still remembered as m_target.
void TEditAction::retarget(QObject *target)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_targetConnections))
        disconnect(connection);
    m_targetConnections.clear();
    m_target = target;
    // The connections are kept so the next retarget can disconnect exactly these.
    auto follow = [this](auto *sender, auto signal) {
        m_targetConnections.append(connect(sender, signal, this, &TEditAction::Update));
    };
    if (auto *line = qobject_cast<QLineEdit *>(target))
    {
        follow(line, &QLineEdit::selectionChanged);
        follow(line, &QLineEdit::textChanged);
    }
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
    {
        follow(plain, &QPlainTextEdit::selectionChanged);
        follow(plain, &QPlainTextEdit::textChanged);
    }
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
    {
        follow(rich, &QTextEdit::selectionChanged);
        follow(rich, &QTextEdit::textChanged);
    }
    else if (auto *view = qobject_cast<TQVXFolderView *>(target))
    {
        follow(view, &TQVXFolderView::OnSelectChanged);
        follow(view, &TQVXFolderView::OnDirectoryChanged);
    }
}

void TEditCopy::UpdateTarget(QObject *target)
{
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        m_action->setEnabled(view->SelectedTile() != nullptr);
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        m_action->setEnabled(line->hasSelectedText() && line->echoMode() == QLineEdit::Normal);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        m_action->setEnabled(textHasSelection(plain));
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        m_action->setEnabled(textHasSelection(rich));
}

void TEditCopy::ExecuteTarget(QObject *target)
{
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        view->CopySelectedToClipboard();
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        line->copy();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        plain->copy();
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        rich->copy();
}

void TEditPaste::UpdateTarget(QObject *target)
{
    // In the folder view, paste is enabled from the folder string alone; the clipboard's contents
    // are checked by the view itself when its menu is built.
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        m_action->setEnabled(view->Folder().size() > 1);
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        m_action->setEnabled(clipboardHasText() && !line->isReadOnly());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        m_action->setEnabled(clipboardHasText() && !plain->isReadOnly());
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        m_action->setEnabled(clipboardHasText() && !rich->isReadOnly());
}

void TEditPaste::ExecuteTarget(QObject *target)
{
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        view->PasteFromClipboard();
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        line->paste();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        plain->paste();
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        rich->paste();
}

void TEditSelectAll::UpdateTarget(QObject *target)
{
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        m_action->setEnabled(view->Folder().size() > 1);
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        m_action->setEnabled(!line->text().isEmpty());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        m_action->setEnabled(!plain->document()->isEmpty());
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        m_action->setEnabled(!rich->document()->isEmpty());
}

void TEditSelectAll::ExecuteTarget(QObject *target)
{
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        view->SelectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        line->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        plain->selectAll();
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        rich->selectAll();
}

void TEditDelete::UpdateTarget(QObject *target)
{
    // Deleting needs a selection, and in text fields also needs the field to be editable.
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        m_action->setEnabled(view->SelectedTile() != nullptr);
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        m_action->setEnabled(line->hasSelectedText() && !line->isReadOnly());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        m_action->setEnabled(textHasSelection(plain) && !plain->isReadOnly());
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        m_action->setEnabled(textHasSelection(rich) && !rich->isReadOnly());
}

void TEditDelete::ExecuteTarget(QObject *target)
{
    if (auto *view = qobject_cast<TQVXFolderView *>(target))
        view->DeleteSelected();
    else if (auto *line = qobject_cast<QLineEdit *>(target))
        line->del();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(target))
        plain->textCursor().removeSelectedText();
    else if (auto *rich = qobject_cast<QTextEdit *>(target))
        rich->textCursor().removeSelectedText();
}
