/*
 * Builds the warehouse window, fills its lists and writes its per-sheet settings back as it
 * closes. The constructor builds the controls, fills the warehouse combo, loads the stored
 * settings and lists every item. The main window then sets captions, hides fields and fills the
 * menus through the IBankWindow methods before ShowModal, which a test answerer can replace. The
 * list model's rows come either from FillItemList (tabs 0 and 1) or from RunSearch (tab 2).
 * Closing goes through closeWith, which can refuse and keep the window open, and then through
 * done, which saves the settings.
 */
#include "books/widgets/UnitfrmBank.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include "books/IStockReportView.h"
#include "books/Warehouse.h"
#include "books/WarehouseListModel.h"
#include "books/widgets/BooksControls.h"
#include "foundation/Logging.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVStdCtrls.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::BankField;
using Durvan::bankFieldNumber;
using Durvan::WarehouseListModel;

namespace
{
// A function-local static shared by every window. ShowModal hands it to ExecOrAnswer each time,
// and setModalAnswerer replaces it for all later windows.
TfrmBank::ModalAnswerer &modalAnswerer()
{
    static TfrmBank::ModalAnswerer answerer;
    return answerer;
}

// The three columns the list always shows besides the counts.
bool alwaysListed(int field)
{
    // UpdateFilterStates uses this so that a search filter on one of these fields adds no
    // FilterField column, since the field already has a fixed column.
    return field == bankFieldNumber(BankField::Code) || field == bankFieldNumber(BankField::Sharh)
           || field == bankFieldNumber(BankField::Fe) || field == bankFieldNumber(BankField::CountEx)
           || field == bankFieldNumber(BankField::Count);
}

// The filter panel's colour while a filter narrows the list.
constexpr TColor FILTERED_PANEL = 0x5555CC;
} // namespace

void TfrmBank::setModalAnswerer(ModalAnswerer answerer)
{
    // The new answerer stays in force for every window until it is set again.
    modalAnswerer() = std::move(answerer);
}

bool &TfrmBank::bankItemSavedFlag()
{
    // Set by every Save; the main window reads it once the window is gone.
    static bool saved = false;
    return saved;
}

bool TfrmBank::BankItemSaved()
{
    return bankItemSavedFlag();
}

// The host must carry a warehouse: m_warehouse binds to *m_host.warehouse, and m_list is built
// from that reference. This depends on the members being declared in the order m_host,
// m_warehouse, m_list.
TfrmBank::TfrmBank(TBankWindowHost host, QWidget *parent)
    : TQVDForm(parent), m_host(std::move(host)), m_warehouse(*m_host.warehouse),
      m_list(std::make_unique<WarehouseListModel>(m_warehouse))
{
    m_list->setMoneyDecimals(m_host.moneyDecimals);
    setObjectName(u"frmBank"_s);
    setCaption(u"انبار"_s);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    setMinimumSize(800, 280);
    resize(1000, 700);
    // Clearing the flag here is why BankItemSaved reports only the Saves made since the last
    // window was created.
    bankItemSavedFlag() = false;
    // Every later step touches widgets, so the controls must exist first.
    buildControls();
    SetSearchMode(TAdvSearchMode::amNormal);
    UpdateFilterStates();
    m_defaultPriceField = GetFieldIndex(u"fe"_s, 9);
    // The combo is filled before loadSettings, so the stored warehouse number can be checked
    // against the combo's real count.
    UpdateIndexList();
    loadSettings();
    m_lastShowItem = Durvan::BANK_FIELD_COUNT - 1;
    cmbASPriceLogic->setCurrentIndex(0);
    cmbASOpratorSet->setCurrentIndex(0);
    // Lists all items and switches to tab 0; the search is prepared only after this.
    FillItemList(true);
    // The search's texts are written now, so the first key typed finds them ready.
    m_warehouse.search().prepare(m_warehouse.items());
    ClearEdits();
    UpdateSaveState();
    // Any change in order counts redraws every row, so the order column stays current without
    // refilling the list.
    connect(&m_warehouse, &Durvan::Warehouse::orderCountsChanged, m_list.get(), &WarehouseListModel::refreshAll);
    // setBankMode shows pnlReqCount only while invoiceCommands is set, so these controls stay
    // hidden even after showEvent applies the mode again.
    if (!m_host.invoiceCommands)
    {
        btnSubmit->setVisible(false);
        pnlReqCount->setVisible(false);
        btnDefPrice->setVisible(false);
    }
}

