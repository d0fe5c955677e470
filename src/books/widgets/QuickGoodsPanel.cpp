/*
 * Builds the warehouse quick-access panel: a title row with add and close buttons, a slider of
 * tiles, a note shown only while the slider is empty, and one right-click menu shared by all
 * tiles. The entry list m_entries holds the data, and FillQSBankSlider rebuilds every tile from it
 * after a change. listChanged first hands the saved lines to the owner's list-changed handler and
 * then rebuilds. A left click turns an entry into a QuickGoodsPick for the insert handler, while a
 * right click opens the tile menu or edits an action button's count. Every owner handler is
 * checked for being set before it is called.
 */
#include "books/widgets/QuickGoodsPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/Warehouse.h"
#include "books/widgets/BooksControls.h"
#include "books/widgets/QVQBankSlider.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/QVStringTools.h"
#include "foundation/widgets/DurvanDialogs.h"

using namespace Qt::Literals::StringLiterals;

namespace
{
// Shown by menuTileChosen when a menu command runs while m_menuTile is below 0, for instance after
// a confirmed delete has reset it.
const QString NOTHING_CHOSEN = u"موردی انتخاب نشده است!"_s;
// %1 the value typed for a button.
const QString NOT_A_COUNT =
    u"مقدار «%1» عدد نیست؛ تعداد دکمه تغییری نکرد. عددی یا محاسبه‌ای ساده مانند 2x3 بنویسید."_s;
} // namespace

TQuickGoodsPanel::TQuickGoodsPanel(Durvan::Warehouse &warehouse, QWidget *parent)
    : QFrame(parent), m_warehouse(warehouse)
{
    // The style sheet in ApplyTheme selects the panel by this object name, so renaming it drops
    // the panel's theme colours.
    setObjectName(u"pnlQSBank"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    auto *title = new QHBoxLayout;
    auto *caption = new QLabel(u"دسترسی سریع انبار"_s, this);
    caption->setObjectName(u"lblQSBankTitle"_s);
    auto *add = new QToolButton(this);
    add->setObjectName(u"btnQSBankAddItem"_s);
    add->setText(u"+"_s);
    add->setAutoRaise(true);
    auto *close = new QToolButton(this);
    close->setObjectName(u"btnQSBankClose"_s);
    close->setText(u"x"_s);
    close->setAutoRaise(true);
    title->addWidget(caption, 1);
    title->addWidget(add);
    title->addWidget(close);
    column->addLayout(title);

    m_slider = new TQVQBankSlider(this);
    m_slider->setObjectName(u"QSBankSlider"_s);
    // Stretch 1 gives the slider all spare height, which keeps the title row at the top and the
    // note at the bottom.
    column->addWidget(m_slider, 1);
    pnlQSNote =
        new QLabel(u"توسط گزینه + بالا میتوانید مواردی را برای دسترسی سریع به آنها از انبار اضافه نمایید"_s, this);
    pnlQSNote->setObjectName(u"pnlQSNote"_s);
    pnlQSNote->setWordWrap(true);
    pnlQSNote->setAlignment(Qt::AlignCenter);
    column->addWidget(pnlQSNote);

    // A single menu serves every tile; setMenuTile records which tile it acts on before each
    // popup.
    pmQSBankButton = new QMenu(this);
    pmQSBankButton->setObjectName(u"pmQSBankButton"_s);
    pmQSBankButton->addAction(u"حرکت با بالا"_s, this, &TQuickGoodsPanel::mnuMoveUpClick);
    pmQSBankButton->addAction(u"حرکت با پایین"_s, this, &TQuickGoodsPanel::mnuMoveDownClick);
    pmQSBankButton->addAction(u"حذف"_s, this, &TQuickGoodsPanel::mnuDeleteClick);

    // The add and close buttons only forward to the owner's handlers, so without a handler a click
    // does nothing.
    connect(add, &QToolButton::clicked, this, [this] {
        if (m_onAddRequested)
            m_onAddRequested();
    });
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onCloseRequested)
            m_onCloseRequested();
    });
    connect(m_slider, &TQVQBankSlider::OnClick, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int tile) { handleTileClick(button, tile); });
    connect(m_slider, &TQVQBankSlider::OnClickActionBtns, this,
            [this](Qt::MouseButton button, const QString &value, Qt::KeyboardModifiers, int tile, int index) {
                handleActionClick(button, value, tile, index);
            });
    // The copies follow every write of the warehouse, so a tile puts in the goods as they are.
    connect(&m_warehouse, &Durvan::Warehouse::saved, this, [this] {
        // The copies are refreshed before the rebuild, so the tiles show the updated Sharh1 and
        // Code.
        m_entries.RefreshCopies(m_warehouse.items());
        FillQSBankSlider();
    });
    // With no entries loaded yet, this first fill leaves the slider empty and the note visible.
    FillQSBankSlider();
}

