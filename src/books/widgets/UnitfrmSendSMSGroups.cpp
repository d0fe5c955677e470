// The send window's recipients: the groups, the numbers of the current group and the customer
// book, with their search boxes and drag reordering.
#include "books/widgets/UnitfrmSendSMS.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/SmsNumbers.h"
#include "books/SmsStore.h"
#include "books/WebServiceTexts.h"
#include "books/widgets/SmsListBox.h"
#include "books/widgets/WebServiceUi.h"
#include "foundation/widgets/DurvanDialogs.h"

using namespace Qt::Literals::StringLiterals;
namespace T = WebServiceTexts;
using WebServiceUi::SmallButton;

namespace
{
// Text colour for a search box whose text marks no line; Search first resets the box to the
// window's text colour, so this red stays only until the next search.
const QColor NO_MATCH(0xDD, 0x22, 0x22);

// Gives the panel a vertical layout with no margins and 4 px spacing. Because the layout is built
// with the panel as its parent, it also becomes the panel's layout.
QVBoxLayout *column(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return layout;
}

// The text a list shows and the line it keeps under LineRole are held apart, so they can differ.
// btnAddNumberClick, for instance, stores a full line with empty shown text.
QListWidgetItem *addLine(TSmsListBox *list, const QString &line, const QString &shown)
{
    auto *item = new QListWidgetItem(shown, list);
    item->setData(TSmsListBox::LineRole, line);
    return item;
}
} // namespace