TfrmBank::~TfrmBank() = default;

void TfrmBank::setBankMode(Durvan::TBankMode mode)
{
    m_bankMode = mode;
    // Quick-access mode uses a plain button with no drop-down menu. Every other mode uses a split
    // button whose menu is pmSubmit.
    const bool quickAccess = mode == Durvan::TBankMode::bmSelectQSBankSlider;
    btnSubmit->setCaption(quickAccess ? u"افزودن به لیست دسترسی سریع"_s : u"افزودن به فاکتور و اعمال به انبار"_s);
    btnSubmit->setStyle(quickAccess ? Durvan::ColorButtonStyle::bsPushButton : Durvan::ColorButtonStyle::bsSplitButton);
    btnSubmit->setDropDownMenu(quickAccess ? nullptr : pmSubmit);
    pnlReqCount->setVisible(!quickAccess && m_host.invoiceCommands);
}

// ---- settings

void TfrmBank::loadSettings()
{
    m_settings = Durvan::BankFormSettings::Load(m_host.settingsPath);
    chkOnlyForThisPage->setChecked(m_settings.onlyForThisPage);
    edtPFe->setText(m_settings.percentFe);
    edtPPrice1->setText(m_settings.percentPrice1);
    edtPPrice2->setText(m_settings.percentPrice2);
    mnuFilterOnlyStrartWith->setChecked(m_settings.onlyStartWith);
    m_defaultPriceField = m_settings.defaultPriceField;
    // A stored number outside the combo's range is ignored, and the combo keeps the entry
    // UpdateIndexList chose.
    if (m_settings.selectedWarehouse >= 0 && m_settings.selectedWarehouse < cmbSelectIndex->count())
        cmbSelectIndex->setCurrentIndex(m_settings.selectedWarehouse);
    mnuRepShowUnitCol->setChecked(m_settings.reportShowUnitColumn);
    mnuRepUseTaxCodeForCode->setChecked(m_settings.reportUseTaxCodeForCode);
    updateDefaultPriceCaption();
}

void TfrmBank::saveSettings()
{
    // Without a path nothing is written, and settingsWritten is not called either.
    if (m_host.settingsPath.isEmpty())
        return;
    m_settings.onlyForThisPage = chkOnlyForThisPage->isChecked();
    m_settings.percentFe = edtPFe->text();
    m_settings.percentPrice1 = edtPPrice1->text();
    m_settings.percentPrice2 = edtPPrice2->text();
    m_settings.onlyStartWith = mnuFilterOnlyStrartWith->isChecked();
    m_settings.defaultPriceField = m_defaultPriceField;
    // An empty selection (-1) is stored as 0, which is the first entry.
    m_settings.selectedWarehouse = std::max(0, cmbSelectIndex->currentIndex());
    m_settings.reportShowUnitColumn = mnuRepShowUnitCol->isChecked();
    m_settings.reportUseTaxCodeForCode = mnuRepUseTaxCodeForCode->isChecked();
    const Durvan::Result<void> saved = m_settings.Save(m_host.settingsPath);
    // With a callback, the result is passed on whether it succeeded or not. Only without one is a
    // failure logged here.
    if (m_host.settingsWritten)
        m_host.settingsWritten(saved);
    else if (!saved)
        qCWarning(lcBooks) << "saving the warehouse window's settings failed:" << saved.error().message;
}

