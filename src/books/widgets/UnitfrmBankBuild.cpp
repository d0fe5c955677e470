// The warehouse window's controls and menus: where they stand and what they are wired to.
#include "books/widgets/UnitfrmBank.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/IStockReportView.h"
#include "books/WarehouseExport.h"
#include "books/WarehouseListModel.h"
#include "books/widgets/BooksControls.h"
#include "foundation/DurvanDefines.h"
#include "foundation/widgets/HelpLauncher.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "foundation/widgets/WindowFit.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::BankField;
using Durvan::bankFieldNumber;
using Durvan::WarehouseListModel;

namespace
{
// Fixed height for every colour button that makeButton creates. Only the width changes from call
// to call.
constexpr int BUTTON_HEIGHT = 30;
// Fixed height for each of the three memo-sized descriptions that buildFieldsPanel places on grid
// row 4.
constexpr int MEMO_HEIGHT = 46;

// Thin wrapper so the lambdas in buildFieldsPanel can fetch a field's default caption by its field
// number.
QString defaultCaption(int field)
{
    return Durvan::BankFieldDefaultCaption(field);
}

// The stem of a field's control names, as the window spells them ("lblCountEx", "edtCountEx").
QString controlStem(int field)
{
    // Indexed by field number, so the order must follow the numbering behind bankFieldNumber. The
    // 25 stems cover numbers 0 to 24. For example, field 11 gives "CountEx". Sharh3 to Sharh11
    // must stay consecutive, because buildFieldsPanel walks them by adding a slot number to
    // Sharh3.
    static const QString stems[] = {
        u"Code"_s,   u"Sharh"_s,   u"Sharh2"_s,  u"Note"_s,     u"Image"_s,   u"Vahed"_s,     u"Price0"_s,
        u"Price1"_s, u"Price2"_s,  u"Fe"_s,      u"CountMin"_s, u"CountEx"_s, u"Unlimited"_s, u"TaxCode"_s,
        u"Tax"_s,    u"Sharh3"_s,  u"Sharh4"_s,  u"Sharh5"_s,   u"Sharh6"_s,  u"Sharh7"_s,    u"Sharh8"_s,
        u"Sharh9"_s, u"Sharh10"_s, u"Sharh11"_s, u"Count"_s,
    };
    return stems[field];
}

} // namespace

// Every colour button goes through here so all of them share BUTTON_HEIGHT. Calls that pass no
// width, such as btnBack, take the default declared with this method.
TQVColorButton *TfrmBank::makeButton(const QString &name, const QString &caption, QWidget *parent, int width)
{
    return Durvan::MakeColorButton(name, caption, QSize(width, BUTTON_HEIGHT), parent);
}

// Builds an edit for amounts and counts that runs left to right with right-aligned text, even
// inside the right-to-left window. It is recorded in m_moneyEdits, gets this window's event
// filter, and is passed to FormatMoneyEdit on every text change. The caller still has to put it in
// a layout and, for field controls, register it.
TQVEdit *TfrmBank::addNumberEdit(const QString &name, QWidget *parent)
{
    auto *edit = new TQVEdit(parent);
    edit->setObjectName(name);
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->installEventFilter(this);
    m_moneyEdits.append(edit);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { FormatMoneyEdit(edit); });
    return edit;
}

// Stores the caption label and input for one field number in m_labels and m_inputs, which place
// and ExportedFields later read by that number. Both controls also go into m_byName under their
// lower-cased object names, so lookups there are case-blind. Unlimited and Count pass a null label
// and are entered only by their input.
void TfrmBank::registerField(int field, TCaptionLabel *label, QWidget *input)
{
    m_labels.at(static_cast<std::size_t>(field)) = label;
    m_inputs.at(static_cast<std::size_t>(field)) = input;
    if (label)
    {
        m_byName.insert(label->objectName().toLower(), label);
        label->setBuddy(input);
    }
    m_byName.insert(input->objectName().toLower(), input);
}

