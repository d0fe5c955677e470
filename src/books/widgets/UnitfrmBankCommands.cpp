// The warehouse window's menu commands: warehouses, deleting everything, sorting, the bulk price
// change, the stock reports, export and import.
#include "books/widgets/UnitfrmBank.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTableView>

#include "books/IStockReportView.h"
#include "books/Warehouse.h"
#include "books/WarehouseListModel.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::BankField;
using Durvan::bankFieldNumber;

namespace
{
// Shows text with button set 0. Questions in this file instead use button set 3 and compare the
// answer with mrYes.
void tell(const QString &text, const QString &caption = QString())
{
    Durvan::ShowMessageDialog(text, caption, 0);
}
} // namespace

// Refuses once MAX_WAREHOUSE_NAMES names exist. Otherwise it proposes the next number; with 2
// names, the suggestion ends in 3. The combo's last entry is selected while InChangingIndex is
// set, then the file is saved and selectedWarehouseChanged is called once.
void TfrmBank::mnuNewWarehouseClick()
{
    if (m_warehouse.names().size() >= Durvan::MAX_WAREHOUSE_NAMES)
    {
        tell(Durvan::TooManyWarehousesMessage());
        return;
    }
    QString name = u"انبار "_s + QString::number(m_warehouse.names().size() + 1);
    if (Durvan::ShowInputDialog(u"یک نام برای انبار جدید انتخاب نمایید :"_s, name, u"انبار جدید"_s) != Durvan::mrOk)
        return;
    // The name may have been edited in the dialog. Any refusal from AddWarehouseName is shown as
    // it is, and nothing is saved.
    if (const Durvan::Result<void> added = Durvan::AddWarehouseName(m_warehouse.names(), name); !added)
    {
        tell(added.error().message);
        return;
    }
    UpdateIndexList();
    InChangingIndex = true;
    cmbSelectIndex->setCurrentIndex(cmbSelectIndex->count() - 1);
    InChangingIndex = false;
    saveToFile();
    selectedWarehouseChanged();
}

void TfrmBank::mnuRenameWarehouseClick()
{
    const QString caption = u"تغییر نام انبار"_s;
    // selectedWarehouse counts from 1, and 0 or less means none. So warehouse 2 edits names()[1].
    const int number = selectedWarehouse();
    if (number <= 0)
    {
        tell(u"ابتدا یکی از انبار ها را انتخاب نمایید."_s, caption);
        return;
    }
    QString name = m_warehouse.names().at(number - 1);
    if (Durvan::ShowInputDialog(u"نام جدیدی برای این انبار وارد نمایید:"_s, name, caption) != Durvan::mrOk)
        return;
    m_warehouse.names()[number - 1] = name;
    UpdateIndexList();
    saveToFile();
}

// Moves the selected item by selecting the destination in the combo and then running btnADDClick.
// InChangingIndex stays set across both steps, and selectedWarehouseChanged refreshes once at the
// end.
void TfrmBank::mnuMoveClick()
{
    if (selectedItem() < 0)
    {
        tell(u"کالایی انتخاب نشده است!"_s, u"انتقال به انبار دیگر"_s);
        return;
    }
    // The choices are the combo's own texts, so chosen maps back to the same combo index.
    QStringList entries;
    for (int i = 0; i < cmbSelectIndex->count(); ++i)
        entries.append(cmbSelectIndex->itemText(i));
    int chosen = cmbSelectIndex->currentIndex();
    if (Durvan::ShowChoiceDialog(u"انبار مقصد را انتخاب نمایید:"_s, entries, chosen,
                                 u"انتقال این مورد به انباری دیگر"_s)
            != Durvan::mrOk
        || chosen < 0)
        return;
    InChangingIndex = true;
    cmbSelectIndex->setCurrentIndex(chosen);
    btnADDClick();
    InChangingIndex = false;
    selectedWarehouseChanged();
}

// Asks twice. Any answer other than mrYes cancels. Then it clears every item, signals
// itemsChanged, refills the list with true and saves. Warehouse names are left untouched.
void TfrmBank::mnuDeleteAllClick()
{
    const QString caption = u"حذف کامل انبار"_s;
    if (Durvan::ShowMessageDialog(u"آیا از پاک کردن کل اطلاعات انبار مطمئنید؟"_s, caption, 3) != Durvan::mrYes
        || Durvan::ShowMessageDialog(
               u"با انجام این کار کل اطلاعات انبار پاک خواهد شد، آیا از پاک کردن کل اطلاعات انبار مطمئنید؟"_s, caption,
               3)
               != Durvan::mrYes)
        return;
    m_warehouse.editItems().clear();
    emit m_warehouse.itemsChanged();
    FillItemList(true);
    saveToFile();
    tell(u"کل اطلاعات انبار پاک شد."_s);
}