// ---- set-up by the main window

QWidget *TfrmBank::GetField(const QString &iName) const
{
    // The prefixes are tried in order and the first match wins. For "Vahed" the lookup tries
    // "edtvahed", then "cmbvahed", then "chkvahed". The whole key is lower-cased to match
    // m_byName.
    for (const QString &prefix : {u"edt"_s, u"cmb"_s, u"chk"_s})
    {
        if (QWidget *field = m_byName.value((prefix + iName).toLower()))
            return field;
    }
    return nullptr;
}

int TfrmBank::GetFieldIndex(const QString &iName, int iDef) const
{
    // Any name that BankFieldIndex does not know (a negative index) gives iDef.
    const int index = Durvan::BankFieldIndex(iName);
    return index >= 0 ? index : iDef;
}

QString TfrmBank::GetSetFieldsCaption(const QString &iName, bool GetSet, const QString &iValue)
{
    // With GetSet true this reads the label's caption. With GetSet false it writes iValue and
    // returns an empty string.
    const int field = Durvan::BankFieldIndex(iName);
    // The unlimited field has no caption label. Reading it gives a fixed text, and writing it is
    // ignored.
    if (field == bankFieldNumber(BankField::Unlimited))
        return GetSet ? u"موجودی نامحدود"_s : QString();
    auto *label = qobject_cast<TCaptionLabel *>(m_byName.value((u"lbl"_s + iName).toLower()));
    // A field without a label gives an empty string in both modes.
    if (!label)
        return QString();
    if (GetSet)
        return label->Caption();
    label->setCaption(iValue);
    return QString();
}

bool TfrmBank::HideField(const QString &iName)
{
    // Returns false, hiding nothing, when no label "lbl"+name exists. Both an edt and a cmb input
    // of that name are hidden if present.
    QWidget *label = m_byName.value((u"lbl"_s + iName).toLower());
    if (!label)
        return false;
    label->setVisible(false);
    for (const QString &prefix : {u"edt"_s, u"cmb"_s})
    {
        if (QWidget *input = m_byName.value((prefix + iName).toLower()))
        {
            input->setVisible(false);
            // A control inside a box with its helpers takes the box with it.
            if (input->parentWidget() && input->parentWidget()->objectName().isEmpty())
                input->parentWidget()->setVisible(false);
        }
    }
    return true;
}

void TfrmBank::HideAfterField(int iIndex)
{
    // Description numbers run from 2 to 11: 2 is Sharh2, and 3 to 11 are Sharh3 onward. For iIndex
    // 4, first is 5, so Sharh3+2 to Sharh3+8 are hidden. For iIndex 0 or 1, everything from Sharh2
    // is hidden.
    const int first = std::max(iIndex, 1) + 1;
    for (int description = first; description <= 11; ++description)
    {
        const int field = description == 2 ? bankFieldNumber(BankField::Sharh2)
                                           : bankFieldNumber(BankField::Sharh3) + description - 3;
        m_labels.at(static_cast<std::size_t>(field))->setVisible(false);
        m_inputs.at(static_cast<std::size_t>(field))->setVisible(false);
    }
    // m_lastShowItem becomes the last description still shown, e.g. Sharh3+1 for iIndex 4. For
    // iIndex of 2 or less it becomes Tax. The search receives it as lastItem.
    if (iIndex > 2)
        m_lastShowItem = bankFieldNumber(BankField::Sharh3) + iIndex - 3;
    else
        m_lastShowItem = bankFieldNumber(BankField::Tax);
    // The freed lines go to the list below.
    layout()->activate();
    // The height is recomputed from the layout after the hiding, but never drops below the
    // constructor's 280.
    setMinimumHeight(std::max(280, minimumSizeHint().height()));
}

