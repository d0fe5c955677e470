// Editing one item in the warehouse window: the edits, new, save and delete, order counts.
#include "books/widgets/UnitfrmBank.h"

#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include "books/Warehouse.h"
#include "books/WarehouseListModel.h"
#include "books/WarehouseRules.h"
#include "books/widgets/BooksControls.h"
#include "foundation/CurrencyFunctions.h"
#include "foundation/QVDialogRules.h"
#include "foundation/widgets/DurvanDialogs.h"
#include "foundation/widgets/QVColorButton.h"
#include "foundation/widgets/QVStdCtrls.h"
#include "sheet/NumberReading.h"

using namespace Qt::Literals::StringLiterals;
using Durvan::BankField;
using Durvan::bankFieldNumber;

namespace
{
constexpr double MAX_STOCK = 32767;
// Pictures are read only from local files of a sane size, and decoding may not take more.
constexpr qint64 MAX_PICTURE_BYTES = 20LL * 1024 * 1024;
// Allocation limit in megabytes handed to QImageReader::setAllocationLimit in LoadPicture; a
// picture whose decoding would need more fails to read, and the reader's error text is shown
// instead of a preview.
constexpr int PICTURE_ALLOCATION_MB = 256;

const QString CODE_EXISTS = u"این کد وجود دارد!"_s;

// Reads the text of the three input kinds the field list holds; any other widget, such as the
// Unlimited checkbox, yields an empty string, which is why that flag is always read from
// chkUnlimited directly.
QString textOf(const QWidget *input)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(input))
        return edit->text();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(input))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(input))
        return combo->currentText();
    return QString();
}

// Write counterpart of textOf; a widget of any other type is left untouched, so calling it on the
// checkbox's slot changes nothing.
void setTextOf(QWidget *input, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(input))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(input))
        memo->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(input))
        combo->setCurrentText(text);
}

// One formatting call shared by every price and count ShowItem puts in the edits, so all numeric
// fields are shown the same way.
QString numberText(double value)
{
    return Durvan::FormatNumberMask(2, value);
}
} // namespace

// Fills the edits from the item at the given index of the warehouse list. In add mode it returns
// at once so the record being typed is not overwritten. An index outside the list, such as -1 when
// nothing is selected, only disables Delete and refreshes the Save state, leaving whatever the
// edits already held.
void TfrmBank::ShowItem(int item)
{
    if (InAddNew)
        return;
    const bool shown = item >= 0 && item < m_warehouse.itemCount();
    // Delete works on the goods shown; with none there is nothing it could remove.
    btnDelete->setEnabled(shown);
    if (!shown)
    {
        UpdateSaveState();
        return;
    }
    const TDataMem &data = m_warehouse.items().at(item);
    // m_inputs is indexed by field number, so bankFieldNumber turns each BankField into the slot
    // of its input widget.
    auto put = [this](BankField field, const QString &text) {
        setTextOf(m_inputs.at(static_cast<std::size_t>(bankFieldNumber(field))), text);
    };
    put(BankField::Code, data.Code);
    put(BankField::Sharh, data.Sharh1);
    put(BankField::Sharh2, data.Sharh2);
    put(BankField::Note, data.Note);
    put(BankField::Vahed, data.Vahed);
    put(BankField::Image, data.Image);
    put(BankField::Price0, numberText(data.Price0.toDouble()));
    put(BankField::Price1, numberText(data.Price1.toDouble()));
    put(BankField::Price2, numberText(data.Price2.toDouble()));
    put(BankField::Fe, numberText(data.Fe.toDouble()));
    put(BankField::CountEx, numberText(data.CountEx));
    put(BankField::Count, numberText(data.Count));
    put(BankField::CountMin, numberText(data.CountMin));
    // The Unlimited flag goes through the checkbox itself, since setTextOf does nothing for a
    // checkbox.
    chkUnlimited->setChecked(data.Unlimited);
    put(BankField::TaxCode, QString::number(data.TaxCode));
    put(BankField::Tax, QString::number(data.Tax));
    // The nine description inputs sit at consecutive field numbers starting at Sharh3;
    // DescriptionSlot is counted from 1 here, so slot 1 lands on Sharh3 and slot 9 on Sharh3 + 8,
    // the same widgets editTexts reads counting from 0.
    for (int slot = 1; slot <= 9; ++slot)
        setTextOf(m_inputs.at(static_cast<std::size_t>(bankFieldNumber(BankField::Sharh3) + slot - 1)),
                  data.DescriptionSlot(slot));
    UpdateSaveState();
}