// Lays the fields out on a six-column grid. Each row has three thirds, and each third is a caption
// in an even column and a control in the next odd column. Rows 0 to 3 hold code, unit, prices,
// counts, tax, tax code and image. Row 4 holds the three memos, and rows 5 to 7 hold the nine
// single-line descriptions. Each field control is registered as it is built, because place reads
// the caption back from m_labels.
QWidget *TfrmBank::buildFieldsPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pnlFields"_s);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    // Each call makes a new caption label named "lbl" plus the stem, carrying the field's default
    // caption.
    auto label = [panel](int field) {
        return new TCaptionLabel(u"lbl"_s + controlStem(field), defaultCaption(field), panel);
    };
    // Single-line text field whose maximum length comes from BankFieldByteCapacity. It is
    // registered together with a fresh caption label.
    auto textEdit = [this, panel, &label](int field) {
        auto *edit = new TQVEdit(panel);
        edit->setObjectName(u"edt"_s + controlStem(field));
        edit->setMaxLength(Durvan::BankFieldByteCapacity(field));
        registerField(field, label(field), edit);
        return edit;
    };
    // Like textEdit, but built through addNumberEdit, so the edit also gets money formatting and
    // the event filter.
    auto numberEdit = [this, panel, &label](int field) {
        TQVEdit *edit = addNumberEdit(u"edt"_s + controlStem(field), panel);
        registerField(field, label(field), edit);
        return edit;
    };
    // One caption and its control (with what goes beside it) in a third of a line.
    auto place = [this, grid](int row, int third, int field, QWidget *control) {
        grid->addWidget(m_labels.at(static_cast<std::size_t>(field)), row, third * 2);
        grid->addWidget(control, row, third * 2 + 1);
    };
    // Packs a main control and its neighbours into one box so they fill a single grid cell. Only
    // the main control takes extra width (stretch 1).
    auto withBeside = [panel](QWidget *main, const QList<QWidget *> &beside) {
        auto *box = new QWidget(panel);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        row->addWidget(main, 1);
        for (QWidget *widget : beside)
            row->addWidget(widget);
        return box;
    };

    edtCode = textEdit(bankFieldNumber(BankField::Code));
    // The unit combo is editable, so a unit not in its list can be typed. It is registered by hand
    // because it is not a TQVEdit.
    cmbVahed = new TQVComboBox(panel);
    cmbVahed->setObjectName(u"cmbVahed"_s);
    cmbVahed->setEditable(true);
    cmbVahed->setMaxVisibleItems(30);
    registerField(bankFieldNumber(BankField::Vahed), label(bankFieldNumber(BankField::Vahed)), cmbVahed);
    TQVEdit *fe = numberEdit(bankFieldNumber(BankField::Fe));

    // Price0 gets no percent edit or button, unlike Fe, Price1 and Price2.
    TQVEdit *price0 = numberEdit(bankFieldNumber(BankField::Price0));
    TQVEdit *price1 = numberEdit(bankFieldNumber(BankField::Price1));
    TQVEdit *price2 = numberEdit(bankFieldNumber(BankField::Price2));
    // Beside each price: a percent over the purchase price and the button that applies it.
    auto percent = [this, panel](const QString &edit, const QString &button, QLineEdit *target, TQVEdit *&field) {
        field = addNumberEdit(edit, panel);
        field->setFixedWidth(44);
        field->setPlaceholderText(u"%"_s);
        QToolButton *apply = Durvan::MakeToolButton(button, u"%"_s, panel);
        // The lambdas copy the pointer values of target and field, so each button stays tied to
        // its own price after the reference parameter is gone.
        connect(apply, &QToolButton::clicked, this, [this, target, field] { PriceFromPurchase(target, field); });
        connect(field, &QLineEdit::returnPressed, this, [this, target, field] { PriceFromPurchase(target, field); });
        return QList<QWidget *>{field, apply};
    };
    place(0, 0, bankFieldNumber(BankField::Code), edtCode);
    place(0, 1, bankFieldNumber(BankField::Vahed), cmbVahed);
    // percent runs while the arguments are evaluated, so edtPFe is assigned before place adds the
    // box to the grid.
    place(0, 2, bankFieldNumber(BankField::Fe), withBeside(fe, percent(u"edtPFe"_s, u"btnPFe"_s, fe, edtPFe)));
    place(1, 0, bankFieldNumber(BankField::Price0), price0);
    place(1, 1, bankFieldNumber(BankField::Price1),
          withBeside(price1, percent(u"edtPPrice1"_s, u"btnPPrice1"_s, price1, edtPPrice1)));
    place(1, 2, bankFieldNumber(BankField::Price2),
          withBeside(price2, percent(u"edtPPrice2"_s, u"btnPPrice2"_s, price2, edtPPrice2)));

    // Beside the CountEx edit go a "+" button, a hidden panel holding an amount and an apply
    // button, and the Unlimited check box.
    edtCountEx = numberEdit(bankFieldNumber(BankField::CountEx));
    btnCountExAdd = Durvan::MakeToolButton(u"btnCountExAdd"_s, u"+"_s, panel);
    pnlCountExAdd = new QFrame(panel);
    pnlCountExAdd->setObjectName(u"pnlCountExAdd"_s);
    auto *addRow = new QHBoxLayout(pnlCountExAdd);
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->setSpacing(1);
    edtCountExAdd = addNumberEdit(u"edtCountExAdd"_s, pnlCountExAdd);
    edtCountExAdd->setFixedWidth(50);
    QToolButton *addButton = Durvan::MakeToolButton(u"btnCountExAddApply"_s, u"+"_s, pnlCountExAdd);
    addRow->addWidget(edtCountExAdd);
    addRow->addWidget(addButton);
    // Stays hidden until ShowCountExAdd runs, which the btnCountExAdd click is wired to below.
    pnlCountExAdd->setVisible(false);
    // Unlimited has no caption label. Its default caption becomes the tool tip instead, and a null
    // label is registered.
    chkUnlimited = new QCheckBox(u"∞"_s, panel);
    chkUnlimited->setObjectName(u"chkUnlimited"_s);
    chkUnlimited->setToolTip(defaultCaption(bankFieldNumber(BankField::Unlimited)));
    registerField(bankFieldNumber(BankField::Unlimited), nullptr, chkUnlimited);
    place(2, 0, bankFieldNumber(BankField::CountEx),
          withBeside(edtCountEx, {btnCountExAdd, pnlCountExAdd, chkUnlimited}));
    edtCountMin = numberEdit(bankFieldNumber(BankField::CountMin));
    place(2, 1, bankFieldNumber(BankField::CountMin), edtCountMin);
    TQVEdit *tax = numberEdit(bankFieldNumber(BankField::Tax));
    // Tax takes at most three characters and starts as "0" rather than empty.
    tax->setMaxLength(3);
    tax->setText(u"0"_s);
    place(2, 2, bankFieldNumber(BankField::Tax), tax);
    connect(btnCountExAdd, &QToolButton::clicked, this, &TfrmBank::ShowCountExAdd);
    connect(addButton, &QToolButton::clicked, this, [this] { ApplyCountExAdd(); });
    connect(edtCountExAdd, &QLineEdit::returnPressed, this, [this] { ApplyCountExAdd(); });
    // A toggle of Unlimited refreshes its dependent state first, then runs the save check.
    connect(chkUnlimited, &QCheckBox::toggled, this, [this] {
        UpdateUnlimitedState();
        UpdateSaveState();
    });

    // The tax code edit gets left-to-right direction and the window's event filter like a number
    // edit, but no money formatting and no place in m_moneyEdits.
    TQVEdit *taxCode = textEdit(bankFieldNumber(BankField::TaxCode));
    taxCode->setLayoutDirection(Qt::LeftToRight);
    taxCode->installEventFilter(this);
    QToolButton *searchTaxCode = Durvan::MakeToolButton(u"btnSearchTaxCode"_s, u"?"_s, panel);
    // The button works: its hint says what it opens, not that it is still to come.
    searchTaxCode->setToolTip(u"جستجوی شناسه کالا/خدمت مودیان"_s);
    connect(searchTaxCode, &QToolButton::clicked, this, [] {
        // The tax administration's lookup of goods and service identifiers.
        Durvan::ShowWebPage(QUrl(u"https://stuffid.tax.gov.ir/"_s));
    });
    place(3, 0, bankFieldNumber(BankField::TaxCode), withBeside(taxCode, {searchTaxCode}));
    // The image path overrides textEdit's cap with 32767 characters. Each text change reloads the
    // preview through LoadPicture, whether the path was typed or chosen through ChoosePicture.
    edtImage = textEdit(bankFieldNumber(BankField::Image));
    edtImage->setMaxLength(32767);
    QToolButton *browse = Durvan::MakeToolButton(u"btnImageBrowse"_s, u"…"_s, panel);
    connect(browse, &QToolButton::clicked, this, &TfrmBank::ChoosePicture);
    connect(edtImage, &QLineEdit::textChanged, this, &TfrmBank::LoadPicture);
    // Small 40 by 30 preview, centred and not scaled. The event filter lets the window handle
    // events on it.
    imgPreview = new QLabel(panel);
    imgPreview->setObjectName(u"imgPreview"_s);
    imgPreview->setFixedSize(40, 30);
    imgPreview->setScaledContents(false);
    imgPreview->setAlignment(Qt::AlignCenter);
    imgPreview->installEventFilter(this);
    place(3, 1, bankFieldNumber(BankField::Image), withBeside(edtImage, {browse, imgPreview}));

    // The three descriptions of memo size on one line, then descriptions 3 to 11.
    int column = 0;
    // column advances once per memo, giving columns 0/1, 2/3 and 4/5 on row 4. Only the Sharh memo
    // is kept in edtSharh. All three memos call UpdateSaveState when they change.
    for (const BankField field : {BankField::Sharh, BankField::Sharh2, BankField::Note})
    {
        const int number = bankFieldNumber(field);
        auto *memo = new TQVMemo(panel);
        memo->setObjectName(u"edt"_s + controlStem(number));
        memo->setFixedHeight(MEMO_HEIGHT);
        memo->setTabChangesFocus(true);
        registerField(number, label(number), memo);
        // AlignTop keeps the caption level with the memo's first line instead of centred on its
        // taller height.
        grid->addWidget(m_labels.at(static_cast<std::size_t>(number)), 4, column * 2, Qt::AlignTop);
        grid->addWidget(memo, 4, column * 2 + 1);
        ++column;
        if (field == BankField::Sharh)
            edtSharh = memo;
        connect(memo, &QPlainTextEdit::textChanged, this, &TfrmBank::UpdateSaveState);
    }
    // Slots 0 to 8 map to consecutive field numbers starting at Sharh3, three per row. For
    // example, slot 4 lands on row 5 + 4/3 = 6, caption in column (4%3)*2 = 2 and edit in column
    // 3.
    for (int slot = 0; slot < 9; ++slot)
    {
        const int number = bankFieldNumber(BankField::Sharh3) + slot;
        QLineEdit *edit = textEdit(number);
        grid->addWidget(m_labels.at(static_cast<std::size_t>(number)), 5 + slot / 3, (slot % 3) * 2);
        grid->addWidget(edit, 5 + slot / 3, (slot % 3) * 2 + 1);
    }
    // Only the control columns grow. Caption columns keep their natural width.
    for (int col : {1, 3, 5})
        grid->setColumnStretch(col, 1);

    // Each edit of the code restarts the single-shot tmrValidate, so ValidateCode runs once, a
    // second after typing stops. UpdateSaveState runs at once. tmrValidate is created in
    // buildControls before this panel is built.
    connect(edtCode, &QLineEdit::textChanged, this, [this] {
        tmrValidate->start();
        UpdateSaveState();
    });
    return panel;
}

