#include "sheet/widgets/QVGride.h"

// The grid's cell editors and the painting of its cells.

#include <algorithm>
#include <utility>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextOption>
#include <QToolTip>
#include <QVBoxLayout>

#include "foundation/ColorUtils.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/NumberTyping.h"
#include "foundation/QVStringTools.h"
#include "foundation/QVTheme.h"
#include "foundation/widgets/FileDialogFolder.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"
#include "sheet/NumberCellTexts.h"
#include "sheet/NumberReading.h"
#include "sheet/SheetTexts.h"

#include "sheet/widgets/QVGrideParts.h"

using namespace Qt::Literals::StringLiterals;
using namespace QVGrideParts;
using Kind = TQVGrideModel::EditorKind;

namespace
{
bool isTypedDigit(QChar c)
{
    const QChar latin = Durvan::LatinNumberChar(c);
    return latin >= u'0' && latin <= u'9';
}

// Signs of arithmetic a number cell does not do. Refused, the digits typed after one would run
// into those before it ("2×3" would be 23): those digits are refused too until another sign
// stands between them.
bool isForeignSign(QChar c)
{
    switch (c.unicode())
    {
    case u'\u00D7': // ×
    case u'\u00F7': // ÷
    case u'(':
    case u')':
    case u'^':
    case u'=':
        return true;
    default:
        return false;
    }
}

// What a number cell takes: digits (Latin, Persian or Arabic), a sign, separators, the operators
// of a small calculation ("2x1500"), which the formulas and sums evaluate, and the e of a number
// in exponent form right after a digit ("2e3" is 2,000 here as in a spreadsheet's file). A plain
// number takes no more decimals than the invoice shows; a text that already had more (an older
// document's) may still be edited, only not given more of them. No key takes a figure past the
// largest amount an invoice holds: the cell would read it as no number at all.
class NumberCellValidator final : public QRegularExpressionValidator
{
public:
    NumberCellValidator(QLineEdit *edit, std::function<int()> decimals)
        : QRegularExpressionValidator(keysPattern(), edit), m_decimals(std::move(decimals))
    {
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_shown = text; });
    }

    State validate(QString &input, int &pos) const override
    {
        const qsizetype signAt = std::exchange(m_signAt, -1);
        m_refusal = Refusal::Keys;
        const State keys = QRegularExpressionValidator::validate(input, pos);
        if (keys == Invalid)
        {
            if (pos > 0 && pos <= input.size() && isForeignSign(input.at(pos - 1)))
            {
                m_signAt = pos - 1;
                m_refusal = signRefusal(input.at(pos - 1));
            }
            return Invalid;
        }
        if (signAt >= 0 && digitsRunOnAt(input, signAt))
        {
            m_signAt = signAt;
            m_refusal = signRefusal(m_refusedSign);
            return Invalid;
        }
        if (Durvan::IsBeyondAmounts(input))
        {
            m_refusal = Refusal::TooLarge;
            return Invalid;
        }
        if (Durvan::TakesMoreDecimals(m_shown, input, m_decimals()))
        {
            m_refusal = Refusal::Decimals;
            return Invalid;
        }
        return keys;
    }

    // Why the last refusal was.
    QString refusalTip() const
    {
        switch (m_refusal)
        {
        case Refusal::Decimals:
            return Durvan::SheetTexts::NumberCellDecimalsTip(m_decimals());
        case Refusal::Signs:
            return Durvan::SheetTexts::NumberCellSigns;
        case Refusal::TooLarge:
            return Durvan::SheetTexts::NumberCellTooLarge;
        case Refusal::Keys:
            break;
        }
        return Durvan::SheetTexts::NumberCellKeys;
    }

