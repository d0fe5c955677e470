/*
 * Builds the on-screen row for one end-calculation field and keeps it in step with that field.
 * rebuild() makes the editor the field's type calls for, plus any check box, operator selector,
 * browse or clear buttons. refresh() copies the field's state into those widgets, and first calls
 * rebuild() whenever the attribute text or the combo's editability no longer matches what was
 * built. User input goes the other way: the editors' signals call the field's user* methods, and
 * the field's contentChanged signal brings the result back through refresh(). The m_refreshing
 * flag stops refresh()'s own writes from echoing back as edits, and eventFilter() handles caption
 * clicks, focus colours and key filtering.
 */
#include "sheet/widgets/QVEC.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "foundation/CurrencyFunctions.h"
#include "foundation/NumberTyping.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/ComboCompleterOnFocus.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVCheckBoxGroup.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/TimeTyping.h"
#include "sheet/NumberCellTexts.h"
#include "sheet/widgets/QVECCheckOpr.h"
#include "sheet/widgets/QVECEditors.h"
#include "sheet/widgets/QVECList.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Height of a one-line field. It is also the smallest height a memo can be dragged down to.
constexpr int FIELD_HEIGHT = 27;
// Fixed width of the browse and clear buttons.
constexpr int BUTTON_WIDTH = 30;

QFont vazir(int pointSize, bool bold = false)
{
    QFont font(u"Vazir"_s);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Memo types get a taller starting height, and every other type gets the one-line height. For
// example, etMemoLarg gives 200 and etDate gives 27.
int memoHeight(TECType type)
{
    switch (type)
    {
    case TECType::etMemo:
        return 80;
    case TECType::etMemoLarg:
        return 200;
    case TECType::etMemoXLarg:
        return 600;
    default:
        return FIELD_HEIGHT;
    }
}

bool isMemo(TECType type)
{
    return type == TECType::etMemo || type == TECType::etMemoLarg || type == TECType::etMemoXLarg;
}

// Paints background roles (window, base, button) and text roles with the two colours. Auto-fill is
// switched on, because without it the background colour would not be drawn for most widgets.
void setColors(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The decimals of the invoice whose field list shows the field; the default ones outside any.
int moneyDecimalsOf(QWidget *field)
{
    // Walks up the parents and stops at the nearest TQVECList. A field nested in a list inside
    // another list therefore takes the inner list's decimals.
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget())
    {
        if (auto *list = qobject_cast<TQVECList *>(w))
            return list->Fields().Context().moneyDecimals();
    }
    return Durvan::DEFAULT_MONEY_DECIMALS;
}

// Typed key by key, a digit past the invoice's decimals would be rounded at every key (1.2345
// became 1.24); it is refused, and the user is told why.
bool refusesDecimal(QLineEdit *line, const QString &typed, int decimals)
{
    if (!line)
        return false;
    // Rebuilds the text the key would produce. The key either replaces the selection or is
    // inserted at the caret. For example, "1.23" with the caret at the end and "4" typed gives
    // "1.234".
    QString after = line->text();
    const bool selected = line->hasSelectedText();
    after.replace(selected ? line->selectionStart() : line->cursorPosition(),
                  selected ? line->selectedText().size() : 0, typed);
    // The key is refused only when TakesMoreDecimals judges the new text against both the old text
    // and the allowed decimals. Otherwise the key goes through untouched.
    if (!Durvan::TakesMoreDecimals(line->text(), after, decimals))
        return false;
    // Beeps and shows the decimals tip just below the line edit, so the refused key is not
    // silently lost.
    QApplication::beep();
    QToolTip::showText(line->mapToGlobal(QPoint(0, line->height())),
                       Durvan::SheetTexts::NumberCellDecimalsTip(decimals), line);
    return true;
}
} // namespace