// Builds the search strip. The first row holds the search line, the filter menu button and the
// mode button. Below it sit two rows for filtering by price and for bulk price change, which
// SetSearchMode switches between. The frame is kept in pnlSearch and handed to buildListPanel to
// place.
QWidget *TfrmBank::buildSearchPanel()
{
    pnlSearch = new QFrame(this);
    pnlSearch->setObjectName(u"pnlSearch"_s);
    auto *column = new QVBoxLayout(pnlSearch);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto *first = new QHBoxLayout;
    edtSearch = new TQVEdit(pnlSearch);
    edtSearch->setObjectName(u"edtSearch"_s);
    edtSearch->setPlaceholderText(u"  جستجو  "_s.trimmed());
    edtSearch->installEventFilter(this);
    connect(edtSearch, &QLineEdit::textChanged, this, &TfrmBank::onSearchTextChanged);
    // pmFilter must already exist here. buildControls runs buildMenus before any panel.
    QToolButton *filter = Durvan::MakeToolButton(u"btnFilterMenu"_s, u"▾"_s, pnlSearch);
    // The search's choices (start of text, warehouses, fields) are reached only through it; its
    // "▾" says so already, without Qt's second arrow.
    filter->setMenu(pmFilter);
    filter->setPopupMode(QToolButton::InstantPopup);
    filter->setStyleSheet(u"QToolButton::menu-indicator { image: none; }"_s);
    QToolButton *more = Durvan::MakeToolButton(u"btnAdvSearchMore"_s, u"…"_s, pnlSearch);
    // The "…" button toggles the mode. From any mode other than amNormal it goes back to amNormal.
    // Otherwise it opens amAdvance, or amChangePrice if chkASChangePrice is checked. That box is
    // created further down but only read on click.
    connect(more, &QToolButton::clicked, this, [this] {
        if (FAdvSearchMode != TAdvSearchMode::amNormal)
            SetSearchMode(TAdvSearchMode::amNormal);
        else
            SetSearchMode(chkASChangePrice->isChecked() ? TAdvSearchMode::amChangePrice : TAdvSearchMode::amAdvance);
    });
    first->addWidget(edtSearch, 1);
    first->addWidget(filter);
    first->addWidget(more);
    column->addLayout(first);
    // The filter button has no field number, so it is entered in m_byName directly under a
    // lower-case name.
    m_byName.insert(u"btnfiltermenu"_s, filter);

    pnlAdvanced = new QWidget(pnlSearch);
    pnlAdvanced->setObjectName(u"pnlAdvanced"_s);
    auto *advanced = new QHBoxLayout(pnlAdvanced);
    advanced->setContentsMargins(0, 0, 0, 0);
    cmbASSelPrice = new TQVComboBox(pnlAdvanced);
    cmbASSelPrice->setObjectName(u"cmbASSelPrice"_s);
    cmbASPriceLogic = new TQVComboBox(pnlAdvanced);
    cmbASPriceLogic->setObjectName(u"cmbASPriceLogic"_s);
    cmbASPriceLogic->addItems({u"مساوی"_s, u"بیشتر"_s, u"کمتر"_s, u"بیشتر مساوی"_s, u"کمتر مساوی"_s, u"مخالف"_s});
    edtASPriceValue = addNumberEdit(u"edtASPriceValue"_s, pnlAdvanced);
    edtASPriceValue->setToolTip(u"مبلغ مورد نظرتان را برای جستجو وارد کنید"_s);
    edtASPriceValue->setPlaceholderText(u"مبلغ جستجو"_s);
    chkASChangePrice = new QCheckBox(u"تغییر قیمت نتایج جستجو"_s, pnlAdvanced);
    chkASChangePrice->setObjectName(u"chkASChangePrice"_s);
    advanced->addWidget(cmbASSelPrice, 1);
    advanced->addWidget(cmbASPriceLogic, 1);
    advanced->addWidget(edtASPriceValue, 1);
    advanced->addWidget(chkASChangePrice);
    column->addWidget(pnlAdvanced);

    pnlChangePrice = new QWidget(pnlSearch);
    pnlChangePrice->setObjectName(u"pnlChangePrice"_s);
    auto *change = new QHBoxLayout(pnlChangePrice);
    change->setContentsMargins(0, 0, 0, 0);
    // cmbASSelSetPrice gets no items here. btnASSetPriceClick adds its index to Price0's field
    // number, so its entries must list the prices in field order.
    cmbASSelSetPrice = new TQVComboBox(pnlChangePrice);
    cmbASSelSetPrice->setObjectName(u"cmbASSelSetPrice"_s);
    cmbASOpratorSet = new TQVComboBox(pnlChangePrice);
    cmbASOpratorSet->setObjectName(u"cmbASOpratorSet"_s);
    // The order matters. btnASSetPriceClick casts the current index straight to PriceOperator, so
    // index 0 is "=", 1 is "+", and so on.
    cmbASOpratorSet->addItems({u"="_s, u"+"_s, u"-"_s, u"×"_s, u"+%"_s, u"-%"_s});
    edtASPriceNewValue = addNumberEdit(u"edtASPriceNewValue"_s, pnlChangePrice);
    edtASPriceNewValue->setPlaceholderText(u"مقدار جدید"_s);
    TQVColorButton *setPrice = makeButton(u"btnASSetPrice"_s, u"تنظیم"_s, pnlChangePrice, 80);
    change->addWidget(cmbASSelSetPrice, 1);
    change->addWidget(cmbASOpratorSet, 1);
    change->addWidget(edtASPriceNewValue, 1);
    change->addWidget(setPrice);
    column->addWidget(pnlChangePrice);

    connect(setPrice, &TQVColorButton::OnClick, this, &TfrmBank::btnASSetPriceClick);
    connect(chkASChangePrice, &QCheckBox::clicked, this, [this](bool checked) {
        SetSearchMode(checked ? TAdvSearchMode::amChangePrice : TAdvSearchMode::amAdvance);
    });
    // Changing either combo reruns the search unless InChangingTab is set. The filter states are
    // refreshed in both cases.
    for (QComboBox *box : {cmbASSelPrice, cmbASPriceLogic})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!InChangingTab)
                RunSearch();
            UpdateFilterStates();
        });
    // Typing and Enter both run the search, so Enter repeats it on unchanged text.
    connect(edtASPriceValue, &QLineEdit::textChanged, this, [this] { RunSearch(); });
    connect(edtASPriceValue, &QLineEdit::returnPressed, this, [this] { RunSearch(); });
    return pnlSearch;
}