// Empties every field input except the Unlimited one, so the checkbox keeps its state across New
// and Cancel.
void TfrmBank::ClearEdits()
{
    for (int field = 0; field < Durvan::BANK_FIELD_COUNT; ++field)
    {
        if (field != bankFieldNumber(BankField::Unlimited))
            setTextOf(m_inputs.at(static_cast<std::size_t>(field)), QString());
    }
}

// Gathers the raw texts of the edits without parsing them; ItemFromTexts in btnADDClick turns them
// into numbers. The order count in edtCount is not part of it, only the stock (countEx).
Durvan::BankItemTexts TfrmBank::editTexts() const
{
    auto text = [this](BankField field) {
        return textOf(m_inputs.at(static_cast<std::size_t>(bankFieldNumber(field))));
    };
    Durvan::BankItemTexts texts;
    texts.code = text(BankField::Code);
    texts.sharh1 = text(BankField::Sharh);
    texts.sharh2 = text(BankField::Sharh2);
    texts.note = text(BankField::Note);
    texts.image = text(BankField::Image);
    texts.vahed = text(BankField::Vahed);
    texts.price0 = text(BankField::Price0);
    texts.price1 = text(BankField::Price1);
    texts.price2 = text(BankField::Price2);
    texts.fe = text(BankField::Fe);
    texts.countEx = text(BankField::CountEx);
    texts.countMin = text(BankField::CountMin);
    texts.unlimited = chkUnlimited->isChecked();
    texts.taxCode = text(BankField::TaxCode);
    texts.tax = text(BankField::Tax);
    // descriptions[0..8] come from Sharh3 + 0 to Sharh3 + 8, the inputs ShowItem fills from slots
    // 1 to 9.
    for (int slot = 0; slot < 9; ++slot)
        texts.descriptions.at(static_cast<std::size_t>(slot)) =
            textOf(m_inputs.at(static_cast<std::size_t>(bankFieldNumber(BankField::Sharh3) + slot)));
    return texts;
}

void TfrmBank::UpdateSaveState()
{
    // Returns while btnADD is not yet set, so calls made before the buttons exist do nothing.
    if (!btnADD)
        return;
    // A field the sheet has no place for is hidden and cannot be filled, so it is not asked for.
    auto filled = [this](BankField field) {
        QWidget *input = m_inputs.at(static_cast<std::size_t>(bankFieldNumber(field)));
        return input->isHidden() || !textOf(input).isEmpty();
    };
    // Save needs a code, a description and a Fe value, plus a stock unless the goods are
    // unlimited; for example, Unlimited checked with an empty stock still enables it.
    const bool enabled = filled(BankField::Code) && filled(BankField::Sharh) && filled(BankField::Fe)
                         && (chkUnlimited->isChecked() || filled(BankField::CountEx));
    btnADD->setEnabled(enabled);
    // The clamp below runs only when Save is enabled, a count is typed and the stock is limited.
    if (!enabled || edtCount->text().isEmpty() || chkUnlimited->isChecked())
        return;
    // An order count above the stock is brought down to it.
    const std::optional<double> stock = Durvan::TypedNumberValue(edtCountEx->text());
    // Example: stock "5" and count "8" make the count text "5". A stock that is not a number
    // clamps nothing, and a count that is not a number reads as 0 and is never above it.
    if (stock && typedOrderCount().value_or(0) > *stock)
        edtCount->setText(edtCountEx->text());
}

// Trims the code in place, then colours the code edit as valid or failed. An empty code with
// nothing selected outside add mode clears the mark instead of showing a failure.
void TfrmBank::ValidateCode()
{
    const QString code = edtCode->text().trimmed();
    if (code != edtCode->text())
        edtCode->setText(code);
    if (code.isEmpty() && !InAddNew && selectedItem() < 0)
    {
        ClearCodeMark();
        return;
    }
    // The selected item's own code must not count as a duplicate while it is edited; in add mode
    // -1 compares the code against every item.
    const int except = InAddNew ? -1 : selectedItem();
    const bool valid = !code.isEmpty() && Durvan::FindCode(m_warehouse.items(), code, except) < 0;
    Durvan::SetWidgetColors(edtCode, Durvan::ThemeColor(valid ? Durvan::trInput : Durvan::trFailure),
                            Durvan::ThemeColor(Durvan::trText));
}