void TfrmBank::RefreshFilterSearchMenus()
{
    // Adds one checkable entry per visible field that has none yet, so a repeated call adds only
    // new fields. Entries for fields hidden later stay in the menu.
    for (int field = 0; field < bankFieldNumber(BankField::Count); ++field)
    {
        QWidget *input = m_inputs.at(static_cast<std::size_t>(field));
        if (!input || input->isHidden() || mnuFilterSearchFields.at(static_cast<std::size_t>(field)))
            continue;
        const QString caption = GetSetFieldsCaption(Durvan::BankFieldName(field), true, QString());
        QAction *entry = pmFilter->addAction(caption);
        entry->setObjectName(u"mnuFilterField"_s + QString::number(field));
        entry->setCheckable(true);
        entry->setData(field);
        m_filterGroup->addAction(entry);
        // Choosing a field re-runs the search with it and recolours the filter panel.
        connect(entry, &QAction::triggered, this, [this] {
            RunSearch();
            UpdateFilterStates();
        });
        mnuFilterSearchFields.at(static_cast<std::size_t>(field)) = entry;
    }
}

// Captions are read from the field labels, so this must run after GetSetFieldsCaption has written
// them.
void TfrmBank::UpdateCaptions()
{
    auto caption = [this](BankField field) {
        return GetSetFieldsCaption(Durvan::BankFieldName(bankFieldNumber(field)), true, QString());
    };
    m_list->setCaption(WarehouseListModel::OrderCount, u"تعداد انتخاب"_s);
    m_list->setCaption(WarehouseListModel::Stock, caption(BankField::CountEx));
    m_list->setCaption(WarehouseListModel::SalePrice, caption(BankField::Fe));
    m_list->setCaption(WarehouseListModel::Goods, caption(BankField::Sharh));
    m_list->setCaption(WarehouseListModel::Code, caption(BankField::Code));
    // Fields 9, 7 and 8 are Fe, Price1 and Price2. Their menu entries are only renamed, and the
    // loop below skips them. Every other visible field gets an entry once, found again by its
    // object name "mnuDefPrice<n>".
    const std::pair<int, BankField> fixed[] = {{9, BankField::Fe}, {7, BankField::Price1}, {8, BankField::Price2}};
    for (const auto &[field, name] : fixed)
    {
        if (auto *entry = pmDefPrice->findChild<QAction *>(u"mnuDefPrice"_s + QString::number(field)))
            entry->setText(caption(name));
    }
    for (int field = 0; field < bankFieldNumber(BankField::Count); ++field)
    {
        QWidget *input = m_inputs.at(static_cast<std::size_t>(field));
        if (!input || input->isHidden() || field == 7 || field == 8 || field == 9
            || pmDefPrice->findChild<QAction *>(u"mnuDefPrice"_s + QString::number(field)))
            continue;
        QAction *entry = pmDefPrice->addAction(GetSetFieldsCaption(Durvan::BankFieldName(field), true, QString()), this,
                                               [this, field] { SetDefaultPrice(field); });
        entry->setObjectName(u"mnuDefPrice"_s + QString::number(field));
        entry->setCheckable(true);
        entry->setData(field);
        m_defPriceGroup->addAction(entry);
    }
    // Re-checks the current default among the entries just added and refreshes the button's
    // caption.
    SetDefaultPrice(m_defaultPriceField);
    const QStringList prices = {caption(BankField::Price0), caption(BankField::Price1), caption(BankField::Price2),
                                caption(BankField::Fe)};
    // Both combos list Price0, Price1, Price2 and Fe in that order, starting on Fe (index 3).
    // RunSearch and UpdateFilterStates read an index i as field Price0 + i. The blocker keeps the
    // clear and refill from emitting index changes.
    for (QComboBox *box : {cmbASSelPrice, cmbASSelSetPrice})
    {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(prices);
        box->setCurrentIndex(3);
    }
}