// Builds the lower half. The top row holds the search strip beside the warehouse filter and the
// order-count box. Below it come a three-tab bar and the item table bound to m_list. Picking a row
// shows that item. Switching tab either runs the search (tab 2) or refills the list.
QWidget *TfrmBank::buildListPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pnlBottom"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *top = new QHBoxLayout;
    // buildSearchPanel is called from here, so the search controls exist only once buildListPanel
    // has run.
    top->addWidget(buildSearchPanel(), 1);
    pnlFilter = new QFrame(panel);
    pnlFilter->setObjectName(u"pnlFilter"_s);
    pnlFilter->setAutoFillBackground(true);
    auto *filter = new QHBoxLayout(pnlFilter);
    filter->setContentsMargins(4, 2, 4, 2);
    filter->addWidget(Durvan::MakeLabel(u"lblSelectIndex"_s, u"انتخاب انبار"_s, pnlFilter));
    cmbSelectIndex = new TQVComboBox(pnlFilter);
    cmbSelectIndex->setObjectName(u"cmbSelectIndex"_s);
    cmbSelectIndex->setMinimumWidth(130);
    filter->addWidget(cmbSelectIndex);
    chkOnlyForThisPage = new QCheckBox(u"فقط همین برگه"_s, pnlFilter);
    chkOnlyForThisPage->setObjectName(u"chkOnlyForThisPage"_s);
    chkOnlyForThisPage->setToolTip(u"نمایش اطلاعاتی که فقط از طریق همین برگه وارد شده اند"_s);
    filter->addWidget(chkOnlyForThisPage);
    top->addWidget(pnlFilter, 0, Qt::AlignTop);

    pnlReqCount = new QFrame(panel);
    pnlReqCount->setObjectName(u"pnlReqCount"_s);
    pnlReqCount->setAutoFillBackground(true);
    auto *count = new QHBoxLayout(pnlReqCount);
    count->setContentsMargins(4, 2, 4, 2);
    count->addWidget(Durvan::MakeLabel(u"lblReqCount"_s, u"تعداد سفارش"_s, pnlReqCount));
    edtCount = new TQVEdit(pnlReqCount);
    edtCount->setObjectName(u"edtCount"_s);
    edtCount->setFixedWidth(70);
    edtCount->setLayoutDirection(Qt::LeftToRight);
    // edtCount is registered as the Count field with no caption. It is not built by addNumberEdit,
    // so it gets no money formatting.
    registerField(bankFieldNumber(BankField::Count), nullptr, edtCount);
    connect(edtCount, &QLineEdit::returnPressed, this, &TfrmBank::ApplyCountEdit);
    // ud1 holds two stacked 22 by 13 arrow buttons. Each calls StepOrderCount, with true for up
    // and false for down.
    ud1 = new QWidget(pnlReqCount);
    ud1->setObjectName(u"ud1"_s);
    ud1->setToolTip(u"تغییر مقدار سفارش"_s);
    auto *arrows = new QVBoxLayout(ud1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    QToolButton *up = Durvan::MakeToolButton(u"ud1Up"_s, QString(), ud1);
    QToolButton *down = Durvan::MakeToolButton(u"ud1Down"_s, QString(), ud1);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton *arrow : {up, down})
    {
        arrow->setFixedSize(22, 13);
        arrows->addWidget(arrow);
    }
    connect(up, &QToolButton::clicked, this, [this] { StepOrderCount(true); });
    connect(down, &QToolButton::clicked, this, [this] { StepOrderCount(false); });
    count->addWidget(edtCount);
    count->addWidget(ud1);
    top->addWidget(pnlReqCount, 0, Qt::AlignTop);
    column->addLayout(top);

    dtsMain = new QTabBar(panel);
    dtsMain->setObjectName(u"dtsMain"_s);
    dtsMain->setDrawBase(false);
    dtsMain->setExpanding(false);
    // Tab indexes 0, 1 and 2 are tested by number in the currentChanged handler below, so the
    // order must not change.
    dtsMain->addTab(u"  انتخاب  "_s);
    dtsMain->addTab(u"  انتخاب شده ها  "_s);
    dtsMain->addTab(u"  جستجو  "_s);
    column->addWidget(dtsMain);

    lv1 = new QTableView(panel);
    lv1->setObjectName(u"lv1"_s);
    // m_list must exist before this runs. The view only uses the model, and ownership stays with
    // m_list.
    lv1->setModel(m_list.get());
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->verticalHeader()->setVisible(false);
    lv1->verticalHeader()->setDefaultSectionSize(22);
    lv1->horizontalHeader()->setHighlightSections(false);
    lv1->horizontalHeader()->setStretchLastSection(true);
    // Columns are addressed by WarehouseListModel's constants. ItemId stays in the model but is
    // hidden.
    lv1->setColumnHidden(WarehouseListModel::ItemId, true);
    lv1->setColumnWidth(WarehouseListModel::OrderCount, 90);
    lv1->setColumnWidth(WarehouseListModel::Stock, 90);
    lv1->setColumnWidth(WarehouseListModel::SalePrice, 110);
    // Both the viewport and the view are filtered, because mouse events arrive at the viewport and
    // key events at the view.
    lv1->viewport()->installEventFilter(this);
    lv1->installEventFilter(this);
    column->addWidget(lv1, 1);

    // The selection model exists only after setModel, so this connect must follow it. The current
    // row is passed to itemAt as it is.
    connect(lv1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { ShowItem(m_list->itemAt(current.row())); });
    // While InChangingTab is set the handler does nothing, not even the filter update. Tab 2 runs
    // the search. Tab 0 fills the list with true and tab 1 with false.
    connect(dtsMain, &QTabBar::currentChanged, this, [this](int tab) {
        if (InChangingTab)
            return;
        if (tab == 2)
            RunSearch();
        else
            FillItemList(tab == 0);
        UpdateFilterStates();
    });
    connect(cmbSelectIndex, &QComboBox::currentIndexChanged, this, &TfrmBank::selectedWarehouseChanged);
    connect(chkOnlyForThisPage, &QCheckBox::clicked, this, [this] {
        refreshCurrentTab();
        UpdateFilterStates();
    });
    return panel;
}