void TfrmBank::ClearCodeMark()
{
    // Stopping tmrValidate here keeps a pending validation from colouring the edit again after it
    // was cleared.
    tmrValidate->stop();
    Durvan::SetWidgetColors(edtCode, Durvan::ThemeColor(Durvan::trInput), Durvan::ThemeColor(Durvan::trText));
}

void TfrmBank::FormatMoneyEdit(QLineEdit *edit)
{
    // The flag makes a nested call during the setText below return at once, so one keystroke is
    // formatted a single time.
    if (FInOnMoneyEdit)
        return;
    FInOnMoneyEdit = true;
    const QString text = edit->text();
    // Only a number written out is laid out with separators: a pasted "1e-3" shown at the
    // invoice's decimals would read 0, and a calculation stays as it was written, to be read
    // whole when the goods are saved.
    double exponentValue = 0;
    QString formatted = Durvan::ReadExponentNumber(Durvan::LatinNumberText(text.trimmed()), exponentValue)
                            ? text
                            : Durvan::AutoFormatNumberText(text, m_host.moneyDecimals);
    // A stock above MAX_STOCK is replaced by that limit as text; other edits are not capped here.
    if (edit == edtCountEx && Durvan::TypedNumberValue(formatted).value_or(0) > MAX_STOCK)
        formatted = u"32767"_s;
    if (formatted != text)
    {
        // When formatting adds or removes exactly one character, such as a thousands separator,
        // the caret moves by one so it stays after the same digit; any other change in length
        // keeps the position, clamped to the new text.
        int caret = edit->cursorPosition();
        if (formatted.size() == text.size() - 1)
            --caret;
        else if (formatted.size() == text.size() + 1)
            ++caret;
        edit->setText(formatted);
        edit->setCursorPosition(std::clamp(caret, 0, static_cast<int>(formatted.size())));
    }
    FInOnMoneyEdit = false;
    // Runs even when nothing was reformatted, since a new price or stock can change whether Save
    // is allowed and where the order count is clamped.
    UpdateSaveState();
}

// Opens the addition panel with "0" selected, so the first key typed replaces it.
void TfrmBank::ShowCountExAdd()
{
    edtCountExAdd->setText(u"0"_s);
    pnlCountExAdd->setVisible(true);
    edtCountExAdd->setFocus();
    edtCountExAdd->selectAll();
}

// With the panel hidden nothing is pending and the result is true. Otherwise both the stock and
// the amount must read as numbers: the amount is checked first and named in the refusal, the panel
// stays open and false is returned, which stops btnADDClick. Example: stock 10 with amount "2x3"
// gives 16, written back at the invoice's decimals.
bool TfrmBank::ApplyCountExAdd(bool focusStock)
{
    if (!pnlCountExAdd->isVisible())
        return true;
    const std::optional<double> before = Durvan::TypedNumberValue(edtCountEx->text());
    const std::optional<double> added = Durvan::TypedNumberValue(edtCountExAdd->text());
    if (!before || !added)
    {
        // "2x3" added to a stock is 6 more, never 23; a text that is no number adds nothing.
        const QString typed = !added ? edtCountExAdd->text() : edtCountEx->text();
        Durvan::ShowMessageDialog(Durvan::NumberTextRefusal(typed), QString(), 0);
        return false;
    }
    const double stock = *before + *added;
    pnlCountExAdd->setVisible(false);
    edtCountExAdd->setText(u"0"_s);
    edtCountEx->setText(Durvan::FloatToMoneyText(stock, m_host.moneyDecimals));
    if (focusStock)
        edtCountEx->setFocus();
    return true;
}

void TfrmBank::UpdateUnlimitedState()
{
    // Unlimited goods hide the stock, its add button, and the minimum count with its label; the
    // caption shows the long text only while checked.
    const bool unlimited = chkUnlimited->isChecked();
    for (QWidget *widget :
         {static_cast<QWidget *>(edtCountEx), static_cast<QWidget *>(btnCountExAdd),
          static_cast<QWidget *>(edtCountMin),
          static_cast<QWidget *>(m_labels.at(static_cast<std::size_t>(bankFieldNumber(BankField::CountMin))))})
        widget->setVisible(!unlimited);
    chkUnlimited->setText(unlimited ? u"موجودی نامحدود"_s : u"∞"_s);
}

