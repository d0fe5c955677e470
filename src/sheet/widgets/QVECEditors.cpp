/*
 * Provides a date editor with its read and write helpers, and three small widgets. The colour box
 * lists named colours, then a trailing custom entry with no item data. Colours added later are
 * inserted before that entry, whose position m_customIndex tracks once set. The font box fills
 * itself on first drop-down, and the resizer reports drags as the pointer's y.
 */
#include "sheet/widgets/QVECEditors.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "foundation/widgets/SolarDatePicker.h"
#include "foundation/widgets/SolarMonthCalendar.h"

using namespace Qt::Literals::StringLiterals;

namespace Durvan
{
QWidget *makeECDateEditor(QWidget *parent)
{
    // The solar date picker is a line edit with a calendar button, so the field reads and
    // writes it like any other one-line editor.
    auto *edit = new TSolarDatePicker(parent);
    // Configures the picker for embedding: no frame, centred left-to-right text, no layout switch
    // shown.
    edit->useProgramTyping();
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setVisibleLayoutSwitch(false);
    return edit;
}

QString ecDateEditorText(const QWidget *editor)
{
    // Any editor that is not a line edit reads as an empty string.
    const auto *edit = qobject_cast<const QLineEdit *>(editor);
    return edit ? edit->text() : QString();
}

void setECDateEditorDate(QWidget *editor, const QString &text, bool gregorian)
{
    if (auto *picker = qobject_cast<TSolarDatePicker *>(editor))
        picker->setDateKind(DateKindOf(gregorian));
    // The text is written only when it differs from what the editor already shows.
    if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && edit->text() != text)
        edit->setText(text);
}
} // namespace Durvan

namespace
{
struct NamedColor
{
    TColor color;
    const char16_t *name;
};

// The standard sixteen, then the extended ones.
const NamedColor COLORS[] = {
    {0x000000, u"مشکی"},      {0x000080, u"زرشکی"},      {0x008000, u"سبز"},       {0x008080, u"زیتونی"},
    {0x800000, u"سرمه ای"},   {0x800080, u"بنفش"},       {0x808000, u"سبز آبی"},   {0x808080, u"خاکستری"},
    {0xC0C0C0, u"نقره ای"},   {0x0000FF, u"قرمز"},       {0x00FF00, u"سبز روشن"},  {0x00FFFF, u"زرد"},
    {0xFF0000, u"آبی"},       {0xFF00FF, u"سرخابی"},     {0xFFFF00, u"فیروزه ای"}, {0xFFFFFF, u"سفید"},
    {0xC0DCC0, u"سبز کمرنگ"}, {0xF0CAA6, u"آبی آسمانی"}, {0xF0FBFF, u"کرم"},       {0xA4A0A0, u"خاکستری میانه"},
};

// A 16×12 colour chip; with a 1 px pen, drawRect(0, 0, 15, 11) covers exactly the outer pixels.
QIcon swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(Durvan::colorFromTColor(color));
    QPainter p(&pixmap);
    // A mid grey edge shows on the light list and the dark one alike: black on the dark theme's
    // black would leave the black swatch unseen.
    p.setPen(QColor(0x9A, 0x9A, 0x9A));
    p.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}
} // namespace

// The custom entry is added last with no data; handleActivated recognises it by that invalid data.
QVECColorBox::QVECColorBox(QWidget *parent) : QComboBox(parent)
{
    setMaxVisibleItems(14);
    for (const NamedColor &c : COLORS)
        addColor(c.color, QString::fromUtf16(c.name));
    addItem(u"رنگ دلخواه..."_s);
    connect(this, &QComboBox::activated, this, &QVECColorBox::handleActivated);
}

int QVECColorBox::addColor(TColor color, const QString &name)
{
    // Before any custom colour exists m_customIndex is -1 and colours append. Afterwards they go
    // in before the custom entry, and the index moves up with it. For example, 20 colours put the
    // custom entry at 20; inserting at 20 moves it to 21.
    const int index = m_customIndex >= 0 ? m_customIndex : count();
    insertItem(index, swatch(color), name, color);
    if (m_customIndex >= 0)
        ++m_customIndex;
    return index;
}

void QVECColorBox::addDefaultEntry(TColor value, const QString &name)
{
    // The entry goes first, so a tracked custom entry moves down one.
    insertItem(0, name, value);
    if (m_customIndex >= 0)
        ++m_customIndex;
}

TColor QVECColorBox::selectedColor() const
{
    const QVariant data = currentData();
    // The custom entry or an empty box reads as 0.
    return data.isValid() ? data.toInt() : 0;
}

void QVECColorBox::selectColor(TColor color)
{
    int index = findData(color);
    if (index < 0)
    {
        if (m_customIndex < 0)
            m_customIndex = count() - 1;
        // Unlisted colours are named "$" followed by six zero-padded, upper-case hex digits.
        index = addColor(color, u"$%1"_s.arg(color, 6, 16, QChar(u'0')).toUpper());
    }
    setCurrentIndex(index);
}

void QVECColorBox::handleActivated(int index)
{
    // A cancelled dialog returns without emitting colorPicked.
    if (!itemData(index).isValid())
    {
        const QColor chosen = QColorDialog::getColor(Durvan::colorFromTColor(selectedColor()), this);
        if (!chosen.isValid())
            return;
        selectColor(Durvan::tcolorFromColor(chosen));
    }
    emit colorPicked(selectedColor());
}

QVECFontBox::QVECFontBox(QWidget *parent) : TQVComboBox(parent)
{
    setMaxVisibleItems(70);
    addItem(u"Tahoma"_s);
}

void QVECFontBox::showPopup()
{
    // Fewer than three items means only the placeholder is there. The list is then replaced by all
    // families, and the previous name is reselected; if it is missing, findText gives -1 and
    // nothing is selected.
    if (count() < 3)
    {
        const QString current = currentText();
        clear();
        addItems(QFontDatabase::families());
        setCurrentIndex(findText(current));
    }
    TQVComboBox::showPopup();
}

QVECResizer::QVECResizer(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(3);
    setCursor(Qt::SizeVerCursor);
}

void QVECResizer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Durvan::colorFromTColor(0x999999));
    p.setPen(Durvan::colorFromTColor(0xCCCCCC));
    p.drawText(rect(), Qt::AlignCenter, u". . . . ."_s);
}

void QVECResizer::mouseMoveEvent(QMouseEvent *event)
{
    // Emits the pointer's y in the bar's own coordinates while the left button is held; the
    // receiver turns it into a height change.
    if (event->buttons() & Qt::LeftButton)
        emit dragged(static_cast<int>(event->position().y()));
}