// Footer row with submit and cancel, a stretch, then default price and the menu button. Submit
// closes with mrOk and Back with mrCancel through closeWith. pmSubmit and pmDefPrice must already
// exist for the two split buttons.
QWidget *TfrmBank::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(u"pnlFooter"_s);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    btnSubmit = makeButton(u"btnSubmit"_s, u"افزودن به فاکتور و اعمال به انبار"_s, footer, 210);
    btnSubmit->setStyle(Durvan::ColorButtonStyle::bsSplitButton);
    btnSubmit->setDropDownMenu(pmSubmit);
    btnBack = makeButton(u"btnBack"_s, u"انصراف"_s, footer);
    btnDefPrice = makeButton(u"btnDefPrice"_s, u"قیمت پیشفرض"_s, footer, 170);
    btnDefPrice->setStyle(Durvan::ColorButtonStyle::bsSplitButton);
    btnDefPrice->setDropDownMenu(pmDefPrice);
    btnMenu = makeButton(u"btnMenu"_s, u"…"_s, footer, 40);
    row->addWidget(btnSubmit);
    row->addWidget(btnBack);
    row->addStretch();
    row->addWidget(btnDefPrice);
    row->addWidget(btnMenu);
    connect(btnSubmit, &TQVColorButton::OnClick, this, [this] { closeWith(Durvan::mrOk); });
    connect(btnBack, &TQVColorButton::OnClick, this, [this] { closeWith(Durvan::mrCancel); });
    // A click on the main part of btnDefPrice also opens its menu, just below the button's
    // bottom-left corner.
    connect(btnDefPrice, &TQVColorButton::OnClick, this,
            [this] { pmDefPrice->popup(btnDefPrice->mapToGlobal(QPoint(0, btnDefPrice->height()))); });
    connect(btnMenu, &TQVColorButton::OnClick, this, [this] { Durvan::PopupUnder(pmMain, btnMenu); });
    return footer;
}

