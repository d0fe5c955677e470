/*
 * Builds the controls the customer and seller pages share, each taking its object name when made
 * so settings files and sheets can address it by that name. The edit and the memo emit left once
 * focus has gone, and the picture edit turns its two icon actions into choose and clear signals.
 * PartyStyleSheet fills a rule template from the current theme's colours, and AddHeadingControls
 * puts a party's caption, heading edit and show-block box into a row, keeping the box and the
 * setting in step both ways.
 */
#include "shell/parties/widgets/PartyControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>

#include "foundation/ColorUtils.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/LazyStyleIcons.h"
#include "foundation/widgets/ShellControls.h"
#include "shell/parties/PartyTexts.h"

using namespace Qt::Literals::StringLiterals;

QString PartyStyleSheet()
{
    // Turns a theme colour role into QColor's "#rrggbb" name, the form the rules below take.
    const auto role = [](int which) { return Durvan::colorFromTColor(Durvan::ThemeColor(which)).name(); };
    // %1 is the text colour, %2 the secondary text of the tax key placeholder, %3 the input border
    // and %4 the input background; %1 and %3 each fill more than one rule.
    return uR"(
QCheckBox, QGroupBox { color: %1; }
QLabel#pnlComTaxKeyPlaceHolder { color: %2; }
QGroupBox { border: 1px solid %3; margin-top: 4px; padding-top: 4px; }
QToolButton, QPushButton { color: %1; background: %4; border: 1px solid %3; padding: 3px 10px; }
)"_s.arg(role(Durvan::trText), role(Durvan::trSecondaryText), role(Durvan::trInputBorder), role(Durvan::trInput));
}

TPartyEdit::TPartyEdit(const QString &name, QWidget *parent) : TQVEdit(parent)
{
    setObjectName(name);
}

void TPartyEdit::focusOutEvent(QFocusEvent *event)
{
    // The base handling runs first, so whoever listens to left sees an edit that has already
    // finished losing focus.
    TQVEdit::focusOutEvent(event);
    emit left();
}

TPictureEdit::TPictureEdit(const QString &name, QWidget *parent) : TPartyEdit(name, parent)
{
    // Each action's name is the edit's name plus a suffix: an edit named X gets "XChoose" and
    // "XClear".
    auto *choose = addAction(lazyStyleIcon(QStyle::SP_DirOpenIcon), QLineEdit::LeadingPosition);
    choose->setObjectName(name + u"Choose"_s);
    auto *clear = addAction(lazyStyleIcon(QStyle::SP_DialogDiscardButton), QLineEdit::TrailingPosition);
    clear->setObjectName(name + u"Clear"_s);
    connect(choose, &QAction::triggered, this, &TPictureEdit::chooseRequested);
    connect(clear, &QAction::triggered, this, &TPictureEdit::clearRequested);
}

TPartyMemo::TPartyMemo(const QString &name, QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(name);
    // Lines begin at the side the program reads from, whatever their first letter.
    QTextOption option = document()->defaultTextOption();
    // AlignAbsolute keeps Right meaning the right side whatever the layout direction, and the
    // RightToLeft direction starts a line there even when its first letter is Latin.
    option.setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    option.setTextDirection(Qt::RightToLeft);
    document()->setDefaultTextOption(option);
}

QStringList TPartyMemo::Lines() const
{
    const QString text = toPlainText();
    // An empty memo gives an empty list, not one empty line, so setLines(Lines()) leaves a blank
    // memo blank; a trailing newline still gives a trailing empty entry.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TPartyMemo::setLines(const QStringList &lines)
{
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
    // findText gives -1 for text no item has, so a non-editable list given unknown text ends with
    // nothing selected.
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}

TShellEdit *AddHeadingControls(QBoxLayout *row, const QString &party, QAction *showBlock, const SettingSwitch &shown,
                               QWidget *parent)
{
    namespace T = Durvan::PartyTexts;
    auto *caption = new TShellLabel(u"lbl"_s + party + u"Caption"_s, T::CustomerCaptionCaption(), parent);
    auto *heading = new TShellEdit(u"edt"_s + party + u"Caption"_s, parent);
    heading->setMaximumWidth(200);
    caption->setBuddy(heading);
    auto *show = new QCheckBox(T::ShowBlock(), parent);
    show->setObjectName(u"chkShow"_s + party + u"Info"_s);
    // Without an action the box is made but left unchecked and tied to nothing.
    if (showBlock)
    {
        // The box takes the setting's state before the connection, so this first setChecked does
        // not trigger the action.
        show->setChecked(shown.on());
        QObject::connect(show, &QCheckBox::toggled, showBlock, &QAction::setChecked);
        // The action follows the box and the box follows the setting; setChecked with the state
        // the box already has emits no toggled, which ends the round trip.
        shown.follow(show, [show](bool on) { show->setChecked(on); });
    }
    row->addWidget(caption);
    row->addWidget(heading);
    row->addWidget(show);
    // The heading edit is returned so the caller can bind it to its invoice header.
    return heading;
}