TQVEC::TQVEC(EndCalcField *field, QWidget *parent) : QFrame(parent), m_field(field)
{
    // With no field given, the new field gets this control as its Qt parent, so it is deleted
    // together with the control.
    if (!m_field)
        m_field = new EndCalcField(this);
    setLayoutDirection(Qt::RightToLeft);
    setFont(vazir(10));
    resize(500, FIELD_HEIGHT);
    setFixedHeight(FIELD_HEIGHT);
    setAutoFillBackground(true);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_label = new QLineEdit(this);
    m_label->setObjectName(u"Label"_s);
    m_label->setFrame(false);
    m_label->setReadOnly(true);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setLayoutDirection(Qt::RightToLeft);
    m_label->setFocusPolicy(Qt::ClickFocus);
    m_label->setFont(vazir(10));
    // The caption box's width follows the field's CapWidth. setCapWidth keeps the two in step
    // afterwards.
    m_label->setFixedWidth(m_field->CapWidth);
    m_label->setContentsMargins(0, 0, 2, 2);
    // Clicks on the caption are handled in eventFilter: they either toggle a check-box field or
    // move focus to the editor.
    m_label->installEventFilter(this);
    connect(m_label, &QLineEdit::textEdited, this, [this](const QString &text) { m_field->userEditCaption(text); });
    m_row->addWidget(m_label);

    // Every change in the field comes back through refresh(). OnChange and OnSelectOpr are simply
    // re-emitted by this control.
    connect(m_field, &EndCalcField::contentChanged, this, &TQVEC::refresh);
    connect(m_field, &EndCalcField::OnChange, this, &TQVEC::OnChange);
    connect(m_field, &EndCalcField::OnSelectOpr, this, &TQVEC::OnSelectOpr);
    connect(m_field, &EndCalcField::visibleChanged, this, [this](bool visible) { setVisible(visible); });
    // m_built is still false here, so this first refresh() also builds the editor.
    refresh();
}

TQVEC::~TQVEC() = default;

void TQVEC::setCurOpr(const QString &symbol)
{
    // An empty symbol is passed to the field as a space character.
    m_field->SelectOprBySymbol(symbol.isEmpty() ? QChar(u' ') : symbol.at(0));
}

void TQVEC::setCapWidth(int width)
{
    m_field->CapWidth = width;
    m_label->setFixedWidth(width);
}

void TQVEC::setMaxWidth(int width)
{
    m_field->MaxWidth = width;
    applyLayout();
}

void TQVEC::setShowBottomBorder(bool value)
{
    m_showBottomBorder = value;
    // Only combo and date-time editors carry a bottom border. Other editor types ignore the
    // setting.
    if (auto *combo = qobject_cast<TQVComboBox *>(m_edit.data()))
        combo->setShowBottomBorder(value);
    else if (auto *picker = qobject_cast<TQVDateTimePicker *>(m_edit.data()))
        picker->setShowBottomBorder(value);
}