// The order of steps matters. The timers come first, because code edits start tmrValidate.
// buildMenus comes next, because the filter, submit and default-price buttons take its menus. Then
// the panels are built top to bottom, followed by the report panel and the hidden full-size image.
void TfrmBank::buildControls()
{
    tmrValidate = new QTimer(this);
    tmrValidate->setObjectName(u"tmrValidate"_s);
    tmrValidate->setSingleShot(true);
    // Together with single-shot, this makes ValidateCode run 1000 ms after the last restart.
    tmrValidate->setInterval(1000);
    connect(tmrValidate, &QTimer::timeout, this, &TfrmBank::ValidateCode);
    // tmrSUM repeats every 100 ms. Each tick steps the order count up when m_holdStep is positive
    // and down otherwise.
    tmrSUM = new QTimer(this);
    tmrSUM->setObjectName(u"tmrSUM"_s);
    tmrSUM->setInterval(100);
    connect(tmrSUM, &QTimer::timeout, this, [this] { StepOrderCount(m_holdStep > 0); });

    buildMenus();
    auto *layout = new QVBoxLayout(this);
    // The top margin adds TitleHeight so the controls start below the window's title area.
    layout->setContentsMargins(10, TitleHeight + 6, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(buildFieldsPanel());
    auto *commands = new QHBoxLayout;
    btnNew = makeButton(u"btnNew"_s, u"جدید"_s, this, 90);
    btnADD = makeButton(u"btnADD"_s, u"ذخیره"_s, this, 90);
    btnDelete = makeButton(u"btnDelete"_s, u"حذف"_s, this, 90);
    commands->addWidget(btnNew);
    commands->addWidget(btnADD);
    commands->addWidget(btnDelete);
    commands->addStretch();
    layout->addLayout(commands);
    layout->addWidget(buildListPanel(), 1);
    layout->addWidget(buildFooter());
    // ShowStockReport later places the report panel over the window by geometry and raises it.
    buildReportPanel();
    // imgFull is a child outside the layout and starts hidden. The event filter lets the window
    // handle events on it.
    imgFull = new QLabel(this);
    imgFull->setObjectName(u"imgFull"_s);
    imgFull->setAlignment(Qt::AlignCenter);
    imgFull->setAutoFillBackground(true);
    imgFull->setVisible(false);
    imgFull->installEventFilter(this);
    connect(btnNew, &TQVColorButton::OnClick, this, &TfrmBank::btnNewClick);
    connect(btnADD, &TQVColorButton::OnClick, this, &TfrmBank::btnADDClick);
    connect(btnDelete, &TQVColorButton::OnClick, this, &TfrmBank::btnDeleteClick);
}
