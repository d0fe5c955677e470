#pragma once

#include <QFrame>

#include "sheet/GridRowCommands.h"

class IShellPrompts;
class QComboBox;
class QLineEdit;
class QToolButton;
class TQVGrideModel;

// What the search panel searches: the active grid's table, which of its columns are shown, and
// where a found cell is selected.
class ISearchTarget
{
public:
    virtual ~ISearchTarget() = default;
    virtual TQVGrideModel *SearchModel() = 0;
    // A column the sheet gives no width is hidden: matches there are passed over.
    virtual bool ColumnShown(int col) = 0;
    virtual void SelectCell(int col, int row) = 0;
};

// The search over the invoice's rows: a text, "all" or one column (the column box carries each
// item's column, -1 for all), and a button that finds the next cell; at the end it offers to
// start again.
class SearchPanel final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchPanel)

public:
    explicit SearchPanel(QWidget *parent = nullptr);

    // What is searched and who is asked at the end; nothing is searched before.
    void setTarget(ISearchTarget *target, IShellPrompts *prompts);
    // actSearch: shows the panel when hidden, else finds the next cell.
    void Search();
    QLineEdit *textBox() const { return edtSerach; }
    QComboBox *columnBox() const { return cmbSearchColumn; }

private:
    void find();

    ISearchTarget *m_target = nullptr;
    IShellPrompts *m_prompts = nullptr;
    GridSearch m_search;
    bool FSearchChanged = false;
    QLineEdit *edtSerach = nullptr;
    QComboBox *cmbSearchColumn = nullptr;
    QToolButton *btnSearch = nullptr;
};
