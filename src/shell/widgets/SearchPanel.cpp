/*
 * SearchPanel is a frame with a text box, a column box and a button. Editing either box, or
 * calling setTarget, sets FSearchChanged, and the next find then restarts m_search with the
 * current text and column. Search first shows the hidden panel and focuses its text box. Once the
 * panel is visible, each call finds the next match in the target's model, passes over columns the
 * target does not show, and selects the cell it finds. When nothing more is found, it offers to
 * start again.
 */
#include "shell/widgets/SearchPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "documents/DocumentTexts.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

SearchPanel::SearchPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"pnlSearch"_s);
    setFrameShape(QFrame::StyledPanel);
    edtSerach = new QLineEdit(this);
    edtSerach->setObjectName(u"edtSerach"_s);
    cmbSearchColumn = new QComboBox(this);
    cmbSearchColumn->setObjectName(u"cmbSearchColumn"_s);
    btnSearch = new QToolButton(this);
    btnSearch->setObjectName(u"btnSearch"_s);
    btnSearch->setText(Durvan::DocumentTexts::SearchCaption);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(edtSerach, 1);
    row->addWidget(cmbSearchColumn);
    row->addWidget(btnSearch);

    // A change only sets the flag, so the search restarts at the next find and not while the user
    // types; while nothing changes, each find goes on from the last match.
    connect(edtSerach, &QLineEdit::textChanged, this, [this] { FSearchChanged = true; });
    connect(edtSerach, &QLineEdit::returnPressed, this, &SearchPanel::Search);
    connect(cmbSearchColumn, &QComboBox::currentIndexChanged, this, [this] { FSearchChanged = true; });
    connect(btnSearch, &QToolButton::clicked, this, &SearchPanel::Search);
}

void SearchPanel::setTarget(ISearchTarget *target, IShellPrompts *prompts)
{
    m_target = target;
    m_prompts = prompts;
    FSearchChanged = true;
}

void SearchPanel::Search()
{
    if (!isVisible())
    {
        show();
        edtSerach->setFocus();
        return;
    }
    find();
}

void SearchPanel::find()
{
    TQVGrideModel *model = m_target ? m_target->SearchModel() : nullptr;
    if (!model)
        return;
    if (FSearchChanged)
    {
        const QVariant column = cmbSearchColumn->currentData();
        // An item with no data counts as -1, which means all columns.
        m_search.Start(edtSerach->text(), column.isValid() ? column.toInt() : -1);
        FSearchChanged = false;
    }
    const std::optional<QPoint> found =
        m_search.FindNext(*model, [this](int col) { return m_target->ColumnShown(col); });
    if (found)
    {
        m_target->SelectCell(found->x(), found->y());
        return;
    }
    // Declining ends the search. Accepting restarts it from the beginning, and a second miss asks
    // again.
    if (m_prompts && m_prompts->AskYesNo(Durvan::DocumentTexts::SearchRestart, Durvan::DocumentTexts::SearchCaption))
    {
        FSearchChanged = true;
        find();
    }
}