void TQVEC::rebuild()
{
    // Removes every part of the previous build. The editor and the memo resizer live inside
    // m_editColumn, so they go with it, and their QPointers become null. That is how a later
    // check-box build ends up with no m_edit.
    const QList<QWidget *> parts{m_editColumn.data(), m_checkOpr.data(), m_chkPercent.data(),
                                 m_btnBrows.data(),   m_btnReset.data(), m_spacer.data()};
    for (QWidget *old : parts)
    {
        if (old)
        {
            m_row->removeWidget(old);
            delete old;
        }
    }
    const TECType type = m_field->ECType();
    // Remembers the attribute text built for, so refresh() can tell when a rebuild is due.
    m_builtAttrib = m_field->Attrib();
    m_built = true;

    m_spacer = new QWidget(this);
    if (type == TECType::etCheckBox)
    {
        m_chkPercent = new TQVCheckBox(this);
        m_chkPercent->setObjectName(u"ChkPercent"_s);
        m_chkPercent->setFixedWidth(18);
        // Inserted at index 0, so the check box sits ahead of the caption in the row's order.
        m_row->insertWidget(0, m_chkPercent);
        connect(m_chkPercent, &QCheckBox::clicked, this, [this](bool on) { m_field->userSetChecked(on); });
    }
    m_editColumn = new QWidget(this);
    auto *column = new QVBoxLayout(m_editColumn);
    column->setContentsMargins(0, 0, 2, 2);
    column->setSpacing(0);
    switch (type)
    {
    case TECType::etNormal:
    case TECType::etOpr:
    case TECType::etImageAdr:
    case TECType::etFolderAdr:
    case TECType::etFloatOnly:
        buildComboEditor();
        break;
    case TECType::etCheckBox:
        break;
    case TECType::etDate:
        m_edit = Durvan::makeECDateEditor(m_editColumn);
        m_edit->setFont(vazir(12));
        // Every change counts, not only keys the edit inserts itself: the picker types its own
        // digits and separators, and a day picked in its calendar arrives as a new text.
        connect(qobject_cast<QLineEdit *>(m_edit.data()), &QLineEdit::textChanged, this,
                [this](const QString &text) { m_field->userSetDateText(text); });
        break;
    case TECType::etTime:
    {
        auto *picker = new TQVDateTimePicker(m_editColumn);
        picker->setCalendarPopup(false);
        Durvan::SetLeftToRightFormat(picker, u"HH:mm"_s);
        Durvan::TypeTimeByDigits(picker);
        picker->setShowBorder(false);
        picker->setFont(vazir(12));
        // The m_refreshing guard keeps refresh()'s own setTime call from being reported to the
        // field as a user edit. The memo and check box group guards below work the same way.
        connect(picker, &QDateTimeEdit::timeChanged, this, [this](QTime time) {
            if (!m_refreshing)
                m_field->userSetTime(time);
        });
        m_edit = picker;
        break;
    }
    case TECType::etColor:
    {
        auto *box = new QVECColorBox(m_editColumn);
        box->setFont(vazir(11));
        connect(box, &QVECColorBox::colorPicked, this, [this](TColor color) { m_field->userSetColor(color); });
        m_edit = box;
        break;
    }
    case TECType::etFont:
    {
        auto *box = new QVECFontBox(m_editColumn);
        box->setFont(vazir(9));
        box->setLayoutDirection(Qt::LeftToRight);
        // textActivated fires only when the user picks an entry. refresh()'s own index changes
        // therefore do not write back into the field.
        connect(box, &QComboBox::textActivated, this, [this](const QString &text) { m_field->setText(text); });
        m_edit = box;
        break;
    }
    case TECType::etMemo:
    case TECType::etMemoLarg:
    case TECType::etMemoXLarg:
    {
        auto *memo = new TQVMemo(m_editColumn);
        memo->setShowBorder(false);
        memo->setFont(vazir(10));
        memo->setLayoutDirection(Qt::RightToLeft);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
            if (!m_refreshing)
                m_field->userEditText(memo->toPlainText(), 0, nullptr);
        });
        m_edit = memo;
        break;
    }
    case TECType::etCheckBoxGroup:
    {
        auto *group = new TQVCheckBoxGroup(m_editColumn);
        group->setFont(vazir(11));
        connect(group, &TQVCheckBoxGroup::OnChange, this, [this, group] {
            if (m_refreshing)
                return;
            QList<bool> states;
            // Sends the whole list of checked states, one entry per item in order, rather than
            // only the item that changed.
            for (int i = 0; i < group->Count(); ++i)
                states.append(group->GetItemChecked(i));
            m_field->userSetGroupStates(states);
        });
        m_edit = group;
        break;
    }
    }
    if (m_edit)
    {
        m_edit->setObjectName(u"Edit"_s);
        column->addWidget(m_edit);
        // The filter goes on the combo's inner line edit as well, because its keys and clicks do
        // not reach the combo's own filter.
        if (QWidget *input = editorInput())
            input->installEventFilter(this);
        m_edit->installEventFilter(this);
    }
    // Only memos get the drag handle that changes the row's height.
    if (isMemo(type))
    {
        m_resizer = new QVECResizer(m_editColumn);
        column->addWidget(m_resizer);
        connect(m_resizer, &QVECResizer::dragged, this, &TQVEC::dragResize);
    }
    m_row->addWidget(m_editColumn, 1);
    // A check-box field has no editor. Its column is hidden so that only the caption and check box
    // show.
    m_editColumn->setVisible(type != TECType::etCheckBox);

    if (type == TECType::etImageAdr || type == TECType::etFolderAdr)
    {
        m_btnBrows = new QToolButton(this);
        m_btnBrows->setObjectName(u"BtnBrows"_s);
        m_btnBrows->setText(u"..."_s);
        m_btnBrows->setFont(vazir(10, true));
        m_btnBrows->setToolTip(u"انتخاب"_s);
        m_btnBrows->setFixedWidth(BUTTON_WIDTH);
        m_btnBrows->setAutoRaise(true);
        connect(m_btnBrows, &QToolButton::clicked, this, &TQVEC::browse);
        m_row->addWidget(m_btnBrows);
    }
    if (type == TECType::etImageAdr || type == TECType::etFolderAdr || type == TECType::etDate
        || type == TECType::etTime)
    {
        m_btnReset = new QToolButton(this);
        m_btnReset->setObjectName(u"BtnReset"_s);
        m_btnReset->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
        m_btnReset->setToolTip(u"پاک کردن"_s);
        m_btnReset->setFixedWidth(BUTTON_WIDTH);
        m_btnReset->setAutoRaise(true);
        connect(m_btnReset, &QToolButton::clicked, this, &TQVEC::clearAsked);
        m_row->addWidget(m_btnReset);
    }
    if (type == TECType::etOpr)
    {
        m_checkOpr = new TQVECCheckOpr(this);
        m_row->addWidget(m_checkOpr, 0, Qt::AlignVCenter);
        connect(m_checkOpr, &TQVECCheckOpr::OnChange, this, [this] {
            // Only the part that differs is forwarded, so an operator change does not also toggle
            // the percent flag. The refresh() after it then shows whatever state the field settled
            // on.
            if (m_checkOpr->SelectedOpr() != m_field->SelectedOpr())
                m_field->userSelectOpr(m_checkOpr->SelectedOpr());
            if (m_checkOpr->Checked() != m_field->Percent())
                m_field->userTogglePercent();
            refresh();
        });
    }
    m_row->addWidget(m_spacer);
    // Memos start at their type's height, while the minimum stays at one line. dragResize
    // therefore cannot go below 27.
    const int height = isMemo(type) ? memoHeight(type) : FIELD_HEIGHT;
    setMinimumHeight(FIELD_HEIGHT);
    setFixedHeight(height);
    applyLayout();
}