// Creates the groups, numbers and customer columns plus the arrow between them, and fills the
// member pointers that the click handlers below dereference. It must run before any of those
// handlers, and it wires every command of the panel.
QWidget *TfrmSendSMS::buildRecipients()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pnlRecipients"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);

    auto *groups = new QWidget(panel);
    auto *groupColumn = column(groups);
    auto *groupTools = new QHBoxLayout;
    auto *addGroup = SmallButton(u"btnAddGroup"_s, u"+"_s, groups);
    auto *deleteGroup = SmallButton(u"btnDeleteGroup"_s, u"-"_s, groups);
    auto *renameGroup = SmallButton(u"btnRenameGroup"_s, u"✎"_s, groups);
    groupTools->addWidget(addGroup);
    groupTools->addWidget(deleteGroup);
    groupTools->addWidget(renameGroup);
    groupTools->addStretch(1);
    groupColumn->addLayout(groupTools);
    lstGroups = new TSmsListBox(groups);
    lstGroups->setObjectName(u"lstGroups"_s);
    lstGroups->setItemDelegate(new TSmsNameDelegate(false, lstGroups));
    lstGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    groupColumn->addWidget(lstGroups, 1);

    auto *numbers = new QWidget(panel);
    auto *numberColumn = column(numbers);
    auto *numberTools = new QHBoxLayout;
    btnToggleAddNumber = SmallButton(u"btnToggleAddNumber"_s, u"+"_s, numbers);
    auto *deleteNumber = SmallButton(u"btnDeleteNumber"_s, u"-"_s, numbers);
    auto *numbersMenu = SmallButton(u"btnNumbersMenu"_s, u"≡"_s, numbers);
    // The menu belongs to the "≡" button and is opened just below it by that button's click.
    mnuNumbers = new QMenu(numbersMenu);
    QAction *paste = mnuNumbers->addAction(T::PasteMenu);
    paste->setObjectName(u"mnuPaste"_s);
    numberTools->addWidget(btnToggleAddNumber);
    numberTools->addWidget(deleteNumber);
    numberTools->addStretch(1);
    numberTools->addWidget(numbersMenu);
    numberColumn->addLayout(numberTools);
    pnlAddNumber = new QWidget(numbers);
    pnlAddNumber->setObjectName(u"pnlAddNumber"_s);
    auto *addBar = new QVBoxLayout(pnlAddNumber);
    addBar->setContentsMargins(0, 0, 0, 0);
    edtAddPhone = new QLineEdit(pnlAddNumber);
    edtAddPhone->setObjectName(u"edtAddPhone"_s);
    edtAddPhone->setLayoutDirection(Qt::LeftToRight);
    edtAddPhone->setPlaceholderText(T::NumberWord);
    edtAddName = new QLineEdit(pnlAddNumber);
    edtAddName->setObjectName(u"edtAddName"_s);
    btnAddNumber = SmallButton(u"btnAddNumber"_s, u"+"_s, pnlAddNumber);
    // Stays disabled until the phone box holds some text.
    btnAddNumber->setEnabled(false);
    addBar->addWidget(edtAddPhone);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(edtAddName, 1);
    nameRow->addWidget(btnAddNumber);
    addBar->addLayout(nameRow);
    // Hidden until the "+" toggle opens it.
    pnlAddNumber->setVisible(false);
    numberColumn->addWidget(pnlAddNumber);
    lstNumbers = new TSmsListBox(numbers);
    lstNumbers->setObjectName(u"lstNumbers"_s);
    lstNumbers->setItemDelegate(new TSmsNumberDelegate(lstNumbers));
    numberColumn->addWidget(lstNumbers, 1);
    edtSearchNumbers = WebServiceUi::SearchBox(u"edtSearchNumbers"_s, numbers);
    numberColumn->addWidget(edtSearchNumbers);

    auto *toGroup = SmallButton(u"btnAddFromCustomers"_s, u">"_s, panel, T::AddToGroupHint);
    // It points from the customer book at the left to the group's numbers at the right.
    toGroup->setLayoutDirection(Qt::LeftToRight);

    auto *customers = new QWidget(panel);
    auto *customerColumn = column(customers);
    auto *customerTools = new QHBoxLayout;
    auto *check = SmallButton(u"btnCheckCustomers"_s, u"■"_s, customers);
    auto *uncheck = SmallButton(u"btnUncheckCustomers"_s, u"□"_s, customers);
    auto *selectAll = SmallButton(u"btnSelectAllCustomers"_s, u"::"_s, customers);
    customerTools->addWidget(check);
    customerTools->addWidget(uncheck);
    customerTools->addWidget(selectAll);
    customerTools->addStretch(1);
    customerColumn->addLayout(customerTools);
    lstAllNumbers = new TSmsListBox(customers);
    lstAllNumbers->setObjectName(u"lstAllNumbers"_s);
    lstAllNumbers->setItemDelegate(new TSmsNumberDelegate(lstAllNumbers));
    customerColumn->addWidget(lstAllNumbers, 1);
    edtSearchAllNumbers = WebServiceUi::SearchBox(u"edtSearchAllNumbers"_s, customers);
    customerColumn->addWidget(edtSearchAllNumbers);

    // Right to left: the groups at the right, then their numbers, the customer book at the left.
    row->addWidget(groups, 2);
    // The stretch factors 2, 3 and 3 share spare width roughly 2:3:3, so 800 px spare gives the
    // groups about 200 px and each number list about 300 px. The arrow button keeps its own size.
    row->addWidget(numbers, 3);
    row->addWidget(toGroup, 0, Qt::AlignVCenter);
    row->addWidget(customers, 3);

    connect(addGroup, &QToolButton::clicked, this, &TfrmSendSMS::btnAddGroupClick);
    connect(deleteGroup, &QToolButton::clicked, this, &TfrmSendSMS::btnDeleteGroupClick);
    connect(renameGroup, &QToolButton::clicked, this, &TfrmSendSMS::btnRenameGroupClick);
    connect(lstGroups, &QListWidget::itemClicked, this, &TfrmSendSMS::lstGroupsClick);
    connect(lstGroups, &TSmsListBox::lineMoved, this, &TfrmSendSMS::linesReordered);
    // Each click flips the add panel. Opening it shows "×" and focuses the phone box; closing it
    // shows "+" again. The texts already typed are kept either way.
    connect(btnToggleAddNumber, &QToolButton::clicked, this, [this] {
        const bool open = !pnlAddNumber->isVisible();
        pnlAddNumber->setVisible(open);
        btnToggleAddNumber->setText(open ? u"×"_s : u"+"_s);
        if (open)
            edtAddPhone->setFocus();
    });
    connect(edtAddPhone, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnAddNumber->setEnabled(!text.isEmpty()); });
    // Return in the phone box moves to the name box, and Return there adds the number, so a whole
    // entry can be made from the keyboard.
    connect(edtAddPhone, &QLineEdit::returnPressed, this, [this] { edtAddName->setFocus(); });
    connect(edtAddName, &QLineEdit::returnPressed, this, &TfrmSendSMS::btnAddNumberClick);
    connect(btnAddNumber, &QToolButton::clicked, this, &TfrmSendSMS::btnAddNumberClick);
    connect(deleteNumber, &QToolButton::clicked, this, &TfrmSendSMS::btnDeleteNumberClick);
    connect(numbersMenu, &QToolButton::clicked, this,
            [this, numbersMenu] { mnuNumbers->popup(numbersMenu->mapToGlobal(QPoint(0, numbersMenu->height()))); });
    connect(paste, &QAction::triggered, this, [this] { PasteNumbers(QApplication::clipboard()->text()); });
    connect(lstNumbers, &TSmsListBox::lineMoved, this, &TfrmSendSMS::linesReordered);
    connect(toGroup, &QToolButton::clicked, this, &TfrmSendSMS::btnAddFromCustomersClick);
    connect(check, &QToolButton::clicked, this, [this] { SetHighlightedChecked(true); });
    connect(uncheck, &QToolButton::clicked, this, [this] { SetHighlightedChecked(false); });
    connect(selectAll, &QToolButton::clicked, this, [this] { lstAllNumbers->selectAll(); });
    // Pressing an item in any of the three lists ends the running search before the press acts on
    // the list.
    for (TSmsListBox *list : {lstAllNumbers, lstNumbers, lstGroups})
        connect(list, &QListWidget::itemPressed, this, [this] { endSearch(); });
    // Every change of the search text runs the search again on its own list.
    connect(edtSearchAllNumbers, &QLineEdit::textChanged, this,
            [this](const QString &text) { Search(TSearchList::slAllNumbers, text); });
    connect(edtSearchNumbers, &QLineEdit::textChanged, this,
            [this](const QString &text) { Search(TSearchList::slNumbers, text); });
    return panel;
}

