#include "shell/widgets/SearchPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "shell/DocumentTexts.h"
#include "shell/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;

SearchPanel::SearchPanel(ISearchTarget &target, IShellPrompts &prompts, QWidget *parent)
    : QFrame(parent), m_target(target), m_prompts(prompts)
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
    SetColumns({}, {});

    connect(edtSerach, &QLineEdit::textChanged, this, [this] { FSearchChanged = true; });
    connect(edtSerach, &QLineEdit::returnPressed, this, &SearchPanel::Search);
    connect(cmbSearchColumn, &QComboBox::currentIndexChanged, this, [this] { FSearchChanged = true; });
    connect(btnSearch, &QToolButton::clicked, this, &SearchPanel::Search);
}

void SearchPanel::SetColumns(const QStringList &captions, const QList<int> &columns)
{
    const QSignalBlocker blocker(cmbSearchColumn);
    cmbSearchColumn->clear();
    cmbSearchColumn->addItem(Durvan::DocumentTexts::SearchAll, -1);
    for (qsizetype i = 0; i < captions.size() && i < columns.size(); ++i)
        cmbSearchColumn->addItem(captions.at(i), columns.at(i));
    cmbSearchColumn->setCurrentIndex(0);
    FSearchChanged = false;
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
    TQVGrideModel *model = m_target.SearchModel();
    if (!model)
        return;
    if (FSearchChanged)
    {
        m_search.Start(edtSerach->text(), cmbSearchColumn->currentData().toInt());
        FSearchChanged = false;
    }
    const std::optional<QPoint> found =
        m_search.FindNext(*model, [this](int col) { return m_target.ColumnShown(col); });
    if (found)
    {
        m_target.SelectCell(found->x(), found->y());
        return;
    }
    if (m_prompts.AskYesNo(Durvan::DocumentTexts::SearchRestart, Durvan::DocumentTexts::SearchCaption))
    {
        FSearchChanged = true;
        find();
    }
}