private:
    enum class Refusal
    {
        Keys,
        Decimals,
        Signs,
        TooLarge
    };

    static QRegularExpression keysPattern()
    {
        return QRegularExpression(u"(?:[-+*/\\\\|x0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}.,\\x{066B}\\x{066C}]"
                                  u"|(?<=[0-9\\x{06F0}-\\x{06F9}\\x{0660}-\\x{0669}])[eE])*"_s);
    }

    Refusal signRefusal(QChar sign) const
    {
        m_refusedSign = sign;
        return sign == u'\u00D7' || sign == u'\u00F7' ? Refusal::Signs : Refusal::Keys;
    }

    // Whether the edit only put digits where a refused sign was meant to go, right after a digit.
    bool digitsRunOnAt(const QString &input, qsizetype at) const
    {
        const qsizetype added = input.size() - m_shown.size();
        if (added <= 0 || at <= 0 || at > m_shown.size() || !isTypedDigit(m_shown.at(at - 1)))
            return false;
        if (QStringView(input).left(at) != QStringView(m_shown).left(at)
            || QStringView(input).mid(at + added) != QStringView(m_shown).mid(at))
            return false;
        const QStringView typed = QStringView(input).mid(at, added);
        return std::all_of(typed.begin(), typed.end(), isTypedDigit);
    }

    std::function<int()> m_decimals;
    QString m_shown;
    mutable Refusal m_refusal = Refusal::Keys;
    // Where a refused sign of arithmetic was typed, until the next edit; -1 for none.
    mutable qsizetype m_signAt = -1;
    mutable QChar m_refusedSign;
};

// A text cell's editor. Under X11 an empty clipboard (or selection) still hands over its data,
// with no format in it, and Qt 6.4's text box crashed pasting that: Ctrl+V, the grid menu's
// paste or a middle click in a text cell ended the program.
class GrideText final : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        return !source->formats().isEmpty() && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (!source->formats().isEmpty())
            QPlainTextEdit::insertFromMimeData(source);
    }
};

class GrideCombo : public QComboBox
{
public:
    GrideCombo(QWidget *parent, std::function<void()> closedUp) : QComboBox(parent), m_closedUp(std::move(closedUp)) {}

    void hidePopup() override
    {
        QComboBox::hidePopup();
        m_closedUp();
    }

private:
    std::function<void()> m_closedUp;
};
} // namespace