void TfrmBank::SetDefaultPrice(int field)
{
    m_defaultPriceField = field;
    // Only the entry whose data equals field ends up checked. A field with no entry leaves every
    // entry unchecked.
    for (QAction *entry : m_defPriceGroup->actions())
        entry->setChecked(entry->data().toInt() == field);
    updateDefaultPriceCaption();
}

void TfrmBank::updateDefaultPriceCaption()
{
    const QString caption = GetSetFieldsCaption(Durvan::BankFieldName(m_defaultPriceField), true, QString());
    btnDefPrice->setCaption(u"قیمت پیشفرض :"_s + caption);
}

// ---- showing and closing

int TfrmBank::ShowModal()
{
    return Durvan::ExecOrAnswer(*this, modalAnswerer());
}

void TfrmBank::showEvent(QShowEvent *event)
{
    TQVDForm::showEvent(event);
    // Applying the mode again at each showing makes a mode set before the window was shown reach
    // the submit controls.
    setBankMode(m_bankMode);
    Durvan::ApplyThemeToForm(this);
    edtSearch->setFocus();
}

void TfrmBank::resizeEvent(QResizeEvent *event)
{
    TQVDForm::resizeEvent(event);
    // The report and the full picture lie over the whole window.
    pnlReport->setGeometry(rect().adjusted(1, TitleHeight, -1, -1));
    imgFull->setGeometry(rect().adjusted(1, TitleHeight, -1, -1));
}

bool TfrmBank::ApplyTheme(TQVTheme theme)
{
    TQVDForm::ApplyTheme(theme);
    auto color = [](int role) { return Durvan::colorFromTColor(Durvan::ThemeColor(role)); };
    QPalette tabs = dtsMain->palette();
    tabs.setColor(QPalette::Window, color(Durvan::trForm));
    tabs.setColor(QPalette::Button, color(Durvan::trForm));
    tabs.setColor(QPalette::Base, color(Durvan::trInput));
    tabs.setColor(QPalette::WindowText, color(Durvan::trText));
    tabs.setColor(QPalette::ButtonText, color(Durvan::trText));
    dtsMain->setPalette(tabs);
    for (QWidget *panel : {static_cast<QWidget *>(pnlReqCount), static_cast<QWidget *>(pnlFilter)})
        Durvan::SetWidgetColors(panel, Durvan::ThemeColor(Durvan::trPanel), Durvan::ThemeColor(Durvan::trText));
    QPalette list = lv1->palette();
    list.setColor(QPalette::Base, color(Durvan::trInput));
    list.setColor(QPalette::Text, color(Durvan::trText));
    lv1->setPalette(list);
    Durvan::ThemeToolButtons(this);
    Durvan::SetWidgetColors(pnlReport, Durvan::ThemeColor(Durvan::trForm), Durvan::ThemeColor(Durvan::trText));
    UpdateFilterStates();
    return false;
}

void TfrmBank::closeWith(int result)
{
    // Without an invoice only Cancel closes the window.
    if (!m_host.invoiceCommands && result != Durvan::mrCancel)
        return;
    // Cancel and every non-normal mode skip both the count and the stock checks.
    if (result != Durvan::mrCancel && m_bankMode == Durvan::TBankMode::bmNormal)
    {
        // A typed but unentered count is taken first, so OK includes it. If it is refused, the
        // window stays open.
        if (!TakePendingCount())
            return;
        // The goods go on the invoice only when their stock can take the order: checked here,
        // before anything moves, so that a refused order leaves the invoice as it was too.
        if (result == Durvan::mrOk)
        {
            if (const QString refusal = Durvan::PurchaseRefusal(m_warehouse.items()); !refusal.isEmpty())
            {
                Durvan::ShowMessageDialog(refusal + u" چیزی به فاکتور اضافه نشد و موجودی تغییری نکرد."_s, QString(), 0);
                return;
            }
        }
    }
    done(result);
}

void TfrmBank::reject()
{
    // Escape goes straight to done with Cancel, which is what closeWith does for Cancel anyway.
    done(Durvan::mrCancel);
}