// Sets a selling price from the purchase price (Price0) and a percentage. On failure the refusal
// names the purchase text when it is not a number, otherwise the percentage.
void TfrmBank::PriceFromPurchase(QLineEdit *target, QLineEdit *percent)
{
    const QString purchase = textOf(m_inputs.at(static_cast<std::size_t>(bankFieldNumber(BankField::Price0))));
    const std::optional<QString> price = Durvan::PriceFromPurchase(purchase, percent->text(), m_host.moneyDecimals);
    if (!price)
    {
        const QString typed = Durvan::TypedNumberValue(purchase) ? percent->text() : purchase;
        Durvan::ShowMessageDialog(Durvan::NumberTextRefusal(typed), QString(), 0);
        return;
    }
    target->setText(*price);
}

// The old preview and m_picture are cleared first, so a missing or broken file leaves no stale
// image, and the full view in eventFilter, which needs a non-null m_picture, stays off. An empty
// path or a path that is not a regular file ends silently; only an oversized file or a failed
// decode shows an error.
void TfrmBank::LoadPicture()
{
    imgPreview->clear();
    m_picture = QImage();
    const QString path = edtImage->text();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return;
    QString error;
    if (file.size() > MAX_PICTURE_BYTES)
    {
        error = u"فایل تصویر بزرگتر از 20 مگابایت است."_s;
    }
    else
    {
        QImageReader reader(file.absoluteFilePath());
        reader.setAllocationLimit(PICTURE_ALLOCATION_MB);
        // Applies the orientation stored in the image's metadata, so photos appear upright.
        reader.setAutoTransform(true);
        m_picture = reader.read();
        if (m_picture.isNull())
            error = reader.errorString();
    }
    if (!error.isEmpty())
    {
        Durvan::ShowMessageDialog(u"خطای زیر اتفاق افتاد :\r\n"_s + error, QString(), 0);
        return;
    }
    // The preview is scaled to the label's current size, keeping the aspect ratio.
    imgPreview->setPixmap(QPixmap::fromImage(m_picture.scaled(imgPreview->size(), Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation)));
}

void TfrmBank::ChoosePicture()
{
    // Picking a picture needs a host callback; an empty answer, such as a cancelled choice, keeps
    // the current path.
    if (!m_host.choosePicture)
        return;
    const QString chosen = m_host.choosePicture(this);
    if (!chosen.isEmpty())
        edtImage->setText(chosen);
}

// While adding, the navigation widgets are disabled so the selection cannot change under the
// record being typed; Delete is enabled only outside add mode with an item selected.
void TfrmBank::SetAddMode(bool adding)
{
    InAddNew = adding;
    for (QWidget *widget :
         {static_cast<QWidget *>(dtsMain), static_cast<QWidget *>(lv1), ud1, static_cast<QWidget *>(edtSearch)})
        widget->setEnabled(!adding);
    btnDelete->setEnabled(!adding && selectedItem() >= 0);
}

void TfrmBank::btnNewClick()
{
    // A second press of New cancels adding.
    if (InAddNew)
    {
        // The record typed since New was never saved: it goes, and the edits show the selected
        // goods again, or nothing.
        SetAddMode(false);
        ClearEdits();
        ShowItem(selectedItem());
        ClearCodeMark();
        return;
    }
    SetAddMode(true);
    ClearEdits();
    // A new record starts from the next numeric code after the existing items.
    edtCode->setText(Durvan::NextNumericCode(m_warehouse.items()));
    edtCode->setFocus();
    UpdateSaveState();
}

// Writes the bank file. A failure shows its message; a success may still return lines, which are
// shown together in one dialog.
void TfrmBank::saveToFile()
{
    const Durvan::Result<QStringList> saved = m_warehouse.SaveBankFile();
    if (!saved)
        Durvan::ShowMessageDialog(saved.error().message, QString(), 0);
    else if (!saved.value().isEmpty())
        Durvan::ShowMessageDialog(saved.value().join(u'\n'), QString(), 0);
}