namespace QVGrideParts
{
// The edge a cell's text starts from, whatever the text's own direction.
Qt::Alignment cellEdgeAlignment(Qt::LayoutDirection direction)
{
    return Qt::AlignAbsolute | (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

QString editorText(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentText();
    if (auto *date = qobject_cast<QDateEdit *>(editor))
        return date->date().toString(QLatin1StringView(GregorianFormat));
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        return text->toPlainText();
    return {};
}

void setEditorText(QWidget *editor, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
    {
        const int at = combo->findText(text);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(text);
        // Typing over a cell replaces its text, as in every other cell.
        if (QLineEdit *line = combo->lineEdit())
            line->selectAll();
    }
    else if (auto *date = qobject_cast<QDateEdit *>(editor))
    {
        const QDate value = QDate::fromString(text, QLatin1StringView(GregorianFormat));
        date->setDate(value.isValid() ? value : QDate::currentDate());
    }
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
    else if (auto *lines = qobject_cast<QPlainTextEdit *>(editor))
    {
        // Not a change the user made; and all of it selected, as a line editor starts, so a
        // typed key replaces it.
        const QSignalBlocker quiet(lines);
        // Cells written elsewhere may break their lines with CR LF; the editor would see two.
        lines->setPlainText(Durvan::LineBreaksToLF(text));
        lines->selectAll();
    }
}
} // namespace QVGrideParts

std::function<QString(QWidget *, const QString &)> TQVGrideDelegate::ChoosePicture = [](QWidget *parent,
                                                                                        const QString &folder) {
    return QFileDialog::getOpenFileName(parent, QString(), Durvan::DialogFolderOr(folder));
};

TQVGrideDelegate::TQVGrideDelegate(TQVGride *grid) : QStyledItemDelegate(grid), m_grid(grid)
{
}

QWidget *TQVGrideDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const TQVGrideModel *model = m_grid->Model();
    const int col = index.column();
    const int row = index.row() + 1;
    if (!m_grid->CanEdit(col, row))
        return nullptr;
    switch (model->ColumnEditor(col))
    {
    case Kind::List:
    case Kind::FixedList:
    {
        TQVGride *grid = m_grid;
        auto *combo = new GrideCombo(parent, [grid, col, row] { emit grid->ComboCloseUp(col, row); });
        combo->setObjectName(u"grideCombo"_s);
        combo->setEditable(model->ColumnEditor(col) == Kind::List);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->addItems(model->ColumnListItems(col));
        // A choice goes into the cell at once: the invoice is calculated once, with it. It is
        // written straight into the table: while the list is open the view may already have
        // let go of this editor, and a commit through the view would then be dropped.
        connect(combo, &QComboBox::activated, combo, [grid, combo, col, row](int item) {
            const QString choice = combo->itemText(item);
            if (grid->Model()->Cell(col, row) != choice)
                grid->Model()->SetCell(col, row, choice);
            emit grid->ComboChange(col, row, item, choice);
        });
        return combo;
    }
    case Kind::SolarDate:
    {
        auto *picker = new TSolarDatePicker(parent);
        picker->setObjectName(u"grideSolarDate"_s);
        picker->useProgramTyping();
        return picker;
    }
    case Kind::GregorianDate:
    {
        auto *date = new QDateEdit(parent);
        date->setObjectName(u"grideDate"_s);
        Durvan::SetLeftToRightFormat(date, QLatin1StringView(GregorianFormat));
        date->setCalendarPopup(true);
        return date;
    }
    case Kind::PicturePath:
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(u"gridePicture"_s);
        QAction *ellipsis = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        ellipsis->setObjectName(u"grideEllipsis"_s);
        ellipsis->setText(u"..."_s);
        connect(ellipsis, &QAction::triggered, edit, [edit] {
            const QFileInfo current(edit->text());
            const QString chosen = ChoosePicture(edit, current.exists() ? current.absolutePath() : QString());
            if (!chosen.isEmpty())
                edit->setText(chosen);
        });
        return edit;
    }
    case Kind::Plain:
        break;
    }
    TQVGride *grid = m_grid;
    if (!model->IsFloatOnlyColumn(col))
    {
        // Text may run over more than one line.
        auto *lines = new GrideText(parent);
        lines->setObjectName(u"grideText"_s);
        lines->setFrameShape(QFrame::NoFrame);
        lines->setTabChangesFocus(true);
        lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines->document()->setDocumentMargin(TQVGride::CellTextMargin - 1);
        // The text stands where the cell shows it once committed: a right-to-left grid writes
        // Persian and Latin text alike from the right edge.
        QTextOption textOption = lines->document()->defaultTextOption();
        textOption.setTextDirection(m_grid->View()->layoutDirection());
        textOption.setAlignment(cellEdgeAlignment(m_grid->View()->layoutDirection()));
        lines->document()->setDefaultTextOption(textOption);
        lines->setProperty("grideRow", row);
        connect(lines, &QPlainTextEdit::textChanged, lines,
                [grid, lines, col, row] { grid->textEditorChanged(lines, col, row); });
        return lines;
    }
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(u"grideEdit"_s);
    // A letter typed in a number column is refused rather than kept as text no sum can read, and
    // refused where the user sees it; so is a digit past the invoice's decimals.
    const TQVGrideModel *numbers = model;
    auto *validator = new NumberCellValidator(edit, [numbers] { return numbers->MoneyDecimals(); });
    edit->setValidator(validator);
    connect(edit, &QLineEdit::inputRejected, edit, [edit, validator] {
        QApplication::beep();
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), validator->refusalTip(), edit);
    });
    // Digits carry no direction of their own: left alone, a line editor would put them at its
    // left edge in a right-to-left grid.
    edit->setAlignment(cellEdgeAlignment(m_grid->View()->layoutDirection()) | Qt::AlignVCenter);
    // What is typed reads left to right, as the cell shows it: "2*3x4/2", not "3x4/2*2".
    edit->setLayoutDirection(Qt::LeftToRight);
    connect(edit, &QLineEdit::textEdited, edit, [grid, edit, col, row] { grid->editorTextEdited(edit, col, row); });
    return edit;
}

void TQVGrideDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The list opens at least as wide as its cell, so no item is cut short.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->view()->setMinimumWidth(editor->width());
    // A whole date and the calendar button do not fit a narrow column: the editor grows over
    // the neighbouring cell rather than scrolling the date's start out of sight.
    int wanted = 0;
    if (auto *picker = qobject_cast<TSolarDatePicker *>(editor))
    {
        const QMargins text = picker->textMargins();
        wanted = picker->fontMetrics().horizontalAdvance(u"0000/00/00"_s) + text.left() + text.right()
                 + 2 * TQVGride::CellTextMargin + 4;
    }
    else if (qobject_cast<QDateEdit *>(editor))
        wanted = editor->sizeHint().width();
    const QWidget *room = editor->parentWidget();
    if (wanted <= editor->width() || !room)
        return;
    QRect area = editor->geometry();
    wanted = std::min(wanted, room->width());
    if (option.direction == Qt::RightToLeft)
    {
        area.setLeft(area.right() - wanted + 1);
        if (area.left() < 0)
            area.moveLeft(0);
    }
    else
    {
        area.setWidth(wanted);
        if (area.right() >= room->width())
            area.moveRight(room->width() - 1);
    }
    editor->setGeometry(area);
}

void TQVGrideDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QString text = index.data(Qt::EditRole).toString();
    // The cell took this editor's text while the user goes on typing: the editor keeps its caret
    // and selection (set again, a text cell would have all of it selected for the next key to
    // replace). A text the calculation then put into the cell is shown.
    if (editor == m_grid->m_takingFrom && editorText(editor) == Durvan::LineBreaksToLF(text))
        return;
    if (text.trimmed().isEmpty())
    {
        const QString start = m_grid->Model()->DefaultEditText(index.column());
        if (!start.isEmpty())
        {
            text = start;
            emit m_grid->Changed();
        }
    }
    setEditorText(editor, text);
    // Installed after the view's own watcher, so the grid's key hooks see the keys first.
    m_grid->watchEditor(editor);
}

void TQVGrideDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString text = editorText(editor);
    // A cell with CR LF breaks the editor did not change keeps them.
    if (qobject_cast<QPlainTextEdit *>(editor) && Durvan::LineBreaksToLF(index.data(Qt::EditRole).toString()) == text)
        return;
    model->setData(index, text, Qt::EditRole);
}

void TQVGrideDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // A line broken with CR LF shows as one break.
    if (item.text.contains(u'\r'))
        item.text.remove(u'\r');
    item.text = m_grid->ShownText(index.column(), item.text);
    const TQVGride::Colors &colors = m_grid->ThemeColors();
    const QModelIndex current = m_grid->View()->currentIndex();
    const bool activeRow = current.isValid() && current.row() == index.row() && m_grid->Model()->DataRowCount() > 2;
    const QVariant cellColor = index.data(Qt::BackgroundRole);
    const QColor band = index.row() % 2 == 1 ? colors.band2 : colors.band1;
    TQVGrideCellLook look{cellColor.isValid() ? cellColor.value<QColor>() : band, colors.text,
                          (option.state & QStyle::State_Selected) != 0, current == index};
    look = m_grid->CellLook(index.column(), index.row() + 1, look);
    item.backgroundBrush = look.brush;
    item.palette.setColor(QPalette::Text, look.font);
    if (current == index)
    {
        item.backgroundBrush = colors.activeCell;
        item.palette.setColor(QPalette::Text, colors.activeCellText);
        item.font.setBold(true);
    }
    else if (activeRow && (look.brush == colors.band1 || look.brush == colors.band2))
        item.backgroundBrush = colors.activeRow;
    // The selection is outlined, never filled.
    item.state &= ~QStyle::State_Selected;
    item.state &= ~QStyle::State_HasFocus;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (option.state & QStyle::State_Selected)
    {
        // One rectangle around the whole selection: each cell draws the edges it shares with it.
        const QColor outline = m_grid->ThemeColors().activeCell;
        const QRect cells = m_grid->SelectedCells();
        const QRect &r = option.rect;
        const bool rightToLeft = option.direction == Qt::RightToLeft;
        const int row = index.row() + 1;
        const int col = index.column();
        if (row == cells.top())
            painter->fillRect(r.left(), r.top(), r.width(), 2, outline);
        if (row == cells.bottom())
            painter->fillRect(r.left(), r.bottom() - 1, r.width(), 2, outline);
        if (col == (rightToLeft ? cells.left() : cells.right()))
            painter->fillRect(r.right() - 1, r.top(), 2, r.height(), outline);
        if (col == (rightToLeft ? cells.right() : cells.left()))
            painter->fillRect(r.left(), r.top(), 2, r.height(), outline);
        if (row == cells.bottom() && col == cells.right())
            painter->fillRect(fillHandleIn(r, rightToLeft), outline);
    }
}