void TfrmBank::done(int result)
{
    // Every way of closing passes here, so the settings are saved once per closing, whatever the
    // result.
    tmrSUM->stop();
    saveSettings();
    TQVDForm::done(result);
}

void TfrmBank::DoBuy()
{
    // Only a failure is shown; the returned list is not used here.
    if (const Durvan::Result<QStringList> bought = m_warehouse.DoBuy(); !bought)
        Durvan::ShowMessageDialog(bought.error().message, QString(), 0);
}

void TfrmBank::keyPressEvent(QKeyEvent *event)
{
    const bool normal = m_bankMode == Durvan::TBankMode::bmNormal;
    switch (event->key())
    {
    // F5 always closes with OK. F6 and F7 give Yes and mrWithoutPrice only in normal mode, and OK
    // in any other mode. F9, F10 and F11 pick Fe, Price1 and Price2 as the default price.
    case Qt::Key_F5:
        closeWith(Durvan::mrOk);
        return;
    case Qt::Key_F6:
        closeWith(normal ? Durvan::mrYes : Durvan::mrOk);
        return;
    case Qt::Key_F7:
        closeWith(normal ? mrWithoutPrice : Durvan::mrOk);
        return;
    case Qt::Key_F9:
        SetDefaultPrice(9);
        return;
    case Qt::Key_F10:
        SetDefaultPrice(7);
        return;
    case Qt::Key_F11:
        SetDefaultPrice(8);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter belongs to the edit it was typed in; it never closes the window.
        return;
    default:
        break;
    }
    TQVDForm::keyPressEvent(event);
}

// ---- lists

Durvan::BankListFilter TfrmBank::listFilter() const
{
    Durvan::BankListFilter filter;
    filter.warehouse = selectedWarehouse();
    // The sheet filter applies only when the box is checked and a sheet is loaded.
    filter.onlyThisSheet = chkOnlyForThisPage->isChecked() && !m_host.sheetId.isEmpty();
    filter.sheetId = m_host.sheetId;
    return filter;
}

int TfrmBank::selectedWarehouse() const
{
    // No selection reads as 0, the first entry UpdateIndexList adds.
    return std::max(0, cmbSelectIndex->currentIndex());
}

void TfrmBank::setSelectedWarehouse(int number)
{
    cmbSelectIndex->setCurrentIndex(number);
}

int TfrmBank::currentTab() const
{
    return dtsMain->currentIndex();
}

void TfrmBank::setCurrentTab(int tab)
{
    dtsMain->setCurrentIndex(tab);
}

int TfrmBank::selectedItem() const
{
    // With no current index, the row is -1, and itemAt receives it as is.
    return m_list->itemAt(lv1->currentIndex().row());
}

void TfrmBank::selectRow(int row)
{
    // An out-of-range row, including any row of an empty list, clears the selection and shows no
    // item.
    if (row < 0 || row >= m_list->rowCount())
    {
        lv1->setCurrentIndex(QModelIndex());
        ShowItem(-1);
        return;
    }
    lv1->setCurrentIndex(m_list->index(row, WarehouseListModel::Code));
}

void TfrmBank::FillItemList(bool all)
{
    // During a tab switch made by this method or RunSearch, a nested call returns at once.
    if (InChangingTab)
        return;
    chkOnlyForThisPage->setEnabled(!m_host.sheetId.isEmpty());
    // all lists every item of the filter and selects tab 0. Otherwise the list selects tab 1. The
    // filter and compared-price columns are cleared in both cases.
    m_list->setRows(Durvan::ListedItems(m_warehouse.items(), listFilter(), all));
    m_list->setFilterField(-1);
    m_list->setComparedPriceField(-1);
    InChangingTab = true;
    dtsMain->setCurrentIndex(all ? 0 : 1);
    InChangingTab = false;
    ShowItem(selectedItem());
}