void TfrmBank::btnADDClick()
{
    // An amount still in the addition panel is part of what the user means to save.
    if (!ApplyCountExAdd(false))
        return;
    bankItemSavedFlag() = true;
    const bool adding = InAddNew;
    // Editing needs a selected item; adding uses -1 so the duplicate check below covers every
    // item.
    const int position = adding ? -1 : selectedItem();
    if (!adding && position < 0)
        return;
    if (Durvan::FindCode(m_warehouse.items(), edtCode->text(), position) >= 0)
    {
        Durvan::ShowMessageDialog(CODE_EXISTS, QString(), 0);
        return;
    }
    // The edited item is the base for ItemFromTexts; a new item starts from a default TDataMem.
    const TDataMem base = adding ? TDataMem() : m_warehouse.items().at(position);
    Durvan::Result<TDataMem> made = Durvan::ItemFromTexts(editTexts(), base);
    if (!made)
    {
        Durvan::ShowMessageDialog(made.error().message, QString(), 0);
        return;
    }
    TDataMem item = std::move(made).value();
    // The record is stamped with the sheet id, cut to at most PID_BYTE_CAPACITY bytes of UTF-8.
    item.PID = Durvan::CutToUtf8Bytes(m_host.sheetId, Durvan::PID_BYTE_CAPACITY);
    if (adding)
    {
        // A new item belongs to the selected warehouse and starts with no order count. After
        // saving and signalling the change, add mode ends and the list is refilled.
        item.Index = static_cast<quint8>(selectedWarehouse());
        item.Count = 0;
        m_warehouse.editItems().append(item);
        saveToFile();
        emit m_warehouse.itemsChanged();
        SetAddMode(false);
        FillItemList(true);
        ClearEdits();
        ClearCodeMark();
        btnNew->setFocus();
        return;
    }
    // An edited item keeps its warehouse index unless InChangingIndex is set, when it takes the
    // selected warehouse.
    if (InChangingIndex)
        item.Index = static_cast<quint8>(selectedWarehouse());
    // Only the changed row of the list is refreshed; the item count stays the same.
    m_warehouse.setItem(position, item);
    saveToFile();
    m_list->refreshItem(position);
}

void TfrmBank::btnDeleteClick()
{
    // Removes the selected item only after a Yes to the confirmation; the list is refilled and the
    // file saved whether or not anything was removed.
    const int position = selectedItem();
    if (position < 0)
        return;
    if (Durvan::ShowMessageDialog(u"آیا از پاک کردن این آیتم مطمئنید؟"_s, QString(), 3) == Durvan::mrYes)
    {
        m_warehouse.editItems().removeAt(position);
        emit m_warehouse.itemsChanged();
    }
    FillItemList(true);
    saveToFile();
}

// Stores the count in the warehouse; edtCount shows it only for the selected item. Because
// QLineEdit::setText clears the modified flag, a count set this way leaves nothing pending for
// TakePendingCount.
void TfrmBank::setOrderCount(int item, float count)
{
    m_warehouse.setOrderCount(item, count);
    if (item == selectedItem())
        edtCount->setText(Durvan::FloatToMoneyText(count, m_host.moneyDecimals));
}

void TfrmBank::StepOrderCount(bool up)
{
    // Does nothing without a selection or while adding.
    const int position = selectedItem();
    if (position < 0 || InAddNew)
        return;
    // Only the chosen item may carry a count, and at most 1.
    if (m_singleSelect)
        m_warehouse.ClearBankOrderCounts();
    const float count = Durvan::SteppedOrderCount(m_warehouse.items().at(position), up, m_host.moneyDecimals);
    setOrderCount(position, count);
    // Stops the repeat timer once stepping brings the count to zero or below.
    if (count <= 0)
        tmrSUM->stop();
}

// Commits the typed order count to the selected item; with no selection there is nothing to apply
// and the result is true. A duplicate code or a refused count returns false so the caller does not
// go on.
bool TfrmBank::ApplyCountEdit()
{
    const int position = selectedItem();
    if (position < 0)
        return true;
    if (Durvan::FindCode(m_warehouse.items(), edtCode->text(), position) >= 0)
    {
        Durvan::ShowMessageDialog(CODE_EXISTS, QString(), 0);
        return false;
    }
    // Never a guess at what was meant: "(1+2)*2" run together is 122 of the goods.
    const std::optional<double> count = typedOrderCount();
    if (const QString refusal = Durvan::OrderCountRefusal(edtCount->text(), count); !refusal.isEmpty())
    {
        Durvan::ShowMessageDialog(refusal, QString(), 0);
        edtCount->setFocus();
        return false;
    }
    if (m_singleSelect)
        m_warehouse.ClearBankOrderCounts();
    // Dereferencing count relies on OrderCountRefusal refusing whenever count holds no value.
    setOrderCount(position, static_cast<float>(*count));
    return true;
}