// The wait cursor and disabled window cover only the sort and its signal. Saving and refilling
// happen after they are restored.
void TfrmBank::SortBy(Durvan::BankSort sort)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    Durvan::SortItems(m_warehouse.editItems(), sort);
    emit m_warehouse.itemsChanged();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    saveToFile();
    FillItemList(true);
}

// Runs the search first so that m_list holds exactly the rows ChangePrices will edit. The checks
// go in this order: no rows, no value, value that cannot be read, then the confirmation. Only
// after all of them does anything change.
void TfrmBank::btnASSetPriceClick()
{
    const QString caption = u"تغییر قیمت"_s;
    RunSearch();
    if (m_list->rowCount() == 0)
    {
        tell(
            u"هیچ موردی برای تغییر وجود ندارد! توجه کنید که لیست مواردی که میتوانند با فیلتر اعمال شده تنظیم شوند در لیست جستجو می آیند."_s,
            caption);
        return;
    }
    if (edtASPriceNewValue->text().isEmpty())
    {
        tell(u"مقدار مناسبی برای تنظیم وارد نشده است"_s, caption);
        return;
    }
    // Asked before the question, so that "1/2" never multiplies every price by 12.
    const std::optional<double> value = Durvan::TypedNumberValue(edtASPriceNewValue->text());
    if (!value)
    {
        tell(Durvan::NumberTextRefusal(edtASPriceNewValue->text()), caption);
        return;
    }
    if (Durvan::ShowMessageDialog(
            u"آیا با اعمال این تغییر قیمت موافقید؟ توجه کنید که امکان بازگشت وجود ندارد، مگر اینکه پشتیبان تهیه کرده باشید و آن را بازگردانید."_s,
            caption, 3)
        != Durvan::mrYes)
        return;
    // Combo index 0 means Price0, and index 2 gives Price0's number + 2. An operator index of -1
    // is clamped to 0.
    const int field = cmbASSelSetPrice->currentIndex() + bankFieldNumber(BankField::Price0);
    const auto op = static_cast<Durvan::PriceOperator>(std::max(0, cmbASOpratorSet->currentIndex()));
    if (const Durvan::Result<void> changed =
            Durvan::ChangePrices(m_warehouse.editItems(), m_list->rows(), field, op, *value);
        !changed)
    {
        tell(changed.error().message, caption);
        return;
    }
    // Saves, then searches again so the list shows the new prices.
    saveToFile();
    RunSearch();
}

// ---- stock reports

Durvan::StockReportOptions TfrmBank::reportOptions(Durvan::TReportType type) const
{
    Durvan::StockReportOptions options;
    options.type = type;
    options.warehouse = selectedWarehouse();
    // An empty combo (-1) is clamped to index 0, giving the Price0 field.
    options.price1Field = std::max(0, cmbBankReportPrice1->currentIndex()) + bankFieldNumber(BankField::Price0);
    options.price2Field = std::max(0, cmbBankReportPrice2->currentIndex()) + bankFieldNumber(BankField::Price0);
    options.useTaxCodeForCode = mnuRepUseTaxCodeForCode->isChecked();
    options.showUnitColumn = mnuRepShowUnitCol->isChecked();
    return options;
}