// Parses the clicked group's JSON line and refills the numbers list with its Datas, each shown
// exactly as stored. FNumbersChanged is reset without storing, so pasted numbers not yet stored
// are replaced here.
void TfrmSendSMS::lstGroupsClick()
{
    endSearch();
    const int row = lstGroups->currentRow();
    // Returns with no group current, or for a line that is not a list line, leaving the numbers
    // list as it was.
    if (row < 0 || !SmsStore::IsListLine(lstGroups->Line(row)))
        return;
    const std::optional<TPairedNameDatas> group = TPairedNameDatas::FromJson(lstGroups->Line(row));
    if (!group)
    {
        WebServiceUi::ShowError(T::UnreadableLine);
        return;
    }
    lstNumbers->clear();
    for (const QString &line : group->Datas())
        addLine(lstNumbers, line, line);
    FNumbersChanged = false;
}

// Writes every group line of lstGroups to the settings file. On failure it shows the error
// followed by NotSaved, and the lists stay as they are.
void TfrmSendSMS::saveGroups()
{
    const Durvan::Result<void> saved = SmsStore::SaveGroups(m_context.IniPath, lstGroups->Lines());
    if (!saved)
        WebServiceUi::ShowError(saved.error().message + u'\n' + T::NotSaved);
}

// Puts the numbers list into the current group's JSON line and then writes all groups. With no
// current row it only writes the remaining groups. It returns false, writing nothing, only when
// the current line does not parse.
bool TfrmSendSMS::StoreCurrentGroup()
{
    const int row = lstGroups->currentRow();
    if (row >= 0)
    {
        std::optional<TPairedNameDatas> group = TPairedNameDatas::FromJson(lstGroups->Line(row));
        if (!group)
        {
            WebServiceUi::ShowError(T::UnreadableLine);
            return false;
        }
        // Replaces the group's whole number list, so pasted numbers join the store here.
        group->setDatas(lstNumbers->Lines());
        lstGroups->item(row)->setData(TSmsListBox::LineRole, group->AsJson());
    }
    saveGroups();
    FNumbersChanged = false;
    return true;
}

