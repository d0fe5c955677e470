/*
 * Owns a row of check boxes laid out from the right edge leftwards and turns their toggles into
 * one OnChange, keeping a single box checked when MultiSelect is off. Each box's index is fixed
 * when it is added and is captured in its toggle handler; only Clear removes boxes. Index-based
 * reads and writes go through item, which returns null out of range, and the 16-bit mask form of
 * the checked set is built by helper functions. Focus leaving the group is detected by watching
 * the application's focus changes.
 */
#include "foundation/widgets/QVCheckBoxGroup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QResizeEvent>

#include "foundation/QVDialogRules.h"
#include "foundation/QVStringTools.h"
#include "foundation/widgets/QVStdCtrls.h"

TQVCheckBoxGroup::TQVCheckBoxGroup(QWidget *parent) : QFrame(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    connect(qApp, &QApplication::focusChanged, this, &TQVCheckBoxGroup::handleFocusChanged);
}

TQVCheckBoxGroup::~TQVCheckBoxGroup()
{
    // The vector owns the boxes, so they are deleted here, before the base class tears down its
    // children.
    Clear();
}

void TQVCheckBoxGroup::Add(const QString &iCaption, bool iChecked)
{
    auto box = std::make_unique<TQVCheckBox>(this);
    const int index = Count();
    box->setCaption(iCaption);
    box->setChecked(iChecked);
    box->setFont(font());
    box->setProperty("Tag", index);
    // Width is the caption's pixel width plus 35 px, for the mark; height is 25.
    box->setGeometry(0, 0, Durvan::TextPixelWidth(iCaption, box->font()) + 35, 25);
    // Attached after the first check state, so adding raises nothing.
    connect(box.get(), &QCheckBox::toggled, this, [this, index] { itemToggled(index); });
    box->show();
    FItems.push_back(std::move(box));
    // Every add lays out the whole row again.
    Sort();
}

void TQVCheckBoxGroup::Clear()
{
    FItems.clear();
}

void TQVCheckBoxGroup::Sort()
{
    // With a width of 300 and boxes 100 and 80 wide, the boxes land at x 200 and x 120.
    int left = width();
    for (const auto &box : FItems)
    {
        left -= box->width();
        box->move(left, 0);
    }
}

void TQVCheckBoxGroup::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    emit OnMouseDown();
}

void TQVCheckBoxGroup::handleFocusChanged(QWidget *old, QWidget *now)
{
    // Counts the group and any of its descendants as inside, so focus moving between boxes raises
    // nothing.
    const bool wasInside = old && (old == this || isAncestorOf(old));
    const bool isInside = now && (now == this || isAncestorOf(now));
    if (wasInside && !isInside)
        emit OnExit();
}

void TQVCheckBoxGroup::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The items keep their distance to the right edge.
    const int shift = event->size().width() - event->oldSize().width();
    // Skips the first resize, which has no real old width. Widening the group by 40 px moves each
    // box 40 px right.
    if (event->oldSize().width() < 0)
        return;
    for (const auto &box : FItems)
        box->move(box->x() + shift, box->y());
}

TQVCheckBox *TQVCheckBoxGroup::item(int index) const
{
    // Returns null for any index outside 0 to Count() - 1; the getters and setters below turn that
    // into an empty caption, false or a failed set.
    return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
}

QString TQVCheckBoxGroup::GetItemCaption(int iIndex) const
{
    const TQVCheckBox *box = item(iIndex);
    return box ? box->Text() : QString();
}

bool TQVCheckBoxGroup::SetItemCaption(int iIndex, const QString &iCaption)
{
    TQVCheckBox *box = item(iIndex);
    if (!box)
        return false;
    box->setCaption(iCaption);
    return true;
}

bool TQVCheckBoxGroup::GetItemChecked(int iIndex) const
{
    const TQVCheckBox *box = item(iIndex);
    return box && box->isChecked();
}

bool TQVCheckBoxGroup::SetItemChecked(int iIndex, bool iChecked)
{
    TQVCheckBox *box = item(iIndex);
    if (!box)
        return false;
    box->setChecked(iChecked);
    return true;
}

QString TQVCheckBoxGroup::SelctedTexts(const QString &iDelimiter) const
{
    QStringList texts;
    for (const auto &box : FItems)
    {
        if (box->isChecked())
            texts.append(box->Text());
    }
    return texts.join(iDelimiter);
}

int TQVCheckBoxGroup::ItemIndex() const
{
    for (int i = 0; i < Count(); ++i)
    {
        if (FItems[static_cast<std::size_t>(i)]->isChecked())
            return i;
    }
    return -1;
}

void TQVCheckBoxGroup::setItemIndex(int value)
{
    for (int i = 0; i < Count(); ++i)
        SetItemChecked(i, i == value);
}

quint16 TQVCheckBoxGroup::SelectedItems() const
{
    QList<bool> checked;
    for (const auto &box : FItems)
        checked.append(box->isChecked());
    // Builds the 16-bit mask from one flag per box, in list order.
    return Durvan::CheckedItemsMask(checked);
}

void TQVCheckBoxGroup::setSelectedItems(quint16 value)
{
    // Gives the helper Count(), so it returns one state per box.
    const QList<bool> states = Durvan::CheckedItemsFromMask(value, Count());
    for (int i = 0; i < Count(); ++i)
        SetItemChecked(i, states.at(i));
}

void TQVCheckBoxGroup::itemToggled(int index)
{
    // The setChecked calls below raise toggled again; this flag makes those nested calls return at
    // once.
    if (FInSetItems)
        return;
    if (!FMultiSelect)
    {
        // A single choice: the changed item ends checked and alone, also when it was unchecked.
        FInSetItems = true;
        for (int i = 0; i < Count(); ++i)
        {
            TQVCheckBox *box = FItems[static_cast<std::size_t>(i)].get();
            box->setChecked(i == index);
        }
        FInSetItems = false;
    }
    // Raised once for each outside toggle, since the nested calls return before reaching it.
    emit OnChange();
}