void TQVEC::buildComboEditor()
{
    const TECType type = m_field->ECType();
    auto *combo = new TQVComboBox(m_editColumn);
    combo->setShowBorder(false);
    // Without the list attribute, the style sheet gives the drop-down arrow zero width. The combo
    // then looks like a plain line edit.
    const bool list = m_field->ECAttrib().has(TECATTRIBS::eaList);
    // The rule comes before the line editor, which is then styled once, as it is made.
    if (!list)
        combo->setStyleSheet(u"QComboBox::drop-down { width: 0px; border: 0px; }"_s);
    // The combo becomes editable in every case except a constant list. refresh() relies on this
    // rule to detect a stale build.
    if (!(list && m_field->ConstList()))
        Durvan::SetEditableCompletingOnFocus(*combo);
    if (type == TECType::etOpr || type == TECType::etFloatOnly)
        combo->setFont(vazir(12, true));
    else if (type == TECType::etNormal)
        combo->setFont(vazir(11));
    else
    {
        combo->setFont(vazir(10));
        combo->setLayoutDirection(Qt::LeftToRight);
    }
    if (QLineEdit *line = combo->lineEdit())
    {
        // Numeric types are left-aligned. Other text is right-aligned to match the right-to-left
        // layout.
        line->setAlignment(type == TECType::etOpr || type == TECType::etFloatOnly ? Qt::AlignLeft : Qt::AlignRight);
        connect(line, &QLineEdit::textEdited, this, [this, line](const QString &text) {
            // The field may reformat the typed text. It receives the caret position and hands back
            // a new one, which is put back after the field's change has been shown.
            int caret = line->cursorPosition();
            m_field->userEditText(text, caret, &caret);
            line->setCursorPosition(caret);
        });
    }
    connect(combo, &QComboBox::activated, this, [this](int index) { m_field->userSelectEntry(index); });
    m_edit = combo;
}

QWidget *TQVEC::editorInput() const
{
    // For an editable combo, the input is its inner line edit. For every other editor, it is the
    // editor itself.
    if (auto *combo = qobject_cast<QComboBox *>(m_edit.data()); combo && combo->lineEdit())
        return combo->lineEdit();
    return m_edit;
}