// ShowInputDialog counts as accepted only when it returns 1. The new group starts empty, becomes
// current and is written at once; its name is not checked against the existing groups.
void TfrmSendSMS::btnAddGroupClick()
{
    QString name = T::NewGroupCaption;
    if (Durvan::ShowInputDialog(T::NewGroupPrompt, name, T::NewGroupCaption) != 1)
        return;
    TPairedNameDatas group;
    group.setName(name);
    QListWidgetItem *item = addLine(lstGroups, group.AsJson(), name);
    lstGroups->setCurrentItem(item);
    lstNumbers->clear();
    StoreCurrentGroup();
}

// The name changes in both the shown text and the stored JSON. The numbers come from the stored
// line, so numbers pasted but not yet stored are not written here.
void TfrmSendSMS::btnRenameGroupClick()
{
    const int row = lstGroups->currentRow();
    if (row < 0)
        return;
    std::optional<TPairedNameDatas> group = TPairedNameDatas::FromJson(lstGroups->Line(row));
    if (!group)
    {
        WebServiceUi::ShowError(T::UnreadableLine + u'\n' + T::NotSaved);
        return;
    }
    QString name = group->Name();
    if (Durvan::ShowInputDialog(T::RenameGroupPrompt, name, T::RenameGroupCaption) != 1)
        return;
    group->setName(name);
    lstGroups->item(row)->setText(name);
    lstGroups->item(row)->setData(TSmsListBox::LineRole, group->AsJson());
    saveGroups();
}

void TfrmSendSMS::btnDeleteGroupClick()
{
    const int row = lstGroups->currentRow();
    if (row < 0 || !WebServiceUi::Ask(T::DeleteGroupQuestion, T::DeleteGroupCaption))
        return;
    delete lstGroups->takeItem(row);
    // Without this, the row that becomes current after takeItem would receive the cleared numbers
    // list when StoreCurrentGroup runs.
    lstGroups->setCurrentRow(-1);
    lstNumbers->clear();
    StoreCurrentGroup();
}

// Checks for a duplicate by the line's phone part, or by the whole line when no phone can be read
// from it. The line is added unstored and marked by FNumbersChanged.
void TfrmSendSMS::addNumberLine(const QString &line)
{
    const QString phone = TPairedNumerName::GetNamePhone(line).Phone;
    const QString shownPhone = phone.isEmpty() ? line : phone;
    if (SmsNumbers::ContainsPhone(lstNumbers->Lines(), shownPhone))
    {
        WebServiceUi::ShowMessage(SmsNumbers::DuplicateMessage(shownPhone));
        return;
    }
    addLine(lstNumbers, line, line);
    FNumbersChanged = true;
}

// Needs a current group. It builds the stored line from phone and name, refuses a phone already in
// the group, stores the group right away and clears both boxes only after a successful add.
void TfrmSendSMS::btnAddNumberClick()
{
    if (lstGroups->currentRow() < 0)
    {
        WebServiceUi::ShowMessage(T::ChooseGroupFirst);
        return;
    }
    const QString phone = edtAddPhone->text();
    if (phone.isEmpty())
        return;
    if (SmsNumbers::ContainsPhone(lstNumbers->Lines(), phone))
    {
        WebServiceUi::ShowMessage(SmsNumbers::DuplicateMessage(phone));
        return;
    }
    addLine(lstNumbers, SmsNumbers::Line(phone, edtAddName->text()), QString());
    StoreCurrentGroup();
    edtAddPhone->clear();
    edtAddName->clear();
}

void TfrmSendSMS::btnDeleteNumberClick()
{
    const QList<int> rows = lstNumbers->HighlightedRows();
    if (rows.isEmpty())
        return;
    // The question names only the first highlighted line, even when several are removed.
    const QString question =
        T::DeleteNumberHead + u" \""_s + lstNumbers->Line(rows.first()) + u"\" "_s + T::DeleteNumberTail;
    if (!WebServiceUi::Ask(question, T::DeleteNumberCaption))
        return;
    // Taking rows from the end keeps the other indices valid. For rows 2 and 5 in that order, row
    // 5 goes first; taking row 2 first would shift it to 4.
    for (auto at = rows.crbegin(); at != rows.crend(); ++at)
        delete lstNumbers->takeItem(*at);
    StoreCurrentGroup();
}

