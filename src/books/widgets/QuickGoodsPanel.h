#pragma once

#include <functional>
#include <optional>

#include <QFrame>

#include "books/IBooksServices.h"
#include "books/QuickAccess.h"
#include "foundation/widgets/QVUI.h"

class QLabel;
class QMenu;
class QToolButton;
class TQVQBankSlider;

namespace Durvan
{
class Warehouse;
}

// The quick-access side panel of the editing page: a title with "+" and "x", the column of tiles
// and a note while there is none. It keeps the sheet's entries; the main window puts a clicked
// entry into the invoice.
class TQuickGoodsPanel final : public QFrame, public IQuickGoods, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQuickGoodsPanel)

public:
    TQuickGoodsPanel(Durvan::Warehouse &warehouse, QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void LoadQSBankMem(const QStringList &lines) override;
    QStringList SaveQSBankList() const override;
    void FillQSBankSlider() override;
    bool QSBankHasCode(const QString &code) const override;
    void ClearItems() override;
    int AddOrderedGoods(int priceIndex) override;
    void setOnInsert(std::function<void(const QuickGoodsPick &pick)> handler) override;
    void setOnListChanged(std::function<void(const QStringList &lines)> handler) override;
    void setOnAddRequested(std::function<void()> handler) override;
    void setOnCloseRequested(std::function<void()> handler) override;

    bool ApplyTheme(TQVTheme theme) override;

    // How a count typed for a button is read: its number, 0 for a blank, nothing for a text that
    // is no number (the invoice's one reading of number texts). Until one is given, only a plain
    // number is taken.
    void setCountValue(std::function<std::optional<double>(const QString &text)> reading);

    const Durvan::QuickAccessList &entries() const { return m_entries; }
    TQVQBankSlider *slider() const { return m_slider; }
    QMenu *tileMenu() const { return pmQSBankButton; }

    // The slider's events, as the main window handles them.
    void handleTileClick(Qt::MouseButton button, int tile);
    void handleActionClick(Qt::MouseButton button, const QString &value, int tile, int index);
    // The tile menu's commands on the tile in the menu's tag.
    void mnuMoveUpClick();
    void mnuMoveDownClick();
    void mnuDeleteClick();
    void setMenuTile(int tile);

private:
    void listChanged();
    bool menuTileChosen();
    // A button's new value: a number or a calculation the invoice takes for a count; anything
    // else is refused with a message.
    bool takesCount(const QString &value) const;

    Durvan::Warehouse &m_warehouse;
    Durvan::QuickAccessList m_entries;
    TQVQBankSlider *m_slider = nullptr;
    QLabel *pnlQSNote = nullptr;
    QMenu *pmQSBankButton = nullptr;
    int m_menuTile = -1;
    std::function<void(const QuickGoodsPick &)> m_onInsert;
    std::function<void(const QStringList &)> m_onListChanged;
    std::function<void()> m_onAddRequested;
    std::function<void()> m_onCloseRequested;
    std::function<std::optional<double>(const QString &)> m_countValue;
};