void TQVEC::refresh()
{
    // A rebuild is due when nothing is built yet, when the attribute text changed, or when the
    // combo's editability contradicts buildComboEditor's rule. For example, an editable combo in a
    // field that now has a constant list gives isEditable() == true == (list && const), so a
    // rebuild happens.
    if (!m_built || m_builtAttrib != m_field->Attrib()
        || (qobject_cast<QComboBox *>(m_edit.data()) && m_field->IsComboKind()
            && qobject_cast<QComboBox *>(m_edit.data())->isEditable()
                   == (m_field->ECAttrib().has(TECATTRIBS::eaList) && m_field->ConstList())))
        rebuild();
    // While this is set, the editors' change signals are ignored, so copying the field's values in
    // is not taken as user input.
    m_refreshing = true;
    const TECType type = m_field->ECType();
    // Each value is written only when it differs. Rewriting an unchanged line edit's text would
    // move the user's caret while they type.
    if (m_label->text() != m_field->Caption())
        m_label->setText(m_field->Caption());
    // A screen reader names the field's input and its operator by the field's caption; the
    // input's own text is the value it reads.
    if (QWidget *input = editorInput(); input && input->accessibleName() != m_field->Caption())
        input->setAccessibleName(m_field->Caption());
    if (m_checkOpr)
    {
        m_checkOpr->setAccessibleName(m_field->Caption());
        m_checkOpr->setAccessibleDescription(QString(m_field->CurOpr()));
    }
    m_label->setReadOnly(!m_field->CaptionEditable());
    m_label->setEnabled(m_field->Enabled());
    if (m_field->IsComboKind() || type == TECType::etFont)
    {
        auto *combo = qobject_cast<QComboBox *>(m_edit.data());
        QStringList current;
        for (int i = 0; i < combo->count(); ++i)
            current.append(combo->itemText(i));
        // The entries are replaced only when they differ from the field's list. A font combo keeps
        // its own entries and only gains the field's font name if that name is missing.
        if (type != TECType::etFont && current != m_field->Entries())
        {
            combo->clear();
            combo->addItems(m_field->Entries());
        }
        else if (type == TECType::etFont && combo->findText(m_field->EditText()) < 0)
            combo->addItem(m_field->EditText());
        if (combo->isEditable())
        {
            // A negative ItemIndex leaves the combo's index alone. The text line below then shows
            // the typed value.
            if (combo->currentIndex() != m_field->ItemIndex() && m_field->ItemIndex() >= 0)
                combo->setCurrentIndex(m_field->ItemIndex());
            if (combo->lineEdit()->text() != m_field->EditText())
                combo->lineEdit()->setText(m_field->EditText());
        }
        else
            combo->setCurrentIndex(type == TECType::etFont ? combo->findText(m_field->EditText())
                                                           : m_field->ItemIndex());
    }
    else if (type == TECType::etCheckBox)
        m_chkPercent->setChecked(m_field->Checked());
    else if (type == TECType::etDate)
        Durvan::setECDateEditorDate(m_edit, m_field->EditText(), m_field->GregorianDates());
    else if (type == TECType::etTime)
        qobject_cast<QDateTimeEdit *>(m_edit.data())->setTime(m_field->TimeValue());
    else if (type == TECType::etColor)
        qobject_cast<QVECColorBox *>(m_edit.data())->selectColor(m_field->ColorValue());
    else if (isMemo(type))
    {
        auto *memo = qobject_cast<QPlainTextEdit *>(m_edit.data());
        if (memo->toPlainText() != m_field->EditText())
            memo->setPlainText(m_field->EditText());
    }
    else if (type == TECType::etCheckBoxGroup)
    {
        auto *group = qobject_cast<TQVCheckBoxGroup *>(m_edit.data());
        QStringList captions;
        for (int i = 0; i < group->Count(); ++i)
            captions.append(group->GetItemCaption(i));
        if (captions != m_field->GroupItems())
        {
            // Items are rebuilt only when the captions differ. Every item is added unchecked, and
            // the loop below then sets each state from the field.
            group->Clear();
            for (const QString &item : m_field->GroupItems())
                group->Add(item, false);
        }
        group->setMultiSelect(m_field->GroupMultiSelect());
        for (int i = 0; i < group->Count(); ++i)
            group->SetItemChecked(i, m_field->GroupItemChecked(i));
    }
    if (m_edit)
        m_edit->setEnabled(m_field->EditorEnabled());
    if (m_chkPercent)
        m_chkPercent->setEnabled(m_field->Enabled());
    if (m_checkOpr)
    {
        m_checkOpr->setEnabled(m_field->Enabled());
        m_checkOpr->setSelectedOpr(m_field->SelectedOpr());
        m_checkOpr->setChecked(m_field->Percent());
        m_checkOpr->setDisableOpr(!m_field->OprChoiceEnabled());
        m_checkOpr->setDisableCheck(!m_field->PercentToggleEnabled());
        m_checkOpr->update();
    }
    if (m_btnBrows)
        m_btnBrows->setVisible(m_field->HasBrowseButton());
    if (m_btnReset)
        m_btnReset->setVisible(m_field->HasClearButton());
    // Visibility is also set directly here, besides the visibleChanged connection in the
    // constructor.
    setVisible(m_field->Visible());
    applyColors();
    m_refreshing = false;
}