void TQuickGoodsPanel::LoadQSBankMem(const QStringList &lines)
{
    // The entries are replaced from the stored lines against the current warehouse items, but the
    // slider is not rebuilt here.
    m_entries.LoadQSBankMem(lines, m_warehouse.items());
}

QStringList TQuickGoodsPanel::SaveQSBankList() const
{
    return m_entries.SaveQSBankList();
}

void TQuickGoodsPanel::FillQSBankSlider()
{
    m_slider->Clear();
    for (const TQSBankMemItem &entry : m_entries.entries())
        m_slider->Add(entry.Data.Sharh1, entry.Data.Code, entry.ActionCaptions);
    // The note is visible exactly while the slider has no tile.
    pnlQSNote->setVisible(m_slider->Items.count() == 0);
}

bool TQuickGoodsPanel::QSBankHasCode(const QString &code) const
{
    return m_entries.QSBankHasCode(code);
}

void TQuickGoodsPanel::ClearItems()
{
    m_entries.clear();
    FillQSBankSlider();
}

int TQuickGoodsPanel::AddOrderedGoods(int priceIndex)
{
    // The list-changed handler runs even when nothing was added. The slider is rebuilt only when
    // added is above 0, so a result of 0 still reports the list but leaves the tiles as they are.
    const int added = m_entries.AddOrdered(m_warehouse.items(), priceIndex);
    if (m_onListChanged)
        m_onListChanged(SaveQSBankList());
    if (added > 0)
        FillQSBankSlider();
    return added;
}

void TQuickGoodsPanel::setOnInsert(std::function<void(const QuickGoodsPick &)> handler)
{
    m_onInsert = std::move(handler);
}

void TQuickGoodsPanel::setOnListChanged(std::function<void(const QStringList &)> handler)
{
    m_onListChanged = std::move(handler);
}

void TQuickGoodsPanel::setOnAddRequested(std::function<void()> handler)
{
    m_onAddRequested = std::move(handler);
}

void TQuickGoodsPanel::setOnCloseRequested(std::function<void()> handler)
{
    m_onCloseRequested = std::move(handler);
}

void TQuickGoodsPanel::listChanged()
{
    // The handler receives the saved lines before the rebuild, so the owner can store them
    // whatever the slider does.
    if (m_onListChanged)
        m_onListChanged(SaveQSBankList());
    FillQSBankSlider();
}

void TQuickGoodsPanel::handleTileClick(Qt::MouseButton button, int tile)
{
    // A tile index the entries no longer hold is ignored; with 3 entries, tile 3 returns here.
    if (tile < 0 || tile >= m_entries.count())
        return;
    if (button == Qt::RightButton)
    {
        // The tile is recorded before the popup because the menu's commands read m_menuTile. The
        // menu then opens at the tile's bottom-left corner.
        setMenuTile(tile);
        TQVQBankSliderButton *shown = m_slider->Items.at(tile);
        pmQSBankButton->popup(shown->mapToGlobal(QPoint(0, shown->height())));
        return;
    }
    if (button == Qt::LeftButton)
        handleActionClick(button, u"1"_s, tile, -1);
}