// When SplitPasted refuses the text, its message is shown and nothing is added. Otherwise each
// line goes through addNumberLine, so every duplicate is reported and skipped on its own.
void TfrmSendSMS::PasteNumbers(const QString &text)
{
    const SmsNumbers::TPaste paste = SmsNumbers::SplitPasted(text);
    if (!paste.refusal.isEmpty())
    {
        WebServiceUi::ShowMessage(paste.refusal);
        return;
    }
    // Pasted numbers are sent as they stand; they join the group's store at its next storing.
    for (const QString &line : paste.lines)
        addNumberLine(line);
}

// Adds the checked customer lines to the current group. Only when that adds nothing and finds no
// duplicate does it try the highlighted lines. For example, with nothing checked the first pass
// yields 0 and no duplicates, so the selection is used; if every checked line was a duplicate, the
// selection is not tried.
void TfrmSendSMS::btnAddFromCustomersClick()
{
    if (lstGroups->currentRow() < 0)
    {
        WebServiceUi::ShowMessage(T::ChooseGroupFirst);
        return;
    }
    QStringList checked;
    QStringList highlighted;
    for (int row = 0; row < lstAllNumbers->count(); ++row)
    {
        const QListWidgetItem *item = lstAllNumbers->item(row);
        if (item->checkState() == Qt::Checked)
            checked << lstAllNumbers->Line(row);
        if (item->isSelected())
            highlighted << lstAllNumbers->Line(row);
    }
    QStringList lines = lstNumbers->Lines();
    // AddCustomerLines works on this copy of the group's lines. The list is rebuilt from it below
    // only when the result reports a change.
    SmsNumbers::TCustomerAdd result = SmsNumbers::AddCustomerLines(lines, checked);
    if (result.added == 0 && result.duplicates.isEmpty())
        result = SmsNumbers::AddCustomerLines(lines, highlighted);
    if (result.changed)
    {
        lstNumbers->clear();
        for (const QString &line : lines)
            addLine(lstNumbers, line, line);
        StoreCurrentGroup();
    }
    const QString message = SmsNumbers::CustomerAddMessage(result);
    if (!message.isEmpty())
        WebServiceUi::ShowMessage(message);
}

void TfrmSendSMS::SetHighlightedChecked(bool checked)
{
    // Sets the check box of every highlighted customer line, leaving the lines that are not
    // highlighted as they are.
    for (const int row : lstAllNumbers->HighlightedRows())
        lstAllNumbers->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmSendSMS::Search(TSearchList list, const QString &text)
{
    // Any value other than the two number lists, slNone included, picks the templates list and its
    // box.
    TSmsListBox *target = list == TSearchList::slAllNumbers ? lstAllNumbers
                          : list == TSearchList::slNumbers  ? lstNumbers
                                                            : lstTemplates;
    QLineEdit *box = list == TSearchList::slAllNumbers ? edtSearchAllNumbers
                     : list == TSearchList::slNumbers  ? edtSearchNumbers
                                                       : edtSearchTemplates;
    endSearch();
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    box->setPalette(colours);
    // Empty text only ends the previous search and restores the box colour.
    if (text.isEmpty())
        return;
    FInSearchList = list;
    target->setSearchMarked(true);
    int found = 0;
    if (list == TSearchList::slTemplates)
    {
        lstTemplates->setSelectionMode(QAbstractItemView::MultiSelection);
        // Templates match on the name parsed from their JSON; a line that does not parse never
        // matches. The other lists match anywhere in the stored line. QString::contains compares
        // case-sensitively by default.
        found = lstTemplates->MarkLines([&text](const QString &line, const QString &) {
            const std::optional<TSMSTemplate> sms = TSMSTemplate::FromJson(line);
            return sms && sms->Name().contains(text);
        });
    }
    else
    {
        found = target->MarkLines([&text](const QString &line, const QString &) { return line.contains(text); });
    }
    // With no line marked, the box text turns red until the next call.
    if (found == 0)
    {
        colours.setColor(QPalette::Text, NO_MATCH);
        box->setPalette(colours);
    }
}

// Runs when a line is dragged in the groups or the numbers list. The result of saveTemplates is
// not looked at.
void TfrmSendSMS::linesReordered()
{
    // A moved number waits for its group's next storing; the two stores are written now.
    saveGroups();
    saveTemplates();
}
