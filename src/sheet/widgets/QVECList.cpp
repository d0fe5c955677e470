/*
 * Shows an EndCalcFieldList as a vertical stack of TQVEC widgets and keeps the stack in step with
 * the list's signals. fieldAdded creates a widget, and aboutToClear deletes every widget and row
 * box. Fields whose RowOf is negative sit directly in the stack above the closing stretch; others
 * share the TGroupBox kept for their row. The widget at position i in m_items belongs to field i.
 * The list's OnChange is relayed with the matching widget.
 */
#include "sheet/widgets/QVECList.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/widgets/QVUI.h"
#include "sheet/widgets/QVEC.h"

using namespace Qt::Literals::StringLiterals;

TGroupBox::TGroupBox(QWidget *parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    // The trailing stretch keeps fields packed at the start of the right-to-left row.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    // Starting height from the font; Arrange replaces it once a field is visible.
    setFixedHeight(QFontMetrics(font()).height() + 10);
}

void TGroupBox::AddField(TQVEC *field)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    // Insert position equals the count of fields so far, which keeps every field before the
    // stretch.
    row->insertWidget(static_cast<int>(m_fields.size()), field, 0, Qt::AlignVCenter);
    m_fields.append(field);
    Arrange();
}

// Every field is fixed to its natural width. The box takes the height of its tallest visible field
// and hides when none is visible; with none visible the old height is kept.
void TGroupBox::Arrange()
{
    int height = 0;
    bool anyVisible = false;
    for (TQVEC *field : std::as_const(m_fields))
    {
        field->setFixedWidth(field->NaturalWidth());
        if (field->Field().Visible())
        {
            anyVisible = true;
            height = std::max(height, field->height());
        }
    }
    if (height > 0)
        setFixedHeight(height);
    setVisible(anyVisible);
}

void TGroupBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Forces the row to relayout at the new size.
    layout()->invalidate();
}

TQVECList::TQVECList(EndCalcFieldList &fields, QWidget *parent) : QScrollArea(parent), m_fields(fields)
{
    setObjectName(u"ECControls"_s);
    resize(500, 300);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setLayoutDirection(Qt::RightToLeft);
    m_body = new QWidget(this);
    m_stack = new QVBoxLayout(m_body);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_stack->addStretch(1);
    setWidget(m_body);
    connect(&m_fields, &EndCalcFieldList::fieldAdded, this, &TQVECList::handleFieldAdded);
    connect(&m_fields, &EndCalcFieldList::aboutToClear, this, &TQVECList::handleCleared);
    // Relays a field change as the widget that shows that field.
    connect(&m_fields, &EndCalcFieldList::OnChange, this, [this](EndCalcField *field) {
        for (TQVEC *item : m_items)
        {
            if (&item->Field() == field)
                emit OnChange(item);
        }
    });
    // Visibility changes can empty or resize a row, so every box is rearranged before sorting.
    connect(&m_fields, &EndCalcFieldList::visibilityChanged, this, [this] {
        for (TGroupBox *box : m_groupBoxs)
            box->Arrange();
        Sort();
    });
    // Fields already in the list when it is wrapped get their widgets here.
    for (int i = 0; i < m_fields.Count(); ++i)
        handleFieldAdded(i);
}

TQVECList::~TQVECList()
{
    // The field widgets show fields the list owns: they go first.
    handleCleared();
}

TQVEC *TQVECList::AddItem(const QString &iFieldName, const QString &iCaption, const QString &iDefVaue,
                          const QString &iAttrib, const QString &iVisibleExp, int iCapWidth, int iMaxWidth)
{
    m_fields.AddItem(iFieldName, iCaption, iDefVaue, iAttrib, iVisibleExp, iCapWidth, iMaxWidth);
    // The widget is created in handleFieldAdded through the fieldAdded signal; the last one in
    // m_items is returned as this field's widget.
    return m_items.back();
}