void TQuickGoodsPanel::handleActionClick(Qt::MouseButton button, const QString &value, int tile, int index)
{
    if (tile < 0 || tile >= m_entries.count())
        return;
    const TQSBankMemItem &entry = m_entries.entries().at(tile);
    // Only a right click on an action button (index 0 or more) edits its value. A right click with
    // index -1 falls through to the left-button test and does nothing.
    if (button == Qt::RightButton && index >= 0)
    {
        QString changed = value;
        // The dialog edits a copy, so cancelling leaves the button's value unchanged.
        if (Durvan::ShowInputDialog(u"مقدار جدید تعداد را وارد کنید"_s, changed,
                                    u"تغییر مقدار دسترسی سریع برای تعداد "_s + value)
            != Durvan::mrOk)
            return;
        // The value goes into the count cell of every row the button adds: a text that is no
        // number would leave the count out of the sums.
        if (!takesCount(changed))
        {
            Durvan::ShowMessageDialog(NOT_A_COUNT.arg(Durvan::IsolatedInItsOwnDirection(changed.trimmed())), QString(),
                                      0);
            return;
        }
        // The new value is stored first; listChanged then saves the list and rebuilds the tiles so
        // the button shows it.
        m_entries.SetActionValue(tile, index, changed);
        listChanged();
        return;
    }
    if (button != Qt::LeftButton || !m_onInsert)
        return;
    QuickGoodsPick pick;
    // pick.fields holds all BANK_FIELD_COUNT fields of the entry's Data, in index order.
    for (int field = 0; field < Durvan::BANK_FIELD_COUNT; ++field)
        pick.fields.append(entry.Data.GetByIndex(field));
    pick.actionField = entry.ActionField;
    pick.priceIndex = entry.PriceIndex;
    pick.value = value;
    m_onInsert(pick);
}

void TQuickGoodsPanel::setCountValue(std::function<std::optional<double>(const QString &text)> reading)
{
    m_countValue = std::move(reading);
}

bool TQuickGoodsPanel::takesCount(const QString &value) const
{
    // A button of no count would add goods without one.
    if (value.trimmed().isEmpty())
        return false;
    // The blank test comes first because the installed reader gives 0 for a blank, which would
    // pass as a count. With no reader set, IsValidNumber decides, so a calculation such as 2x3 is
    // refused.
    return m_countValue ? m_countValue(value).has_value() : Durvan::IsValidNumber(value);
}

void TQuickGoodsPanel::setMenuTile(int tile)
{
    m_menuTile = tile;
    // The tile is also kept as the menu's "Tag" property, so it can be read from the menu object.
    pmQSBankButton->setProperty("Tag", tile);
}

bool TQuickGoodsPanel::menuTileChosen()
{
    if (m_menuTile >= 0)
        return true;
    Durvan::ShowMessageDialog(NOTHING_CHOSEN, QString(), 0);
    return false;
}

void TQuickGoodsPanel::mnuMoveUpClick()
{
    // listChanged runs only when the list reports a move, so a move that changes nothing neither
    // saves nor rebuilds.
    if (menuTileChosen() && m_entries.MoveUp(m_menuTile))
        listChanged();
}

void TQuickGoodsPanel::mnuMoveDownClick()
{
    if (menuTileChosen() && m_entries.MoveDown(m_menuTile))
        listChanged();
}

void TQuickGoodsPanel::mnuDeleteClick()
{
    // The user confirms before the tile is checked. Once the delete is confirmed, m_menuTile goes
    // back to -1, so a later command without a new right click shows NOTHING_CHOSEN.
    if (Durvan::ShowMessageDialog(u"آیا از پاک کردن این مورد مطمئنید؟"_s, QString(), 3) != Durvan::mrYes)
        return;
    if (!menuTileChosen())
        return;
    if (m_entries.Remove(m_menuTile))
        listChanged();
    setMenuTile(-1);
}

bool TQuickGoodsPanel::ApplyTheme(TQVTheme)
{
    // The palette is set first, and the panel's own style sheet then keeps these colours when the
    // window's sheet is applied again.
    Durvan::SetWidgetColors(this, Durvan::ThemeColor(Durvan::trPanel), Durvan::ThemeColor(Durvan::trText));
    Durvan::ThemeToolButtons(this);
    // The window styles its pages with a sheet of its own, and Qt gives the widgets under it their
    // old palettes back whenever that sheet is set again; a sheet of the panel's own holds.
    const QString back = Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trPanel)).name();
    const QString text = Durvan::colorFromTColor(Durvan::ThemeColor(Durvan::trText)).name();
    // The ">" selectors reach only direct QLabel and QToolButton children, the caption, the note
    // and the two title buttons, and leave the slider's tiles to their own styling.
    Durvan::SetStyleSheetIfChanged(
        this,
        u"QFrame#pnlQSBank { background: %1; } QFrame#pnlQSBank > QLabel { color: %2; }"
        u" QFrame#pnlQSBank > QToolButton { color: %2; background: transparent; border: none; padding: 2px 4px; }"_s
            .arg(back, text));
    return false;
}
