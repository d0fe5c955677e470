/*
 * Named input widgets built on Qt editors: a line edit, a line edit with two icon buttons, a
 * right-to-left plain-text memo, a combo box and a label. Each one takes its object name from the
 * caller. The edits and the memo emit left() after the base class has handled the loss of focus,
 * so a listener sees the widget already unfocused. The label emits pressed() on a mouse press.
 */
#include "shell/widgets/PartyControls.h"

#include <QAction>
#include <QMouseEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>

using namespace Qt::Literals::StringLiterals;

TPartyEdit::TPartyEdit(const QString &name, QWidget *parent) : TQVEdit(parent)
{
    setObjectName(name);
}

void TPartyEdit::focusOutEvent(QFocusEvent *event)
{
    TQVEdit::focusOutEvent(event);
    // Emitted after the base handler, so the edit has already finished its own focus-out work.
    emit left();
}

TPictureEdit::TPictureEdit(const QString &name, QWidget *parent) : TPartyEdit(name, parent)
{
    // The leading action is placed at the reading start and the trailing one at the end; each
    // takes the edit's name plus a suffix, so each can be found by name.
    auto *choose = addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::LeadingPosition);
    choose->setObjectName(name + u"Choose"_s);
    auto *clear = addAction(style()->standardIcon(QStyle::SP_DialogDiscardButton), QLineEdit::TrailingPosition);
    clear->setObjectName(name + u"Clear"_s);
    // The buttons only emit requests; choosing or clearing the picture is left to whoever
    // connects.
    connect(choose, &QAction::triggered, this, &TPictureEdit::chooseRequested);
    connect(clear, &QAction::triggered, this, &TPictureEdit::clearRequested);
}

TPartyMemo::TPartyMemo(const QString &name, QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(name);
    // Lines begin at the side the program reads from, whatever their first letter.
    QTextOption option = document()->defaultTextOption();
    // AlignAbsolute keeps AlignRight on the physical right whatever direction each line's first
    // letter would give.
    option.setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    document()->setDefaultTextOption(option);
}

QStringList TPartyMemo::Lines() const
{
    const QString text = toPlainText();
    // Splitting an empty string would give one empty line, so empty text gives an empty list;
    // "a\nb" gives two lines.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TPartyMemo::setLines(const QStringList &lines)
{
    // Lines() turns this text back into the same list, except that a list holding one empty line
    // comes back as an empty list.
    setPlainText(lines.join(u'\n'));
}

void TPartyMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit left();
}

TPartyCombo::TPartyCombo(const QString &name, const QStringList &items, bool editable, QWidget *parent)
    : TQVComboBox(parent)
{
    setObjectName(name);
    setEditable(editable);
    addItems(items);
}

void TPartyCombo::setText(const QString &text)
{
    // In a fixed list, a text that is not an item makes findText return -1, which leaves no item
    // selected.
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}

TPartyLabel::TPartyLabel(const QString &name, const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setObjectName(name);
}

void TPartyLabel::mousePressEvent(QMouseEvent *event)
{
    // Emitted before the base handler sees the press.
    emit pressed();
    QLabel::mousePressEvent(event);
}
