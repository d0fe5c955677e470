// The customer window's controls: where they stand, what they are bound to, their menu.
#include "books/widgets/UnitfrmCust.h"

#include <QAction>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/CustomerFields.h"
#include "books/CustomerListModel.h"
#include "books/widgets/BooksControls.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVDBCtrls.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/WindowFit.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::CustomerListModel;

namespace
{
constexpr int NAVIGATOR_HEIGHT = 27;
constexpr int BUTTON_HEIGHT = 32;
constexpr int BUTTON_WIDTH = 110;

// The captions of the list's orders: the warehouse's words for the code, and the same with the
// name in place of the code.
QString sortCaption(int tag)
{
    const QString byCode[] = {u"مرتب سازی بر اساس کد(افزایشی)"_s, u"مرتب سازی بر اساس کد(کاهشی)"_s};
    const QString code = u"کد"_s;
    const QString name = u"نام"_s;
    return tag < 2 ? byCode[tag] : QString(byCode[tag - 2]).replace(code, name);
}

// The bound controls edit the model's text; the hidden telephone and mobile edits hold the stored
// text with its "|", and the kind box shows no kind for a text it does not list.
class CustomerFieldDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
        {
            // findText returns -1 for a text the list does not hold, which leaves the box with no
            // item selected.
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && isStored(editor))
        {
            // Stored edits read StoredRole rather than EditRole, so the hidden phone edit gets the
            // text exactly as it is kept.
            edit->setText(index.data(CustomerListModel::StoredRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
        {
            // With no item selected, currentText is empty, so submitting such a box writes empty
            // text.
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && isStored(editor))
        {
            model->setData(index, edit->text(), CustomerListModel::StoredRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    // Only the hidden phone edits carry this property, which buildFieldsPanel sets.
    static bool isStored(const QWidget *editor) { return editor->property("storedText").toBool(); }
};

TQVColorButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    return Durvan::MakeColorButton(name, caption, QSize(BUTTON_WIDTH, BUTTON_HEIGHT), parent);
}
} // namespace

TCaptionLabel *TfrmCust::addCaptionLabel(const QString &column, const QString &caption)
{
    // The label is named after its column, and RenameCaption and the caption code find it through
    // m_captionLabels.
    auto *label = new TCaptionLabel(u"lbl"_s + column, caption, this);
    connect(label, &TCaptionLabel::renameRequested, this, [this, label] { RenameCaption(label); });
    m_captionLabels.append(label);
    return label;
}

QWidget *TfrmCust::buildFieldsPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pnlFields"_s);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // Slot counter: two slots per grid row, each slot being a caption column and a control column.
    int place = 0;
    // Two fields a line, caption and control each; a wide control takes a line of its own.
    auto put = [&](TCaptionLabel *label, QWidget *control, bool wide = false) {
        // For example, slots 0 and 1 fill row 0 at columns 0 and 2. A wide control arriving at
        // slot 3 moves to slot 4, takes row 2 from column 1 across three columns, and leaves the
        // counter at 6.
        if (wide && place % 2 != 0)
            ++place;
        const int row = place / 2;
        const int col = (place % 2) * 2;
        grid->addWidget(label, row, col, wide ? Qt::AlignTop : Qt::AlignVCenter);
        grid->addWidget(control, row, col + 1, 1, wide ? 3 : 1);
        label->setBuddy(control);
        place += wide ? 2 : 1;
    };
    auto bound = [&](QWidget *control, const QString &column) {
        // The mapping uses the model column for this name, and the mapper's delegate then decides
        // which role is read and written.
        m_mapper->addMapping(control, CustomerListModel::columnOf(column));
    };

    const QStringList memoColumns = {u"CustAdr"_s};
    for (const Durvan::CustomerColumn &field : Durvan::CustomerImportFields())
    {
        TCaptionLabel *label = addCaptionLabel(field.name, field.caption);
        if (Durvan::IsPhoneColumn(field.name))
        {
            // The typed number is shown; the bound edit behind it holds the stored text.
            auto *shown = new TQVEdit(panel);
            shown->setObjectName(u"edt"_s + field.name);
            auto *stored = new TQVEdit(panel);
            stored->setObjectName(u"dbedt"_s + field.name);
            // This property makes CustomerFieldDelegate use StoredRole for this edit.
            stored->setProperty("storedText", true);
            stored->setVisible(false);
            bound(stored, field.name);
            // textChanged also fires when the mapper loads a record, so every record shown
            // refreshes the visible number.
            connect(stored, &QLineEdit::textChanged, this, [this, shown, stored] { mirrorPhone(shown, stored); });
            // textEdited fires only on the user's typing, so loading a record never writes back to
            // it.
            connect(shown, &QLineEdit::textEdited, this,
                    [this, shown, stored](const QString &text) { onPhoneTyped(shown, stored, text); });
            (field.name == u"CustTell"_s ? edtCustTell : edtCustMobile) = shown;
            (field.name == u"CustTell"_s ? dbedtCustTell : dbedtCustMobile) = stored;
            put(label, shown);
            // The field list records the shown edit, not the hidden stored one.
            FFieldsInfo.append({shown, field.caption, field.name});
            continue;
        }
        QWidget *control = nullptr;
        if (memoColumns.contains(field.name))
        {
            auto *memo = new TQVDBMemo(panel);
            memo->setObjectName(u"dbmmo"_s + field.name);
            memo->setTabChangesFocus(true);
            memo->setFixedHeight(52);
            QTextOption option = memo->document()->defaultTextOption();
            option.setTextDirection(Qt::RightToLeft);
            option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
            memo->document()->setDefaultTextOption(option);
            // The memo is bound through its plainText property, since it has no user property like
            // the line edits.
            m_mapper->addMapping(memo, CustomerListModel::columnOf(field.name), "plainText");
            // Only the user's typing is undone step by step: showing a record resets the steps.
            connect(memo->document(), &QTextDocument::undoCommandAdded, this, &TfrmCust::onFieldEdited);
            control = memo;
        }
        else
        {
            auto *edit = new TQVDBEdit(panel);
            edit->setObjectName(u"dbedt"_s + field.name);
            bound(edit, field.name);
            // textEdited ignores text the mapper sets, so showing a record does not mark it as
            // changed.
            connect(edit, &QLineEdit::textEdited, this, &TfrmCust::onFieldEdited);
            control = edit;
        }
        put(label, control, memoColumns.contains(field.name));
        FFieldsInfo.append({control, field.caption, field.name});
    }

    auto *kind = new TQVComboBox(panel);
    kind->setObjectName(u"dbcmbCustType"_s);
    kind->addItems(Durvan::CustomerKinds());
    bound(kind, u"CustType"_s);
    // activated fires only when the user makes a choice, not when the mapper sets the box.
    connect(kind, &QComboBox::activated, this, &TfrmCust::onFieldEdited);
    kind->installEventFilter(this);
    put(addCaptionLabel(u"CustBType"_s, Durvan::CustomerDefaultCaption(u"CustType"_s)), kind);
    auto *company = new TQVDBEdit(panel);
    company->setObjectName(u"dbedtCustCompany"_s);
    bound(company, u"CustCompany"_s);
    connect(company, &QLineEdit::textEdited, this, &TfrmCust::onFieldEdited);
    put(addCaptionLabel(u"CustCompany"_s, Durvan::CustomerDefaultCaption(u"CustCompany"_s)), company);

    // Only the control columns stretch, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

void TfrmCust::buildMenu()
{
    pmMain = new QMenu(this);
    pmMain->setObjectName(u"pmMain"_s);
    mnuNew = pmMain->addAction(u"جدید"_s, this, &TfrmCust::mnuNewClick);
    mnuNew->setObjectName(u"mnuNew"_s);
    mnuNew->setShortcut(QKeySequence(Qt::Key_F5));
    mnuSave = pmMain->addAction(u"ذخیره"_s, this, &TfrmCust::mnuSaveClick);
    mnuSave->setObjectName(u"mnuSave"_s);
    mnuSave->setShortcut(QKeySequence(Qt::Key_F6));
    // The menu is shown only on demand, so the window carries the shortcuts itself.
    addAction(mnuNew);
    addAction(mnuSave);
    pmMain->addSeparator();
    QMenu *sorts = pmMain->addMenu(u"مرتب سازی"_s);
    const QString names[] = {u"mnuSortCodeA"_s, u"mnuSortCodeD"_s, u"mnuSortNameA"_s, u"mnuSortNameD"_s};
    for (int tag = 0; tag < 4; ++tag)
    {
        // The entries are appended in tag order, so an entry's position in m_sortEntries equals
        // its tag, which checkSortEntry relies on.
        QAction *entry = sorts->addAction(sortCaption(tag), this, [this, tag] { SetSortTag(tag); });
        entry->setObjectName(names[tag]);
        entry->setCheckable(true);
        m_sortEntries.append(entry);
    }
    pmMain->addSeparator();
    pmMain->addAction(u"ورود اطلاعات از فایل اکسل"_s, this, &TfrmCust::mnuImportClick)->setObjectName(u"mnuImport"_s);
    pmMain->addAction(u"صادر کردن اطلاعات"_s, this, &TfrmCust::ExportCustomers)->setObjectName(u"mnuExport"_s);
    pmMain->addAction(u"بازنشانی همه عنوان ها"_s, this, &TfrmCust::mnuResetCaptionsClick)
        ->setObjectName(u"mnuResetCaptions"_s);
    pmMain->addSeparator();
    pmMain->addAction(u"حذف کامل همه اطلاعات مشتری/متقاضی ها"_s, this, &TfrmCust::mnuDeleteAllClick)
        ->setObjectName(u"mnuDeleteAll"_s);
}

void TfrmCust::buildControls()
{
    // The mapper must exist before buildFieldsPanel adds its mappings, and it is created first for
    // that reason.
    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setModel(m_model.get());
    m_mapper->setItemDelegate(new CustomerFieldDelegate(m_mapper));
    // AutoSubmit writes a control only when it loses focus, which is why the commands call submit
    // themselves before posting or handing data over.
    m_mapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, TitleHeight + 8, 10, 10);
    layout->setSpacing(8);

    auto *searchRow = new QHBoxLayout;
    edtSearch = new TQVEdit(this);
    edtSearch->setObjectName(u"edtSearch"_s);
    edtSearch->setToolTip(u"انتخاب سریع توسط شماره/کد اشتراک     Enter"_s);
    edtSearch->setPlaceholderText(Durvan::CustomerDefaultCaption(u"CustCode"_s));
    btnSearch = makeButton(u"btnSearch"_s, u"  جستجو  "_s.trimmed(), this);
    btnCancelSearch = makeButton(u"btnCancelSearch"_s, u"×"_s, this);
    btnCancelSearch->setMinimumWidth(BUTTON_HEIGHT);
    btnCancelSearch->setFixedWidth(BUTTON_HEIGHT);
    // Hidden until the search box holds text; the textChanged connection below toggles it.
    btnCancelSearch->setVisible(false);
    searchRow->addWidget(edtSearch, 1);
    searchRow->addWidget(btnSearch);
    searchRow->addWidget(btnCancelSearch);
    layout->addLayout(searchRow);
    connect(edtSearch, &QLineEdit::returnPressed, this, &TfrmCust::btnSearchClick);
    connect(edtSearch, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnCancelSearch->setVisible(!text.isEmpty()); });
    connect(btnSearch, &TQVColorButton::OnClick, this, &TfrmCust::btnSearchClick);
    connect(btnCancelSearch, &TQVColorButton::OnClick, this, &TfrmCust::btnCancelSearchClick);

    layout->addWidget(buildFieldsPanel());

    FDBNavi = new TQVDBNavigator(this);
    FDBNavi->setObjectName(u"FDBNavi"_s);
    FDBNavi->setFixedHeight(NAVIGATOR_HEIGHT);
    FDBNavi->setDataSource(m_mapper);
    // The navigator submits through the mapper; the record itself is posted or dropped here.
    connect(FDBNavi->GetButtons(TNavigateBtn::nbPost), &QToolButton::clicked, this, &TfrmCust::mnuSaveClick);
    // A new record from the navigator is typed into from its code on, as from the menu.
    connect(FDBNavi->GetButtons(TNavigateBtn::nbInsert), &QToolButton::clicked, this, &TfrmCust::focusCode);
    // The cancel remembers the row and then clamps it to the rows that remain. For example,
    // dropping a new sixth record at row 5 leaves five rows, so the mapper lands on row 4. With no
    // rows left, the clamp gives -1.
    connect(FDBNavi->GetButtons(TNavigateBtn::nbCancel), &QToolButton::clicked, this, [this] {
        const int row = currentRow();
        m_model->cancel();
        m_mapper->setCurrentIndex(std::min(row, m_model->rowCount() - 1));
    });
    layout->addWidget(FDBNavi);

    dbgrd1 = new QTableView(this);
    dbgrd1->setObjectName(u"dbgrd1"_s);
    // The header waits hidden while the model's columns come in and all but four are hidden
    // again: a shown header has every column's caption measured each time the columns change.
    dbgrd1->horizontalHeader()->hide();
    dbgrd1->setModel(m_model.get());
    dbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrd1->verticalHeader()->setVisible(false);
    dbgrd1->verticalHeader()->setDefaultSectionSize(24);
    dbgrd1->horizontalHeader()->setHighlightSections(false);
    const QList<std::pair<int, int>> shown = {
        {CustomerListModel::CustCode, 150},
        {CustomerListModel::CustName, 200},
        {CustomerListModel::CustTell, 150},
        {CustomerListModel::CustAdrCity, 200},
    };
    // Every model column is hidden first, so a column added to the model stays out of the grid
    // unless it is listed above.
    for (int column = 0; column < CustomerListModel::ColumnCount; ++column)
        dbgrd1->setColumnHidden(column, true);
    for (int place = 0; place < shown.size(); ++place)
    {
        const auto [column, width] = shown.at(place);
        dbgrd1->setColumnHidden(column, false);
        // The column's current visual position is looked up each time, because earlier moves shift
        // it; each listed column ends at its place in the list.
        dbgrd1->horizontalHeader()->moveSection(dbgrd1->horizontalHeader()->visualIndex(column), place);
        dbgrd1->setColumnWidth(column, width);
    }
    // The last of the four columns takes any width left over.
    dbgrd1->horizontalHeader()->setStretchLastSection(true);
    dbgrd1->horizontalHeader()->show();
    dbgrd1->installEventFilter(this);
    // Picking from the list: a double-click on a customer chooses it, as the button does.
    connect(dbgrd1, &QAbstractItemView::doubleClicked, this, [this] {
        if (FCustFormMode == TCustFormMode::cmSelect)
            btnSelectClick();
    });
    layout->addWidget(dbgrd1, 1);

    auto *buttons = new QHBoxLayout;
    btnSelect = makeButton(u"btnSelect"_s, u"انتخاب"_s, this);
    btnCancel = makeButton(u"btnCancel"_s, u"انصراف"_s, this);
    btnMenu = makeButton(u"btnMenu"_s, u"…"_s, this);
    btnMenu->setMinimumWidth(BUTTON_HEIGHT + 10);
    buildMenu();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    buttons->addWidget(btnMenu);
    layout->addLayout(buttons);
    connect(btnSelect, &TQVColorButton::OnClick, this, &TfrmCust::btnSelectClick);
    connect(btnCancel, &TQVColorButton::OnClick, this, &QDialog::reject);
    connect(btnMenu, &TQVColorButton::OnClick, this, [this] { Durvan::PopupUnder(pmMain, btnMenu); });

    connect(dbgrd1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // While rows come or go the navigator or the window places the record itself.
                if (!m_model->rowsChanging() && current.isValid() && current.row() != m_mapper->currentIndex())
                    setCurrentRow(current.row());
            });
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, [this](int row) {
        // The navigator moved: the record it left is written, as a move by the list or the keys
        // writes it.
        if (!m_model->rowsChanging() && m_model->hasPendingChanges() && m_model->pendingRow() != row)
            (void)m_model->post();
        // The grid follows the mapper only when it shows a different row, which keeps the two
        // signals from triggering each other.
        if (row >= 0 && dbgrd1->currentIndex().row() != row)
            dbgrd1->setCurrentIndex(m_model->index(row, CustomerListModel::CustCode));
        updateCommandStates();
    });
}