void TfrmBank::RunSearch()
{
    if (InChangingTab)
        return;
    SearchTextChanged = false;
    // The search text is matched in lower case. The barcode switch and the all-warehouses menu
    // entry are passed to the search as well.
    const bool barcode = m_host.useBarcode.on();
    Durvan::BankSearch::Options options;
    options.text = edtSearch->text().toLower();
    options.advSearch = FAdvSearchMode != TAdvSearchMode::amNormal;
    options.price = edtASPriceValue->text();
    options.priceSel = cmbASSelPrice->currentIndex();
    options.priceLogic = static_cast<TAdvSearchLogic>(std::max(0, cmbASPriceLogic->currentIndex()));
    options.startWith = mnuFilterOnlyStrartWith->isChecked();
    options.inItem = SelectedSearchFilter();
    options.lastItem = m_lastShowItem;
    options.skipVahed = cmbVahed->isHidden();
    m_list->setRows(m_warehouse.search().run(m_warehouse.items(), listFilter(), mnuFilterAllWarehouses->isChecked(),
                                             barcode, options));
    m_list->setFilterField(mnuFilterAllFields->isChecked() ? -1 : SelectedSearchFilter());
    // Only Price0 to Price2 get a compared column. Combo index 3 gives Fe, which the SalePrice
    // column already shows.
    const int compared = cmbASSelPrice->currentIndex() + bankFieldNumber(BankField::Price0);
    m_list->setComparedPriceField(options.advSearch && compared < bankFieldNumber(BankField::Fe) ? compared : -1);
    // Selects the first row of the results, or clears the selection when there are none.
    selectRow(0);
    InChangingTab = true;
    dtsMain->setCurrentIndex(2);
    InChangingTab = false;
}

int TfrmBank::SelectedSearchFilter() const
{
    // Gives the field of the first checked filter entry, or -1 when none is checked.
    for (QAction *entry : mnuFilterSearchFields)
    {
        if (entry && entry->isChecked())
            return entry->data().toInt();
    }
    return -1;
}

void TfrmBank::refreshCurrentTab()
{
    // Tab 1 is the ordered list, tab 2 the search, and anything else the full list.
    switch (dtsMain->currentIndex())
    {
    case 1:
        FillItemList(false);
        break;
    case 2:
        RunSearch();
        break;
    default:
        FillItemList(true);
        break;
    }
}

void TfrmBank::selectedWarehouseChanged()
{
    if (InChangingIndex)
        return;
    // A search text of only spaces counts as empty and lists everything.
    if (edtSearch->text().trimmed().isEmpty())
        FillItemList(true);
    else
        RunSearch();
}

void TfrmBank::SetSearchMode(TAdvSearchMode mode)
{
    FAdvSearchMode = mode;
    pnlAdvanced->setVisible(mode != TAdvSearchMode::amNormal);
    pnlChangePrice->setVisible(mode == TAdvSearchMode::amChangePrice);
    pnlSearch->setFrameShape(mode == TAdvSearchMode::amNormal ? QFrame::NoFrame : QFrame::StyledPanel);
    {
        // The blocker keeps this programmatic check from emitting the box's toggled signal.
        const QSignalBlocker quiet(chkASChangePrice);
        chkASChangePrice->setChecked(mode == TAdvSearchMode::amChangePrice);
    }
}

