#pragma once

#include <QFrame>

#include "foundation/widgets/QVUI.h"
#include "shell/quickgoods/GoodsInsertion.h"
#include "shell/quickgoods/QuickGoodsSearch.h"

class QTableWidget;
class QToolButton;

// The list of warehouse goods under (or over) the cell being typed: one row per match, its
// columns lined up with the grid's, and three buttons beside it that put the chosen row into the
// invoice or change its count. It only shows the matches and says which button was pressed.
class QuickGoodsDropDown final : public QFrame, public Durvan::IQuickGoodsDropDown, public IQVTheme
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickGoodsDropDown)

public:
    explicit QuickGoodsDropDown(QWidget *parent = nullptr);

    // The grid's columns: column 0 (the goods' warehouse position) is never shown, the others
    // take the widths given (one less, for the grid line).
    void SetColumns(const QList<int> &widths, int rowHeight);
    // The matches, the first one current; FInQBankSelect starts again.
    void SetMatches(const QList<QuickGoodsMatch> &matches);
    // Moves the current row by `step` within the rows.
    void MoveCurrent(int step);
    bool InQBankSelect() const { return FInQBankSelect; }
    // Hides the list; the arrow keys belong to the grid again.
    void Close();
    int buttonsWidth() const;
    int rowHeight() const;

    bool IsShown() const override;
    int RowCount() const override;
    int CurrentRow() const override;
    int ColumnCount() const override;
    QString Cell(int col, int row) const override;
    void SetCell(int col, int row, const QString &text) override;
    void SetInQBankSelect() override;

    bool ApplyTheme(TQVTheme theme) override;

signals:
    // btnQBankAddToGride or a double click on a row.
    void addRequested();
    void countPlusRequested();
    void countMinusRequested();

private:
    QTableWidget *grdQBank = nullptr;
    QWidget *pnlQBankBtns = nullptr;
    QToolButton *btnQBankAddToGride = nullptr;
    QToolButton *btnQBankCountPlus = nullptr;
    QToolButton *btnQBankCountMinus = nullptr;
    bool FInQBankSelect = false;
};