bool TfrmBank::TakePendingCount()
{
    // What the user typed into the count and did not enter is what they mean to order, as a cell
    // still being typed is taken by the invoice's commands; setting a count by code (a row
    // chosen, the up-down control) leaves nothing pending.
    if (InAddNew || !edtCount->isModified() || edtCount->isHidden())
        return true;
    return ApplyCountEdit();
}

std::optional<double> TfrmBank::typedOrderCount() const
{
    // Read loosely, "2x3" would be 23 of the goods on the invoice and off the stock.
    return Durvan::TypedNumberValue(edtCount->text());
}

bool TfrmBank::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
    {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl pressed by itself on the stock edit arms m_ctrlAlone; any other key pressed there
        // disarms it. Example: Ctrl+C disarms on the C, so releasing Ctrl opens no panel.
        if (watched == edtCountEx && !key->isAutoRepeat())
            m_ctrlAlone = key->key() == Qt::Key_Control;
        if (watched == edtSearch)
        {
            bool handled = false;
            // Keys that onSearchKey handles are consumed; the rest reach the search edit.
            onSearchKey(key, handled);
            if (handled)
                return true;
        }
        else if (auto *edit = qobject_cast<QLineEdit *>(watched);
                 edit && (m_moneyEdits.contains(edit) || edit->objectName() == u"edtTaxCode"_s)
                 && !key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier))
        {
            // Control characters below 0x20, such as Backspace, pass unfiltered; a printable key
            // that FilterNumberKey turns into a null character is swallowed.
            QChar typed = key->text().at(0);
            if (typed.unicode() >= 0x20)
            {
                Durvan::FilterNumberKey(typed);
                if (typed.isNull())
                    return true;
            }
        }
    }
    else if (event->type() == QEvent::KeyRelease && watched == edtCountEx)
    {
        auto *key = static_cast<QKeyEvent *>(event);
        // std::exchange clears the flag while testing it, so one Ctrl release opens the addition
        // panel only once.
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat() && std::exchange(m_ctrlAlone, false))
        {
            ShowCountExAdd();
            return true;
        }
    }
    else if (event->type() == QEvent::FocusOut && watched == edtCountEx)
    {
        // Losing focus disarms the Ctrl press, so a release after returning opens nothing.
        m_ctrlAlone = false;
    }
    else if (event->type() == QEvent::FocusOut && watched == edtCountExAdd && pnlCountExAdd)
    {
        // Leaving the amount adds it, at once: a click that takes the focus away (Save, the
        // list) acts on the stock with the amount in it. Focus going to the panel's own "+"
        // leaves the adding to that button. The focus leaving the window is no leaving.
        auto *focus = static_cast<QFocusEvent *>(event);
        if (focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason
            && !pnlCountExAdd->isAncestorOf(QApplication::focusWidget()))
            ApplyCountExAdd(false);
    }
    else if (lv1 && watched == lv1->viewport()
             && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
    {
        // A press selects the row under the cursor and is consumed, so the view's own handling
        // does not run. A left press steps the count up at once and starts the repeat timer; a
        // right press only starts it. m_holdStep holds the direction, +1 or -1, and a release
        // resets it to 0 and stops the timer.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonRelease)
        {
            tmrSUM->stop();
            m_holdStep = 0;
            return false;
        }
        const int row = lv1->rowAt(mouse->position().toPoint().y());
        // Presses below the last row, or made while adding, go to the view unchanged.
        if (row < 0 || InAddNew)
            return false;
        selectRow(row);
        if (mouse->button() == Qt::LeftButton)
        {
            m_holdStep = 1;
            StepOrderCount(true);
            tmrSUM->start();
        }
        else if (mouse->button() == Qt::RightButton)
        {
            m_holdStep = -1;
            tmrSUM->start();
        }
        return true;
    }
    else if (event->type() == QEvent::MouseButtonPress && watched == imgPreview && imgFull && !m_picture.isNull())
    {
        // The full picture covers the window below the title bar, with a one-pixel margin, and is
        // scaled to fit; a click on it hides it again.
        imgFull->setGeometry(rect().adjusted(1, TitleHeight, -1, -1));
        imgFull->setPixmap(QPixmap::fromImage(m_picture.scaled(imgFull->size(), Qt::KeepAspectRatio,
                                                               Qt::SmoothTransformation)));
        imgFull->raise();
        imgFull->show();
        return true;
    }
    else if (event->type() == QEvent::MouseButtonPress && watched == imgFull)
    {
        imgFull->hide();
        return true;
    }
    return TQVDForm::eventFilter(watched, event);
}