void TfrmBank::UpdateFilterStates()
{
    // The panel takes FILTERED_PANEL while the sheet filter is active or the search is narrowed to
    // one field.
    const bool sheetFilter = chkOnlyForThisPage->isChecked() && chkOnlyForThisPage->isEnabled();
    if (sheetFilter || !mnuFilterAllFields->isChecked())
        Durvan::SetWidgetColors(pnlFilter, FILTERED_PANEL, Durvan::ThemeColor(Durvan::trText));
    else
        Durvan::SetWidgetColors(pnlFilter, Durvan::ThemeColor(Durvan::trPanel), Durvan::ThemeColor(Durvan::trText));

    const bool searchTab = dtsMain->currentIndex() == 2;
    int extra = 0;
    const int filterField = SelectedSearchFilter();
    const bool showFilter = searchTab && filterField >= 0 && !alwaysListed(filterField);
    lv1->setColumnHidden(WarehouseListModel::FilterField, !showFilter);
    if (showFilter)
    {
        m_list->setCaption(WarehouseListModel::FilterField,
                           GetSetFieldsCaption(Durvan::BankFieldName(filterField), true, QString()));
        lv1->setColumnWidth(WarehouseListModel::FilterField, 150);
        ++extra;
    }
    const int compared = cmbASSelPrice->currentIndex() + bankFieldNumber(BankField::Price0);
    // The compared price gets no column when it is Fe or when it is the field the filter column
    // already shows.
    const bool showPrice = searchTab && FAdvSearchMode != TAdvSearchMode::amNormal
                           && compared != bankFieldNumber(BankField::Fe) && compared != filterField;
    lv1->setColumnHidden(WarehouseListModel::ComparedPrice, !showPrice);
    if (showPrice)
    {
        m_list->setCaption(WarehouseListModel::ComparedPrice, cmbASSelPrice->currentText());
        lv1->setColumnWidth(WarehouseListModel::ComparedPrice, 150);
        ++extra;
    }
    // Each extra column shrinks Code and Goods. With both extra columns, extra is 2, so Code is 70
    // and Goods is 120.
    const int widths[][2] = {{150, 350}, {100, 250}, {70, 120}};
    lv1->setColumnWidth(WarehouseListModel::Code, widths[extra][0]);
    lv1->setColumnWidth(WarehouseListModel::Goods, widths[extra][1]);
}

void TfrmBank::UpdateIndexList()
{
    const int previous = cmbSelectIndex->currentIndex();
    // With signals blocked, the refill does not trigger a refresh of the list.
    const QSignalBlocker quiet(cmbSelectIndex);
    cmbSelectIndex->clear();
    cmbSelectIndex->addItem(u"<همه>"_s);
    cmbSelectIndex->addItems(m_warehouse.names());
    // The previous choice is kept only if it was a named warehouse still in range. Otherwise "all"
    // (0) is chosen.
    cmbSelectIndex->setCurrentIndex(previous > 0 && previous < cmbSelectIndex->count() ? previous : 0);
}

void TfrmBank::onSearchTextChanged()
{
    SearchTextChanged = true;
    // With the barcode reader on, keys do not search. The flag makes the next Enter run the
    // search.
    if (!m_host.useBarcode.on())
        RunSearch();
}

void TfrmBank::onSearchKey(QKeyEvent *event, bool &handled)
{
    // Enter and the arrows are handled here. Every other key is left for the edit.
    handled = false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
    {
        if (SearchTextChanged)
            RunSearch();
        // Enter adds one step to the selected row's order count, except while a new item is being
        // added. The beep marks a scanned code as counted.
        if (m_list->rowCount() > 0 && !InAddNew)
        {
            StepOrderCount(true);
            if (m_host.useBarcode.on())
                QApplication::beep();
        }
        LastKeyIsEnter = true;
        handled = true;
        return;
    }
    if (key == Qt::Key_Down || key == Qt::Key_Up)
    {
        const int row = lv1->currentIndex().row() + (key == Qt::Key_Down ? 1 : -1);
        // Moving past either end is ignored, but the key is still taken.
        if (row >= 0 && row < m_list->rowCount())
            selectRow(row);
        handled = true;
        return;
    }
    // A scanner's next code starts in an empty box.
    if (LastKeyIsEnter && !event->text().isEmpty())
        edtSearch->clear();
    // Any other key clears the flag, so a key with no text after Enter (such as Shift) keeps the
    // next key from clearing the box.
    LastKeyIsEnter = false;
}
