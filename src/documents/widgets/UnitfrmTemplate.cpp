/*
 * Builds the templates popup and routes its buttons to a TemplateList and to the window's document
 * commands. The buttons do nothing until ShowList has created the list for a folder and sheet.
 * Each successful change reads the file again through refill, so the popup shows what the file
 * holds. Refusals become messages through accepted(). The tell and ask methods clear m_allowExit
 * while a prompt is open, so the popup does not hide itself when the prompt takes activation.
 * Otherwise, Escape or losing activation hides it.
 */
#include "documents/widgets/UnitfrmTemplate.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "documents/DocumentTexts.h"
#include "documents/TemplateCommands.h"
#include "foundation/widgets/QVHelpButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/ShellPrompts.h"

using namespace Qt::Literals::StringLiterals;
namespace Texts = Durvan::DocumentTexts;

namespace
{
constexpr int POPUP_WIDTH = 317;
constexpr int POPUP_HEIGHT = 343;

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}
} // namespace

TfrmTemplate::TfrmTemplate(ITemplateCommands &commands, IShellPrompts &prompts, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_commands(commands), m_prompts(prompts)
{
    setObjectName(u"frmTemplate"_s);
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(POPUP_WIDTH, POPUP_HEIGHT);
    setAutoFillBackground(true);

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    lstTemplates = new QListWidget(frame);
    lstTemplates->setObjectName(u"lstTemplates"_s);
    edtNewName = new TQVEdit(frame);
    edtNewName->setObjectName(u"edtNewName"_s);
    edtNewName->setPlaceholderText(Texts::TemplateNameHint);
    // The box accepts 40 characters while NewTemplate checks 30 after trimming, so an overlong
    // name is refused with the length message rather than cut off.
    edtNewName->setMaxLength(static_cast<int>(TemplateList::MaxNameLength) + 10);
    // The list file separates names by "," and keys by "=": neither can be typed.
    edtNewName->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[^,=]*"_s), edtNewName));
    btnAdd = makeButton(u"btnAdd"_s, Texts::TemplateAdd, frame);
    btnOpen = makeButton(u"btnOpen"_s, Texts::TemplateOpen, frame);
    btnAppend = makeButton(u"btnAppend"_s, Texts::TemplateAppend, frame);
    btnDefault = makeButton(u"btnDefault"_s, Texts::TemplateDefault, frame);
    btnDelete = makeButton(u"btnDelete"_s, Texts::TemplateDelete, frame);
    btnHelp = new TQVHelpButton(frame);
    btnHelp->setObjectName(u"btnHelp"_s);
    btnHelp->setProperty("HelpKeyword", u"templates.templates"_s);

    auto *addRow = new QHBoxLayout;
    addRow->addWidget(edtNewName, 1);
    addRow->addWidget(btnAdd);
    auto *buttons = new QHBoxLayout;
    for (QWidget *button : {static_cast<QWidget *>(btnOpen), static_cast<QWidget *>(btnAppend),
                            static_cast<QWidget *>(btnDefault), static_cast<QWidget *>(btnDelete)})
        buttons->addWidget(button);
    buttons->addWidget(btnHelp);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(addRow);
    layout->addWidget(lstTemplates, 1);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmTemplate::OnAddClick);
    // Return in the name box adds a template, just as the button does.
    connect(edtNewName, &QLineEdit::returnPressed, this, &TfrmTemplate::OnAddClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmTemplate::OnOpenClick);
    // A double-click opens the template, like the Open button.
    connect(lstTemplates, &QListWidget::itemDoubleClicked, this, &TfrmTemplate::OnOpenClick);
    connect(btnAppend, &QPushButton::clicked, this, &TfrmTemplate::OnAppendClick);
    connect(btnDefault, &QPushButton::clicked, this, &TfrmTemplate::OnDefaultClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmTemplate::OnDeleteClick);
}

void TfrmTemplate::ShowList(const QString &templatesFolder, const QString &sheetId)
{
    // Each call makes a new list, so a different folder or sheet replaces the previous one
    // entirely.
    m_list = std::make_unique<TemplateList>(templatesFolder, sheetId);
    refill();
}

void TfrmTemplate::refill()
{
    // The box is cleared first, so a popup without a list shows nothing.
    lstTemplates->clear();
    if (!m_list)
        return;
    // The file is read again each time, so changes made by another program show up.
    m_list->ReadList();
    lstTemplates->addItems(m_list->lines());
}

void TfrmTemplate::tell(const QString &text)
{
    // The prompt takes activation from the popup; with m_allowExit false, changeEvent leaves the
    // popup open under the message.
    m_allowExit = false;
    m_prompts.ShowMessage(text);
    m_allowExit = true;
}

bool TfrmTemplate::ask(const QString &text)
{
    m_allowExit = false;
    const bool yes = m_prompts.AskYesNo(text);
    m_allowExit = true;
    return yes;
}

bool TfrmTemplate::accepted(TemplateList::Refusal refusal)
{
    if (refusal == TemplateList::Refusal::None)
        return true;
    // A refusal with no text, such as SaverTold, shows no message and still counts as not
    // accepted.
    if (const QString text = TemplateList::RefusalText(refusal); !text.isEmpty())
        tell(text);
    return false;
}

int TfrmTemplate::selectedIndex()
{
    const int row = lstTemplates->currentRow();
    // Rows beyond the names are the single "nothing found" line of an empty list. A current row
    // that is not selected also counts as no selection.
    if (!m_list || row < 0 || row >= m_list->names().size() || !lstTemplates->currentItem()->isSelected())
    {
        tell(Texts::NothingFound);
        return -1;
    }
    return row;
}

void TfrmTemplate::OnAddClick()
{
    if (!m_list)
        return;
    const auto save = [this](const QString &path) { return m_commands.SaveTemplate(path); };
    if (accepted(m_list->NewTemplate(edtNewName->text(), save)))
    {
        edtNewName->clear();
        refill();
    }
}

void TfrmTemplate::OnOpenClick()
{
    const int index = selectedIndex();
    QString path;
    if (index < 0 || !accepted(m_list->FileOf(index, path)))
        return;
    // The popup goes away before the command replaces or extends the invoice.
    hide();
    m_commands.CallUpTemplate(path);
}

void TfrmTemplate::OnAppendClick()
{
    const int index = selectedIndex();
    QString path;
    if (index < 0 || !accepted(m_list->FileOf(index, path)))
        return;
    hide();
    m_commands.AppendTemplate(path);
}

void TfrmTemplate::OnDefaultClick()
{
    const int index = selectedIndex();
    // refill shows the "*" at its new place.
    if (index >= 0 && accepted(m_list->ToggleDefault(index)))
        refill();
}

void TfrmTemplate::OnDeleteClick()
{
    const int index = selectedIndex();
    // Deleting asks first; a No leaves both the entry and its file alone.
    if (index < 0 || !ask(Texts::TemplateDeleteQuestion))
        return;
    if (accepted(m_list->Remove(index)))
        refill();
}

void TfrmTemplate::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Losing activation hides the popup, unless one of its own prompts took it (m_allowExit is
    // false) or it is already hidden.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_allowExit && isVisible())
        hide();
}

void TfrmTemplate::keyPressEvent(QKeyEvent *event)
{
    // Escape reaches here from every part of the popup: the list, the name box and the buttons
    // leave it to their window.
    if (event->key() == Qt::Key_Escape && m_allowExit)
    {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}