void TQVEC::applyLayout()
{
    // Called from setMaxWidth before any build has happened; with no column there is nothing to
    // size.
    if (!m_editColumn)
        return;
    const int maxWidth = m_field->EffectiveMaxWidth();
    // A positive maximum fixes the editor's width, and the spacer takes the slack. Otherwise the
    // maximum width is cleared and the editor takes all spare width.
    if (maxWidth > 0)
    {
        m_editColumn->setFixedWidth(maxWidth);
        m_row->setStretchFactor(m_editColumn, 0);
        m_row->setStretchFactor(m_spacer, 1);
    }
    else
    {
        m_editColumn->setMinimumWidth(0);
        m_editColumn->setMaximumWidth(QWIDGETSIZE_MAX);
        m_row->setStretchFactor(m_editColumn, 1);
        m_row->setStretchFactor(m_spacer, 0);
    }
}

int TQVEC::NaturalWidth() const
{
    // The width is summed from the parts. For example, CapWidth 100, a visible 40-pixel operator
    // selector and a maximum width of 0 give 100 + 2 + 40 + 150 + 4 = 296.
    int width = m_field->CapWidth + 2;
    for (QWidget *part : {static_cast<QWidget *>(m_chkPercent.data()), static_cast<QWidget *>(m_checkOpr.data()),
                          static_cast<QWidget *>(m_btnBrows.data()), static_cast<QWidget *>(m_btnReset.data())})
    {
        // isHidden() is used, not isVisible(), so the sum is right before the control is shown. A
        // part not yet laid out (width 0) counts its minimum width instead.
        if (part && !part->isHidden())
            width += part->width() > 0 ? std::max(part->width(), part->minimumWidth()) : part->minimumWidth();
    }
    if (m_editColumn && !m_editColumn->isHidden())
    {
        const int maxWidth = m_field->EffectiveMaxWidth();
        width += (maxWidth > 0 ? maxWidth : 150) + 4;
    }
    return width;
}

bool TQVEC::ApplyTheme(TQVTheme theme)
{
    m_theme = theme;
    // The field takes its colour from the theme's panel colour, and the theme is kept for working
    // out font colours later.
    m_field->setColor(Durvan::ThemeColorOf(Durvan::trFieldPanel, theme), theme);
    applyColors();
    return true;
}

void TQVEC::applyColors()
{
    const QColor color = Durvan::colorFromTColor(m_field->Color());
    const QColor font = Durvan::colorFromTColor(m_field->MakeFontColor(m_theme));
    setColors(this, color, font);
    const bool editable = m_field->CaptionEditable();
    // An editable caption is drawn in a fixed text colour of its own, so it can be told apart from
    // a read-only one.
    setColors(m_label, color, editable ? Durvan::colorFromTColor(0xAA7700) : font);
    // The editor's background depends on focus. The focus events in eventFilter call this function
    // again so the colour switches.
    const bool focused = m_edit && (m_edit->hasFocus() || (editorInput() && editorInput()->hasFocus()));
    const QColor editorColor =
        Durvan::colorFromTColor(focused ? m_field->EditorColorInEdit() : m_field->EditorColorNormal());
    if (m_editColumn)
        setColors(m_editColumn, color, font);
    const TECType type = m_field->ECType();
    if (m_edit)
        setColors(m_edit, type == TECType::etCheckBoxGroup ? color : editorColor, font);
    if (m_chkPercent)
        setColors(m_chkPercent, color, font);
    if (m_checkOpr)
    {
        m_checkOpr->setColor(Durvan::colorFromTColor(Durvan::ShiftECColor(m_field->Color(), 15)));
        m_checkOpr->setFontColor(font);
        setColors(m_checkOpr->OprMenu(), color, font);
    }
    for (QToolButton *button : {m_btnBrows.data(), m_btnReset.data()})
    {
        if (button)
            setColors(button, color, font);
    }
    if (m_spacer)
        setColors(m_spacer, color, font);
}