void TfrmBank::ShowStockReport(Durvan::TReportType type)
{
    // An all-items report stops only for a selected warehouse that is empty. With no warehouse
    // selected it goes on even at zero. Any other type stops whenever nothing matches.
    const int warehouse = selectedWarehouse();
    const int count = Durvan::StockReportItemCount(m_warehouse.items(), type, warehouse);
    if (type == Durvan::TReportType::rtAll && warehouse > 0 && count == 0)
    {
        tell(u"هیچ کالایی در این انبار وجود ندارد"_s);
        return;
    }
    if (type != Durvan::TReportType::rtAll && count == 0)
    {
        tell(u"هیچ کالایی کمبود موجودی ندارد"_s);
        return;
    }
    RepType = type;
    lblBankReportPrice1->setText(type == Durvan::TReportType::rtIsCountMinSupply ? u"قیمت خرید :"_s : u"قیمت اول :"_s);
    // The price combos are filled once, when they hold fewer than two entries. Both get the same
    // four captions; the first starts at index 0 and the second at 3, fe.
    if (cmbBankReportPrice1->count() < 2)
    {
        const QStringList prices = {
            GetSetFieldsCaption(u"price0"_s, true, QString()), GetSetFieldsCaption(u"price1"_s, true, QString()),
            GetSetFieldsCaption(u"price2"_s, true, QString()), GetSetFieldsCaption(u"fe"_s, true, QString())};
        cmbBankReportPrice1->addItems(prices);
        cmbBankReportPrice1->setCurrentIndex(0);
        cmbBankReportPrice2->addItems(prices);
        cmbBankReportPrice2->setCurrentIndex(3);
    }
    const bool secondPrice = type != Durvan::TReportType::rtIsCountMinSupply;
    lblBankReportPrice2->setVisible(secondPrice);
    cmbBankReportPrice2->setVisible(secondPrice);
    // Covers the window below the title, one pixel in from the sides and bottom, and is raised
    // above the other controls.
    pnlReport->setGeometry(rect().adjusted(1, TitleHeight, -1, -1));
    pnlReport->raise();
    pnlReport->show();
    // Without m_reportView the panel is shown but no report is built.
    if (m_reportView)
        m_reportView->ShowReport(Durvan::BuildStockReport(m_warehouse.items(), reportOptions(type)));
}

// ---- export and import

QList<int> TfrmBank::ExportedFields() const
{
    // Every field up to Tax is exported. After Tax, a field is exported only if its registered
    // input exists and is not hidden. The loop stops before Count, so Count itself is never
    // exported.
    QList<int> fields;
    for (int field = 0; field < bankFieldNumber(BankField::Count); ++field)
    {
        QWidget *input = m_inputs.at(static_cast<std::size_t>(field));
        if (field <= bankFieldNumber(BankField::Tax) || (input && !input->isHidden()))
            fields.append(field);
    }
    return fields;
}

void TfrmBank::mnuExportToCSVClick()
{
    // Does nothing without an exportItems callback. Items are chosen by Index equal to the
    // selected warehouse, or all of them when none is selected.
    if (!m_host.exportItems)
        return;
    const int warehouse = selectedWarehouse();
    QList<int> items;
    for (int i = 0; i < m_warehouse.itemCount(); ++i)
    {
        if (warehouse <= 0 || m_warehouse.items().at(i).Index == warehouse)
            items.append(i);
    }
    // QStringList::value gives an empty name rather than failing on a bad index.
    const QString sheetName = warehouse > 0 ? m_warehouse.names().value(warehouse - 1) : u"انبار"_s;
    QStringList captions;
    for (int field = 0; field < Durvan::BANK_FIELD_COUNT; ++field)
        captions.append(GetSetFieldsCaption(Durvan::BankFieldName(field), true, QString()));
    m_host.exportItems(this, Durvan::WarehouseExportRows(m_warehouse.items(), items, ExportedFields(), captions),
                       sheetName);
}

void TfrmBank::mnuImportFromExcelClick()
{
    // Does nothing without spreadsheetImport. The targets start with a blank entry, then one
    // caption per field; an empty caption is replaced by the order-count text.
    if (!m_host.spreadsheetImport)
        return;
    QStringList targets = {u" "_s};
    for (int field = 0; field < Durvan::BANK_FIELD_COUNT; ++field)
    {
        const QString caption = GetSetFieldsCaption(Durvan::BankFieldName(field), true, QString());
        targets.append(caption.isEmpty() ? u"تعداد سفارش"_s : caption);
    }
    const std::optional<SpreadsheetImportRows> picked =
        m_host.spreadsheetImport->ImportRows(this, u"وارد کردن از اکسل"_s, targets);
    if (!picked)
        return;
    // Imported rows are assigned to the selected warehouse. An error shows its message and appends
    // nothing, and an empty result returns quietly.
    const Durvan::Result<QList<TDataMem>> imported =
        Durvan::ImportedItems(picked->rows, picked->mappedTargets, selectedWarehouse(), picked->firstRow);
    if (!imported)
    {
        tell(imported.error().message);
        return;
    }
    if (imported.value().isEmpty())
        return;
    // Imported items go after the existing ones, then the window signals itemsChanged, saves and
    // refills the list.
    m_warehouse.editItems().append(imported.value());
    emit m_warehouse.itemsChanged();
    saveToFile();
    FillItemList(true);
}