void TQVECList::handleFieldAdded(int index)
{
    auto *item = new TQVEC(&m_fields.Item(index), m_body);
    item->setShowBottomBorder(m_showBottomBorder);
    item->ApplyTheme(m_theme);
    m_items.push_back(item);
    const int row = m_fields.RowOf(index);
    // One slot before the last, so the closing stretch stays at the end.
    const int insertAt = m_stack->count() - 1; // before the closing stretch
    if (row < 0)
    {
        m_stack->insertWidget(insertAt, item);
        return;
    }
    // The box for row n is kept at m_groupBoxs[n], and its row is also stored in the Tag property.
    if (row >= static_cast<int>(m_groupBoxs.size()))
    {
        auto *box = new TGroupBox(m_body);
        box->setProperty("Tag", row);
        m_groupBoxs.push_back(box);
        m_stack->insertWidget(insertAt, box);
    }
    m_groupBoxs.at(static_cast<std::size_t>(row))->AddField(item);
}

void TQVECList::Clear()
{
    // Widgets go through aboutToClear, not here.
    m_fields.Clear();
}

void TQVECList::handleCleared()
{
    // Field widgets live inside the boxes, so deleting a box first would delete them too; deleting
    // them before the boxes avoids deleting them twice.
    for (TQVEC *item : m_items)
        delete item;
    m_items.clear();
    for (TGroupBox *box : m_groupBoxs)
        delete box;
    m_groupBoxs.clear();
}

Durvan::Result<ECAmount> TQVECList::CalculateAll(ECAmount iNum, ECAmount iBaseNum)
{
    return m_fields.CalculateAll(iNum, iBaseNum);
}

bool TQVECList::GetSetValues(const QString &iName, QString &ioRetValue, bool GetSet, const QString &iValue)
{
    return m_fields.GetSetValues(iName, ioRetValue, GetSet, iValue);
}

void TQVECList::UpdateVisiblesByVisibleLogics()
{
    m_fields.UpdateVisiblesByVisibleLogics();
}

void TQVECList::Sort()
{
    // With no visible field, nothing is rearranged and OnSort is not emitted.
    const bool anyVisible =
        std::any_of(m_items.begin(), m_items.end(), [](const TQVEC *item) { return item->Field().Visible(); });
    if (!anyVisible)
        return;
    for (TGroupBox *box : m_groupBoxs)
        box->Arrange();
    m_stack->invalidate();
    emit OnSort();
}

int TQVECList::ItemsHeight() const
{
    int height = 0;
    int lastRow = -1;
    for (int i = 0; i < Count(); ++i)
    {
        if (!m_fields.Item(i).Visible())
            continue;
        // Consecutive fields of one row count their box once. With rows -1, 0, 0, -1 all visible,
        // the height is the first widget's, plus box 0's, plus the last widget's.
        const int row = m_fields.RowOf(i);
        if (row < 0)
            height += m_items.at(static_cast<std::size_t>(i))->height();
        else if (row != lastRow)
            height += m_groupBoxs.at(static_cast<std::size_t>(row))->height();
        lastRow = row;
    }
    return height;
}

void TQVECList::setShowBottomBorder(bool value)
{
    m_showBottomBorder = value;
    // Existing widgets take the new setting; later ones get it in handleFieldAdded.
    for (TQVEC *item : m_items)
        item->setShowBottomBorder(value);
    update();
}

bool TQVECList::ApplyTheme(TQVTheme theme)
{
    // The theme is kept so widgets created later get it too; the function always returns true.
    m_theme = theme;
    const TColor panel = Durvan::ThemeColorOf(Durvan::trFieldPanel, theme);
    Durvan::SetWidgetColors(m_body, panel, Durvan::ThemeColorOf(Durvan::trText, theme));
    m_body->setAutoFillBackground(true);
    for (TQVEC *item : m_items)
        item->ApplyTheme(theme);
    return true;
}