bool TQVEC::eventFilter(QObject *watched, QEvent *event)
{
    const TECType type = m_field->ECType();
    if (watched == m_label)
    {
        // These clicks are handled only while the caption is read-only. An editable caption keeps
        // normal text-editing clicks.
        if (event->type() == QEvent::MouseButtonPress && m_label->isReadOnly())
        {
            if (type == TECType::etCheckBox && m_field->Enabled())
                m_field->userSetChecked(!m_field->Checked());
            else
                focusEditor();
            // The click is consumed only for a check-box field. For any other type, the caption
            // still gets the press after focus moves to the editor.
            return type == TECType::etCheckBox;
        }
        return false;
    }
    if (event->type() == QEvent::Resize && type == TECType::etCheckBoxGroup)
    {
        // The group keeps its items' distance to the right edge only from its second size on;
        // lay them out again once the new size has settled.
        if (auto *group = qobject_cast<TQVCheckBoxGroup *>(watched))
            QMetaObject::invokeMethod(group, &TQVCheckBoxGroup::Sort, Qt::QueuedConnection);
    }
    else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    {
        if (event->type() == QEvent::FocusOut)
            m_selectedAll = false;
        applyColors();
    }
    else if (event->type() == QEvent::KeyPress)
    {
        auto *key = static_cast<QKeyEvent *>(event);
        // OnKeyDown is emitted for every key, even one that is refused below. OnKeyPress is
        // emitted only for printable keys that were accepted.
        emit OnKeyDown(key->key(), key->modifiers());
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
        {
            QChar c = key->text().at(0);
            if (type == TECType::etOpr || type == TECType::etFloatOnly)
            {
                // FilterNumberKey may rewrite c or set it to null. A null character means the key
                // is swallowed and never reaches the editor.
                Durvan::FilterNumberKey(c);
                if (c.isNull())
                    return true;
                if (refusesDecimal(qobject_cast<QLineEdit *>(watched), key->text(), moneyDecimalsOf(this)))
                    return true;
            }
            emit OnKeyPress(c);
        }
    }
    else if (event->type() == QEvent::KeyRelease)
    {
        auto *key = static_cast<QKeyEvent *>(event);
        emit OnKeyUp(key->key(), key->modifiers());
    }
    else if (event->type() == QEvent::MouseButtonPress && !m_selectedAll)
    {
        // Only the first click after focus was lost selects all. Later clicks place the caret as
        // usual. The select-all and the consumed click apply only to combo-kind line edits.
        m_selectedAll = true;
        if (auto *line = qobject_cast<QLineEdit *>(watched); line && m_field->IsComboKind())
        {
            line->setFocus();
            line->selectAll();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TQVEC::mousePressEvent(QMouseEvent *event)
{
    // A click on the frame's own area, outside its parts, moves focus to the editor.
    focusEditor();
    QFrame::mousePressEvent(event);
}

void TQVEC::focusEditor()
{
    // If the editor is missing or disabled, focus goes to the check box, if there is one.
    if (m_edit && m_edit->isEnabled())
        m_edit->setFocus();
    else if (m_chkPercent)
        m_chkPercent->setFocus();
}

void TQVEC::browse()
{
    if (m_field->ECType() == TECType::etFolderAdr)
    {
        const QString folder = QFileDialog::getExistingDirectory(this, u"یک پوشه را انتخاب کنید"_s,
                                                                 Durvan::DialogFolderOr(m_field->EditText()));
        if (!folder.isEmpty())
            m_field->userSetText(folder);
        return;
    }
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), Durvan::DialogFolderOr(m_field->EditText()),
        QString(u"فرمت تصویر|*.png;*.bmp;*.jpg"_s).replace(u'|', u" ("_s).replace(u';', u' ') + u')');
    if (!file.isEmpty())
        m_field->userSetText(file);
}

void TQVEC::clearAsked()
{
    // The field is cleared only when the confirmation returns mrOk.
    if (Durvan::ShowMessageDialog(u"آیا از پاک کردن این فیلد مطمئنید؟"_s, u"پاک کردن"_s, 1) == Durvan::mrOk)
        m_field->userClear();
}

void TQVEC::dragResize(int dy)
{
    // Height never drops below the minimum. For example, a height of 80 dragged by -60 gives
    // max(27, 20) = 27.
    setFixedHeight(std::max(minimumHeight(), height() + dy));
}
